#pragma once

namespace CorvaGame
{

// The activity manager in the feature registry and its rows of the game server module.
void RegisterActivityServices();

} // namespace CorvaGame
