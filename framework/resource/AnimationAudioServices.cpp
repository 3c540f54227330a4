/*
 * Connects the loading code to the clip pool through two hooks, so that it can create and destroy
 * animation clips without knowing the pool.
 */
#include "framework/resource/AnimationAudioServices.h"

#include <memory>

#include "framework/kernel/FrameworkFactory.h"
#include "framework/loading/LoadingServices.h"
#include "framework/resource/AnimationClipPool.h"
#include "framework/resource/AnimationModule.h"
#include "framework/resource/AudioModule.h"

namespace CorvaFramework
{

void InstallAnimationAudioServices()
{
    FrameworkFactory::RegisterModule<AudioModule>("CorvaFramework.AudioModule");
    FrameworkFactory::RegisterModule<AnimationModule>("CorvaFramework.AnimationModule");
    LoadingServices& services = LoadingServices::Current();
    // Adapts the pool's four-argument callback to the hook's two: the parameter and the creation
    // id are dropped. No suspend callback is passed, so giving a clip back notifies nobody.
    services.CreateClip = [](int32_t key, AssetCall done) {
        AnimationClipPool::Create(
            key, [done](int32_t loaded, const AnimationClipRef& clip, const std::any&, uint64_t) { done(loaded, clip); },
            nullptr, {}, 3, CacheType::Normal, true);
    };
    // Only clips this pool handed out come back through the hook.
    services.DestroyClip = [](int32_t key, const AssetRef& clip) {
        AnimationClipPool::Destroy(key, std::static_pointer_cast<Platform::Engine::AnimationClip>(clip));
    };
}

} // namespace CorvaFramework
