// The server's descriptions of the own team, its members, departures and leader, the three lists and
// the matching state, and the four questions put to the player in confirmation boxes.

#include <algorithm>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/gui/MainUICallbacks.h"
#include "game/gui/MessageBoxManger.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RolePathfinding.h"
#include "game/settings/SystemSettingManager.h"
#include "game/team/TeamDataManager.h"
#include "game/team/TeamDataManagerSupport.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace TeamSupport;

namespace
{

// The first count entries of a list that claims count, never more than it holds.
template <class List> size_t Claimed(const List& list, int64_t count)
{
    // The notice's count is a claim, so it is clamped before the cast: a count of 7 over 5 entries
    // gives 5, and -1 gives 0 instead of turning into a huge size_t. Loops and iterator ranges
    // built from the result therefore stay inside the list.
    return static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(list.size())));
}

// The four questions share this box and differ in key, text, callbacks and countdown. ok and
// cancel name functions of MainUI::Script, which is where the player's answer arrives, so nothing
// is returned here. Without a message box manager the question is dropped and no answer is sent on
// the player's behalf.
void AskPlayer(const std::string& key, const std::string& text, const char* ok, const char* cancel,
               int32_t countdown, const std::string& timeEnd)
{
    if (MessageBoxManger* boxes = Managers::MessageBox())
    {
        boxes->SendMessageBox(MessageBoxType::NeedSure, key, text, MainUI::Script, ok, cancel,
                              MessageBoxStyle::NoCoverClose, "确定", "取消", "", 130, 46, "", countdown,
                              timeEnd, MessageBoxTimeDownPosition::TopLeft);
    }
}

} // namespace

// Returns true when the flag really changed. False covers a role that is not found, one without
// data and a flag that already had this value, so a caller can react to the change itself and not
// to each repeated notice.
bool TeamDataManager::SetRoleTeamLeave(uint64_t guid, bool IsLeave) const
{
    Role* role = FindRole(guid);
    if (role == nullptr || role->Data() == nullptr || role->Data()->IsTempLeaveTeam() == IsLeave)
    {
        return false;
    }
    role->Data()->SetIsTempLeaveTeam(IsLeave);
    return true;
}

// Stops a role that is still walking when it goes on temporary leave, so it does not carry on
// along its old path. A role that is absent or standing still is left alone.
void TeamDataManager::OnPlayerTeamLeave(uint64_t guid) const
{
    Role* role = FindRole(guid);
    RolePathfinding* path = role != nullptr ? role->Pathfinding() : nullptr;
    if (path != nullptr && path->IsMoving())
    {
        path->StopMove(false);
    }
}

// Overwrites the stored team with the notice. The members are rebuilt from scratch, so anyone the
// notice no longer names disappears here.
void TeamDataManager::CopyTeamInfo(const NetworkProtocol::TEAM_INFO& Info)
{
    // The record is created once and then reused. After this call m_SelfTeamInfo has a value,
    // which OnRecv_TeamNtf relies on when it logs the member count.
    if (!m_SelfTeamInfo)
    {
        m_SelfTeamInfo.emplace();
    }
    SelfTeamInfo& team = *m_SelfTeamInfo;
    team.guid = Info.guid;
    team.leader_guid = Info.leader_guid;
    team.leader_name = Info.leader_name;
    team.permission = Info.permission;
    team.target_id = Info.target_id;
    team.min_require_level = Info.min_require_level;
    team.max_require_level = Info.max_require_level;
    team.members.clear();
    for (const auto& member : Info.members)
    {
        // A job of 0 is an empty place.
        if (member != nullptr && member->job != 0)
        {
            team.members.emplace_back(*member);
        }
    }
    // Counted from the entries that were kept, not taken from the notice: five entries of which
    // two have job 0 give a member_num of 3. The field thus equals members.size() at this point.
    team.member_num = static_cast<int32_t>(team.members.size());
    team.leader_guards = Info.leader_guards;
}

