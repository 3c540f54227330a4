// The role queries of "CL" against real LuaJIT and the client's own role manager: the id-text rules,
// each query's answer for a found role and for none, the NPC queries' empty roles, and ids above 2^53.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/utility/Logic_define.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/RoleServices.h"
#include "game/role/RoleUpdates.h"
#include "game/script/RoleQueriesScriptAPI.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/WorldServices.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/fixtures/IntegerTextCases.h"
#include "tests/game/script/ScriptValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <source_location>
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

// Small enough to stand in the scripts as a plain literal, '7'. The tests also use it to show
// which queries refuse the own role when it is named by its id instead of by '0'.
constexpr uint64_t kSelf = 7;
// Above 2^53: a Lua number cannot hold it.
constexpr uint64_t kOther = 9007199254740993ull;
constexpr uint64_t kNpc = 42;

// Try reduces a call to "ok" or "error", so a test checks that an error is raised without
// depending on its text. Show counts its arguments with select("#"), so nils in the middle or at
// the end are printed too: Show(nil, 0) gives "nil 0". The inner parentheses cut select's results
// to one value. Both are globals, so every later chunk of the test can call them.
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

// The fixture's Lua state lasts for the whole test: a global set by one Eval can be read by the
// next, which the held-list tests rely on. No roles exist until a test calls MakeRoles, so a test
// can also check the answers without them.
class RoleQueriesScriptTest : public MessageBoxTest
{
protected:
    // The services are registered before StartBoxes, and the role manager is asked for after it.
    // ASSERT_NO_FATAL_FAILURE is needed because a fatal failure inside a helper returns from the
    // helper alone; the wrapper makes SetUp stop as well.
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
        // GoogleTest runs TearDown even when SetUp stopped early, so the manager may be absent
        // here, unlike in Roles(), which dereferences it unchecked. The roles go while the manager
        // is still reachable, before the base class tears down the rest.
        if (RoleManager* roles = CorvaGame::Managers::Role())
        {
            roles->DeleteAllRole(false);
        }
        MessageBoxTest::TearDown();
        // The pools are process-wide singletons, so rows left in them would reach later tests and
        // spoil those that expect an answer for a missing row. The point pool is not in this list:
        // the one test that fills it clears it itself.
        roleDataPool::Instance().Clear();
        itemDataPool::Instance().Clear();
        item_equipDataPool::Instance().Clear();
        role_extraDataPool::Instance().Clear();
        AvatarModelConfigDataPool::Instance().Clear();
        RoleAnimConfigDataPool::Instance().Clear();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
    }

    // Runs the chunk; a load or script error answers "error: " and its text.
    std::string Eval(const std::string& chunk)
    {
        // The chunk is quoted with level-two long brackets, so it may hold quotes, line breaks and
        // "]]", but not "]==]". It is compiled inside Lua, so a syntax error comes back as text
        // instead of failing the outer call. Just the first returned value survives, through
        // tostring: several values need Show, and a chunk without a return answers "nil".
        return Lua("local f, e = loadstring([==[" + chunk +
                   "]==]) if not f then return 'error: ' .. e end "
                   "local ok, r = pcall(f) return ok and tostring(r) or 'error: ' .. tostring(r)");
    }
    // Runs `statements` through Eval, then checks each expression's text, naming the one that differs.
    void ExpectValues(const std::string& statements, const std::vector<CorvaTest::ScriptValue>& values,
                      std::source_location where = std::source_location::current())
    {
        // Statements and expressions form one chunk, so a local declared in the statements, such
        // as `id`, can be used by the expressions. The default for `where` is evaluated at the
        // caller, so a failure points to the test's own line. The namespace is spelled out because
        // the plain name would find this member.
        CorvaTest::ExpectValues(Eval(CorvaTest::ValuesChunk(statements, values)), values, where);
    }
    static RoleManager& Roles() { return *CorvaGame::Managers::Role(); }

    // The role belongs to the role manager, and the pointer returned is borrowed: it must not be
    // used after DelRole or DeleteAllRole. With `self` true the role becomes the one that '0'
    // names in the own-role queries.
    static Role* Make(eRoleType type, uint64_t id, uint16_t templateId, const std::string& name,
                      bool self = false)
    {
        Role* role = self ? Roles().CreateSelf(type, id) : Roles().CreateRole(type, id);
        EXPECT_NE(role, nullptr);
        role->SetTemplateID(templateId);
        role->Data()->SetNickName(name);
        return role;
    }
    static void PlaceAt(Role* role, int x, int z)
    {
        // Positions are given in tiles and scaled to model units, so a test can state its
        // distances in whole tiles: x 10 becomes 10 times GRID_SIZE_DISTANCE.
        constexpr float tile = CorvaGame::SceneDefine::GRID_SIZE_DISTANCE;
        role->Model()->SetLocalPositionXZ(static_cast<float>(x) * tile, static_cast<float>(z) * tile);
    }
    // The own role "Self" (template 3), the player "Alia" (template 3) and the NPC "Guard" (template 900).
    void MakeRoles()
    {
        // The own role and Alia share template 3 on purpose: a template search for players then
        // has two candidates, and the lookup test can tell whether the own one is passed over.
        self = Make(eRoleType::Player, kSelf, 3, "Self", true);
        other = Make(eRoleType::Player, kOther, 3, "Alia");
        npc = Make(eRoleType::Npc, kNpc, 900, "Guard");
    }

    // Borrowed pointers, null until MakeRoles runs. They dangle once a test deletes the roles, so
    // the tests that do so go on with ids and Lua values alone.
    Role* self = nullptr;
    Role* other = nullptr;
    Role* npc = nullptr;
};

