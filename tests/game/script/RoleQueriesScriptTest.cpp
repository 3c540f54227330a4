// The role queries of "CL" against real LuaJIT and the client's own role manager: the id-text rules,
// each query's answer for a found role and for none, the NPC queries' empty roles, and ids above 2^53.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/utility/Logic_define.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/Role.h"
#include "game/role/RoleAttribute.h"
#include "game/role/RoleData.h"
#include "game/role/RoleManager.h"
#include "game/role/RoleModel.h"
#include "game/role/RoleServices.h"
#include "game/script/RoleQueriesScriptAPI.h"
#include "game/world/SceneDefine.h"
#include "game/world/WorldServices.h"
#include "tables/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Role;
using CorvaGame::RoleManager;
using Lookup = CorvaGame::RoleQueriesScriptAPI::Lookup;
using role_attr = CorvaGame::Logic_define::role_attr;
using role_attr_ext = CorvaGame::Logic_define::role_attr_ext;

constexpr uint64_t kSelf = 7;
// Above 2^53: a Lua number cannot hold it.
constexpr uint64_t kOther = 9007199254740993ull;
constexpr uint64_t kNpc = 42;

constexpr const char* kTry = R"lua(
function Try(f, ...)
  local ok, err = pcall(f, ...)
  return ok and "ok" or "error"
end
function Show(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  return table.concat(parts, " ")
end
)lua";

class RoleQueriesScriptTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        ASSERT_NE(CorvaGame::Managers::Role(), nullptr);
        Lua(kTry);
    }
    void TearDown() override
    {
        if (RoleManager* roles = CorvaGame::Managers::Role())
        {
            roles->DeleteAllRole(false);
        }
        MessageBoxTest::TearDown();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
    }

    // Runs the chunk; a load or script error answers "error: " and its text.
    std::string Eval(const std::string& chunk)
    {
        return Lua("local f, e = loadstring([==[" + chunk +
                   "]==]) if not f then return 'error: ' .. e end "
                   "local ok, r = pcall(f) return ok and tostring(r) or 'error: ' .. tostring(r)");
    }
    static RoleManager& Roles() { return *CorvaGame::Managers::Role(); }

    static Role* Make(eRoleType type, uint64_t id, uint16_t templateId, const std::string& name, bool self = false)
    {
        Role* role = self ? Roles().CreateSelf(type, id) : Roles().CreateRole(type, id);
        EXPECT_NE(role, nullptr);
        role->SetTemplateID(templateId);
        role->Data()->SetNickName(name);
        return role;
    }
    static void PlaceAt(Role* role, int x, int z)
    {
        constexpr float tile = CorvaGame::SceneDefine::GRID_SIZE_DISTANCE;
        role->Model()->SetLocalPositionXZ(static_cast<float>(x) * tile, static_cast<float>(z) * tile);
    }
    // The own role "Self" (template 3), the player "Alia" (template 3) and the NPC "Guard" (template 900).
    void MakeRoles()
    {
        self = Make(eRoleType::Player, kSelf, 3, "Self", true);
        other = Make(eRoleType::Player, kOther, 3, "Alia");
        npc = Make(eRoleType::Npc, kNpc, 900, "Guard");
    }

    Role* self = nullptr;
    Role* other = nullptr;
    Role* npc = nullptr;
};