void TeamDataManager::OnRecv_TeamNtf(const NetworkProtocol::TeamNtf& protocol)
{
    // A notice without a record changes nothing: the stored team, the team id and the windows stay
    // as they were.
    if (protocol.info == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noTeam;
        s_noTeam.Error("TeamNtf without team record");
        return;
    }
    const NetworkProtocol::TEAM_INFO& info = *protocol.info;
    // Kept apart from the stored record because RefreshMapTeamRelations compares against it to
    // recognise the own team.
    m_TeamGUID = info.guid;
    // Must be worked out before CopyTeamInfo, which creates the record and overwrites its member
    // count. Afterwards a first team could no longer be told from an update of the present one.
    // Going from 0 members to 3 counts as new, going from 2 to 3 does not.
    const bool newTeam = !m_SelfTeamInfo || (m_SelfTeamInfo->member_num == 0 && info.member_num > 0);
    CopyTeamInfo(info);
    // Neither members nor a target are left, so the recruiting settings have nothing to refer to.
    if (info.member_num == 0 && info.target_id == 0)
    {
        ResetRecruitSettings();
    }
    for (size_t i = 0; i < Claimed(info.members, info.member_num); ++i)
    {
        const auto& member = info.members[i];
        if (member == nullptr)
        {
            continue;
        }
        if (Role* role = FindRole(member->guid); role != nullptr && role->Data() != nullptr && m_SelfTeamInfo)
        {
            // Written for each listed role in both directions, so a former leader loses the mark
            // in the same pass that gives it to the new one.
            role->Data()->SetIsTeamLeader(member->guid == m_SelfTeamInfo->leader_guid);
        }
        if (member->is_temp_leave != 0)
        {
            const bool online = member->is_online != 0;
            // Temporary leave is marked on the role while the member is online; an offline one
            // gets false. The walk is stopped when the mark changes to true, so a repeated notice
            // does not interrupt a member who is already away and walking independently.
            if (SetRoleTeamLeave(member->guid, online) && online)
            {
                OnPlayerTeamLeave(member->guid);
            }
        }
        else
        {
            SetRoleTeamLeave(member->guid, false);
        }
    }
    // Comes after the copy and the role flags, because the updates raised below make listeners
    // read the new state.
    SyncWalkingTeam();
    CDebug::Log("队伍数据更新，人数：" + std::to_string(m_SelfTeamInfo->member_num));
    RaiseTeamInfoUpdate(TeamUpdateKind::MembersChanged);
    RaiseTeamInfoUpdate(TeamUpdateKind::TeamInfoArrived);
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::TeamSeatInfoUpdate);
    }
    // Raised after the general updates, so the team data is already stored when listeners and the
    // own role's pathfinding learn of the new team.
    if (newTeam)
    {
        RaiseTeamInfoUpdate(TeamUpdateKind::JoinedTeam);
        if (Role* self = Self(); self != nullptr && self->Pathfinding() != nullptr)
        {
            self->Pathfinding()->JoinNewTeam();
        }
    }
}

void TeamDataManager::OnRecv_TeamMemberNtf(const NetworkProtocol::TeamMemberNtf& protocol)
{
    if (protocol.member_info == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noMember;
        s_noMember.Error("TeamMemberNtf without member record");
        return;
    }
    const NetworkProtocol::TEAM_MEMBER& info = *protocol.member_info;
    // Done before the team check, so the role's mark follows the notice even when no team is
    // stored. Away means on temporary leave and online, as in OnRecv_TeamNtf.
    SetRoleTeamLeave(info.guid, info.is_temp_leave != 0 && info.is_online != 0);
    if (!m_SelfTeamInfo)
    {
        return;
    }
    auto& members = m_SelfTeamInfo->members;
    const auto end =
        members.begin() + static_cast<std::ptrdiff_t>(Claimed(members, m_SelfTeamInfo->member_num));
    const auto found = std::find_if(members.begin(), end,
                                    [&](const TEAM_MEMBER_OfClient& m) { return m.guid == info.guid; });
    if (found == end)
    {
        return;
    }
    // Compared before Copy overwrites the old values. These four fields decide whether listeners
    // are told; a change in another field is still stored and still reaches SyncWalkingTeam, but
    // raises no update.
    const bool same = found->is_online == info.is_online && found->is_temp_leave == info.is_temp_leave &&
                      found->hp == info.hp && found->mp == info.mp;
    found->Copy(info);
    SyncWalkingTeam();
    if (same)
    {
        return;
    }
    if (found->is_online == 1 && found->is_temp_leave == 1)
    {
        OnPlayerTeamLeave(info.guid);
    }
    RaiseTeamInfoUpdate(TeamUpdateKind::MembersChanged);
}

