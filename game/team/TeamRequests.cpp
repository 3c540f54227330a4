// The team requests, the windows' team notifications with the operation dispatcher and its checks, and
// the recruiting broadcast posted into chat.

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/RequestParam.h"
#include "game/chat/ChatDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/team/TeamDataManager.h"
#include "game/team/TeamDataManagerSupport.h"
#include "game/team/TeamHooks.h"
#include "game/world/SceneTool.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;
using namespace TeamSupport;

namespace
{

using FeatureSupport::Send;

// Targets and levels travel in 8 bits: a wider value keeps its low byte.
uint8_t Low8(int64_t value)
{
    // 300 is 0x12C and becomes 0x2C, which is 44; 256 becomes 0 and -1 becomes 255. Callers that
    // store a target or level narrow it first, so the stored value matches the one sent.
    return static_cast<uint8_t>(value & 0xFF);
}

std::string SelfName()
{
    // An empty name is the result when the own role has no data yet.
    const RoleData* data = SelfData();
    return data != nullptr ? data->NickName() : std::string();
}

// The values of the operation field in TeamOperation. The window codes in OnTeamOpeUpdate are a
// separate numbering: window code 7 sends Kick, which is 2 here. The two must not be mixed, and
// the list has no entry for 8.
constexpr uint8_t Create = 0;
constexpr uint8_t Leave = 1;
constexpr uint8_t Kick = 2;
constexpr uint8_t ChangeLeader = 3;
constexpr uint8_t Invite = 4;
constexpr uint8_t Join = 5;
constexpr uint8_t TempLeave = 6;
constexpr uint8_t Rejoin = 7;
constexpr uint8_t ApplyForLeader = 9;
constexpr uint8_t CallMember = 10;
constexpr uint8_t QueryAll = 11;
constexpr uint8_t AutoMatch = 12;
constexpr uint8_t UpdateTeamInfo = 13;

} // namespace

// ---- builders ----------------------------------------------------------------------------------------

void TeamDataManager::SendTeamOperate(uint8_t eTeamOperationType, const std::string& _OperateName,
                                      uint8_t target_id, uint8_t min_require_level, uint8_t max_require_level,
                                      uint8_t auto_match)
{
    // Most team requests are this one message with another operation. Callers that pass just an
    // operation and a name leave the target, levels and matching flag at their declared defaults.
    auto request = NetworkProtocol::TeamOperation::Create();
    request->operation = eTeamOperationType;
    request->content = _OperateName;
    request->target_id = target_id;
    request->min_require_level = min_require_level;
    request->max_require_level = max_require_level;
    request->auto_match = auto_match;
    Send(request);
}

// The int parameters are cut to 8 bits here, so a caller may pass wider values but gets their low
// byte.
void TeamDataManager::OnReqCreateTeam(const std::string& PlayerName, int32_t target_id,
                                      int32_t min_require_level, int32_t max_require_level, bool auto_match)
{
    CDebug::Log(">>> 请求创建队伍");
    SendTeamOperate(Create, PlayerName, Low8(target_id), Low8(min_require_level), Low8(max_require_level),
                    auto_match ? 1 : 0);
}

void TeamDataManager::OnReqLeaveTeam(const std::string& PlayerName)
{
    CDebug::Log(">>> 请求离开队伍");
    SendTeamOperate(Leave, PlayerName);
}

void TeamDataManager::KickOutPlayer(const std::string& PlayerName)
{
    SendTeamOperate(Kick, PlayerName);
}

void TeamDataManager::ChangeTeamLeader(const std::string& PlayerName)
{
    SendTeamOperate(ChangeLeader, PlayerName);
}

void TeamDataManager::ReqInviteJoinTeam(const std::string& playerName)
{
    CDebug::Log("请求加入队伍！");
    SendTeamOperate(Invite, playerName);
}

void TeamDataManager::OnReqInviteJoinTeam(const std::string& PlayerName)
{
    SendTeamOperate(Invite, PlayerName);
}

void TeamDataManager::OnReqJoinTeam(const std::string& PlayerName, uint8_t TargetID)
{
    SendTeamOperate(Join, PlayerName, TargetID);
}

