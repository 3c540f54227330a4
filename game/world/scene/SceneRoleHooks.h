#pragma once
// What the scene manager asks of the own role, the fight and the debug overlay, which sit above the world
// folder: the role layer and the game's registration install these at start-up. An empty hook answers "no own role" or does nothing. Main thread.

#include <cstdint>
#include <functional>

#include "framework/utility/Tile.h"
#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{
class BaseRaycaster;
}

namespace CorvaGame
{

struct SceneRoleHooks
{
    // The own role's grid tile; false while there is no own role.
    std::function<bool(CorvaFramework::Tile& grid)> SelfGrid;
    // Whether the own role exists, placed or not (the scene tool's row flip starts with it).
    std::function<bool()> SelfExists;
    // RoleController.StopMove on the own role.
    std::function<void(bool isServer)> StopSelfMove;
    // The own role's path-finding: pause for a fight, go on with a move across maps after a map change.
    std::function<void()> PauseSelfPathfinding;
    std::function<void()> ContinueSelfCrossMapMove;
    // The role controller restarts the move a fight paused.
    std::function<void()> RestartSelfMove;
    // The own role's camera: the orthographic size, and leaving the fight placement.
    std::function<void(float size)> SetSelfCameraSize;
    std::function<void()> SelfCameraLeaveFight;
    // The own role's camera takes the fight placement.
    std::function<void()> SelfCameraEnterFight;
    // The own role's attribute role_pathfinding_transfer (188); 0 without an own role.
    std::function<int64_t()> SelfPathfindingTransfer;
    // FightDataManager.IsFighting.
    std::function<bool()> IsFighting;
    // The own role camera's scene camera local position (pixels); zero without one.
    std::function<Platform::Engine::Vector3()> SelfCameraLocalPosition;
    // The first NPC role of that template id, the own role excluded: its grid tile and direction.
    std::function<bool(uint16_t templateId, CorvaFramework::Tile& grid, int32_t& dir)> FindNpc;
    // Where the role the camera follows stands (its model's local position): the followed role when the
    // camera follows another one, else the own role with its model; false when there is none.
    std::function<bool(Platform::Engine::Vector3& position)> FollowedRolePosition;
    // Terrain and shelter streaming: the model's local position and logic tile of the role the camera
    // follows (the own role unless it follows another), or of the own role with `selfOnly`; false when
    // that role or its model is missing. Whether the camera follows a role other than the own one.
    std::function<bool(bool selfOnly, Platform::Engine::Vector3& position, CorvaFramework::Tile& cell)>
        StreamedRole;
    std::function<bool()> CameraFollowsOther;
    // The collider actions: the own role model's local position; false without an own role or model.
    std::function<bool(Platform::Engine::Vector3& position)> SelfModelLocalPosition;
    // Scene items: the own role's data lets it move; its walk to a grid tile that ends in picking up the
    // item; the own role camera's role-camera (true) or scene-camera ray caster, none without one.
    std::function<bool()> SelfMayMove;
    std::function<void(CorvaFramework::Tile grid, uint64_t itemGuid)> WalkSelfToPickUp;
    std::function<Platform::Engine::BaseRaycaster*(bool roleCamera)> SelfCameraRaycaster;
    // After every scene entry: the battlefield notices arriving on or leaving its map.
    std::function<void()> EnteredMap;
    // The map's unload destroys the scene info overlay of the debug folder when it exists.
    std::function<void()> DestroySceneInfoOverlay;

    bool HasSelf() const
    {
        CorvaFramework::Tile grid;
        return SelfGrid && SelfGrid(grid);
    }

    // Class-wide; reset with the class-wide state.
    static SceneRoleHooks& Current();
};

} // namespace CorvaGame
