// The system settings taking effect: frame rate and quality in the engine, the refused requests told to
// the loopback game server as switches and saved, the server's switch values of the own role stored
// without a word back, the power-saving time from the global table on the engine's clock, the dimming
// notices, and the shield and same-screen answers the roles get.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/android/AndroidToolkit.h"
#include "framework/app/DeviceServices.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/GameDataManager.h"
#include "game/app/LogicDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverHooks.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/chat/ChatHooks.h"
#include "game/friend/FriendDataManager.h"
#include "game/friend/FriendHooks.h"
#include "game/friend/FriendServices.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/settings/SettingsServices.h"
#include "game/settings/SystemSettingManager.h"
#include "game/team/TeamHooks.h"
#include "platform/android/MainActivity.h"
#include "platform/engine/Application.h"
#include "platform/engine/QualitySettings.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/fixtures/InGameClient.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaTest::Bytes;
using Platform::Runtime::Boxed;
using role_attr = Logic_define::role_attr;

// The first argument of the archiver's save and read calls. The tests here use types 9, 10 and 11
// under Basic, and types 0 to 2 and 5 to 8 under Game.
constexpr int32_t Basic = 0;
constexpr int32_t Game = 1;
// This is 2^32 + 5, so an id cut to 32 bits anywhere on the way would become 5 and no longer match
// the own role. SelfId + 1 and SelfId + 2 serve as other players.
constexpr uint64_t SelfId = 4294967301;

// Looks the archiver up again on each call instead of keeping a reference, because each test
// builds its own client. Neither pointer is checked here, so it may be called only once SetUp has
// the archive running.
SaveRecordArchiver& Stored()
{
    return *Managers::Archiver()->Get<SaveRecordArchiver>();
}

SystemSettingManager& Settings()
{
    return SystemSettingManager::Instance();
}

// The client with its archive, roles and settings, connected to a loopback game server.
class SystemSettingServerTest : public CorvaTest::RoleServerFixture
{
protected:
    // The archive and settings have to be registered while the base fixture starts the client:
    // SetUp expects the archiver to exist as soon as the base SetUp returns.
    void RegisterManagers() override
    {
        RegisterArchiveServices();
        RegisterSettingsServices();
    }
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        ASSERT_NE(Managers::Archiver(), nullptr);
        ASSERT_NE(Managers::Archiver()->Get<SaveRecordArchiver>(), nullptr);
        // Frames the server took while the client connected are skipped, so NextSwitch looks only
        // at what the test itself causes.
        seen = server.Frames().size();
    }
    void TearDown() override
    {
        // The client is taken down first, while the archiver's registration and the hooks are
        // still in place. The registration and the hooks are static state and would otherwise
        // reach into the next test.
        RoleServerFixture::TearDown();
        ManagerFactory::Unregister("CorvaGame.ArchiverManager");
        // The friend registration's class-wide hooks, which no harness reset puts back.
        FriendDataManager::ResetInstanceForTests();
        FriendHooks::Current() = {};
        ChatHooks::Current() = {};
        // Only this one member is emptied, while the friend and chat hooks are replaced as a
        // whole. A further team hook set by the friend registration would need its own line here.
        TeamHooks::Current().FriendOnline = nullptr;
    }

    // Successive calls give successive switches: the refusal test reads {2, 0} and then {2, 1}.
    // With no such frame the optional is empty, so a comparison fails plainly instead of reading a
    // missing body.
    std::optional<Bytes> NextSwitch() { return NextBodyOf(3, 84, seen); }

    // Creates the own role through the role manager, also when a test calls it repeatedly. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value, so a
    // null role is reported and then still dereferenced.
    Role& Self()
    {
        Role* self = Roles().CreateSelf(eRoleType::Player, SelfId);
        EXPECT_NE(self, nullptr);
        EXPECT_NE(self->Attribute(), nullptr);
        return *self;
    }

    size_t seen = 0;
};

