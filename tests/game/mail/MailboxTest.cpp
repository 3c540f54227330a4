// The mailbox on a client connected to a loopback game server: the list answers and the order, the body,
// the deletion and attachment answers with the coalesced refresh, the notices and the windows' requests.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/kernel/Modules.h"
#include "framework/kernel/TimerModule.h"
#include "framework/message/BaseMessage.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/item/ItemData.h"
#include "game/net/ClientCSRouting.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Time.h"
#include "protocol/messages/MailRules.h"
#include "tests/game/mail/MailTestSupport.h"

namespace
{

using namespace MailTest;
using CorvaFramework::BaseMessage;
using Platform::Runtime::Boxed;
using Strings = std::vector<std::string>;

// Each test feeds server answers to the mailbox through Receive, or calls a handler directly, and
// then compares what comes out. The outputs are the messages raised (TakeRaised), the requests
// that reached the loopback server (Sent) and the state the getters of Mail() report. The small
// builders below make the answers, and error code 0 in them stands for success. Raised messages
// pile up until they are taken, so a test that cares only about later ones takes and drops the
// earlier ones first.
constexpr uint32_t Unread = MailRules::StatusUnread;
constexpr uint32_t Attached = MailRules::StatusAttachment;

// Ids and codes are paired by position. The count follows the ids, so a test that needs a count
// that disagrees has to overwrite it afterwards.
MailDeleteAck::Ptr Deleted(const std::vector<uint64_t>& ids, const std::vector<uint32_t>& codes)
{
    auto ack = MailDeleteAck::Create();
    ack->mail_cnt = static_cast<uint16_t>(ids.size());
    ack->mail_ids = ids;
    ack->errcodes = codes;
    return ack;
}

MailAttachmentGetAck::Ptr Taken(uint64_t id, uint32_t errcode = 0)
{
    auto ack = MailAttachmentGetAck::Create();
    ack->mail_id = id;
    ack->errcode = errcode;
    return ack;
}

// The item count follows the argument and GUIDs run from 900, so two items carry 900 and 901. The
// single attribute is there whatever the number of items.
MailOpenAck::Ptr Opened(uint64_t id, size_t items = 0)
{
    auto ack = MailOpenAck::Create();
    ack->mail_id = id;
    ack->mail = MAIL_BODY_INFO::Create();
    ack->mail->text = "正文";
    ack->mail->gold = 12;
    ack->mail->yuanbao = 3;
    for (size_t i = 0; i < items; ++i)
    {
        auto item = ITEM_INFO::Create();
        item->guid = 900 + i;
        item->id = static_cast<uint16_t>(10 + i);
        ack->mail->items.push_back(std::move(item));
    }
    ack->mail->count = static_cast<uint8_t>(items);
    auto attr = ITEM_ATTR_EXT::Create();
    attr->attr_name = 4;
    // A negative value, so that a body that lost the sign would fail the comparison with -9.
    attr->attr_value = -9;
    ack->mail->attrs.push_back(std::move(attr));
    ack->mail->attrs_count = 1;
    return ack;
}

BaseMessage::Ptr Notice(NOTIFY id, std::vector<Boxed> args)
{
    return BaseMessage::CreateByParams(static_cast<int32_t>(id), Boxed(), std::move(args));
}

class MailboxTest : public MailFixture
{
protected:
    // Steps frames until the attachment refresh is raised and answers the milliseconds of the clock it
    // came after `from`, or -1 after a second. Before each frame the timer module takes the ticks passed
    // on the engine clock, so the answer does not hang on when its tick thread wakes.
    int64_t StepUntilRefresh(int64_t from)
    {
        while (CorvaGame::SceneTool::GetTickCountM() - from <= 1000)
        {
            // No timer has this name, so none is removed; the call is made for the ticks it takes
            // in.
            CorvaFramework::Modules::Timer()->DelTimer("no such timer");
            Step();
            // The messages are only looked at, not taken, so the caller can still check that
            // exactly one refresh came. An earlier refresh left in the list would be found at
            // once, so take the messages before starting a wait.
            for (const auto& raised : raisedMessages)
            {
                if (raised.id == Id(GM::MailAttachmentUpdate))
                {
                    return CorvaGame::SceneTool::GetTickCountM() - from;
                }
            }
        }
        return -1;
    }
};

TEST_F(MailboxTest, MailsNeedingAttentionComeFirstThenTheNewer)
{
    // A: read, no attachment, 500; B: unread, 100; C: read with attachments, 300.
    Receive(*List({{1, 500, 0}, {2, 100, Unread}, {3, 300, Attached}}));
    EXPECT_EQ(TakeRaised(), Strings{"MailListUpdate"});
    // Mails 3 and 2 need attention through an attachment or the unread mark and go by time, 300
    // before 100. Mail 1 is the newest at 500 but needs nothing, so it comes last.
    EXPECT_EQ(Mail().GetMailGUIDs(0), (std::vector<uint64_t>{3, 2, 1}));
    EXPECT_EQ(Mail().GetMailGUIDs(1), std::vector<uint64_t>{});
    EXPECT_EQ(Mail().GetMailRedPointCount(), 2);
    EXPECT_EQ(Mail().GetLastestUnreadMailId(), 2u);
    EXPECT_TRUE(Mail().IsExistUnreadMail(0));
    EXPECT_FALSE(Mail().IsExistUnreadMail(1));
    EXPECT_TRUE(Mail().IsExistAttachment("3"));
    EXPECT_FALSE(Mail().IsExistAttachment("x"));

    // A user mail joins both kinds' order and asks for its sender; a later list replaces B, keeps A and C.
    Receive(*List({{4, 800, Unread, 1, "甲", 4294967300ull}, {2, 100, 0}}));
    // The sender's id is 2^32 + 4, so an id cut to 32 bits would show up here as 4.
    EXPECT_EQ(Sent(), Strings{"query [甲] 0 4294967300"});
    // Kind 2 asks for both kinds together. Mail 2 came back as read, so it falls from the
    // attention group to the end: 4 (800) and 3 (300) need attention, then 1 (500) and 2 (100).
    EXPECT_EQ(Mail().GetMailGUIDs(2), (std::vector<uint64_t>{4, 3, 1, 2}));
    EXPECT_EQ(Mail().GetMailCount(2), 4);
    EXPECT_EQ(Mail().GetMailCount(0), 3);
    EXPECT_EQ(Mail().GetLastestUnreadMailId(), 4u);
    EXPECT_FALSE(Mail().IsUnreadMail("2"));
}

TEST_F(MailboxTest, TheNewestUnreadMailCountsEveryKindButNeverTimeZero)
{
    Receive(*List({{1, 0, Unread}, {2, 0, Unread, 1}}));
    // An unread mail must have a time above 0 to count as the newest, so these two leave the
    // answer at 0.
    EXPECT_EQ(Mail().GetLastestUnreadMailId(), 0u);
    // Kind 2 is held nowhere, yet it is the newest unread; of equal times the first wins.
    Receive(*List({{7, 90, Unread, 2}, {8, 90, Unread, 0}}));
    // Mail 8 has the same time, 90, and does not displace mail 7: only a strictly later time does.
    EXPECT_EQ(Mail().GetLastestUnreadMailId(), 7u);
    EXPECT_EQ(Mail().GetMailHeaderInfo(uint64_t{7}), nullptr);
    // Mails 1, 2 and 8 are held; mail 7 is not counted.
    EXPECT_EQ(Mail().GetMailCount(2), 3);
}

TEST_F(MailboxTest, DeletingTheMailBeingReadRaisesStatusFourBeforeTheListUpdate)
{
    Receive(*List({{1, 500, Unread}, {2, 400, 0}}), *Opened(1, 2));
    EXPECT_EQ(TakeRaised(), (Strings{"MailListUpdate", "MailBodyUpdate 1"}));
    EXPECT_EQ(Mail().GetReadingMailId(), 1u);
    // The list brought mail 1 as unread; the arrival of its body cleared the mark.
    EXPECT_FALSE(Mail().IsUnreadMail("1"));
    const auto body = Mail().GetMailBodyInfo();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text, "正文");
    EXPECT_EQ(body->count, 2);
    ASSERT_EQ(body->items.size(), 2u);
    EXPECT_EQ(body->items[1]->guid, 901u);
    EXPECT_EQ(body->attr_value, std::vector<int64_t>{-9});

