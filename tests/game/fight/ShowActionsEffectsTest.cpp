// The effect show actions on a running control: the time scale's real-time life and its restoring on
// every way out, the sound and marking actions, and the missing-host line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/gui/GUILabel.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/UIElement.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/richtext/RichText.h"
#include "game/chat/ChatDataManager.h"
#include "game/fight/BattleManager.h"
#include "game/fight/ClientPetInfo.h"
#include "game/fight/FightChatHooks.h"
#include "game/fight/FightDataManager.h"
#include "game/role/core/RoleAttribute.h"
#include "game/fight/ActionGroup.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/ShowActions.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleName.h"
#include "game/world/CameraPathGo.h"
#include "platform/engine/Time.h"
#include "tables/activities.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/GuiPictures.h"
#include "tests/game/fight/ActionTestSupport.h"
#include "tests/game/fight/FightSessionTestSupport.h"

namespace
{

using ActionTesting::FrameAt;
using CorvaGame::ActionsControl;
using CorvaGame::eParameter;
using CorvaGame::FightState;
using CorvaGame::ShowActionTimeScale;
using Platform::Engine::Time;

// Runs logged show actions on a control, frame by frame. The expected log lines read "name
// start@n" and "name end@n", with n counted in frames (FrameAt turns milliseconds into that
// count), so the order of the lines and the frame of an end are checked in one comparison.
class ShowActionsEffectsTest : public ActionTesting::ActionFixture
{
protected:
    // Fight speed and time scale are static state that outlives the fixture. Setting both to 1
    // here, ahead of the base tear-down, keeps a test that stopped halfway from slowing or
    // speeding the timings of the next one.
    void TearDown() override
    {
        FightState::SetFightSpeed(1.0f);
        Time::SetTimeScale(1.0f);
        ActionTesting::ActionFixture::TearDown();
    }

    // The actions get this role as a raw pointer, so it has to outlive them. As a member it lasts
    // until the fixture is gone, while the tests release their controls before their bodies end.
    std::shared_ptr<CorvaGame::Role> role = std::make_shared<CorvaGame::Role>();
};

// The life is divided by the fight speed and then counted in unscaled time; the scale the action
// sets must not stretch its own life. At value 0.5, life 1000 and speed 2 the end is due after
// 1000 / 2 = 500 real ms. A timer slowed by the 0.5 would need 1000 real ms instead.
TEST_F(ShowActionsEffectsTest, TheTimeScaleLastsItsLifeInRealTimeAndIsRestored)
{
    struct Case
    {
        float value;
        int lifeMs;
        float speed;
        double realMs;
    };
    // The expected times follow from life / speed alone: 1000 / 2 = 500, 250 / 1 = 250 and 125 /
    // 0.5 = 250. The last two cases share a result with scales of 2 and 0.25, which shows that the
    // scale has no part in it.
    for (const Case c : {Case{0.5f, 1000, 2.0f, 500.0}, Case{2.0f, 250, 1.0f, 250.0}, Case{0.25f, 125, 0.5f, 250.0}})
    {
        SCOPED_TRACE(std::to_string(c.value) + " for " + std::to_string(c.lifeMs));
        FightState::SetFightSpeed(c.speed);
        // The comparison below is against the whole list and expects the start at 0, so lines left
        // from the previous case would break it.
        log = {};
        auto control = ActionsControl::Create<ActionsControl>();
        auto* action = Logged<ShowActionTimeScale>(control->AddGroup(), "scale");
        action->SetHost(role.get());
        action->SetParameter(eParameter::Value, c.value);
        action->SetParameter(eParameter::LifeTime, c.lifeMs);
        control->Start();
        // The scale is already in force when Start returns, before a frame has run.
        EXPECT_FLOAT_EQ(Time::TimeScale(), c.value);
        // The frame timers run scaled, so the exit timer is not what ends it.
        EXPECT_FALSE(HasTimer(action->ExitTimerKey()));
        // Stopping one frame short and then stepping once pins the end to an exact frame: the
        // scale must still hold in the frame before and be back at 1 in the frame itself.
        Frames(FrameAt(c.realMs) - 1);
        EXPECT_FLOAT_EQ(Time::TimeScale(), c.value);
        Frames(1);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"scale start@0", "scale end@" + std::to_string(FrameAt(c.realMs))}));
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
        control.Release();
    }
}

// Overlapping time scales are not counted or stacked. The first action to end puts the scale back
// to 1 although the other still has 900 ms to run, and a reset of the still running one sets it to
// 1 again.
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
    // The list has no "long end" line, which proves that the second action was still running when
    // the scale went back to 1.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"short start@0", "long start@0", "short end@" + std::to_string(FrameAt(100))}));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    // The long one still runs; a scale set meanwhile is undone by its reset.
    Time::SetTimeScale(0.5f);
    // With the scale at 0.5 again, the 1 checked next can come from nothing but this reset of the
    // running action.
    control->Reset();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    control.Release();
}

