// The game server's second half against hand-written bytes: the layouts where order is easy to
// get wrong (arrays under one count, lists with their own counts, nested records, signedness),
// and lists longer than their count can say.
#include "protocol/messages/ClientGSMessages.h"

#include "framework/net/ProtocolPackage.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/protocol/GameServer2Samples.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using NetTest::B;
using NetTest::Bytes;
using NetTest::Concat;

namespace
{

using CatalogSamples::Encode;

// The whole body decodes.
template <class M> typename M::Ptr Decode(const Bytes& body)
{
    WireReader reader(body);
    auto message = M::FromStream(reader);
    // Bytes left over mean that the layout is shorter than the test expects. The check does not
    // stop the test, so the message is still returned and its fields can be compared.
    EXPECT_EQ(reader.Remaining(), 0u) << M::protoname;
    return message;
}

// The message encodes to the bytes, and the bytes decode to what encodes to them again.
template <class M> typename M::Ptr ExpectWire(const M& message, const Bytes& wire)
{
    // Checks the writer alone against the bytes written by hand. The second comparison brings in
    // the reader, so a reader that disagrees with the writer is caught as well.
    EXPECT_EQ(Encode(message), wire) << M::protoname;
    auto back = Decode<M>(wire);
    EXPECT_EQ(Encode(*back), wire) << M::protoname;
    // Hands back the decoded message, not the one passed in, so callers can look at what the
    // reader made of the bytes.
    return back;
}

// Eight bytes, lowest first, whatever the byte order of the machine: U64(0x0102030405060708)
// starts with 08 and ends with 01.
Bytes U64(uint64_t v)
{
    Bytes b(8);
    for (int i = 0; i < 8; ++i)
    {
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
    return b;
}

} // namespace

TEST(GameServer2Messages, ArraysUnderOneCountFollowEachOtherWhole)
{
    // One count byte, then both x values, then both y values. Written in pairs the bytes would be
    // 5, 7, 6, 8, so the test tells the two layouts apart.
    auto move = TeamMoveReq::Create();
    move->num = 2;
    move->dst_x = {5, 6};
    move->dst_y = {7, 8};
    ExpectWire(*move, B({2, 5, 0, 6, 0, 7, 0, 8, 0}));

    auto uses = PetItemUseCntNtf::Create();
    uses->guid = 1;
    uses->item_len = 2;
    uses->item_tid_array = {10, 11};
    uses->item_use_cnt_array = {3, 4};
    ExpectWire(*uses, Concat({U64(1), B({2, 0, 10, 0, 11, 0, 3, 0, 4, 0})}));

    // The arrays differ in width: three ids of two bytes, then three flags of one byte, all under
    // a single 16-bit count.
    auto relations = GuardRelationListNtf::Create();
    relations->guard_guid = 9;
    relations->num = 3;
    relations->relation_tid = {1, 2, 3};
    relations->is_active = {1, 0, 1};
    ExpectWire(*relations, Concat({U64(9), B({3, 0, 1, 0, 2, 0, 3, 0, 1, 0, 1})}));

    auto mail = MailSendReq::Create();
    mail->receiver_guid = 7;
    mail->item_count = 2;
    mail->item_guid = {0x11, 0x22};
    mail->item_num = {3, 4};
    // A negative amount is written in two's complement, which gives eight FF bytes, the same as
    // U64(~0).
    mail->gold = -1;
    // The 16-bit count 2 stands at the end of the first group, followed by two guids of eight
    // bytes and then two numbers of four bytes.
    ExpectWire(*mail, Concat({U64(7), B({0, 0, 0, 0, 0, 0, 2, 0}), U64(0x11), U64(0x22),
                              B({3, 0, 0, 0, 4, 0, 0, 0}), U64(~uint64_t{0}), U64(0)}));

    auto buy = InGodExchItemReq::Create();
    buy->num = 2;
    buy->item_id = {1, 2};
    buy->item_amount = {5, 6};
    ExpectWire(*buy, B({2, 1, 0, 2, 0, 5, 0, 6, 0}));

    auto recycle = RecycleItemListReq::Create();
    recycle->cost_type = 5;
    recycle->count = 1;
    recycle->item_guid = {0x0102};
    recycle->item_amount = {1};
    // Checks the length alone: eight bytes of guid and four for the remaining fields.
    EXPECT_EQ(Encode(*recycle).size(), 12u);

    auto merge = PetMergeReq::Create(); // a merge without an item: null arrays
    merge->type = 8;
    // Two zero guids, the type 8 and a 16-bit count of 0, with nothing written for the arrays.
    ExpectWire(*merge, Concat({U64(0), U64(0), B({8, 0, 0})}));
}

TEST(GameServer2Messages, ListsWithTheirOwnCountsAndBlocks)
{
    // Builds 25 bytes: the guid, eight zeros, the level at offset 16 and eight more zeros.
    auto brief = [](uint64_t guid, uint8_t level) {
        return Concat({U64(guid), B({0, 0, 0, 0, 0, 0, 0, 0, level, 0, 0, 0, 0, 0, 0, 0, 0})});
    };
    // One master, then the apprentice count and two apprentices.
    const Bytes mentors = Concat({B({1}), brief(1, 10), B({2}), brief(2, 20), brief(3, 30)});
    auto info = Decode<MentorRegisterInfoNtf>(mentors);
    ASSERT_EQ(info->master_info.size(), 1u);
    ASSERT_EQ(info->apprentice_info.size(), 2u);
    EXPECT_EQ(info->master_info[0]->level, 10u);
    // The guid of the last entry comes out right only if the second count was read just behind the
    // first list and every entry took its 25 bytes.
    EXPECT_EQ(info->apprentice_info[1]->guid, 3u);
    EXPECT_EQ(Encode(*info), mentors);

    // The red block whole, then the blue block.
    const Bytes fighter = Concat({B({1, 0}), U64(5), B({0, 0}), Bytes(13, 0)});
    ASSERT_EQ(fighter.size(), 25u);
    // Each side is a block of sixteen bytes that opens with its score, with its fighters right
    // behind it. Red has one fighter of 25 bytes and blue none.
    const Bytes report = Concat({B({1, 2}), fighter, B({7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}),
                                 fighter, B({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
    auto pvp = Decode<PVPBattleFiledReportNtf>(report);
    EXPECT_EQ(pvp->red_score, 7u);
    ASSERT_EQ(pvp->red_list_info.size(), 1u);
    EXPECT_EQ(pvp->red_list_info[0]->player_guid, 5u);
    // Would come from the middle of the red fighter if both blocks were read before the lists.
    EXPECT_EQ(pvp->blue_score, 8u);
    EXPECT_TRUE(pvp->blue_list_info.empty());
    EXPECT_EQ(Encode(*pvp), report);
}

TEST(GameServer2Messages, NestedRecords)
{
    // One lineup with an empty name: index, name, seat, four guids.
    auto lineups = LineupInfoNtf::Create();
    lineups->cur_lineup_index = 10;
    lineups->num = 1;
    auto lineup = LINEUP_INFO::Create();
    lineup->index = 10;
    lineup->seat_id = 2001;
    // Four guids without a count in front of them; the zeros are empty places and are written like
    // the others.
    lineup->guid_array = {1, 0, 0, 4};
    lineups->lineup_info.push_back(std::move(lineup));
    // After the current index 10 and the count 1 comes the lineup: index 10, two zero bytes for
    // the empty name, then D1 07, which is 2001.
    auto back =
        ExpectWire(*lineups, Concat({B({10, 1, 10, 0, 0, 0xD1, 0x07}), U64(1), U64(0), U64(0), U64(4)}));
    EXPECT_EQ(back->lineup_info[0]->guid_array.size(), 4u);

    // One contact with an empty name: the count, a 24-byte brief and a 17-byte attribute.
    const Bytes detail =
        Concat({B({1}), U64(3), B({0, 0, 1, 2}), Bytes(12, 0), B({2, 9, 0, 0, 0}), Bytes(12, 0)});
    // 1 + 24 + 17. Checked first, so that a slip in the hand-written bytes is not mistaken for a
    // decoding error.
    ASSERT_EQ(detail.size(), 42u);
    auto contacts = Decode<ContactDetailAck>(detail);
    ASSERT_EQ(contacts->contact_list.size(), 1u);
    EXPECT_EQ(contacts->contact_list[0]->brief->job, 2);
    EXPECT_EQ(contacts->contact_list[0]->attribute->contact_type, 2);
    EXPECT_EQ(contacts->contact_list[0]->attribute->friendship, 9u);

    // One entry of 17 bytes behind its count. FE FF is a signed 16-bit number, -2; read as
    // unsigned it would be 65534.
    const Bytes exchange = B({1, 7, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 3, 0, 0, 0, 1});
    auto list = Decode<ExchangeItemListAck>(exchange);
    ASSERT_EQ(list->item_list.size(), 1u);
    EXPECT_EQ(list->item_list[0]->sell_rise_fall, -2);
    EXPECT_EQ(list->item_list[0]->buy_sell_limit, 1);

    // An invitation whose team has no members still ends with its four guards.
    const Bytes team =
        Concat({U64(1), U64(2), B({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), B({1, 0, 2, 0, 3, 0, 4, 0})});
    auto invite = Decode<TeamInviteNtf>(Concat({B({0, 0, 1, 0}), team}));
    ASSERT_EQ(invite->info.size(), 1u);
    // The guards are a fixed array behind the member list. They come out as 1 to 4 only if the
    // empty list took no bytes beyond its count.
    EXPECT_EQ(invite->info[0]->leader_guards, (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_TRUE(invite->info[0]->members.empty());
}

TEST(GameServer2Messages, SignedAndUnsignedWideFieldsAndFixedOrders)
{
    // Four single bytes and five wide fields, 44 bytes. The first and last wide fields hold the
    // same eight FF bytes, which must read as -1 in the signed field and as the largest value in
    // the unsigned one.
    const Bytes answer =
        Concat({B({1, 2, 3, 4}), U64(~uint64_t{0}), U64(2), U64(3), U64(4), U64(~uint64_t{0})});
    auto ack = Decode<ExamAnswerAck>(answer);
    EXPECT_EQ(ack->cur_reward_gold, -1);
    EXPECT_EQ(ack->find_next_npc, UINT64_MAX);
    EXPECT_EQ(ack->total_reward_exp, 4);

    Bytes teleport = {0, 6};
    // Fills eleven 16-bit fields with their own position, 1 to 11, so any two fields in the wrong
    // order show each other's number.
    for (int i = 1; i <= 11; ++i)
    {
        teleport.push_back(static_cast<uint8_t>(i));
        teleport.push_back(0);
    }
    auto granted = Decode<TeloportationAck>(teleport);
    EXPECT_EQ(granted->tranfer_type, 6);
    EXPECT_EQ(granted->task_id, 1);
    EXPECT_EQ(granted->npc_id, 4);
    EXPECT_EQ(granted->map_id, 5);
    EXPECT_EQ(granted->x, 6);
    EXPECT_EQ(granted->monster_id, 10);
    EXPECT_EQ(granted->need_count, 11);

    auto operate = ExchangeItemOperateReq::Create();
    operate->operate_type = 2;
    operate->item_id = 0x0102030405060708ull;
    operate->item_num = 1;
    operate->price = 2;
    ExpectWire(*operate, Concat({B({2}), U64(0x0102030405060708ull), B({1, 0, 0, 0, 2, 0, 0, 0})}));
}

TEST(GameServer2Messages, AListLongerThanItsCountCanSayIsNotSent)
{
    NetTest::CapturedLog log;
    auto move = TeamMoveReq::Create();
    // The cast turns 256 into 0. A count written without a check would announce an empty list with
    // 512 numbers behind it.
    move->num = static_cast<uint8_t>(256); // what a wrapped count would say
    move->dst_x.assign(256, 1);
    move->dst_y.assign(256, 2);
    EXPECT_THROW(move->ToPackage(), WireWriteError);

    auto gift = GiftGivingReq::Create();
    for (int i = 0; i < 300; ++i)
    {
        gift->stuff_list.push_back(STUFF_INFO::Create());
    }
    // 300 wraps to 300 - 256 = 44, so here the count looks plausible and only a comparison with
    // the list's real size can refuse it.
    gift->stuff_num = static_cast<uint8_t>(gift->stuff_list.size());
    EXPECT_THROW(gift->ToPackage(), WireWriteError);

    auto buy = InGodExchItemReq::Create();
    // The largest size an 8-bit count can state must still go through.
    buy->item_id.assign(255, 1);
    buy->item_amount.assign(255, 1);
    buy->num = 255;
    PackagePtr package = buy->ToPackage();
    ASSERT_NE(package, nullptr);
    // One count byte, then two arrays of 255 two-byte numbers: 1021 bytes.
    EXPECT_EQ(package->Body().size(), 1u + 255 * 4);

    EXPECT_TRUE(log.Texts().empty()) << "the sender gets the error; nothing is logged for it";
    // Sends the same message again to read the error's text. That it throws at all is checked
    // above, since this block would pass quietly without an exception.
    try
    {
        (void)move->ToPackage();
    }
    catch (const WireWriteError& e)
    {
        EXPECT_STREQ(e.what(), "Cannot encode message 3.369: dst_x: 256 elements exceed the u8 count num");
    }
    try
    {
        (void)gift->ToPackage();
    }
    catch (const WireWriteError& e)
    {
        EXPECT_STREQ(e.what(),
                     "Cannot encode message 3.363: stuff_list: 300 elements exceed the u8 count stuff_num");
    }

    auto lineup = LINEUP_INFO::Create(); // a fixed array holds four guids or cannot be written
    lineup->guid_array = {1, 2, 3};
    WireWriter writer;
    // Written through ToStream because a record has no package of its own. Three guids must be
    // refused, as a reader would take the next eight bytes for the fourth.
    EXPECT_THROW(LINEUP_INFO::ToStream(writer, *lineup), WireWriteError);
}
