// Which roles on the map belong to which team, the follow group, the way back to a distant leader and
// the leader's failed team walk.

#include <algorithm>
#include <cstdlib>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Managers.h"
#include "game/gui/MainUICallbacks.h"
#include "game/gui/MessageBoxManger.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/team/TeamDataManager.h"
#include "game/team/TeamDataManagerSupport.h"
#include "game/team/TeamHooks.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/GameSceneSlot.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace TeamSupport;

namespace
{

// A team of 0 takes the role out of its team. A role that is not on the map is skipped here;
// OnRecv_PlayerAppearNtf sets its team id when it appears.
void SetMapTeam(uint64_t guid, uint64_t team)
{
    if (Role* role = FindRole(guid, true); role != nullptr && role->Data() != nullptr)
    {
        role->Data()->SetTeamGuid(team);
    }
}

// The type is handed through from the relation notices; OnRecv_TeamMoveStatusNtf passes -1 when
// the leader's walk has failed.
void TellSelfPath(int type)
{
    if (Role* self = Self(); self != nullptr && self->Pathfinding() != nullptr)
    {
        self->Pathfinding()->OnSelfTeamAutoMoveChange(type);
    }
}

// Reads the comma-separated setting in its own order, which decides the item
// OnRecv_TeamLeaderPosNtf tries first. Entries that do not parse are skipped: "101,x,205" gives
// 101 and 205. A missing setting gives an empty list, and the caller then walks.
std::vector<uint16_t> ReturnItemIds()
{
    std::vector<uint16_t> ids;
    const std::optional<std::string> list = GlobalText("ReturnToTeamItem");
    if (!list)
    {
        return ids;
    }
    size_t start = 0;
    for (;;)
    {
        const size_t at = list->find(',', start);
        uint16_t id = 0;
        if (Platform::Runtime::TryParse(std::string_view(*list).substr(
                                            start, at == std::string::npos ? std::string::npos : at - start),
                                        id))
        {
            ids.push_back(id);
        }
        // Tested after parsing, so the last entry, which has no comma behind it, is still taken.
        if (at == std::string::npos)
        {
            return ids;
        }
        start = at + 1;
    }
}

} // namespace

// Keeps two maps in step: m_TeamRoleDic from a team to its roles and m_RoleTeamDic from a role to
// its team. The list is the whole team, not a change to it. With A, B and C recorded and A, C and
// D listed, B is removed and D is added. Type 1 dissolves the team instead. A change to one map
// needs the matching change to the other.
void TeamDataManager::RefreshMapTeamRelations(uint64_t teamID, int32_t type, int32_t num,
                                              const std::vector<uint64_t>& member_guid)
{
    const size_t listed =
        static_cast<size_t>(std::clamp<int64_t>(num, 0, static_cast<int64_t>(member_guid.size())));
    // The maps are changed only when the list is complete. With num 3 and two guids, listed is 2
    // and the maps stay as they are, because the unnamed third role would otherwise be thrown out
    // of its team. The leader marks below still use the two entries.
    if (num >= 0 && member_guid.size() >= static_cast<size_t>(num))
    {
        const std::vector<uint64_t> members(member_guid.begin(),
                                            member_guid.begin() + static_cast<std::ptrdiff_t>(listed));
        auto isListed = [&](uint64_t guid)
        { return std::find(members.begin(), members.end(), guid) != members.end(); };
        // Creates an empty set for a team not seen before, so the steps below need no separate
        // case for it.
        std::set<uint64_t>& set = m_TeamRoleDic[teamID];
        // The departed are collected first and erased in a second loop, because erasing from the
        // set while iterating over it would invalidate the iterator in use.
        removeTeamMembersTmp.clear();
        for (uint64_t guid : set)
        {
            if (!isListed(guid))
            {
                removeTeamMembersTmp.insert(guid);
            }
        }
        for (uint64_t guid : removeTeamMembersTmp)
        {
            SetMapTeam(guid, 0);
            set.erase(guid);
            m_RoleTeamDic.erase(guid);
        }
        if (type == 1)
        {
            // This destroys the object that the reference set points to, so set must not be used
            // after it in this branch. Recorded roles missing from the list were already cleared
            // above, and the loop below clears the listed ones.
            m_TeamRoleDic.erase(teamID);
            for (uint64_t guid : members)
            {
                m_RoleTeamDic.erase(guid);
                SetMapTeam(guid, 0);
            }
        }
        else
        {
            for (uint64_t guid : members)
            {
                set.insert(guid);
                m_RoleTeamDic[guid] = teamID;
                SetMapTeam(guid, teamID);
            }
        }
    }
    // Compares with m_TeamGUID, which the last team notice set. The pathfinding is told even if no
    // team record is stored; the leader marks need the record for its leader_guid.
    if (Self() != nullptr && teamID == m_TeamGUID)
    {
        for (size_t i = 0; i < listed && m_SelfTeamInfo; ++i)
        {
            if (Role* role = FindRole(member_guid[i]); role != nullptr && role->Data() != nullptr)
            {
                role->Data()->SetIsTeamLeader(member_guid[i] == m_SelfTeamInfo->leader_guid);
            }
        }
        TellSelfPath(type);
    }
}