// A GUID text is read as the runtime reads an unsigned 64-bit number.
TEST(RoleQueriesParseGuidTest, TheRuntimesIntegerFormsAreRead)
{
    for (const IntegerTextCase& c : IntegerTextCases())
    {
        const std::optional<uint64_t> id = CorvaGame::RoleQueriesScriptAPI::ParseGuid(c.text);
        EXPECT_EQ(id.has_value(), c.read) << '"' << c.text << '"';
        if (id)
        {
            // The case table's value is cast to compare it as the unsigned id. It is looked at
            // just for texts that were read; for the others the check above has already settled
            // the case.
            EXPECT_EQ(*id, static_cast<uint64_t>(c.value)) << '"' << c.text << '"';
        }
    }
    // The edges of the unsigned range: a minus sign is accepted for zero but not for one, and
    // 2^64, one past the largest id, is refused instead of wrapping round to 0.
    EXPECT_EQ(CorvaGame::RoleQueriesScriptAPI::ParseGuid("-0"), 0u);
    EXPECT_EQ(CorvaGame::RoleQueriesScriptAPI::ParseGuid("-1"), std::nullopt);
    EXPECT_EQ(CorvaGame::RoleQueriesScriptAPI::ParseGuid("18446744073709551616"), std::nullopt);
}

TEST_F(RoleQueriesScriptTest, TheLookupRulesFindTheirRoles)
{
    MakeRoles();
    const std::string otherId = std::to_string(kOther);
    // One lookup: `type` is the kind of role a template number is searched among, and `want` is
    // null where nothing may be found. The wanted pointers are compared by identity, so finding
    // another role of the same template fails.
    struct Case
    {
        Lookup rule;
        std::string text;
        eRoleType type;
        Role* want;
    };
    // The text "0" separates the rules: OwnZero and Template answer the own role, Plain and
    // OthersOnly nothing. Template tries the text as an id first, so "42" finds the NPC although
    // players are asked for. "900" is no role's id, so it counts as a template and needs the
    // matching type. OthersOnly refuses "7", the own id, where Plain accepts it. Nicknames are
    // compared with case, and an empty one matches no role.
    const std::vector<Case> cases = {
        {Lookup::OwnZero, "0", eRoleType::Player, self},
        {Lookup::OwnZero, "7", eRoleType::Player, self},
        {Lookup::OwnZero, otherId, eRoleType::Player, other},
        {Lookup::OwnZero, "12", eRoleType::Player, nullptr},
        {Lookup::OwnZero, "", eRoleType::Player, nullptr},
        {Lookup::OwnZero, "-7", eRoleType::Player, nullptr},
        // The id is read as the runtime reads a number: a sign and white space round it are allowed.
        {Lookup::OwnZero, "+7", eRoleType::Player, self},
        {Lookup::OwnZero, " 7", eRoleType::Player, self},
        {Lookup::OwnZero, "7 ", eRoleType::Player, self},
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
        // All cases share this check, so the message adds the rule's number and the text to show
        // which one failed.
        EXPECT_EQ(CorvaGame::RoleQueriesScriptAPI::FindRole(c.rule, c.text, c.type), c.want)
            << static_cast<int>(c.rule) << " \"" << c.text << "\"";
    }

    // A destroyed role is found by no rule.
    Roles().DelRole(other);
    // One check by id and one by nickname: the deleted role has to be gone from both ways of
    // searching. The type argument is left at its default, and `other` itself is no longer
    // touched.
    EXPECT_EQ(CorvaGame::RoleQueriesScriptAPI::FindRole(Lookup::OwnZero, otherId), nullptr);
    EXPECT_EQ(CorvaGame::RoleQueriesScriptAPI::FindRole(Lookup::NickName, "Alia"), nullptr);
}

TEST_F(RoleQueriesScriptTest, WithoutRolesEveryQueryAnswersItsDefault)
{
    // MakeRoles is not called here. The defaults are not all zero or empty: the own template
    // answers 1, a custom integer -1, and the type for '5' is 5, where a found player gives 0 and
    // an NPC 1. Nickname and GUID lookups answer nil, not ''. Empty texts are compared inside Lua,
    // so that nil cannot pass for ''.
    ExpectValues("", {{"CL.GetINickName() == ''", "true"},
                      {"CL.GetPlayerSelfGUID()", "0"},
                      {"CL.GetSelfTemplateID()", "1"},
                      {"CL.GetSelfDyePlanId(0)", "0"},
                      {"CL.GetIAttr(0)", "0"},
                      {"CL.GetIAttrEx(0) == ''", "true"},
                      {"CL.GetDepositGold() == ''", "true"},
                      {"CL.GetRoleCustomIntData('k')", "-1"},
                      {"CL.GetRoleCustomStrData('k') == ''", "true"},
                      {"CL.GetRoleNickNameByGuid('0')", "nil"},
                      {"CL.GetRoleGuidByNickName('Alia')", "nil"},
                      {"CL.GetRoleGuidByNickName(nil)", "nil"},
                      {"CL.GetRoleTemplateID('0')", "0"},
                      {"CL.GetRoleType('5'):ToInt()", "5"},
                      {"CL.GetRoleAttr('0', 0)", "0"},
                      {"CL.IsPlayerSelf('0')", "false"},
                      {"CL.HasRole('0')", "false"},
                      {"CL.HasRole('x')", "false"},
                      {"CL.GetRoleModelID(5)", "0"},
                      {"CL.GetRoleColorPlan1(nil)", "0"},
                      {"CL.GetRoleColorPlan2('')", "0"},
                      {"CL.GetRoleDistance(nil)", "0"},
                      {"CL.GetRoleDistance('5')", "0"}});
    // Relation names fall back to a display word, "未婚" for the spouse and "无" for the others, and
    // never to nil or ''. A malformed id such as 'x' takes the same fallback in these queries and
    // raises no error.
    ExpectValues("", {{"CL.GetRoleTitleName('0') == ''", "true"},
                      {"CL.GetRoleCurrentTitleId('0')", "0"},
                      {"CL.GetRoleTitleCount('0')", "0"},
                      {"CL.GetRoleSpouseName('0')", "未婚"},
                      {"CL.GetRoloMasterName('x')", "无"},
                      {"CL.GetRoloGuildName('0')", "无"},
                      {"CL.GetRoloApprenticeName('9')", "无"},
                      {"CL.GetRoleCurDressClothId('0')", "0"},
                      {"CL.GetRoleCurDressWingId('0')", "0"},
                      {"CL.GetRoleCurWingLvl('1')", "0"},
                      {"CL.GetRoleCurWingGrade('x')", "0"},
                      {"CL.GetRoleCurWingExp('0')", "0"},
                      {"CL.GetMainRoleClothesExpireTimeById(1)", "0"},
                      {"CL.GetMainRoleWingsExpireTimeById(1)", "0"},
                      {"CL.GetRoleFastPKState()", "false"}});
}