// Both ways of failing, no host and a Value that is no number, must still complete the action in
// the frame it started. An action that hung here would hold up its group for the full 1000 ms of
// its life.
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
        // The host is present this time, so the text in place of a number is the sole reason for
        // the early end.
        action->SetParameter(eParameter::Value, std::string("half"));
        action->SetParameter(eParameter::LifeTime, 1000);
        control->Start();
        control.Release();
    }
    // The shared log is not cleared between the two blocks, so it holds both runs in order.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"no host start@0", "no host end@0", "text start@0", "text end@0"}));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    bool hostLine = false;
    for (const std::string& text : logs.Texts())
    {
        hostLine = hostLine || text.find("Host is null!  Action: CorvaGame.ShowActionTimeScale") != std::string::npos;
    }
    EXPECT_TRUE(hostLine);
    // Two failing actions leave one error between them. The host line is therefore looked for in
    // all logged texts above and not among the errors.
    EXPECT_EQ(logs.Errors().size(), 1u);
    CorvaFramework::CDebug::IsTestState = false;
}

// Value has two meanings. Without ResID it is a loss taken from the current HP, so a negative one
// heals; with ResID it is the new HP itself and ResID the new maximum. In both cases the result is
// clamped to 0 and the maximum: 20 - 30 gives 0, 80 + 50 gives 100.
TEST_F(ShowActionsEffectsTest, AnHpChangeKeepsTheRecordInsideZeroAndItsMaximum)
{
    struct Case
    {
        uint32_t hp, maxHp;
        float value;
        // Empty and 0 are different inputs. Empty leaves the maximum alone, while 0 is a real
        // maximum of 0 and forces the HP to 0 as well, as the fourth case shows.
        std::optional<int> resId;
        uint32_t wantHp, wantMax;
    };
    role->AddElement<CorvaGame::RoleName>();
    auto* fight = role->AddElement<CorvaGame::RoleFight>();
    // The test and the role's fight element share this one record. That is why values written
    // between the cases reach the next action, and why the results can be read back here.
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
        // No CoordType is set, and the action then works as an HP change. The number is a float
        // here; ShowActionUITest passes ints for the same parameter.
        action->SetParameter(eParameter::Value, c.value);
        if (c.resId)
        {
            action->SetParameter(eParameter::ResID, *c.resId);
        }
        control->Start();
        // The change is made inside Start; no frame has run by the time the state and the record
        // are read.
        EXPECT_EQ(action->State(), CorvaGame::eActionState::Completed);
        EXPECT_EQ(record->hp, c.wantHp);
        EXPECT_EQ(record->hp_max, c.wantMax);
        control.Release();
    }
}

// The action lends a pooled camera path to the role's fight element. The pointer there is set from
// Start until the action ends or is reset, and must be null afterwards, because the path is then
// back in the pool for another user.
TEST_F(ShowActionsEffectsTest, TheCameraPathIsTheFightViewsForTheActionsLifeAndGoesBackToItsPool)
{
    auto* fight = role->AddElement<CorvaGame::RoleFight>();
    auto control = ActionsControl::Create<ActionsControl>();
    auto* group = control->AddGroup();
    auto* path = Logged<CorvaGame::ShowActionCameraPath>(group, "path");
    path->SetHost(role.get());
    path->SetParameter(eParameter::LifeTime, 100);
    // With neither host nor life this one has to end at once, and it must not disturb the path the
    // first action has just lent.
    Logged<CorvaGame::ShowActionCameraPath>(group, "no host path");
    control->Start();
    ASSERT_NE(fight->CameraPath, nullptr);
    // Counted after Start, when the path is already out of the pool, so its return must raise the
    // count by exactly one whether it was taken from the pool or newly made.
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
    // The later null check means something only if the path was really set, so the test stops here
    // when it was not.
    ASSERT_NE(fight->CameraPath, nullptr);
    again->Reset();
    EXPECT_EQ(fight->CameraPath, nullptr);
    again.Release();
}

// Actions of mixed lives run in one group and the log shows their order. The light needs no host
// but does need a life to last; the shake needs both; the sound ends in the frame it starts. Ends
// follow the lives and not the order of adding, so the 50 ms shake ends before the 100 ms light.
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
    // It has a life of 50 ms, so its end at 0 comes from the absent host alone.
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

// A sound id of another kind is the framework's parameter error, like every other reader's; the action
// still ends at once.
TEST_F(ShowActionsEffectsTest, ASoundPathOfAnotherKindIsTheParameterErrorAndTheSoundEndsAtOnce)
{
    CorvaTest::CDebugCapture logs;
    auto control = ActionsControl::Create<ActionsControl>();
    auto* sound = Logged<CorvaGame::ShowActionSound>(control->AddGroup(), "sound");
    sound->SetHost(role.get());
    sound->SetParameter(eParameter::SoundPath, 5);
    control->Start();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"sound start@0", "sound end@0"}));
    // The check of the text below reads the first error, so the test must stop here if there is
    // none.
    ASSERT_EQ(logs.Errors().size(), 1u);
    // The 23 is the number of eParameter::SoundPath as the log prints it. Renumbering that enum
    // changes this text; the same goes for the 4 and 20 looked for further down.
    EXPECT_NE(logs.Errors()[0].find("action parameter error in type: parameter 23 is no STRING"), std::string::npos)
        << logs.Errors()[0];
    control.Release();
}

// ---- numbers and texts on fight roles ----------------------------------------------------------------