// Operations on the own role send its name as content, so they do nothing until the role exists.
// The return, the request for leadership, the list query and the matching request follow the same
// rule.
void TeamDataManager::OnTempLeaveTeam()
{
    if (Self() != nullptr)
    {
        SendTeamOperate(TempLeave, SelfName());
    }
}

void TeamDataManager::OnReturnToTeam()
{
    if (Self() != nullptr)
    {
        SendTeamOperate(Rejoin, SelfName());
    }
}

void TeamDataManager::AskForTeamLeader()
{
    if (Self() != nullptr)
    {
        SendTeamOperate(ApplyForLeader, SelfName());
    }
}

void TeamDataManager::CallBackTeamRole(const std::string& PlayerName)
{
    SendTeamOperate(CallMember, PlayerName);
}

void TeamDataManager::OnReqRefreshMakeTeamList()
{
    if (Self() != nullptr)
    {
        CDebug::Log("请求列表信息");
        SendTeamOperate(QueryAll, SelfName());
    }
}

void TeamDataManager::OnReqAutoMatchTeam(int32_t MissionID, bool IsMatch)
{
    if (Self() != nullptr)
    {
        // Matching is started and stopped by the same operation, told apart by the last value. The
        // level limits are sent as 0.
        SendTeamOperate(AutoMatch, SelfName(), Low8(MissionID), 0, 0, IsMatch ? 1 : 0);
    }
}

// Changes the target and limits of an existing team, where OnReqCreateTeam sends the same values
// to found one.
void TeamDataManager::OnReqRecruitInfo(const std::string& playerName, int32_t target_id,
                                       int32_t min_require_level, int32_t max_require_level, bool auto_match)
{
    CDebug::Log("队长发布招募信息");
    SendTeamOperate(UpdateTeamInfo, playerName, Low8(target_id), Low8(min_require_level),
                    Low8(max_require_level), auto_match ? 1 : 0);
}

// Answers an invitation the own player received. The name is the inviter's, which tells the server
// which invitation is meant.
void TeamDataManager::OnReqTeamInviteResponse(bool IsAccept, const std::string& Name)
{
    CDebug::Log(std::string("发送被邀请组队的回复：") + (IsAccept ? "1" : "0"));
    auto request = NetworkProtocol::TeamInviteResponse::Create();
    request->inviter_name = Name;
    request->accepted = IsAccept ? 1 : 0;
    Send(request);
}

// Answers a player who wants to join. OnRecv_TeamInviteNtf also uses it for the automatic refusal
// and then passes the inviter's name as the joiner.
void TeamDataManager::OnReqTeamJoinResponse(bool IsAccepted, const std::string& Name)
{
    auto request = NetworkProtocol::TeamJoinResponse::Create();
    request->accepted = IsAccepted ? 1 : 0;
    request->joiner = Name;
    Send(request);
}

void TeamDataManager::OnReqApplyTeamLeaderResponse(const std::string& PlayerName, bool IsAccepted)
{
    auto request = NetworkProtocol::TeamApplyLeaderResponse::Create();
    request->proposer = PlayerName;
    request->accepted = IsAccepted ? 1 : 0;
    Send(request);
}

// Carries a refusal only: accepted is fixed at 0.
void TeamDataManager::OnReqTeamCallMemberRefuse()
{
    auto request = NetworkProtocol::TeamCallMemberRsp::Create();
    request->accepted = 0;
    Send(request);
}

void TeamDataManager::OnReqChangeMemberSite(uint64_t GUID0, uint64_t GUID1)
{
    auto request = NetworkProtocol::TeamMemberChange::Create();
    request->src_member = GUID0;
    request->dst_member = GUID1;
    Send(request);
}

// The guids go in crosswise, GUID1 as guid and GUID0 as guid2, while OnReqChangeMemberSite sends
// its pair in the order given. Without the lineup hook index 0 is used.
void TeamDataManager::OnReqChangeGuardSite(uint64_t GUID0, uint64_t GUID1)
{
    auto request = NetworkProtocol::LineupSetReq::Create();
    request->operation_type = 6;
    const auto& index = TeamHooks::Current().CurrentLineupIndex;
    request->lineup_index = index ? index() : 0;
    request->guid = GUID1;
    request->guid2 = GUID0;
    Send(request);
}

// ---- window notifications ----------------------------------------------------------------------------