    // Mail 2 fails with the full-mailbox code and stays; mail 1 goes.
    Receive(*Deleted({2, 1}, {3100, 0}));
    // The order is part of the check: the failed mail's bubble, then status 4 for the mail being
    // read, then one list update for the whole answer.
    EXPECT_EQ(TakeRaised(), (Strings{"Bubble 对方收件箱已满", "MailStatusUpdate 4", "MailListUpdate"}));
    EXPECT_EQ(Mail().GetReadingMailId(), 0u);
    EXPECT_EQ(Mail().GetMailGUIDs(2), std::vector<uint64_t>{2});
}

TEST_F(MailboxTest, DeleteAnswersForNoneOrMoreThanAHundredMailsAreIgnored)
{
    Receive(*List({{1, 500, 0}}));
    TakeRaised();
    // One more than the accepted hundred. Every id is that of the held mail, so if the answer were
    // processed, the count below would fall to 0.
    std::vector<uint64_t> many(101, 1);
    Receive(*Deleted({}, {}), *Deleted(many, std::vector<uint32_t>(101, 0)));
    EXPECT_EQ(TakeRaised(), Strings{});
    EXPECT_EQ(Mail().GetMailCount(2), 1);

    // A count beyond the arrays (only a message made in the client can have one) reads what is there.
    auto short_ = Deleted({1}, {0});
    short_->mail_cnt = 3;
    // Passed straight to the handler, which keeps the count of 3 beside one id and one code. The
    // one pair present is still carried out, so mail 1 goes.
    Mail().OnRecv_MailDeleteAck(*short_);
    EXPECT_EQ(Mail().GetMailCount(2), 0);
}