TEST_F(RoleQueriesScriptTest, TheLookupRulesFindTheirRoles)
{
    MakeRoles();
    const std::string otherId = std::to_string(kOther);
    struct Case
    {
        Lookup rule;
        std::string text;
        eRoleType type;
        Role* want;
    };
    const std::vector<Case> cases = {
        {Lookup::OwnZero, "0", eRoleType::Player, self},
        {Lookup::OwnZero, "7", eRoleType::Player, self},
        {Lookup::OwnZero, otherId, eRoleType::Player, other},
        {Lookup::OwnZero, "12", eRoleType::Player, nullptr},
        {Lookup::OwnZero, "", eRoleType::Player, nullptr},
        {Lookup::OwnZero, "-7", eRoleType::Player, nullptr},
        {Lookup::OwnZero, "+7", eRoleType::Player, nullptr},
        {Lookup::OwnZero, " 7", eRoleType::Player, nullptr},
        {Lookup::OwnZero, "7 ", eRoleType::Player, nullptr},
        {Lookup::OwnZero, "0x7", eRoleType::Player, nullptr},
        {Lookup::OwnZero, "18446744073709551616", eRoleType::Player, nullptr},
        {Lookup::OwnZero, "Alia", eRoleType::Player, nullptr},
        {Lookup::Template, "0", eRoleType::Player, self},
        {Lookup::Template, "42", eRoleType::Player, npc},
        {Lookup::Template, "900", eRoleType::Npc, npc},
        {Lookup::Template, "900", eRoleType::Player, nullptr},
        // Template 3 by the low 32 bits of 2^32 + 3; the own role is skipped for players.
        {Lookup::Template, "4294967299", eRoleType::Player, other},
        {Lookup::Template, "3", eRoleType::Pet, nullptr},
        {Lookup::Template, "x3", eRoleType::Player, nullptr},
        {Lookup::Plain, "0", eRoleType::Player, nullptr},
        {Lookup::Plain, "7", eRoleType::Player, self},
        {Lookup::Plain, otherId, eRoleType::Player, other},
        {Lookup::Plain, "7.0", eRoleType::Player, nullptr},
        {Lookup::OthersOnly, "7", eRoleType::Player, nullptr},
        {Lookup::OthersOnly, "0", eRoleType::Player, nullptr},
        {Lookup::OthersOnly, "42", eRoleType::Player, npc},
        {Lookup::NickName, "Alia", eRoleType::Player, other},
        {Lookup::NickName, "Self", eRoleType::Player, self},
        {Lookup::NickName, "alia", eRoleType::Player, nullptr},
        {Lookup::NickName, "", eRoleType::Player, nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CorvaGame::RoleQueriesScriptAPI::FindRole(c.rule, c.text, c.type), c.want)
            << static_cast<int>(c.rule) << " \"" << c.text << "\"";
    }

    // A destroyed role is found by no rule.
    Roles().DelRole(other);
    EXPECT_EQ(CorvaGame::RoleQueriesScriptAPI::FindRole(Lookup::OwnZero, otherId), nullptr);
    EXPECT_EQ(CorvaGame::RoleQueriesScriptAPI::FindRole(Lookup::NickName, "Alia"), nullptr);
}

TEST_F(RoleQueriesScriptTest, WithoutRolesEveryQueryAnswersItsDefault)
{
    EXPECT_EQ(Eval(R"lua(return Show(CL.GetINickName() == '', CL.GetPlayerSelfGUID(), CL.GetSelfTemplateID(),
  CL.GetSelfDyePlanId(0), CL.GetIAttr(0), CL.GetIAttrEx(0) == '', CL.GetDepositGold() == '',
  CL.GetRoleCustomIntData("k"), CL.GetRoleCustomStrData("k") == '', CL.GetRoleNickNameByGuid("0"),
  CL.GetRoleGuidByNickName("Alia"), CL.GetRoleGuidByNickName(nil), CL.GetRoleTemplateID("0"),
  CL.GetRoleType("5"), CL.GetRoleAttr("0", 0), CL.IsPlayerSelf("0"), CL.HasRole("0"), CL.HasRole("x"),
  CL.GetRoleModelID(5), CL.GetRoleColorPlan1(nil), CL.GetRoleColorPlan2(''), CL.GetRoleDistance(nil),
  CL.GetRoleDistance("5")))lua"),
              "true 0 1 0 0 true true -1 true nil nil nil 0 5 0 false false false 0 0 0 0 0");
    EXPECT_EQ(Eval(R"lua(return Show(CL.GetRoleTitleName("0") == '', CL.GetRoleCurrentTitleId("0"),
  CL.GetRoleTitleCount("0"), CL.GetRoleSpouseName("0"), CL.GetRoloMasterName("x"), CL.GetRoloGuildName("0"),
  CL.GetRoloApprenticeName("9"), CL.GetRoleCurDressClothId("0"), CL.GetRoleCurDressWingId("0"),
  CL.GetRoleCurWingLvl("1"), CL.GetRoleCurWingGrade("x"), CL.GetRoleCurWingExp("0"),
  CL.GetMainRoleClothesExpireTimeById(1), CL.GetMainRoleWingsExpireTimeById(1), CL.GetRoleFastPKState()))lua"),
              "true 0 0 未婚 无 无 无 0 0 0 0 0 0 0 false");
}

