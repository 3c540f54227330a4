#pragma once
// The team manager: the own team as the server last described it, the recruiting platform's teams,
// the applicants and the teams applied to, the matching state and the player's recruit settings, the
// team of every role on the map and the follow group; the notices and their boxes, the leader
// following, the window operations with their checks and the recruiting broadcast.
// Everything handed to scripts is the manager's own client record, never a received message, which
// goes back to its pool after dispatch. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "framework/config/RowMapView.h"
#include "game/app/BaseDataManager.h"
#include "game/app/GameDataManager.h"
#include "game/team/TeamSeatRecords.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class PlayerAppearNtf;
class TEAM_BRIFE_INFO;
class TEAM_INFO;
class TEAM_MEMBER;
class TEAM_MEMBER_BRIFE;
class TITLE_INFO;
class DYE_INFO;
class SEAT_INFO;
class SeatInfoNtf;
class TeamApplyLeaderNtf;
class TeamApplyListNtf;
class TeamAppliedListNtf;
class TeamCallMemberNtf;
class TeamInviteNtf;
class TeamJoinNtf;
class TeamLeaderNtf;
class TeamLeaderPosNtf;
class TeamLeaveNtf;
class TeamMatchingNtf;
class TeamMemberNtf;
class TeamMoveStatusNtf;
class TeamNtf;
class TeamPlatformNtf;
class TeamRelationNtf;
} // namespace NetworkProtocol

class team;

namespace CorvaGame
{

class Role;

struct TEAM_MEMBER_BRIFE_OfClient
{
    uint64_t guid = 0;
    std::string name;
    uint16_t role = 0;
    uint16_t job = 0;
    uint32_t shape = 0;
    uint32_t level = 0;

    TEAM_MEMBER_BRIFE_OfClient() = default;
    explicit TEAM_MEMBER_BRIFE_OfClient(const NetworkProtocol::TEAM_MEMBER_BRIFE& info) { Copy(info); }
    void Copy(const NetworkProtocol::TEAM_MEMBER_BRIFE& info);
};

struct TEAM_BRIFE_INFO_OfClient
{
    uint64_t guid = 0;
    uint16_t target_id = 0;
    uint8_t min_require_level = 0;
    uint8_t max_require_level = 0;
    uint8_t cur_member_num = 0;
    std::shared_ptr<TEAM_MEMBER_BRIFE_OfClient> team_leader_info;

    TEAM_BRIFE_INFO_OfClient() = default;
    explicit TEAM_BRIFE_INFO_OfClient(const NetworkProtocol::TEAM_BRIFE_INFO& info) { Copy(info); }
    void Copy(const NetworkProtocol::TEAM_BRIFE_INFO& info);
};

struct TITLE_INFO_OfClient
{
    uint16_t id = 0;
    uint8_t type = 0;
    std::string name;

    TITLE_INFO_OfClient() = default;
    explicit TITLE_INFO_OfClient(const NetworkProtocol::TITLE_INFO& info) { Copy(info); }
    void Copy(const NetworkProtocol::TITLE_INFO& info);
};

struct TEAM_MEMBER_OfClient
{
    uint64_t guid = 0;
    std::string name;
    uint16_t role = 0;
    uint16_t job = 0;
    uint32_t shape = 0;
    uint32_t level = 0;
    uint16_t hat = 0;
    uint16_t body = 0;
    uint16_t weapon = 0;
    uint16_t wings = 0;
    uint16_t mount = 0;
    uint16_t amulet = 0;
    std::shared_ptr<Dye_Info> dye = std::make_shared<Dye_Info>();
    std::string weapon_effect;
    std::string body_effect;
    std::string mount_effect;
    std::shared_ptr<TITLE_INFO_OfClient> title_info = std::make_shared<TITLE_INFO_OfClient>();
    uint32_t hp = 0;
    uint32_t max_hp = 0;
    uint32_t mp = 0;
    uint32_t max_mp = 0;
    uint8_t is_online = 0;
    uint8_t is_temp_leave = 0;
    uint64_t map_code = 0;
    std::string map_name;
    uint16_t x = 0;
    uint16_t y = 0;
    std::shared_ptr<SEAT_INFO_OfClient> seat_info = std::make_shared<SEAT_INFO_OfClient>();
    int64_t weapon_effect_id = 0;

