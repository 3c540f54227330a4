// The end of the operator list download: the failure box, the operator's log level in release and
// debug runs, and the game start.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/GameApp.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/DebugMode.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "game/launcher/SetupGameState.h"
#include "platform/engine/Application.h"
#include "platform/testkit/UiDriver.h"
#include "tables/members/OEMServerList.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/IntegerTextCases.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::LogLevel;

// Feeds SetupGameState::OnOEMResult both outcomes of the download and checks what follows: the log
// level in force, whether the game app was created, and the box with its quit request. The fixture
// points the native runtime at the harness folders and installs the message box services, since
// the failure path needs a real box to click. The server list pool, debug switch, log level and
// game app outlive a single call, so the looping level tests reset them before each case and
// TearDown clears the first, second and last.
class SetupGameStateTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::NativeRuntime::SetFolders(harness.StreamingAssetsPath().string(),
                                                  harness.PersistentDataPath().string());
        CorvaFramework::NativeRuntime::Init(false);
        CorvaFramework::InstallSystemMessageBoxServices();
        OEMServerListDataPool::Instance().Clear();
    }
    void TearDown() override
    {
        OEMServerListDataPool::Instance().Clear();
        CorvaFramework::DebugMode::Set(false);
        CorvaFramework::GameApp::ResetInstanceForTests();
        CorvaTest::EngineTest::TearDown();
    }
    // A complete operator entry with `level` as its log level text.
    static void Oem(const std::string& level)
    {
        // The groups, addresses and server list get one blank element each, so that only the level
        // text varies between cases. The row is added to what the pool holds, so callers clear the
        // pool first.
        auto row = std::make_shared<OEMServerList>();
        row->NormalValues[OEMServerList::BaseKey::config_loglevel] = level;
        row->GroupsData.emplace_back();
        row->IPData.emplace_back();
        row->ServerListData["1"].emplace_back();
        OEMServerListDataPool::Instance().Add(row);
    }
    static bool Started() { return CorvaFramework::GameApp::Instance().IsCreated(); }

    CorvaTest::CDebugCapture logs;
};

TEST_F(SetupGameStateTest, TheOperatorLevelAppliesOnlyToAReleaseRunWithAWholeNumber)
{
    struct Case
    {
        bool debug;
        std::optional<std::string> level; // none: no entry at all
        // Must be true only where level holds a value, because the loop dereferences level
        // whenever this is set.
        bool entry;
        LogLevel expected;
    };
    // The text "3" changes the level in release but leaves a debug run at All. Text that is empty,
    // fractional or not a number keeps OnlyError, as does 99999999999, which is beyond the 32-bit
    // maximum of 2147483647.
    const std::vector<Case> cases{
        {false, "3", true, LogLevel::OnlyException},
        {true, "3", true, LogLevel::All},
        {false, "abc", true, LogLevel::OnlyError},
        {false, "", true, LogLevel::OnlyError},
        {false, "3.5", true, LogLevel::OnlyError},
        {false, "99999999999", true, LogLevel::OnlyError},
        // A release run without an entry skips the level and starts.
        {false, std::nullopt, false, LogLevel::OnlyError},
        {true, std::nullopt, false, LogLevel::All},
    };
    for (const Case& c : cases)
    {
        OEMServerListDataPool::Instance().Clear();
        CorvaFramework::GameApp::ResetInstanceForTests();
        CorvaFramework::DebugMode::Set(c.debug);
        // The same starting levels the set-up state leaves on entry, so a level that is not
        // applied shows up as this value unchanged.
        CorvaFramework::CDebug::LogLv = c.debug ? LogLevel::All : LogLevel::OnlyError;
        if (c.entry)
        {
            Oem(*c.level);
        }
        SetupGameState::OnOEMResult(true);
        EXPECT_EQ(CorvaFramework::CDebug::LogLv.load(), c.expected) << c.level.value_or("<none>") << c.debug;
        EXPECT_TRUE(Started()) << c.level.value_or("<none>");
    }
}

TEST_F(SetupGameStateTest, TheOperatorLevelTakesTheRuntimesIntegerForms)
{
    for (const CorvaTest::IntegerTextCase& c : CorvaTest::IntegerTextCases())
    {
        OEMServerListDataPool::Instance().Clear();
        CorvaFramework::GameApp::ResetInstanceForTests();
        CorvaFramework::DebugMode::Set(false);
        CorvaFramework::CDebug::LogLv = LogLevel::OnlyError;
        Oem(c.text);
        SetupGameState::OnOEMResult(true);
        // Compared as numbers, because an accepted text need not match a named level. A text
        // marked as not readable must leave the OnlyError set above.
        EXPECT_EQ(static_cast<int64_t>(CorvaFramework::CDebug::LogLv.load()),
                  c.read ? c.value : static_cast<int64_t>(LogLevel::OnlyError))
            << '"' << c.text << '"';
    }
}

TEST_F(SetupGameStateTest, AFailedDownloadNeverStartsTheGameWhicheverAnswer)
{
    for (const char* answer : {"SystemMessageBox/Back/OK", "SystemMessageBox/Back/NO"})
    {
        SetupGameState::OnOEMResult(false);
        // The box is looked up after a frame, and the effect of the click likewise after the next
        // one.
        Step();
        const auto* box = CorvaFramework::BaseSystemMessageBox::Instance().Box();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Content(), "所有OEM均下载失败，无法进入游戏，请重试！");
        Platform::Testkit::UiDriver::Click(answer);
        Step();
        EXPECT_TRUE(Platform::Engine::Application::IsQuitRequested()) << answer;
        EXPECT_FALSE(Started()) << answer;
    }
}

} // namespace
