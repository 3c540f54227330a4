#pragma once
// The role folder's registration: the role manager's factory, the own role's creation on entering the
// game server, and the handlers of the objects in sight.

namespace CorvaGame
{

void RegisterRoleServices();
// The GUI's role previews take their weapons, weapon movements and dye plans from the role helpers.
void InstallRolePreviewHooks();

} // namespace CorvaGame