    TEAM_MEMBER_OfClient() = default;
    explicit TEAM_MEMBER_OfClient(const NetworkProtocol::TEAM_MEMBER& info) { Copy(info); }
    // Every field in order, with new nested objects; a missing nested record reads as an empty one.
    void Copy(const NetworkProtocol::TEAM_MEMBER& info);
    // A copy that shares nothing with other.
    static std::shared_ptr<TEAM_MEMBER_OfClient> Clone(const TEAM_MEMBER_OfClient& other);
};

// The own team: the fields of the server's team record, members as client copies.
struct SelfTeamInfo
{
    uint64_t guid = 0;
    uint64_t leader_guid = 0;
    std::string leader_name;
    uint8_t permission = 0;
    uint16_t target_id = 0;
    uint8_t min_require_level = 0;
    uint8_t max_require_level = 0;
    int32_t member_num = 0;
    std::vector<TEAM_MEMBER_OfClient> members;
    std::vector<uint16_t> leader_guards;
};

// One kind of team activity for the team-target window.
struct TeamConfigType
{
    std::string TypeName;
    std::vector<int32_t> MissionID;

    TeamConfigType() = default;
    explicit TeamConfigType(std::string name) : TypeName(std::move(name)) {}
};

// What GM.TeamInfoUpdate tells the windows.
enum class TeamUpdateKind : int32_t
{
    MembersChanged = 0,
    SeatsChanged = 2,
    RecruitChanged = 3,
    PlatformListArrived = 4,
    MatchStateChanged = 5,
    ApplyListArrived = 6,
    JoinedTeam = 7,
    TeamInfoArrived = 8,
};

class TeamDataManager : public BaseDataManager<TeamDataManager>
{
public:
    using MemberPtr = std::shared_ptr<TEAM_MEMBER_OfClient>;
    using MemberList = std::vector<MemberPtr>;
    using ApplyList = std::vector<std::shared_ptr<TEAM_MEMBER_BRIFE_OfClient>>;
    using PlatformList = std::vector<std::shared_ptr<TEAM_BRIFE_INFO_OfClient>>;
    using FollowGroup = Platform::Runtime::OrderedDictionary<uint64_t, int32_t>;

    static constexpr int32_t DefaultCreateTeamLevel = 12;
    static constexpr int32_t DefaultApplyLeaderTime = 30;
    static constexpr int32_t DefaultTempLeaveDistance = 36;
    static constexpr int64_t YellPauseMs = 4999;

    TeamDataManager();

    void Initialization() override;
    void Clear() override;
    void ClearData();
    void OnExitGame(const CorvaFramework::BaseMessage& message);
    void OnBattleSeatUpgrade(const CorvaFramework::BaseMessage& message);

    // ---- queries (TeamDataManager.cpp) ------------------------------------------------------------
    bool IsHasTeam() const;
    int32_t GetTeamRoleCount() const;
    bool IsSelfTeamMoveWithoutTeamState() const;
    // The follow group: role GUID -> place in the group; the one map the team walk reads.
    FollowGroup& MapTeamGUIDs() const;
    void MapTeamGUIDs(const FollowGroup& group) const;
    bool IsMyTeamMember(uint64_t guid) const;
    MemberList GetTeamMember() const;
    int32_t GetTeamMemberLowestLevel() const;
    int32_t GetMemberOrder(const std::string& guid) const;
    MemberPtr GetMemberInfoByGUID(const std::string& guid) const;
    std::string GetTeamLeaderGUID() const;
    std::string GetSelfGUID() const;
    static int64_t GetTickCountM();
    int32_t GetRoleInTeamState(const std::string& guid) const;
    bool IsRoleHasTeam(const std::string& guid) const;
    MemberList GetSelfInfo() const;
    std::vector<std::shared_ptr<TeamConfigType>> GetTeamTypes() const;
    std::shared_ptr<const ::team> GetTeamConfigData(int32_t id) const;
    bool GetMatchState() const { return m_MatchState; }
    std::vector<int32_t> GetTeamTarget() const;
    PlatformList GetTeamApplyInfos(int32_t MissionID) const;
    const ApplyList& GetTeamRequests() const { return *m_vecApplyList; }
    // The same list as scripts keep it: refilled in place by each notice, so a kept view follows it.
    CorvaFramework::KeyListView<ApplyList::value_type> SharedTeamRequests() const
    {
        return CorvaFramework::KeyListView<ApplyList::value_type>(m_vecApplyList);
    }
    uint64_t GetTeamGuid(uint64_t roleGuid) const;
    bool IsTeamRoleOnline(uint64_t guid) const;
    // The team members' roles in the scene are shown or hidden.
    void SetTeamRoleVisible(bool visible) const;

