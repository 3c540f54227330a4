/*
 * Turns script requests about walking and the map into calls on the own role's controller and
 * pathfinding, the running scene and the data tables. Walks to a position or an NPC first pass
 * through Walker(), which yields the role only when a walk may start; the arrival action is then
 * set on the pathfinding after the controller has started the move. Queries tolerate a missing
 * scene, role or model and answer 0, null or an empty list. Role positions share one lookup that
 * falls back to the own role.
 */
#include "game/script/MovementScriptAPI.h"

#include <any>

#include "framework/log/CDebug.h"
#include "game/app/Managers.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/script/RoleQueriesScriptAPI.h"
#include "game/team/TeamDataManager.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "tables/skills.h"
#include "tables/world.h"

namespace CorvaGame::MovementScriptAPI
{

namespace
{

// The team state of a member who follows the leader.
constexpr int32_t kFollowingMember = 3;

using FeatureSupport::Self;

// Callers dereference the controller and pathfinding without further tests once this holds. The
// role's data is not covered, so code that needs Data() must check it separately.
bool Walkable(const Role* self)
{
    return self != nullptr && self->Controller() != nullptr && self->Pathfinding() != nullptr;
}

// Walks start only in a running scene, outside fights, with an own role that can walk.
Role* Walker()
{
    GameSceneManager* scene = Managers::Scene();
    Role* self = Self();
    if (scene == nullptr || !scene->IsSceneRunning() || FightState::IsFighting() || !Walkable(self))
    {
        return nullptr;
    }
    return self;
}

const GameScene* CurrentScene()
{
    GameSceneManager* scene = Managers::Scene();
    return scene != nullptr ? scene->Scene() : nullptr;
}

// Finds the model whose position is reported. No text, or one that does not parse, leaves the id
// empty and so ends at the own role; "0" picks the own role directly; any other number is looked
// up in the role manager.
const RoleModel* HostModel(const std::optional<std::string>& role_guid)
{
    Role* self = Self();
    const std::optional<uint64_t> id =
        role_guid.has_value() ? RoleQueriesScriptAPI::ParseGuid(*role_guid) : std::nullopt;
    const Role* role = nullptr;
    if (id.has_value() && *id == 0)
    {
        role = self;
    }
    else if (RoleManager* roles = Managers::Role(); id.has_value() && roles != nullptr)
    {
        role = roles->GetRole(*id, false);
    }
    // This fallback also catches a role that was found but has no model yet, so the caller then
    // gets the own role's position and not 0.
    if (role == nullptr || role->Model() == nullptr)
    {
        role = self;
    }
    return role != nullptr ? role->Model() : nullptr;
}

} // namespace

void AutoFindPathByMapPos(uint16_t mapId, int32_t x, int32_t y, bool isLeftBottomOrigin, uint16_t npcID,
                          const std::optional<std::string>& guid)
{
    Role* self = Walker();
    if (self == nullptr)
    {
        return;
    }
    // This branch returns before any arrival action is set, so npcID and guid are ignored here.
    // The y is converted with the id of the target map.
    if (isLeftBottomOrigin)
    {
        self->Controller()->StartAutoMove(
            mapId, CorvaFramework::Tile{x, SceneTool::ChangeLogicPosZ(y, mapId)}, true, true);
        return;
    }
    self->Controller()->StartAutoMove(mapId, CorvaFramework::Tile{x, y}, true, true);
    std::vector<std::any> parameters;
    // The arrival action takes its arguments as std::any, which can only be read back as the exact
    // stored type. An NPC is one uint16_t; a role is two values, an int32_t 0 followed by a
    // uint64_t id. Changing a type or the number of values here means changing the reader too.
    if (npcID != 0)
    {
        // With npcID 25 the list is {25} and guid is not looked at.
        parameters.emplace_back(npcID);
    }
    else if (!guid.has_value() || !guid->empty())
    {
        // Reached with npcID 0 and a guid that is missing or not empty. "77" gives {0, 77}, while
        // a missing guid or "abc" gives {0, 0}. An empty text skips this branch, and the action is
        // set with no parameters.
        const std::optional<uint64_t> id =
            guid.has_value() ? RoleQueriesScriptAPI::ParseGuid(*guid) : std::nullopt;
        parameters.emplace_back(int32_t{0});
        parameters.emplace_back(id.value_or(0));
    }
    self->Pathfinding()->SetMoveEndActon(MoveEndAction::SelectNpc, std::move(parameters), eDirection8::None);
}

void AutoFindPathByNPCID(uint16_t npcId, uint16_t itemId)
{
    Role* self = Walker();
    // Walker() does not test the role's data, hence the null check before asking whether the role
    // may move.
    if (self == nullptr || self->Data() == nullptr || !self->Data()->IsMoveAble())
    {
        return;
    }
    self->Controller()->StartAutoMove(npcId);
    if (itemId != 0)
    {
        self->Pathfinding()->SetMoveEndActon(MoveEndAction::OpenShop, {std::any(itemId)}, eDirection8::None);
    }
}

void StopMove()
{
    Role* self = Self();
    if (self == nullptr || self->Data() == nullptr || self->Controller() == nullptr)
    {
        return;
    }
    const RoleData& data = *self->Data();
    // The stop goes through for a role without a team, one that has temporarily left it, or a
    // valid leader. Any other member is left walking.
    if (!data.IsHasTeam() || data.IsTempLeaveTeam() || data.IsValidTeamLeader())
    {
        self->Controller()->StopMove(false);
    }
}

bool IsValidTeamMember()
{
    const Role* self = Self();
    return self != nullptr && self->Data() != nullptr && self->Data()->IsValidTeamMember();
}

std::shared_ptr<map> GetCurrentMapData()
{
    GameSceneManager* scene = Managers::Scene();
    // Uses the scene manager's map id, not the loaded GameScene that the size queries below depend
    // on.
    return scene != nullptr ? mapDataPool::Instance().Get(scene->MapID()) : nullptr;
}

int32_t GetCurrentMapLogicSizeX()
{
    const GameScene* scene = CurrentScene();
    return scene != nullptr ? scene->LogicSizeX() : 0;
}

int32_t GetCurrentMapLogicSizeZ()
{
    const GameScene* scene = CurrentScene();
    return scene != nullptr ? scene->LogicSizeZ() : 0;
}

int32_t GetHostLogicX(const std::optional<std::string>& role_guid)
{
    const RoleModel* model = HostModel(role_guid);
    return model != nullptr ? model->LogicPosX() : 0;
}

int32_t GetHostLogicZ(const std::optional<std::string>& role_guid)
{
    const RoleModel* model = HostModel(role_guid);
    return model != nullptr ? model->LogicPosZ() : 0;
}

std::vector<Platform::Engine::Vector2> GetMoveKeyPoints()
{
    const Role* self = Self();
    if (self == nullptr || self->Pathfinding() == nullptr || !self->Pathfinding()->IsMoving())
    {
        return {};
    }
    return self->Pathfinding()->GetMoveKeyPoints();
}

void StartAutoPatrolByMapInfo(uint16_t mapId, int32_t x, int32_t z, int32_t width, int32_t height)
{
    Role* self = Self();
    // Only the role and its parts are tested here; scene and fight state are not consulted.
    if (Walkable(self))
    {
        self->Controller()->StartAutoPatrol(mapId, x, z, width, height, 0, 0);
    }
}

bool TryStartAutoPatrolByMapId(uint16_t mapId)
{
    // Team and fight state are checked before the table is searched, so a refusal costs no scan.
    if (TeamDataManager::Instance().GetRoleInTeamState("0") == kFollowingMember || FightState::IsFighting())
    {
        return false;
    }
    const exp_autoDataPool& areas = exp_autoDataPool::Instance();
    // The first row for the map decides and the search ends there, even if the role turns out
    // unable to walk. With keys 4, 7 and 9 for maps 10, 12 and 12, a request for map 12 patrols
    // the area of key 7 and never reaches 9.
    for (const uint16_t key : areas.GetAllKeys())
    {
        const auto row = areas.Get(key);
        if (row == nullptr || row->MapId != mapId)
        {
            continue;
        }
        Role* self = Self();
        if (!Walkable(self))
        {
            return false;
        }
        self->Controller()->StartAutoPatrol(mapId, row->Left, row->Top, row->Width, row->Height, 0, 0);
        return true;
    }
    return false;
}

std::shared_ptr<map> GetMapByKeyName(const std::optional<std::string>& keyName)
{
    return mapDataPool::Instance().GetMapByKeyName(keyName);
}

uint16_t GetPetIdByKeyName(const std::optional<std::string>& keyName)
{
    return petDataPool::Instance().GetPetIdByKeyName(keyName);
}

int32_t ChangeLogicPosZ(int32_t logicZ)
{
    // Passes 0 in place of a map id, where AutoFindPathByMapPos passes the target map.
    return SceneTool::ChangeLogicPosZ(logicZ, 0);
}

int32_t ChangeLogicZToMapZ(int32_t logicZ)
{
    return SceneTool::ChangeLogicZToMapZ(logicZ, 0);
}

} // namespace CorvaGame::MovementScriptAPI
