// Contact messages through a loopback game server: time lines on the server clock, the automatic reply,
// red dots, the copied player's link, the merged list of a conversation and its clearing, the chat
// settings, gifts, and the caps on what the manager holds.

#include <fstream>
#include <regex>

#include "framework/settings/DeploymentSettings.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/world/SceneTool.h"
#include "tables/items.h"
#include "tests/game/friend/FriendTestSupport.h"

#include <gmock/gmock.h>

namespace
{

using namespace FriendTest;
using CorvaGame::ClientContactMsg;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the friend manager from its two sides: Notify posts a bus message as a window would,
// while From lets the loopback server deliver a chat message. The static helpers read the result
// back, either as the current conversation alone or as any list of records turned into short
// texts.
class FriendMessagesTest : public FriendFixture
{
protected:
    // Bus messages are delivered by the next frame, so without the Step the handler would not have
    // run when the test looks at its effects.
    void Notify(NOTIFY id, const std::vector<Boxed>& parameters)
    {
        Bus().Send(Id(id), parameters);
        Step();
    }
    // Returns only once the client has handled the message, because Receive waits for its marker.
    // The default send time of 0 stays in the record, so such an entry reads "text@0" while the
    // time line above it carries the server clock.
    void From(uint64_t sender, const std::string& text, uint32_t sendTime = 0, uint8_t autoReply = 0)
    {
        Receive({On(2, *MessageNtf(Message(sender, SelfId, text, sendTime, autoReply)))});
    }
    // The server clock is the local tick count plus the offset m_timeInternal. Tests therefore
    // move time forward by adding to that offset instead of waiting.
    static uint32_t ServerNow()
    {
        return static_cast<uint32_t>(CorvaGame::SceneTool::GetTickCount() +
                                     CorvaGame::FactionDataManager::Instance().m_timeInternal);
    }
    // Each entry as "text@time", time lines as "line@time".
    static std::vector<std::string> Entries(const CorvaGame::ContactMsgList& list)
    {
        std::vector<std::string> texts;
        for (const auto& record : list)
        {
            // A record with is_show set is a line between messages: it is named by its
            // sender_name, or "line" when that is empty, as it is for time lines. An ordinary
            // record gives its text. The marker above old records thus reads "chatRecord@0", not
            // its displayed sentence.
            const ClientContactMsg& m = *record;
            texts.push_back(
                (m.is_show ? m.sender_name.empty() ? std::string("line") : m.sender_name : m.send_message) +
                "@" + std::to_string(m.send_time));
        }
        return texts;
    }
    static std::vector<std::string> Current(uint64_t contact)
    {
        // Find may give no entry or an entry holding a null list. Both read as an empty
        // conversation here, so tests that care about the entry itself ask ContainsKey.
        const auto* list = Friends().MsgData().Find(contact);
        return list != nullptr && *list != nullptr ? Entries(**list) : std::vector<std::string>{};
    }
    static CorvaGame::FriendChatRecordArchiver& Archived()
    {
        return *CorvaGame::Managers::Archiver()->Get<CorvaGame::FriendChatRecordArchiver>();
    }
    // Builds a record as if loaded from disk, addressed to the own role. The send time is left at
    // its default, which is why these entries show "@0".
    static CorvaGame::ContactMsgPtr Stored(uint64_t sender, const std::string& text)
    {
        auto m = std::make_shared<ClientContactMsg>();
        m->sender_guid = sender;
        m->receiver_guid = SelfId;
        m->send_message = text;
        return m;
    }
};

// Steps through both sides of the limit. "two" comes 10 s after "one" and "three" 299 s after
// "two", so neither gets a line. "four" comes exactly 300 s after "three" and does, so the limit
// itself counts as a pause.
TEST_F(FriendMessagesTest, ATimeLineComesBeforeTheFirstMessageAndAfterFiveMinutesOfSilence)
{
    const uint32_t start = ServerNow();
    From(7, "one", start);
    // The clock and the message's send time move together. The pause is measured on the clock, so
    // changing only the send time would not represent silence.
    CorvaGame::FactionDataManager::Instance().m_timeInternal += 10;
    From(7, "two", start + 10);
    CorvaGame::FactionDataManager::Instance().m_timeInternal += 299;
    From(7, "three", start + 309);
    CorvaGame::FactionDataManager::Instance().m_timeInternal += 300;
    From(7, "four", start + 609);
    const std::string at = "@" + std::to_string(start);
    // The pause is counted from the last entry's time: 300 s after "three", the line takes that time.
    EXPECT_THAT(Current(7),
                ElementsAre("line" + at, "one" + at, "two@" + std::to_string(start + 10),
                            "three@" + std::to_string(start + 309), "line@" + std::to_string(start + 309),
                            "four@" + std::to_string(start + 609)));
    const ClientContactMsg& line = *Friends().MsgData().Find(7)->get()->front();
    EXPECT_EQ(line.sender_guid, 7u);
    EXPECT_EQ(line.receiver_guid, SelfId);
    // Only the time of day is left open, since it depends on the running tick count. regex_match
    // needs the whole text to fit, so extra characters around the date would fail as well.
    EXPECT_TRUE(std::regex_match(line.send_message, std::regex(R"(2024/01/01 \d\d:\d\d:\d\d)")))
        << line.send_message;
    // Four messages give four conversation updates but a single dot update, because the dot of
    // contact 7 is already on after the first.
    EXPECT_THAT(TakeRaised(),
                ElementsAre("ContactReddotUpdate 1", "ContactMessageUpdate 7", "ContactMessageUpdate 7",
                            "ContactMessageUpdate 7", "ContactMessageUpdate 7"));
    EXPECT_TRUE(Friends().LastestChattingData().ContainsKey(7));
}

TEST_F(FriendMessagesTest, TheOwnRolesMessageIsFiledUnderItsReceiverWithoutADotOrAReply)
{
    SetContactConfig(NetworkProtocol::CONTACT_CONFIG_AUTO_REPLY_MESSAGE);
    // Makes contact 8 a new friend, which stamps it in LastestBeFriendData. The own message must
    // then move it to LastestChattingData, so the contact is not kept in both.
    Receive({On(3, *OperateAck(8, 1, 2, 1))});
    // Drops the answer's own notification and detail request, so that the checks below see only
    // what the chat message causes.
    TakeRaised();
    Sent();
    Receive({On(2, *MessageNtf(Message(SelfId, 8, "sent")))});
    EXPECT_THAT(Current(8), ElementsAre("line@" + std::to_string(ServerNow()), "sent@0"));
    EXPECT_TRUE(Friends().LastestChattingData().ContainsKey(8));
    EXPECT_FALSE(Friends().LastestBeFriendData().ContainsKey(8));
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactMessageUpdate 8"));
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(FriendMessagesTest, TheAutomaticReplyAnswersContactsButNeverAnAutomaticReplyOrSenderZero)
{
    // The role id is copied into the reply as sender_role, the 3 after "Me" in the expected texts.
    self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_id, 3);
    From(7, "no switch");
    EXPECT_THAT(Sent(), IsEmpty());
    SetContactConfig(NetworkProtocol::CONTACT_CONFIG_AUTO_REPLY_MESSAGE);
    // Of these three only "hello" is answered. Answering a message already flagged as automatic
    // would let two absent players reply to each other without end, and sender 0 is no one to
    // reply to, though its message is still filed under contact 0.
    From(7, "hello");
    From(7, "an automatic reply", 0, 1);
    From(0, "from nobody");
    // No text has been set yet, so the built-in one goes out; it says the player is busy and will
    // get in touch later. The two blanks before "auto" surround an empty receiver name.
    EXPECT_THAT(
        Sent(),
        ElementsAre("message 7 from 4294967301 Me 3 to 7  auto 1: 您好，我现在有事不在，一会再和您联系。"));
    EXPECT_THAT(Current(0), ElementsAre("line@" + std::to_string(ServerNow()), "from nobody@0"));

    // The store's text once set, also through the archiver's hook.
    Friends().RecordStore().SetAutoReplyContent("busy");
    From(7, "again");
    // The hook and the record store share one text: what is set here replaces "busy" in the next
    // reply.
    CorvaGame::ArchiverHooks::Current().SetAutoReply("away");
    EXPECT_EQ(CorvaGame::ArchiverHooks::Current().GetAutoReply(), "away");
    From(8, "first");
    EXPECT_THAT(Sent(), ElementsAre("message 7 from 4294967301 Me 3 to 7  auto 1: busy",
                                    "message 8 from 4294967301 Me 3 to 8  auto 1: away"));
    // An automatic reply is never archived as a typed line.
    const auto* history =
        CorvaGame::Managers::Archiver()->Get<CorvaGame::SaveRecordArchiver>()->ChatHistory();
    // The archive may have no history at all or an empty one, and both mean that nothing was
    // archived.
    EXPECT_TRUE(history == nullptr || history->empty());
}

TEST_F(FriendMessagesTest, TheOpenConversationNeverShowsADotAndAnUnchangedDotSendsNothing)
{
    // Contact 8 is placed in group 2 and in group 0, so that the two groups can be seen to answer
    // differently for the same contact further down.
    ReceiveGroup(2, {8});
    ReceiveGroup(0, {8});
    From(7, "before opening");
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactGuidListUpdate 2 1", "ContactGuidListUpdate 0 1",
                                          "ContactReddotUpdate 1", "ContactMessageUpdate 7"));
    Friends().SetChattingTargetId("7");
    // Text that is not a number leaves the open conversation as it was, rather than selecting
    // contact 0.
    Friends().SetChattingTargetId("not a number");
    EXPECT_EQ(Friends().CurrentTargetId(), 7u);
    // Opening a conversation does not clear its dot, and a message for the open one leaves the dot
    // alone. Contact 7 keeps its dot until it is cleared explicitly.
    From(7, "open, dot already shown");
    EXPECT_TRUE(Friends().GetFriendReddotState("7"));
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactMessageUpdate 7"));

    // The dot update carries whether any dot is left, not the state of the contact just changed.
    // With 7 cleared none remains, hence the 0.
    Friends().SetFriendReddotState(7, false);
    Friends().SetChattingTargetId("9");
    From(9, "open, no dot yet");
    EXPECT_FALSE(Friends().GetFriendReddotState("9"));
    EXPECT_THAT(TakeRaised(),
                ElementsAre("ContactReddotUpdate 0", "ContactReddotUpdate 0", "ContactMessageUpdate 9"));

    From(8, "a friend");
    EXPECT_TRUE(Friends().IsGroupHasRedPoint(2));
    // Group 0 looks only at the dot of contact 0, so the dot of its member 8 does not count. It
    // turns true after the message from sender 0 below.
    EXPECT_FALSE(Friends().IsGroupHasRedPoint(0)) << "group 0 asks for contact 0";
    EXPECT_FALSE(Friends().IsGroupHasRedPoint(1));
    From(0, "from nobody");
    EXPECT_TRUE(Friends().IsGroupHasRedPoint(0));
    TakeRaised();
    Friends().SetFriendReddotState("8", 1);
    EXPECT_THAT(TakeRaised(), IsEmpty());
    // Clearing 8 still reports 1, since contact 0 has a dot; clearing 0 then reports 0. The
    // unparsable "x" changes and reports nothing.
    Friends().SetFriendReddotState("8", 0);
    Friends().SetFriendReddotState("0", 0);
    Friends().SetFriendReddotState("x", 1);
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactReddotUpdate 1", "ContactReddotUpdate 0"));
    EXPECT_FALSE(Friends().GetFriendReddotState("x"));

    Friends().Clear();
    // The largest id stands for no open conversation, because 0 is a contact that can hold
    // messages.
    EXPECT_EQ(Friends().CurrentTargetId(), UINT64_MAX);
    EXPECT_FALSE(Friends().GetFriendReddotState("8"));
}

