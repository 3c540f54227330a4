#pragma once

namespace CorvaFramework
{

// Registers the audio and animation modules with the factory ("CorvaFramework.AudioModule",
// "CorvaFramework.AnimationModule") and fills the loading services' clip hooks with the animation-clip
// pool (first pool size 3, cache Normal, immediate). Called once at start-up.
void InstallAnimationAudioServices();

} // namespace CorvaFramework
