// The role actions of "CL" against real LuaJIT on the client kernel's role manager: lookups by id text,
// template and nickname, speech bubbles (also from the server's speech notice hook), turning,
// visibility, effect records, puppets and attribute events (by number and by attribute enumeration).

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/script/RoleActionsScriptAPI.h"
#include "game/world/scene/SceneDefine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::eDirection8;
using CorvaGame::eRoleType;
using CorvaGame::Managers;
using CorvaGame::Role;

constexpr uint64_t kSelf = 5000;
constexpr uint64_t kOther = 5001;
constexpr uint64_t kNpc = 9000000001ull;
constexpr uint16_t kNpcTemplate = 321;

class RoleActionsScriptTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        roles = Managers::Role();
        ASSERT_NE(roles, nullptr);
        self = roles->CreateSelf(eRoleType::Player, kSelf);
        other = roles->CreateRole(eRoleType::Player, kOther);
        npc = roles->CreateRole(eRoleType::Npc, kNpc);
        ASSERT_TRUE(self != nullptr && other != nullptr && npc != nullptr);
        self->Data()->SetNickName("Alia");
        other->Data()->SetNickName("Bren");
        npc->SetTemplateID(kNpcTemplate);
    }
    void TearDown() override
    {
        CorvaGame::RoleActionsScriptAPI::SetEmojiReplacer(nullptr);
        MessageBoxTest::TearDown();
    }

    static eDirection8 DirOf(const Role* role) { return role->Model()->CurrentDirection(); }

    CorvaGame::RoleManager* roles = nullptr;
    Role* self = nullptr;
    Role* other = nullptr;
    Role* npc = nullptr;
};

// The template rule: "0" is the own role, an id its role, else the first of the type with that template;
// a text that is no number finds nothing.
TEST_F(RoleActionsScriptTest, SetRoleDirFindsByIdOwnZeroAndTemplate)
{
    ASSERT_NE(self->Model(), nullptr);
    struct Case
    {
        const char* call;
        const Role* role;
        eDirection8 dir;
        const char* result;
    };
    const Case cases[] = {
        {"CL.SetRoleDir('0', 2)", self, eDirection8::Right, "true"},
        {"CL.SetRoleDir('5001', 6)", other, eDirection8::Left, "true"},
        {"CL.SetRoleDir('321', 1, eRoleType.Npc)", npc, eDirection8::RightUp, "true"},
        {"CL.SetRoleDir('9000000001', 7, eRoleType.Npc)", npc, eDirection8::LeftUp, "true"},
        {"CL.SetRoleDir('321', 3)", nullptr, eDirection8::Max, "false"},
        {"CL.SetRoleDir('x5001', 3)", nullptr, eDirection8::Max, "false"},
        {"CL.SetRoleDir('', 3)", nullptr, eDirection8::Max, "false"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Lua(std::string("return tostring(") + c.call + ")"), c.result) << c.call;
        if (c.role != nullptr)
        {
            EXPECT_EQ(DirOf(c.role), c.dir) << c.call;
        }
    }
}

// Nickname and plain rules; an unknown role reads Max, "0" is no id for the plain rule.
TEST_F(RoleActionsScriptTest, TurningByNickNameAndById)
{
    Lua("CL.RoleTurnDir('Bren', eDirection8.Up)");
    EXPECT_EQ(DirOf(other), eDirection8::Up);
    Lua("CL.RoleTurnOppositeDir('Bren', eDirection8.Up)");
    EXPECT_EQ(DirOf(other), eDirection8::Down);
    Lua("CL.RoleTurnDirByGUID('5000', eDirection8.Left)");
    EXPECT_EQ(DirOf(self), eDirection8::Left);
    Lua("CL.RoleTurnOppositeDirByGUID('5000', eDirection8.Left)");
    EXPECT_EQ(DirOf(self), eDirection8::Right);
    Lua("CL.RoleTurnDirByGUID('0', eDirection8.Up)");
    EXPECT_EQ(DirOf(self), eDirection8::Right) << "the plain rule finds nothing for 0";
    EXPECT_EQ(
        Lua("return table.concat({CL.GetRoleTurnDir('Bren'):ToInt(), CL.GetRoleTurnDir('Nobody'):ToInt(), "
            "CL.GetRoleTurnDir(''):ToInt(), CL.GetRoleTurnDirByGUID('5000'):ToInt(), "
            "CL.GetRoleTurnDirByGUID('5000', 3):ToInt(), CL.GetRoleTurnDirByGUID('77'):ToInt()}, ',')"),
        "4,8,8,2,2,8");
}

