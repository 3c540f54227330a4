// The team queries as tables: the own role's team state from the list, the team kinds under the
// injected local clock and zone, the leader distances and the map relations.

#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/item/m_ITEM_INFO.h"
#include "tests/game/team/TeamTestSupport.h"

namespace
{

using namespace TeamTest;
using CorvaGame::eRoleType;
using NetManagerSupport::Body;
using role_attr = CorvaGame::Logic_define::role_attr;

// Feeds encoded notices, table rows and role attributes into the team manager behind Team(), then
// checks its answers and the notifications it raises. Most input takes the network path through
// Receive, while the relation case calls its handler directly. Distances, kinds and levels are
// read against the own role of the fixture, so its tile, level and attributes are part of the
// expected results. Raised notifications are drained on reading, whereas message boxes accumulate.
// The table pool and the item state are shared singletons and are emptied after each test.
class TeamQueriesTest : public TeamFixture
{
protected:
    void TearDown() override
    {
        // The rows live in a process-wide pool, so without this they would join the kinds counted
        // by a later test.
        teamDataPool::Instance().Clear();
        TeamFixture::TearDown();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::ItemPools::ResetState();
    }
    // LevelMax is fixed at 200, so with the levels used here a row can be left out by its time or
    // by levelMin, not by the upper bound.
    static void AddRow(uint16_t id, const std::string& type, uint8_t timeType, const std::string& week,
                       const std::string& start = "", const std::string& end = "", uint8_t levelMin = 0)
    {
        auto row = std::make_shared<team>();
        row->Id = id;
        row->Type = type;
        row->TimeType = timeType;
        row->TimeWeek = week;
        row->TimeStart = start;
        row->TimeEnd = end;
        row->LevelMin = levelMin;
        row->LevelMax = 200;
        teamDataPool::Instance().Add(id, row);
    }
    // Flattens the groups to text such as "Week:2,3, ", so one comparison covers the group order,
    // the row ids and their order inside a group.
    static std::string Kinds()
    {
        std::string text;
        for (const auto& kind : Team().GetTeamTypes())
        {
            text += kind->TypeName + ":";
            for (int32_t id : kind->MissionID)
            {
                text += std::to_string(id) + ",";
            }
            text += " ";
        }
        return text;
    }
    void LeaderAt(uint16_t map, uint16_t x, uint16_t y)
    {
        auto notice = TeamLeaderPosNtf::Create();
        notice->map_id = map;
        notice->pos_x = x;
        notice->pos_y = y;
        Receive({{TeamLeaderPosNtf::protocolid, Body(*notice)}});
    }
    // Reading drains the raised entries, so a second call reports just what came after the first.
    // Other notifications are dropped on the way.
    std::vector<std::string> BubbleTexts()
    {
        std::vector<std::string> texts;
        for (const Raised& entry : TakeRaised())
        {
            if (entry.id == Id(NOTIFY::ShowMessageBubble))
            {
                texts.push_back(entry.args.at(0));
            }
        }
        return texts;
    }
};

TEST_F(TeamQueriesTest, TheOwnStateOfTextZeroComesFromTheTeamListAlone)
{
    struct Case
    {
        std::vector<MemberSpec> members;
        int32_t state;
    };
    // Listed first, the own role is in state 2, and at a later place in state 3. A fifth value of
    // 1 overrides the place: the state is then 1, or 4 when the fourth value is 0. A list without
    // the own role gives 0, which also shows that a new notice replaces the list before it.
    const std::vector<Case> cases = {
        {{{SelfId, "Me"}, {OtherId, "Bo"}}, 2},
        {{{OtherId, "Bo"}, {SelfId, "Me"}}, 3},
        {{{OtherId, "Bo"}, {SelfId, "Me", 1, 1, 1}}, 1},
        {{{OtherId, "Bo"}, {SelfId, "Me", 1, 0, 1}}, 4},
        {{{OtherId, "Bo"}}, 0},
    };
    for (const Case& c : cases)
    {
        ReceiveTeam(c.members);
        EXPECT_EQ(Team().GetRoleInTeamState("0"), c.state) << c.state;
    }
    EXPECT_EQ(Team().GetRoleInTeamState("x"), 0);
    // A role in the scene answers from its role data: no team.
    EXPECT_EQ(Team().GetRoleInTeamState(std::to_string(SelfId)), 0);
}

TEST_F(TeamQueriesTest, TeamKindsFollowTheLocalClockAndZone)
{
    // Time type 0 reads a start and an end as year:month:day:hour, type 2 a list of weekdays, type
    // 3 a list of days of the month, and type 1 needs no dates. At 23:00 on the 7th row 1 still
    // counts, so the end hour is inclusive. Rows 2 and 3 both match that Sunday, so 7 and 0 both
    // mean Sunday.
    AddRow(1, "Day", 0, "", "2024:1:1:0", "2024:1:7:23");
    AddRow(2, "Week", 2, "1,7");
    AddRow(3, "Week", 2, "0");
    AddRow(4, "Month", 3, "7");
    AddRow(5, "High", 1, "", "", "", 40);
    // An unknown time type matches at no time, and in the next row a date with an unreadable part
    // takes the row out rather than opening it.
    AddRow(6, "Odd", 9, "");
    AddRow(7, "Bad", 0, "", "2024:1:1:0", "2024:1:x:23");
    // 2024-01-07 23:00 local, a Sunday.
    harness.Clock().AdvanceRealTime(6 * 86400 + 23 * 3600 - Platform::Engine::Time::RealtimeSinceStartup());
    // Checks the clock arithmetic first: 6 days and 23 hours after midnight on the 1st is the 7th
    // at 23:00. A wrong start would otherwise look like a wrong kind.
    ASSERT_EQ(Platform::Engine::Time::LocalNow().day, 7);
    ASSERT_EQ(Platform::Engine::Time::LocalNow().hour, 23);
    EXPECT_EQ(Kinds(), "Day:1, Week:2,3, Month:4, ");
    // An hour east the local day is Monday the 8th.
    harness.Clock().SetUtcOffset(60);
    // Local time is now 00:00 on the 8th. Row 1 has ended, row 4 wants the 7th, and of the week
    // rows just "1,7" names Monday.
    EXPECT_EQ(Kinds(), "Week:2, ");
    // Row 5 has levelMin 40 and was hidden at the own level of 30. Reaching exactly 40 is enough.
    SetAttr(self, role_attr::role_level, 40);
    EXPECT_EQ(Kinds(), "Week:2, High:5, ");
}

TEST_F(TeamQueriesTest, AFarLeaderPositionIsFollowedAndAnOffGridOneIsRefused)
{
    const uint16_t map = CorvaGame::Managers::Scene()->MapID();
    // The own role stands on tile (500, 375), server row 1000 - 1 - 375.
    const uint16_t row = 624;
    // Without a team the far position is followed as well: the server decides who is told.
    LeaderAt(map, 500, row + 37);
    EXPECT_EQ(BubbleTexts(), std::vector<std::string>{"缺少归队符，将寻路到队长身边"});
    ReceiveTeam({{OtherId, "Bo"}, {SelfId, "Me"}});
    // Drops whatever the team notice raised, so the first case below sees its own bubbles alone.
    TakeRaised();
    struct Case
    {
        uint16_t map;
        uint16_t x;
        uint16_t y;
        bool walks;
    };
    // The limit is 36 tiles on each axis, not a straight line: an offset of 36 by 36 is about 51
    // tiles away yet stays near, while 37 on one axis is far. Another map is far even at the same
    // coordinates. Column 1000 lies off the grid, so that notice raises no bubble and leaves a log
    // line instead.
    const std::vector<Case> cases = {
        {map, 530, static_cast<uint16_t>(row + 10), false},
        {map, 536, static_cast<uint16_t>(row - 36), false},
        {map, 500, static_cast<uint16_t>(row + 37), true},
        {map, 463, row, true},
        {static_cast<uint16_t>(map + 1), 500, row, true},
        {map, 1000, row, false},
    };
    for (const Case& c : cases)
    {
        LeaderAt(c.map, c.x, c.y);
        EXPECT_EQ(BubbleTexts(), c.walks ? std::vector<std::string>{"缺少归队符，将寻路到队长身边"}
                                         : std::vector<std::string>{})
            << c.map << " " << c.x << "," << c.y;
    }
    EXPECT_TRUE(log.Contains("TeamLeaderPosNtf outside the map"));

    SetGlobal("TeamRoleTempLeaveLongDistance", "40");
    // The same 37 rows that were far before now lie within the configured 40.
    LeaderAt(map, 500, row + 37);
    EXPECT_TRUE(BubbleTexts().empty());

    // With two return items configured and only the second in the bag, the box offers the second.
    SetGlobal("ReturnToTeamItem", "11,x,12");
    // The bag as the item manager keeps it, which the team's registration asks.
    {
        using bag = CorvaGame::Logic_define::container_type;
        // The GUID 555 and the id 12 differ on purpose: the id is matched against the configured
        // list, and the GUID is what the box carries.
        auto info = CorvaGame::m_ITEM_INFO::Create();
        info->guid = 555;
        info->id = 12;
        info->name = "Scroll";
        info->amount = 1;
        info->container = static_cast<uint16_t>(bag::container_type_bag);
        ASSERT_TRUE(CorvaGame::ItemDataManager::Instance().AddItemInfoInBag(
            0, CorvaGame::ItemData::Create(bag::container_type_bag, info), bag::container_type_bag));
    }
    LeaderAt(static_cast<uint16_t>(map + 1), 3, 4);
    EXPECT_TRUE(BubbleTexts().empty());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box's data holds the item GUID, then the leader's map, column and server row, as
    // received.
    EXPECT_NE(boxes[0].find("555," + std::to_string(map + 1) + ",3,4"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("您距离队长位置过远，是否需要消耗Scroll直接回归队伍？"), std::string::npos);

    // The leader is offered the item the same way.
    ReceiveTeam({{SelfId, "Me"}, {OtherId, "Bo"}});
    LeaderAt(static_cast<uint16_t>(map + 1), 5, 6);
    const auto leaderBoxes = Boxes();
    // The first box is still in the list, so the new one is at index 1.
    ASSERT_EQ(leaderBoxes.size(), 2u);
    EXPECT_NE(leaderBoxes[1].find("555," + std::to_string(map + 1) + ",5,6"), std::string::npos)
        << leaderBoxes[1];
}

TEST_F(TeamQueriesTest, RelationsRefreshBothMapsAndTheRolesMapTeams)
{
    CorvaGame::Role* a = Roles().GetOrCreateRole(eRoleType::Player, OtherId);
    CorvaGame::Role* b = Roles().GetOrCreateRole(eRoleType::Player, OtherId + 10);
    CorvaGame::Role* c = Roles().GetOrCreateRole(eRoleType::Player, OtherId + 20);
    ASSERT_TRUE(a && b && c);
    const uint64_t T = 900;
    // Type 0 sets the members of team T and type 1 dissolves it. The count is passed apart from
    // the GUIDs so that a case can make the two disagree.
    auto relation = [&](uint8_t type, std::vector<uint64_t> guids, uint8_t count)
    {
        auto notice = TeamRelationNtf::Create();
        notice->team_guid = T;
        notice->type = type;
        notice->member_num = count;
        notice->member_guid = std::move(guids);
        Team().OnRecv_TeamRelationNtf(*notice);
    };
    relation(0, {OtherId, OtherId + 20, SelfId}, 3);
    EXPECT_EQ(c->Data()->TeamGuid(), T);
    EXPECT_EQ(self->Data()->TeamGuid(), 0u) << "the own role never gets a map team";
    // A second relation for the same team replaces its members instead of adding to them, so the
    // role at OtherId + 20 loses its team in both maps and in its role data.
    relation(0, {OtherId, OtherId + 10}, 2);
    EXPECT_EQ(a->Data()->TeamGuid(), T);
    EXPECT_EQ(b->Data()->TeamGuid(), T);
    EXPECT_EQ(c->Data()->TeamGuid(), 0u);
    EXPECT_EQ(Team().GetTeamGuid(OtherId + 20), 0u);
    EXPECT_EQ(Team().TeamRoleDic().at(T), (std::set<uint64_t>{OtherId, OtherId + 10}));
    // A count beyond the GUIDs changes neither map.
    relation(0, {OtherId + 20}, 2);
    EXPECT_EQ(Team().GetTeamGuid(OtherId + 20), 0u);
    // A role that comes later takes its map team from the relation.
    relation(0, {OtherId, OtherId + 10, OtherId + 30}, 3);
    CorvaGame::Role* late = Roles().GetOrCreateRole(eRoleType::Player, OtherId + 30);
    Team().OnRecv_PlayerAppearNtf(OtherId + 30);
    EXPECT_EQ(late->Data()->TeamGuid(), T);
    // Dissolving must clear both directions, team to roles and role to team, and also the GUID
    // already written into the roles' data.
    relation(1, {OtherId, OtherId + 10, OtherId + 30}, 3);
    EXPECT_FALSE(Team().TeamRoleDic().contains(T));
    EXPECT_TRUE(Team().RoleTeamDic().empty());
    EXPECT_EQ(a->Data()->TeamGuid(), 0u);
}

TEST_F(TeamQueriesTest, TheFollowGroupAndTheWalkingTeamAnswerTheRolesQuestions)
{
    auto& group = Team().MapTeamGUIDs();
    // The own role alone in the group does not count as moving with a team. A second entry is
    // needed.
    group.Set(SelfId, 1);
    EXPECT_FALSE(Team().IsSelfTeamMoveWithoutTeamState());
    group.Set(OtherId, 2);
    EXPECT_TRUE(Team().IsSelfTeamMoveWithoutTeamState());
    EXPECT_TRUE(CorvaGame::RoleNeighbours::Current().SelfTeamMovesWithoutTeamState());
    // Being in the group is not enough for membership here: OtherId is in it too, but has no role
    // in the scene.
    EXPECT_TRUE(Team().IsMyTeamMember(SelfId));
    EXPECT_FALSE(Team().IsMyTeamMember(OtherId)) << "not in the scene";
    ReceiveTeam({{SelfId, "Me"}, {OtherId, "Bo", 1, 0}});
    EXPECT_TRUE(CorvaGame::RoleNeighbours::Current().IsTeamMember(OtherId));
    // The count includes Bo although he is offline, while the walking team's online check leaves
    // him out.
    EXPECT_EQ(CorvaGame::RoleCustomHooks::Current().TeamRoleCount(), 2);
    EXPECT_FALSE(CorvaGame::TeamWalkStore::Current().IsOnlineTeamMember(OtherId));
    EXPECT_TRUE(CorvaGame::TeamWalkStore::Current().IsOnlineTeamMember(SelfId));
    Team().ClearData();
    // The reference taken at the start is still read here, so ClearData has to empty the same
    // group object.
    EXPECT_EQ(group.Count(), 0);
    EXPECT_TRUE(CorvaGame::TeamWalkStore::Current().Members.empty());
}

TEST_F(TeamQueriesTest, TheLowestLevelIsCappedAtAHundredAndChoosesThePlatformTeams)
{
    EXPECT_EQ(Team().GetTeamMemberLowestLevel(), 30) << "without a team, the own level";
    SetAttr(self, role_attr::role_has_team, 1);
    // The lowest of 120 and 150 is 120, which the cap brings down to 100. With 40 and 25 the
    // lowest is another member's level, not the own one.
    ReceiveTeam({{SelfId, "Me", 1, 1, 0, 120}, {OtherId, "Bo", 1, 1, 0, 150}});
    EXPECT_EQ(Team().GetTeamMemberLowestLevel(), 100);
    ReceiveTeam({{SelfId, "Me", 1, 1, 0, 40}, {OtherId, "Bo", 1, 1, 0, 25}});
    EXPECT_EQ(Team().GetTeamMemberLowestLevel(), 25);

    auto platform = TeamPlatformNtf::Create();
    platform->team_num = 3;
    // With the lowest member level at 25, the entries asking for 20 and 25 pass and the one asking
    // for 26 does not. Target -1 takes any target and gives two, while target 3 keeps just the
    // entry for 20.
    const std::vector<std::pair<uint16_t, uint8_t>> teams = {{3, 20}, {4, 25}, {3, 26}};
    for (const auto& [target, least] : teams)
    {
        auto entry = TEAM_BRIFE_INFO::Create();
        entry->target_id = target;
        entry->min_require_level = least;
        entry->team_leader_info = TEAM_MEMBER_BRIFE::Create();
        platform->team_info.push_back(std::move(entry));
    }
    Receive({{TeamPlatformNtf::protocolid, Body(*platform)}});
    EXPECT_EQ(Team().GetTeamApplyInfos(-1).size(), 2u);
    const auto three = Team().GetTeamApplyInfos(3);
    ASSERT_EQ(three.size(), 1u);
    // Compares pointers, so a query that built new entries with equal fields would fail here.
    EXPECT_EQ(three[0], Team().TeamPlatformList()[0]) << "the stored entries, not copies";
    EXPECT_TRUE(Team().GetTeamApplyInfos(5).empty());
}

} // namespace
