// The scene manager's jump points, items on the ground, markers and auto-move flags.

#include <algorithm>
#include <set>

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "game/app/FeatureSupport.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneEffectLoadAction.h"
#include "game/world/SceneItem.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/world.h"

namespace CorvaGame
{

namespace
{

using FeatureSupport::Raise;

// Made on first use; false when the effect table has no such row.
bool EnsureMarker(std::shared_ptr<CorvaFramework::ParticleCGameObject>& marker, const char* key, uint64_t effectId)
{
    // A marker that could not be made stays null, so the next call tries to create it again.
    if (marker == nullptr)
    {
        marker = CorvaFramework::ParticleCGameObject::CreateParticle(key, effectId, nullptr);
        if (marker != nullptr)
        {
            marker->Layer(GameSceneManager::MARKER_LAYER);
        }
    }
    return marker != nullptr;
}

// Takes grid coordinates, which may be fractional, so a press can sit between tile corners while
// clicks pass whole numbers.
void PlaceAndPlay(CorvaFramework::ParticleCGameObject& marker, float x, float z)
{
    // Both axes are scaled from grid units to scene distance, and z is also divided by SCALE_Z.
    // Dropping that division would shift the marker along z, further the larger z is.
    marker.LocalPosition({x * SceneDefine::GRID_SIZE_DISTANCE, 0.0f,
                          z * SceneDefine::GRID_SIZE_DISTANCE / SceneDefine::SCALE_Z});
    marker.Play();
}

} // namespace

// ---- jump points ---------------------------------------------------------------------------------------

void GameSceneManager::OnJumpPointNtf(uint16_t jumpPointId, bool show)
{
    // A known point only changes its open state; range and effect are read from the table once,
    // when the id first arrives.
    if (SceneDefine::JumpPointData* known = m_JumpPointState.Find(jumpPointId))
    {
        known->State = show;
    }
    else if (const auto row = jumpDataPool::Instance().Get(jumpPointId))
    {
        SceneDefine::JumpPointData point;
        point.ID = jumpPointId;
        point.Range = Platform::Engine::Rect(row->FromLeft, row->FromTop, row->FromWidth, row->FromHeight);
        point.State = show;
        point.EffectID = row->ShowEffect;
        m_JumpPointState.Set(jumpPointId, point);
    }
    // Queued even when the id has no table row or its state did not change; GetJumpPointParseLst
    // drops unknown ids and merges repeats.
    m_JumpPointParseLst.push(jumpPointId);
}

void GameSceneManager::OnClearJumpPointState()
{
    // Ids still queued in m_JumpPointParseLst stay there, but they yield no record unless the new
    // map announces them again.
    m_JumpPointState.Clear();
    // A new map: its first tile is checked even when the old map's last one had the same numbers.
    m_LastJumpCheckTile = CorvaFramework::Tile::invalid();
}

std::vector<SceneDefine::JumpPointData> GameSceneManager::GetJumpPointParseLst()
{
    // The set removes repeats and sorts: notices for 7, 3, 7 give the records of 3 and 7, each
    // with its latest state.
    std::set<uint16_t> ids;
    while (!m_JumpPointParseLst.empty())
    {
        ids.insert(m_JumpPointParseLst.top());
        m_JumpPointParseLst.pop();
    }
    std::vector<SceneDefine::JumpPointData> points;
    for (uint16_t id : ids)
    {
        if (const SceneDefine::JumpPointData* point = m_JumpPointState.Find(id))
        {
            points.push_back(*point);
        }
    }
    return points;
}

void GameSceneManager::CheckJumpPoint()
{
    // Leaves before the tile is remembered, so a role already standing still is checked once the
    // first point arrives.
    if (m_JumpPointState.Count() == 0)
    {
        return;
    }
    CorvaFramework::Tile grid;
    const auto& selfGrid = SceneRoleHooks::Current().SelfGrid;
    // Once per tile: the callers ask every mover update until the next position report, and the stopped
    // role's report waits for the sync interval, so each frame on the tile would send MapJumpReq again.
    if (!selfGrid || !selfGrid(grid) || grid == m_LastJumpCheckTile)
    {
        return;
    }
    // Remembered before the search, so a tile outside every open point is not searched again on
    // the next call either.
    m_LastJumpCheckTile = grid;
    // Scene z and server rows count in opposite directions. With a logic height of 100, z 0
    // becomes row 99 and z 99 becomes row 0. The ranges and the request both use server rows, and
    // m_Scene must be set by this point.
    const int32_t row = m_Scene->LogicSizeZ() - 1 - grid.z;
    const Platform::Engine::Vector2 server{static_cast<float>(grid.x), static_cast<float>(row)};
    for (const auto& [id, point] : m_JumpPointState)
    {
        if (!point.State || !point.Range.Contains(server))
        {
            continue;
        }
        // The pause starts before the request goes out, so IsSceneJumpDuration is already true
        // while the role is being stopped.
        SetIsSceneJumpDuration(true);
        auto request = NetworkProtocol::MapJumpReq::Create();
        request->x = static_cast<uint16_t>(grid.x);
        request->y = static_cast<uint16_t>(row);
        FeatureSupport::Send(request);
        if (const auto& stop = SceneRoleHooks::Current().StopSelfMove)
        {
            stop(false);
        }
        CheckDigLoading();
        // One request per check, even where open ranges overlap.
        return;
    }
}

bool GameSceneManager::IsSceneJumpDuration() const
{
    // m_SceneJumpSecond holds the end of the pause in milliseconds. A pause begun at tick 10000
    // ends at 12000: 11999 is still inside it, 12000 is not.
    return CorvaFramework::NetworkUtility::GetTickCountM() < m_SceneJumpSecond;
}

void GameSceneManager::SetIsSceneJumpDuration(bool value)
{
    const int64_t now = CorvaFramework::NetworkUtility::GetTickCountM();
    // Storing the current tick ends the pause at once, because the comparison in
    // IsSceneJumpDuration is strict.
    m_SceneJumpSecond = value ? now + JUMP_DURATION : now;
}

void GameSceneManager::CheckDigLoading()
{
    const auto panel = CorvaFramework::GUIScript::GetWnd("DigTreasureUI");
    if (panel != nullptr && panel->Visible())
    {
        Raise(GM::BreakLoadBar_Transfer);
    }
}

// ---- scene items ---------------------------------------------------------------------------------------

void GameSceneManager::OnRecv_ItemAppearNtf(NetworkProtocol::ItemAppearNtf& protocol)
{
    // An item without a table row is ignored, and an entry already held under the same GUID is
    // left as it was.
    const auto row = itemDataPool::Instance().Get(protocol.template_id);
    if (row == nullptr)
    {
        return;
    }
    // The replaced entry's model goes back to the pool before the new one asks for one.
    m_SceneItems.erase(protocol.item_guid);
    m_SceneItems[protocol.item_guid] = std::make_unique<CorvaFramework::SceneItem>(
        std::to_string(row->IconDrop), protocol.item_name, protocol.dst_x, protocol.dst_y, protocol.item_guid,
        protocol.template_id, protocol.skill_id, 0.8f);
}

bool GameSceneManager::OnRecv_SceneItemDisappearNtf(NetworkProtocol::ObjDisappearNtf& protocol)
{
    const auto found = m_SceneItems.find(protocol.obj_guid);
    if (found == m_SceneItems.end())
    {
        return false;
    }
    // Taken out of the map before Destroy, so the entry is already gone while the item is torn
    // down; the local pointer frees it on return.
    std::unique_ptr<CorvaFramework::SceneItem> item = std::move(found->second);
    m_SceneItems.erase(found);
    if (item != nullptr)
    {
        item->Destroy();
    }
    return true;
}

void GameSceneManager::SetShowSceneEffect(bool shown)
{
    SceneEffectLoadAction::SetIsShowEffect(shown);
}

void GameSceneManager::OnClickSceneItem(uint64_t guid)
{
    // Only asks the server. The item stays in m_SceneItems until OnRecv_SceneItemDisappearNtf
    // removes it.
    auto request = NetworkProtocol::ItemPickUp::Create();
    request->guid = guid;
    FeatureSupport::Send(request);
}

// ---- markers and flags ---------------------------------------------------------------------------------

void GameSceneManager::CreateMarkers()
{
    // The results can be ignored, since each play method calls EnsureMarker again before using its
    // marker.
    EnsureMarker(m_ClickFloorEffect, "ClickFloorEffect", CLICK_FLOOR_EFFECT);
    EnsureMarker(m_ClickModelEffect, "ClickModelEffect", CLICK_MODEL_EFFECT);
    EnsureMarker(m_PressScreenEffect, "PressScreenEffect", PRESS_SCREEN_EFFECT);
}

void GameSceneManager::DestroyMarkers()
{
    // Loops over the addresses of the members so that reset empties the members themselves; a
    // later play call then builds a fresh marker instead of using a destroyed one.
    for (auto* marker : {&m_ClickFloorEffect, &m_ClickModelEffect, &m_PressScreenEffect})
    {
        if (*marker != nullptr)
        {
            (*marker)->Destroy();
            marker->reset();
        }
    }
}

void GameSceneManager::PlayClickFloorEffect(int x, int z)
{
    if (EnsureMarker(m_ClickFloorEffect, "ClickFloorEffect", CLICK_FLOOR_EFFECT))
    {
        PlaceAndPlay(*m_ClickFloorEffect, static_cast<float>(x), static_cast<float>(z));
    }
}

void GameSceneManager::PlayClickModelEffect(int x, int z)
{
    if (EnsureMarker(m_ClickModelEffect, "ClickModelEffect", CLICK_MODEL_EFFECT))
    {
        PlaceAndPlay(*m_ClickModelEffect, static_cast<float>(x), static_cast<float>(z));
    }
}

void GameSceneManager::PlayPressScreenEffect(float x, float z)
{
    // HidePressScreenEffect deactivates the marker but keeps it for reuse, so it has to be active
    // again before it is placed and played.
    if (m_PressScreenEffect != nullptr)
    {
        m_PressScreenEffect->Active(true);
    }
    if (EnsureMarker(m_PressScreenEffect, "PressScreenEffect", PRESS_SCREEN_EFFECT))
    {
        PlaceAndPlay(*m_PressScreenEffect, x, z);
    }
}

void GameSceneManager::HidePressScreenEffect()
{
    if (m_PressScreenEffect != nullptr)
    {
        m_PressScreenEffect->Active(false);
    }
}

void GameSceneManager::ShowAutoMoveFlag()
{
    const auto& transfer = SceneRoleHooks::Current().SelfPathfindingTransfer;
    // Either condition suppresses the start message. A pending one-time cancel is used up here
    // even when the transfer hook alone would have suppressed it, so it does not carry over to the
    // next move.
    if (m_CancleAutoMoveFlag || (transfer && transfer() == 1))
    {
        m_CancleAutoMoveFlag = false;
        // Keeps the outcome of this call for PreCancleAutoMoveFlag until the next
        // ShowAutoMoveFlag.
        m_PreCancleAutoMoveFlag = true;
        return;
    }
    m_PreCancleAutoMoveFlag = false;
    Raise(GM::OnAutoPathfindingStart);
}

void GameSceneManager::ShowAutoPatrolFlag()
{
    const auto& fighting = SceneRoleHooks::Current().IsFighting;
    // Without a hook the role counts as not fighting, and the patrol flag is shown.
    if (fighting && fighting())
    {
        return;
    }
    m_IsShowingPatrolFlag = true;
    Raise(GM::OnAutoPatrolStart);
}

void GameSceneManager::HideAutoPatrolFlag()
{
    // The end message goes out only after a start, and once however often the start was raised.
    // The flag drops first, so a nested call from a listener would do nothing.
    if (m_IsShowingPatrolFlag)
    {
        m_IsShowingPatrolFlag = false;
        Raise(GM::OnAutoPatrolEnd);
    }
}

} // namespace CorvaGame