    // State read by tests and the seat data.
    const std::optional<SelfTeamInfo>& SelfTeam() const { return m_SelfTeamInfo; }
    uint64_t TeamGUID() const { return m_TeamGUID; }
    const PlatformList& TeamPlatformList() const { return m_vecTeamPlatformList; }
    const std::vector<uint64_t>& AppliedList() const { return m_vecAppliedList; }
    // The engine's monotonic millisecond tick of the last recruiting broadcast; 0 never. Tests set it.
    int64_t LastYellTime() const { return m_LastYellTime; }
    void LastYellTime(int64_t tick) { m_LastYellTime = tick; }
    const std::map<uint64_t, uint64_t>& RoleTeamDic() const { return m_RoleTeamDic; }
    const std::map<uint64_t, std::set<uint64_t>>& TeamRoleDic() const { return m_TeamRoleDic; }

    // ---- notices (TeamNotices.cpp) ----------------------------------------------------------------
    void OnRecv_TeamNtf(const NetworkProtocol::TeamNtf& protocol);
    void OnRecv_TeamMemberNtf(const NetworkProtocol::TeamMemberNtf& protocol);
    void OnRecv_TeamLeaveNtf(const NetworkProtocol::TeamLeaveNtf& protocol);
    void OnRecv_TeamLeaderNtf(const NetworkProtocol::TeamLeaderNtf& protocol);
    void OnRecv_TeamPlatformNtf(const NetworkProtocol::TeamPlatformNtf& protocol);
    void OnRecv_TeamApplyListNtf(const NetworkProtocol::TeamApplyListNtf& protocol);
    void OnRecv_TeamAppliedListNtf(const NetworkProtocol::TeamAppliedListNtf& protocol);
    void OnRecv_TeamMatchingNtf(const NetworkProtocol::TeamMatchingNtf& protocol);
    void OnRecv_TeamJoinNtf(const NetworkProtocol::TeamJoinNtf& protocol);
    void OnRecv_TeamInviteNtf(const NetworkProtocol::TeamInviteNtf& protocol);
    void OnRecv_TeamApplyLeaderNtf(const NetworkProtocol::TeamApplyLeaderNtf& protocol);
    void OnRecv_TeamCallMemberNtf(const NetworkProtocol::TeamCallMemberNtf& protocol);
    bool SetRoleTeamLeave(uint64_t guid, bool IsLeave) const;
    void OnPlayerTeamLeave(uint64_t guid) const;
    void CopyTeamInfo(const NetworkProtocol::TEAM_INFO& Info);

    // ---- relations (TeamRelations.cpp) ------------------------------------------------------------
    void RefreshMapTeamRelations(uint64_t teamID, int32_t type, int32_t num,
                                 const std::vector<uint64_t>& member_guid);
    void OnRecv_TeamRelationNtf(const NetworkProtocol::TeamRelationNtf& protocol);
    void OnRecv_TeamLeaderPosNtf(const NetworkProtocol::TeamLeaderPosNtf& protocol);
    void OnRecv_TeamMoveStatusNtf(const NetworkProtocol::TeamMoveStatusNtf& protocol);
    void OnRecv_PlayerAppearNtf(uint64_t player_guid);
    // The seats' notice, handed to the seat data the team's hooks reach.
    void OnRecv_SeatInfoNtf(const NetworkProtocol::SeatInfoNtf& protocol);