TEST_F(FriendMessagesTest, TheCopiedNameBecomesAPlayerLinkAndOnlyTypedLinesAreArchived)
{
    CorvaGame::GameDataManager::Instance().ServerName = "S1"; // the chat history is kept per server
    const auto& hooks = CorvaGame::ChatHooks::Current();
    // A name without a guid makes no link, so "hi Bo" goes out as plain text.
    hooks.SetFriendCopyedName("Bo");
    hooks.SetFriendCopyedGuid("");
    Notify(NOTIFY::RequestContactMessage, {Boxed(std::string("7")), Boxed(std::string("hi Bo")), Boxed(0)});
    hooks.SetFriendCopyedGuid("12");
    // An empty name does not overwrite the copied one. "Bo" is kept and, now that a guid is there,
    // every "Bo" in the next text becomes a link.
    hooks.SetFriendCopyedName("");
    EXPECT_EQ(Friends().CopyedName(), "Bo");
    Notify(NOTIFY::RequestContactMessage,
           {Boxed(std::string("7")), Boxed(std::string("Bo, hi Bo!")), Boxed(0), Boxed(1)});
    // Neither of these is sent: the first has an unparsable target, the second lacks the third
    // parameter.
    Notify(NOTIFY::RequestContactMessage, {Boxed(std::string("x7")), Boxed(std::string("lost")), Boxed(0)});
    Notify(NOTIFY::RequestContactMessage, {Boxed(std::string("7")), Boxed(std::string("lost"))});
    // This hook takes only a text and addresses it to the own role. The sender fields stay at 0
    // and empty, unlike in the requests above.
    hooks.SendContactMessageReq("to myself Bo");
    const std::string link = "#UILINK<WND:playerName,STR:Bo>#";
    EXPECT_THAT(Sent(),
                ElementsAre("message 7 from 4294967301 Me 0 to 7  auto 0: hi Bo",
                            "message 7 from 4294967301 Me 0 to 7  auto 0: " + link + ", hi " + link + "!",
                            "message 4294967301 from 0  0 to 4294967301 Me auto 0: to myself " + link));
    // Only the line sent with the save flag is archived as the chat history.
    const auto* history =
        CorvaGame::Managers::Archiver()->Get<CorvaGame::SaveRecordArchiver>()->ChatHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_THAT(*history, ElementsAre(link + ", hi " + link + "!"));
    // Sending adds nothing to the conversation.
    EXPECT_TRUE(Friends().MsgData().Count() == 0);
    // ResetState does not touch GameDataManager, so the name is taken back here to keep it from
    // later tests.
    CorvaGame::GameDataManager::Instance().ServerName.clear();
}