void TeamDataManager::OnRecv_TeamRelationNtf(const NetworkProtocol::TeamRelationNtf& protocol)
{
    RefreshMapTeamRelations(protocol.team_guid, protocol.type, protocol.member_num, protocol.member_guid);
    // The maps are refreshed first, so listeners to this update find the new relations.
    if (Self() != nullptr && m_SelfTeamInfo && m_SelfTeamInfo->guid == protocol.team_guid)
    {
        RaiseTeamInfoUpdate(TeamUpdateKind::MembersChanged);
        TellSelfPath(protocol.type);
    }
}

void TeamDataManager::OnRecv_PlayerAppearNtf(uint64_t player_guid)
{
    Role* self = Self();
    if (self != nullptr && (m_SelfTeamInfo || IsSelfTeamMoveWithoutTeamState()))
    {
        if (IsMyTeamMember(player_guid))
        {
            if (m_SelfTeamInfo)
            {
                for (const TEAM_MEMBER_OfClient& member : m_SelfTeamInfo->members)
                {
                    // One member's appearance renews the marks of the whole stored team, using the
                    // same rule as the team notices: away means on temporary leave and online.
                    SetRoleTeamLeave(member.guid, member.is_temp_leave != 0 && member.is_online != 0);
                }
            }
            else
            {
                // Without a stored team there is no leave state to read, so the role that appeared
                // counts as present.
                SetRoleTeamLeave(player_guid, false);
            }
        }
        if (player_guid == self->ID() && self->Pathfinding() != nullptr)
        {
            self->Pathfinding()->SwitchOnTeamNeedModifyFlag();
        }
    }
    // Runs for any player who appears, member or not, and so catches up on a team id that
    // SetMapTeam could not set while the role was absent.
    if (Role* role = FindRole(player_guid); role != nullptr && role->Data() != nullptr)
    {
        role->Data()->SetTeamGuid(GetTeamGuid(player_guid));
    }
}