void TeamDataManager::OnApplyForTeam(const CorvaFramework::BaseMessage& message)
{
    // Checked before anything is read, so the stored recruiting settings survive a notification
    // that comes before the own role exists.
    if (Self() == nullptr)
    {
        return;
    }
    static CorvaFramework::ReceivedValueLine s_unreadable;
    const auto number = [&message](int32_t index)
    { return RequestParam::Converted<int32_t>(s_unreadable, "OnApplyForTeam", message, index); };
    // Stored already narrowed, so the settings kept here are exactly what the request carries; the
    // second narrowing in OnReqCreateTeam changes nothing.
    m_ApplyTeamMemberMissionID = Low8(number(0));
    m_ApplyTeamMemberLevelMin = Low8(number(1));
    m_ApplyTeamMemberLevelMax = Low8(number(2));
    m_ApplyTeamMemberAutoMatch = number(3) == 1;
    OnReqCreateTeam(SelfName(), m_ApplyTeamMemberMissionID, m_ApplyTeamMemberLevelMin,
                    m_ApplyTeamMemberLevelMax, m_ApplyTeamMemberAutoMatch);
}

void TeamDataManager::OnReqLeaveTeam(const CorvaFramework::BaseMessage& message)
{
    (void)message;
    if (Self() != nullptr)
    {
        OnReqLeaveTeam(SelfName());
    }
}

// Dispatches the windows' team operations. Value 0 of the message is the code, and the meaning of
// the later values depends on it, so a window and its case must agree on their order. A code
// without a case does nothing.
void TeamDataManager::OnTeamOpeUpdate(const CorvaFramework::BaseMessage& message)
{
    // Numbers read as the typed read converts them: one that does not is logged and reads 0, and the
    // operation goes on with it. A recruiting link carries another player's values.
    static CorvaFramework::ReceivedValueLine s_unreadable;
    auto number = [&](int32_t i)
    { return RequestParam::Converted<int32_t>(s_unreadable, "OnTeamOpeUpdate", message, i); };
    const int32_t code = number(0);
    CDebug::Log("OnTeamOpeUpdate OpeType: " + std::to_string(code));
    auto text = [&](int32_t i) { return message.Get<std::string>(i); };
    switch (code)
    {
    case -1:
        CDebug::Log("执行测试内容>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>");
        break;
    case 0:
        // Any value other than 0 accepts here, while codes 9 and 10 accept only on exactly 1.
        OnReqTeamInviteResponse(number(1) != 0, text(2));
        break;
    case 1:
        InviteOrJoinByGuid(text(1), text(2));
        break;
    case 2:
    {
        const RoleData* data = SelfData();
        // A leader who is the sole member has nobody to leave the team to for a while, so the
        // request is not sent. With two or more members, a leader's request goes to the server
        // like anyone else's.
        if (data != nullptr && data->IsValidTeamLeader() && m_SelfTeamInfo && m_SelfTeamInfo->member_num == 1)
        {
            Bubble("您现在是队长，无法暂离");
        }
        else
        {
            OnTempLeaveTeam();
        }
        break;
    }
    case 3:
        OnReturnToTeam();
        break;
    case 4:
        AskForTeamLeader();
        break;
    case 5:
        SendTeamOperate(ChangeLeader, text(1));
        break;
    case 6:
        SendTeamOperate(CallMember, text(1));
        break;
    case 7:
        SendTeamOperate(Kick, text(1));
        break;
    case 8:
        OnReqTeamCallMemberRefuse();
        break;
    case 9:
        // The name is value 2 and the answer value 1, the reverse of the parameter order of the
        // function called.
        OnReqApplyTeamLeaderResponse(text(2), number(1) == 1);
        break;
    case 10:
        OnReqTeamJoinResponse(number(1) == 1, text(2));
        break;
    case 11:
        PostRecruiting(number(1), number(2), number(3), number(4));
        break;
    case 12:
        OnReqRefreshMakeTeamList();
        break;
    case 13:
        OnReqAutoMatchTeam(number(1), number(2) == 1);
        break;
    case 14:
    case 15:
    {
        const std::optional<uint64_t> first = ParseGuid(text(1));
        const std::optional<uint64_t> second = ParseGuid(text(2));
        // Both guids must parse, since a swap needs two places; otherwise nothing is sent and no
        // hint is shown.
        if (first && second)
        {
            code == 14 ? OnReqChangeMemberSite(*first, *second) : OnReqChangeGuardSite(*first, *second);
        }
        break;
    }
    case 16:
        // Read as a 16-bit number and then cut to its low byte, because the target travels in 8
        // bits.
        SendTeamOperate(Join, text(1),
                        Low8(RequestParam::Converted<uint16_t>(s_unreadable, "OnTeamOpeUpdate", message, 2)));
        break;
    case 17:
        RepeatRecruiting();
        break;
    case 18:
        ApplyThroughLink(text(1));
        break;
    default:
        break;
    }
}

