// Window scripts walk the own role and read the map through "CL" and "GameGeneralScriptUtility", with
// real LuaJIT over the client's scene and role managers on a loopback game server.

#include "game/role/core/FightState.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RolePathfinding.h"
#include "game/script/GameBindings.h"
#include "game/script/MovementScriptAPI.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/world.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace
{

using CorvaGame::MoveEndAction;
namespace Movement = CorvaGame::MovementScriptAPI;

// Checks what the own role's path finder recorded, not where the role ends up. A test acts through
// a Lua chunk given to Run or calls the Movement functions directly, then compares the text of
// Requests(), which holds the recorded requests and the pending arrival action. Reading that text
// also resets both, so each comparison covers only the calls since the one before. The fight flag
// and the table pools are shared by the whole process and have to be put back after each test,
// while the role pointer and the Lua state belong to one fixture object.
constexpr uint64_t kSelf = 4294967297ull;

class MovementScriptTest : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::FightState::SetFighting(false);
        self = OpenMapWithSelf(kSelf);
        ASSERT_NE(self, nullptr);
        // Drops whatever opening the map recorded, so the first Requests() of a test starts empty.
        // Path() dereferences self, which is why the null check has to come first.
        Path().ClearRequests();
        CorvaGame::BindTableDescription(lua); // the map rows' fields
        CorvaGame::BindGameDescription(lua);
    }
    void TearDown() override
    {
        CorvaGame::FightState::SetFighting(false);
        // Rows added by a test would otherwise still be found by later tests in the same process.
        // Nothing here touches self, because one test deletes the role and leaves the pointer
        // null.
        exp_autoDataPool::Instance().Clear();
        mapDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
    }
    CorvaGame::RolePathfinding& Path() { return *self->Pathfinding(); }
    // The path finder's requests since the last call and the arrival action with its parameters.
    std::string Requests()
    {
        std::string text;
        for (const std::string& request : Path().Requests())
        {
            // With a start position of 0, rfind can match only at the very beginning, so this is a
            // prefix test. Requests of this kind are left out of the compared text.
            if (request.rfind("SynSelfPosition", 0) != 0)
            {
                text += request + ";";
            }
        }
        text += "end=" + std::to_string(static_cast<int>(Path().PendingMoveEndAction()));
        for (const std::any& parameter : Path().PendingMoveEndParams())
        {
            // The pointer form of any_cast gives null unless the stored type matches exactly, so
            // the tag checks the type as well as the value: a uint16_t 701 becomes ",u16:701". A
            // parameter of some other type adds nothing to the text.
            if (const auto* npc = std::any_cast<uint16_t>(&parameter))
            {
                text += ",u16:" + std::to_string(*npc);
            }
            else if (const auto* zero = std::any_cast<int32_t>(&parameter))
            {
                text += ",i32:" + std::to_string(*zero);
            }
            else if (const auto* guid = std::any_cast<uint64_t>(&parameter))
            {
                text += ",u64:" + std::to_string(*guid);
            }
        }
        Path().ClearRequests();
        // Without this reset, a refused walk would still show the arrival action of the walk
        // before it instead of "end=0".
        Path().SetMoveEndActon(MoveEndAction::None, {}, CorvaGame::eDirection8::None);
        return text;
    }
    std::string Run(const std::string& chunk)
    {
        // A chunk has to return a string. Calls made only for their effect therefore end in return
        // '', and a missing result reads "<error>", which cannot pass for that empty text.
        const auto result = lua.DoStringAndReturn<std::string>(chunk, "movement");
        return result.value_or("<error>");
    }

    CorvaGame::Role* self = nullptr;
    Platform::Lua::LuaState lua;
};

