#pragma once
// The resource fixture with the frame timer, the message bus and the particle module created beside the
// resource module, the timer updated once a frame, and effect bundles whose templates carry particle
// systems: "fx" at the root, "fx/glow" (particle system and mesh renderer) and "fx/trail" below.

#include <memory>
#include <string>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/MessageModule.h"
#include "framework/model/ParticleModule.h"
#include "framework/model/ModelServices.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ParticleSystem.h"
#include "tables/settings_framework.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/resource/ResourceTestSupport.h"

namespace ResourceTest
{

// Updates the frame timer once a frame, as the module kernel does.
class FrameTimerDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override
    {
        if (CorvaFramework::FrameTimerModule* timer = CorvaFramework::Modules::FrameTimer())
        {
            timer->Update();
        }
    }
};

class ParticleFixture : public ResourceFixture
{
protected:
    static constexpr const char* TimerName = "CorvaFramework.FrameTimerModule";
    static constexpr const char* MessageName = "CorvaFramework.MessageModule";
    static constexpr const char* ParticleName = "CorvaFramework.ParticleModule";

    ParticleFixture()
    {
        using namespace CorvaFramework;
        FrameworkFactory::RegisterModule<FrameTimerModule>(TimerName);
        FrameworkFactory::RegisterModule<MessageModule>(MessageName);
        InstallModelServices();
        Framework::Instance().Release();
        Framework::Instance().OnInitialization();
        resources = dynamic_cast<BudgetedResourceModule*>(Modules::Resource());
        if (resources != nullptr)
        {
            resources->SetBundleModule(module.get());
        }
        if (FrameTimerModule* timer = Modules::FrameTimer())
        {
            CoroutineUtility::Instance()->StartRoutine([timer]() -> Platform::Routine { co_await timer->Start(); });
        }
        Platform::Engine::SceneObject::Create("timer driver")->AddComponent<FrameTimerDriver>();
    }

    void TearDown() override
    {
        ParticleCfgDataPool::Instance().Clear();
        ResourceFixture::TearDown();
        CorvaFramework::FrameworkFactory::UnregisterModule(ParticleName);
        CorvaFramework::FrameworkFactory::UnregisterModule(MessageName);
        CorvaFramework::FrameworkFactory::UnregisterModule(TimerName);
    }

    // An effect bundle under resource key `key`.
    void AddEffect(int32_t key)
    {
        AddBundle(key, "Effect/E" + std::to_string(key), "Assets/Effect/fx.template",
                  {{"template", "fx", "fx|ParticleSystem\nfx/glow|ParticleSystem,MeshRenderer\nfx/trail|ParticleSystem"}});
    }

    std::shared_ptr<ParticleCfg> AddRow(uint64_t id, int32_t resKey, std::optional<float> duration = std::nullopt)
    {
        auto row = std::make_shared<ParticleCfg>();
        row->Id = id;
        row->ResKey = resKey;
        row->Duration = duration;
        ParticleCfgDataPool::Instance().Add(id, row);
        return row;
    }

    CorvaTest::CDebugCapture log;
};

} // namespace ResourceTest
