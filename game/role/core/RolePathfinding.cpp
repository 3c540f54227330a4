/*
 * Drives how one role walks: a request picks a mover for its kind of walk, and updates run that
 * mover until it reports that it is done. Movers are kept in m_IMovers by kind and reused, while
 * m_CurrentMover only points at the running one. The own role also reports its tile to the server,
 * and its walk ends once the answer to the last request sent has arrived. OnMoveEnd then runs the
 * callback for that kind and, unless a walk is paused, the end action. Pausing remembers the kind,
 * so that a restart finds the same mover again.
 */
#include "game/role/core/RolePathfinding.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/base/RoleOutbox.h"
#include "game/role/base/RoleUtility.h"
#include "game/role/core/FightState.h"
#include "game/role/core/IMover.h"
#include "game/role/core/Movers.h"
#include "game/role/core/MoversAdvanced.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/GameScene.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/skills.h"
#include "tables/world.h"

#include <algorithm>
#include <cmath>

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Format;

namespace
{

// Compares distances without a square root, so thresholds set against it are squared too. The sum
// is formed in 64 bits and capped: a gap of 50000 tiles on one axis gives 2500000000, which is
// returned as INT32_MAX instead of wrapping to a negative number that would look near.
int32_t SquaredDistance(const CorvaFramework::Tile& a, const CorvaFramework::Tile& b)
{
    const int64_t dx = a.x - b.x;
    const int64_t dz = a.z - b.z;
    return static_cast<int32_t>(std::min<int64_t>(dx * dx + dz * dz, INT32_MAX));
}

bool TeamMovesWithoutTeamState()
{
    return RoleNeighbours::Current().SelfTeamMovesWithoutTeamState();
}

// Without a loaded scene every tile counts as forbidden, so callers need no null check of their
// own. The answer concerns the current scene only and says nothing about a tile on another map.
bool IsForbidden(const CorvaFramework::Tile& tile)
{
    GameSceneManager* scenes = Managers::Scene();
    return scenes == nullptr || scenes->Scene() == nullptr || scenes->Scene()->IsForbid(tile);
}

const char* KindName(AutoMoveType kind)
{
    switch (kind)
    {
    case AutoMoveType::None:
        return "None";
    case AutoMoveType::SimpleMove:
        return "SimpleMove";
    case AutoMoveType::AdvanvedMove:
        return "AdvanvedMove";
    case AutoMoveType::DirectJumpMove:
        return "DirectJumpMove";
    case AutoMoveType::DirectMoveToPoint:
        return "DirectMoveToPoint";
    case AutoMoveType::TeamMove:
        return "TeamMove";
    case AutoMoveType::FollowMove:
        return "FollowMove";
    case AutoMoveType::PatrolMove:
        return "PatrolMove";
    }
    return "None";
}

} // namespace

RolePathfinding::RolePathfinding() = default;
RolePathfinding::~RolePathfinding() = default;

// True only with a host present, so code that has passed this test may use Host() without checking
// it again.
bool RolePathfinding::IsSelfHost() const
{
    return Host() != nullptr && Host()->IsSelf();
}

// Common start of most walks. The mover for a kind is made on first use and then reused, so
// refresh must overwrite whatever the previous walk left in it, and must do so before
// StartAutoMove runs. T has to be the class stored under that kind everywhere else, because the
// cast is unchecked.
template <class T, class Refresh> void RolePathfinding::Install(AutoMoveType kind, Refresh refresh)
{
    m_MoveType = kind;
    std::unique_ptr<IMover>& slot = m_IMovers[kind];
    if (slot == nullptr)
    {
        slot = std::make_unique<T>();
    }
    refresh(static_cast<T&>(*slot));
    m_CurrentMover = slot.get();
    m_WalkAnnounced = false;
    // A plain walk replaces a patrol, so its marks go. Other kinds keep them, since a patrol may
    // pass through a transfer or a team walk on its way.
    if (kind == AutoMoveType::SimpleMove)
    {
        ClearPatrolMarks();
    }
    m_CurrentMover->StartAutoMove();
    // Zero means that no end is awaited yet. OnSynSuccess calls OnMoveEnd for each confirmed step,
    // and a non-zero index confirmed in mid-walk must not match and end the walk early.
    m_EndSynIdx_Req = 0;
}

void RolePathfinding::ClearPatrolMarks()
{
    m_bPathFindingInPatrol = false;
    m_TrackQuestID = 0;
    m_TrackNumID = 0;
}

void RolePathfinding::SetAutoMove(Tile target)
{
    Install<SimpleAutoMove>(AutoMoveType::SimpleMove,
                            [&](SimpleAutoMove& mover) { mover.UpdateData(Host(), target); });
}

void RolePathfinding::SetDirectMove(int x, int y)
{
    Install<DirectPointMove>(AutoMoveType::DirectMoveToPoint,
                             [&](DirectPointMove& mover)
                             {
                                 mover.SetHost(Host());
                                 mover.AddMoveData(x, y);
                             });
}

// With isPatrol set the patrol marks survive the transfer, which lets OnJumpMapContinueMove pick a
// patrol tile on the new map instead of the transfer's own target.
void RolePathfinding::SetDirectJumpMove(uint16_t mapId, Tile target, bool isPatrol)
{
    if (!isPatrol)
    {
        ClearPatrolMarks();
    }
    Install<DirectJumpMove>(AutoMoveType::DirectJumpMove,
                            [&](DirectJumpMove& mover) { mover.UpdateData(Host(), mapId, target); });
    // Max stands for no turn at the end. It is reset here so that a facing left from an earlier
    // walk is not applied; a caller that wants one sets it after this call.
    m_MoveEndDirection = eDirection8::Max;
}