// The map is 1000 tiles deep: a left-bottom z of v is 999 - v on it.
TEST_F(MovementScriptTest, WalksToAMapPositionFlipOnlyTheCurrentMapAndSelectWhatTheyName)
{
    struct Case
    {
        const char* call;
        const char* requests;
    };
    // A true fourth argument flips z on the current map, 0 to 999, and drops the arrival action
    // even though 701 and '5' are given; on map 7 z stays 0. With false, a non-zero id wins over
    // the text. With id 0 the text counts: 'abc' and nil both give guid 0, while '' gives no
    // parameters at all.
    const Case cases[] = {
        {"CL.AutoFindPathByMapPos(0, 10, 0, true, 701, '5')", "StartAutoMove(0, 10, 999, True, True);end=0"},
        {"CL.AutoFindPathByMapPos(7, 10, 0, true, 0, '')", "StartAutoMove(7, 10, 0, True, True);end=0"},
        {"CL.AutoFindPathByMapPos(0, 10, 20, false, 701, '5')",
         "StartAutoMove(0, 10, 20, True, True);end=1,u16:701"},
        {"CL.AutoFindPathByMapPos(0, 10, 20, false, 0, '12345')",
         "StartAutoMove(0, 10, 20, True, True);end=1,i32:0,u64:12345"},
        {"GameGeneralScriptUtility.AutoFindPathByMapPos(0, 10, 20, false, 0, 'abc')",
         "StartAutoMove(0, 10, 20, True, True);end=1,i32:0,u64:0"},
        {"CL.AutoFindPathByMapPos(0, 10, 20, false, 0, nil)",
         "StartAutoMove(0, 10, 20, True, True);end=1,i32:0,u64:0"},
        {"CL.AutoFindPathByMapPos(0, 10, 20, false, 0, '')", "StartAutoMove(0, 10, 20, True, True);end=1"},
        {"CL.AutoFindPathByNPCID(701, 0)", "StartAutoMove(701);end=0"},
        {"CL.AutoFindPathByNPCID(701, 501)", "StartAutoMove(701);end=2,u16:501"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        ASSERT_EQ(Run(std::string(c.call) + " return ''"), "");
        EXPECT_EQ(Requests(), c.requests);
    }
}

TEST_F(MovementScriptTest, NoWalkStartsDuringAFightWhileTheSceneLoadsOrWhenTheRoleMayNotMove)
{
    CorvaGame::FightState::SetFighting(true);
    Movement::AutoFindPathByMapPos(0, 10, 20, false, 701, "");
    Movement::AutoFindPathByNPCID(701, 501);
    EXPECT_EQ(Requests(), "end=0");
    // Each obstacle is lifted before the next is set, so every refusal has a single cause.
    CorvaGame::FightState::SetFighting(false);

    CorvaGame::Managers::Scene()->SetState(CorvaGame::SceneDefine::SceneState::LoadFirstView);
    Movement::AutoFindPathByMapPos(0, 10, 20, false, 701, "");
    Movement::AutoFindPathByNPCID(701, 501);
    EXPECT_EQ(Requests(), "end=0");
    CorvaGame::Managers::Scene()->SetState(CorvaGame::SceneDefine::SceneState::Running);

    // This attribute stops only the walk to an NPC; the walk to a map position below still starts.
    self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_off_active_move, 1);
    Movement::AutoFindPathByNPCID(701, 501);
    EXPECT_EQ(Requests(), "end=0");
    Movement::AutoFindPathByMapPos(0, 10, 20, false, 0, "");
    EXPECT_EQ(Requests(), "StartAutoMove(0, 10, 20, True, True);end=1");
}

TEST_F(MovementScriptTest, StopMoveLeavesAFollowingMemberWalking)
{
    CorvaGame::RoleData& data = *self->Data();
    self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_has_team, 1);
    data.SetIsTeamLeader(false);
    // Confirms the starting point: in a team, not its leader and not away. StopMove then records
    // nothing.
    ASSERT_TRUE(Run("return tostring(CL.IsValidTeamMember())") == "true");
    Movement::StopMove();
    EXPECT_EQ(Requests(), "end=0");
    data.SetIsTempLeaveTeam(true); // away for a while: walks alone
    Movement::StopMove();
    EXPECT_EQ(Requests(), "StopMove(False);end=0");
    data.SetIsTempLeaveTeam(false);
    data.SetIsTeamLeader(true);
    EXPECT_EQ(Run("CL.StopMove() return tostring(GameGeneralScriptUtility.IsValidTeamMember())"), "false");
    EXPECT_EQ(Requests(), "OnStopTeamAutoMove(False);end=0"); // the leader stops the team with it
}