TEST_F(MailboxTest, AttachmentsOfFiveMailsGiveOneRefreshTwoHundredMillisecondsAfterTheFirst)
{
    Receive(*List(
        {{1, 1, Attached | Unread}, {2, 2, Attached}, {3, 3, Attached}, {4, 4, Attached}, {5, 5, Attached}}));
    TakeRaised();
    Receive(*Taken(1), *Taken(2), *Taken(3), *Taken(4), *Taken(5));
    const int64_t first = Mail().LastGetAttachUpdateTick();
    EXPECT_NE(first, 0);
    // Mail 1 was also unread, and it no longer counts either, so taking the attachments clears the
    // unread mark as well.
    EXPECT_EQ(Mail().GetMailRedPointCount(), 0);
    const int64_t after = StepUntilRefresh(first);
    EXPECT_GE(after, 200);
    // The upper bound of 575 ms leaves room for a refresh that falls somewhat after the 200 ms are
    // over.
    EXPECT_LE(after, 200 + 3 * 125);
    Advance(1000);
    // After a further second there is still just one refresh, so the five answers were merged and
    // none left a second one waiting.
    EXPECT_EQ(TakeRaised(), Strings{"MailAttachmentUpdate"});

    // A failed answer refreshes at once; one for a mail not held changes nothing.
    Receive(*Taken(1, 3100), *Taken(77));
    EXPECT_EQ(TakeRaised(), (Strings{"Bubble 对方收件箱已满", "MailAttachmentUpdate"}));
    Advance(1000);
    // Neither the failed answer nor the one for mail 77 may leave a delayed refresh behind.
    EXPECT_EQ(TakeRaised(), Strings{});
}

TEST_F(MailboxTest, TheAttachmentRefreshComesWhileGameTimeStands)
{
    Receive(*List({{1, 1, Attached}}));
    TakeRaised();
    // A delay counted in scaled time would never run out now; StepUntilRefresh would then answer
    // -1 and fail the lower bound.
    Platform::Engine::Time::SetTimeScale(0.0f);
    Receive(*Taken(1));
    const int64_t after = StepUntilRefresh(Mail().LastGetAttachUpdateTick());
    EXPECT_GE(after, 200);
    EXPECT_LE(after, 200 + 3 * 125);
}

TEST_F(MailboxTest, NoticesRaiseTheirStatusAndANewMailAsksForTheList)
{
    Receive(*NewMailNtf::Create());
    EXPECT_EQ(TakeRaised(), Strings{"MailStatusUpdate 1"});
    EXPECT_EQ(Sent(), Strings{"list 0"});
}