// As a double, 9007199254740993 would round to 9007199254740992. Asking for the nickname of that
// lower id must therefore give nil; an id that had passed through a Lua number would find nobody
// under its true value.
TEST_F(RoleQueriesScriptTest, TheOwnRoleAndOtherRolesAnswerTheirData)
{
    MakeRoles();
    // Dye plans live in two places: GetSelfDyePlanId reads the role data (11 and 12), while
    // GetRoleColorPlan1 and GetRoleColorPlan2 read the model (21 and 22). Different numbers keep a
    // query that reads the wrong place from passing.
    self->Data()->SetRoleDyeIDPlan1(11);
    self->Data()->SetRoleDyeIDPlan2(12);
    self->Attribute()->Set(role_attr::role_level, 35);
    // The two negative values show how each query reads its 64 bits: the deposit is printed
    // unsigned, so -1 becomes 18446744073709551615, while the experience keeps its sign and prints
    // -5.
    self->Attribute()->Set(role_attr_ext::role_gold_deposit, int64_t{-1});
    self->Attribute()->Set(role_attr_ext::role_exp, int64_t{-5});
    other->Attribute()->Set(role_attr::role_level, 60);
    other->Model()->CurModelDyeIDPlan1 = 21;
    other->Model()->CurModelDyeIDPlan2 = 22;
    // The own model gets a dye so that the 0 expected from GetRoleColorPlan1('7') means something:
    // the colour queries do not answer for the own role, even though it has a value.
    self->Model()->CurModelDyeIDPlan1 = 31;

    // The last three calls use attribute indexes with nothing to read, 500, -1 and 19: the integer
    // query answers 0 and the extended one ''.
    EXPECT_EQ(Eval(R"lua(return Show(CL.GetINickName(), CL.GetPlayerSelfGUID(), CL.GetSelfTemplateID(),
  CL.GetSelfDyePlanId(1), CL.GetSelfDyePlanId(2), CL.GetIAttr(0), CL.GetIAttrEx(0), CL.GetDepositGold(),
  CL.GetIAttr(500), CL.GetIAttr(-1), CL.GetIAttrEx(19) == ''))lua"),
              "Self 7 3 11 12 35 -5 18446744073709551615 0 0 true");
    // The other player's id is above 2^53: it crosses as text and as 64-bit userdata.
    ExpectValues(R"lua(local id = CL.GetRoleGuidByNickName("Alia"))lua",
                 {{"id", "9007199254740993"},
                  {"CL.GetRoleNickNameByGuid(id)", "Alia"},
                  {"CL.GetRoleNickNameByGuid('9007199254740992')", "nil"},
                  {"CL.GetRoleNickNameByGuid('0')", "Self"},
                  {"CL.GetRoleTemplateID(id)", "3"},
                  {"CL.GetRoleType(id):ToInt()", "0"},
                  {"CL.GetRoleType('42'):ToInt()", "1"},
                  {"CL.GetRoleAttr(id, 0)", "60"},
                  {"CL.GetRoleAttr('0', 0)", "35"},
                  {"CL.GetRoleAttr(id, 500)", "0"},
                  {"CL.IsPlayerSelf('7')", "true"},
                  {"CL.IsPlayerSelf(id)", "false"},
                  {"CL.IsPlayerSelf('0')", "false"},
                  {"CL.HasRole(id)", "true"},
                  {"CL.HasRole('7')", "true"},
                  {"CL.GetRoleModelID(uint64.new(id)) == CL.GetRoleModelID(uint64.new(id))", "true"},
                  {"CL.GetRoleColorPlan1(id)", "21"},
                  {"CL.GetRoleColorPlan2(id)", "22"},
                  {"CL.GetRoleColorPlan1('7')", "0"},
                  {"Try(CL.GetRoleColorPlan1, 'x')", "error"}});
}

TEST_F(RoleQueriesScriptTest, DistancesAreTheLargerTileDifferenceBetweenOtherRoles)
{
    MakeRoles();
    // Alia at (10, 10) and the NPC at (13, 5) differ by 3 and 5 tiles, so their distance is 5, not
    // a sum or a diagonal. The own role at (10, 2) is 0 and 8 away from Alia, which gives 8.
    PlaceAt(other, 10, 10);
    PlaceAt(npc, 13, 5);
    PlaceAt(self, 10, 2);
    // With a single id the distance is measured to the own role. Naming the own role as "7" on
    // either side answers 0, as does an unknown "12". A malformed id is 0 when it stands alone,
    // but as the second argument "x" and '' raise an error.
    EXPECT_EQ(Eval(R"lua(local id = CL.GetRoleGuidByNickName("Alia")
return Show(CL.GetRoleDistance(id, "42"), CL.GetRoleDistance("42", id), CL.GetRoleDistance(id),
  CL.GetRoleDistance("7", id), CL.GetRoleDistance(id, "7"), CL.GetRoleDistance(id, "12"),
  CL.GetRoleDistance("x"), Try(CL.GetRoleDistance, id, "x"), Try(CL.GetRoleDistance, id, '')))lua"),
              "5 5 8 0 0 0 0 error error");
}

