// The mail and role-query messages against hand-written bytes, and the mail rules beside them.
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/MailRules.h"

#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace MessageTest;

TEST(MailMessages, ADeletionAnswerHasAllItsIdsThenAllItsOutcomes)
{
    // Both ids stand before the first outcome, so outcomes belong to ids by position: mail 1 has 0
    // and mail 2 has 0x3039, which is 12345.
    const Bytes wire = Concat({B({2, 0}), B({1, 0, 0, 0, 0, 0, 0, 0}), B({2, 0, 0, 0, 0, 0, 0, 0}),
                               B({0, 0, 0, 0}), B({0x39, 0x30, 0, 0})});
    auto answer = Decode<MailDeleteAck>(wire);
    EXPECT_EQ(answer->mail_ids, (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(answer->errcodes, (std::vector<uint32_t>{0, 12345}));
    EXPECT_EQ(Body(*answer), wire);
    // The non-zero outcome of the second mail does not matter here, since the rule goes by the
    // number of mails.
    EXPECT_TRUE(MailRules::IsDeleteAnswerApplied(*answer));

    // One count sizes both arrays: it is checked against the room of both before either is made.
    EXPECT_THROW(Decode<MailDeleteAck>(Concat({B({2, 0}), Zeros(23)})), WireReadError);
}

TEST(MailMessages, OnlyDeletionAnswersForOneToAHundredMailsAreApplied)
{
    // Tests both sides of each limit: 0 and 1, then 100 and 101. The first pair is spelled out so
    // that the type of the list can be deduced.
    for (const auto& [count, applied] : {std::pair{0, false}, {1, true}, {100, true}, {101, false}})
    {
        auto answer = MailDeleteAck::Create();
        answer->mail_cnt = static_cast<uint16_t>(count);
        // Both arrays get as many entries as mail_cnt says, because the message has one count for
        // the two of them.
        answer->mail_ids.assign(count, 7);
        answer->errcodes.assign(count, 0);
        auto back = Decode<MailDeleteAck>(Body(*answer)); // decoded in full either way
        EXPECT_EQ(back->mail_ids.size(), static_cast<size_t>(count));
        EXPECT_EQ(MailRules::IsDeleteAnswerApplied(*back), applied) << count;
    }
}

TEST(MailMessages, ScriptRequestsAreMadeOnlyWhenTheirCountMatchesTheirIds)
{
    // Empty parts are skipped, so "5;;6;" holds two ids and matches a count of 2 but not 3.
    auto take = MailRules::AttachmentGetRequest(2, "5;;6;");
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(Body(*take), Concat({B({2, 0}), B({5, 0, 0, 0, 0, 0, 0, 0}), B({6, 0, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(MailRules::AttachmentGetRequest(3, "5;;6;"), nullptr);
    // Without a semicolon "5,6" is a single part, and that part is not a number, so no request is
    // made.
    EXPECT_EQ(MailRules::DeleteRequest(2, "5,6"), nullptr); // not the mail separator

    auto remove = MailRules::DeleteRequest(1, "9");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->mail_cnt, 1);
    EXPECT_EQ(remove->mail_ids, (std::vector<uint64_t>{9}));
}

TEST(MailMessages, AMailWithoutItemsOrAttributesIsItsTextAmountsAndTwoZeroCounts)
{
    // The gold is signed: eight FF bytes are -1 and not a huge amount. The last two bytes are the
    // item and attribute counts, one byte each.
    const Bytes body = Concat({B({1, 0, 't'}), B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                               B({2, 0, 0, 0, 0, 0, 0, 0}), B({0, 0})});
    auto open = Decode<MailOpenAck>(Concat({B({3, 0, 0, 0, 0, 0, 0, 0}), body}));
    EXPECT_EQ(open->mail->gold, -1);
    EXPECT_EQ(open->mail->yuanbao, 2);
    EXPECT_TRUE(open->mail->items.empty());
    EXPECT_TRUE(open->mail->attrs.empty());
    // The two count bytes of an empty text, two amounts of eight bytes and two one-byte counts, 20
    // in all.
    EXPECT_EQ(MAIL_BODY_INFO::MinWireSize, 2u + 16 + 2);
}

TEST(MailMessages, ItemAndAttributeCountsAreUnsigned)
{
    // An item of zeros with empty texts is the smallest there is, 39 bytes. The check below keeps
    // this layout in step with the message.
    const Bytes item = Concat({Zeros(10), B({0, 0}), Zeros(8 + 2 + 4 + 2 + 2 + 1 + 4 + 2), B({0, 0})});
    ASSERT_EQ(item.size(), ITEM_INFO::MinWireSize);
    // 200 is above 127, so a signed byte would read it as -56 and the items would be lost or
    // refused.
    Bytes body = Concat({B({0, 0}), Zeros(16), B({200})});
    for (int i = 0; i < 200; ++i)
    {
        body.insert(body.end(), item.begin(), item.end());
    }
    // One attribute follows the items. Its value is signed, so FE followed by seven FF bytes is
    // -2.
    body = Concat({body, B({1}), B({4, 0}), B({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})});
    auto mail = Decode<MAIL_BODY_INFO>(body);
    EXPECT_EQ(mail->items.size(), 200u);
    ASSERT_EQ(mail->attrs.size(), 1u);
    EXPECT_EQ(mail->attrs[0]->attr_name, 4);
    EXPECT_EQ(mail->attrs[0]->attr_value, -2);
    EXPECT_EQ(Body(*mail), body);
}

TEST(MailMessages, ANegativeMailCountIsRefused)
{
    // Read as signed, the four FF bytes are -1 and are refused as a count, not taken as four
    // billion mails. Writing keeps the same rule for -2 below.
    EXPECT_THROW(Decode<MaillistAck>(B({0xFF, 0xFF, 0xFF, 0xFF})), WireReadError);
    EXPECT_TRUE(Decode<MaillistAck>(B({0, 0, 0, 0}))->mails.empty());
    auto list = MaillistAck::Create();
    list->num = -2;
    EXPECT_THROW(Body(*list), WireWriteError);
}

TEST(MailMessages, ARoleAnswerHasSixteenBitRoleAndJob)
{
    // The bytes of role and job all differ, so reading either as a single byte, or high byte
    // first, would show: 01 02 is 0x0201. The first number, 0x000F4240, is 1000000.
    const Bytes wire = Concat({B({0x40, 0x42, 0x0F, 0}), B({1, 0, 'r'}), B({5, 0, 0, 0, 0, 0, 0, 0}),
                               B({0x01, 0x02}), B({0x03, 0x04}), B({60, 0, 0, 0}), B({1}), B({0, 0, 0, 0})});
    auto answer = Decode<RoleBaseInfoQueryAck>(wire);
    EXPECT_EQ(answer->sn, 1000000);
    EXPECT_EQ(answer->role, 0x0201);
    EXPECT_EQ(answer->job, 0x0403);
    EXPECT_EQ(answer->level, 60u);
    EXPECT_EQ(answer->online, 1);
    EXPECT_EQ(Body(*answer), wire);
}
