// The ladder messages against hand-written bytes: five opponents with no count in front, each with
// its own figures, its pet's and a counted list of guards, whose figures hold a dye record.
#include "protocol/messages/ClientCSMessages.h"

#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace MessageTest;

namespace
{

// The four bytes of a number with the low byte first: 300 is 0x12C and becomes 2C 01 00 00. The
// cast to unsigned keeps the shifts well defined for negative values too.
Bytes Int32(int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    return B({static_cast<int>(u & 0xFF), static_cast<int>(u >> 8 & 0xFF), static_cast<int>(u >> 16 & 0xFF),
              static_cast<int>(u >> 24)});
}

// Figures whose twelve values before the dye are 1 to 12 and whose thirty after it are 13 to 42.
Bytes Figures(int dye)
{
    Bytes bytes;
    for (int32_t i = 1; i <= 12; ++i)
    {
        bytes = Concat({bytes, Int32(i)});
    }
    // The two dye colours are `dye` and `dye + 1`, the only values that differ between calls. They
    // tell later which figures record was decoded.
    bytes = Concat({bytes, Int32(dye), Int32(dye + 1)});
    for (int32_t i = 13; i <= 42; ++i)
    {
        bytes = Concat({bytes, Int32(i)});
    }
    return bytes;
}

// An opponent of rank `rank` named "p" with `guards` guards.
Bytes Opponent(int rank, int guards)
{
    // The rank doubles as the guid, so it must fit in one byte. Dye 100 marks the opponent's own
    // figures and 200 those of the pet. The guard count comes last, in two bytes.
    Bytes bytes = Concat({B({rank, 0, 0, 0, 0, 0, 0, 0}), Int32(rank), B({1, 0, 'p'}), B({0, 0}), B({3, 0}),
                          Figures(100), Figures(200), B({guards, 0})});
    for (int i = 0; i < guards; ++i)
    {
        // Guard i has the dye 300 + i, so the order of the guards can be checked.
        bytes = Concat({bytes, Figures(300 + i)});
    }
    return bytes;
}

} // namespace

TEST(LadderMessages, RoleFiguresAreFortyTwoNumbersWithTheDyeAfterTheTwelfth)
{
    // 42 numbers of four bytes and two dye colours make 176 bytes. All fields have a fixed width,
    // so the smallest size is also the only one.
    EXPECT_EQ(LADDER_ROLE_INFO::MinWireSize, 42u * 4 + 8);
    auto figures = Decode<LADDER_ROLE_INFO>(Figures(7));
    EXPECT_EQ(figures->tid, 1);
    EXPECT_EQ(figures->role_max_mp, 12);
    EXPECT_EQ(figures->dye->color_plan1, 7u);
    EXPECT_EQ(figures->dye->color_plan2, 8u);
    EXPECT_EQ(figures->role_phy_atk, 13);
    EXPECT_EQ(figures->role_weapon_enhance_lv, 42);
    EXPECT_EQ(Body(*figures), Figures(7));
}

TEST(LadderMessages, FiveOpponentsComeFirstWithNoCountThenTheOwnPlace)
{
    Bytes wire;
    for (int i = 0; i < 5; ++i)
    {
        // i % 3 gives 0, 1, 2, 0 and 1 guards. The opponents differ in length, so each can be
        // found only if the one before was read to its exact end.
        wire = Concat({wire, Opponent(i + 1, i % 3)});
    }
    // What follows the fifth opponent: the own index in one byte, the own rank in four and the
    // remaining count in two.
    wire = Concat({wire, B({2}), Int32(77), B({4, 0})});

    auto notice = Decode<LadderBeatPlayersNtf>(wire);
    ASSERT_EQ(notice->palyer_array.size(), 5u);
    EXPECT_EQ(notice->palyer_array[0]->guid, 1u);
    EXPECT_EQ(notice->palyer_array[4]->rank, 5u);
    EXPECT_EQ(notice->palyer_array[2]->guardsinfo.size(), 2u);
    EXPECT_EQ(notice->palyer_array[2]->guardsinfo[1]->dye->color_plan1, 301u); // three records deep
    EXPECT_EQ(notice->palyer_array[1]->petinfo->dye->color_plan1, 200u);
    EXPECT_EQ(notice->myindex, 2);
    EXPECT_EQ(notice->myrank, 77u);
    EXPECT_EQ(notice->rest_cnt, 4);
    EXPECT_EQ(Body(*notice), wire);

    // With no count on the wire, a reader could not tell that one is missing and would take the
    // bytes of the own place for an opponent. The writer therefore refuses four.
    notice->palyer_array.pop_back(); // always five
    EXPECT_THROW(Body(*notice), WireWriteError);
}

TEST(LadderMessages, AnOpponentWithoutGuardsEndsAtItsGuardCount)
{
    const Bytes opponent = Opponent(9, 0);
    // The smallest size counts each text as its two count bytes alone. The name "p" adds one byte:
    // 373 against 372.
    EXPECT_EQ(opponent.size(), LADDER_PLAYER_INFO::MinWireSize + 1);
    // The extra byte must be left over. It would be consumed if the reader went looking for a
    // guard after a count of 0.
    const Bytes followed = Concat({opponent, B({0xEE})});
    WireReader reader(followed);
    auto info = LADDER_PLAYER_INFO::FromStream(reader);
    EXPECT_TRUE(info->guardsinfo.empty());
    EXPECT_EQ(reader.Remaining(), 1u);
}

TEST(LadderMessages, RecordsAndEmptyNotices)
{
    // Neighbouring fields hold different values, so a swap would show: `type` is the second of the
    // two single bytes, and `time` is the last number.
    const Bytes record = Concat({B({1, 0, 0, 0, 0, 0, 0, 0}), B({1, 0, 'a'}), B({1, 0, 'b'}), Int32(3),
                                 Int32(4), B({1, 2}), Int32(5), Int32(6)});
    auto records = Decode<LadderRecordNtf>(Concat({B({1}), record}));
    ASSERT_EQ(records->records.size(), 1u);
    EXPECT_EQ(records->records[0]->challenged_name, "b");
    EXPECT_EQ(records->records[0]->type, 2);
    EXPECT_EQ(records->records[0]->time, 6u);

    // A message without fields has an empty body, not a zero byte or a count.
    EXPECT_TRUE(Body(*LadderFreshReq::Create()).empty());
    EXPECT_TRUE(Body(*LadderChallengeResNtf::Create()).empty());
    auto challenge = LadderChallengeReq::Create();
    challenge->rank = 3;
    challenge->item_id = 0x0102;
    EXPECT_EQ(Body(*challenge), B({3, 0, 0, 0, 2, 1}));
}