TEST_F(RoleQueriesScriptTest, NpcQueriesMakeAnEmptyNpcForAnUnknownId)
{
    MakeRoles();
    // With cloth 0 and no special template, GetNpcIdByGuid answers the model's id. This is the
    // starting point for the switch made at the end of the test.
    npc->Model()->ClothID(0);
    // The order of these rows matters: the name query itself creates the NPC, so HasRole('500') is
    // false before it and true after it. For '7', which is a player, the name is nil, while the
    // template and id queries raise an error. A nil id answers nil in all three, but unreadable
    // text is an error.
    ExpectValues("", {{"CL.HasRole('500')", "false"},
                      {"CL.GetNpcNameByGuid('500')", ""},
                      {"CL.HasRole('500')", "true"},
                      {"CL.GetRoleType('500'):ToInt()", "1"},
                      {"CL.GetNpcNameByGuid('500')", ""},
                      {"CL.GetNpcNameByGuid('42')", "Guard"},
                      {"CL.GetNpcTemplateIdByGuid('42')", "900"},
                      {"CL.GetNpcNameByGuid(nil)", "nil"},
                      {"CL.GetNpcIdByGuid(nil)", "nil"},
                      {"CL.GetNpcTemplateIdByGuid(nil)", "nil"},
                      {"CL.GetNpcNameByGuid('7')", "nil"},
                      {"Try(CL.GetNpcTemplateIdByGuid, '7')", "error"},
                      {"Try(CL.GetNpcIdByGuid, '7')", "error"},
                      {"Try(CL.GetNpcNameByGuid, 'x')", "error"},
                      {"Try(CL.GetNpcIdByGuid, '-1')", "error"},
                      {"Try(CL.GetNpcTemplateIdByGuid, '')", "error"}});
    EXPECT_EQ(Lua("return CL.GetNpcIdByGuid('42')"), std::to_string(npc->Model()->ModelID()));
    // Once the NPC has a cloth and a special template id, that id is answered in place of the
    // model's. 4000000000 does not fit a signed 32-bit integer, so a signed reading would show up
    // as a negative number.
    npc->Model()->ClothID(5);
    npc->Data()->SetSpecialNpcTid(4000000000u);
    EXPECT_EQ(Lua("return CL.GetNpcIdByGuid('42')"), "4000000000");
}

TEST_F(RoleQueriesScriptTest, TitlesRelationsClothesAndWingsAreReadFromTheRoleData)
{
    MakeRoles();
    // The own role has both a stored title 9 and 9 as its current one, so the name can be found.
    // Alia gets just the current id 4 with no such title: the id is still answered, with an empty
    // name and a count of 0.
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
    // The entries hold an id and a remaining time. 301 has 0, which stays 0 as an expiry and so
    // looks the same to a script as the cloth 303 that is not owned.
    cloth->all = {{301, 0}, {302, 60}};
    self->Data()->SetAllClothInfo(cloth);
    // This turns remaining times into expiry times from the given now: 302 has 60 left at 1000 and
    // expires at 1060. It works on the record set just before, so the two calls cannot be swapped.
    // The wing below gives 1000 + 30 = 1030 in the same way.
    self->Data()->UpdateClothExpireTimeInfo(1000);
    // The values in order are the worn wing, level, grade, experience and the owned wings. All
    // differ, so a query that reads a neighbouring field cannot pass.
    auto wing = std::make_shared<CorvaGame::RoleAllWingInfo>();
    *wing = {501, 3, 2, 77, {{501, 30}}};
    self->Data()->SetAllWingInfo(wing);
    self->Data()->UpdateWingExpireTimeInfo(1000);
    // No role was ever made for 888, so its records stay with the manager, and the same queries
    // answer from there. The NPC 42 is the opposite case: a live role without a record, which
    // answers 0.
    Roles().OnObjClothInfoUpdate(888, {401, {}});
    Roles().OnObjWingInfoUpdate(888, {601, 4, 5, 6, {}});
    ExpectValues("", {{"CL.GetRoleCurDressClothId('0')", "301"},
                      {"CL.GetRoleCurDressClothId('7')", "301"},
                      {"CL.GetRoleCurDressClothId('888')", "401"},
                      {"CL.GetRoleCurDressClothId('42')", "0"},
                      {"CL.GetMainRoleClothesExpireTimeById(301)", "0"},
                      {"CL.GetMainRoleClothesExpireTimeById(302)", "1060"},
                      {"CL.GetMainRoleClothesExpireTimeById(303)", "0"},
                      {"CL.GetRoleCurDressWingId('0')", "501"},
                      {"CL.GetRoleCurWingLvl('0')", "3"},
                      {"CL.GetRoleCurWingGrade('0')", "2"},
                      {"CL.GetRoleCurWingExp('0')", "77"},
                      {"CL.GetRoleCurDressWingId('888')", "601"},
                      {"CL.GetRoleCurWingLvl('888')", "4"},
                      {"CL.GetRoleCurWingGrade('888')", "5"},
                      {"CL.GetRoleCurWingExp('888')", "6"},
                      {"CL.GetMainRoleWingsExpireTimeById(501)", "1030"},
                      {"CL.GetMainRoleWingsExpireTimeById(7)", "0"}});
}