// Decides between inviting and asking to join by whether the other player has a team. It asks
// three sources in turn: the role on the map, the chat's player record and the friend list. The
// first that knows the player settles it, so their order matters: the earlier ones know about the
// team, the last one does not.
void TeamDataManager::InviteOrJoinByGuid(const std::string& guidText, const std::string& name)
{
    const int32_t least = GlobalInt("FuncOpenLevel_CreatTeam", DefaultCreateTeamLevel);
    // A missing role record skips this check rather than failing it.
    if (const RoleData* data = SelfData(); data != nullptr && data->Level() < least)
    {
        Bubble("等级低于" + std::to_string(least) + "级，无法组队");
        return;
    }
    const std::optional<uint64_t> guid = ParseGuid(guidText);
    if (!guid)
    {
        return;
    }
    if (const Role* role = FindRole(*guid, true); role != nullptr && role->Data() != nullptr)
    {
        // Only a role on the map has its level compared here; the two later sources go without
        // this check.
        if (role->Data()->Level() < least)
        {
            Bubble("对方等级低于" + std::to_string(least) + "级，无法组队");
            return;
        }
        // The name is taken from the role itself, while the branches below have to use the one the
        // window passed.
        SendTeamOperate(role->Data()->IsHasTeam() ? Join : Invite, role->Data()->NickName());
        return;
    }
    if (const auto record = ChatDataManager::Instance().GetQueryPlayerInfo(guidText))
    {
        SendTeamOperate(record->role_HasTeam != 0 ? Join : Invite, name);
        return;
    }
    const auto& friendOnline = TeamHooks::Current().FriendOnline;
    // The friend list tells whether the player is online but not whether they have a team, so an
    // invitation is sent. A missing hook, an unknown friend and an offline one all end at the hint
    // below.
    if (const std::optional<bool> online = friendOnline ? friendOnline(*guid) : std::nullopt;
        online && *online)
    {
        SendTeamOperate(Invite, name);
        return;
    }
    Bubble("目标不存在或不在线");
}

// Settles the recruiting settings, sends them to the server and posts them into chat. For anyone
// but a valid team leader it does nothing.
void TeamDataManager::PostRecruiting(int32_t target, int32_t min, int32_t max, int32_t automatic)
{
    const RoleData* data = SelfData();
    if (data == nullptr || !data->IsValidTeamLeader())
    {
        return;
    }
    // A target of 0 means the window passed no new settings. The stored ones are then used again
    // with automatic matching switched on, provided a mission was set earlier.
    if (target != 0)
    {
        m_ApplyTeamMemberMissionID = Low8(target);
        m_ApplyTeamMemberLevelMin = Low8(min);
        m_ApplyTeamMemberLevelMax = Low8(max);
        m_ApplyTeamMemberAutoMatch = automatic == 1;
        RaiseTeamInfoUpdate(TeamUpdateKind::RecruitChanged);
    }
    else if (m_ApplyTeamMemberMissionID != 0)
    {
        m_ApplyTeamMemberAutoMatch = true;
        RaiseTeamInfoUpdate(TeamUpdateKind::RecruitChanged);
    }
    // A target already held by the team takes precedence over the settings above: with target 12
    // passed in and 5 stored in the team, 5 is sent and posted, with the team's levels and
    // automatic matching on.
    if (m_SelfTeamInfo && m_SelfTeamInfo->target_id != 0)
    {
        m_ApplyTeamMemberMissionID = Low8(m_SelfTeamInfo->target_id);
        m_ApplyTeamMemberLevelMin = m_SelfTeamInfo->min_require_level;
        m_ApplyTeamMemberLevelMax = m_SelfTeamInfo->max_require_level;
        m_ApplyTeamMemberAutoMatch = true;
    }
    // Tested after all sources have been tried, so the hint appears when neither the window, the
    // earlier settings nor the team supplies a target.
    if (m_ApplyTeamMemberMissionID == 0)
    {
        Bubble("请先设置组队招募信息");
        return;
    }
    OnReqRecruitInfo(SelfName(), m_ApplyTeamMemberMissionID, m_ApplyTeamMemberLevelMin,
                     m_ApplyTeamMemberLevelMax, m_ApplyTeamMemberAutoMatch);
    OnYellRecruitInfo(m_ApplyTeamMemberMissionID, m_ApplyTeamMemberLevelMin, m_ApplyTeamMemberLevelMax);
}

