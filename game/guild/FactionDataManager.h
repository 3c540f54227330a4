#pragma once
// The guild: the own guild and its event lines, the members with the online list, the applicants, the
// operations and invitations the windows ask for, the member views, the guild directory with its
// search and the guilds the player applied to, and the server clock's offset that the activity calendar
// and the script clock read. Records are shared and replaced, never changed in place. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/config/RowMapView.h"
#include "framework/utility/Logic_define.h"
#include "game/app/BaseDataManager.h"
#include "game/guild/FactionMemberSort.h"
#include "game/guild/GuildRecords.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class GUILD_INFO;
class GUILD_MEMBER_INFO;
class APPLICANT_INFO;
class GuildAck;
class GuildListAck;
class GuildMemberListntf;
class GuildMemberListAck;
class GuildApplicantListntf;
class GuildApplicantListAck;
class GuildOneKeyJoinNtf;
class GuildInviteReq;
class GuildInviteNtf;
class GuildOperateAck;
class GuildApplicantGuildListNtf;
class GuildApplyAuditNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class FactionDataManager : public BaseDataManager<FactionDataManager>
{
public:
    using MemberPtr = std::shared_ptr<const Guild_Member_Info>;
    using BriefPtr = std::shared_ptr<const Guild_Brief_Info>;
    using ApplicantPtr = std::shared_ptr<Application_Info>;
    using GuildPtr = std::shared_ptr<const Guild_Info>;
    template <class V> using ById = Platform::Runtime::OrderedDictionary<uint64_t, V>;

    enum class SortMemberListType : int32_t
    {
        None = 0,
        Name = 1,
        Level = 2,
        School = 3,
        Position = 4,
        Contribution = 5,
        JoinTime = 6,
        OutLineTime = 7,
    };

    static constexpr const char* DirectoryMaxSetting = "guild.directory.max";
    static constexpr int64_t DefaultDirectoryMax = 10'000;
    // The most members one announcement can name (its count is 16 bits).
    static constexpr int32_t MaxMembers = 65'535;
    static constexpr const char* NotFoundBubble = "您输入的帮派不存在";
    static constexpr const char* InviteBoxKey = "InviteGuild";

    MemberPtr m_selfMemberInfo;
    GuildPtr m_FactionInfo;
    // Refilled in place by each member announcement, so a list a script keeps follows it.
    std::shared_ptr<std::vector<uint64_t>> m_MemberGuidList = std::make_shared<std::vector<uint64_t>>();
    std::vector<uint64_t> m_Member_OnLine;
    ById<MemberPtr> m_MemberListInfo;
    std::vector<ApplicantPtr> m_ApplicationList;
    std::vector<std::string> factionEvent;
    ById<BriefPtr> m_GuildBriefInfoDic;
    std::vector<uint32_t> m_applicationList;
    std::string selfGuildLeader_Guid;
    bool isShowFactionApplyRedPoint = false;
    bool isShowFactionImpeachRedPoint = false;
    uint64_t inviteGuid = 0;
    int32_t m_reqMemberInfoCount = 0;
    GuildMemberList memberList_Sorted;
    bool isSearchGuild = false;
    std::vector<BriefPtr> searchGuildList;
    // The server's time stamp minus the client's seconds when the server's version request arrived.
    int32_t m_timeInternal = 0;

    // Registers the windows' eight requests on the bus.
    void Initialization() override;
    // Empties the own guild, members, applicants, events and directory; the offset, the applied guilds,
    // the views, the search, the red points and the pending invitation stay.
    void Clear() override;
    // On entering the game server: the own role's guild attribute watched exactly once.
    void RegisterMsg();
    void OnRoleAttChanged(Logic_define::role_attr att, uint64_t guid, int32_t oldValue, int32_t newValue);

    // ---- window requests ----------------------------------------------------------------------------
    void OnReq_SelfGUILDInfo(const CorvaFramework::BaseMessage& message);
    void OnReq_GuildMemberList(const CorvaFramework::BaseMessage& message);
    void FactionOperate(const CorvaFramework::BaseMessage& message);
    void OnGetFactionList(const CorvaFramework::BaseMessage& message);
    void OnCreateFaction(const CorvaFramework::BaseMessage& message);
    void OnJoinFaction(const CorvaFramework::BaseMessage& message);
    void OnOneKeyFaction(const CorvaFramework::BaseMessage& message);
    void OnArgeeInvite(const CorvaFramework::BaseMessage& message);
    void ReqGuildMemberListInfo();
    void QuerySelfMemberInfo();

    // ---- server messages ----------------------------------------------------------------------------
    void OnRecv_GUILDInfo(const NetworkProtocol::GuildAck& protocol);
    void OnRecv_GuildMemberListntf(const NetworkProtocol::GuildMemberListntf& protocol);
    void OnRecv_GuildMemberListAck(const NetworkProtocol::GuildMemberListAck& protocol);
    void OnRecv_ApplicationListNtf(const NetworkProtocol::GuildApplicantListntf& protocol);
    void OnRecv_ApplicationListAck(const NetworkProtocol::GuildApplicantListAck& protocol);
    void OnRecvGuildOneKeyJoinNtf(const NetworkProtocol::GuildOneKeyJoinNtf& protocol);
    void OnRecv_InviteJoinFaction(const NetworkProtocol::GuildInviteReq& protocol);
    void OnRecv_InviteJoinNtf(const NetworkProtocol::GuildInviteNtf& protocol);
    void OnRecvGuildOperateAck(const NetworkProtocol::GuildOperateAck& protocol);
    void OnRecv_GuildApplyAuditNtf(const NetworkProtocol::GuildApplyAuditNtf&) {}
    void OnRecvGuildListAck(const NetworkProtocol::GuildListAck& protocol);
    void OnRecvGuildApplicantGuildListNtf(const NetworkProtocol::GuildApplicantGuildListNtf& protocol);