// The first turns away from the second's facing; an empty second name is the own role, "0" the own
// role by id; a text that is no number does nothing.
TEST_F(RoleActionsScriptTest, TurningOppositeToAnotherRole)
{
    self->Model()->SetDir(eDirection8::Right);
    other->Model()->SetDir(eDirection8::Up);
    Lua("CL.RoleTurnOppositeToWho('Bren', '')");
    EXPECT_EQ(DirOf(other), eDirection8::Left);
    Lua("CL.RoleTurnOppositeToWho('Alia', 'Bren')");
    EXPECT_EQ(DirOf(self), eDirection8::Right);
    Lua("CL.RoleTurnOppositeToWho('Alia', 'Nobody')");
    EXPECT_EQ(DirOf(self), eDirection8::Right);
    self->Model()->SetDir(eDirection8::Down);
    Lua("CL.RoleTurnOppositeDirToWhoByGUID('5001', '0')");
    EXPECT_EQ(DirOf(other), eDirection8::Up);
    Lua("CL.RoleTurnOppositeDirToWhoByGUID('5001', 'zero') CL.RoleTurnOppositeDirToWhoByGUID('x', '0')");
    EXPECT_EQ(DirOf(other), eDirection8::Up);
}

// NONE and a missing role refuse; a role effect id that is no number is a script error.
TEST_F(RoleActionsScriptTest, MovementsAndRoleEffectsRefuseWhatTheyCannotDo)
{
    EXPECT_EQ(Lua("return table.concat({tostring(CL.PlayRoleAnimation('Bren', eRoleMovement.NONE)), "
                  "tostring(CL.PlayRoleAnimation('Nobody', eRoleMovement.WAVE)), "
                  "tostring(CL.PlayRoleAnimationByGUID('0', eRoleMovement.WAVE, eRoleMovement.STAND_W1)), "
                  "tostring(CL.IsPlayRoleAnimation('Bren', eRoleMovement.NONE)), "
                  "tostring(CL.IsPlayRoleAnimationByGUID('77', eRoleMovement.WAVE))}, ',')"),
              "false,false,false,false,false");
    EXPECT_EQ(Lua("return Try(CL.CreateRoleEffect, '0', '12', 1, '')"), "ok");
    EXPECT_EQ(Lua("return Try(CL.CreateRoleEffect, '424242', '12', 2, '')"), "ok") << "logged only";
    EXPECT_NE(Lua("return Try(CL.CreateRoleEffect, 'self', '12', 1, '')").find("no number"),
              std::string::npos);
}

// The bubble shows the text through the emoji replacement once one is set; the server's speech hook
// reaches the same function.
TEST_F(RoleActionsScriptTest, BubbleChatShowsTheTextAndAnswersWhetherARoleWasFound)
{
    EXPECT_EQ(Lua("return tostring(CL.SetRoleBubbleChat('5001', 'hi :)'))"), "true");
    EXPECT_EQ(Lua("return tostring(CL.SetRoleBubbleChat('777', 'hi'))"), "false");
    std::vector<std::string> replaced;
    CorvaGame::RoleActionsScriptAPI::SetEmojiReplacer(
        [&replaced](const std::string& text)
        {
            replaced.push_back(text);
            return "[" + text + "]";
        });
    ASSERT_TRUE(static_cast<bool>(CorvaGame::RoleNeighbours::Current().SetRoleBubbleChat));
    CorvaGame::RoleNeighbours::Current().SetRoleBubbleChat("321", "hello", eRoleType::Npc);
    EXPECT_EQ(Lua("return tostring(CL.SetRoleBubbleChat('321', 'yo', eRoleType.Npc))"), "true");
    EXPECT_EQ(replaced, (std::vector<std::string>{"hello", "yo"}));
}

