#pragma once
// The role folder's registration: the role manager's factory, the own role's creation on entering the
// game server, and the handlers of the objects in sight.

namespace CorvaGame
{

void RegisterRoleServices();

} // namespace CorvaGame