TEST_F(SystemSettingServerTest, FrameRateAndQualityFollowTheirSettingsAndTheStartLogSaysSo)
{
    struct Case
    {
        int32_t type;
        uint8_t value;
        int frameRate;
        int quality;
    };
    // Neither -1 nor 5 is a value that the settings produce below, so a change made by a save is
    // visible, and so is an engine value that a save has left alone.
    Platform::Engine::Application::SetTargetFrameRate(-1);
    Platform::Engine::QualitySettings::SetQualityLevel(5, false);
    // The rows build on each other and must keep their order. Type 10 moves only the frame rate (0
    // gives 20, 1 gives 40) and type 9 only the quality (0 gives 0, 1 gives 2), so the other
    // column repeats the value left by the row before.
    for (const Case& c : {Case{10, 0, 20, 5}, Case{10, 1, 40, 5}, Case{9, 0, 40, 0}, Case{9, 1, 40, 2}})
    {
        SCOPED_TRACE(testing::Message() << "option " << c.type << " = " << int(c.value));
        Stored().SaveSyatemSetting(Basic, c.type, c.value, true);
        EXPECT_EQ(Platform::Engine::Application::TargetFrameRate(), c.frameRate);
        EXPECT_EQ(Platform::Engine::QualitySettings::GetQualityLevel(), c.quality);
    }

    // A setting changed elsewhere goes back to the stored one.
    Platform::Engine::Application::SetTargetFrameRate(60);
    // Type 10 is still stored as 1 from the second row, which means 40. The 60 set directly in the
    // engine is therefore undone without another save.
    Settings().RevertSetting(SystemSetting::BasicSetting, 10);
    EXPECT_EQ(Platform::Engine::Application::TargetFrameRate(), 40);

    // At the start the stored choices are applied again: frame rate off, quality on.
    Stored().SaveSyatemSetting(Basic, 10, 0, false);
    // Set after the save, so the 20 expected below can come only from Initialization, whatever the
    // save itself did to the engine.
    Platform::Engine::Application::SetTargetFrameRate(-1);
    CorvaTest::CDebugCapture log;
    Settings().Initialization();
    EXPECT_EQ(Platform::Engine::Application::TargetFrameRate(), 20);
    // The quality was already 2 after the last row and was not disturbed since, so this shows that
    // Initialization keeps it. The log entry below shows that the manager reports the same two
    // numbers.
    EXPECT_EQ(Platform::Engine::QualitySettings::GetQualityLevel(), 2);
    const std::vector<std::string> texts = log.Texts();
    EXPECT_NE(
        std::find(texts.begin(), texts.end(), "system settings applied: frame rate 20, quality level 2"),
        texts.end());
}

