/*
 * Fills the hook tables through which scene code reaches the own role, its camera and its
 * movement, and through which role code reads the scene's state and size. The lambdas capture
 * nothing and look up the role, manager or scene again at each call, so they can be installed
 * before a role exists and go on working after it is replaced. A missing object is an ordinary
 * case: actions then do nothing, and queries give false, null or a neutral value. Queries that
 * fill reference arguments write to them only when they return true.
 */
#include "game/role/RoleSceneHooks.h"

#include "game/app/Managers.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/GameSceneSlot.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "platform/engine/ColliderRaycaster.h"

namespace CorvaGame
{

namespace
{

using FeatureSupport::Self;

// Two steps can come up empty, no own role or a role without a camera, and both give null, so the
// camera hooks need a single check.
RoleCamera* SelfCamera()
{
    Role* self = Self();
    return self != nullptr ? self->Camera() : nullptr;
}

} // namespace

void InstallSceneRoleHooks()
{
    SceneRoleHooks& hooks = SceneRoleHooks::Current();
    hooks.SelfGrid = [](CorvaFramework::Tile& grid)
    {
        Role* self = Self();
        // Tile (0, 0) is the border of every map: the model is not placed yet.
        if (self == nullptr || self->Model() == nullptr || self->Model()->LogicPos() == CorvaFramework::Tile::zero())
        {
            return false;
        }
        // Written only after the checks above, so on false the caller's grid keeps its old value.
        grid = self->Model()->LogicPos();
        return true;
    };
    hooks.SelfExists = [] { return Self() != nullptr; };
    hooks.StopSelfMove = [](bool isServer)
    {
        if (Role* self = Self(); self != nullptr && self->Controller() != nullptr)
        {
            self->Controller()->StopMove(isServer);
        }
    };
    // Back from a fight scene: a walk the fight paused goes on.
    hooks.RestartSelfMove = []
    {
        if (Role* self = Self(); self != nullptr && self->Controller() != nullptr)
        {
            self->Controller()->ReStartMove();
        }
    };
    // The return type is spelled out so that the literal 0 and the attribute value share one type;
    // 0 also stands for a role without attributes.
    hooks.SelfPathfindingTransfer = []() -> int64_t
    {
        Role* self = Self();
        if (self == nullptr || self->Attribute() == nullptr)
        {
            return 0;
        }
        return self->Attribute()->Get(RoleAttribute::role_attr::role_pathfinding_transfer);
    };
    hooks.IsFighting = [] { return FightState::IsFighting(); };
    hooks.FindNpc = [](uint16_t templateId, CorvaFramework::Tile& grid, int32_t& dir)
    {
        RoleManager* roles = Managers::Role();
        RoleManager::RoleList found;
        // The order of these tests matters: front may be read only once the list is known not to
        // be empty. If several NPCs share the template, the first one found decides both tile and
        // direction.
        if (roles == nullptr || !roles->FindRole(eRoleType::Npc, templateId, found, true) || found.empty() ||
            found.front()->Model() == nullptr)
        {
            return false;
        }
        const RoleModel& model = *found.front()->Model();
        grid = model.LogicPos();
        dir = static_cast<int32_t>(model.CurrentDirection());
        return true;
    };
    hooks.FollowedRolePosition = [](Platform::Engine::Vector3& position)
    {
        RoleManager* roles = Managers::Role();
        if (roles == nullptr)
        {
            return false;
        }
        // A CameraFollowID of 0 means the camera is on the own role. When another role is followed
        // but cannot be found, the answer is false; there is no falling back to the own role,
        // whose position would be the wrong one.
        const Role* target =
            roles->CameraFollowID != 0 ? roles->GetRole(roles->CameraFollowID, true) : roles->Self();
        if (target == nullptr || target->Model() == nullptr)
        {
            return false;
        }
        position = target->Model()->LocalPosition();
        return true;
    };
    hooks.StreamedRole = [](bool selfOnly, Platform::Engine::Vector3& position, CorvaFramework::Tile& cell)
    {
        RoleManager* roles = Managers::Role();
        if (roles == nullptr)
        {
            return false;
        }
        // The whole condition before the question mark picks the role. With CameraFollowID 7,
        // selfOnly false looks up role 7 and selfOnly true takes the own role; with CameraFollowID
        // 0 both take the own role.
        const Role* target = !selfOnly && roles->CameraFollowID != 0
                                 ? roles->GetRole(roles->CameraFollowID, true)
                                 : roles->Self();
        if (target == nullptr || target->Model() == nullptr)
        {
            return false;
        }
        position = target->Model()->LocalPosition();
        cell = target->Model()->LogicPos();
        return true;
    };
    hooks.CameraFollowsOther = []
    {
        const RoleManager* roles = Managers::Role();
        return roles != nullptr && roles->CameraFollowID != 0;
    };
    hooks.SelfModelLocalPosition = [](Platform::Engine::Vector3& position)
    {
        const Role* self = Self();
        if (self == nullptr || self->Model() == nullptr)
        {
            return false;
        }
        position = self->Model()->LocalPosition();
        return true;
    };
    RoleNeighbours& neighbours = RoleNeighbours::Current();
    neighbours.GetSceneState = []
    {
        const GameSceneManager* scene = Managers::Scene();
        // Without a scene manager the scene counts as running, so callers are not held up by a
        // state nobody reports.
        return scene != nullptr ? scene->State() : SceneDefine::SceneState::Running;
    };
    neighbours.GetSceneRealSizeZ = []
    {
        const GameScene* scene = GameSceneSlot::Current();
        // The size is a two-part value whose y holds the extent along the world's z axis.
        return scene != nullptr ? scene->RealSize().y : 0.0f;
    };
    neighbours.GetGridRowOfLogicZ = [](int logicZ)
    {
        const GameScene* scene = GameSceneSlot::Current();
        // Rows count from the opposite edge to logic z. With a LogicSizeZ of 100, logicZ 0 becomes
        // row 99 and logicZ 99 becomes row 0; the -1 keeps the result within 0 to 99. Without a
        // scene there is no size to mirror by, and the value is passed through unchanged.
        return scene != nullptr ? scene->LogicSizeZ() - 1 - logicZ : logicZ;
    };
    hooks.SetSelfCameraSize = [](float size)
    {
        if (RoleCamera* camera = SelfCamera())
        {
            camera->SetSize(size);
        }
    };
    hooks.SelfCameraEnterFight = []
    {
        if (RoleCamera* camera = SelfCamera())
        {
            camera->SetFightCamera(true);
        }
    };
    hooks.SelfCameraLeaveFight = []
    {
        if (RoleCamera* camera = SelfCamera())
        {
            camera->SetFightCamera(false);
        }
    };
    hooks.SelfCameraLocalPosition = []
    {
        RoleCamera* camera = SelfCamera();
        // A missing camera gives a default vector, which the caller cannot tell from a camera
        // standing at that position.
        return camera != nullptr ? camera->LocalPosition() : Platform::Engine::Vector3{};
    };
    // A map was entered: a patrol, transfer or walk over jump points goes on there.
    hooks.ContinueSelfCrossMapMove = []
    {
        if (Role* self = Self(); self != nullptr && self->Pathfinding() != nullptr)
        {
            self->Pathfinding()->OnJumpMapContinueMove();
        }
    };
    hooks.SelfMayMove = []
    {
        const Role* self = Self();
        // Without a role or its data the answer is no, so a move is not allowed before there is
        // something to move.
        return self != nullptr && self->Data() != nullptr && self->Data()->IsMoveAble();
    };
    hooks.WalkSelfToPickUp = [](CorvaFramework::Tile grid, uint64_t itemGuid)
    {
        Role* self = Self();
        if (self == nullptr || self->Controller() == nullptr)
        {
            return;
        }
        // The walk is requested even if the role has no pathfinding element; only the pick-up at
        // its end then falls away.
        self->Controller()->Walk(grid.x, grid.z);
        if (self->Pathfinding() != nullptr)
        {
            // The GUID travels in a std::any as uint64_t, so whoever reads it must cast to exactly
            // that type; another integer type fails the cast.
            self->Pathfinding()->SetMoveEndActon(MoveEndAction::PickUpItem, {std::any(itemGuid)},
                                                 eDirection8::None);
        }
    };
    hooks.SelfCameraRaycaster = [](bool roleCamera) -> Platform::Engine::BaseRaycaster*
    {
        RoleCamera* camera = SelfCamera();
        if (camera == nullptr)
        {
            return nullptr;
        }
        // Both arms are cast to the base pointer because the conditional operator needs one common
        // type, which pointers to two different raycaster classes would not give.
        return roleCamera ? static_cast<Platform::Engine::BaseRaycaster*>(camera->RoleCamRaycaster())
                          : static_cast<Platform::Engine::BaseRaycaster*>(camera->SceneCamRaycaster());
    };
    // A fight begins: the walk under way pauses, to go on after it.
    hooks.PauseSelfPathfinding = []
    {
        if (Role* self = Self(); self != nullptr && self->Pathfinding() != nullptr)
        {
            self->Pathfinding()->PauseMove();
        }
    };
}

} // namespace CorvaGame
