// The effect show actions on a running control: the time scale's real-time life and its restoring on
// every way out, the sound and marking actions, and the missing-host line.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/log/CDebug.h"
#include "game/fight/ActionGroup.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/ShowActions.h"
#include "game/role/FightState.h"
#include "game/role/Role.h"
#include "game/role/RoleFight.h"
#include "game/role/RoleName.h"
#include "game/world/CameraPathGo.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/fight/ActionTestSupport.h"

namespace
{

using ActionTesting::FrameAt;
using CorvaGame::ActionsControl;
using CorvaGame::eParameter;
using CorvaGame::FightState;
using CorvaGame::ShowActionTimeScale;
using Platform::Engine::Time;

class ShowActionsEffectsTest : public ActionTesting::ActionFixture
{
protected:
    void TearDown() override
    {
        FightState::SetFightSpeed(1.0f);
        Time::SetTimeScale(1.0f);
        ActionTesting::ActionFixture::TearDown();
    }

    std::shared_ptr<CorvaGame::Role> role = std::make_shared<CorvaGame::Role>();
};

TEST_F(ShowActionsEffectsTest, TheTimeScaleLastsItsLifeInRealTimeAndIsRestored)
{
    struct Case
    {
        float value;
        int lifeMs;
        float speed;
        double realMs;
    };
    for (const Case c : {Case{0.5f, 1000, 2.0f, 500.0}, Case{2.0f, 250, 1.0f, 250.0}, Case{0.25f, 125, 0.5f, 250.0}})
    {
        SCOPED_TRACE(std::to_string(c.value) + " for " + std::to_string(c.lifeMs));
        FightState::SetFightSpeed(c.speed);
        log = {};
        auto control = ActionsControl::Create<ActionsControl>();
        auto* action = Logged<ShowActionTimeScale>(control->AddGroup(), "scale");
        action->SetHost(role.get());
        action->SetParameter(eParameter::Value, c.value);
        action->SetParameter(eParameter::LifeTime, c.lifeMs);
        control->Start();
        EXPECT_FLOAT_EQ(Time::TimeScale(), c.value);
        // The frame timers run scaled, so the exit timer is not what ends it.
        EXPECT_FALSE(HasTimer(action->ExitTimerKey()));
        Frames(FrameAt(c.realMs) - 1);
        EXPECT_FLOAT_EQ(Time::TimeScale(), c.value);
        Frames(1);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"scale start@0", "scale end@" + std::to_string(FrameAt(c.realMs))}));
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
        control.Release();
    }
}

TEST_F(ShowActionsEffectsTest, AResetAndTheFirstOfOverlappingActionsRestoreTheTimeScale)
{
    auto control = ActionsControl::Create<ActionsControl>();
    auto* group = control->AddGroup();
    auto* shorter = Logged<ShowActionTimeScale>(group, "short");
    shorter->SetHost(role.get());
    shorter->SetParameter(eParameter::Value, 0.5f);
    shorter->SetParameter(eParameter::LifeTime, 100);
    auto* longer = Logged<ShowActionTimeScale>(group, "long");
    longer->SetHost(role.get());
    longer->SetParameter(eParameter::Value, 0.5f);
    longer->SetParameter(eParameter::LifeTime, 1000);
    control->Start();
    Frames(FrameAt(100));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"short start@0", "long start@0", "short end@" + std::to_string(FrameAt(100))}));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    // The long one still runs; a scale set meanwhile is undone by its reset.
    Time::SetTimeScale(0.5f);
    control->Reset();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    control.Release();
}

TEST_F(ShowActionsEffectsTest, WithoutHostOrWithAWrongKindTheTimeScaleActionEndsAtOnce)
{
    CorvaFramework::CDebug::IsTestState = true;
    CorvaTest::CDebugCapture logs;
    CorvaFramework::CDebug::IsTestState = true;
    {
        auto control = ActionsControl::Create<ActionsControl>();
        auto* action = Logged<ShowActionTimeScale>(control->AddGroup(), "no host");
        action->SetParameter(eParameter::Value, 0.5f);
        action->SetParameter(eParameter::LifeTime, 1000);
        control->Start();
        control.Release();
    }
    {
        auto control = ActionsControl::Create<ActionsControl>();
        auto* action = Logged<ShowActionTimeScale>(control->AddGroup(), "text");
        action->SetHost(role.get());
        action->SetParameter(eParameter::Value, std::string("half"));
        action->SetParameter(eParameter::LifeTime, 1000);
        control->Start();
        control.Release();
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"no host start@0", "no host end@0", "text start@0", "text end@0"}));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    bool hostLine = false;
    for (const std::string& text : logs.Texts())
    {
        hostLine = hostLine || text.find("Host is null!  Action: CorvaGame.ShowActionTimeScale") != std::string::npos;
    }
    EXPECT_TRUE(hostLine);
    EXPECT_EQ(logs.Errors().size(), 1u);
    CorvaFramework::CDebug::IsTestState = false;
}