TEST_F(SystemSettingServerTest, RefusalsAreToldToTheServerAsSwitchesAndSaved)
{
    struct Case
    {
        const char* name;
        // The type void (bool) picks the setter. The overload of the same name without a parameter
        // is the getter, which the end of the test uses.
        void (SystemSettingManager::*set)(bool);
        bool refuse;
        int32_t type;
        Bytes body;
    };
    // The stored value is the reverse of the refusal: refusing stores 0, allowing stores 1. The
    // second body byte carries that stored value and the first tells the switches apart, so
    // refusing trades gives {2, 0} and allowing them again gives {2, 1}. The first byte is not the
    // setting type: type 1 goes out as 4 and type 7 as 3.
    const std::vector<Case> cases = {
        {"RefuseTransaction", &SystemSettingManager::RefuseTransaction, true, 0, {2, 0}},
        {"RefuseTransaction off", &SystemSettingManager::RefuseTransaction, false, 0, {2, 1}},
        {"RefuseInviteTeam", &SystemSettingManager::RefuseInviteTeam, true, 1, {4, 0}},
        {"RefuseCompetition", &SystemSettingManager::RefuseCompetition, true, 2, {8, 0}},
        {"RefuseAddFriend", &SystemSettingManager::RefuseAddFriend, true, 7, {3, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        (Settings().*c.set)(c.refuse);
        EXPECT_EQ(Stored().GetSystemSetting(Game, c.type), c.refuse ? 0 : 1);
        EXPECT_EQ(NextSwitch(), std::optional<Bytes>(c.body));
    }
    // The getters turn the stored value round again. Type 0 was last stored as 1 and reads as not
    // refused; type 1 was stored as 0 and reads as refused.
    EXPECT_TRUE(Settings().RefuseTransaction() == false);
    EXPECT_TRUE(Settings().RefuseInviteTeam());

    // What was chosen is in the archive file: a manager started afresh reads it.
    ArchiverManager later;
    later.Initialization();
    // The test makes no save call of its own, so the setters must already have written the file by
    // the time this second manager loads it.
    later.Load();
    SaveRecordArchiver* saved = later.Get<SaveRecordArchiver>();
    ASSERT_NE(saved, nullptr);
    // Type 0 went through 0 and then 1 above. Reading 1 shows that the later choice is the one in
    // the file.
    EXPECT_EQ(saved->GetSystemSetting(Game, 0), 1);
    EXPECT_EQ(saved->GetSystemSetting(Game, 1), 0);
    EXPECT_EQ(saved->GetSystemSetting(Game, 7), 0);
}

TEST_F(SystemSettingServerTest, TheOwnRolesSwitchesAreStoredWithoutAWordBackAndFollowedUntilTheGameIsLeft)
{
    Role& self = Self();
    RoleAttribute& attributes = *self.Attribute();
    // Only the low byte counts; bit 0 of the contact configuration set closes the door to strangers.
    attributes.Set(role_attr::role_trade_switch, 0x100);
    // Here the low byte is 1, while 0x100 and 0x300 have a low byte of 0. A plain test for
    // non-zero would give 1 for all three, where 0, 1 and 0 are expected below.
    attributes.Set(role_attr::role_team_switch, 0x201);
    attributes.Set(role_attr::role_athletics_switch, 0);
    attributes.Set(role_attr::role_friend_switch, 0x300);
    attributes.Set(role_attr::role_query_switch, 0);
    attributes.Set(role_attr::role_contact_config, 3);

    // Another player changes nothing.
    Settings().OnRecv_PlayerAppearNtf(SelfId + 1);
    // The attributes already hold their new values at this point. All six types still reading 1
    // shows that neither setting attributes before the appearance nor another player's appearance
    // stores anything.
    for (int32_t type : {0, 1, 2, 6, 7, 8})
    {
        EXPECT_EQ(Stored().GetSystemSetting(Game, type), 1) << type;
    }

    // The own role reaches the manager through the roles' appearance hook.
    ASSERT_TRUE(RoleNeighbours::Current().OnPlayerAppear);
    // The same call with the own id, on unchanged attributes, now stores the values. The id is
    // what decides whether the attributes are read.
    RoleNeighbours::Current().OnPlayerAppear(SelfId);
    struct Expected
    {
        int32_t type;
        int32_t value;
    };
    for (const Expected& e :
         {Expected{0, 0}, Expected{1, 1}, Expected{2, 0}, Expected{7, 0}, Expected{6, 0}, Expected{8, 0}})
    {
        EXPECT_EQ(Stored().GetSystemSetting(Game, e.type), e.value) << e.type;
    }

    // Later changes of the watched attributes follow, still without a switch sent.
    attributes.Set(role_attr::role_trade_switch, 0x101);
    attributes.Set(role_attr::role_msg_switch, 1);
    // 0x101 has a low byte of 1, so the trade setting goes from 0 back to 1 through the attribute
    // change alone, with no second appearance.
    EXPECT_EQ(Stored().GetSystemSetting(Game, 0), 1);
    EXPECT_EQ(Stored().GetSystemSetting(Game, 8), 1);

    // The first switch the server sees is the one the player makes now.
    Settings().RefuseCompetition(false);
    // A switch sent by the appearance or by the attribute changes would be found first, for
    // example one beginning with 2 for trades. Reading {8, 1} here therefore proves the silence of
    // all the steps before.
    EXPECT_EQ(NextSwitch(), std::optional<Bytes>(Bytes{8, 1}));

    // Leaving the game ends the watch.
    Settings().OnExitGame(*CorvaFramework::BaseMessage::CreateByValues(0));
    // While the watch was on, a low byte of 0 stored 0. After leaving, the same change must leave
    // the 1 stored earlier untouched.
    attributes.Set(role_attr::role_trade_switch, 0);
    EXPECT_EQ(Stored().GetSystemSetting(Game, 0), 1);
}

TEST_F(SystemSettingServerTest, TheServersNoticeOfTheOwnRoleReachesTheSettings)
{
    // Self() is not called in this test. The own id is known only from here, and the role itself
    // comes from the server's notice.
    GameDataManager::Instance().LastEnterRole = SelfId;
    Managers::Scene()->SetState(SceneDefine::SceneState::Running);
    // Builds the body of one appearance notice. Only the id, the trade switch and the team switch
    // differ between players; the other three switches stay 1.
    const auto notice = [](uint64_t guid, uint8_t trade, uint8_t team)
    {
        auto message = NetworkProtocol::PlayerAppearNtf::Create();
        message->player_guid = guid;
        message->name = "Sample";
        message->role_id = 1;
        message->dye = NetworkProtocol::DYE_INFO::Create();
        message->title_info = NetworkProtocol::TITLE_INFO::Create();
        message->custom = NetworkProtocol::CUSTOM_INFO::Create();
        message->trade_switch = trade;
        message->team_switch = team;
        message->athletics_switch = 1;
        message->friend_switch = 1;
        message->query_switch = 1;
        return NetManagerSupport::Body(*message);
    };
    // The own role, then another player with other switches, then a third whose role the test waits for.
    for (const auto& [guid, trade, team] :
         {std::tuple<uint64_t, uint8_t, uint8_t>{SelfId, 0, 1}, {SelfId + 1, 1, 0}, {SelfId + 2, 1, 0}})
    {
        ASSERT_TRUE(
            server.SendFrame(3, NetworkProtocol::PlayerAppearNtf::protocolid, notice(guid, trade, team)));
    }
    // The frames are handled in the order sent, so once the third player's role exists the first
    // two notices are done. Had the second player's switches (trade 1, team 0) been taken for the
    // own role's, the 0 and 1 expected below would be swapped.
    ASSERT_TRUE(PumpNetwork([this] { return Roles().GetRole(SelfId + 2, true) != nullptr; }));
    EXPECT_EQ(Stored().GetSystemSetting(Game, 0), 0);
    EXPECT_EQ(Stored().GetSystemSetting(Game, 1), 1);
    EXPECT_EQ(Stored().GetSystemSetting(Game, 2), 1);
}

TEST_F(SystemSettingServerTest, StrangerMessagesAskForTheContactSwitchesAndLeavingShowsTheLoadingWindow)
{
    std::vector<std::vector<std::string>> notices;
    // Turns a message into its id followed by its parameters as texts. The loop stops at the first
    // null parameter, so anything after a null in the middle would not be recorded.
    const auto record = [&notices](const CorvaFramework::BaseMessage& message)
    {
        std::vector<std::string> args{std::to_string(message.ID())};
        for (int32_t i = 0; !message.Get(i).IsNull(); ++i)
        {
            args.push_back(message.Get<std::string>(i));
        }
        notices.push_back(args);
    };
    for (NOTIFY id : {NOTIFY::RequestContactConfig, NOTIFY::WndVisable, NOTIFY::ScriptRefresh})
    {
        Bus().Register(id, CorvaFramework::OnMessage(this, record));
    }
    // Leaving without an own role does nothing; with one the loading window is shown and refreshed.
    Settings().OnExitGame(*CorvaFramework::BaseMessage::CreateByValues(0));
    // Gives a queued message the frame it needs to be delivered. Without it the list would be
    // empty even if something had been sent.
    Step();
    EXPECT_TRUE(notices.empty());

    // The contact switches as the friend layer registers them: the own role's contact configuration
    // bits, all off without an own role; the strangers' switch is the one the setting gives.
    RegisterFriendServices();
    const std::string contact = std::to_string(static_cast<int32_t>(NOTIFY::RequestContactConfig));
    struct Case
    {
        const char* name;
        std::optional<int32_t> contactConfig; // the own role's bits; none: no own role
        bool refuse;
        std::vector<std::string> notice;
    };
    // After the message id come five switches. The first, third, fourth and fifth are bits 0, 2, 3
    // and 4 of the role's configuration, and the second is the setting itself. So 0b10101 with
    // strangers refused gives 1, 1, 1, 0, 1, while 0b00010 with strangers let in gives five zeros,
    // because bit 1 is overruled.
    const std::vector<Case> cases = {
        {"no own role: five off, strangers refused", std::nullopt, true, {contact, "0", "1", "0", "0", "0"}},
        {"the role's switches, strangers refused", 0b10101, true, {contact, "1", "1", "1", "0", "1"}},
        {"the role's switches, strangers let in", 0b10101, false, {contact, "1", "0", "1", "0", "1"}},
        {"the role refuses strangers, the setting lets them in",
         0b00010,
         false,
         {contact, "0", "0", "0", "0", "0"}},
        {"no switch on the role, strangers refused", 0, true, {contact, "0", "1", "0", "0", "0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The row without an own role has to come first: Self() creates a role that stays for the
        // following rows, so an empty value further down would no longer mean that there is none.
        if (c.contactConfig)
        {
            Self().Attribute()->Set(Logic_define::role_attr::role_contact_config, *c.contactConfig);
        }
        notices.clear();
        Settings().RefuseStrangerMsg(c.refuse);
        Step();
        EXPECT_EQ(notices, std::vector<std::vector<std::string>>{c.notice});
    }

    notices.clear();
    Self();
    Settings().OnExitGame(*CorvaFramework::BaseMessage::CreateByValues(0));
    Step();
    // Two messages in this order and nothing else. The boolean parameter reads as "True" in text
    // form, and the refresh text is compared with its closing comma.
    EXPECT_EQ(notices,
              (std::vector<std::vector<std::string>>{
                  {std::to_string(static_cast<int32_t>(NOTIFY::WndVisable)), "Loading", "True"},
                  {std::to_string(static_cast<int32_t>(NOTIFY::ScriptRefresh)), "Loading", "2,100,100,"}}));
}

TEST_F(SystemSettingServerTest, TheRolesAskTheStoredShieldAndSameScreenSettings)
{
    // The same reference is asked before and after the settings change. The answers have to be
    // worked out at the time of asking, not fixed when the hooks were set.
    const RoleNeighbours& roles = RoleNeighbours::Current();
    EXPECT_FALSE(roles.ShieldsOtherPlayer());
    EXPECT_FALSE(roles.ShieldsOtherPlayerPet());
    EXPECT_FALSE(roles.LimitsSameScreen());
    Settings().ShieldOtherPlayer(true);
    Settings().ShieldOtherPlayerPet(true);
    Settings().IsLimitSameScreen(true);
    EXPECT_TRUE(roles.ShieldsOtherPlayer());
    EXPECT_TRUE(roles.ShieldsOtherPlayerPet());
    EXPECT_TRUE(roles.LimitsSameScreen());
    EXPECT_EQ(Stored().GetSystemSetting(Basic, 11), 0);
}

// In the game, with its bus and archive, but no network.
class SystemSettingPowerTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        CorvaFramework::AppServices::Install(
            std::shared_ptr<CorvaFramework::IGameClient>(std::make_shared<CorvaTest::InGameClient>()));
        RegisterArchiveServices();
        RegisterSettingsServices();
        // Both registrations come before this call, since the client builds its managers from
        // them; the assertion after it catches an archiver that was not built.
        Client::Instance().OnInitialization();
        ASSERT_NE(Managers::Archiver(), nullptr);
        CorvaFramework::Modules::Message()->Register(
            GM::LockScreenNotify, CorvaFramework::OnMessage(this, &SystemSettingPowerTest::OnLock));
        Settings().Initialization();
        CorvaFramework::ProfilerModule::Instance().Init();
    }
    void TearDown() override
    {
        // Goes back through SetUp in reverse: the client is released while the kernel modules
        // still run, and the modules go before the engine harness does.
        Client::Instance().Release();
        kernel.reset();
        ManagerFactory::Unregister("CorvaGame.ArchiverManager");
        CorvaTest::EngineTest::TearDown();
    }
    void OnLock(const CorvaFramework::BaseMessage& message) { locks.push_back(message.Get<bool>(0)); }

    // The value stays text, as in the table, so that fractions and words can be tried. Callers
    // empty the pool first, which keeps a row from an earlier case out of the way.
    static void GlobalRow(const std::string& value)
    {
        auto row = std::make_shared<GameGlobalConfig>();
        row->ID = "EnterLowPowerModeTime";
        row->Value = value;
        GameGlobalConfigDataPool::Instance().Add(row->ID, row);
    }
    // Idle for the given seconds on the engine's clock, the profiler measuring as the frame loop does.
    void Idle(double seconds)
    {
        // Advance takes milliseconds. The order matters: the clock moves, then the profiler
        // measures the idle time, then a frame delivers the lock message to OnLock.
        Advance(seconds * 1000.0);
        CorvaFramework::ProfilerModule::Instance().Update();
        Step();
    }

    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
    std::vector<bool> locks;
};

TEST_F(SystemSettingPowerTest, TheManagersStartAppliesTheSettingsAndSaysSo)
{
    LogicDataManager registry;
    registry.Initialization();
    // The registry must hand out the same object as Instance(); with a second object, what the
    // start applies and what the tests read would be two different states.
    EXPECT_EQ(registry.Get<SystemSettingManager>(), &Settings());
    // SetUp has already applied the settings once. Resetting the rate makes sure the 40 below
    // comes from the registry's start.
    Platform::Engine::Application::SetTargetFrameRate(-1);
    CorvaTest::CDebugCapture log;
    bool started = false;
    CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
        [&]() -> Platform::Routine
        {
            co_await registry.Start();
            started = true;
        });
    // The start is a coroutine that may take several frames, so frames are run until the flag
    // behind the co_await is set. The lambda refers to locals of this test, which have to stay
    // alive until then.
    ASSERT_TRUE(RunUntil([&] { return started; }, 10));
    EXPECT_EQ(Platform::Engine::Application::TargetFrameRate(), 40);
    EXPECT_TRUE(log.Contains("system settings applied: frame rate 40, quality level 2"));
}

TEST_F(SystemSettingPowerTest, TheGlobalIdleMinutesSetThePowerSavingTime)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> row;
        bool saving;
        double lockAfter; // seconds idle by which the screen locks; 0: never
        size_t warnings;
    };
    // The row is in minutes and the lock time in seconds: "5" gives 300 and "0.5" gives 30. Zero
    // or less turns saving off. A missing row and a row that is no number both keep the 299 set in
    // the loop, but only the second logs a warning.
    const std::vector<Case> cases = {
        {"five minutes", "5", true, 300, 0},
        {"half a minute", "0.5", true, 30, 0},
        {"zero turns saving off", "0", false, 0, 0},
        {"negative turns saving off", "-2", false, 0, 0},
        {"no row keeps the profiler's time", std::nullopt, true, 299, 0},
        {"not a number counts as no row", "five", true, 299, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameGlobalConfigDataPool::Instance().Clear();
        if (c.row)
        {
            GlobalRow(*c.row);
        }
        // A time that no row in the table produces, so that keeping it can be told apart from a
        // configured 300.
        CorvaFramework::ProfilerModule::Instance().SetLowPowerModeTime(299.0f);
        CorvaTest::CDebugCapture log;
        Settings().OnEnterGame(*CorvaFramework::BaseMessage::CreateByValues(0));
        EXPECT_EQ(Settings().m_IsSavePowerMode, c.saving);
        size_t warnings = 0;
        for (const auto& line : log.Lines())
        {
            warnings += line.kind == CorvaFramework::LogKind::Warning ? 1 : 0;
        }
        EXPECT_EQ(warnings, c.warnings);
        // Entering the game tells what is in force, for a log that shows more than errors by now.
        EXPECT_TRUE(log.Contains("system settings applied: frame rate 40, quality level 2"));

        locks.clear();
        CorvaFramework::ProfilerModule::Instance().Init();
        if (c.lockAfter > 0)
        {
            // Stops one second short and then goes one past: for five minutes that is 299 seconds
            // without a lock and 301 with one. The comparison below also demands that only a
            // single lock message came.
            Idle(c.lockAfter - 1);
            EXPECT_TRUE(locks.empty());
            Idle(2);
            EXPECT_EQ(locks, std::vector<bool>{true});
        }
        else
        {
            // Twice the longest lock time in the table, so a time left over from an earlier case
            // would show up as a lock.
            Idle(600);
            EXPECT_TRUE(locks.empty());
        }
        // Waking ends the low power; the lock is the scripts' to lift.
        CorvaFramework::ProfilerModule::Instance().MarkUsing();
        // Lets the profiler run an update that sees the use, so that the next case does not begin
        // in low power.
        Idle(1);
    }
}