TEST_F(FriendMessagesTest, AConversationMergesArchivedStoredAndCurrentMessagesAndClearsThemAll)
{
    Archived().AddChatRecord(7, Stored(7, "archived 1"));
    Archived().AddChatRecord(7, Stored(7, "archived 2"));
    Friends().RecordStore().AddChatRecord(7, Stored(7, "stored"));
    // Only one marker is put into the store, yet the merged list shows two, because the archived
    // records are also closed off by one.
    Friends().RecordStore().AddChatRecord(7, CorvaGame::FriendChatRecordStore::MarkerLine(7, SelfId));
    const uint32_t now = ServerNow();
    From(7, "current 1", now);
    From(7, "current 2", now);
    const std::string at = "@" + std::to_string(now);
    EXPECT_THAT(Entries(Friends().GetMsgDataByGuid("7")),
                ElementsAre("archived 1@0", "archived 2@0", "chatRecord@0", "stored@0", "chatRecord@0",
                            "line" + at, "current 1" + at, "current 2" + at));
    // Keeps its own list, so its size of 8 is still there to compare with after clearing. The
    // entries are shared pointers, and the comparisons below test for the same object, not equal
    // text.
    const CorvaGame::ContactMsgList merged = Friends().GetMsgDataByGuid(7);
    EXPECT_EQ(merged[2]->send_message, "以下是聊天记录");
    EXPECT_EQ(merged[2]->sender_guid, 7u);
    EXPECT_EQ(merged[2]->receiver_guid, SelfId);
    // The merged list holds the archived, stored and current records themselves.
    EXPECT_EQ(merged[0], Archived().ChatRecord(CorvaGame::FriendChatRecordArchiver::ChatKey(7))->front());
    EXPECT_EQ(merged[3], Friends().RecordStore().ChatRecord("7")->front());
    EXPECT_EQ(merged.back(), Friends().MsgData().Find(7)->get()->back());
    // Unparsable text is contact 0, which has nothing.
    EXPECT_THAT(Friends().GetMsgDataByGuid("seven"), IsEmpty());

    Archived().AddChatRecord(8, Stored(8, "archived 8"));
    Friends().RecordStore().AddChatRecord(8, Stored(8, "stored 8"));
    From(8, "current 8");
    From(0, "from nobody");
    // Unparsable text clears nothing here, although the look-up above reads it as contact 0.
    // Taking it as 0 would wipe the archived and stored records of all contacts.
    Friends().ClearChatContent("seven");
    EXPECT_EQ(Friends().GetMsgDataByGuid(7).size(), merged.size());
    // Empties all three sources for contact 7: archived, stored and current.
    Friends().ClearChatContent("7");
    EXPECT_THAT(Friends().GetMsgDataByGuid(7), IsEmpty());
    EXPECT_TRUE(Friends().GetFriendReddotState("7")) << "dots and stamps stay";
    EXPECT_TRUE(Friends().LastestChattingData().ContainsKey(7));
    // Contact 0: its current messages, and every archived and stored list.
    Friends().ClearChatContent(0);
    // The records "archived 8" and "stored 8" are gone, while the current messages of 8 stay
    // because only those of contact 0 were dropped.
    EXPECT_THAT(Entries(Friends().GetMsgDataByGuid(8)),
                ElementsAre("line@" + std::to_string(ServerNow()), "current 8@0"));
    EXPECT_FALSE(Friends().MsgData().ContainsKey(0));

    // The archive holds nothing for 8 any more, so an empty list after Clear shows that both the
    // stored and the current messages were dropped.
    Friends().RecordStore().AddChatRecord(8, Stored(8, "stored 8"));
    Friends().Clear();
    EXPECT_THAT(Friends().GetMsgDataByGuid(8), IsEmpty());
}

