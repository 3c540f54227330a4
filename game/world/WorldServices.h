#pragma once
// The world folder's registration: the scene manager's factory and the map messages' handlers (the map
// entry, the jump points, the map effects).

namespace CorvaGame
{

void RegisterWorldServices();

} // namespace CorvaGame