TEST_F(SystemSettingPowerTest, PowerSavingOffNeverLocksAndTheStoredSwitchTurnsItOn)
{
    GameGlobalConfigDataPool::Instance().Clear();
    GlobalRow("1");
    Stored().SaveSyatemSetting(Game, 5, 0, true);
    EXPECT_FALSE(Settings().m_IsSavePowerMode);
    // A row of one minute would turn saving on by itself, as the test above shows for positive
    // values. With type 5 stored as 0 it stays off, so the player's choice outranks the table.
    Settings().OnEnterGame(*CorvaFramework::BaseMessage::CreateByValues(0));
    EXPECT_FALSE(Settings().m_IsSavePowerMode);
    Idle(120);
    EXPECT_TRUE(locks.empty());

    Settings().SavePowerMode(true);
    EXPECT_TRUE(Settings().m_IsSavePowerMode);
    EXPECT_EQ(Settings().m_LastSavePowerTime, SystemSettingManager::SAVE_POWER_TIME);
    // The profiler went low while saving was off; the player's touch ends that, the next idle minute locks.
    CorvaFramework::ProfilerModule::Instance().MarkUsing();
    Idle(1);
    EXPECT_TRUE(locks.empty());
    // With the second before it this makes 61 seconds since the touch, just past the minute in the
    // row.
    Idle(60);
    EXPECT_EQ(locks, std::vector<bool>{true});
}