// A role's buffs come as a new list of copies in the role's order, the 64-bit host as userdata.
TEST_F(RoleQueriesScriptTest, BuffListsAreNewCopiesInTheRolesOrder)
{
    MakeRoles();
    // Buff 9 is set before buff 2 and must come first, so the list is not sorted by id. The start
    // time lies above the signed 32-bit range, the parameter is negative and the host needs more
    // than 53 bits, so a wrong conversion of any of them shows.
    other->Data()->BuffData().Set(9, {9, 4000000000u, -3, kOther});
    other->Data()->BuffData().Set(2, {2, 5, 7, 0});
    EXPECT_EQ(Eval(R"lua(local id = CL.GetRoleGuidByNickName("Alia")
local buffs = CL.GetRoleNormalBuffByGuid(id)
local b = buffs[1]
return Show(#buffs, b.id, string.format("%d", b.start_time), b.param, tostring(b.host), buffs[2].id,
  #CL.GetRoleNormalBuffByGuid("0"), CL.GetRoleNormalBuffByGuid("12"), CL.GetRoleNormalBuffByGuid("x"),
  Try(function() b.id = 1 end)))lua"),
              "2 9 4000000000 -3 9007199254740993 2 0 nil nil error");
    // A role without buffs gives an empty list, as "0" did above. Nil is kept for an id that names
    // no role or cannot be read.
    other->Data()->BuffData().Clear();
    EXPECT_EQ(Eval("return #CL.GetRoleNormalBuffByGuid('9007199254740993')"), "0");
}

// The role table's head picture of a template and the suggested points of the own profession.
TEST_F(RoleQueriesScriptTest, TableQueriesReadTheRoleAndPointRows)
{
    // Before any row exists, the head picture already has a fixed fallback, 1900300010, while the
    // point query answers ''.
    EXPECT_EQ(Eval("return Show(CL.GetRoleHead(3), CL.GetPointDateConfig() == '')"), "1900300010 true");
    auto first = std::make_shared<::role>();
    first->Head = 4000000001u;
    auto second = std::make_shared<::role>();
    second->Head = 17;
    // Template 3 has two rows, told apart by the second key. The one under 1 must be answered, so
    // 17 may not appear.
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
    // 65539 is 65536 + 3. It gives the fallback picture, so the template is not cut to 16 bits and
    // taken for 3. The point text is still empty because no profession with a row has been set
    // yet.
    EXPECT_EQ(Eval("return Show(CL.GetRoleHead(3), CL.GetRoleHead(65539), CL.GetRoleHead(4), "
                   "CL.GetPointDateConfig() == '')"),
              "4000000001 1900300010 1900300010 true");
    // The profession is read as a 16-bit key: 65540 is 4.
    self->Attribute()->Set(role_attr::role_job, 65540);
    // The point row's numbers are joined by underscores, starting with Str and Int and ending with
    // Agi. Profession 5 below has no row and answers '' again.
    EXPECT_EQ(Eval("return CL.GetPointDateConfig()"), "3_1_2_2_255");
    self->Attribute()->Set(role_attr::role_job, 5);
    EXPECT_EQ(Eval("return CL.GetPointDateConfig() == ''"), "true");
    roleDataPool::Instance().Clear();
    pointDataPool::Instance().Clear();
}

TEST_F(RoleQueriesScriptTest, TheFastPkFlagIsTheRoleManagers)
{
    // The old value is read in the same chunk before the set, so the test sees the flag change and
    // not just its final state. The check on the manager afterwards shows that the script wrote
    // the shared flag, not a copy on the script side.
    EXPECT_EQ(Lua("local before = CL.GetRoleFastPKState() CL.SetRoleFastPKState(true) "
                  "return Show(before, CL.GetRoleFastPKState())"),
              "false true");
    EXPECT_TRUE(Roles().FastPK());
    EXPECT_EQ(Lua("CL.SetRoleFastPKState(false) return Show(CL.GetRoleFastPKState())"), "false");
}

TEST_F(RoleQueriesScriptTest, WithoutTheirRoleTheListsAndLevelRowsAreNil)
{
    // A row for level 5 exists, yet the query answers nil: without the own role the table is not
    // consulted for the script.
    auto row = std::make_shared<::role_extra>();
    row->Level = 5;
    role_extraDataPool::Instance().Add(5, row);
    EXPECT_EQ(
        Eval(R"lua(return Show(CL.GetActivity7TodayTimestamp(), CL.GetTitleList("0"), CL.GetTitleList("7"),
  CL.GetMenorBriefInfo(true), CL.GetMenorBriefInfo(false), CL.GetRoleAllClothesInfo("0"),
  CL.GetRoleAllWingInfo("0"), CL.GetLevelExperience(5)))lua"),
        "0 nil nil nil nil nil nil nil");
    MakeRoles();
    // With the roles made, the own title list and both mentor lists are empty instead of nil. "7"
    // still gives nil for titles although it is the own id. Clothes and wings stay nil because no
    // record has been set, which differs from a record with no entries.
    EXPECT_EQ(
        Eval(R"lua(return Show(CL.GetActivity7TodayTimestamp(), #CL.GetTitleList("0"), CL.GetTitleList("7"),
  CL.GetTitleList("12"), CL.GetTitleList("x"), #CL.GetMenorBriefInfo(true), #CL.GetMenorBriefInfo(false),
  CL.GetRoleAllClothesInfo("0"), CL.GetRoleAllWingInfo("42"), CL.GetRoleAllClothesInfo("x")))lua"),
        "0 0 nil nil nil 0 0 nil nil nil");
}

