// Top broadcasts played one after the other in their window, and the owned emoji bags. The broadcast
// window is a real window script on the GUI module, opened and destroyed as a player's client does.

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/KernelModules.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"
#include "tests/fixtures/WindowScriptFixture.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace NetworkProtocol;
using CorvaFramework::GUIScript;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using NetManagerSupport::Id;
using NetManagerSupport::Raised;

// The same name is written in the Lua script, its file path and the CreateWnd call, so all of them
// must change together.
constexpr const char* kWnd = "SystemBroadCastUI";

// Both functions exist but do nothing, so every window a test sees comes from the test itself or
// the fixture.
constexpr const char* kScriptMain = R"lua(function Main() end
function OnLevelWasLoaded() end
)lua";

// The broadcast window as the game ships one: its Main makes the window under its own name.
constexpr const char* kBroadcastUI = R"lua(SystemBroadCastUI = {}
function SystemBroadCastUI.Main(par)
  SystemBroadCastUI.wnd = GUI.CreateWnd("SystemBroadCastUI", "SystemBroadCastUI", 0, 0)
end
)lua";

// Tests feed broadcasts in through Top, report the end of a showing through Finished, and read
// what the manager raised through Shown or TakeRaised. Messages travel over the bus, so nothing is
// visible before a Step, which these helpers make themselves. Each read empties the record, so
// successive expectations cover successive stretches of a test.
class ChatBroadcastTest : public CorvaTest::WindowScriptFixture
{
protected:
    void SetUp() override
    {
        WindowScriptFixture::SetUp();
        // The manager and its hooks are shared by the whole process; a queue or hook left by
        // another test would change what is shown here.
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::ChatHooks::Current() = {};
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::InstallGUIServices();
        ASSERT_NO_FATAL_FAILURE(StartWithScripts({{"Script/Script/Main.lua", kScriptMain},
                                                  {"Script/Script/MainMessageCenter.lua", kCenter},
                                                  {"Script/GUIScript/SystemBroadCastUI.lua", kBroadcastUI}},
                                                 {kWnd}));
        // The listeners are in place before the manager is initialised. What opening the window
        // raises is therefore recorded too, and OpenWindow has to discard it.
        for (GM id : {GM::ShowSystemBroadCast, GM::HideSystemBroadCast, GM::EmojBagUpdate, GM::ShowWnd})
        {
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &ChatBroadcastTest::OnRaised));
        }
        Chat().Initialization();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
    }
    void TearDown() override
    {
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::ChatHooks::Current() = {};
        WindowScriptFixture::TearDown();
        // The factory is static, so these registrations would outlast the fixture.
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.GUIModule");
    }

    static CorvaGame::ChatDataManager& Chat() { return CorvaGame::ChatDataManager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }

    // The window as its script makes it; what its opening raised is forgotten.
    void OpenWindow()
    {
        GUIScript::OpenWnd(kWnd, Platform::Runtime::Boxed(), false);
        // The window is not there as soon as OpenWnd returns, so frames run until it can be found.
        ASSERT_TRUE(RunUntil([] { return GUIScript::GetWnd(kWnd) != nullptr; }, 40));
        TakeRaised();
        // Zeroed after TakeRaised, because that call counts this opening as well.
        opens = 0;
    }
    void CloseWindow()
    {
        GUIScript::DestroyWnd(kWnd);
        ASSERT_TRUE(RunUntil([] { return GUIScript::GetWnd(kWnd) == nullptr; }, 40));
    }

    // Calls the receive handler directly, with no network between; count is how many times the
    // text is to be shown.
    static void Top(const std::string& text, uint8_t count)
    {
        auto notice = TopMsgNtf::Create();
        notice->msg = text;
        notice->count = count;
        Chat().OnRecv_TopMsgNtf(*notice);
    }
    void Finished()
    {
        // Stands in for the window reporting that its text has run through, which the small test
        // script does not do. The Step lets the manager react before the test looks.
        Bus().Send(NOTIFY::SystemBroadCastFinished);
        Step();
    }
    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        Raised raised{message.ID(), {}};
        // Hide and emoji messages carry no argument, and their args stay empty so that they
        // compare equal to the expected values.
        if (!message.Get(0).IsNull())
        {
            raised.args.push_back(message.Get<std::string>(0));
        }
        raisedMessages.push_back(raised);
    }
    // The messages raised so far (delivered by one more frame), then forgotten; the window's openings
    // are counted in `opens`.
    std::vector<Raised> TakeRaised()
    {
        Step();
        std::vector<Raised> taken;
        // Exchanging takes the whole list out and leaves an empty one, so no message is returned
        // twice.
        for (const Raised& raised : std::exchange(raisedMessages, {}))
        {
            if (raised.id == Id(GM::ShowWnd))
            {
                // A request to show some other window fails the test here.
                EXPECT_EQ(raised.args, std::vector<std::string>{kWnd});
                ++opens;
            }
            else
            {
                taken.push_back(raised);
            }
        }
        return taken;
    }
    // The show and hide messages raised so far.
    std::vector<Raised> Shown()
    {
        std::vector<Raised> shown;
        for (const Raised& raised : TakeRaised())
        {
            if (raised.id == Id(GM::ShowSystemBroadCast) || raised.id == Id(GM::HideSystemBroadCast))
                shown.push_back(raised);
        }
        return shown;
    }

    std::vector<Raised> raisedMessages;
    // Raised only while TakeRaised runs, so it must be read after Shown or TakeRaised.
    int opens = 0;
};