void RolePathfinding::SetAdvancedMove(uint16_t mapId, Tile target, bool isMapTile)
{
    Install<AdvancedAutoMove>(AutoMoveType::AdvanvedMove, [&](AdvancedAutoMove& mover)
                              { mover.UpdateData(Host(), mapId, target, isMapTile); });
    m_MoveEndDirection = eDirection8::Max;
}

void RolePathfinding::SetPatrolMove(uint16_t mapId, int x, int z, int width, int height)
{
    m_bPathFindingInPatrol = true;
    Install<PatrolMove>(AutoMoveType::PatrolMove,
                        [&](PatrolMove& mover) { mover.UpdateData(Host(), mapId, x, z, width, height); });
    m_MoveEndDirection = eDirection8::Max;
}

// Does not go through Install: the kept mover is only given the new id, without a StartAutoMove
// call, and the end index and patrol marks stay as they are.
void RolePathfinding::SetFollowMove(uint64_t id)
{
    Record(Format("SetFollowMove({0})", id));
    m_MoveType = AutoMoveType::FollowMove;
    std::unique_ptr<IMover>& slot = m_IMovers[AutoMoveType::FollowMove];
    if (slot == nullptr)
    {
        slot = std::make_unique<FollowRoleMove>();
    }
    static_cast<FollowRoleMove&>(*slot).UpdateFollowID(Host(), id);
    m_CurrentMover = slot.get();
}

// Walk on the current map. Another role goes straight to the point, while the own role's team
// state decides: alone or forced it walks by itself, a leader moves the team, and a following
// member gets no new mover.
void RolePathfinding::StartAutoMove(Tile TargetPos, bool bForceMove)
{
    // The zero tile serves as "no target" throughout this class, so it cannot be walked to through
    // this call.
    if (TargetPos == Tile::zero())
    {
        return;
    }
    Record(Format("StartAutoMove({0}, {1}, {2})", TargetPos.x, TargetPos.z, bForceMove));
    Role* host = Host();
    if (host == nullptr)
    {
        return;
    }
    if (!host->IsSelf())
    {
        SetDirectMove(TargetPos.x, TargetPos.z);
    }
    else
    {
        const RoleData* data = host->Data();
        // A member on temporary leave counts as being alone and may walk freely.
        const bool inTeam = data != nullptr && data->IsHasTeam() && !data->IsTempLeaveTeam();
        if (bForceMove || (!inTeam && !TeamMovesWithoutTeamState()))
        {
            SetAutoMove(TargetPos);
        }
        else if ((data != nullptr && data->IsValidTeamLeader()) || TeamMovesWithoutTeamState())
        {
            m_bPathFindingInPatrol = false;
            SetTeamMove(TargetPos);
        }
        // A member that follows its leader walks nowhere by itself.

        // The own role's walk starts without an end action; a caller that wants one sets it after.
        m_MoveEndAction = MoveEndAction::None;
        m_MoveEndParams.clear();
        m_MoveEndDirection = eDirection8::Max;
    }
}

// Walks to the tile in front of an NPC, on whichever map its table row names, and selects it on
// arrival. An id of 0 or one without a row or map does nothing.
void RolePathfinding::StartAutoMove(uint16_t NPCID)
{
    Record(Format("StartAutoMove({0})", NPCID));
    const auto row = NPCID != 0 ? npc_genDataPool::Instance().Get(NPCID) : nullptr;
    if (row == nullptr)
    {
        return;
    }
    const auto map = mapDataPool::Instance().GetMapByKeyName(row->MapKeyName);
    if (map == nullptr)
    {
        return;
    }
    const uint16_t mapId = static_cast<uint16_t>(map->Id);
    int32_t frontX = 0;
    int32_t frontZ = 0;
    SceneTool::GetFrontPos(row->X, row->Y, row->Direction, frontX, frontZ);
    Tile stand{frontX, SceneTool::ChangeLogicPosZ(frontZ, mapId)};
    GameSceneManager* scenes = Managers::Scene();
    // The front tile can be tested only on the loaded map. If it is blocked there, the walk aims
    // at the NPC's own tile; for another map the front tile is taken untested.
    const bool currentMap = scenes != nullptr && scenes->KeyName() == map->KeyName;
    if (currentMap && IsForbidden(stand))
    {
        stand = {row->X, SceneTool::ChangeLogicPosZ(row->Y, mapId)};
    }
    StartAutoMove(mapId, stand, true, true);
    // Must follow StartAutoMove, which clears the end action when the NPC is on the current map.
    // The id goes in as uint16_t because DoEndMoveAction reads it with any_cast, which accepts
    // only the exact type.
    SetMoveEndActon(MoveEndAction::SelectNpc, {std::any(NPCID)},
                    SceneTool::GetFrontDir(static_cast<eDirection8>(row->Direction)));
}