    static GuildPtr GetGuild_Info(const NetworkProtocol::GUILD_INFO& info);
    static MemberPtr GetGuild_Member_Info(const NetworkProtocol::GUILD_MEMBER_INFO& info);
    static ApplicantPtr GetApplication_Info(const NetworkProtocol::APPLICANT_INFO& info);
    void GetFactionEvent(std::string_view text);

    // ---- queries ------------------------------------------------------------------------------------
    // The player's guild record; none until the guild's information arrives.
    GuildPtr GetSelfGuildInfo() const { return m_FactionInfo; }
    const std::string& GetSelfGuildLeaderGuid() const { return selfGuildLeader_Guid; }
    bool showImpeachRedPoint() const { return isShowFactionImpeachRedPoint; }
    const std::vector<uint64_t>& GetGuildGuidList() const { return *m_MemberGuidList; }
    // The live member list as scripts keep it.
    CorvaFramework::KeyListView<uint64_t> SharedGuildGuidList() const
    {
        return CorvaFramework::KeyListView<uint64_t>(m_MemberGuidList);
    }
    uint64_t GetGuidByIndex(int32_t index) const;
    int32_t GetGuildOnlineCount() const { return static_cast<int32_t>(m_Member_OnLine.size()); }
    uint64_t GetOnlineGuidByIndex(int32_t index) const;
    // The own id text gives the own record even before the member list came.
    MemberPtr GetMemberInfoByGuid(const std::optional<std::string>& guid) const;
    MemberPtr GetMemberInfoByGuid(uint64_t guid) const;
    int32_t GetApplicationCount() const { return static_cast<int32_t>(m_ApplicationList.size()); }
    ApplicantPtr GetApplicationInfoByIndex(int32_t index) const;
    int32_t GetFactionEventCOunt() const { return static_cast<int32_t>(factionEvent.size()); }
    std::optional<std::string> GetFactionEventByIndex(int32_t index) const;
    static std::string GetMemberPosition(uint8_t position);
    static int32_t GetMemberPosition(int32_t position) { return position; }
    // The highest bit's number; 0 for 0 and negative values.
    static int32_t PermissionEnumToInt(int32_t permission);
    static int32_t StatusEnumToInt(int32_t status) { return PermissionEnumToInt(status); }

    // ---- member views -------------------------------------------------------------------------------
    void SortMemberList_ByDefault();
    void SortMemberList_ByName() { SortBy(GuildMemberOrder::Name); }
    void SortMemberList_ByNameOpposite() { SortBy(GuildMemberOrder::NameOpposite); }
    void SortMemberList_ByLevel() { SortBy(GuildMemberOrder::Level); }
    void SortMemberList_ByLevelOpposite() { SortBy(GuildMemberOrder::LevelOpposite); }
    void SortMemberList_BySchool() { SortBy(GuildMemberOrder::School); }
    void SortMemberList_BySchoolOpposite() { SortBy(GuildMemberOrder::SchoolOpposite); }
    void SortMemberList_ByPosition() { SortBy(GuildMemberOrder::Position); }
    void SortMemberList_ByPositionOpposite() { SortBy(GuildMemberOrder::PositionOpposite); }
    void SortMemberList_ByContribution() { SortBy(GuildMemberOrder::Contribution); }
    void SortMemberList_ByContributionOpposite() { SortBy(GuildMemberOrder::ContributionOpposite); }
    void SortMemberList_ByJoinTime() { SortBy(GuildMemberOrder::JoinTime); }
    void SortMemberList_ByJoinTimeOpposite() { SortBy(GuildMemberOrder::JoinTimeOpposite); }
    void SortMemberList_ByOutLineTime() { SortBy(GuildMemberOrder::OutLineTime); }
    void SortMemberList_ByOutLineTimeOpposite() { SortBy(GuildMemberOrder::OutLineTimeOpposite); }
    void SortMemberList_ByStr(std::string_view text);
    int32_t GetSortMemberListCount() const { return static_cast<int32_t>(memberList_Sorted.size()); }
    MemberPtr GetSortedMemberInfoByIndex(int32_t index) const;

    // ---- directory ----------------------------------------------------------------------------------
    int32_t GetGuildCount() const;
    std::vector<BriefPtr> GetGuildBriefInfoList(int32_t page, int32_t pageSize) const;
    void SearchGuildByStr(const std::string& text);
    void ClearSearchList();
    // None for an absent guild. The text forms parse strictly: a text that is no decimal number of their
    // width throws FormatException (or OverflowException), which reaches a calling script as its error.
    BriefPtr GetGuildInfoByGuid(const std::string& guid) const;
    BriefPtr GetGuildInfoByGuid(uint64_t guid) const;
    uint64_t GetGuildGuid_ByName(const std::string& name) const;
    uint32_t GetGuildId_ByName(const std::string& name) const;
    bool IsApplyFactionByGuid(const std::string& id) const;
    bool IsApplyFactionByGuid(uint32_t id) const;
    bool showApplyRedPoint() const { return isShowFactionApplyRedPoint; }

    // The pinyin key of a member name's first character (GuildPinYin::GetPY_ByChinese).
    std::optional<std::string> GetPY_ByChinese(std::string_view str) const;

private:
    void SortBy(GuildMemberOrder order);
    GuildMemberList MembersInMapOrder() const;
    void WatchSelf(bool watch);
    const Guild_Brief_Info* FindByName(const std::string& name) const;
};

} // namespace CorvaGame
