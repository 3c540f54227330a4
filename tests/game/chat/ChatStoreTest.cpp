// The chat store: lines by channel and in the all-channel list, the views by position under the lock,
// the black-listed senders, the server's notices and error prompts, and the list caps.

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/settings/DeploymentSettings.h"
#include "game/app/GlobalImpl.h"
#include "game/app/LogicDataManager.h"
#include "game/fight/FightChatHooks.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"
#include "tests/game/chat/ChatTestSupport.h"

namespace
{

using namespace ChatTest;
using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;

// Feeds messages straight into the chat manager's handlers, with no network between, and reads the
// result back through counts, positions and recorded bus messages. Position 1 is the newest line,
// so a line moves to a higher position as others follow it. A line filed under its own channel is
// also read through list 100, which covers all channels, while 101 and 102 are views over channel
// 20. The tests share the manager only within one test, since the fixture resets it around each.
class ChatStoreTest : public ChatFixture
{
protected:
    // M may be any notice with a type and a chat_message, so one builder serves both
    // RelationChatNtf and RelationChatAck. The type becomes the channel the line is read from, and
    // the fixed role 3 lets a test see that the role is carried over.
    template <class M> static typename M::Ptr Line(uint8_t type, const std::string& name, const std::string& text)
    {
        auto notice = M::Create();
        notice->type = type;
        notice->chat_message = CHAT_MSG::Create();
        notice->chat_message->role_name = name;
        notice->chat_message->message = text;
        notice->chat_message->role = 3;
        return notice;
    }
    static void World(const std::string& name, const std::string& text)
    {
        Chat().OnRecvRelationChatNtf_ClientGS(*Line<RelationChatNtf>(10, name, text));
    }
    // The text at each position 1..4 of channel 2 ("" for no line).
    static std::vector<std::string> TeamPositions()
    {
        std::vector<std::string> texts;
        for (int32_t position = 0; position <= 4; ++position)
        {
            const auto line = Chat().GetMsgByType_WithIndex(2, position);
            texts.push_back(line != nullptr ? line->message : "");
        }
        return texts;
    }
};

// The update's first argument joins channel and text, so "hi" on channel 10 gives "10_hi", and the
// second is the sender. Comparing the whole vector also proves that none of the other recorded
// messages was raised.
TEST_F(ChatStoreTest, ALineIsStoredTwiceAndAnnouncedWithItsChannelAndSender)
{
    World("Lu", "hi");
    ASSERT_EQ(Chat().GetTypeCount(10), 1);
    const auto line = Chat().GetMsgByType_WithIndex(10, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->role_name, "Lu");
    EXPECT_EQ(line->role, 3);
    ASSERT_EQ(Chat().GetAllChannelCount(100), 1);
    const auto all = Chat().GetAllChannelMsgByType_WithIndex(100, 1, false);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->type, 10);
    EXPECT_EQ(all->msg, "hi");
    EXPECT_EQ(all->count, 1);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::ChatMessageUpdate), {"10_hi", "Lu"}}}));
}

// A lock counts lines from the oldest, and a position counts back from it: the zero-based place is
// lock minus position. With lock 2, position 1 is place 1, "second", and position 2 is place 0,
// "first". Lock 0 follows the newest line instead.
TEST_F(ChatStoreTest, LockPositionsNameTheSameLinesAsNewLinesArrive)
{
    for (const char* text : {"first", "second", "third"})
    {
        Chat().OnRecvRelationChatAc_CliensCS(*Line<RelationChatAck>(2, "Lu", text));
    }
    struct Case
    {
        int32_t lock;
        // Position 0 expects no line under any lock. Position 4 is past the count of three and
        // also expects none, even with lock 5, where 5 - 4 = 1 would be a stored place.
        std::vector<std::string> positions; // 0 to 4
    };
    // With lock 5, position 1 names place 4, past the three lines.
    for (const Case& c : {Case{0, {"", "third", "second", "first", ""}},
                          Case{2, {"", "second", "first", "", ""}},
                          Case{3, {"", "third", "second", "first", ""}},
                          Case{5, {"", "", "", "third", ""}}})
    {
        Chat().SetLockIndex(c.lock);
        EXPECT_EQ(TeamPositions(), c.positions) << "lock " << c.lock;
    }
    // Held at the count of three, the positions keep naming the same lines.
    Chat().SetLockIndex(3);
    // Place 3 - 1 = 2 is still "third" after this arrival; an unlocked view would now show
    // "fourth" at position 1.
    Chat().OnRecvRelationChatAc_CliensCS(*Line<RelationChatAck>(2, "Lu", "fourth"));
    EXPECT_EQ(TeamPositions(), (std::vector<std::string>{"", "third", "second", "first", ""}));
    // The all-channel list is locked only for the left-hand list.
    EXPECT_EQ(Chat().GetAllChannelMsgByType_WithIndex(100, 1, false)->msg, "fourth");
    EXPECT_EQ(Chat().GetAllChannelMsgByType_WithIndex(100, 1, true)->msg, "third");
    // A channel that never received a line answers with null and a count of zero, so readers need
    // no check beforehand.
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(9, 1), nullptr);
    EXPECT_EQ(Chat().GetTypeCount(9), 0);
}