// Chooses the walk by map. On the current map it is a plain tile walk, and DirectJump and
// IsLTOriginPoint have no effect. On another map a direct jump is used when asked for, unless the
// own role's role_pathfinding_transfer attribute is 1, in which case the advanced mover takes
// over.
void RolePathfinding::StartAutoMove(uint16_t MapID, Tile TargetPos, bool DirectJump, bool IsLTOriginPoint)
{
    Record(Format("StartAutoMove({0}, {1}, {2}, {3}, {4})", MapID, TargetPos.x, TargetPos.z, DirectJump,
                  IsLTOriginPoint));
    const auto map = mapDataPool::Instance().Get(MapID);
    if (map == nullptr)
    {
        return;
    }
    GameSceneManager* scenes = Managers::Scene();
    if (scenes != nullptr && scenes->KeyName() == map->KeyName)
    {
        StartAutoMove(TargetPos, false);
        return;
    }
    Role* self = Managers::Role() != nullptr ? Managers::Role()->Self() : nullptr;
    const bool walkOverJumps =
        self != nullptr && self->Attribute() != nullptr &&
        self->Attribute()->Get(Logic_define::role_attr::role_pathfinding_transfer) == 1;
    if (!walkOverJumps && DirectJump)
    {
        SetDirectJumpMove(MapID, TargetPos, false);
        return;
    }
    SetAdvancedMove(MapID, TargetPos, IsLTOriginPoint);
}

// The area and the quest marks are stored before any mover starts, because
// GetNextReachablePatrolTile reads the area when a tile is drawn, also after a map change. They
// stay stored even when the host has no data and no walk begins.
void RolePathfinding::StartAutoPatrol(uint16_t mapId, int x, int z, int width, int height, int TrackQuest,
                                      int TrackNumID)
{
    Record(Format("StartAutoPatrol({0}, {1}, {2}, {3}, {4}, {5}, {6})", mapId, x, z, width, height,
                  TrackQuest, TrackNumID));
    m_PatrolMapID = mapId;
    m_MapPatrolPosX = x;
    m_MapPatrolPosZ = z;
    m_PatrolMapWidth = width;
    m_PatrolMapHeight = height;
    m_TrackQuestID = TrackQuest;
    m_TrackNumID = TrackNumID;
    const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    if (data == nullptr)
    {
        return;
    }
    // The team's patrol (led by this role, or a team moving without a team state) is the team mover's.
    if (!StartTeamAutoPatrol(mapId))
    {
        SetPatrolMove(mapId, x, z, width, height);
    }
}

// Replaces the previous action and parameters together. A facing of None leaves the stored
// direction untouched, while Max replaces it and so cancels the turn.
void RolePathfinding::SetMoveEndActon(MoveEndAction action, std::vector<std::any> params, eDirection8 facing)
{
    m_MoveEndAction = action;
    m_MoveEndParams = std::move(params);
    if (facing != eDirection8::None)
    {
        m_MoveEndDirection = facing;
    }
}

// Holds one callback for each kind, so a second registration replaces the first. OnMoveEnd removes
// it when it runs, which makes it good for a single walk.
void RolePathfinding::AddOnMoveEndCallback(AutoMoveType kind, std::function<void()> callback)
{
    onMoveEndCallback[kind] = std::move(callback);
}

// Depends on the mover's own state as well as on the kind, since StopMove drops the mover but
// leaves m_MoveType set.
bool RolePathfinding::IsMoving() const
{
    if (m_MoveType == AutoMoveType::None || m_CurrentMover == nullptr)
    {
        return false;
    }
    const MoveState state = m_CurrentMover->State();
    return state == MoveState::ReadyMove || state == MoveState::OnMove || state == MoveState::WaitOnContinue;
}

MoveState RolePathfinding::MoverState() const
{
    return m_CurrentMover != nullptr ? m_CurrentMover->State() : MoveState::Init;
}

std::vector<Platform::Engine::Vector2> RolePathfinding::GetMoveKeyPoints() const
{
    std::vector<Platform::Engine::Vector2> points;
    if (m_CurrentMover != nullptr)
    {
        for (const IMover::KeyPoint& point : m_CurrentMover->GetMoveKeyPoints())
        {
            points.push_back({static_cast<float>(point->LogicPos.x), static_cast<float>(point->LogicPos.z)});
        }
    }
    return points;
}

void RolePathfinding::OnInitialization()
{
    SetUpdateMode(UpdateType::Normal);
}

// Logs the own role's walk once, when the mover is under way and has points to show. It uses
// m_CurrentMover unchecked, so the caller must have made sure that there is one.
void RolePathfinding::AnnounceWalk()
{
    if (m_WalkAnnounced || !IsSelfHost() || m_CurrentMover->State() != MoveState::OnMove ||
        m_CurrentMover->MovePoints().empty())
    {
        return;
    }
    m_WalkAnnounced = true;
    const Tile target = m_CurrentMover->MovePoints().back()->LogicPos;
    CDebug::Log("RolePathfinding: {0} walks to ({1},{2}) over {3} turn points", Host()->ID(), target.x,
                target.z, m_CurrentMover->MovePoints().size());
}

// One step of the walk. The own position is reported before the mover advances, and without a
// mover the update goes idle.
void RolePathfinding::OnUpdate()
{
    if (m_CurrentMover == nullptr)
    {
        SetUpdateIdle(true);
        return;
    }
    if (IsSelfHost())
    {
        m_CurrentMover->SynServerUpdate();
    }
    AnnounceWalk();
    if (!m_CurrentMover->Update())
    {
        // Wait for the last request sent: one applied in a jump period never went out, so no answer
        // would end the walk.
        m_EndSynIdx_Req = m_LastSentSynIdx;
        OnMoveEnd();
    }
}