TEST_F(FriendMessagesTest, EnteringTheGameOpensTheRoleRecordsAndTheAutoReplyTextSurvivesClear)
{
    // Area, user and role id together name the record folder, here
    // "chatRecord/101_1001_4294967301", which keeps the records of different roles apart.
    CorvaGame::GameDataManager::Instance().SetAreaID(101);
    CorvaGame::GameDataManager::Instance().LoginUserID = 1001;
    Bus().Send(Id(GM::EnterGame));
    Step();
    const std::string path = Friends().RecordStore().ChatRecordPath();
    const std::string folder = "chatRecord/101_1001_" + std::to_string(SelfId);
    // Guards the substr below, whose start would wrap around if the path were shorter than the
    // folder. Only the end is compared, as the start depends on the data directory.
    ASSERT_GE(path.size(), folder.size());
    EXPECT_EQ(path.substr(path.size() - folder.size()), folder);

    Friends().RecordStore().SetAutoReplyContent("later");
    Friends().SetCopyedName("Bo");
    Friends().Clear();
    EXPECT_EQ(Friends().RecordStore().GetAutoReplyContent(), "later");
    EXPECT_EQ(Friends().CopyedName(), "Bo");
    CorvaGame::GameDataManager::Instance().SetAreaID(0);
    CorvaGame::GameDataManager::Instance().LoginUserID = 0;
}

