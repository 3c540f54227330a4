// The team records against hand-written bytes: the fixed guard array after a signed member count,
// and members that carry the dye, title and seat records.
#include "protocol/messages/ClientCSMessages.h"

#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace MessageTest;

namespace
{

// guid 1, leader 2, leader "ab", permission 3, target 0x0405, levels 6 to 7, then the count.
Bytes TeamHead(std::initializer_list<int> memberCount)
{
    return Concat({B({1, 0, 0, 0, 0, 0, 0, 0}), B({2, 0, 0, 0, 0, 0, 0, 0}), B({2, 0, 'a', 'b'}),
                   B({3, 5, 4, 6, 7}), B(memberCount)});
}

const Bytes kGuards = B({1, 0, 2, 0, 3, 0, 4, 0});

} // namespace

TEST(TeamMessages, ATeamEndsWithItsFourGuardsAlsoWithoutMembers)
{
    const Bytes wire = Concat({TeamHead({0, 0, 0, 0}), kGuards});
    EXPECT_EQ(wire.size(), 33u + 2 + 2);
    auto team = Decode<TeamNtf>(wire);
    EXPECT_EQ(team->info->leader_name, "ab");
    EXPECT_EQ(team->info->target_id, 0x0405);
    EXPECT_TRUE(team->info->members.empty());
    EXPECT_EQ(team->info->leader_guards, (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(Body(*team), wire);

    EXPECT_THROW(Decode<TeamNtf>(Concat({TeamHead({0, 0, 0, 0}), B({1, 0, 2, 0, 3, 0, 4})})), WireReadError);

    team->info->leader_guards = {1, 2, 3}; // a team always has four
    EXPECT_THROW(Body(*team), WireWriteError);
    team->info->leader_guards = {1, 2, 3, 4, 5};
    EXPECT_EQ(Body(*team), wire);
}

TEST(TeamMessages, ANegativeMemberCountIsRefusedBothWays)
{
    EXPECT_THROW(Decode<TeamNtf>(Concat({TeamHead({0xFF, 0xFF, 0xFF, 0xFF}), kGuards})), WireReadError);

    NetTest::CapturedLog log;
    auto team = TeamNtf::Create();
    team->info = TEAM_INFO::Create();
    team->info->member_num = -1;
    team->info->leader_guards = {1, 2, 3, 4};
    try
    {
        (void)team->ToPackage();
        ADD_FAILURE() << "encoded";
    }
    catch (const CorvaFramework::WireWriteError& e)
    {
        EXPECT_STREQ(e.what(), "Cannot encode message 2.7: member_num: negative count -1");
    }
    EXPECT_TRUE(log.Texts().empty());
}

TEST(TeamMessages, AMemberCarriesItsLooksTitleAndSeatInPlace)
{
    const Bytes member = Concat({
        B({9, 0, 0, 0, 0, 0, 0, 0}), B({1, 0, 'm'}),         // guid, name
        B({1, 0, 2, 0}), B({3, 0, 0, 0}), B({4, 0, 0, 0}),   // role, job, shape, level
        Zeros(12),                                           // hat, body, weapon, wings, mount, amulet
        B({5, 0, 0, 0, 6, 0, 0, 0}),                         // dye
        B({0, 0}), B({0, 0}), B({0, 0}),                     // the three effects
        B({7, 0, 8, 2, 0, 't', 'i'}),                        // title 7, type 8, "ti"
        Zeros(16), B({1, 0}), Zeros(8), B({0, 0}),           // hp to max_mp, online, away, map, map name
        B({0x10, 0, 0x20, 0}),                               // x, y
        B({0x33, 0, 4, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}),    // seat 0x33, level 4, experience 5
        B({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), // weapon_effect_id -2
    });
    auto notice = Decode<TeamMemberNtf>(member);
    const TEAM_MEMBER& m = *notice->member_info;
    EXPECT_EQ(m.name, "m");
    EXPECT_EQ(m.job, 2);
    EXPECT_EQ(m.dye->color_plan2, 6u);
    EXPECT_EQ(m.title_info->type, 8);
    EXPECT_EQ(m.title_info->name, "ti");
    EXPECT_EQ(m.is_online, 1);
    EXPECT_EQ(m.y, 0x20);
    EXPECT_EQ(m.seat_info->id, 0x33);
    EXPECT_EQ(m.seat_info->level_exp, 5u);
    EXPECT_EQ(m.weapon_effect_id, -2);
    EXPECT_EQ(Body(*notice), member);
    EXPECT_EQ(SEAT_INFO::MinWireSize, 14u);
}

TEST(TeamMessages, EmptyListsCarryOnlyTheirCounts)
{
    EXPECT_TRUE(Decode<TeamPlatformNtf>(B({0}))->team_info.empty());
    EXPECT_TRUE(Decode<TeamApplyListNtf>(B({0}))->member_info.empty());
    EXPECT_TRUE(Decode<TeamAppliedListNtf>(B({0}))->team_guid.empty());
    auto relation = Decode<TeamRelationNtf>(Concat({Zeros(8), B({1, 0})}));
    EXPECT_TRUE(relation->member_guid.empty());

    const Bytes applied = Concat({B({2}), B({1, 0, 0, 0, 0, 0, 0, 0x70}), B({2, 0, 0, 0, 0, 0, 0, 0x70})});
    EXPECT_EQ(Decode<TeamAppliedListNtf>(applied)->team_guid,
              (std::vector<uint64_t>{0x7000000000000001ull, 0x7000000000000002ull}));
}