TEST_F(RoleQueriesScriptTest, TheOwnRoleAndOtherRolesAnswerTheirData)
{
    MakeRoles();
    self->Data()->SetRoleDyeIDPlan1(11);
    self->Data()->SetRoleDyeIDPlan2(12);
    self->Attribute()->Set(role_attr::role_level, 35);
    self->Attribute()->Set(role_attr_ext::role_gold_deposit, int64_t{-1});
    self->Attribute()->Set(role_attr_ext::role_exp, int64_t{-5});
    other->Attribute()->Set(role_attr::role_level, 60);
    other->Model()->CurModelDyeIDPlan1 = 21;
    other->Model()->CurModelDyeIDPlan2 = 22;
    self->Model()->CurModelDyeIDPlan1 = 31;

    EXPECT_EQ(Eval(R"lua(return Show(CL.GetINickName(), CL.GetPlayerSelfGUID(), CL.GetSelfTemplateID(),
  CL.GetSelfDyePlanId(1), CL.GetSelfDyePlanId(2), CL.GetIAttr(0), CL.GetIAttrEx(0), CL.GetDepositGold(),
  CL.GetIAttr(500), CL.GetIAttr(-1), CL.GetIAttrEx(19) == ''))lua"),
              "Self 7 3 11 12 35 -5 18446744073709551615 0 0 true");
    // The other player's id is above 2^53: it crosses as text and as 64-bit userdata.
    EXPECT_EQ(Eval(R"lua(local id = CL.GetRoleGuidByNickName("Alia")
return Show(id, CL.GetRoleNickNameByGuid(id), CL.GetRoleNickNameByGuid("9007199254740992"),
  CL.GetRoleNickNameByGuid("0"), CL.GetRoleTemplateID(id), CL.GetRoleType(id), CL.GetRoleType("42"),
  CL.GetRoleAttr(id, 0), CL.GetRoleAttr("0", 0), CL.GetRoleAttr(id, 500), CL.IsPlayerSelf("7"),
  CL.IsPlayerSelf(id), CL.IsPlayerSelf("0"), CL.HasRole(id), CL.HasRole("7"),
  CL.GetRoleModelID(uint64.new(id)) == CL.GetRoleModelID(uint64.new(id)),
  CL.GetRoleColorPlan1(id), CL.GetRoleColorPlan2(id), CL.GetRoleColorPlan1("7"),
  Try(CL.GetRoleColorPlan1, "x")))lua"),
              "9007199254740993 Alia nil Self 3 0 1 60 35 0 true false false true true true 21 22 0 error");
}

TEST_F(RoleQueriesScriptTest, DistancesAreTheLargerTileDifferenceBetweenOtherRoles)
{
    MakeRoles();
    PlaceAt(other, 10, 10);
    PlaceAt(npc, 13, 5);
    PlaceAt(self, 10, 2);
    EXPECT_EQ(Eval(R"lua(local id = CL.GetRoleGuidByNickName("Alia")
return Show(CL.GetRoleDistance(id, "42"), CL.GetRoleDistance("42", id), CL.GetRoleDistance(id),
  CL.GetRoleDistance("7", id), CL.GetRoleDistance(id, "7"), CL.GetRoleDistance(id, "12"),
  CL.GetRoleDistance("x"), Try(CL.GetRoleDistance, id, "x"), Try(CL.GetRoleDistance, id, '')))lua"),
              "5 5 8 0 0 0 0 error error");
}