TEST_F(FriendMessagesTest, TheChatSettingsAreTheOwnRolesSwitches)
{
    // Each array entry is one bit, lowest first: 1, 4 and 16 are bits 0, 2 and 4, giving true at
    // those places. The new-message reminder follows the bit of value 4, so the value 8 below
    // turns it off.
    SetContactConfig(1 | 4 | 16);
    EXPECT_EQ(CorvaGame::SystemSettingHooks::Current().GetFriendChatSystemConfig(),
              (std::array<bool, 5>{true, false, true, false, true}));
    EXPECT_TRUE(Friends().IsNewMessageRemind());
    SetContactConfig(8);
    EXPECT_FALSE(Friends().IsNewMessageRemind());
    // The five parameters go out in order, with 257 arriving as 1. The second notification has
    // only four and sends nothing.
    Notify(NOTIFY::RequestContactConfig, {Boxed(1), Boxed(0), Boxed(257), Boxed(1), Boxed(0)});
    Notify(NOTIFY::RequestContactConfig, {Boxed(1), Boxed(0), Boxed(1), Boxed(1)});
    EXPECT_THAT(Sent(), ElementsAre("config 10110"));
}

TEST_F(FriendMessagesTest, AGiftTextGivesItsWellFormedPairsAndTooManyItemsAreRefused)
{
    struct Case
    {
        std::string target;
        std::string items;
        std::string sent;
    };
    // In the first text "7" has no count and "9,0" has a count of zero, so two pairs remain. In
    // the last, "1,2,3" has three parts and 70000 exceeds 16 bits, but "x,4" is kept with guid 0.
    // An empty text still sends a gift without items.
    const std::vector<Case> cases = {
        {"7", "5,2;7;9,0;11,1", "gift 7 2 5:2 11:1"},
        {"7", "", "gift 7 0"},
        {"x", "1,2,3;2,70000;x,4", "gift 0 1 0:4"},
    };
    for (const Case& c : cases)
    {
        Notify(NOTIFY::RequestGiftGiving, {Boxed(c.target), Boxed(c.items)});
        EXPECT_THAT(Sent(), ElementsAre(c.sent)) << c.items;
    }
    Notify(NOTIFY::RequestGiftGiving, {Boxed(std::string("7"))});
    // Two guids with one count do not match up, so nothing is sent.
    Friends().SendGiftGivingReq(7, {1, 2}, {1});
    // Tries both sides of the limit: 256 items are refused with a log line, and the same list cut
    // to 255 is sent. That is the single request expected below.
    std::vector<uint64_t> guids(256, 1);
    Friends().SendGiftGivingReq(7, guids, std::vector<uint16_t>(256, 1));
    guids.pop_back();
    Friends().SendGiftGivingReq(7, guids, std::vector<uint16_t>(255, 1));
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 10), "gift 7 255");
    EXPECT_EQ(log.Count("a gift of 256 items refused"), 1u);

    auto ack = GiftGivingAck::Create();
    ack->errcode = 5;
    ack->errmsg = "full";
    Receive({On(3, *ack)});
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactGiftGivingAck 5 full"));
}

