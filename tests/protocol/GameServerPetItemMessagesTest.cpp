// Pets, guards, items, contacts, trade and connection services of the game server against
// hand-written bytes: empty bodies, one-byte counts, the empty name inside a request, byte arrays
// of exactly their size.
#include "protocol/messages/ClientGSMessages.h"

#include "framework/net/WireReader.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/protocol/GameServer2Samples.h"
#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using CatalogSamples::Encode;
using MessageTest::DecodeWhole;
using MessageTest::U64;
using NetTest::B;
using NetTest::Bytes;
using NetTest::Concat;

namespace
{

// Tells whether decoding M fails with WireReadError. Another kind of exception is not caught and
// fails the test that called. False means just that FromStream returned: bytes left over after the
// message are not looked at here.
template <class M> bool Refused(const Bytes& body)
{
    WireReader reader(body);
    try
    {
        (void)M::FromStream(reader);
    }
    catch (const WireReadError&)
    {
        return true;
    }
    return false;
}

} // namespace

// Goes both ways: an object without fields writes nothing, and decoding zero bytes still gives an
// object, not null.
TEST(GameServerPetItemMessages, RequestsWithoutFieldsHaveEmptyBodies)
{
    EXPECT_TRUE(Encode(*PetSlotUnlcokReq::Create()).empty());
    EXPECT_TRUE(Encode(*GetNowTimeReq::Create()).empty());
    EXPECT_TRUE(Encode(*AgentKeyReq::Create()).empty());
    EXPECT_NE(DecodeWhole<PetSlotUnlcokReq>({}), nullptr);
    EXPECT_NE(DecodeWhole<GetNowTimeReq>({}), nullptr);
    EXPECT_NE(DecodeWhole<AgentKeyReq>({}), nullptr);
}

// The key stands behind a two-byte count, low byte first, and has exactly that many bytes.
TEST(GameServerPetItemMessages, TheAgentKeyIsExactlyItsSize)
{
    auto key = DecodeWhole<AgentKeyAck>(B({3, 0, 0xA1, 0xB2, 0xC3}));
    EXPECT_EQ(key->size, 3);
    EXPECT_EQ(key->key, (std::vector<uint8_t>{0xA1, 0xB2, 0xC3}));
    EXPECT_EQ(Encode(*key), B({3, 0, 0xA1, 0xB2, 0xC3}));

    // A count of 0 is a valid message with an empty key, and a newly created object encodes to the
    // same two bytes.
    auto none = DecodeWhole<AgentKeyAck>(B({0, 0}));
    EXPECT_TRUE(none->key.empty());
    EXPECT_EQ(Encode(*AgentKeyAck::Create()), B({0, 0}));

    // Three bytes are announced and two follow, so the read must fail rather than give a shortened
    // key.
    EXPECT_TRUE(Refused<AgentKeyAck>(B({3, 0, 0xA1, 0xB2})));
}

TEST(GameServerPetItemMessages, OneByteCountsAndSingleEntries)
{
    // No packs: the count alone, and nothing after it.
    EXPECT_EQ(Encode(*EmojiBagInfoNtf::Create()), B({0}));
    EXPECT_TRUE(DecodeWhole<EmojiBagInfoNtf>(B({0}))->id_array.empty());
    // One count byte covers both arrays: ids 7 and 8 in two bytes each, then the times 1 and 2 in
    // four bytes each, 1 + 4 + 8 = 13 bytes.
    auto packs = DecodeWhole<EmojiBagInfoNtf>(B({2, 7, 0, 8, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(packs->id_array, (std::vector<uint16_t>{7, 8}));
    EXPECT_EQ(packs->got_time_array, (std::vector<uint32_t>{1, 2}));

    // The count is one byte, so the guid starts at the second byte of the body.
    auto detail = ContactDetailReq::Create();
    detail->guid_num = 1;
    detail->guid_list = {0x0102030405060708ull};
    EXPECT_EQ(Encode(*detail), Concat({B({1}), U64(0x0102030405060708ull)}));

    // The count 1 is the second byte, after the cost type. The guid array comes next and the
    // two-byte amounts last, 12 bytes in all.
    auto recycle = RecycleItemListReq::Create();
    recycle->cost_type = 5;
    recycle->count = 1;
    recycle->item_guid = {9};
    recycle->item_amount = {1};
    EXPECT_EQ(Encode(*recycle), Concat({B({5, 1}), U64(9), B({1, 0})}));

    // The amount is never set, yet its two bytes are written as zero.
    auto consume = ItemConsumeReq::Create(); // the item alone: amount 0
    consume->item_guid = 9;
    EXPECT_EQ(Encode(*consume), Concat({U64(9), B({0, 0})}));

    auto sell = TradeNPCMassiveSell::Create(); // nothing selected
    // The shop id goes out low byte first, as 03 02; the two zero bytes are what an empty
    // selection adds.
    sell->shop_id = 0x0203;
    EXPECT_EQ(Encode(*sell), B({3, 2, 0, 0}));
}

TEST(GameServerPetItemMessages, FixedLayouts)
{
    // The team's seat change: every field on the wire, the empty name as 00 00.
    auto lineup = LineupSetReq::Create();
    // 2001 is 0x07D1, hence D1 07 on the wire. The two guids left unset still take eight zero
    // bytes each, so the body is 22 bytes.
    lineup->operation_type = 3;
    lineup->lineup_index = 10;
    lineup->seat_id = 2001;
    EXPECT_EQ(Encode(*lineup), Concat({B({3, 10, 0, 0, 0xD1, 0x07}), U64(0), U64(0)}));

    // The id takes two bytes and the experience eight, so the record is 14 bytes long.
    auto seat = SEAT_INFO::Create();
    seat->id = 2001;
    seat->level = 2;
    seat->level_exp = 3;
    EXPECT_EQ(Encode(*seat), Concat({B({0xD1, 0x07, 2, 0, 0, 0}), U64(3)}));

    // The error code is one byte here, right after the four bytes of gsobjid. Giving it the 32
    // bits that TradeStallReadyNtf uses would run past the end of this 14-byte body.
    const Bytes reentered = Concat({U64(5), B({6, 0, 0, 0, 7, 1})});
    auto ack = DecodeWhole<ReEnterGSAck>(reentered);
    EXPECT_EQ(ack->gsobjid, 6u);
    EXPECT_EQ(ack->errcode, 7);
    EXPECT_EQ(ack->fangchenmi, 1);
    EXPECT_EQ(Encode(*ack), reentered);

    // The choice is a single byte after the guid, nine bytes in all.
    auto pick = PetSelectFightReq::Create();
    pick->pet_guid = 4;
    pick->fight = 1;
    EXPECT_EQ(Encode(*pick), Concat({U64(4), B({1})}));

    auto operation = ExchangeItemOperateReq::Create(); // a purchase: the item id in the low 16 bits
    // One type byte, then the id widened to eight bytes, then number and price in four bytes each:
    // 17 bytes.
    operation->operate_type = 1;
    operation->item_id = 0x1234;
    operation->item_num = 2;
    operation->price = 3;
    EXPECT_EQ(Encode(*operation), Concat({B({1}), U64(0x1234), B({2, 0, 0, 0, 3, 0, 0, 0})}));
}