TEST_F(RoleQueriesScriptTest, NpcQueriesMakeAnEmptyNpcForAnUnknownId)
{
    MakeRoles();
    npc->Model()->ClothID(0);
    EXPECT_EQ(Eval(R"lua(return Show(CL.HasRole("500"), CL.GetNpcNameByGuid("500"), CL.HasRole("500"),
  CL.GetRoleType("500"), CL.GetNpcNameByGuid("500"), CL.GetNpcNameByGuid("42"), CL.GetNpcTemplateIdByGuid("42"),
  CL.GetNpcNameByGuid(nil), CL.GetNpcIdByGuid(nil), CL.GetNpcTemplateIdByGuid(nil), CL.GetNpcNameByGuid("7"),
  Try(CL.GetNpcTemplateIdByGuid, "7"), Try(CL.GetNpcIdByGuid, "7"), Try(CL.GetNpcNameByGuid, "x"),
  Try(CL.GetNpcIdByGuid, "-1"), Try(CL.GetNpcTemplateIdByGuid, "")))lua"),
              "false  true 1  Guard 900 nil nil nil nil error error error error error");
    EXPECT_EQ(Lua("return CL.GetNpcIdByGuid('42')"), std::to_string(npc->Model()->ModelID()));
    npc->Model()->ClothID(5);
    npc->Data()->SetSpecialNpcTid(4000000000u);
    EXPECT_EQ(Lua("return CL.GetNpcIdByGuid('42')"), "4000000000");
}

TEST_F(RoleQueriesScriptTest, TitlesRelationsClothesAndWingsAreReadFromTheRoleData)
{
    MakeRoles();
    self->Data()->SetTitle(9, 1, "Hero");
    self->Data()->SetCurrentTitle(9);
    other->Data()->SetCurrentTitle(4);
    other->Data()->SetSpouseName("Bo");
    other->Data()->SetGuildName("Owls");
    self->Data()->SetMasterName("Sage");
    self->Data()->SetApprenticeName("Kid");
    EXPECT_EQ(Eval(R"lua(local id = CL.GetRoleGuidByNickName("Alia")
return Show(CL.GetRoleTitleName("0"), CL.GetRoleCurrentTitleId("0"), CL.GetRoleTitleName(id) == '',
  CL.GetRoleCurrentTitleId(id), CL.GetRoleTitleCount(id), CL.GetRoleSpouseName(id), CL.GetRoleSpouseName("0"),
  CL.GetRoloGuildName(id), CL.GetRoloGuildName("0"), CL.GetRoloMasterName("0"), CL.GetRoloMasterName(id),
  CL.GetRoloApprenticeName("7"), CL.GetRoloGuildName("12")))lua"),
              "Hero 9 true 4 0 Bo 未婚 Owls 无 Sage 无 Kid 无");

    // The own role's records, a live role's, and the record kept for an id that has left the scene.
    auto cloth = std::make_shared<CorvaGame::RoleAllClothInfo>();
    cloth->dressed_id = 301;
    cloth->all = {{301, 0}, {302, 60}};
    self->Data()->SetAllClothInfo(cloth);
    self->Data()->UpdateClothExpireTimeInfo(1000);
    auto wing = std::make_shared<CorvaGame::RoleAllWingInfo>();
    *wing = {501, 3, 2, 77, {{501, 30}}};
    self->Data()->SetAllWingInfo(wing);
    self->Data()->UpdateWingExpireTimeInfo(1000);
    Roles().OnObjClothInfoUpdate(888, {401, {}});
    Roles().OnObjWingInfoUpdate(888, {601, 4, 5, 6, {}});
    EXPECT_EQ(Eval(R"lua(return Show(CL.GetRoleCurDressClothId("0"), CL.GetRoleCurDressClothId("7"),
  CL.GetRoleCurDressClothId("888"), CL.GetRoleCurDressClothId("42"), CL.GetMainRoleClothesExpireTimeById(301),
  CL.GetMainRoleClothesExpireTimeById(302), CL.GetMainRoleClothesExpireTimeById(303),
  CL.GetRoleCurDressWingId("0"), CL.GetRoleCurWingLvl("0"), CL.GetRoleCurWingGrade("0"), CL.GetRoleCurWingExp("0"),
  CL.GetRoleCurDressWingId("888"), CL.GetRoleCurWingLvl("888"), CL.GetRoleCurWingGrade("888"),
  CL.GetRoleCurWingExp("888"), CL.GetMainRoleWingsExpireTimeById(501), CL.GetMainRoleWingsExpireTimeById(7)))lua"),
              "301 301 401 0 0 1060 0 501 3 2 77 601 4 5 6 1030 0");
}