// Called from two sides: by OnUpdate once the mover is done, and by OnSynSuccess when an answer
// comes in. Whichever comes last finds both indexes equal and finishes the walk. Clearing the
// mover keeps a further call from ending it twice.
void RolePathfinding::OnMoveEnd()
{
    if (m_EndSynIdx_Req != m_EndSynIdx_Suc || m_CurrentMover == nullptr)
    {
        return;
    }
    if (IsSelfHost())
    {
        CDebug::Log("OnMoveEnd");
    }
    if (auto found = onMoveEndCallback.find(m_MoveType); found != onMoveEndCallback.end())
    {
        // The callback is taken out of the map before it runs, so it can register a new one for
        // the same kind without that one being erased here.
        std::function<void()> callback = std::move(found->second);
        onMoveEndCallback.erase(found);
        if (callback)
        {
            callback();
        }
    }
    // The kind is cleared only now because the callback lookup above needs it. The mover object
    // itself stays in m_IMovers for the next walk.
    m_MoveType = AutoMoveType::None;
    m_CurrentMover = nullptr;
    // While a walk is paused, the one that just ended was only an interlude. The end message and
    // the stored end action wait for the paused walk to be resumed and finished.
    if (m_PauseMoveType == AutoMoveType::None)
    {
        RoleOutbox::ToBus(GM::OnRoleMoveEnd);
        DoEndMoveAction();
    }
}

// The shop that sells an item (else the pet of that id), asked of the server at its NPC, which the
// walk then faces; the shop window selects the item first.
void RolePathfinding::OpenShopOf(uint16_t itemId)
{
    uint16_t npcTemplate = 0;
    uint16_t shop = 0;
    // The item table is asked first, so a pet is looked up only when no item has this id. If
    // neither has it, shop and template stay 0 and the request still goes out.
    if (const auto row = itemDataPool::Instance().Get(itemId))
    {
        npcTemplate = row->NPC;
        shop = row->Shop;
    }
    else if (const auto pet = petDataPool::Instance().GetOnce(itemId))
    {
        npcTemplate = pet->NPC;
        shop = pet->Shop;
    }
    Role* npc = nullptr;
    RoleManager* roles = Managers::Role();
    if (roles != nullptr && !roles->FindRoleOnceUnSafe(eRoleType::Npc, npcTemplate, npc, true))
    {
        npc = nullptr;
    }
    if (npc != nullptr && npc->Model() != nullptr)
    {
        // Works because DoEndMoveAction turns the role only after the action has run, so the
        // direction set here is applied in the same pass.
        m_MoveEndDirection = SceneTool::GetFrontDir(npc->Model()->CurrentDirection());
    }
    auto request = NetworkProtocol::NpcOpenShopReq::Create();
    // A shop NPC that is not found does not hold the request back; it is sent with GUID 0.
    request->npc_guid = npc != nullptr ? npc->ID() : 0;
    request->shop_id = shop;
    request->item_id = itemId;
    RoleOutbox::ToServer(request);
    RoleNeighbours::Current().DefaultSelectShopItem(itemId);
    if (npc != nullptr && roles != nullptr)
    {
        roles->PlayNpcTalkAction(npc->ID());
    }
}

// Carries out what was stored for the end of the walk, then forgets it, so that the next walk does
// not repeat it. Parameters are read with any_cast, which gives null on a different type; an
// action whose parameter has the wrong type is therefore skipped.
void RolePathfinding::DoEndMoveAction()
{
    if (m_MoveEndAction == MoveEndAction::SelectNpc && !m_MoveEndParams.empty())
    {
        Role* npc = nullptr;
        RoleManager* roles = Managers::Role();
        // SelectNpc has two forms. A single uint16_t is a template id to search for; otherwise an
        // int32_t 0 followed by a uint64_t names one NPC by GUID. Reading the second entry is
        // within bounds because the list is neither empty nor of size one here.
        if (m_MoveEndParams.size() == 1)
        {
            const uint16_t* id = std::any_cast<uint16_t>(&m_MoveEndParams[0]);
            if (roles != nullptr && id != nullptr &&
                !roles->FindRoleOnceUnSafe(eRoleType::Npc, *id, npc, true))
            {
                npc = nullptr;
            }
            if (npc == nullptr && id != nullptr)
            {
                CDebug::Log("DoEndMoveAction no find npc : {0}", *id);
            }
        }
        else if (const int32_t* first = std::any_cast<int32_t>(&m_MoveEndParams[0]);
                 first != nullptr && *first == 0 && roles != nullptr)
        {
            if (const uint64_t* id = std::any_cast<uint64_t>(&m_MoveEndParams[1]))
            {
                npc = roles->GetRole(*id, false);
            }
        }
        if (npc != nullptr)
        {
            auto request = NetworkProtocol::NpcSelect::Create();
            request->npc_guid = npc->ID();
            // The line the NPC talk handler writes for the same request (the run shows the NPC talked to).
            CDebug::Log("NpcSelect {0}", request->npc_guid);
            RoleOutbox::ToServer(request);
            if (roles != nullptr)
            {
                roles->PlayNpcTalkAction(npc->ID());
            }
        }
    }
    // Arriving without an action resets the item that an earlier walk to a stall may have left
    // behind.
    if (m_MoveEndAction == MoveEndAction::None)
    {
        RoleNeighbours::Current().DefaultPutAwayItemGuid(0);
    }
    else if (m_MoveEndAction == MoveEndAction::OpenStall && !m_MoveEndParams.empty())
    {
        // The walk to a stall place carries the item to put away; the stall window asks to open there.
        if (const uint64_t* item = std::any_cast<uint64_t>(&m_MoveEndParams[0]))
        {
            RoleNeighbours::Current().DefaultPutAwayItemGuid(*item);
            GameGeneralScriptUtility::SendNotify(NOTIFY::StallReadyReq);
        }
    }
    else if (m_MoveEndAction == MoveEndAction::PickUpItem && !m_MoveEndParams.empty())
    {
        const RoleData* data = IsSelfHost() && Host() != nullptr ? Host()->Data() : nullptr;
        const uint64_t* item = std::any_cast<uint64_t>(&m_MoveEndParams[0]);
        GameSceneManager* scene = Managers::Scene();
        // Only a role that decides its own way picks up: one without a team, a leader, or a member
        // on temporary leave.
        if (data != nullptr && item != nullptr && scene != nullptr &&
            (!data->IsHasTeam() || data->IsTeamLeader() || data->IsTempLeaveTeam()))
        {
            scene->OnClickSceneItem(*item);
        }
    }
    else if (m_MoveEndAction == MoveEndAction::OpenShop && !m_MoveEndParams.empty())
    {
        if (const uint16_t* item = std::any_cast<uint16_t>(&m_MoveEndParams[0]))
        {
            OpenShopOf(*item);
        }
    }
    if (m_MoveEndAction != MoveEndAction::None)
    {
        m_MoveEndAction = MoveEndAction::None;
        m_MoveEndParams.clear();
    }
    // The turn comes last, since the action may have changed the direction. It is used up even
    // when the host has no model to turn.
    if (m_MoveEndDirection != eDirection8::Max)
    {
        if (RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr)
        {
            model->SetDir(m_MoveEndDirection);
        }
        m_MoveEndDirection = eDirection8::Max;
    }
}