TEST_F(RoleQueriesScriptTest, TheSevenDayStampIsTheOwnRolesAsText)
{
    MakeRoles();
    // One integer entry "sevenday_today" = 2 and no text entries, little-endian.
    const std::string name = "sevenday_today";
    // A 16-bit count of integer entries, the name's length as 32 bits (14), the name, the value 2
    // as 32 bits and a 16-bit count of 0 text entries: 2 + 4 + 14 + 4 + 2 = 26 bytes. The length
    // fits in its low byte, so the other three are written as zeros.
    std::vector<uint8_t> bytes = {1, 0, static_cast<uint8_t>(name.size()), 0, 0, 0};
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), {2, 0, 0, 0, 0, 0});
    auto ack = NetworkProtocol::PlayerCustomAck::Create();
    ack->info = NetworkProtocol::CUSTOM_INFO::Create();
    ack->info->num = static_cast<uint16_t>(bytes.size());
    ack->info->buf = bytes;
    self->Data()->OnRecv_PlayerCustomAck(*ack);
    // Without this the comparison below would also pass when the entry had not been read, with "0"
    // on both sides.
    ASSERT_NE(self->Data()->Activity7TodayTimestamp(), 0);
    EXPECT_EQ(Lua("return CL.GetActivity7TodayTimestamp()"),
              std::to_string(self->Data()->Activity7TodayTimestamp()));
}

// Titles: the own role only through "0", other roles by their id; the rows are the game's own, so a
// script's write is the row's.
TEST_F(RoleQueriesScriptTest, TitleListsAreTheRolesOwnRows)
{
    MakeRoles();
    const auto titled = [](uint16_t id, const std::string& name, uint64_t pic)
    {
        auto row = std::make_shared<::title>();
        row->Id = id;
        row->Name = name;
        row->Pic = pic;
        return std::shared_ptr<const ::title>(row);
    };
    // The titles are given as 9 then 3 and must come out in that order. The first picture number
    // needs more than 53 bits, so it has to reach the script as a 64-bit value.
    self->Data()->SetTitleList({titled(9, "Hero", kOther), titled(3, "Scout", 0)});
    other->Data()->SetTitleList({titled(4, "Owl", 1)});
    EXPECT_EQ(Eval(R"lua(local own = CL.GetTitleList("0")
local id = CL.GetRoleGuidByNickName("Alia")
local theirs = CL.GetTitleList(id)
return Show(#own, own[1].Id, own[1].Name, tostring(own[1].Pic), own[2].Name, CL.GetTitleList("7"), #theirs,
  theirs[1].Name, CL.GetRoleTitleCount("0"), Try(function() own[1].Name = "Zero" end), own[1].Name))lua"),
              "2 9 Hero 9007199254740993 Scout nil 1 Owl 2 ok Zero");
}