TEST_F(RoleActionsScriptTest, VisibilityOfOneRoleAndOfARoleType)
{
    Lua("CL.SetRoleVisible('5001', false)");
    EXPECT_FALSE(other->Data()->IsShowRole());
    Lua("CL.SetRoleVisible('5001', true) CL.SetRoleVisible('nobody', false)");
    EXPECT_TRUE(other->Data()->IsShowRole());
    Lua("CL.SetRoleVisible(eRoleType.Npc, false)");
    EXPECT_FALSE(roles->GetRoleVisible(eRoleType::Npc));
    EXPECT_TRUE(roles->GetRoleVisible(eRoleType::Player));
    Lua("CL.SetRoleVisible(eRoleType.Npc, true)");
    EXPECT_TRUE(roles->GetRoleVisible(eRoleType::Npc));
}

TEST_F(RoleActionsScriptTest, EffectRecordOfARoleWithoutEffectsIsEmpty)
{
    EXPECT_EQ(Lua("return table.concat({'[' .. CL.GetRoleEffectData('0') .. ']', "
                  "'[' .. CL.GetRoleEffectData('5001') .. ']', '[' .. CL.GetRoleEffectData('bad') .. ']'})"),
              "[][][]");
}

// With no arguments the puppet copies the own role and takes the first puppet id; its name and
// direction are set by id; a template id above 16 bits is an error.
TEST_F(RoleActionsScriptTest, PuppetsAreMadeNamedTurnedAndDeleted)
{
    const std::string id = Lua("return tostring(CL.CreatePuppetRole())");
    EXPECT_EQ(id, "1001");
    const uint64_t guid = std::stoull(id);
    Role* puppet = roles->GetRole(guid, true);
    ASSERT_NE(puppet, nullptr);
    EXPECT_EQ(puppet->RoleType(), eRoleType::Puppet);
    Lua("local g = CL.CreatePuppetRole() CL.SetPuppetRoleName(1001, 'Doll') CL.SetPuppetRoleDir(1001, 6)");
    EXPECT_EQ(puppet->Data()->NickName(), "Doll");
    EXPECT_EQ(DirOf(puppet), eDirection8::Left);
    Lua("CL.DeleteRole(1001) CL.DeleteRole(424242)");
    EXPECT_FALSE(CorvaGame::RoleManager::IsLive(roles->GetRole(guid, true)));
    EXPECT_NE(Lua("return Try(CL.CreatePuppetRole, 70000)"), "ok");
}

// Logic tiles become scene units; outside a scene nothing clamps the target.
TEST_F(RoleActionsScriptTest, CameraMovesToALogicPositionOfTheOwnRole)
{
    CorvaGame::RoleCamera* camera = self->Camera();
    ASSERT_NE(camera, nullptr);
    Lua("CL.SetCameraPos(10, 4, false)");
    EXPECT_FLOAT_EQ(camera->TargetMovePos().x, 10 * CorvaGame::SceneDefine::GRID_SIZE_DISTANCE);
    EXPECT_FLOAT_EQ(camera->TargetMovePos().y, 4 * CorvaGame::SceneDefine::GRID_SIZE_DISTANCE);
    roles->DelRole(self);
    EXPECT_EQ(Lua("return Try(CL.SetCameraPos, 1, 1)"), "ok") << "no own role, nothing";
}

TEST_F(RoleActionsScriptTest, AttributeEventsNeedTheNamedRole)
{
    Lua("CL.RegisterAttributeEvent(3, 'Bren', 'BagUI', 'OnLevel', false) "
        "CL.RegisterAttributeEvent(3, 'Bren', 'BagUI', 'OnLevel', false) "
        "CL.RegisterAttributeEvent(3, 'Nobody', 'BagUI', 'OnLevel', false)");
    roles->NotifyAttributeEvent(3, "Bren", false, "35", "36");
    EXPECT_EQ(roles->PendingAttributeEvents(), 1u) << "one entry for the role that exists";
    roles->DeliverAttributeEvents(100);
    Lua("CL.UnRegisterAttributeEvent(3, 'Bren', 'BagUI', 'OnLevel', false)");
    roles->NotifyAttributeEvent(3, "Bren", false, "36", "37");
    EXPECT_EQ(roles->PendingAttributeEvents(), 0u);
}