// Reports a departure. For another player the stored member list is not touched here; it is
// replaced when the next whole team notice arrives.
void TeamDataManager::OnRecv_TeamLeaveNtf(const NetworkProtocol::TeamLeaveNtf& protocol)
{
    CDebug::Log("有人离队了，GUID：" + std::to_string(protocol.player_guid) +
                ", Type:" + std::to_string(protocol.type));
    const Role* self = Self();
    if (self == nullptr || !m_SelfTeamInfo)
    {
        return;
    }
    std::string line;
    // A guid of 0 means the own role, just like its own id. The team data is then cleared, and the
    // line is chosen from the type alone because no stored name is needed.
    if (protocol.player_guid == 0 || protocol.player_guid == self->ID())
    {
        ClearData();
        line = protocol.type == 1 ? "您被队长请离了队伍。" : protocol.type == 2 ? "您离开了队伍。" : "";
    }
    else
    {
        const bool leader = protocol.player_guid == m_SelfTeamInfo->leader_guid;
        std::string name;
        if (leader)
        {
            // The leader's name is stored with the team itself, so it is found without searching
            // the members.
            name = m_SelfTeamInfo->leader_name;
        }
        else
        {
            for (const TEAM_MEMBER_OfClient& member : m_SelfTeamInfo->members)
            {
                if (member.guid == protocol.player_guid)
                {
                    name = member.name;
                }
            }
        }
        // Without a name there is nothing sensible to log, so the line stays empty and is skipped
        // below. The update is raised all the same.
        if (!name.empty())
        {
            const std::string shown = CorvaFramework::LogSafeText(name);
            if (protocol.type == 2)
            {
                line = (leader ? "队长" : "玩家") + shown + "离开了队伍！";
            }
            else if (protocol.type == 1)
            {
                line = "队长请离了队伍成员" + shown;
            }
        }
    }
    if (!line.empty())
    {
        CDebug::Log(line);
    }
    RaiseTeamInfoUpdate(TeamUpdateKind::MembersChanged);
}

void TeamDataManager::OnRecv_TeamLeaderNtf(const NetworkProtocol::TeamLeaderNtf& protocol)
{
    // The team manager's rule holds over the message list's summary ("sets the team's leader id"): a new
    // leader that is the own role or not in sight leaves both fields until the next whole team notice.
    if (m_SelfTeamInfo)
    {
        if (const Role* leader = FindRole(protocol.leader_guid, true);
            leader != nullptr && leader->Data() != nullptr)
        {
            // Id and name are written together, so the pair keeps describing one player, and the
            // walking team is synchronised after both.
            m_SelfTeamInfo->leader_guid = protocol.leader_guid;
            m_SelfTeamInfo->leader_name = leader->Data()->NickName();
            SyncWalkingTeam();
        }
    }
    RaiseTeamInfoUpdate(TeamUpdateKind::MembersChanged);
}

void TeamDataManager::OnRecv_TeamPlatformNtf(const NetworkProtocol::TeamPlatformNtf& protocol)
{
    // The new list replaces the old one entirely. Null entries are skipped, so it can end up
    // shorter than team_num.
    m_vecTeamPlatformList.clear();
    for (size_t i = 0; i < Claimed(protocol.team_info, protocol.team_num); ++i)
    {
        if (protocol.team_info[i] != nullptr)
        {
            m_vecTeamPlatformList.push_back(
                std::make_shared<TEAM_BRIFE_INFO_OfClient>(*protocol.team_info[i]));
        }
    }
    RaiseTeamInfoUpdate(TeamUpdateKind::PlatformListArrived);
}

void TeamDataManager::OnRecv_TeamApplyListNtf(const NetworkProtocol::TeamApplyListNtf& protocol)
{
    CDebug::Log("得到组队列表");
    // The list is emptied and refilled in place, so whoever holds the same pointer sees the new
    // applicants. The pointer must be set before a notice arrives.
    m_vecApplyList->clear();
    for (size_t i = 0; i < Claimed(protocol.member_info, protocol.apply_num); ++i)
    {
        if (protocol.member_info[i] != nullptr)
        {
            m_vecApplyList->push_back(std::make_shared<TEAM_MEMBER_BRIFE_OfClient>(*protocol.member_info[i]));
        }
    }
    RaiseTeamInfoUpdate(TeamUpdateKind::ApplyListArrived);
}

