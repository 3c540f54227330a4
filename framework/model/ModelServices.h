#pragma once

namespace CorvaFramework
{

// The model layer's start-up registration: the particle module with the factory
// ("CorvaFramework.ParticleModule"), the effect behaviours that object templates may carry, and the
// loading services' model hooks (creation and release through
// the model pool). Called once at start-up, after InstallResourceServices; the scene layer fills
// ParticleSceneServices when it is installed.
void InstallModelServices();

} // namespace CorvaFramework