// Each turns toward the other's tile by the attack-direction rule, whichever way the other faces: the
// slope in whole steps, so (3, 2) is level and (2, 5) diagonal; from the same tile both face Up; "0" is
// the own role only as the second; without both roles nothing turns.
TEST_F(RoleActionsScriptTest, LookingAtEachOtherTurnsBothByTheAttackDirectionRule)
{
    struct Case
    {
        const char* call;
        float otherX, otherZ; // scene units: 0.16 is one tile
        eDirection8 selfDir, otherDir;
    };
    const Case cases[] = {
        {"CL.RoleSetLookAtByGUID('5001', '0')", 1.6f, 0.0f, eDirection8::Right, eDirection8::Left},
        {"CL.RoleSetLookAtByGUID('5000', '5001')", 0.0f, 1.6f, eDirection8::Up, eDirection8::Down},
        {"CL.RoleSetLookAtByGUID('5000', '5001')", 0.0f, -1.6f, eDirection8::Down, eDirection8::Up},
        {"CL.RoleSetLookAtByGUID('5001', '5000')", -1.6f, -1.6f, eDirection8::LeftDown, eDirection8::RightUp},
        {"CL.RoleSetLookAtByGUID('5001', '0')", 0.48f, 0.32f, eDirection8::Right, eDirection8::Left},
        {"CL.RoleSetLookAtByGUID('5001', '0')", 0.32f, 0.8f, eDirection8::RightUp, eDirection8::LeftDown},
        {"CL.RoleSetLookAtByGUID('5001', '0')", 0.16f, 0.8f, eDirection8::Up, eDirection8::Down},
        {"CL.RoleSetLookAtByGUID('5001', '0')", -0.48f, 0.32f, eDirection8::Left, eDirection8::Right},
        {"CL.RoleSetLookAtByGUID('5001', '0')", 0.0f, 0.0f, eDirection8::Up, eDirection8::Up},
        {"CL.RoleSetLookAtByGUID('0', '5001')", 1.6f, 0.0f, eDirection8::Max, eDirection8::Max},
        {"CL.RoleSetLookAtByGUID('5001', '777')", 1.6f, 0.0f, eDirection8::Max, eDirection8::Max},
        {"CL.RoleSetLookAtByGUID('5001', 'x')", 1.6f, 0.0f, eDirection8::Max, eDirection8::Max},
    };
    self->Model()->SetLocalPositionXZ(0.0f, 0.0f);
    for (const Case& c : cases)
    {
        self->Model()->SetDir(eDirection8::Down);
        other->Model()->SetDir(eDirection8::Right);
        other->Model()->SetLocalPositionXZ(c.otherX, c.otherZ);
        Lua(c.call);
        // Max: nothing turned.
        EXPECT_EQ(DirOf(self), c.selfDir == eDirection8::Max ? eDirection8::Down : c.selfDir) << c.call;
        EXPECT_EQ(DirOf(other), c.otherDir == eDirection8::Max ? eDirection8::Right : c.otherDir) << c.call;
    }
}

// The byte form takes a plain number; the enumeration form still takes only enumeration values.
TEST_F(RoleActionsScriptTest, TurningByIdTakesANumberAsWellAsADirection)
{
    Lua("CL.RoleTurnDirByGUID('5001', 6)");
    EXPECT_EQ(DirOf(other), eDirection8::Left);
    Lua("CL.RoleTurnDirByGUID('5001', eDirection8.RightDown)");
    EXPECT_EQ(DirOf(other), eDirection8::RightDown);
    Lua("CL.RoleTurnDirByGUID('0', 2) CL.RoleTurnDirByGUID('77', 2)");
    EXPECT_EQ(DirOf(self), eDirection8::Down) << "the plain rule finds nothing for 0";
    EXPECT_NE(Lua("return Try(CL.RoleTurnDirByGUID, '5001', 256)"), "ok") << "no byte";
    EXPECT_NE(Lua("return Try(CL.RoleTurnDirByGUID, '5001', 'Left')"), "ok");
    EXPECT_EQ(DirOf(other), eDirection8::RightDown);
    EXPECT_NE(Lua("return Try(CL.RoleTurnDir, 'Bren', 2)"), "ok") << "RoleTurnDir has no byte form";
}

