#include "game/role/RoleSceneHooks.h"

#include "game/app/Managers.h"
#include "game/role/FightState.h"
#include "game/role/Role.h"
#include "game/role/RoleAttribute.h"
#include "game/role/RoleCamera.h"
#include "game/role/RoleController.h"
#include "game/role/RoleManager.h"
#include "game/role/RoleModel.h"
#include "game/world/GameScene.h"
#include "game/world/GameSceneSlot.h"
#include "game/world/SceneRoleHooks.h"

namespace CorvaGame
{

namespace
{

Role* Self()
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->Self() : nullptr;
}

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
        GameScene* scene = GameSceneSlot::Current();
        if (self == nullptr || self->Model() == nullptr || scene == nullptr || self->Model()->GridX() < 0)
        {
            return false;
        }
        // The model keeps the server's tile; grid rows count from the bottom of the map.
        grid = {self->Model()->GridX(), scene->LogicSizeZ() - 1 - self->Model()->GridZ()};
        return true;
    };
    hooks.StopSelfMove = [](bool isServer)
    {
        if (Role* self = Self(); self != nullptr && self->Controller() != nullptr)
        {
            self->Controller()->StopMove(isServer);
        }
    };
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
        if (roles == nullptr || !roles->FindRole(eRoleType::Npc, templateId, found, true) || found.empty() ||
            found.front()->Model() == nullptr)
        {
            return false;
        }
        const RoleModel& model = *found.front()->Model();
        grid = {model.GridX(), model.GridZ()};
        dir = model.Dir();
        return true;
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
        return camera != nullptr ? camera->LocalPosition() : Platform::Engine::Vector3{};
    };
    // The path-finding pause and resume are installed with the movers.
}

} // namespace CorvaGame