const Raised Hide{Id(GM::HideSystemBroadCast), {}};
Raised Show(const std::string& text)
{
    return {Id(GM::ShowSystemBroadCast), {text}};
}

TEST_F(ChatBroadcastTest, ABroadcastIsShownItsCountOfTimesBeforeTheNextThenTheWindowHides)
{
    // A with count 2 shows at once and again after the first Finished, the second brings B, and
    // the third hides the window.
    Top("A", 2);
    Top("B", 1); // queued behind A's showing, which goes on
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("A")}));
    EXPECT_EQ(Chat().GetCurSystemBroadMsgContext(), "A");
    Finished();
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("A")}));
    Finished();
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("B")}));
    Finished();
    EXPECT_EQ(Shown(), (std::vector<Raised>{Hide}));
    EXPECT_FALSE(Chat().isHaveBroadCastNtf());
    // A twice and B once; hiding opens nothing.
    EXPECT_EQ(opens, 3);
    // One chat line for each broadcast.
    ASSERT_EQ(Chat().GetTypeCount(102), 2);
    // Index 1 is the newest line, so the earlier A is at 2.
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(102, 2)->message, "A");
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(102, 1)->message, "B");
}

// Each showing opens the window above the other visible windows of its layer.
TEST_F(ChatBroadcastTest, EachShowingLiftsTheWindowAboveTheOthers)
{
    const auto wnd = GUIScript::GetWnd(kWnd);
    const auto other = Wnd("ChatUI");
    other->Depth(wnd->Depth() + 5);
    Top("A", 2);
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("A")}));
    EXPECT_EQ(wnd->Depth(), other->Depth() + 1);
    // Puts the other window on top again, so the second showing has to lift the window anew rather
    // than keep its old depth.
    other->Depth(wnd->Depth() + 5);
    Finished();
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("A")}));
    EXPECT_EQ(wnd->Depth(), other->Depth() + 1);
    EXPECT_EQ(opens, 2);
}

TEST_F(ChatBroadcastTest, WithoutTheWindowBroadcastsWaitAndACountOfZeroIsNeverShown)
{
    CloseWindow();
    Top("none", 0);
    Top("one", 1);
    // A count of zero is not refused on arrival; it takes a place in the queue until a check drops
    // it.
    EXPECT_EQ(Chat().QueuedSystemBroadCasts(), 2u);
    EXPECT_EQ(Chat().GetTypeCount(20), 0);
    Chat().CheckSystemBroadCast(); // drops the first, shows nothing
    Chat().CheckSystemBroadCast(); // takes the second, which waits for its window
    EXPECT_EQ(Shown(), std::vector<Raised>{});
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(GUIScript::GetWnd(kWnd), nullptr) << "a broadcast never makes its window";
    // The second broadcast has left the queue without being shown; it is held as the current one
    // until the window exists.
    EXPECT_EQ(Chat().QueuedSystemBroadCasts(), 0u);
    EXPECT_EQ(Chat().GetCurSystemBroadMsgContext(), "one");

    OpenWindow();
    Chat().CheckSystemBroadCast();
    Chat().CheckSystemBroadCast(); // the showing goes on: played once
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("one")}));
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(Chat().GetTypeCount(20), 0); // no line for a broadcast that came without its window
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(ChatBroadcastTest, AnEmptyTextIsQueuedWithoutPlayAndShownAtTheNextCheck)
{
    // The window is open, yet an empty text neither starts on arrival nor leaves a chat line.
    Top("", 1);
    EXPECT_EQ(Shown(), std::vector<Raised>{});
    EXPECT_EQ(Chat().GetTypeCount(20), 0);
    Chat().CheckSystemBroadCast();
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("")}));
}

