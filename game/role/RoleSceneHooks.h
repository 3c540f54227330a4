#pragma once
// Installs what the scene manager asks of the own role and the fight.

namespace CorvaGame
{

void InstallSceneRoleHooks();

} // namespace CorvaGame
