// The role model's placement: the local position in logic units and its logic tile, the server grid
// applied once the scene takes it, and the eight-way facing.

#include "game/role/core/RoleModel.h"

#include "framework/kernel/MessageModule.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/CGameObject.h"
#include "game/app/FeatureSupport.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleModelParts.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Transform.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace CorvaGame
{

using CorvaFramework::Tile;
using FeatureSupport::Bus;
using RoleModelParts::SceneTakesGrid;

// ---- placement --------------------------------------------------------------------------------------

Tile RoleModel::LogicTileOf(float x, float z)
{
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    return {static_cast<int32_t>(std::nearbyint(x * SceneDefine::GRID_SIZE_DISTANCE_X)),
            static_cast<int32_t>(std::nearbyint(z * SceneDefine::GRID_SIZE_DISTANCE_X))};
}

// Takes logic units and keeps them unscaled in m_CurrentLocalPosition; only the scene object's z
// is divided by SCALE_Z. Code that reads z back from the object must undo that division before
// comparing the two.
void RoleModel::SetLocalPositionXZ(float x, float z)
{
    if (IsDestroy())
    {
        return;
    }
    m_CurrentLocalPosition.SetXYZ(x, SceneDefine::ROLE_HEIGHT, z);
    if (m_GameObj != nullptr)
    {
        m_GameObj->LocalPosition({x, SceneDefine::ROLE_HEIGHT, z / SceneDefine::SCALE_Z});
    }
    // Every camera element keeps its target; only the followed one moves the cameras.
    if (Role* host = Host(); host != nullptr && host->Camera() != nullptr)
    {
        host->Camera()->Move(x, z, true, true);
    }
    // The tile comes from the unscaled x and z. m_LogicPos is written first, and
    // m_DetectionLogicPos then takes its values from it, so both end on the same tile.
    m_LogicPos = LogicTileOf(x, z);
    m_DetectionLogicPos.SetXZ(m_LogicPos.x, m_LogicPos.z);
}

// Requests the two holder members that placing and turning use. It changes nothing, so leaving the
// call out affects only speed.
void RoleModel::PrefetchPlacement() const
{
    if (const CorvaFramework::CGameObject* object = m_GameObj.get())
    {
        object->PrefetchMember(CorvaFramework::CGameObject::eMember::localPosition);
        object->PrefetchMember(CorvaFramework::CGameObject::eMember::eulerAngles);
    }
}

// Works like SetLocalPositionXZ, except that the stored position keeps the caller's y while the
// object is still held at ROLE_HEIGHT.
void RoleModel::SetLocalPosition(Vector3 v)
{
    if (IsDestroy())
    {
        return;
    }
    m_CurrentLocalPosition.Set(v);
    if (m_GameObj != nullptr)
    {
        m_GameObj->LocalPosition({v.x, SceneDefine::ROLE_HEIGHT, v.z / SceneDefine::SCALE_Z});
    }
    // A straight walk in local positions is followed by the camera like any other placement.
    if (Role* host = Host(); host != nullptr && host->Camera() != nullptr)
    {
        host->Camera()->Move(v.x, v.z, true, true);
    }
    m_LogicPos = LogicTileOf(v.x, v.z);
    m_DetectionLogicPos.SetXZ(m_LogicPos.x, m_LogicPos.z);
}

// Sets a world position and then forces the local height. Unlike the local setters it leaves
// m_CurrentLocalPosition, the logic tile and the camera as they were.
void RoleModel::SetPosition(Vector3 v)
{
    if (m_GameObj != nullptr)
    {
        m_GameObj->Position(v);
        m_GameObj->LocalPositionY(SceneDefine::ROLE_HEIGHT);
    }
}

// Caches the grid first in either case. While the scene is strictly between LoadConfig and Unload
// it is applied at once; otherwise the flag is raised and frame updates are switched on, and the
// cached grid waits.
void RoleModel::SetGrid(int gridX, int gridY)
{
    m_ServerInitCachedGrid = Tile(gridX, gridY);
    if (SceneTakesGrid())
    {
        ApplyCachedGrid();
    }
    else
    {
        m_IsOnSetRoleGrid = true;
        SetFrameUpdateIdle(false);
    }
}

void RoleModel::ApplyCachedGrid()
{
    // A zero tile means that no grid is waiting, which makes repeated calls harmless.
    if (IsDestroy() || m_ServerInitCachedGrid == Tile::zero())
    {
        return;
    }
    const float height = RoleNeighbours::Current().SceneRealSizeZ();
    const float x = static_cast<float>(m_ServerInitCachedGrid.x) * SceneDefine::GRID_SIZE_DISTANCE;
    // Server rows count down from the top edge while logic z grows upward. Row 0 therefore lands
    // one cell below the scene's full height, and row 2 three cells below it.
    const float z =
        height - SceneDefine::GRID_SIZE_DISTANCE * static_cast<float>(m_ServerInitCachedGrid.z + 1);
    SetLocalPositionXZ(x, z);
    // Cleared once placed, so that a later SceneLoadLogic message cannot pull a role that has
    // walked on back to its first grid. This happens before SelfSetGrid is sent, so its receivers
    // find no grid pending.
    m_ServerInitCachedGrid = Tile::zero();
    if (Host() != nullptr && Host()->IsSelf())
    {
        if (CorvaFramework::MessageModule* bus = Bus())
        {
            bus->Send(static_cast<int32_t>(GM::SelfSetGrid));
        }
    }
}

void RoleModel::OnSceneLoadLogic(const CorvaFramework::BaseMessage&)
{
    ApplyCachedGrid();
}

void RoleModel::ListenToSceneLoad(bool listen)
{
    CorvaFramework::MessageModule* bus = Bus();
    // Without a bus the flag stays unchanged, so a later call can still do the registration.
    if (listen == m_ListeningSceneLoad || bus == nullptr)
    {
        return;
    }
    const auto handler = CorvaFramework::OnMessage(this, &RoleModel::OnSceneLoadLogic);
    // Unregistering first, even when about to listen, keeps the handler from being held twice.
    bus->UnRegister(static_cast<int32_t>(GM::SceneLoadLogic), handler);
    if (listen)
    {
        bus->Register(static_cast<int32_t>(GM::SceneLoadLogic), handler);
    }
    m_ListeningSceneLoad = listen;
}

void RoleModel::OnSelfTileChanged(Tile, Tile newValue)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(static_cast<int32_t>(GM::SelfPlayerPositionChange),
                  Host() != nullptr ? Host()->ID() : uint64_t{0}, newValue.x, newValue.z);
    }
}

