/*
 * Carries out two walks that outlast a single path: a patrol that keeps drawing new tiles on one
 * map, and a trip to a tile that may lie several maps away. Each leg is searched from the tile the
 * host's model stands on, set as the mover's path, and started by switching the host to its walk
 * state. When a leg ends, OnEnd decides what follows: the patrol arms its next search, the trip
 * waits for the map its next jump leads to. Map changes are not detected here, so
 * OnJumpMapContinueMove must be called after each one.
 */
#include "game/role/core/MoversAdvanced.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/Managers.h"
#include "game/role/core/Movers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/base/RoleOutbox.h"
#include "game/role/core/RoleStates.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "game/world/pathing/SearchPath.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"

#include <array>

namespace CorvaGame
{

namespace
{

bool IsCurrentMap(const std::string& keyName)
{
    GameSceneManager* scenes = Managers::Scene();
    // An empty key never counts as the current map, so a row or jump without a map name cannot
    // start a leg by accident.
    return scenes != nullptr && !keyName.empty() && scenes->KeyName() == keyName;
}

// A path from where the host stands; false without a model or a path.
bool SearchFromHost(Role* host, CorvaFramework::Tile end, std::vector<CorvaFramework::Tile>& path)
{
    RoleModel* model = host != nullptr ? host->Model() : nullptr;
    // The search works on grid tiles, so a caller holding a map tile has to pass it through
    // SceneTool::ChangeTile first.
    return model != nullptr && SearchPath::Instance().TrySearchPath(model->LogicPos(), end, 0, path);
}

void StartWalkState(Role* host)
{
    if (host != nullptr && host->Controller() != nullptr)
    {
        host->Controller()->ChangeState(eRoleState::Walk);
    }
}

} // namespace

// ---- PatrolMove ----------------------------------------------------------------------------------------

void PatrolMove::UpdateData(Role* host, uint16_t mapId, int x, int z, int width, int height)
{
    m_Host = host;
    m_MapID = mapId;
    m_MapPosX = x;
    m_MapPosZ = z;
    patrolWidth = width;
    patrolHeight = height;
    // Until BeginPatrol sets this flag, Update does nothing but answer true.
    m_IsReachTargetMap = false;
    m_SearchNextPoint = false;
    m_StopToEndMove = false;
    m_PauseCurrentMove = false;
}

// Shared start for a patrol already on its map and one that has just arrived there. It only arms
// the search; the first tile is drawn in the next Update.
void PatrolMove::BeginPatrol()
{
    m_IsReachTargetMap = true;
    m_SearchNextPoint = true;
    m_StopToEndMove = false;
    m_PauseCurrentMove = false;
    // Points left from an interrupted leg would otherwise still be in the path when the new one
    // starts.
    ClearPoints();
    m_State = MoveState::ReadyMove;
}

void PatrolMove::StartAutoMove()
{
    const auto row = mapDataPool::Instance().Get(m_MapID);
    if (row == nullptr)
    {
        // An unknown map id leaves the mover's state as it was.
        return;
    }
    if (IsCurrentMap(row->KeyName))
    {
        BeginPatrol();
        return;
    }
    // The map's middle transfer point; the patrol waits for that map.
    DirectJumpMove::RequestTransfer(m_Host, row->KeyName + ",0");
    // The mover stays in this state through the map change: m_IsReachTargetMap is still false
    // after UpdateData, so Update keeps answering true until OnJumpMapContinueMove begins the
    // patrol.
    m_State = MoveState::WaitOnContinue;
    m_IsFinishAutoMove = true;
}

bool PatrolMove::Update()
{
    if (m_StopToEndMove || !m_IsReachTargetMap || m_PauseCurrentMove)
    {
        return true;
    }
    if (m_SearchNextPoint)
    {
        // Cleared before the search so that each leg draws one tile; OnEnd sets it again for the
        // next leg.
        m_SearchNextPoint = false;
        // Without a path the leg ends idle in the next frame and another tile is drawn after it.
        WalkToNextTile();
        return true;
    }
    const bool walking = OnUpdate();
    // A report goes out at once whenever the walk enters a new segment.
    if (RolePathfinding* pathfinding = HostPathfinding())
    {
        pathfinding->SynSelfPosition(m_FrameKeyPos);
    }
    return walking ? true : End();
}

bool PatrolMove::WalkToNextTile()
{
    RolePathfinding* pathfinding = HostPathfinding();
    if (pathfinding == nullptr)
    {
        return false;
    }
    // The drawn tile is a map tile. It is stored as drawn, and only the copy given to the search
    // is turned into a grid tile.
    m_TargetMoveLogicPos = pathfinding->GetNextReachablePatrolTile();
    std::vector<Tile> path;
    if (!SearchFromHost(m_Host, SceneTool::ChangeTile(m_TargetMoveLogicPos), path))
    {
        return false;
    }
    WalkPath(path);
    StartWalkState(m_Host);
    if (GameSceneManager* scenes = Managers::Scene())
    {
        scenes->ShowAutoPatrolFlag();
    }
    return true;
}

bool PatrolMove::OnEnd()
{
    // Only a stopped patrol really ends. Any other finished leg answers true and waits for the
    // next search.
    if (m_StopToEndMove)
    {
        return false;
    }
    // A leg that ends during a pause must not draw a new tile, or the patrol would walk on by
    // itself.
    m_SearchNextPoint = !m_PauseCurrentMove;
    m_State = MoveState::WaitOnContinue;
    return true;
}

void PatrolMove::StopMove()
{
    m_IsFinishAutoMove = true;
    // Set before End, so that the OnEnd it leads to answers false instead of arming another leg.
    m_StopToEndMove = true;
    End();
    if (GameSceneManager* scenes = Managers::Scene())
    {
        scenes->HideAutoPatrolFlag();
    }
}

void PatrolMove::PauseMove()
{
    m_IsFinishAutoMove = true;
    m_PauseCurrentMove = true;
    m_SearchNextPoint = false;
    if (GameSceneManager* scenes = Managers::Scene())
    {
        scenes->HideAutoPatrolFlag();
    }
}

// The interrupted leg is not resumed: on the patrol map, BeginPatrol drops its points and a new
// tile is drawn. On another map the transfer is asked for again.
void PatrolMove::ReStartMove()
{
    m_PauseCurrentMove = false;
    m_SearchNextPoint = true;
    StartAutoMove();
}

void PatrolMove::OnJumpMapContinueMove()
{
    const auto row = mapDataPool::Instance().Get(m_MapID);
    // Entering some other map on the way changes nothing; the patrol goes on waiting for its own.
    if (row != nullptr && IsCurrentMap(row->KeyName))
    {
        BeginPatrol();
    }
}

// ---- AdvancedAutoMove ----------------------------------------------------------------------------------

void AdvancedAutoMove::UpdateData(Role* host, uint16_t mapId, Tile target, bool isMapTile)
{
    m_Host = host;
    m_TargetMapID = mapId;
    m_TargetMoveLogicPos = target;
    m_IsLBOriginPoint = isMapTile;
    // A route or jump NPC left from an earlier target must not steer the new trip.
    m_JumpInfos = {};
    m_MapJumpNpcID = 0;
    m_MapJumpNpcParam = 0;
}

void AdvancedAutoMove::StartAutoMove()
{
    InitData();
    GameSceneManager* scenes = Managers::Scene();
    const MapJumpSearching::JumpList* found =
        scenes != nullptr ? MapJumpSearching::Instance().FindPath(scenes->MapID(), m_TargetMapID) : nullptr;
    // The search refills one shared stack: keep a copy.
    m_JumpInfos = found != nullptr ? *found : std::stack<JumpInfo>{};
    // Without a route no leg is started here. The branch for the final target is reached after the
    // last jump has been popped, or through ReStartMove.
    if (!m_JumpInfos.empty())
    {
        TryStartAutoMove();
    }
}

// Starts one leg: to the next jump's position while jumps remain, otherwise to the target itself.
// For a route with jumps to B and then C, the first leg walks to the jump to B, entering B pops it
// and the second walks to the jump to C, and entering C empties the stack so the third walks to
// the target.
void AdvancedAutoMove::TryStartAutoMove()
{
    Tile end = m_TargetMoveLogicPos;
    if (!m_JumpInfos.empty())
    {
        const JumpInfo& next = m_JumpInfos.top();
        end = next.GetPos();
        // An id of -1 becomes 65535 in the cast. It passes the zero test in DoMapNpcJump and is
        // turned away by the lookup there.
        if (!IsCurrentMap(next.GetToMap()))
        {
            // A map jump point gives -1: no NPC of that id exists.
            SetNpcJumpParam(static_cast<uint16_t>(next.GetJumpNPCID()), next.GetJumpNPCParam());
        }
    }
    else if (m_IsLBOriginPoint)
    {
        end = SceneTool::ChangeTile(m_TargetMoveLogicPos);
    }
    RoleOutbox::ToBus(GM::OnRefreshAutoMove);
    std::vector<Tile> path;
    if (SearchFromHost(m_Host, end, path))
    {
        WalkPath(path);
        StartWalkState(m_Host);
        if (GameSceneManager* scenes = Managers::Scene())
        {
            scenes->ShowAutoMoveFlag();
        }
        return;
    }
    if (m_JumpInfos.empty())
    {
        CorvaFramework::CDebug::Log("！！！目标地图[" + std::to_string(m_TargetMapID) + "]路径产生异常:" +
                                    m_TargetMoveLogicPos.ToString());
        return;
    }
    const JumpInfo& next = m_JumpInfos.top();
    CorvaFramework::CDebug::Log("！！！目标地图[" + next.GetToMap() + "]路径产生异常:" + next.GetPos().ToString());
    // The move ends in its next frame step: no jump is waited for, and no jump NPC asked from afar.
    m_JumpInfos = {};
    m_MapJumpNpcID = 0;
}

bool AdvancedAutoMove::OnEnd()
{
    // With jumps left, the end of a leg only means the jump point was reached, so the mover waits
    // for the map change instead of finishing.
    if (m_JumpInfos.empty())
    {
        m_State = MoveState::Finish;
        return false;
    }
    // Tried in every frame while the mover waits, so a jump NPC that appears later is still used.
    if (m_State != MoveState::WaitOnContinue)
    {
        DoMapNpcJump();
        m_State = MoveState::WaitOnContinue;
    }
    return true;
}

// An absent NPC leaves the id set, so a later call can try again. A sent request or an invalid
// destination clears it, and an id of 0 means nothing is pending.
bool AdvancedAutoMove::DoMapNpcJump()
{
    if (m_MapJumpNpcID == 0)
    {
        return false;
    }
    const auto row = npc_jumpDataPool::Instance().Get(m_MapJumpNpcID);
    RoleManager* roles = Managers::Role();
    RoleManager::RoleList npcs;
    if (row == nullptr || roles == nullptr || !roles->FindRole(eRoleType::Npc, m_MapJumpNpcID, npcs, true) ||
        npcs.empty())
    {
        return false;
    }
    // The parameter counts from zero while the columns count from one: 2 picks ToMapParam3, and 6
    // is already out of range.
    const std::array<const std::string*, 6> funcs{&row->ToMapParam1, &row->ToMapParam2, &row->ToMapParam3,
                                                  &row->ToMapParam4, &row->ToMapParam5, &row->ToMapParam6};
    if (m_MapJumpNpcParam < 0 || m_MapJumpNpcParam >= static_cast<int32_t>(funcs.size()))
    {
        // No such destination: nothing is asked, and nothing again in the next frames.
        CorvaFramework::CDebug::LogError("NPC jump {0}: no destination {1}", m_MapJumpNpcID, m_MapJumpNpcParam);
        m_MapJumpNpcID = 0;
        return false;
    }
    auto request = NetworkProtocol::NpcSelectEx::Create();
    request->npc_guid = npcs.front()->ID();
    request->func = *funcs[static_cast<std::size_t>(m_MapJumpNpcParam)];
    RoleOutbox::ToServer(request);
    m_MapJumpNpcID = 0;
    if (m_Host != nullptr && m_Host->IsSelf())
    {
        if (GameSceneManager* scenes = Managers::Scene())
        {
            scenes->OnLeaveScene();
        }
    }
    return true;
}

void AdvancedAutoMove::OnJumpMapContinueMove()
{
    // The jump is popped only once its own destination has been entered, so arriving anywhere else
    // keeps the route unchanged.
    if (!m_JumpInfos.empty() && IsCurrentMap(m_JumpInfos.top().GetToMap()))
    {
        m_JumpInfos.pop();
        TryStartAutoMove();
    }
}

// Goes on with the jumps still on the stack and does not search the route again, unlike
// StartAutoMove.
void AdvancedAutoMove::ReStartMove()
{
    TryStartAutoMove();
}

void AdvancedAutoMove::SetNpcJumpParam(uint16_t id, int param)
{
    m_MapJumpNpcID = id;
    m_MapJumpNpcParam = param;
}

} // namespace CorvaGame