TEST_F(SystemSettingPowerTest, BrightnessReachesTheActivityClampedAndDefaultsToATenth)
{
    auto activity = std::make_shared<Platform::Android::MainActivity>(
        CorvaFramework::AndroidUtility::AndroidToolkit::DefaultJavaClass);
    Platform::Android::MainActivity::SetRunning(activity);
    CorvaFramework::InstallDeviceServices();
    // The window takes the value on the activity's UI thread.
    const auto brightness = [&]
    {
        activity->RunUiThread();
        return activity->getScreenBrightness();
    };
    struct Case
    {
        const char* name;
        std::vector<Boxed> args;
        float expected;
    };
    // The brightness counts only when the first parameter is true: the wake row passes 0.4 and
    // still ends at -1, the value with which an Android window returns to the user's own
    // brightness. Values above one are cut to 1, and a text that is no number falls back to 0.1.
    const std::vector<Case> cases = {
        {"dim by default", {Boxed(true)}, 0.1f},
        {"dim as asked", {Boxed(true), Boxed(0.4f)}, 0.4f},
        {"dim above one", {Boxed(true), Boxed(1.7)}, 1.0f},
        {"not a number", {Boxed(true), Boxed(std::string("bright"))}, 0.1f},
        {"wake", {Boxed(false), Boxed(0.4f)}, -1.0f},
        {"no first parameter wakes", {}, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings().OnEnterLowPower(*CorvaFramework::BaseMessage::CreateByParams(0, Boxed(), c.args));
        EXPECT_FLOAT_EQ(brightness(), c.expected);
    }
    // A negative value given directly is clamped to 0, the darkest level. It is not taken for the
    // -1 of waking.
    SystemSettingManager::SetApplicationBrightness(-0.5f);
    EXPECT_FLOAT_EQ(brightness(), 0.0f);

    // Without a running activity the request is dropped.
    Platform::Android::MainActivity::SetRunning(nullptr);
    // The test still holds the activity, so its brightness can be read after it stopped being the
    // running one. It has to keep the 0 from before, not take 0.7.
    SystemSettingManager::SetApplicationBrightness(0.7f);
    EXPECT_FLOAT_EQ(brightness(), 0.0f);
}

TEST_F(SystemSettingPowerTest, ApplicationQuitAsksTheFrameLoopToStop)
{
    EXPECT_FALSE(Platform::Engine::Application::IsQuitRequested());
    // The call returns and leaves a request behind, so code that follows it in the caller still
    // runs.
    SystemSettingManager::ApplicationQuit();
    EXPECT_TRUE(Platform::Engine::Application::IsQuitRequested());
}

} // namespace