// Turns the object only when needed, but always records the direction and reapplies the car
// offset. The first call for a direction turns and records the outcome, a second identical one
// turns again and confirms it, and from the third on the turn is skipped while nothing has moved.
void RoleModel::SetDir(eDirection8 d)
{
    if (m_GameObj != nullptr && !(m_Facing.confirmed && FacingStands(d)))
    {
        TurnTo(d);
    }
    m_CurrentDir = d;
    ApplyMarryCarOffset();
}

namespace
{

// Compares raw bytes, which is stricter than ==: 0.0 and -0.0 differ. A doubtful match thus costs
// only another turn.
template <class T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The reset angles the holder keeps; none when it holds no angles.
std::optional<Platform::Engine::Vector3> HeldAngles(const CorvaFramework::CGameObject& object)
{
    const CorvaFramework::SValue& held = object.GetMember(CorvaFramework::CGameObject::eMember::eulerAngles);
    if (held.type != CorvaFramework::SValue::Type::Vector3)
    {
        return std::nullopt;
    }
    return held.ToVector3();
}

} // namespace

// Tells whether the object still stands as the last recorded turn left it. m_GameObj must not be
// null. A replaced transform, or a rotation changed from outside, for example through Rotate or
// SetRotation, makes it false, so the next SetDir turns again.
bool RoleModel::FacingStands(eDirection8 d) const
{
    const Platform::Engine::Transform* transform = m_GameObj->GetTransform();
    if (transform == nullptr || transform != m_Facing.transform || d != m_Facing.dir ||
        !SameBits(transform->LocalRotation(), m_Facing.local))
    {
        return false;
    }
    const Platform::Engine::Transform* parent = transform->Parent();
    // The parent's rotation is part of the record: the same turn made under a parent that has
    // since rotated need not give the same result.
    if ((parent != nullptr) != m_Facing.hasParent ||
        (parent != nullptr && !SameBits(parent->Rotation(), m_Facing.parent)))
    {
        return false;
    }
    const std::optional<Vector3> held = HeldAngles(*m_GameObj);
    return held.has_value() && SameBits(*held, m_Facing.held);
}