TEST_F(MailboxTest, TheWindowsRequestsSendOnlyWhatParses)
{
    struct Case
    {
        NOTIFY id;
        std::vector<Boxed> args;
        Strings sent;
    };
    // An empty last column means that nothing may be sent. In "11;;12" the empty piece is skipped,
    // leaving two ids: count 2 matches and is sent, count 3 does not and the request is dropped. A
    // deletion with count 0 needs no id text and still goes out.
    const std::vector<Case> cases = {
        {NOTIFY::MailOpen, {Boxed("42")}, {"open 42"}},
        {NOTIFY::MailOpen, {Boxed("4x")}, {}},
        {NOTIFY::MailQuery, {Boxed("9")}, {"list 9"}},
        {NOTIFY::MailQuery, {}, {}},
        {NOTIFY::MailDelete, {Boxed(uint16_t{2}), Boxed("11;;12")}, {"delete 2 11 12"}},
        {NOTIFY::MailDelete, {Boxed(uint16_t{3}), Boxed("11;;12")}, {}},
        {NOTIFY::MailDelete, {Boxed(uint16_t{0})}, {"delete 0"}},
        {NOTIFY::MailAttachmentGet, {Boxed(uint16_t{1}), Boxed("5")}, {"take 1 5"}},
        {NOTIFY::MailAttachmentGet, {Boxed(uint16_t{1}), Boxed("five")}, {}},
    };
    for (const Case& c : cases)
    {
        auto message = Notice(c.id, c.args);
        switch (c.id)
        {
        case NOTIFY::MailOpen:
            Mail().OnMailOpenMsg(*message);
            break;
        case NOTIFY::MailQuery:
            Mail().OnMailQueryMsg(*message);
            break;
        case NOTIFY::MailDelete:
            Mail().OnMailDeleteMsg(*message);
            break;
        // The attachment request is the one id of the table without its own case; a new kind of
        // request needs a case here or it would land in this handler.
        default:
            Mail().OnMailAttachmentGetMsg(*message);
            break;
        }
        // Requests are read after each row, so one sent by mistake is reported under the row that
        // caused it.
        EXPECT_EQ(Sent(), c.sent) << static_cast<int32_t>(c.id);
    }
}

TEST_F(MailboxTest, ClearDropsTheBodyAndTheMailboxesButNotTheNewestUnread)
{
    Receive(*List({{1, 5, Unread}}), *Opened(1, 1));
    Mail().SetReadingMailId("1");
    Mail().Clear();
    EXPECT_EQ(Mail().GetMailBodyInfo(), nullptr);
    EXPECT_EQ(Mail().GetMailCount(2), 0);
    EXPECT_EQ(Mail().GetReadingMailId(), 0u);
    // The id outlives the mail it names: mail 1 is no longer held, yet it is still given as the
    // newest unread.
    EXPECT_EQ(Mail().GetLastestUnreadMailId(), 1u);
    EXPECT_EQ(Mail().GetMailItemAttrByAttachIndex(0), nullptr);
    Receive(*Opened(8));
    ASSERT_NE(Mail().GetMailBodyInfo(), nullptr);
    // The body of a mail that is not held is stored, but the mail does not become the one being
    // read.
    EXPECT_EQ(Mail().GetReadingMailId(), 0u) << "mail 8 is not held";
    Mail().SetReadingMailId("");
    // A negative index gives null even while a body is held.
    EXPECT_EQ(Mail().GetMailItemAttrByAttachIndex(-1), nullptr);
}

TEST_F(MailboxTest, HeldHeadersStayWithinTheSettingTheLongestHeldGoingFirst)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // Load reads it. The manager is then made anew and must be initialised again before use.
    std::ofstream(harness.PersistentDataPath() / "deployment.settings") << "mail.headers.max = 3\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    MailDataManager::ResetInstanceForTests();
    Mail().Initialization();
    Receive(*List({{1, 9, 0}, {2, 9, 0, 1}, {3, 9, 0}}));
    // Mails 1, 2 and 3 fill the limit. Mail 1 is sent again and counts as freshly held, so mail 2
    // is now the longest held and goes when mail 4 arrives. Mail 2 is of the other kind, so the
    // limit covers both kinds together.
    Receive(*List({{1, 9, Unread}, {4, 9, 0}}));
    CorvaFramework::DeploymentSettings::Load("", "");
    EXPECT_EQ(Mail().GetMailGUIDs(2), (std::vector<uint64_t>{1, 3, 4}));
}

TEST_F(MailboxTest, TheRegistrationInstallsEveryMailRowOfTheChatAndSocialModule)
{
    // The ids are listed by hand, so a mail route added to the registration is covered only once
    // its id is added here.
    for (const uint16_t id : {49, 51, 53, 55, 56, 57, 72})
    {
        const CorvaGame::GameServerRoute* route = CorvaGame::ClientCSRouting::Find(id);
        ASSERT_NE(route, nullptr);
        // Must hold before the first slot is read below; a failure ends the test, leaving the
        // remaining ids unchecked.
        ASSERT_EQ(route->Slots().size(), 1u) << id;
        EXPECT_FALSE(route->IsPending()) << id;
        EXPECT_TRUE(CorvaGame::ClientCSRouting::IsInstalled(id, route->Slots()[0])) << id;
    }
}

} // namespace
