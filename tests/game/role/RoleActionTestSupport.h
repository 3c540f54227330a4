#pragma once
// Roles over the real model and clip pools (RoleModelTestSupport.h) with the kernel's modules started and
// updated once a frame, so that frame timers run, on the 1/32 s frames of the manual clock.

#include "framework/app/KernelModules.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/resource/AnimationClipPool.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAnimation.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include <string>
#include <vector>

namespace RoleActionTesting
{

using namespace RoleModelTesting;

// The kernel's modules and the script module are made with the resource module of the fixture below.
struct KernelModulesFirst
{
    KernelModulesFirst()
    {
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::FrameworkFactory::RegisterModule<CorvaFramework::LuaModule>(
            "CorvaFramework.LuaModule");
    }
};

// Updates the framework's modules (the frame timers among them) once a frame, as the application does.
class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaFramework::Framework::Instance().Update(); }
};

class RoleActionFixture : private KernelModulesFirst, public RoleModelFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleModelFixture::SetUp());
        ASSERT_TRUE(CorvaTest::StartFramework(harness));
        ASSERT_NE(CorvaFramework::Modules::FrameTimer(), nullptr);
        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
    }

    void TearDown() override
    {
        CorvaGame::FightState::SetFightSpeed(1.0f);
        CorvaFramework::AnimationClipPool::Clear();
        RoleModelFixture::TearDown();
        CorvaTest::UnregisterKernelModules();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
    }

    // A fighter of model 1 in place with the fighter clips, each loaded once; it stands for the fight.
    Role* Fighter(uint64_t guid)
    {
        AddClips(1, FighterClips());
        Role* role = Loaded(eRoleType::Actor, guid);
        CorvaGame::RoleAnimation* animation = role->Animation();
        for (const ClipRow& clip : FighterClips())
        {
            EXPECT_TRUE(animation->Play(clip.movement));
            EXPECT_TRUE(
                FrameUntil([&] { return animation->animation()->GetState(Clip(clip.movement)) != nullptr; }));
        }
        animation->Play(eRoleMovement::ATTSTAND_W1);
        return role;
    }
    static const std::vector<ClipRow>& FighterClips()
    {
        static const std::vector<ClipRow> clips = {
            {eRoleMovement::STAND_W1, 200, 2.0f},    {eRoleMovement::WALK_W1, 202, 1.0f},
            {eRoleMovement::ATTSTAND_W1, 213, 2.0f}, {eRoleMovement::PHYATT_W1, 218, 1.0f},
            {eRoleMovement::HURT_W1, 234, 0.5f},
        };
        return clips;
    }
    static std::string Clip(eRoleMovement m) { return std::to_string(static_cast<int>(m)); }

    // A role of the type with model 1 in place.
    Role* Loaded(eRoleType type, uint64_t guid, int model = 1)
    {
        Role* role = Add(type, guid);
        role->Data()->SetIsLimitVisible(true);
        role->Model()->SetModel(model);
        EXPECT_TRUE(FrameUntil([&] { return role->Model()->ModelCompleted(); }));
        return role;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame();
        }
    }

    // Starts the script module (unless the framework's start did) and runs `chunk` in it.
    void StartScript(const std::string& chunk)
    {
        CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
        ASSERT_NE(lua, nullptr);
        if (lua->GetMainState() == nullptr)
        {
            CorvaFramework::CoroutineUtility::Instance()->StartRoutine([lua]() -> Platform::Routine
                                                                       { co_await lua->Start(); });
        }
        ASSERT_TRUE(harness.RunUntil([lua] { return lua->GetMainState() != nullptr; }, 20));
        ASSERT_TRUE(lua->LoadString(chunk, "test"));
    }
    // The sound script: every call as "<function> <movement> <model>;", probability and sound id as set.
    void StartSoundScript(const std::string& probability)
    {
        StartScript("ReadTableUtil = {} ASKED = ''\n"
                    "function ReadTableUtil.GetAnimationProbability(m, id) ASKED = ASKED .. 'p ' .. m .. ' ' "
                    ".. id .. ';' "
                    "return '" +
                    probability +
                    "' end\n"
                    "function ReadTableUtil.GetAnimationSoundID(m, id) ASKED = ASKED .. 's ' .. m .. ' ' .. "
                    "id .. ';' "
                    "return '77' end");
    }
    static std::string Asked()
    {
        return CorvaFramework::Modules::Script()
            ->LoadStringAndReturn<std::string>("return ASKED", "asked")
            .value_or("?");
    }

    static bool HasTimer(const std::string& key)
    {
        return CorvaFramework::Modules::FrameTimer()->HasTimer(key);
    }
    static float Now() { return static_cast<float>(Platform::Engine::Time::GameTime()); }
};

} // namespace RoleActionTesting