void RoleModel::TurnTo(eDirection8 d)
{
    // Must be asked before the two writes below, which alter the very values it compares.
    const bool again = FacingStands(d);
    // Back to the base angles first, because Rotate adds to the current rotation and successive
    // turns would otherwise pile up.
    m_GameObj->EulerAngles(ORIROT);
    m_GameObj->Rotate({0.0f, Direction8::GetAngleByDirection(d), 0.0f});
    const Platform::Engine::Transform* transform = m_GameObj->GetTransform();
    const std::optional<Vector3> held = HeldAngles(*m_GameObj);
    if (transform == nullptr || !held.has_value())
    {
        // With no transform or no held angles there is nothing to compare against later, so the
        // record is emptied and the next SetDir turns in full.
        m_Facing = {};
        return;
    }
    if (again)
    {
        // The repeated turn counts as confirmed only if it reproduced the recorded rotation and
        // angles bit for bit, which shows that skipping it changes nothing.
        m_Facing.confirmed =
            SameBits(transform->LocalRotation(), m_Facing.local) && SameBits(*held, m_Facing.held);
        return;
    }
    const Platform::Engine::Transform* parent = transform->Parent();
    m_Facing = {transform,
                d,
                parent != nullptr,
                false,
                parent != nullptr ? parent->Rotation() : Platform::Engine::Quaternion{},
                transform->LocalRotation(),
                *held};
}

void RoleModel::SetOppositeDir(eDirection8 d)
{
    SetDir(Direction8::GetOppositeDirection(d));
}

void RoleModel::SetLookAt(int x, int z)
{
    // The rule counts its rows downward and logic z grows upward: with z negated the role faces the
    // position instead of turning away from it vertically.
    const auto row = [](int logicZ) { return static_cast<int32_t>(-int64_t{logicZ}); };
    // With the role at logic z 5 and the target at 8, the rows passed are -5 and -8, so the target
    // lies in a smaller row, which is further up. The lambda negates in 64 bits because negating
    // the smallest int would overflow.
    SetDir(SearchPath::GetAttackDir(LogicPosX(), row(LogicPosZ()), x, row(z)));
}

void RoleModel::Rotate(Vector3 euler)
{
    if (m_GameObj != nullptr)
    {
        m_GameObj->Rotate(euler);
    }
}

void RoleModel::SetRotation(Platform::Engine::Quaternion rotation)
{
    if (m_GameObj != nullptr)
    {
        m_GameObj->Rotation(rotation);
    }
}

void RoleModel::AddMonitorLocalPosition(void (*listener)(Vector3, Vector3))
{
    // Removing the listener before adding it keeps repeated calls from registering it twice.
    m_CurrentLocalPosition.UnRegister(listener);
    m_CurrentLocalPosition.Register(listener);
}

void RoleModel::DelMonitorLocalPosition(void (*listener)(Vector3, Vector3))
{
    m_CurrentLocalPosition.UnRegister(listener);
}

} // namespace CorvaGame