// Offers a way back to a leader who is far off or on another map. It gives up early when the
// leader is near, then looks for a return item and asks before using it, and without one walks
// there.
void TeamDataManager::OnRecv_TeamLeaderPosNtf(const NetworkProtocol::TeamLeaderPosNtf& protocol)
{
    Role* self = Self();
    if (self == nullptr || self->Model() == nullptr)
    {
        return;
    }
    const GameSceneManager* scene = Managers::Scene();
    // Without a scene manager this is false and the leader is treated as being on another map,
    // which skips both the grid check and the distance check.
    const bool currentMap = scene != nullptr && scene->MapID() == protocol.map_id;
    // The row arrives in the server's form and is converted for this map. The grid check, the
    // box's key and the walk use the converted z, while the distance check compares with the
    // original pos_y.
    const int32_t z = SceneTool::ChangeLogicPosZ(protocol.pos_y, protocol.map_id);
    if (currentMap)
    {
        // A guard of the client's own, kept because it is sound: a position off the current map's grid
        // cannot be the leader's place on this map, so no return there is offered (the box's answer would
        // send the player to a tile that does not exist).
        const GameScene* grid = GameSceneSlot::Current();
        if (grid != nullptr && (protocol.pos_x >= grid->LogicSizeX() || z < 0 || z >= grid->LogicSizeZ()))
        {
            static CorvaFramework::ReceivedValueLine s_offMap;
            s_offMap.Error("TeamLeaderPosNtf outside the map {0}: {1},{2}", protocol.map_id, protocol.pos_x,
                           protocol.pos_y);
            return;
        }
        const int64_t distance = GlobalInt("TeamRoleTempLeaveLongDistance", DefaultTempLeaveDistance);
        // The own row goes through the same conversion, so that both rows are in the server's form
        // when they are subtracted.
        const int64_t row = SceneTool::ChangeLogicPosZ(self->Model()->LogicPosZ(), protocol.map_id);
        // Both axes must be within the limit, so the near area is a square. With a limit of 10,
        // offsets of 10 and 4 count as near, 11 and 0 as far. The 64-bit arithmetic keeps the
        // subtraction from overflowing.
        if (std::llabs(int64_t{self->Model()->LogicPosX()} - protocol.pos_x) <= distance &&
            std::llabs(row - protocol.pos_y) <= distance)
        {
            return;
        }
    }
    // The first id in the setting's order that the bag holds is offered, and the return below
    // keeps it to one question. Without the bag hook no item is found and the walk follows.
    for (uint16_t id : ReturnItemIds())
    {
        const auto& bag = TeamHooks::Current().BagItemById;
        const std::optional<TeamReturnItem> item = bag ? bag(id) : std::nullopt;
        if (!item)
        {
            continue;
        }
        if (MessageBoxManger* boxes = Managers::MessageBox())
        {
            // The key carries all the answer needs: item guid, map, x and converted z. Item 77 for
            // map 3 at 40 and 12 gives "77,3,40,12", so the order of the parts must stay in step
            // with its reader.
            const std::string key = std::to_string(item->guid) + "," + std::to_string(protocol.map_id) + "," +
                                    std::to_string(protocol.pos_x) + "," + std::to_string(z);
            boxes->SendMessageBox(MessageBoxType::NeedSure, key,
                                  "您距离队长位置过远，是否需要消耗" + item->name + "直接回归队伍？",
                                  MainUI::Script, MainUI::OnRoleReturnToTeamUseItemYes,
                                  MainUI::OnRoleReturnToTeamUseItemNo, MessageBoxStyle::NoCoverClose, "确定",
                                  "取消", "提示", 130, 46, "178,92,30,255", 0, "",
                                  MessageBoxTimeDownPosition::TopLeft);
        }
        return;
    }
    Bubble("缺少归队符，将寻路到队长身边");
    // Reached when no return item was found, on the same map or another one; the walk starts
    // without asking.
    if (self->Controller() != nullptr)
    {
        self->Controller()->StartAutoMove(protocol.map_id, CorvaFramework::Tile{protocol.pos_x, z}, true,
                                          true);
    }
}

void TeamDataManager::OnRecv_SeatInfoNtf(const NetworkProtocol::SeatInfoNtf& protocol)
{
    // Seat information is not kept here but passed to the hook; while none is set the notice has
    // no effect.
    if (const auto& seats = TeamHooks::Current().OnSeatInfo)
    {
        seats(protocol);
    }
}

void TeamDataManager::OnRecv_TeamMoveStatusNtf(const NetworkProtocol::TeamMoveStatusNtf& protocol)
{
    // A ret of 0 reports no failure, so nobody is stopped.
    if (protocol.ret == 0)
    {
        return;
    }
    CDebug::Log("队伍队长移动失败，队伍停止寻路：{0}", protocol.ret);
    if (m_SelfTeamInfo)
    {
        for (const TEAM_MEMBER_OfClient& member : m_SelfTeamInfo->members)
        {
            if (Role* role = FindRole(member.guid); role != nullptr && role->Pathfinding() != nullptr)
            {
                role->Pathfinding()->StopMove(false);
            }
        }
    }
    // Also sent without a stored team, so the own role's pathfinding learns of the failure in
    // either case.
    TellSelfPath(-1);
}

} // namespace CorvaGame