// Remembers the kind of the running walk, but leaves m_MoveType and m_CurrentMover in place.
// Pausing the same kind again does nothing, so the mover is paused once.
void RolePathfinding::PauseMove()
{
    Record("PauseMove()");
    if (m_CurrentMover == nullptr)
    {
        if (IsSelfHost())
        {
            CDebug::Log("Mover is null!!!");
        }
        return;
    }
    if (m_MoveType != m_PauseMoveType)
    {
        m_PauseMoveType = m_MoveType;
        if (IsSelfHost())
        {
            CDebug::Log("PauseMove");
        }
        m_CurrentMover->PauseMove();
    }
}

// Finds the mover by the remembered kind rather than through m_CurrentMover, because another walk
// may have run and ended meanwhile. The pause mark is dropped even if no mover is found.
void RolePathfinding::ReStartMove()
{
    Record("ReStartMove()");
    if (m_PauseMoveType == AutoMoveType::None)
    {
        if (IsSelfHost())
        {
            CDebug::Log("m_PauseMoveType==AutoMoveType.None");
        }
        return;
    }
    if (auto found = m_IMovers.find(m_PauseMoveType); found != m_IMovers.end() && found->second != nullptr)
    {
        m_MoveType = m_PauseMoveType;
        m_CurrentMover = found->second.get();
        m_WalkAnnounced = false;
        m_CurrentMover->ReStartMove();
        if (IsSelfHost())
        {
            CDebug::Log("ReStartMove : " + m_CurrentMover->TargetPos().toString());
        }
    }
    m_PauseMoveType = AutoMoveType::None;
}

// Ends the running walk without callback or end action. With isServer set, a paused walk is kept
// and can still be restarted; otherwise it is stopped as well. m_MoveType is not cleared, which is
// how OnJumpMapContinueMove can find the mover again on the next map.
void RolePathfinding::StopMove(bool isServer)
{
    Record(Format("StopMove({0})", isServer));
    Role* host = Host();
    if (host != nullptr && host->IsSelf())
    {
        const std::string name = host->Data() != nullptr ? host->Data()->NickName() : std::string();
        CDebug::Log("StopMove" + name + " id:" + std::to_string(host->ID()));
    }
    if (IsDestroy())
    {
        return;
    }
    if (m_CurrentMover != nullptr)
    {
        m_CurrentMover->StopMove();
        m_CurrentMover = nullptr;
    }
    if (!isServer && m_PauseMoveType != AutoMoveType::None)
    {
        if (auto found = m_IMovers.find(m_PauseMoveType);
            found != m_IMovers.end() && found->second != nullptr)
        {
            found->second->StopMove();
        }
        m_PauseMoveType = AutoMoveType::None;
        if (IsSelfHost())
        {
            CDebug::Log(" m_PauseMoveType = AutoMoveType.None");
        }
    }
}

void RolePathfinding::OnClear()
{
    SetUpdateMode(UpdateType::Not);
    // Has to come before m_IMovers is cleared, because it calls into movers which that map owns.
    StopMove(false);
    m_MoveType = AutoMoveType::None;
    m_PauseMoveType = AutoMoveType::None;
    m_LastSynTime = 0;
    m_LastSentSynIdx = 0;
    m_LastSynPosition = Tile::zero();
    m_LastApplySynPosition = Tile::zero();
    // Needed although StopMove clears it too: StopMove returns early once IsDestroy holds, and the
    // pointer would then outlive the mover.
    m_CurrentMover = nullptr;
    m_IMovers.clear();
}