TEST_F(MovementScriptTest, LogicPositionsFallBackToTheOwnRoleAndTheMapAnswersItsSize)
{
    CorvaGame::Role* npc = Roles().CreateRole(CorvaGame::eRoleType::Npc, 3458764513820540929ull);
    ASSERT_NE(npc, nullptr);
    npc->Model()->SetLocalPositionXZ(10.0f, 10.0f);
    const std::string npcX = std::to_string(npc->Model()->LogicPosX());
    // Guards the check below: if the NPC stood at 500 too, a fallback to the own role could not be
    // told from the NPC's own position.
    ASSERT_NE(npcX, "500");
    EXPECT_EQ(
        Run("return table.concat({CL.GetHostLogicX('0'), CL.GetHostLogicZ('0'), CL.GetHostLogicX('abc'),"
            " CL.GetHostLogicX(nil), CL.GetHostLogicX('999'), CL.GetHostLogicX('3458764513820540929'),"
            " CL.GetCurrentMapLogicSizeX(), GameGeneralScriptUtility.GetCurrentMapLogicSizeZ()}, ',')"),
        "500,375,500,500,500," + npcX + ",1000,1000");
    // The flip undoes itself; an extreme z wraps instead of overflowing.
    EXPECT_EQ(Run("return table.concat({CL.ChangeLogicPosZ(0), CL.ChangeLogicPosZ(CL.ChangeLogicPosZ(123)),"
                  " CL.ChangeLogicZToMapZ(999)}, ',')"),
              "999,123,0");
    // 999 + 2147483648 is 2147484647, which wraps to -2147482649 in 32 bits.
    EXPECT_EQ(Movement::ChangeLogicPosZ(INT32_MIN), static_cast<int32_t>(int64_t{999} - INT32_MIN));
    // The map row of the current map, and none for a map the table lacks.
    EXPECT_EQ(Run("return tostring(CL.GetCurrentMapData())"), "nil");
    auto here = std::make_shared<map>();
    here->Id = 0;
    here->Name = "home";
    mapDataPool::Instance().Add(0, here);
    EXPECT_EQ(Run("return CL.GetCurrentMapData().Name"), "home");

    // The role is gone after this, so the pointer is cleared and neither Path() nor Requests() may
    // be called. The own-role fallback now answers 0, the NPC is still found, and z 5 comes back
    // unflipped instead of as 994.
    Roles().DelRole(self);
    self = nullptr;
    EXPECT_EQ(Run("return table.concat({CL.GetHostLogicX('0'), CL.GetHostLogicX('3458764513820540929'),"
                  " CL.GetHostLogicZ('abc'), #CL.GetMoveKeyPoints(), CL.ChangeLogicPosZ(5)}, ',')"),
              "0," + npcX + ",0,0,5");
}

TEST_F(MovementScriptTest, KeyPointsAreEmptyWhileStandingAndPatrolsTakeTheFirstAreaOfTheMap)
{
    EXPECT_EQ(Run("local points = CL.GetMoveKeyPoints() return type(points) .. #points"), "table0");
    // Map 5 has two areas, and the one added first is expected, not the one with the lower id: row
    // 20 with Left 11 comes before row 10 with Left 22.
    for (const auto& [id, mapId, left] :
         {std::tuple{20, 5, 11}, std::tuple{10, 5, 22}, std::tuple{30, 6, 33}})
    {
        auto row = std::make_shared<exp_auto>();
        row->Id = static_cast<uint16_t>(id);
        row->MapId = static_cast<uint16_t>(mapId);
        row->Left = static_cast<uint16_t>(left);
        row->Top = 2;
        row->Width = 3;
        row->Height = 4;
        exp_autoDataPool::Instance().Add(row->Id, row);
    }
    EXPECT_EQ(Run("return tostring(CL.TryStartAutoPatrolByMapId(9))"), "false");
    EXPECT_EQ(Requests(), "end=0");
    EXPECT_EQ(Run("return tostring(CL.TryStartAutoPatrolByMapId(5))"), "true");
    EXPECT_EQ(Requests(), "StartAutoPatrol(5, 11, 2, 3, 4, 0, 0);end=0");
    CorvaGame::FightState::SetFighting(true);
    // A request recorded despite the refusal would show up in the next Requests() text, ahead of
    // the patrol on map 6.
    EXPECT_EQ(Run("return tostring(CL.TryStartAutoPatrolByMapId(5))"), "false");
    CorvaGame::FightState::SetFighting(false);
    // The area comes from the arguments, not the table: Left is 1 here, although the row for map 6
    // has 33.
    EXPECT_EQ(Run("CL.StartAutoPatrolByMapInfo(6, 1, 2, 3, 4) return ''"), "");
    EXPECT_EQ(Requests(), "StartAutoPatrol(6, 1, 2, 3, 4, 0, 0);end=0");
}

} // namespace