// Both attribute enumerations reach scripts with their values; the typed forms register basic and
// extended attributes, and a change of that attribute queues the event.
TEST_F(RoleActionsScriptTest, AttributeEventsOfTheTypedFormsFollowTheirAttributeKind)
{
    EXPECT_EQ(
        Lua("return table.concat({Logic_define.role_attr.role_level:ToInt(), "
            "Logic_define.role_attr.role_dyn_value99:ToInt(), Logic_define.role_attr.role_attr_max:ToInt(), "
            "Logic_define.role_attr_ext.role_gold:ToInt(), "
            "Logic_define.role_attr_ext.role_attr_ext_max:ToInt()}, ',')"),
        "0,499,500,4,19");
    using CorvaGame::Logic_define::role_attr;
    using CorvaGame::Logic_define::role_attr_ext;
    CorvaGame::RoleAttribute* attribute = other->Attribute();
    ASSERT_NE(attribute, nullptr);
    Lua("CL.RegisterAttributeEvent(Logic_define.role_attr.role_level, 'Bren', 'BagUI', 'OnLevel') "
        "CL.RegisterAttributeEvent(Logic_define.role_attr_ext.role_gold, 'Bren', 'BagUI', 'OnGold')");
    attribute->Set(role_attr::role_level, 36);
    EXPECT_EQ(roles->PendingAttributeEvents(), 1u) << "the basic attribute";
    attribute->Set(role_attr_ext::role_gold, int64_t{900});
    EXPECT_EQ(roles->PendingAttributeEvents(), 2u) << "the extended attribute";
    attribute->Set(role_attr::role_color_plan2, 5); // the basic attribute of the same number
    EXPECT_EQ(roles->PendingAttributeEvents(), 2u);
    roles->DeliverAttributeEvents(100);

    Lua("CL.UnRegisterAttributeEvent(Logic_define.role_attr.role_level, 'Bren', 'BagUI', 'OnLevel') "
        "CL.UnRegisterAttributeEvent(Logic_define.role_attr_ext.role_gold, 'Bren', 'BagUI', 'OnGold')");
    attribute->Set(role_attr::role_level, 37);
    attribute->Set(role_attr_ext::role_gold, int64_t{901});
    EXPECT_EQ(roles->PendingAttributeEvents(), 0u);
}

// The first live role of the type with that template id takes the staged movement (its weapon hidden
// while it plays); when that first one is the own role nothing plays, on it or on a later one.
TEST_F(RoleActionsScriptTest, StagedMovementFindsTheRoleByTemplateAndTypeButNeverTheOwnRole)
{
    struct Case
    {
        const char* call;
        bool selfShows, otherShows, npcShows;
    };
    const Case cases[] = {
        {"CL.SetRoleAction(321, eRoleType.Player, eRoleMovement.WAVE)", true, true, true},
        {"CL.SetRoleAction(77, eRoleType.Player, eRoleMovement.WAVE)", true, true, true},
        {"CL.SetPuppetRoleAction(5000, eRoleMovement.WAVE)", true, true, true},
        {"CL.SetPuppetRoleAction(9000000001, eRoleMovement.WAVE, 1, 0, WrapMode.Loop)", true, true, false},
        {"CL.SetRoleAction(321, eRoleType.Npc, eRoleMovement.WAVE, 2, 0.5, WrapMode.Loop)", true, true,
         false},
        {"CL.SetRoleAction(88, eRoleType.Player, eRoleMovement.DANCE)", true, false, true},
    };
    self->SetTemplateID(77);
    other->SetTemplateID(77);
    for (const Case& c : cases)
    {
        for (Role* role : {self, other, npc})
        {
            role->Data()->SetIsShowingWeapon(true);
        }
        if (std::string(c.call).find("88") != std::string::npos)
        {
            other->SetTemplateID(88);
        }
        Lua(c.call);
        EXPECT_EQ(self->Data()->IsShowingWeapon(), c.selfShows) << c.call;
        EXPECT_EQ(other->Data()->IsShowingWeapon(), c.otherShows) << c.call;
        EXPECT_EQ(npc->Data()->IsShowingWeapon(), c.npcShows) << c.call;
    }
    EXPECT_NE(Lua("return Try(CL.SetRoleAction, 70000, eRoleType.Npc, eRoleMovement.WAVE)"), "ok");
}

} // namespace
} // namespace CorvaTest