// Every call is counted, including those that go no further. The scene is asked only if the own
// role has left the tile it last applied.
void RolePathfinding::CheckJumpPoint()
{
    ++m_JumpPointChecks;
    if (IsDestroy() || !IsSelfHost() || Host()->Model() == nullptr ||
        Host()->Model()->LogicPos() == m_LastApplySynPosition)
    {
        return;
    }
    if (GameSceneManager* scenes = Managers::Scene())
    {
        scenes->CheckJumpPoint();
    }
}

// Records the tile and time first and sends afterwards. During a scene jump nothing is sent, yet
// the tile counts as applied, so the distance and time checks start from it.
void RolePathfinding::SynSelfPosition(int x, int z)
{
    if (IsForbidden({x, z}))
    {
        SceneTool::OnTryModifyForbidPos(x, z);
    }
    m_LastApplySynPosition = {x, z};
    m_LastSynTime = SceneTool::GetTickCountM();
    GameSceneManager* scenes = Managers::Scene();
    if (scenes != nullptr && scenes->IsSceneJumpDuration())
    {
        return;
    }
    auto request = NetworkProtocol::MoveReq::Create();
    request->dst_x = static_cast<uint16_t>(x);
    request->dst_y = static_cast<uint16_t>(SceneTool::ChangeLogicPosZ(z));
    // The send time doubles as the request's index. It is remembered only for requests that really
    // go out, since OnUpdate waits for an answer to exactly this one.
    request->idx = static_cast<uint32_t>(m_LastSynTime);
    m_LastSentSynIdx = request->idx;
    RoleOutbox::ToServer(request);
}

// Reports the model's tile if it changed and the caller insists or CHECK_INTEV has passed, or if
// it is far enough away. With the smallest threshold of 2, a diagonal step (1 + 1 = 2) waits for
// the interval, while two tiles straight on (4) are sent at once.
void RolePathfinding::SynSelfPosition(bool enforce)
{
    Record(Format("SynSelfPosition({0})", enforce));
    if (IsDestroy() || !IsSelfHost() || Host()->Model() == nullptr)
    {
        return;
    }
    RoleModel* model = Host()->Model();
    const Tile t = model->LogicPos();
    const Tile a = m_LastApplySynPosition;
    const bool late = SceneTool::GetTickCountM() - m_LastSynTime > CHECK_INTEV;
    if ((enforce && t != a) || (late && t != a) || SquaredDistance(t, a) > SyncMinDistance())
    {
        SynSelfPosition(t.x, t.z);
    }
    if (model->LogicPos() != m_LastApplySynPosition)
    {
        if (GameSceneManager* scenes = Managers::Scene())
        {
            scenes->CheckJumpPoint();
        }
    }
}

// Same time and distance test for a tile the caller supplies, without reading the model's position
// or asking for jump points.
void RolePathfinding::SynSelfPositionWithThread(int x, int z)
{
    Record(m_PositionReports, Format("{0},{1}", x, z));
    const Tile tile{x, z};
    if (!IsSelfHost() || tile == m_LastApplySynPosition)
    {
        return;
    }
    if (SceneTool::GetTickCountM() - m_LastSynTime > CHECK_INTEV ||
        SquaredDistance(tile, m_LastApplySynPosition) > SyncMinDistance())
    {
        SynSelfPosition(x, z);
    }
}

// Squared distance beyond which a step is reported without waiting, smaller the faster the role
// is. With MaxMoveDistance 10, half is 5: speed 400 gives 2500 / 400 = 6.25, so 6, and speed 5000
// gives 0.5, which rounds to 0 and is raised to 2. Without the table row or a positive speed it is
// 2, which also avoids dividing by zero.
int32_t RolePathfinding::SyncMinDistance() const
{
    constexpr int32_t floor = 2;
    const auto global = globalDataPool::Instance().Get(1);
    const RoleAttribute* attributes = Host() != nullptr ? Host()->Attribute() : nullptr;
    const int32_t speed =
        attributes != nullptr ? attributes->Get(Logic_define::role_attr::role_move_speed) : 0;
    if (global == nullptr || speed <= 0)
    {
        return floor;
    }
    // In single precision, rounded to the nearest integer, a half to the even one.
    const float half = static_cast<float>(global->MaxMoveDistance / 2);
    const float distance = std::nearbyint(half * half * 100.0f / static_cast<float>(speed));
    // Tested before the cast, since converting a float outside the int32_t range is undefined.
    // Written as a negation so that NaN is caught as well.
    if (!(distance < static_cast<float>(INT32_MAX)))
    {
        return INT32_MAX;
    }
    return std::max(floor, static_cast<int32_t>(distance));
}

void RolePathfinding::ClearMoveException()
{
    m_MoveExceptionType = AutoMoveType::None;
    m_MoveExceptionTarget = Tile::zero();
    m_MoveExceptionTimes = 0;
}

// Once the walk has a different target than the one that failed, the failure count no longer
// applies and starts over. The index is stored before OnMoveEnd, which compares it.
void RolePathfinding::OnSynSuccess(Tile position, uint32_t idx)
{
    m_LastSynPosition = position;
    if (m_MoveExceptionType != AutoMoveType::None && m_CurrentMover != nullptr &&
        m_CurrentMover->TargetPos() != m_MoveExceptionTarget)
    {
        ClearMoveException();
    }
    m_EndSynIdx_Suc = idx;
    OnMoveEnd();
}

