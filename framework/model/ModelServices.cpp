/*
 * Connects the loading services to the model pool at start-up: CreateModel requests go to
 * ModelPool::Create and come back through `done`, and DestroyModel hands the object back under the
 * same key.
 */
#include "framework/model/ModelServices.h"

#include "framework/kernel/FrameworkFactory.h"
#include "framework/loading/LoadingServices.h"
#include "framework/model/EffectBehaviourTemplates.h"
#include "framework/model/ModelPool.h"
#include "framework/model/ParticleModule.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

void InstallModelServices()
{
    FrameworkFactory::RegisterModule<ParticleModule>("CorvaFramework.ParticleModule");
    RegisterEffectBehaviourTemplates();
    LoadingServices& services = LoadingServices::Current();
    services.CreateModel = [](int32_t key, AssetCall done)
    {
        const uint64_t id = ModelPool::Create(
            key, true,
            [done](int32_t resKey, Platform::Engine::SceneObject* model, uint64_t)
            {
                // The engine owns the object; the reference only carries it.
                done(resKey, model != nullptr ? AssetRef(AssetRef(), model) : nullptr);
            },
            nullptr, 3, CacheType::Normal, true, 60.0f);
        // For key 0 the pool returns 0 without running the resume call, so `done` is answered
        // here. Testing the key as well keeps a 0 id under another key from answering `done` a
        // second time.
        if (key == 0 && id == 0)
        {
            done(key, nullptr);
        }
    };
    services.DestroyModel = [](int32_t key, const AssetRef& instance)
    { ModelPool::Destroy(key, static_cast<Platform::Engine::SceneObject*>(instance.get())); };
}

} // namespace CorvaFramework
