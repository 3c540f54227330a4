#pragma once

namespace CorvaFramework
{

// Registers the particle module with the factory ("CorvaFramework.ParticleModule"). Called once at
// start-up; the scene layer fills ParticleSceneServices when it is installed.
void InstallParticleServices();

} // namespace CorvaFramework