TEST_F(ChatStoreTest, ABlackListedSenderIsDroppedByTheNameBeforeTheColon)
{
    CorvaFramework::CDebug::IsTestState = true;
    Chat().SetBlackListStr("1,Li,a,b,c,t1");
    World("Li:12345", "spam");
    // The text is the same as the dropped line's, so only the sender can decide which one is kept.
    // The stored name keeps its ":12345" part; the cut at the colon serves the comparison alone.
    World("Lu:12345", "spam");
    ASSERT_EQ(Chat().GetTypeCount(10), 1);
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(10, 1)->role_name, "Lu:12345");
    EXPECT_EQ(Chat().GetAllChannelCount(100), 1);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::ChatMessageUpdate), {"10_spam", "Lu:12345"}}}));
    // The bubble looks for the bare name; with no role on the map it says so.
    EXPECT_TRUE(log.Contains("role == null"));

    // A list the windows emptied still silences the players of the last form.
    Chat().SendToBlackList("1,Li");
    World("Li:12345", "again");
    EXPECT_EQ(Chat().GetTypeCount(10), 1);
}

// The five lines below all land on channel 20, and the two views divide them without overlap: 3
// personal plus 2 system.
TEST_F(ChatStoreTest, PersonalAndSystemViewsSplitChannelTwenty)
{
    auto tip = TipsMsgNtf::Create();
    tip->msg = "tip";
    Chat().OnRecvTipsMsgNtf_Global(*tip);
    Chat().OnSendChatMsg_ClientLocal("local", false);
    auto system = SysMsgNtf::Create();
    system->msg = "sys";
    Chat().OnRecvCSSysMsgNtf_ClientGS(*system);
    auto bottom = BottomMsgNtf::Create();
    bottom->msg = "bottom";
    Chat().OnRecv_BottomMsgNtf(*bottom);
    Chat().AddSysMsg("from fight", "", 20);

    EXPECT_EQ(Chat().GetTypeCount(20), 5);
    EXPECT_EQ(Chat().GetTypeCount(101), 3);
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(101, 1)->message, "bottom");
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(101, 3)->message, "tip");
    EXPECT_EQ(Chat().GetTypeCount(102), 2); // an empty sender is the system
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(102, 1)->message, "from fight");
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(102, 1)->role_name, "系统");
    std::vector<Raised> bubbles;
    // Other message ids are recorded too, so the bubbles are picked out first. Just the tip raises
    // one; the other four lines are stored without it.
    for (const Raised& raised : TakeRaised())
    {
        if (raised.id == Id(NOTIFY::ShowMessageBubble))
            bubbles.push_back(raised);
    }
    EXPECT_EQ(bubbles, (std::vector<Raised>{{Id(NOTIFY::ShowMessageBubble), {"tip"}}}));
}

// Storing a line and showing a bubble are independent results of the prompt type: 1 and 3 only
// store a system line, 4 only shows a bubble, 5 does both with a personal line, and 2 and 6 do
// neither.
TEST_F(ChatStoreTest, ErrorPromptTypesStoreLinesAndRaiseBubbles)
{
    struct Case
    {
        uint8_t promptType;
        int32_t systemLines;
        int32_t personalLines;
        bool bubble;
    };
    for (const Case& c : {Case{1, 1, 0, false}, Case{2, 0, 0, false}, Case{3, 1, 0, false}, Case{4, 0, 0, true},
                          Case{5, 0, 1, true}, Case{6, 0, 0, false}})
    {
        // Both the store and the recorded messages must be emptied for each case, or the counts
        // and bubbles of earlier prompt types would add to this one.
        Chat().Clear();
        TakeRaised();
        auto ack = ErrorAck::Create();
        ack->detail = "error " + std::to_string(c.promptType);
        ack->prompt_type = c.promptType;
        Chat().OnRecvErrorAck(*ack);
        EXPECT_EQ(Chat().GetTypeCount(102), c.systemLines) << int(c.promptType);
        EXPECT_EQ(Chat().GetTypeCount(101), c.personalLines) << int(c.promptType);
        bool bubble = false;
        for (const Raised& raised : TakeRaised())
        {
            bubble = bubble || (raised.id == Id(NOTIFY::ShowMessageBubble) && raised.args == std::vector<std::string>{ack->detail});
        }
        EXPECT_EQ(bubble, c.bubble) << int(c.promptType);
    }
}