    // ---- requests (TeamRequests.cpp) --------------------------------------------------------------
    void SendTeamOperate(uint8_t eTeamOperationType, const std::string& _OperateName, uint8_t target_id = 0,
                         uint8_t min_require_level = 0, uint8_t max_require_level = 0,
                         uint8_t auto_match = 0);
    void OnReqCreateTeam(const std::string& PlayerName, int32_t target_id, int32_t min_require_level,
                         int32_t max_require_level, bool auto_match);
    void OnReqLeaveTeam(const std::string& PlayerName);
    void KickOutPlayer(const std::string& PlayerName);
    void ChangeTeamLeader(const std::string& PlayerName);
    void ReqInviteJoinTeam(const std::string& playerName);
    void OnReqInviteJoinTeam(const std::string& PlayerName);
    void OnReqJoinTeam(const std::string& PlayerName, uint8_t TargetID);
    void OnTempLeaveTeam();
    void OnReturnToTeam();
    void AskForTeamLeader();
    void CallBackTeamRole(const std::string& PlayerName);
    void OnReqRefreshMakeTeamList();
    void OnReqAutoMatchTeam(int32_t MissionID, bool IsMatch);
    void OnReqRecruitInfo(const std::string& playerName, int32_t target_id, int32_t min_require_level,
                          int32_t max_require_level, bool auto_match);
    void OnReqTeamInviteResponse(bool IsAccept, const std::string& Name);
    void OnReqTeamJoinResponse(bool IsAccepted, const std::string& Name);
    void OnReqApplyTeamLeaderResponse(const std::string& PlayerName, bool IsAccepted);
    void OnReqTeamCallMemberRefuse();
    void OnReqChangeMemberSite(uint64_t GUID0, uint64_t GUID1);
    void OnReqChangeGuardSite(uint64_t GUID0, uint64_t GUID1);

    void OnApplyForTeam(const CorvaFramework::BaseMessage& message);
    void OnReqLeaveTeam(const CorvaFramework::BaseMessage& message);
    void OnTeamOpeUpdate(const CorvaFramework::BaseMessage& message);
    void OnYellRecruitInfo(uint16_t TargetMissionID, int32_t MinLevel, int32_t MaxLevel);

private:
    void ResetRecruitSettings();
    // The walking's team data follows the own team: its members, their presence and the leader.
    void SyncWalkingTeam() const;
    void RaiseTeamInfoUpdate(TeamUpdateKind kind) const;
    const TEAM_MEMBER_OfClient* FindMember(const std::string& guidText) const;
    // The own team's members: the first member_num entries, none without team info. Leaving a team
    // sets member_num to 0 and keeps the old array, which then names nobody.
    std::span<const TEAM_MEMBER_OfClient> Members() const;
    void InviteOrJoinByGuid(const std::string& guidText, const std::string& name);
    void PostRecruiting(int32_t target, int32_t min, int32_t max, int32_t automatic);
    void RepeatRecruiting();
    void ApplyThroughLink(const std::string& leaderName);

    std::set<uint64_t> removeTeamMembersTmp;
    uint64_t m_TeamGUID = 0;
    std::optional<SelfTeamInfo> m_SelfTeamInfo;
    PlatformList m_vecTeamPlatformList;
    std::shared_ptr<ApplyList> m_vecApplyList = std::make_shared<ApplyList>();
    std::vector<uint64_t> m_vecAppliedList;
    bool m_MatchState = false;
    uint8_t m_ApplyTeamMemberMissionID = 0;
    uint8_t m_ApplyTeamMemberLevelMin = 0;
    uint8_t m_ApplyTeamMemberLevelMax = 0;
    bool m_ApplyTeamMemberAutoMatch = false;
    int64_t m_LastYellTime = 0;
    std::map<uint64_t, uint64_t> m_RoleTeamDic;
    std::map<uint64_t, std::set<uint64_t>> m_TeamRoleDic;
};

} // namespace CorvaGame

namespace CorvaGame
{

// Installs the team manager in the feature registry, its routing rows and the team answers of the
// roles and the walking.
void RegisterTeamServices();

} // namespace CorvaGame