// A role's buffs come as a new list of copies in the role's order, the 64-bit host as userdata.
TEST_F(RoleQueriesScriptTest, BuffListsAreNewCopiesInTheRolesOrder)
{
    MakeRoles();
    other->Data()->BuffData().Set(9, {9, 4000000000u, -3, kOther});
    other->Data()->BuffData().Set(2, {2, 5, 7, 0});
    EXPECT_EQ(Eval(R"lua(local id = CL.GetRoleGuidByNickName("Alia")
local buffs = CL.GetRoleNormalBuffByGuid(id)
local b = buffs[1]
return Show(#buffs, b.id, string.format("%d", b.start_time), b.param, tostring(b.host), buffs[2].id,
  #CL.GetRoleNormalBuffByGuid("0"), CL.GetRoleNormalBuffByGuid("12"), CL.GetRoleNormalBuffByGuid("x"),
  Try(function() b.id = 1 end)))lua"),
              "2 9 4000000000 -3 9007199254740993 2 0 nil nil error");
    other->Data()->BuffData().Clear();
    EXPECT_EQ(Eval("return #CL.GetRoleNormalBuffByGuid('9007199254740993')"), "0");
}

// The role table's head picture of a template and the suggested points of the own profession.
TEST_F(RoleQueriesScriptTest, TableQueriesReadTheRoleAndPointRows)
{
    EXPECT_EQ(Eval("return Show(CL.GetRoleHead(3), CL.GetPointDateConfig() == '')"), "1900300010 true");
    auto first = std::make_shared<::role>();
    first->Head = 4000000001u;
    auto second = std::make_shared<::role>();
    second->Head = 17;
    roleDataPool::Instance().Add(3, 1, first);
    roleDataPool::Instance().Add(3, 2, second);
    auto points = std::make_shared<::point>();
    points->Id = 4;
    points->Str = 3;
    points->Int = 1;
    points->Vit = 2;
    points->End = 2;
    points->Agi = 255;
    pointDataPool::Instance().Add(4, points);
    MakeRoles();
    EXPECT_EQ(Eval("return Show(CL.GetRoleHead(3), CL.GetRoleHead(65539), CL.GetRoleHead(4), "
                   "CL.GetPointDateConfig() == '')"),
              "4000000001 1900300010 1900300010 true");
    // The profession is read as a 16-bit key: 65540 is 4.
    self->Attribute()->Set(role_attr::role_job, 65540);
    EXPECT_EQ(Eval("return CL.GetPointDateConfig()"), "3_1_2_2_255");
    self->Attribute()->Set(role_attr::role_job, 5);
    EXPECT_EQ(Eval("return CL.GetPointDateConfig() == ''"), "true");
    roleDataPool::Instance().Clear();
    pointDataPool::Instance().Clear();
}

TEST_F(RoleQueriesScriptTest, TheFastPkFlagIsTheRoleManagers)
{
    EXPECT_EQ(Lua("local before = CL.GetRoleFastPKState() CL.SetRoleFastPKState(true) "
                  "return Show(before, CL.GetRoleFastPKState())"),
              "false true");
    EXPECT_TRUE(Roles().FastPK());
    EXPECT_EQ(Lua("CL.SetRoleFastPKState(false) return Show(CL.GetRoleFastPKState())"), "false");
}

} // namespace
} // namespace CorvaTest