using CorvaGame::BattleManager;
using CorvaGame::eFlyText;
using CorvaGame::FightDataManager;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::Role;
using CorvaGame::ShowActionUI;
using CorvaGame::TopName;
using UIKind = ShowActionUI::UIChangeType;

// Battle ids of the fighters, used as their positions as well in Enter. They are what FightRole,
// Record and the plate helpers take.
constexpr uint16_t kOwn = 1;
constexpr uint16_t kPet = 2;
constexpr uint16_t kOther = 101;
// A pet GUID past 2^53, where a double would merge neighbours.
constexpr uint64_t kPetGuid = FightSessionTesting::PetGuid(1);
// Given to the fighter 101; it comes back as the first number of the world boss notice.
constexpr uint16_t kBossTemplate = 777;

// The own player 1 and pet 2 on our side and fighter 101 on the other, with plates whose in-fight blocks
// are built, and the script notifications the numbers raise written down as "Name(Type:value,...)".
class ShowActionUITest : public FightSessionTesting::FightSessionFixture
{
protected:
    // The order matters: the session must stand before the pictures, table rows and pet are put
    // in, and the pet must be registered before Enter sends a fighter with its GUID. The message
    // handlers come last.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        // Held in an optional so that the pictures exist from here to the end of TearDown, and not
        // from the construction of the fixture, when the base set-up has not run yet.
        pictures.emplace();
        // Numbers build over 0.4 s and stay 1.5 s.
        for (const auto& [id, value] : {std::pair{"24", "400"}, std::pair{"25", "1500"}, std::pair{"NumSizeScale", "1"},
                                        std::pair{"SpaceBetween", "20"}})
        {
            auto row = std::make_shared<GameGlobalConfig>();
            row->ID = id;
            row->Value = value;
            GameGlobalConfigDataPool::Instance().Add(id, row);
        }
        // The own fighting pet as the server sends it to the pet layer.
        RegisterPets();
        using attr = CorvaGame::RoleAttribute::role_attr;
        // The two lists pair up by position: 100 HP, a maximum of 100 and a fight status of 1. The
        // status is what makes this pet the current fighting pet, which the next check relies on.
        ASSERT_TRUE(ReceivePet(kPetGuid, "Pet",
                               {static_cast<uint16_t>(attr::role_hp), static_cast<uint16_t>(attr::role_max_hp),
                                static_cast<uint16_t>(attr::role_fight_status)},
                               {100, 100, 1}));
        ASSERT_EQ(Pets().GetCurFightPet(), kPetGuid);
        const std::pair<int32_t, const char*> heardIds[] = {
            {static_cast<int32_t>(GM::InFightRoleAttrChange), "InFightRoleAttrChange"},
            {static_cast<int32_t>(GM::InFightPetAttrChange), "InFightPetAttrChange"},
            {static_cast<int32_t>(GM::WorldBossHPChange), "WorldBossHPChange"},
            {static_cast<int32_t>(GM::InFightSkillShow), "InFightSkillShow"},
            {static_cast<int32_t>(NOTIFY::ShowMessageBubble), "ShowMessageBubble"}};
        for (const auto& [id, name] : heardIds)
        {
            // The handler runs long after this loop step, so it captures its own copy of the name.
            // A structured binding cannot itself be captured before C++20.
            const std::string label = name;
            CorvaFramework::Modules::Message()->Register(
                id, CorvaFramework::OnMessage(this, [this, label](const CorvaFramework::BaseMessage& message)
                                              { heard.push_back(Written(label, message)); }));
        }
    }
    void TearDown() override
    {
        // The plates' pictures and the grey material are in place: nothing here is an error.
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
        // The chat hooks and the table rows are process-wide. Tests that call RegisterChatServices
        // rely on this line to unhook the chat layer again.
        CorvaGame::FightChatHooks::Current() = {};
        GameGlobalConfigDataPool::Instance().Clear();
        FightSessionFixture::TearDown();
        // The pet manager and the pictures go after the base tear-down, so both are still in place
        // while the session is taken down.
        CorvaGame::PetDataManager::ResetInstanceForTests();
        pictures.reset();
    }

    std::optional<CorvaTest::PicturesInPlace> pictures;

    // Writes the boxed type next to the value, so that a number sent as another type fails the
    // comparison even when it prints the same. A message without parameters gives "Name()"; an
    // untyped parameter is written as "null".
    static std::string Written(const std::string& name, const CorvaFramework::BaseMessage& message)
    {
        std::string out = name + "(";
        for (int32_t i = 0; i < static_cast<int32_t>(message.Params().Count()); ++i)
        {
            const CorvaFramework::Boxed& value = message.Get(i);
            out += (i > 0 ? "," : "") + (value.Type() != nullptr ? value.Type()->Name() : "null") + ":" +
                   value.ToString();
        }
        return out + ")";
    }

    // Puts the three fighters into a running fight. The begin message comes first, as it says
    // which ids are the own fighter and pet; the member list then brings the fighters themselves.
    // Roles, plates and records can be used only after this call.
    void Enter(uint8_t fightType = 0)
    {
        auto begin = NetworkProtocol::FightBeginNtf::Create();
        begin->fighter_pos = 1;
        begin->fighter_id = kOwn;
        begin->selfpetid = kPet;
        begin->attlineup = 1;
        begin->viclineup = 2;
        begin->bout = 1;
        begin->fighttype = fightType;
        Session().OnEnterFight(*begin);
        auto fighters = NetworkProtocol::FightFighterNtf::Create();
        fighters->fighters.push_back(FightSessionTesting::Fighter(FightSessionTesting::SelfGuid, kOwn, 1, "Self"));
        fighters->fighters.push_back(FightSessionTesting::Fighter(kPetGuid, kPet, 2, "Pet"));
        // The name holds markup on purpose: the chat tests check that it cannot close the colour
        // tag around it or change the size of the text that follows.
        auto other = FightSessionTesting::Fighter(0, kOther, kOther, "Foe</color><size=90>");
        other->template_id = kBossTemplate;
        fighters->fighters.push_back(std::move(other));
        // Taken from the list after the last fighter is added, so that the count and the content
        // of the message agree.
        fighters->size = static_cast<uint16_t>(fighters->fighters.size());
        Session().OnEnterFightMember(*fighters);
        Frame();
        Frame();
        // Drops whatever entering the fight has raised, so that a test hears nothing but the
        // results of its own actions.
        heard.clear();
    }
    static Role* FightRole(uint16_t id) { return BattleManager::Instance().GetRoleByBattleID(id); }
    // The fight roles are updated by hand before the fixture's own step. Ids without a fight role
    // are passed over.
    void Frame()
    {
        for (const uint16_t id : {kOwn, kPet, kOther})
        {
            if (Role* role = FightRole(id))
            {
                role->Update();
            }
        }
        Step();
    }
    // One number action on the host's fight role, started, then one frame for the plates and the bus.
    void Show(uint16_t host, const std::function<void(ShowActionUI&)>& setUp)
    {
        // The parameters must be set before Start, because the action does its work inside it. The
        // state is read before Release, since the raw pointer belongs to the control's group and
        // is not used after that.
        auto control = CorvaGame::ActionsControl::Create<CorvaGame::ActionsControl>();
        auto* action = control->AddGroup()->AddAction<ShowActionUI>(FightRole(host));
        setUp(*action);
        control->Start();
        EXPECT_EQ(action->State(), CorvaGame::eActionState::Completed);
        control.Release();
        Frame();
    }
    // The in-fight part of the fighter's name plate, where the helpers below look up their
    // children. The fighter must have entered the fight: neither the role nor its plate is checked
    // for null.
    static std::shared_ptr<CorvaFramework::UIElement> Block(uint16_t id)
    {
        return FightRole(id)->Name()->TopElement(TopName::InFight);
    }
    // The visibility of the banner decides, not that of the label inside it: a name left in a
    // hidden banner counts as not shown. A missing banner or label also gives an empty string.
    static std::string SkillName(uint16_t id)
    {
        const auto banner = Block(id)->FindChild("skillNameBg", true);
        const auto label = banner != nullptr ? std::dynamic_pointer_cast<CorvaFramework::GUILabel>(
                                                   banner->FindChild("skillName", true))
                                             : nullptr;
        return label != nullptr && banner->Visible() ? label->TextString() : "";
    }
    // Tips are told apart by the name of their sprite. Hidden and missing both read as empty,
    // which is the value the cases without a tip expect.
    static std::string Tip(uint16_t id)
    {
        const auto tip = std::dynamic_pointer_cast<CorvaFramework::GUISprite>(Block(id)->FindChild("inPrepare", true));
        return tip != nullptr && tip->Visible() ? tip->SpriteName() : "";
    }
    // The floating-number groups showing on the plate, and the critical mark.
    static std::string Flying(uint16_t id)
    {
        // The keys are walked in a fixed order and joined by spaces, so a critical damage reads
        // "damageTextParent criticalSp" and can be compared as one string.
        std::string out;
        for (const char* key : {"damageTextParent", "cureTextParent", "magicTextParent", "criticalSp"})
        {
            const auto child = Block(id)->FindChild(key, true);
            if (child != nullptr && child->Visible())
            {
                out += (out.empty() ? "" : " ") + std::string(key);
            }
        }
        return out;
    }
    // Counts the numbers still flying, over every kind below Count. This differs from Flying,
    // which looks at the groups: those stay visible after their numbers have ended.
    static bool Showing(uint16_t id)
    {
        int32_t count = 0;
        for (int kind = 0; kind < static_cast<int>(eFlyText::Count); ++kind)
        {
            count += FightRole(id)->Name()->FlyTextCount(static_cast<eFlyText>(kind));
        }
        return count > 0;
    }
    // The session's own record and not a copy. Tests write HP into it before an action and read
    // the result from it afterwards.
    static std::shared_ptr<CorvaGame::FighterInfo> Record(uint16_t id) { return Session().TryGetFightInfo(id); }

    // The notices in order of arrival, filled by the handlers from SetUp. Clear it before an
    // action if earlier notices could still be in it.
    std::vector<std::string> heard;
};