TEST_F(ShowActionsEffectsTest, AnHpChangeKeepsTheRecordInsideZeroAndItsMaximum)
{
    struct Case
    {
        uint32_t hp, maxHp;
        float value;
        std::optional<int> resId;
        uint32_t wantHp, wantMax;
    };
    role->AddElement<CorvaGame::RoleName>();
    auto* fight = role->AddElement<CorvaGame::RoleFight>();
    auto record = std::make_shared<CorvaGame::FighterInfo>();
    fight->SetFighterInfo(record);
    for (const Case& c : {Case{20, 100, 30.0f, {}, 0, 100}, Case{80, 100, -50.0f, {}, 100, 100},
                          Case{50, 100, 90.0f, 120, 90, 120}, Case{50, 100, 90.0f, 0, 0, 0}})
    {
        SCOPED_TRACE(std::to_string(c.value) + " on " + std::to_string(c.hp));
        record->hp = c.hp;
        record->hp_max = c.maxHp;
        auto control = ActionsControl::Create<ActionsControl>();
        auto* action = control->AddGroup()->AddAction<CorvaGame::ShowActionUI>(role.get());
        action->SetParameter(eParameter::Value, c.value);
        if (c.resId)
        {
            action->SetParameter(eParameter::ResID, *c.resId);
        }
        control->Start();
        EXPECT_EQ(action->State(), CorvaGame::eActionState::Completed);
        EXPECT_EQ(record->hp, c.wantHp);
        EXPECT_EQ(record->hp_max, c.wantMax);
        control.Release();
    }
}

TEST_F(ShowActionsEffectsTest, TheCameraPathIsTheFightViewsForTheActionsLifeAndGoesBackToItsPool)
{
    auto* fight = role->AddElement<CorvaGame::RoleFight>();
    auto control = ActionsControl::Create<ActionsControl>();
    auto* group = control->AddGroup();
    auto* path = Logged<CorvaGame::ShowActionCameraPath>(group, "path");
    path->SetHost(role.get());
    path->SetParameter(eParameter::LifeTime, 100);
    Logged<CorvaGame::ShowActionCameraPath>(group, "no host path");
    control->Start();
    ASSERT_NE(fight->CameraPath, nullptr);
    const int idle = CorvaGame::CameraPathGo::IdleCount();
    Frames(FrameAt(100));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"path start@0", "no host path start@0", "no host path end@0",
                                                   "path end@" + std::to_string(FrameAt(100))}));
    EXPECT_EQ(fight->CameraPath, nullptr);
    EXPECT_EQ(CorvaGame::CameraPathGo::IdleCount(), idle + 1);

    // A reset of a running path action gives the path back as well.
    control->Reset();
    control.Release();
    auto again = ActionsControl::Create<ActionsControl>();
    auto* second = again->AddGroup()->AddAction<CorvaGame::ShowActionCameraPath>(role.get());
    second->SetParameter(eParameter::LifeTime, 1000);
    again->Start();
    ASSERT_NE(fight->CameraPath, nullptr);
    again->Reset();
    EXPECT_EQ(fight->CameraPath, nullptr);
    again.Release();
}

TEST_F(ShowActionsEffectsTest, LightAndShakeMarkTheirLifeAndSoundEndsAtOnce)
{
    auto control = ActionsControl::Create<ActionsControl>();
    auto* group = control->AddGroup();
    auto* light = Logged<CorvaGame::ShowActionLight>(group, "light");
    light->SetParameter(eParameter::LifeTime, 100);
    auto* sound = Logged<CorvaGame::ShowActionSound>(group, "sound");
    sound->SetHost(role.get());
    sound->SetParameter(eParameter::SoundPath, std::string("hit"));
    Logged<CorvaGame::ShowActionLight>(group, "bare light");
    auto* shake = Logged<CorvaGame::ShowActionCamera>(group, "shake");
    shake->SetHost(role.get());
    shake->SetParameter(eParameter::LifeTime, 50);
    Logged<CorvaGame::ShowActionCamera>(group, "no host shake")->SetParameter(eParameter::LifeTime, 50);
    control->Start();
    Frames(FrameAt(100));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"light start@0", "sound start@0", "sound end@0", "bare light start@0",
                                        "bare light end@0", "shake start@0", "no host shake start@0",
                                        "no host shake end@0", "shake end@" + std::to_string(FrameAt(50)),
                                        "light end@" + std::to_string(FrameAt(100))}));
    control.Release();
}

} // namespace
