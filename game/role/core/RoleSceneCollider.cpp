/*
 * Tests at a frame interval whether a role's model stands inside an item of its map zone, and
 * tells the model to hide or recover when the answer changes. OnFrameUpdate fetches the map's flag
 * object, drops needless tests and looks up the zone's items; IsInItem then does the rectangle
 * test. m_Switcher forces a test past the standing-still check and stays set until a test has run
 * or it is reset.
 */
#include "game/role/core/RoleSceneCollider.h"

#include "framework/kernel/ProfilerModule.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneTool.h"

namespace CorvaGame
{

namespace
{

// The frame-rate halving needs at least this rate to mean anything.
constexpr int MinFrameRateForInterval = 3;

} // namespace

void RoleSceneCollider::OnInitialization()
{
    SetUpdateMode(UpdateType::Frame);
    const int fps =
        CorvaFramework::ProfilerModule::Exists() ? CorvaFramework::ProfilerModule::Instance().NowFPS() : 0;
    // At 60 fps the interval is 60 / 2 = 30, at 3 it is 1; below 3, or without the profiler, the
    // integer division 1 / 2 gives 0.
    SetIntervalUpdateFrame((fps >= MinFrameRateForInterval ? fps : 1) / 2);
}

void RoleSceneCollider::OnClear()
{
    SetUpdateMode(UpdateType::Not);
    m_DynamicObjFlag.Reset();
    m_Switcher = false;
}

void RoleSceneCollider::OnFrameUpdate()
{
    if (!m_DynamicObjFlag)
    {
        m_DynamicObjFlag = SceneDynamicObjsFlag::Instance();
        if (m_DynamicObjFlag)
        {
            // The items of a newly found map are untested, so the first test must run even if the
            // role stands on the old m_PrePos, which OnClear keeps.
            m_Switcher = true;
        }
    }
    // Most maps have no flag object: nothing of the role is read then.
    SceneDynamicObjsFlag* flag = m_DynamicObjFlag.Get();
    if (flag == nullptr)
    {
        return;
    }
    Role* host = Host();
    const RoleData* data = host != nullptr ? host->Data() : nullptr;
    RoleModel* model = host != nullptr ? host->Model() : nullptr;
    // A fighting role keeps its present look: this return skips the recovery as well as the
    // hiding.
    if (model == nullptr || (data != nullptr && data->IsFight()))
    {
        return;
    }
    const RolePathfinding* pathfinding = host->Pathfinding();
    const float x = model->LocalPositionX();
    const float z = model->LocalPositionZ();
    if (!m_Switcher && (pathfinding == nullptr || !pathfinding->IsMoving()) && x == m_PrePos.x &&
        z == m_PrePos.y)
    {
        return;
    }
    // Returning before m_PrePos and m_Switcher are written keeps a forced test pending until the
    // role comes into view.
    if (!SceneTool::IsInMySceneView(x, z))
    {
        return;
    }
    m_PrePos = {x, z};
    m_Switcher = false;
    m_RoleValidMapZone[0] = SceneTool::GetRoleStandZoneIndex(model->LocalPosition());
    m_TmpCollider = false;
    if (const auto items = flag->m_Zone2ItemIndex.find(m_RoleValidMapZone[0]);
        items != flag->m_Zone2ItemIndex.end())
    {
        for (const int32_t index : items->second)
        {
            if (index >= 0 && static_cast<size_t>(index) < flag->m_Objs.size() &&
                IsInItem(flag->m_Objs[static_cast<size_t>(index)], x, z))
            {
                m_TmpCollider = true;
                break;
            }
        }
    }
    if (m_TmpCollider && !model->IsHideInSceneItem())
    {
        model->HideInSceneItem();
    }
    else if (!m_TmpCollider && model->IsHideInSceneItem())
    {
        model->RecoverInSceneItem();
    }
}

// The rectangle includes its edges and runs from the reference point, scaled from grid to scene
// units, to the position plus half the scale: position x 10 with scale x 4 ends at 12. The depth
// takes its half from m_Scale.y. Both corners are stored in the item, hence the non-const
// reference.
bool RoleSceneCollider::IsInItem(DynamicSceneObj& item, float x, float z)
{
    // A point on a scene axis reads as not cached yet.
    if (item.ItemRefPointPixPos.x == 0.0f || item.ItemRefPointPixPos.y == 0.0f)
    {
        item.ItemRefPointPixPos = {item.ItemRefPoint.x * SceneDefine::GRID_SIZE_DISTANCE,
                                   item.ItemRefPoint.y * SceneDefine::GRID_SIZE_DISTANCE};
        item.m_RTAnglePosition = {item.m_Position.x + item.m_Scale.x * 0.5f,
                                  item.m_Position.z + item.m_Scale.y * 0.5f};
    }
    m_PixPos = item.ItemRefPointPixPos;
    const Vector2& corner = item.m_RTAnglePosition;
    return m_PixPos.x <= x && x <= corner.x && m_PixPos.y <= z && z <= corner.y;
}

} // namespace CorvaGame