// Crosses the kinds of change with the host and with watching someone else's fight. Plate effects
// and script notices are checked apart, since a change can show on a plate without the scripts
// hearing of it.
TEST_F(ShowActionUITest, TheScriptsHearOfTheOwnFighterAndPetOnlyAsThePartsSay)
{
    Enter();
    self->Attribute()->Set(CorvaGame::RoleAttribute::role_attr::role_max_sp, 1000);
    const std::vector<std::string> none;
    const std::vector<std::string> role = {"InFightRoleAttrChange()"};
    const std::vector<std::string> pet = {"InFightPetAttrChange()"};
    struct Case
    {
        const char* what;
        UIKind kind;
        uint16_t host;
        bool viewing;
        std::vector<std::string> heard;
        const char* tip = "";
    };
    // The rules do not follow one pattern. While viewing, HP and skill notices stop for both own
    // fighter and pet, yet the own fighter's MP and SP still report, and so do pop messages of
    // both. Pet SP raises nothing. The first Boolean of a skill notice tells the own fighter
    // (True) from the pet (False). A failed act shows a tip on the own side alone, a miss on the
    // other side too.
    const std::vector<Case> cases = {
        {"hp own", UIKind::eUI_HP_CHANGE, kOwn, false, role},
        {"hp own viewing", UIKind::eUI_HP_CHANGE, kOwn, true, none},
        {"hp pet", UIKind::eUI_HP_CHANGE, kPet, false, pet},
        {"hp pet viewing", UIKind::eUI_HP_CHANGE, kPet, true, none},
        {"hp other", UIKind::eUI_HP_CHANGE, kOther, false, none},
        {"mp own", UIKind::eUI_MP_CHANGE, kOwn, false, role},
        {"mp own viewing", UIKind::eUI_MP_CHANGE, kOwn, true, role},
        {"mp pet", UIKind::eUI_MP_CHANGE, kPet, false, pet},
        {"mp pet viewing", UIKind::eUI_MP_CHANGE, kPet, true, none},
        {"mp other", UIKind::eUI_MP_CHANGE, kOther, false, none},
        {"sp own", UIKind::eUI_SP_CHANGE, kOwn, false, role},
        {"sp own viewing", UIKind::eUI_SP_CHANGE, kOwn, true, role},
        {"sp pet", UIKind::eUI_SP_CHANGE, kPet, false, none},
        {"sp other", UIKind::eUI_SP_CHANGE, kOther, false, none},
        {"skill own", UIKind::eUI_SHOW_SKILL_NAME, kOwn, false,
         {"InFightSkillShow(Boolean:True,Int32:7,Boolean:True)"}},
        {"skill own viewing", UIKind::eUI_SHOW_SKILL_NAME, kOwn, true, none},
        {"skill pet", UIKind::eUI_SHOW_SKILL_NAME, kPet, false,
         {"InFightSkillShow(Boolean:False,Int32:7,Boolean:True)"}},
        {"skill pet viewing", UIKind::eUI_SHOW_SKILL_NAME, kPet, true, none},
        {"skill other", UIKind::eUI_SHOW_SKILL_NAME, kOther, false, none},
        {"pop own", UIKind::eUI_POP_MSG, kOwn, false, {"ShowMessageBubble(String:Fire)"}},
        {"pop own viewing", UIKind::eUI_POP_MSG, kOwn, true, {"ShowMessageBubble(String:Fire)"}},
        {"pop pet", UIKind::eUI_POP_MSG, kPet, false, {"ShowMessageBubble(String:Fire)"}},
        {"pop pet viewing", UIKind::eUI_POP_MSG, kPet, true, {"ShowMessageBubble(String:Fire)"}},
        {"pop other", UIKind::eUI_POP_MSG, kOther, false, none},
        {"failed own", UIKind::eUI_ACT_FAIL, kOwn, false, none, "1800307040"},
        {"failed own viewing", UIKind::eUI_ACT_FAIL, kOwn, true, none, "1800307040"},
        {"failed pet", UIKind::eUI_ACT_FAIL, kPet, false, none, "1800307040"},
        {"failed pet viewing", UIKind::eUI_ACT_FAIL, kPet, true, none, "1800307040"},
        {"failed other", UIKind::eUI_ACT_FAIL, kOther, false, none, ""},
        {"miss other", UIKind::eUI_MISS, kOther, false, none, "1800304020"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A ViewerID other than 0 marks the fight as a watched one. It stays in the session until
        // it is written again, hence the reset after the loop.
        Session().ViewerID = c.viewing ? 9 : 0;
        heard.clear();
        Show(c.host,
             [&c](ShowActionUI& action)
             {
                 // CoordType carries the kind of change. Value and MsgContent are set for every
                 // case, whether or not its kind reads them, so the kind alone makes the
                 // difference.
                 action.SetParameter(eParameter::CoordType, static_cast<int>(c.kind));
                 action.SetParameter(eParameter::Value, 7);
                 action.SetParameter(eParameter::MsgContent, std::string("Fire"));
             });
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(Tip(c.host), c.tip);
        if (c.kind == UIKind::eUI_SHOW_SKILL_NAME)
        {
            EXPECT_EQ(SkillName(c.host), "Fire") << "every host's plate shows the name";
        }
        // The tip of a failed act hides after a while; the next case starts without it.
        for (int i = 0; i < 32 && !Tip(c.host).empty(); ++i)
        {
            Frame();
        }
    }
    Session().ViewerID = 0;
}

// A number on the own pet changes the fight's copy of the pet data and the fighter record, while
// the pet manager keeps what the server sent. The own fighter's SP lives in the session and
// follows its own clamping rule.
TEST_F(ShowActionUITest, TheOwnPetsFightCopyAndTheOwnSpFollowTheNumbers)
{
    Enter();
    // This maximum is the upper bound in the SP cases below.
    self->Attribute()->Set(CorvaGame::RoleAttribute::role_attr::role_max_sp, 60);
    const auto number = [](UIKind kind, int value, std::optional<int> maximum = {})
    {
        // Captures by value, because the returned function runs after the parameters of the outer
        // one are gone.
        return [=](ShowActionUI& action)
        {
            action.SetParameter(eParameter::CoordType, static_cast<int>(kind));
            action.SetParameter(eParameter::Value, value);
            if (maximum)
            {
                action.SetParameter(eParameter::ResID, *maximum);
            }
        };
    };
    // Without a maximum the 30 is a loss: 100 - 30 = 70 in the fight copy.
    Show(kPet, number(UIKind::eUI_HP_CHANGE, 30));
    EXPECT_EQ(Pets().GetPetInfoByGUID(kPetGuid)->role_hp, 100) << "the pet manager's record stays as the server sent it";
    EXPECT_EQ(Session().GetPetData().at(kPetGuid)->role_hp, 70);
    // With a maximum the 5 is the new MP itself and 40 the new maximum, the same rule as for HP,
    // and both the fight copy and the record must take them.
    Show(kPet, number(UIKind::eUI_MP_CHANGE, 5, 40));
    EXPECT_EQ(Session().GetPetData().at(kPetGuid)->role_mp, 5);
    EXPECT_EQ(Session().GetPetData().at(kPetGuid)->role_max_mp, 40);
    EXPECT_EQ(Record(kPet)->mp, 5u);
    EXPECT_EQ(Record(kPet)->mp_max, 40u);

    struct SpCase
    {
        int32_t before;
        int value;
        int32_t after;
    };
    // SP is capped above but not below: 50 - 5 = 45, 50 + 30 = 80 is cut to 60, and 10 - 30 stays
    // at -20.
    for (const SpCase c : {SpCase{50, 5, 45}, SpCase{50, -30, 60}, SpCase{10, 30, -20}})
    {
        Session().SelfOriginalSp = c.before;
        Show(kOwn, number(UIKind::eUI_SP_CHANGE, c.value));
        EXPECT_EQ(Session().SelfOriginalSp, c.after) << c.before << " - " << c.value;
    }
    Session().SelfOriginalSp = 50;
    Show(kPet, number(UIKind::eUI_SP_CHANGE, 5));
    Show(kOther, number(UIKind::eUI_SP_CHANGE, 5));
    EXPECT_EQ(Session().SelfOriginalSp, 50) << "only the own fighter's SP";
}

// HP and MP use different switches for their floating number. HP needs ActionId 2; the sign of
// Value picks the damage or the cure group, and a true MsgType adds the critical mark. MP needs
// MsgType 2. The same parameter is thus a bool for one kind and an int for the other.
TEST_F(ShowActionUITest, FloatingNumbersFollowActionIdTwoAndTheCriticalMark)
{
    Enter();
    CorvaFramework::CDebug::IsTestState = true;
    CorvaTest::CDebugCapture logs;
    struct Case
    {
        const char* what;
        UIKind kind;
        std::function<void(ShowActionUI&)> setUp;
        std::string shown;
    };
    const auto hp = [](int value, std::function<void(ShowActionUI&)> more)
    {
        // Copies both the value and the extra step, so the case table can keep the function after
        // this call has returned.
        return [=](ShowActionUI& action)
        {
            action.SetParameter(eParameter::Value, value);
            more(action);
        };
    };
    const std::vector<Case> cases = {
        {"a critical heal", UIKind::eUI_HP_CHANGE,
         hp(-40,
            [](ShowActionUI& a)
            {
                a.SetParameter(eParameter::ActionId, 2);
                a.SetParameter(eParameter::MsgType, true);
            }),
         "cureTextParent criticalSp"},
        {"a critical damage", UIKind::eUI_HP_CHANGE,
         hp(30,
            [](ShowActionUI& a)
            {
                a.SetParameter(eParameter::ActionId, 2);
                a.SetParameter(eParameter::MsgType, true);
            }),
         "damageTextParent criticalSp"},
        {"a damage", UIKind::eUI_HP_CHANGE, hp(30, [](ShowActionUI& a) { a.SetParameter(eParameter::ActionId, 2); }),
         "damageTextParent"},
        {"a heal", UIKind::eUI_HP_CHANGE, hp(-30, [](ShowActionUI& a) { a.SetParameter(eParameter::ActionId, 2); }),
         "cureTextParent"},
        {"a silent damage", UIKind::eUI_HP_CHANGE,
         hp(30, [](ShowActionUI& a) { a.SetParameter(eParameter::ActionId, 1); }), ""},
        {"ActionId named as a movement", UIKind::eUI_HP_CHANGE,
         hp(30, [](ShowActionUI& a) { a.SetParameter(eParameter::ActionId, eRoleMovement::WALK_W1); }),
         ""},
        {"an MP damage", UIKind::eUI_MP_CHANGE, hp(20, [](ShowActionUI& a) { a.SetParameter(eParameter::MsgType, 2); }),
         "magicTextParent"},
        {"an MP without MsgType 2", UIKind::eUI_MP_CHANGE,
         hp(20, [](ShowActionUI& a) { a.SetParameter(eParameter::MsgType, 1); }), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Refilled for each case, so that the damage of earlier cases does not add up.
        Record(kOther)->hp = 100;
        Record(kOther)->hp_max = 100;
        Show(kOther,
             [&c](ShowActionUI& action)
             {
                 action.SetParameter(eParameter::CoordType, static_cast<int>(c.kind));
                 c.setUp(action);
             });
        // The plate takes the bar, then the number, which starts a frame later.
        Frame();
        Frame();
        EXPECT_EQ(Flying(kOther), c.shown);
        // The groups stay up once shown: each case starts with them down and the numbers ended.
        for (int i = 0; i < 512 && Showing(kOther); ++i)
        {
            Frame();
        }
        // A number still flying would show up in the next case's result, so the test stops here
        // and does not go on with a mixed plate.
        ASSERT_FALSE(Showing(kOther));
        for (const char* key : {"damageTextParent", "cureTextParent", "magicTextParent", "criticalSp"})
        {
            Block(kOther)->FindChild(key, true)->Visible(false);
        }
    }
    size_t wrongKinds = 0;
    for (const std::string& error : logs.Errors())
    {
        // Counts just the error about ActionId, whose parameter number is 4. An enum value is not
        // taken as an int, so the movement-named case floats no number and logs this line; the
        // other cases must not log it.
        wrongKinds += error.find("parameter 4 is no INT") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(wrongKinds, 1u) << "the movement-named ActionId";

    CorvaFramework::CDebug::IsTestState = false;
}

// In a boss fight the boss's HP change is sent with its numbers: template id, new HP and maximum,
// here 777, 100 - 30 = 70 and 100. Damage to another fighter in the same fight keeps its usual
// notice.
TEST_F(ShowActionUITest, TheWorldBossesHpGoesToTheScriptsAsInts)
{
    Enter(8);
    // Fight type 8 is what makes the session name a boss. Without one the notice below could not
    // come, so this is checked first.
    ASSERT_EQ(Session().BossFighterID(), kOther);
    const auto damage = [](ShowActionUI& action) { action.SetParameter(eParameter::Value, 30); };
    Show(kOther, damage);
    EXPECT_EQ(heard, std::vector<std::string>{"WorldBossHPChange(Int32:777,Int32:70,Int32:100)"});
    heard.clear();
    Show(kPet, damage);
    EXPECT_EQ(heard, std::vector<std::string>{"InFightPetAttrChange()"}) << "not the boss";
}

// A spoken text goes two ways: to the bubble over the speaker without a name, and to chat behind
// the speaker's name. Shortcuts are replaced in both. In the name, < and > become their full-width
// forms, so that it can no longer act as markup inside the colour tag.
TEST_F(ShowActionUITest, ASpokenTextGoesToTheBubbleAndToChatWithTheSpeakersNameInert)
{
    Enter();
    // The chat layer's registration: its emoji shortcuts from the emoji table, its system lines on the
    // chat windows' notice.
    CorvaGame::RegisterChatServices();
    // Bag 2 and icon 30 are the X and Y in the expected "#FACE<X:2,Y:30>#" that replaces ":)".
    auto smile = std::make_shared<emoji>();
    smile->Id = 1;
    smile->EmojiBag = 2;
    smile->Icon = 30;
    smile->Shortcut2 = ":)";
    emojiDataPool::Instance().Add(smile->Id, smile);
    // Builds the shortcuts from the emoji table, so it has to come after the row is added.
    CorvaGame::ChatDataManager::Instance().SaveEmojShortCut();
    std::vector<std::string> lines;
    // The handler writes into a local list, so the notices have to be raised before the test body
    // ends.
    CorvaFramework::Modules::Message()->Register(
        static_cast<int32_t>(GM::ChatMessageUpdate),
        CorvaFramework::OnMessage(this, [&lines](const CorvaFramework::BaseMessage& message)
                                  { lines.push_back(message.Get<std::string>(0) + "|" + message.Get<std::string>(1)); }));
    // An empty type leaves MsgType unset, which is a case of its own below: the text is then not
    // sent to chat.
    const auto spoken = [](std::optional<int> type, const std::string& text)
    {
        return [=](ShowActionUI& action)
        {
            action.SetParameter(eParameter::CoordType, static_cast<int>(UIKind::eUI_POP_MSG));
            action.SetParameter(eParameter::MsgContent, text);
            if (type)
            {
                action.SetParameter(eParameter::MsgType, *type);
            }
        };
    };
    Show(kOther, spoken(1, "hi :)"));
    Frame();
    EXPECT_EQ(lines, std::vector<std::string>{"1_<color='#19c800'>[Foe\xEF\xBC\x9C/color\xEF\xBC\x9E\xEF\xBC\x9Csize=90"
                                              "\xEF\xBC\x9E]</color>hi #FACE<X:2,Y:30>#|\xE7\xB3\xBB\xE7\xBB\x9F"});
    bool bubble = false;
    // The bubble may sit in any of the plate's chat slots, so they are all searched and one match
    // is enough.
    for (const TopName slot : FightRole(kOther)->Name()->ChatSlots())
    {
        const auto element = FightRole(kOther)->Name()->TopElement(slot);
        const auto text = element != nullptr ? std::dynamic_pointer_cast<CorvaFramework::GUIRichText>(
                                                   element->FindChild(CorvaGame::RoleName::chatTextKey, true))
                                             : nullptr;
        bubble = bubble || (text != nullptr && text->TextString() == "hi #FACE<X:2,Y:30>#");
    }
    EXPECT_TRUE(bubble) << "the speech bubble over the speaker";
    lines.clear();
    // Nothing reaches chat for an empty text, for a MsgType other than 1 or for none at all.
    for (const auto& setUp : {spoken(1, ""), spoken(2, "hi"), spoken(std::nullopt, "hi")})
    {
        Show(kOther, setUp);
    }
    Frame();
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(heard.empty()) << "the bubble notice is the own side's";

    // A text longer than other players' texts may be is cut to their bound.
    Show(kOther, spoken(1, std::string(1500, 'a')));
    Frame();
    ASSERT_EQ(lines.size(), 1u);
    // The cut applies to the spoken text alone; the coloured name in front of it comes on top of
    // that length.
    EXPECT_EQ(lines[0], "1_<color='#19c800'>[Foe\xEF\xBC\x9C/color\xEF\xBC\x9E\xEF\xBC\x9Csize=90\xEF\xBC\x9E]</color>" +
                            std::string(CorvaFramework::RichText::MaxPlayerTextLength, 'a') + "|\xE7\xB3\xBB\xE7\xBB\x9F");
    // Both are process-wide, and shortcuts or messages left in them would reach later tests.
    CorvaGame::ChatDataManager::Instance().Clear();
    emojiDataPool::Instance().Clear();
}

// The chat layer's own registration hands the speech to the chat manager: its system line reaches the
// chat windows with the sender "系统".
TEST_F(ShowActionUITest, ASpokenTextReachesTheChatWindowsThroughTheChatLayersOwnHooks)
{
    // No emoji rows are loaded here, and the text has no shortcut, so it must arrive unchanged.
    Enter();
    CorvaGame::RegisterChatServices();
    std::vector<std::string> chat;
    CorvaFramework::Modules::Message()->Register(
        static_cast<int32_t>(GM::ChatMessageUpdate),
        CorvaFramework::OnMessage(this, [&chat](const CorvaFramework::BaseMessage& message)
                                  { chat.push_back(message.Get<std::string>(0) + "|" + message.Get<std::string>(1)); }));
    Show(kOther,
         [](ShowActionUI& action)
         {
             action.SetParameter(eParameter::CoordType, static_cast<int>(UIKind::eUI_POP_MSG));
             action.SetParameter(eParameter::MsgType, 1);
             action.SetParameter(eParameter::MsgContent, std::string("well met"));
         });
    Frame();
    // Cleaned up before the checks, because a failing ASSERT leaves the test body at once.
    CorvaGame::FightChatHooks::Current() = {};
    CorvaGame::ChatDataManager::Instance().Clear();
    ASSERT_EQ(chat.size(), 1u);
    // Finding the text at position 0 makes this a check of the beginning alone. The rest of the
    // name is covered by the previous test.
    EXPECT_EQ(chat[0].rfind("1_<color='#19c800'>[Foe", 0), 0u) << chat[0];
    EXPECT_NE(chat[0].find("]</color>well met|\xE7\xB3\xBB\xE7\xBB\x9F"), std::string::npos) << chat[0];
}

// A Value that is text must leave the record alone and log one error, and a whole number must
// reach the record without passing through a float.
TEST_F(ShowActionUITest, AValueOfAnotherKindChangesNothingAndAWholeNumberStaysExact)
{
    Enter();
    // The expected error is read from this local capture; the tear-down demands that the fixture's
    // own error list stay empty.
    CorvaTest::CDebugCapture logs;
    Record(kOther)->hp = 100;
    Record(kOther)->hp_max = 100;
    Show(kOther, [](ShowActionUI& action) { action.SetParameter(eParameter::Value, std::string("thirty")); });
    EXPECT_EQ(Record(kOther)->hp, 100u);
    const std::vector<std::string> errors = logs.Errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("parameter 20 is no INT") != std::string::npos; }),
              1);

    // Past 2^24, where a float would round the number.
    Show(kOther,
         [](ShowActionUI& action)
         {
             // 16777217 is 2^24 + 1, which a float rounds to 16777216. As ResID is given too, the
             // number is the new HP itself, and the maximum of 20000000 lies above it, so clamping
             // cannot hide a rounded result.
             action.SetParameter(eParameter::Value, 16777217);
             action.SetParameter(eParameter::ResID, 20000000);
         });
    EXPECT_EQ(Record(kOther)->hp, 16777217u);
    EXPECT_EQ(Record(kOther)->hp_max, 20000000u);
}

} // namespace