// Tries to carry on after a failed move by pausing and at once restarting the same mover. Returns
// false, leaving the walk as it is, during a fight or when the retries are used up.
bool RolePathfinding::OnParseMoveFailException()
{
    if (!IsSelfHost() || FightState::IsFighting() || !CanParseMoveFailException())
    {
        return false;
    }
    PauseMove();
    ReStartMove();
    return true;
}

// Decides on a retry and counts it. The count belongs to one kind of walk and one target; a change
// of either sets it back to 1. The limit is tested before counting: with a limit of 3, four
// failures in a row on the same target are retried and the fifth is refused. Refusing clears the
// record, so a later failure counts from 1 again.
bool RolePathfinding::CanParseMoveFailException()
{
    if (m_MoveExceptionType != AutoMoveType::None && m_MoveExceptionTimes > MaxMoveExceptionTimes)
    {
        CDebug::Log(std::string("当前异常中断的寻路方式：") + KindName(m_MoveExceptionType));
        CDebug::Log("异常寻路中断后重启次数已达上限！");
        ClearMoveException();
        return false;
    }
    if (m_CurrentMover == nullptr)
    {
        CDebug::Log("寻路方式为空，无法重启寻路！");
        ClearMoveException();
        return false;
    }
    if (m_MoveExceptionType == AutoMoveType::None || m_MoveExceptionType != m_MoveType)
    {
        m_MoveExceptionType = m_MoveType;
        m_MoveExceptionTarget = m_CurrentMover->TargetPos();
        m_MoveExceptionTimes = 1;
        CDebug::Log("寻路异常中断，尝试继续寻路");
        return true;
    }
    if (m_CurrentMover->TargetPos() == m_MoveExceptionTarget)
    {
        ++m_MoveExceptionTimes;
        CDebug::Log("寻路异常中断（相同目标），第{0}次尝试继续寻路", m_MoveExceptionTimes);
    }
    else
    {
        m_MoveExceptionTarget = m_CurrentMover->TargetPos();
        m_MoveExceptionTimes = 1;
        CDebug::Log("寻路异常中断（不同目标），第1次尝试继续寻路");
    }
    return true;
}

// ---- patrol and walks across maps ------------------------------------------------------------------------

IMover* RolePathfinding::KeptMover(AutoMoveType kind) const
{
    const auto found = m_IMovers.find(kind);
    return found != m_IMovers.end() ? found->second.get() : nullptr;
}

// Resumes the walk after a map change, by the kind still held in m_MoveType. Without a kept mover
// of that kind the switch falls to the default and nothing resumes.
void RolePathfinding::OnJumpMapContinueMove()
{
    Record("OnJumpMapContinueMove()");
    IMover* mover = KeptMover(m_MoveType);
    switch (mover != nullptr ? m_MoveType : AutoMoveType::None)
    {
    case AutoMoveType::PatrolMove:
        static_cast<PatrolMove*>(mover)->OnJumpMapContinueMove();
        m_CurrentMover = mover;
        break;
    case AutoMoveType::DirectJumpMove:
        if ((IsSelfHost() && Host()->Data() != nullptr && Host()->Data()->IsValidTeamLeader()) ||
            TeamMovesWithoutTeamState())
        {
            // The team walks on together: to the next patrol tile, or to where the transfer was headed.
            const Tile target = m_bPathFindingInPatrol ? GetNextReachablePatrolTile()
                                                       : static_cast<DirectJumpMove*>(mover)->TargetPos();
            // SetTeamMove gets the z converted for the scene, as both sources above give it in the
            // other orientation. The transfer mover is not resumed here.
            SetTeamMove({target.x, SceneTool::ChangeLogicPosZ(target.z)});
            break;
        }
        static_cast<DirectJumpMove*>(mover)->OnJumpMapContinueMove();
        m_CurrentMover = mover;
        break;
    case AutoMoveType::AdvanvedMove:
        static_cast<AdvancedAutoMove*>(mover)->OnJumpMapContinueMove();
        m_CurrentMover = mover;
        break;
    default:
        break;
    }
    // The walk is resumed first and then paused, so that ReStartMove can continue it once the
    // fight is over.
    if (FightState::IsFighting())
    {
        PauseMove();
    }
}

// Reads "x,z" pairs split by semicolons and skips malformed ones: "3,4;x;5,6,7;8,9" gives (3,4)
// and (8,9). Empty text gives no value at all, whereas text without a valid pair gives an empty
// list, a difference that PatrolPointsOf relies on for its cache.
std::optional<RolePathfinding::PatrolPoints> RolePathfinding::ParsePatrolPoints(const std::string& text)
{
    if (text.empty())
    {
        return std::nullopt;
    }
    PatrolPoints points;
    std::size_t from = 0;
    while (from <= text.size())
    {
        const std::size_t end = std::min(text.find(';', from), text.size());
        const std::string point = text.substr(from, end - from);
        const std::size_t comma = point.find(',');
        int32_t x = 0;
        int32_t z = 0;
        if (comma != std::string::npos && point.find(',', comma + 1) == std::string::npos &&
            Platform::Runtime::TryParse(point.substr(0, comma), x) &&
            Platform::Runtime::TryParse(point.substr(comma + 1), z))
        {
            points.emplace_back(x, z);
        }
        // Stepping past the end of the text is what stops the loop. After a trailing semicolon one
        // empty piece is read, which has no comma and is dropped.
        from = end + 1;
    }
    return points;
}