TEST_F(FriendMessagesTest, TheFriendshipItemsOfTheBagCanBeGiven)
{
    using CorvaGame::Logic_define::container_type;
    CorvaGame::ItemDataManager::ResetInstanceForTests();
    // Before anything is put into the bag the answer is no value, which differs from an empty
    // list.
    EXPECT_EQ(Friends().GetCanGivePresent(), std::nullopt);
    // Only material type 25 counts as a present here: 3001 qualifies and 3002 does not. Item id
    // 4000, used below, has no row at all.
    for (const auto& [id, type] : {std::pair<uint16_t, uint8_t>{3001, 25}, {3002, 1}})
    {
        auto row = std::make_shared<item_material>();
        row->Id = id;
        row->Type = type;
        item_materialDataPool::Instance().Add(id, row);
    }
    const auto put = [](uint64_t guid, uint16_t id, uint16_t site)
    {
        auto info = CorvaGame::m_ITEM_INFO::Create();
        info->guid = guid;
        info->id = id;
        info->site = site;
        info->container = static_cast<uint16_t>(container_type::container_type_bag);
        CorvaGame::ItemDataManager::Instance().AddItemInfoInBag(
            site, CorvaGame::ItemData::Create(container_type::container_type_bag, info),
            container_type::container_type_bag);
    };
    put(71, 3002, 0);
    put(72, 3001, 3);
    put(73, 3001, 1);
    put(74, 4000, 2);
    // The result follows the bag site, not the order of insertion: 73 sits at site 1 and 72 at
    // site 3. Item 71 has the wrong type and 74 has no table row.
    EXPECT_EQ(Friends().GetCanGivePresent(), (std::vector<uint64_t>{73, 72}));
    // The item manager and the table pool are shared by the whole process, so both are emptied for
    // the tests that follow.
    CorvaGame::ItemDataManager::ResetInstanceForTests();
    item_materialDataPool::Instance().Clear();
}

