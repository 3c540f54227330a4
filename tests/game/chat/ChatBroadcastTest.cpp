// Top broadcasts played one after the other in their window, and the owned emoji bags.

#include <fstream>
#include <string>
#include <vector>

#include "framework/settings/DeploymentSettings.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"
#include "tests/game/chat/ChatTestSupport.h"

namespace
{

using namespace ChatTest;
using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;

class ChatBroadcastTest : public ChatFixture
{
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        CorvaGame::ChatHooks::Current().HasWnd = [this](const std::string& name)
        { return windowOpen && name == "SystemBroadCastUI"; };
        CorvaGame::ChatHooks::Current().OpenWndOnTop = [this](const std::string& name) { opened.push_back(name); };
    }
    static void Top(const std::string& text, uint8_t count)
    {
        auto notice = TopMsgNtf::Create();
        notice->msg = text;
        notice->count = count;
        Chat().OnRecv_TopMsgNtf(*notice);
    }
    void Finished()
    {
        Bus().Send(NOTIFY::SystemBroadCastFinished);
        Step();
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

    bool windowOpen = true;
    std::vector<std::string> opened;
};

const Raised Hide{Id(GM::HideSystemBroadCast), {}};
Raised Show(const std::string& text)
{
    return {Id(GM::ShowSystemBroadCast), {text}};
}

TEST_F(ChatBroadcastTest, ABroadcastIsShownItsCountOfTimesBeforeTheNextThenTheWindowHides)
{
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
    EXPECT_EQ(opened.size(), 3u);
    // One chat line for each broadcast.
    ASSERT_EQ(Chat().GetTypeCount(102), 2);
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(102, 2)->message, "A");
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(102, 1)->message, "B");
}

TEST_F(ChatBroadcastTest, WithoutTheWindowBroadcastsWaitAndACountOfZeroIsNeverShown)
{
    windowOpen = false;
    Top("none", 0);
    Top("one", 1);
    EXPECT_EQ(Chat().QueuedSystemBroadCasts(), 2u);
    EXPECT_EQ(Chat().GetTypeCount(20), 0);
    windowOpen = true;
    Chat().CheckSystemBroadCast(); // drops the first, shows nothing
    EXPECT_EQ(Shown(), std::vector<Raised>{});
    Chat().CheckSystemBroadCast();
    EXPECT_EQ(Shown(), (std::vector<Raised>{Show("one")}));
    EXPECT_EQ(Chat().GetTypeCount(20), 0); // no line for a broadcast that came without its window
}

TEST_F(ChatBroadcastTest, AnEmptyTextIsQueuedWithoutPlayAndShownAtTheNextCheck)
{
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
    CorvaGame::ChatDataManager::ResetInstanceForTests();
    windowOpen = false;
    for (const char* text : {"1", "2", "3"})
    {
        Top(text, 1);
    }
    EXPECT_EQ(Chat().QueuedSystemBroadCasts(), 2u);
    windowOpen = true;
    Chat().CheckSystemBroadCast();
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
    second->id_array = {7, 9};
    second->got_time_array = {300, 400};
    Chat().OnRecv_EmojiBagInfoNtf(*second);

    ASSERT_EQ(Chat().GetEmojBagCount(), 3);
    EXPECT_EQ(Chat().GetEmojKeyByIndex(0), 3);
    EXPECT_EQ(Chat().GetEmojKeyByIndex(1), 7);
    EXPECT_EQ(Chat().GetEmojKeyByIndex(2), 9);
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
    notice->got_time_array = {1, 2};
    Chat().OnRecv_EmojiBagInfoNtf(*notice);
    EXPECT_EQ(Chat().GetEmojBagCount(), 2);
    EXPECT_TRUE(log.Contains("EmojiBagInfoNtf: 3 bags announced, 2 read"));
}

} // namespace