// Asks the script once for each map and keeps the parsed list, even an empty one. The result
// points into that cache; null means that there is no script state or no text.
const RolePathfinding::PatrolPoints* RolePathfinding::PatrolPointsOf(int32_t mapId)
{
    if (auto found = autrolPatrolPointsDic.find(mapId); found != autrolPatrolPointsDic.end())
    {
        return &found->second;
    }
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    if (lua == nullptr || lua->GetMainState() == nullptr)
    {
        return nullptr;
    }
    const CorvaFramework::LuaModule::Args args{Platform::Runtime::Boxed(mapId)};
    std::optional<PatrolPoints> points = ParsePatrolPoints(
        lua->CallFunctionAndReturn<std::string>("GUIDriver.GetAutoPatrolPointsByMapId", &args));
    if (!points)
    {
        // Asked again next time.
        return nullptr;
    }
    return &(autrolPatrolPointsDic[mapId] = std::move(*points));
}

// Draws from count values beginning at from, both ends included: from 10 with count 5 gives 10 to
// 14. A count of 0 or less returns from, because the distribution requires its lower bound not to
// exceed the upper.
int32_t RolePathfinding::DrawPatrol(int32_t from, int32_t count)
{
    if (count <= 0)
    {
        return from;
    }
    // Kept in 32 bits however wide the area is.
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(from) + count - 1, INT32_MAX);
    return std::uniform_int_distribution<int32_t>(from, static_cast<int32_t>(last))(m_PatrolRandom);
}

// Picks a random tile that is walkable and not too near the role. A map with two or more listed
// points uses those, otherwise the tile is drawn from the stored area. The number of draws is
// limited so that a blocked area cannot hang the game; after that the area's corner is returned
// without being tested.
RolePathfinding::Tile RolePathfinding::GetNextReachablePatrolTile()
{
    const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    const Tile grid = model != nullptr ? model->LogicPos() : Tile::zero();
    // Patrol tiles use the converted z, so the role's grid position is converted before distances
    // are taken, and a candidate is converted back for the forbidden test. The minimum distances
    // are compared with squared values.
    const Tile role{grid.x, SceneTool::ChangeLogicPosZ(grid.z)};
    const auto acceptable = [&](const Tile& tile, int32_t minDistance)
    { return !IsForbidden(SceneTool::ChangeTile(tile)) && SquaredDistance(tile, role) > minDistance; };
    const Tile corner{m_MapPatrolPosX, m_MapPatrolPosZ};
    const PatrolPoints* points = PatrolPointsOf(m_PatrolMapID);
    if (points != nullptr && points->size() > 1)
    {
        for (int draw = 0; draw < 100; ++draw)
        {
            const auto& point = (*points)[static_cast<std::size_t>(
                DrawPatrol(0, static_cast<int32_t>(std::min<std::size_t>(points->size(), INT32_MAX))))];
            const Tile tile{point.first, point.second};
            if (acceptable(tile, PatrolPointMinDistance))
            {
                return tile;
            }
        }
        return corner;
    }
    for (int draw = 0; draw < 10000; ++draw)
    {
        const int32_t x = DrawPatrol(m_MapPatrolPosX, m_PatrolMapWidth);
        const int32_t z = DrawPatrol(m_MapPatrolPosZ, m_PatrolMapHeight);
        if (acceptable({x, z}, PatrolAreaMinDistance))
        {
            return {x, z};
        }
    }
    return corner;
}

// Covers the paused walk too, which would otherwise bring back its old target on restart.
void RolePathfinding::ClearTargetPos()
{
    for (const AutoMoveType kind : {m_MoveType, m_PauseMoveType})
    {
        if (IMover* mover = kind != AutoMoveType::None ? KeptMover(kind) : nullptr)
        {
            mover->SetTargetPos(Tile::zero());
        }
    }
}

void RolePathfinding::OnClearTrackParam()
{
    m_TrackQuestID = 0;
    m_TrackNumID = 0;
}

// Stops the walk when the counter it was started for is reached; other counters are ignored.
// Negative marks are ruled out before the casts, as -1 would turn into 4294967295 and could match
// a real id.
void RolePathfinding::OnMeetTrackCount(uint32_t questId, uint32_t counterId)
{
    if (m_TrackQuestID < 0 || m_TrackNumID < 0 || questId != static_cast<uint32_t>(m_TrackQuestID) ||
        counterId != static_cast<uint32_t>(m_TrackNumID))
    {
        return;
    }
    OnClearTrackParam();
    StopMove(false);
}

void RolePathfinding::OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf&)
{
    const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    // A member's team walk gives way to the server's placement.
    if (data != nullptr && data->IsValidTeamMember() && m_MoveType == AutoMoveType::TeamMove)
    {
        StopMove(false);
    }
}

// An NPC without a table row keeps the speed it had.
void RolePathfinding::OnNpcAppear(const NetworkProtocol::NPCAppearNtf& protocol)
{
    if (const auto row = npcDataPool::Instance().Get(protocol.template_id))
    {
        m_MoveSpeed = RoleUtility::CalculateMoveSpeed(static_cast<int32_t>(row->MoveSpeed));
    }
}

// Keeps the newest MaxRecorded entries by dropping the oldest, so calls made over a long session
// do not grow the list without end.
void RolePathfinding::Record(std::vector<std::string>& list, std::string entry)
{
    if (list.size() >= MaxRecorded)
    {
        list.erase(list.begin());
    }
    list.push_back(std::move(entry));
}

} // namespace CorvaGame