// A list a script holds keeps the entries it had when the role data replaces or clears its lists, and
// when the role itself is gone; the title list is the role's own, refilled in place, so a held one
// follows it (emptied here).
TEST_F(RoleQueriesScriptTest, AListHeldByAScriptKeepsItsOldEntries)
{
    MakeRoles();
    // The fields are guid, sn, name, role, job, level, offline_state and fight_value, the order in
    // which the script prints them below. The guid and sn are large enough to expose a rounded or
    // signed conversion.
    self->Data()->SetMasterInfo({{kOther, 4000000000u, "Sage", 1, 2, 90, 1, 12345}});
    self->Data()->SetApprenticeInfo({{5, 1, "Kid", 2, 3, 10, 0, 7}, {6, 2, "Pip", 1, 1, 11, 1, 8}});
    auto first = std::make_shared<::title>();
    first->Id = 9;
    first->Name = "Hero";
    self->Data()->SetTitleList({first});
    auto cloth = std::make_shared<CorvaGame::RoleAllClothInfo>();
    *cloth = {301, {{301, 0}, {302, 60}}};
    self->Data()->SetAllClothInfo(cloth);
    // The lists go into globals, so they stay alive in the Lua state after this chunk ends. The
    // mentor entries are read only: the write to the level has to fail.
    EXPECT_EQ(Eval(R"lua(HeldMasters = CL.GetMenorBriefInfo(true)
HeldKids = CL.GetMenorBriefInfo(false)
HeldTitles = CL.GetTitleList("0")
HeldClothes = CL.GetRoleAllClothesInfo("0")
local m = HeldMasters[1]
return Show(#HeldMasters, tostring(m.guid), string.format("%d", m.sn), m.name, m.role, m.job, m.level,
  m.offline_state, m.fight_value, #HeldKids, HeldKids[2].name, Try(function() m.level = 1 end)))lua"),
              "1 9007199254740993 4000000000 Sage 1 2 90 1 12345 2 Pip error");

    // From here the role's lists are replaced while the script still holds the old ones. The
    // clothes get a new record object; editing the old one would change what the script holds and
    // defeat the test.
    self->Data()->SetMasterInfo({{1, 1, "New", 0, 0, 1, 0, 0}});
    self->Data()->SetApprenticeInfo({});
    self->Data()->SetTitleList({});
    auto newer = std::make_shared<CorvaGame::RoleAllClothInfo>();
    *newer = {0, {}};
    self->Data()->SetAllClothInfo(newer);
    // The test drops its own references, so the old cloth record and title row cannot survive
    // merely because this function still points to them.
    cloth.reset();
    first.reset();
    // The full collection comes first, so a held entry that nothing really keeps alive would be
    // gone before it is read. The text is kept in a variable because the same reading is repeated
    // after the roles are deleted.
    const std::string read = R"lua(collectgarbage() return Show(HeldMasters[1].name, HeldMasters[1].level,
  HeldKids[1].name, HeldKids[2].fight_value, tostring(HeldTitles[1]), HeldClothes[2].id, HeldClothes[2].last_time))lua";
    EXPECT_EQ(Eval(read), "Sage 90 Kid 8 nil 302 60");
    EXPECT_EQ(Eval(R"lua(return Show(CL.GetMenorBriefInfo(true)[1].name, #CL.GetMenorBriefInfo(false),
  #CL.GetTitleList("0"), #CL.GetRoleAllClothesInfo("0")))lua"),
              "New 0 0 0");

    // The role pointers are dead after this, so the last checks go through Lua alone: held entries
    // read as before, while new queries find no own role and answer nil.
    Roles().DeleteAllRole(false);
    EXPECT_EQ(Eval(read), "Sage 90 Kid 8 nil 302 60");
    EXPECT_EQ(Eval("return Show(CL.GetMenorBriefInfo(true), CL.GetTitleList('0'))"), "nil nil");
}

// The title notice clears and refills the own role's list: a list taken before it shows the new titles,
// and is the same object as a later one; the master list, replaced whole, is handed as it is.
TEST_F(RoleQueriesScriptTest, AHeldTitleListFollowsTheTitleNotice)
{
    MakeRoles();
    const auto notice = [](std::vector<uint16_t> ids)
    {
        auto titles = NetworkProtocol::RoleTitleInfoNtf::Create();
        // The first id becomes the current title, or 0 when there are none, and `num` has to match
        // the number of entries added below. The notice goes straight to its handler, so no
        // network step is needed.
        titles->cur_title_id = ids.empty() ? 0 : ids.front();
        titles->num = static_cast<uint16_t>(ids.size());
        for (uint16_t id : ids)
        {
            auto info = NetworkProtocol::TITLE_INFO::Create();
            info->id = id;
            info->name = "t" + std::to_string(id);
            titles->title_infos.push_back(std::move(info));
        }
        CorvaGame::RoleUpdates::OnRecv_RoleTitleInfoNtf(*titles);
    };
    EXPECT_EQ(Eval(R"lua(HeldTitles = CL.GetTitleList("0") HeldMasters = CL.GetMenorBriefInfo(true)
return Show(#HeldTitles, rawequal(HeldMasters, CL.GetMenorBriefInfo(true))))lua"),
              "0 true");
    // The held list was empty when it was taken and now has two entries, whose names are those
    // sent in the notice.
    notice({4, 6});
    EXPECT_EQ(Eval(R"lua(return Show(#HeldTitles, HeldTitles[1].Name, HeldTitles[2].Id,
  rawequal(HeldTitles, CL.GetTitleList("0"))))lua"),
              "2 t4 6 true");
    // A shorter notice shows that the list is cleared before it is refilled: the second entry must
    // be gone, not left over from the previous one.
    notice({5});
    EXPECT_EQ(Eval("return Show(#HeldTitles, HeldTitles[1].Name, HeldTitles[2])"), "1 t5 nil");
    EXPECT_EQ(self->Data()->GetCurrentTitleId(), 5);
}

// Clothes and wings are found as the worn-cloth queries find their records.
TEST_F(RoleQueriesScriptTest, OwnedClothesAndWingsComeFromTheRecordTheIdNames)
{
    MakeRoles();
    auto wing = std::make_shared<CorvaGame::RoleAllWingInfo>();
    *wing = {501, 3, 2, 77, {{501, 30}, {502, -1}}};
    // Alia gets wings but no clothes, so her clothes answer nil. 888 has a wing record with no
    // entries and answers an empty list, while 889 has no record at all and answers nil.
    other->Data()->SetAllWingInfo(wing);
    Roles().OnObjClothInfoUpdate(888, {401, {{401, 5}}});
    Roles().OnObjWingInfoUpdate(888, {601, 4, 5, 6, {}});
    EXPECT_EQ(Eval(R"lua(local id = CL.GetRoleGuidByNickName("Alia")
local wings = CL.GetRoleAllWingInfo(id)
local kept = CL.GetRoleAllClothesInfo("888")
return Show(#wings, wings[1].id, wings[1].last_time, wings[2].id, wings[2].last_time, CL.GetRoleAllClothesInfo(id),
  #kept, kept[1].id, kept[1].last_time, #CL.GetRoleAllWingInfo("888"), CL.GetRoleAllWingInfo("889"),
  Try(function() kept[1].id = 0 end)))lua"),
              "2 501 30 502 -1 nil 1 401 5 0 nil error");
}

// Weapons for a template, level and grade: every condition of the item and equipment rows, one id per
// item however many role columns match, in the item table's key order.
TEST_F(RoleQueriesScriptTest, WeaponListsHoldEachMatchingEquipmentIdOnce)
{
    // No role row exists yet, and the answer is nil. Later, with a row but no matching weapon
    // (level 21, grade 9), it is an empty list. Template 4, whose row stands under second key 2,
    // answers nil as well.
    EXPECT_EQ(Eval("return Show(CL.GetWeaponList(3, 20, 2))"), "nil");
    roleDataPool::Instance().Add(3, 1, std::make_shared<::role>());
    roleDataPool::Instance().Add(4, 2, std::make_shared<::role>());
    // One line of the table below feeds an item row and, unless equipType is 0, the equipment row
    // with the same id.
    struct Item
    {
        uint16_t id;
        uint8_t type, sex, user, grade, bind;
        uint16_t level;
        // The equipment row: none when its type is 0.
        uint8_t equipType;
        uint16_t role1, role2, role3;
    };
    // Row 14 is the plain match, and the rejected rows differ from it in one respect, so each
    // condition is tested alone. 24 matches through Role3 only. 60000 is added first and expected
    // first, so the result is not sorted by number.
    const std::vector<Item> rows = {
        {60000, 1, 0, 1, 2, 1, 20, 1, 0, 3, 3}, // Role2 and Role3 both match: once
        {14, 1, 0, 1, 2, 1, 20, 1, 3, 0, 0},    {15, 2, 0, 1, 2, 1, 20, 1, 3, 0, 0}, // not a weapon item
        {16, 1, 1, 1, 2, 1, 20, 1, 3, 0, 0},                                         // for one sex only
        {17, 1, 0, 2, 2, 1, 20, 1, 3, 0, 0},                                         // another user
        {18, 1, 0, 1, 3, 1, 20, 1, 3, 0, 0},                                         // another grade
        {19, 1, 0, 1, 2, 0, 20, 1, 3, 0, 0},                                         // not bound
        {20, 1, 0, 1, 2, 1, 21, 1, 3, 0, 0},                                         // another level
        {21, 1, 0, 1, 2, 1, 20, 2, 3, 0, 0}, // equipment of another type
        {22, 1, 0, 1, 2, 1, 20, 0, 0, 0, 0}, // no equipment row
        {23, 1, 0, 1, 2, 1, 20, 1, 5, 6, 7}, // for other roles
        {24, 1, 0, 1, 2, 1, 20, 1, 0, 0, 3},
    };
    for (const Item& r : rows)
    {
        auto row = std::make_shared<::item>();
        row->Id = r.id;
        row->Type = r.type;
        row->Sex = r.sex;
        row->User = r.user;
        row->Grade = r.grade;
        row->BindType = r.bind;
        row->Level = r.level;
        itemDataPool::Instance().Add(r.id, row);
        if (r.equipType != 0)
        {
            auto equip = std::make_shared<::item_equip>();
            equip->Id = r.id;
            equip->Type = r.equipType;
            equip->Role1 = r.role1;
            equip->Role2 = r.role2;
            equip->Role3 = r.role3;
            item_equipDataPool::Instance().Add(r.id, equip);
        }
    }
    // The ids reach the script as userdata, not as Lua numbers. 65539 is 65536 + 3 and 258 is 256
    // + 2: cut to 16 and 8 bits they would match template 3 and grade 2, so the error shows that
    // they are checked and not shortened.
    EXPECT_EQ(Eval(R"lua(local list = CL.GetWeaponList(3, 20, 2)
local ids = {}
for i, id in ipairs(list) do ids[i] = tostring(id) .. ":" .. type(id) end
return Show(table.concat(ids, ","), #CL.GetWeaponList(3, 21, 9), CL.GetWeaponList(4, 20, 2),
  Try(CL.GetWeaponList, 65539, 20, 2), Try(CL.GetWeaponList, 3, 20, 258)))lua"),
              "60000:userdata,14:userdata,24:userdata 0 nil error error");
}

TEST_F(RoleQueriesScriptTest, MovementKeysOfAModelFallBackToModelZero)
{
    // Models 1 and 2 have an avatar row and 9 has none. Animation rows are added for 0, 1 and 9,
    // so 2 lacks its own and takes model 0's keys, 10 and 11, while 9 answers nil in spite of its
    // animation row.
    for (int32_t id : {1, 2})
    {
        auto avatar = std::make_shared<::AvatarModelConfig>();
        avatar->ID = id;
        AvatarModelConfigDataPool::Instance().Add(id, avatar);
    }
    const auto anims = [](int32_t model, std::vector<int32_t> keys)
    {
        auto row = std::make_shared<::RoleAnimConfig>();
        row->ModelID = model;
        for (const int32_t key : keys)
        {
            auto anim = std::make_shared<::RoleAnimData>();
            anim->ResKey = key;
            row->AnimData.push_back(anim);
        }
        RoleAnimConfigDataPool::Instance().Add(model, row);
    };
    anims(0, {10, 11});
    anims(1, {-21, 20});
    anims(9, {90});
    EXPECT_EQ(Eval(R"lua(return Show(table.concat(CL.GetRoleMovementResKeyForModel(1), ","),
  table.concat(CL.GetRoleMovementResKeyForModel(2), ","), CL.GetRoleMovementResKeyForModel(9)))lua"),
              "-21,20 10,11 nil");
}

// Level rows: the stored row, a new row halfway between two stored neighbours, nil past either end.
TEST_F(RoleQueriesScriptTest, LevelRowsAreStoredOrHalfwayBetweenTheirNeighbours)
{
    // The own role is needed even though these are table rows: without it the level query answers
    // nil.
    MakeRoles();
    // Level 15 lies between 10 and 20: (100 + 301) / 2 is 200.5, and the expected 200 shows the
    // half being dropped. The experience of level 30 is above 2^53, so it must not pass through a
    // Lua number.
    for (const auto& [level, exp] :
         {std::pair<uint32_t, uint64_t>{10, 100}, {20, 301}, {30, 9007199254740993ull}})
    {
        auto row = std::make_shared<::role_extra>();
        row->Level = level;
        row->Exp = exp;
        role_extraDataPool::Instance().Add(level, row);
    }
    // Earlier log lines are dropped, so the counts below belong to these queries alone.
    harness.Logs().Clear();
    EXPECT_EQ(Eval(R"lua(local stored = CL.GetLevelExperience(20)
local half = CL.GetLevelExperience(15)
return Show(stored.Level, tostring(stored.Exp), half.Level, tostring(half.Exp), type(half.Exp),
  tostring(CL.GetLevelExperience(30).Exp), CL.GetLevelExperience(20) == stored, Try(function() stored.Exp = 1 end)))lua"),
              "20 301 15 200 userdata 9007199254740993 true ok");
    // The stored row is the pool's own, so the script's write is the pool's.
    EXPECT_EQ(role_extraDataPool::Instance().Get(20)->Exp, 1u);
    // Building the halfway row for level 15 is not reported as missing data. The two levels beyond
    // the ends, 31 and 9, log the line once each.
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Log, "找不到等级经验数据"), 0u);
    EXPECT_EQ(Eval("return Show(CL.GetLevelExperience(31), CL.GetLevelExperience(9))"), "nil nil");
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Log, "找不到等级经验数据"), 2u)
        << harness.Logs().Text();
}

} // namespace
} // namespace CorvaTest