void TeamDataManager::OnRecv_TeamAppliedListNtf(const NetworkProtocol::TeamAppliedListNtf& protocol)
{
    CDebug::Log("得到已申请列表：" + std::to_string(protocol.team_num));
    const size_t count = Claimed(protocol.team_guid, protocol.team_num);
    // Copies the claimed part of the guids over the previous list; a count of 0 or less empties
    // it. No update is raised for this list.
    m_vecAppliedList.assign(protocol.team_guid.begin(),
                            protocol.team_guid.begin() + static_cast<std::ptrdiff_t>(count));
}

void TeamDataManager::OnRecv_TeamMatchingNtf(const NetworkProtocol::TeamMatchingNtf& protocol)
{
    m_MatchState = protocol.state != 0;
    // A mission id of 0 stands for no recruiting settings, as in PostRecruiting, so there is
    // something to reset only when it is not 0.
    if (protocol.state == 0 && m_ApplyTeamMemberMissionID != 0)
    {
        ResetRecruitSettings();
    }
    RaiseTeamInfoUpdate(TeamUpdateKind::MatchStateChanged);
}

void TeamDataManager::OnRecv_TeamInviteNtf(const NetworkProtocol::TeamInviteNtf& protocol)
{
    CDebug::Log("收到组队请求：" + CorvaFramework::LogSafeText(protocol.inviter_name));
    // Checked before the fight, so the automatic refusal is sent even while fighting.
    if (SystemSettingManager::Instance().RefuseInviteTeam())
    {
        // The team manager's rule holds: the refusal goes out as the join answer with the inviter's
        // name, not as the invitation answer the message's description names.
        OnReqTeamJoinResponse(false, protocol.inviter_name);
        return;
    }
    // During a fight the invitation is dropped without a box and without an answer to the inviter.
    if (FightState::IsFighting())
    {
        return;
    }
    // The key carries the name unchanged, while the text shows it escaped so that markup in a name
    // is not interpreted in the box.
    AskPlayer(protocol.inviter_name,
              "玩家" + RoleName::EscapeRichText(protocol.inviter_name) + "请求与你组队，是否同意？",
              MainUI::OnConfirmBeTeamInvite, MainUI::OnRefuseBeTeamInvite, 30, "");
}

void TeamDataManager::OnRecv_TeamJoinNtf(const NetworkProtocol::TeamJoinNtf& protocol)
{
    // Dropped during a fight in the same way as an invitation, with no answer sent.
    if (FightState::IsFighting())
    {
        return;
    }
    AskPlayer(protocol.joiner,
              "玩家" + RoleName::EscapeRichText(protocol.joiner) + "请求加入队伍，是否同意？",
              MainUI::OnTeamJoinCallBackYES, MainUI::OnTeamJoinCallBackNO, 30, "");
}

void TeamDataManager::OnRecv_TeamApplyLeaderNtf(const NetworkProtocol::TeamApplyLeaderNtf& protocol)
{
    // This question is asked even during a fight. It is also the one that names a callback for
    // running out of time, and its countdown comes from the global settings, with
    // DefaultApplyLeaderTime as the default.
    AskPlayer(
        protocol.proposer, "玩家" + RoleName::EscapeRichText(protocol.proposer) + "请求成为队长，是否同意？",
        MainUI::OnTeamApplyLeaderCallBackYES, MainUI::OnTeamApplyLeaderCallBackNO,
        GlobalInt("TeamApplyLeaderTime", DefaultApplyLeaderTime), MainUI::OnTeamApplyLeaderCallBackTimeOut);
}

void TeamDataManager::OnRecv_TeamCallMemberNtf(const NetworkProtocol::TeamCallMemberNtf& protocol)
{
    (void)protocol;
    // The leader's name comes from the stored team and not from the notice, so without a team
    // there is no question to ask.
    if (!m_SelfTeamInfo)
    {
        return;
    }
    AskPlayer("", "队长" + RoleName::EscapeRichText(m_SelfTeamInfo->leader_name) + "在召唤，您是否归队？",
              MainUI::OnTeamMemberCallBackYES, MainUI::OnTeamMemberCallBackNO, 30, "");
}

} // namespace CorvaGame