TEST_F(ChatBroadcastTest, TheQueueKeepsAtMostTheSettingsBroadcasts)
{
    std::ofstream(harness.PersistentDataPath() / "deployment.settings") << "chat.broadcast.queue.max = 2\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    // Reset after the load, so that nothing in the manager dates from before the limit of 2.
    CorvaGame::ChatDataManager::ResetInstanceForTests();
    // With the window open the first broadcast would be played at once and leave the queue, and
    // the limit would not be reached.
    CloseWindow();
    for (const char* text : {"1", "2", "3"})
    {
        Top(text, 1);
    }
    EXPECT_EQ(Chat().QueuedSystemBroadCasts(), 2u);
    OpenWindow();
    Chat().CheckSystemBroadCast();
    // The third arrival pushed out the oldest, so "2" and "3" remain and "2" plays first.
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("2")}));
    CorvaFramework::DeploymentSettings::Load("", "");
}

TEST_F(ChatBroadcastTest, ClearEmptiesTheQueueButKeepsTheBroadcastOnShow)
{
    Top("A", 2);
    Top("B", 1);
    Chat().Clear();
    EXPECT_EQ(Chat().CurSystemBroadCastStatus(), CorvaGame::ChatDataManager::SystemBroadCastStatus::stop);
    Chat().CheckSystemBroadCast();
    // A had one of its two showings left, and the check after Clear plays it although the status
    // was stop; B is gone.
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("A"), Show("A")}));
    EXPECT_EQ(Chat().QueuedSystemBroadCasts(), 0u);
}

TEST_F(ChatBroadcastTest, EmojiBagsKeepTheirFirstOrderAndTheNewerTime)
{
    auto first = EmojiBagInfoNtf::Create();
    first->num = 2;
    first->id_array = {3, 7};
    first->got_time_array = {100, 200};
    Chat().OnRecv_EmojiBagInfoNtf(*first);
    auto second = EmojiBagInfoNtf::Create();
    second->num = 2;
    // Bag 7 is in both notices: it keeps index 1 but takes the time 300, and only 9 is appended,
    // so three bags result, not four.
    second->id_array = {7, 9};
    second->got_time_array = {300, 400};
    Chat().OnRecv_EmojiBagInfoNtf(*second);

    ASSERT_EQ(Chat().GetEmojBagCount(), 3);
    EXPECT_EQ(Chat().GetEmojKeyByIndex(0), 3);
    EXPECT_EQ(Chat().GetEmojKeyByIndex(1), 7);
    EXPECT_EQ(Chat().GetEmojKeyByIndex(2), 9);
    // 255 is the answer for an index outside the list, below zero as well as past the end.
    EXPECT_EQ(Chat().GetEmojKeyByIndex(3), 255);
    EXPECT_EQ(Chat().GetEmojKeyByIndex(-1), 255);
    EXPECT_EQ(Chat().GetEmojTime(7), "300");
    EXPECT_EQ(Chat().GetEmojTime(8), std::nullopt);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::EmojBagUpdate), {}}, {Id(GM::EmojBagUpdate), {}}}));
}

TEST_F(ChatBroadcastTest, EmojiBagsUseTheSmallerOfTheCountAndTheArrays)
{
    auto notice = EmojiBagInfoNtf::Create();
    notice->num = 3;
    notice->id_array = {4, 5, 6};
    // Three ids but two times: the smallest of 3, 3 and 2 is used, so bag 6 is left out and the
    // mismatch is logged.
    notice->got_time_array = {1, 2};
    Chat().OnRecv_EmojiBagInfoNtf(*notice);
    EXPECT_EQ(Chat().GetEmojBagCount(), 2);
    EXPECT_TRUE(log.Contains("EmojiBagInfoNtf: 3 bags announced, 2 read"));
}

} // namespace