void TeamDataManager::RepeatRecruiting()
{
    if (!m_SelfTeamInfo)
    {
        return;
    }
    // Five members are a full team, the same limit as the "/5" in the posted text. This comes
    // before the target and the pause, so a full team sees this hint whatever else applies.
    if (m_SelfTeamInfo->member_num >= 5)
    {
        Bubble("队伍已满，无法继续发布招募信息");
    }
    else if (m_SelfTeamInfo->target_id == 0)
    {
        Bubble("请先设置组队目标");
    }
    else if (const int64_t now = SceneTool::GetTickCountM();
             now >= m_LastYellTime && now - m_LastYellTime > YellPauseMs)
    {
        // Reached when more than YellPauseMs has passed since the last post; exactly that long is
        // still too soon. A clock reading earlier than the last post is also refused. The team's
        // own target and levels are posted, not the stored recruiting settings.
        OnYellRecruitInfo(m_SelfTeamInfo->target_id, m_SelfTeamInfo->min_require_level,
                          m_SelfTeamInfo->max_require_level);
    }
    else
    {
        Bubble("发送过于频繁 请稍后再试");
    }
}

void TeamDataManager::ApplyThroughLink(const std::string& leaderName)
{
    const RoleData* data = SelfData();
    // Both the role's team mark and the stored team are needed, because the hint compares the
    // link's leader with the stored one. Whoever clicks a link of the own team's leader gets the
    // first hint, any other link the second.
    if (data != nullptr && data->IsHasTeam() && m_SelfTeamInfo)
    {
        Bubble(m_SelfTeamInfo->leader_name == leaderName ? "无法申请自己发布的招募信息" : "已经在队伍中");
        return;
    }
    SendTeamOperate(Join, leaderName, 0);
}

void TeamDataManager::OnYellRecruitInfo(uint16_t TargetMissionID, int32_t MinLevel, int32_t MaxLevel)
{
    // A target without a table row has no name to post. Returning here leaves the time of the last
    // post untouched.
    const auto row = teamDataPool::Instance().Get(TargetMissionID);
    if (row == nullptr)
    {
        return;
    }
    // Starts the pause that RepeatRecruiting measures. PostRecruiting does not wait for it but
    // restarts it through this call.
    m_LastYellTime = SceneTool::GetTickCountM();
    if (!m_SelfTeamInfo)
    {
        return;
    }
    const std::string min = std::to_string(MinLevel);
    const std::string max = std::to_string(MaxLevel);
    // The link carries what an application needs, separated by semicolons: leader name, target,
    // lowest and highest level. For target 12 and levels 30 to 60 the part after the name reads
    // "12;30;60". The visible label ends with the member count, such as 3/5. The order of the
    // parts is a contract with whoever reads the link.
    const std::string text = row->Name + "（" + min + "级-" + max +
                             "级）入队啦 #UILINK<WND:申请入队,PARAM:" + m_SelfTeamInfo->leader_name + ";" +
                             std::to_string(TargetMissionID) + ";" + min + ";" + max + ",STR:申请入队(" +
                             std::to_string(m_SelfTeamInfo->member_num) + "/5)>#";
    const char* channel = row->Prestige9 == 1 ? "9" : row->Prestige9 == 2 ? "3" : "8";
    // The channel is handed over as text beside the message, so both entries of the list are
    // strings.
    GameGeneralScriptUtility::SendNotify(NOTIFY::SendChatMsgWithoutSave,
                                         std::vector<Boxed>{Boxed(std::string(channel)), Boxed(text)});
    Bubble("消息已发布");
}

} // namespace CorvaGame