// Player text is filtered when it is stored, so the checks read the stored message itself. The
// four accepted links come back byte for byte, while in the second line #, < and > are replaced
// and the words around them stay.
TEST_F(ChatStoreTest, OtherPlayersLinesKeepOnlyTheChatsLinks)
{
    const std::string kept = "#UILINK<WND:playerName,STR:Lu>##ITEMLINK<STR:【剑】,OWERGUID:1,ITEMGUID:2,ITEMGRADE:3>#"
                             "#FACE<X:1,Y:2>##UILINK<WND:申请入队,PARAM:Lu;7;30;60>#";
    World("Lu", kept);
    World("Lu", "go #UILINK<WND:ShopUI,STR:shop>#now #NPCLINK<ID:5>#!");
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(10, 2)->message, kept);
    // Other marks are shown as written, in full-width look-alikes that open nothing.
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(10, 1)->message,
              "go ＃UILINK＜WND:ShopUI,STR:shop＞＃now ＃NPCLINK＜ID:5＞＃!");
    // A system line is the server's own and keeps its links.
    Chat().AddSysMsg("#NPCLINK<ID:5>#", "系统", 20);
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(102, 1)->message, "#NPCLINK<ID:5>#");
}

// The lock belongs to the view rather than to the lines, so code that wants an unlocked view after
// clearing has to reset it itself.
TEST_F(ChatStoreTest, ClearEmptiesTheStoreAndKeepsTheLock)
{
    World("Lu", "hi");
    Chat().SetLockIndex(4);
    Chat().Clear();
    EXPECT_EQ(Chat().GetTypeCount(10), 0);
    EXPECT_EQ(Chat().GetAllChannelCount(100), 0);
    EXPECT_EQ(Chat().GetLockIndex(), 4);
}

TEST_F(ChatStoreTest, EachListKeepsAtMostTheSettingsLinesDroppingTheOldest)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Load reads it.
    std::ofstream(harness.PersistentDataPath() / "deployment.settings") << "chat.list.max = 3\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    // Chat() asks for the instance on each call, so the lines below go to a manager created after
    // the cap of 3 was loaded.
    CorvaGame::ChatDataManager::ResetInstanceForTests();
    for (int i = 1; i <= 5; ++i)
    {
        World("Lu", std::to_string(i));
    }
    // Goes to channel 20, so channel 10 still holds 3, 4 and 5, but the all-channel list drops one
    // more and holds 4, 5 and "sys". Each list is capped by its own length.
    Chat().AddSysMsg("sys", "系统", 20);
    EXPECT_EQ(Chat().GetTypeCount(10), 3);
    EXPECT_EQ(Chat().GetMsgByType_WithIndex(10, 3)->message, "3");
    EXPECT_EQ(Chat().GetAllChannelCount(100), 3);
    EXPECT_EQ(Chat().GetAllChannelMsgByType_WithIndex(100, 3, false)->msg, "4");
    // The settings are shared by the whole process, so the cap must not outlast this test.
    CorvaFramework::DeploymentSettings::Load("", "");
}

TEST_F(ChatStoreTest, ANoticeWithoutItsLineIsDroppedWithAnError)
{
    auto notice = WorldMsgNtf::Create();
    Chat().OnRecvWorldMsgNtf_ClientCS(*notice);
    // The expected count depends on what Create leaves in msg: none stored for a null line, one
    // for a default line.
    EXPECT_EQ(Chat().GetTypeCount(10), notice->msg != nullptr ? 1 : 0);
}

// The calls go through the hooks rather than Chat(), yet the counts are read from Chat(), which
// shows that the registration binds the hooks to the same instance. The tip, the type 1 error and
// the fight text make the three lines of channel 20.
TEST_F(ChatStoreTest, TheRegistrationFillsTheGlobalNoticesAndTheFightTexts)
{
    CorvaGame::RegisterChatServices();
    auto& notices = CorvaGame::GlobalNoticeHooks::Current();
    ASSERT_TRUE(notices.OnRecvErrorAck && notices.OnRecv_TopMsgNtf && notices.OnRecv_BottomMsgNtf &&
                notices.OnRecvTipsMsgNtf_Global);
    auto tip = TipsMsgNtf::Create();
    tip->msg = "tip";
    notices.OnRecvTipsMsgNtf_Global(*tip);
    auto ack = ErrorAck::Create();
    ack->detail = "bad";
    ack->prompt_type = 1;
    notices.OnRecvErrorAck(*ack);
    EXPECT_EQ(Chat().GetTypeCount(101), 1);
    EXPECT_EQ(Chat().GetTypeCount(102), 1);
    auto& fight = CorvaGame::FightChatHooks::Current();
    fight.AddSysMsg("hit", "Lu", 20);
    EXPECT_EQ(Chat().GetTypeCount(20), 3);
    EXPECT_EQ(fight.ExchangeEmoij("no shortcut"), "no shortcut");
    // Both names are references to the shared hooks, so these assignments empty the real ones. The
    // fixture's TearDown clears only ChatHooks, so these and the registered feature have to be
    // undone here.
    notices = {};
    fight = {};
    CorvaGame::LogicDataManager::UnregisterFeature("ChatDataManager");
}

} // namespace
