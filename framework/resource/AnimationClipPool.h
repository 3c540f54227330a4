#pragma once
// Animation clips pooled by resource key: a caller asks for the clip of a key and gets it through a
// resume callback with a parameter of its own, gives it back with Destroy, and the pool keeps it for the
// next request of the key. Class-level; main thread.
// The engine stand-in's clips are shared values, not scene-bound engine objects: no scene load destroys
// them, so nothing marks them to survive one, and they have no deferred destroy, so a clip that is not
// the pool's is destroyed at once.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/resource/BundleObject.h"
#include "platform/engine/AnimationClip.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

using AnimationClipRef = std::shared_ptr<Platform::Engine::AnimationClip>;

class AnimationClipPool
{
public:
    using OnAnimationClipObject =
        std::function<void(int32_t resKey, const AnimationClipRef& clip, const std::any& callbackParameter, uint64_t dataID)>;

    // Kept out of saved builds and out of the unloading of unreferenced assets; idle ones are hidden too.
    static constexpr Platform::Engine::HideFlags UseFlags = static_cast<Platform::Engine::HideFlags>(48);
    static constexpr Platform::Engine::HideFlags DirtyFlags = static_cast<Platform::Engine::HideFlags>(49);

    class AnimationClipData
    {
    public:
        uint64_t DataID = 0;
        bool IsInvalid = true;
        int32_t ResKey = 0;
        AnimationClipRef Clip;
        int InstanceID = 0;
        OnAnimationClipObject OnResume;
        OnAnimationClipObject OnSuspend;
        std::string InitialName;
        std::vector<Platform::Engine::AnimationEvent> InitialEvents;
        float InitialFrameRate = 0;
        bool InitialLegacy = true;
        float InitialLength = 0;
        Platform::Engine::Bounds InitialLocalBounds;
        Platform::Engine::WrapMode InitialWrapMode = Platform::Engine::WrapMode::Once;
        // The resource instance the clip was made from.
        EngineAsset Instance;

        void Reset();
        void Resume(const std::any& callbackParameter);
        void Suspend();
        void Destroy() { Suspend(); }
        void Release();
        void CollectInitial();
        void ResetInitial();
        bool ClipAlive() const { return Clip && Clip->IsAlive(); }
    };

    static uint64_t Create(int32_t resKey, OnAnimationClipObject resumeCall, OnAnimationClipObject suspendCall,
                           std::any callbackParameter, int poolCountByFirst, CacheType cacheByFirst, bool bImmediately);
    static void CancelCreate(uint64_t id);
    static void Destroy(int32_t resKey, const AnimationClipRef& go);
    static void ReleasePool(int32_t resKey);
    static bool Has(int32_t resKey);
    static bool Has(int32_t resKey, int instanceId);
    static void Clear();

    // For inspection.
    static std::size_t PoolSize(int32_t resKey);
    static std::size_t PendingCount();
};

} // namespace CorvaFramework