// The caps of the deployment settings: the oldest entries go, with one line for each cap.
class FriendCapsTest : public FriendMessagesTest
{
protected:
    // The settings are loaded before the base SetUp, so the caps are in place when it creates the
    // friend manager. The stream is a temporary that closes at the end of its statement, so the
    // file is complete when Load reads it.
    void SetUp() override
    {
        std::ofstream(harness.PersistentDataPath() / "deployment.settings")
            << "friend.group.max = 2\nfriend.messages.max = 3\nfriend.conversations.max = 2\n";
        CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
        FriendMessagesTest::SetUp();
    }
    void TearDown() override
    {
        FriendMessagesTest::TearDown();
        // Load acts on process-wide settings, so the small caps must not be left for other tests.
        CorvaFramework::DeploymentSettings::Load("", "");
    }
};

TEST_F(FriendCapsTest, AGroupAConversationAndTheConversationsKeepTheirNewest)
{
    // Five ids meet a cap of two and the last two stay. Adding 6 then pushes out 4. The cap was
    // hit twice but is logged once.
    ReceiveGroup(2, {1, 2, 3, 4, 5});
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), (std::vector<uint64_t>{4, 5}));
    Receive({On(3, *OperateAck(6, 1, 2, 1))});
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), (std::vector<uint64_t>{5, 6}));
    EXPECT_EQ(log.Count("friend.group.max reached 2"), 1u);

    const uint32_t now = ServerNow();
    // The time line counts as an entry: line, a, b, c and d make five, so the cap of three drops
    // the line and "a".
    for (const char* text : {"a", "b", "c", "d"})
    {
        From(7, text, now);
    }
    const std::string at = "@" + std::to_string(now);
    EXPECT_THAT(Current(7), ElementsAre("b" + at, "c" + at, "d" + at));
    EXPECT_EQ(log.Count("friend.messages.max reached 3"), 1u);
    // Contacts 8 and 9 bring the conversations to three. That of 7, the oldest, goes as a whole.
    From(8, "e", 1);
    From(9, "f", 1);
    EXPECT_FALSE(Friends().MsgData().ContainsKey(7));
    EXPECT_EQ(Friends().MsgData().Count(), 2);
    EXPECT_EQ(log.Count("friend.conversations.max reached 2"), 1u);
}

} // namespace
