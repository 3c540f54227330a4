#pragma once

namespace BehaviorTree
{

// The engine's clock as the tree reads it: game seconds since start-up, as of the current frame.
float TreeClockNow();

} // namespace BehaviorTree
