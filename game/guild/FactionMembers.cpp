// The members and the online list, the applicants, the operations and the member views.

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "game/app/PlayerTextGate.h"
#include "framework/log/ReceivedValueLine.h"
#include "game/guild/FactionDataManager.h"
#include "game/guild/FactionSupport.h"
#include "game/role/core/RoleAnimation.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/GuildRules.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using namespace FactionSupport;
using NetworkProtocol::Logic_define::guild_member_job;
using NetworkProtocol::Logic_define::guild_operate_type;

namespace
{

// The entries a counted array really holds: the smaller of its count and its length.
template <class List> size_t Counted(uint64_t count, const List& list)
{
    // Compared in 64 bits, so a large count isn't cut before the comparison; the result can't
    // exceed the list's length.
    return static_cast<size_t>(std::min<uint64_t>(count, list.size()));
}

} // namespace

// ---- member list ----------------------------------------------------------------------------------------

void FactionDataManager::OnRecv_GuildMemberListntf(const NetworkProtocol::GuildMemberListntf& protocol)
{
    m_MemberGuidList->clear();
    const size_t count = Counted(protocol.guid_num, protocol.guid_list);
    // A set, so that a long announcement costs no more than its length.
    std::unordered_set<uint64_t> announced;
    // The first of each repeated id is kept in arrival order, so 5, 7, 5 becomes 5, 7. The size of
    // this list is what OnRecv_GuildMemberListAck measures its progress against, so a repeat would
    // make it wait for a record too many.
    for (size_t i = 0; i < count; ++i)
    {
        const uint64_t id = protocol.guid_list[i];
        if (announced.insert(id).second)
        {
            m_MemberGuidList->push_back(id);
        }
    }
    ReqGuildMemberListInfo();
}

void FactionDataManager::ReqGuildMemberListInfo()
{
    // Records, online list and progress counter are reset together before the request, so the
    // answers are counted from zero. memberList_Sorted isn't touched: it shares the old records
    // and keeps showing them until the next sort.
    m_MemberListInfo.Clear();
    m_Member_OnLine.clear();
    m_reqMemberInfoCount = 0;
    auto request = NetworkProtocol::GuildMemberListReq::Create();
    request->query_num = 0;
    Send(request);
}

void FactionDataManager::QuerySelfMemberInfo()
{
    const Role* self = Self();
    // Without an own role there is no id to ask for, and nothing is sent.
    if (self == nullptr)
    {
        return;
    }
    auto request = NetworkProtocol::GuildMemberListReq::Create();
    request->query_num = 1;
    request->query_list = {self->ID()};
    Send(request);
}

void FactionDataManager::OnReq_GuildMemberList(const BaseMessage& message)
{
    const std::optional<uint16_t> count = NumberParameter<uint16_t>(message, 0, "OnReq_GuildMemberList");
    if (!count)
    {
        return;
    }
    // A missing id text is taken as an empty one; whether it fits the count is decided by
    // MemberListRequest, whose null result ends the request here.
    const std::string ids = TextParameter(message, 1).value_or("");
    auto request = NetworkProtocol::GuildRules::MemberListRequest(*count, ids);
    if (request == nullptr)
    {
        CDebug::LogError("OnReq_GuildMemberList: the count {0} does not match the ids given", *count);
        return;
    }
    Send(request);
}

void FactionDataManager::OnRecv_GuildMemberListAck(const NetworkProtocol::GuildMemberListAck& protocol)
{
    const size_t count = Counted(protocol.member_num, protocol.member_list);
    // Adds up the entries of successive answers, null and dropped ones included, so a record that
    // can't be stored doesn't hold back the event below. The sum is made in 64 bits and held at
    // INT32_MAX instead of overflowing.
    m_reqMemberInfoCount = static_cast<int32_t>(
        std::min<int64_t>(INT32_MAX, int64_t{m_reqMemberInfoCount} + static_cast<int64_t>(count)));
    const Role* self = Self();
    // Starts from the ids already listed, so a member who comes again in a later answer isn't put
    // online twice.
    std::unordered_set<uint64_t> online(m_Member_OnLine.begin(), m_Member_OnLine.end());
    size_t dropped = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (protocol.member_list[i] == nullptr)
        {
            continue;
        }
        const NetworkProtocol::GUILD_MEMBER_INFO& wire = *protocol.member_list[i];
        if (wire.guild_job == guild_member_job::guild_member_leader)
        {
            // Taken before the member cap is checked, so the leader is known even when the record
            // itself is dropped.
            selfGuildLeader_Guid = std::to_string(wire.player_guid);
        }
        // No guild has more members than one announcement can name; answers beyond that are a server's
        // fault and dropped.
        if (!m_MemberListInfo.ContainsKey(wire.player_guid) && m_MemberListInfo.Count() >= MaxMembers)
        {
            ++dropped;
            continue;
        }
        MemberPtr member = GetGuild_Member_Info(wire);
        if (self != nullptr && member->player_guid == self->ID())
        {
            // The own record and the map's entry are the same object, so both are renewed
            // together.
            m_selfMemberInfo = member;
        }
        m_MemberListInfo.Set(member->player_guid, member);
        // The online test comes first, so that only ids of online members enter the set.
        if (member->IsOnline() && online.insert(member->player_guid).second)
        {
            m_Member_OnLine.push_back(member->player_guid);
        }
    }
    if (dropped != 0)
    {
        static CorvaFramework::ReceivedValueLine s_dropped;
        s_dropped.Error("OnRecv_GuildMemberListAck: the guild holds {0} members; {1} more dropped",
                        MaxMembers, static_cast<uint64_t>(dropped));
    }
    if (!m_Member_OnLine.empty())
    {
        // The online list holds bare ids, so the login time is looked up in the member map; an id
        // without a record counts as 0 and sorts last.
        auto login = [this](uint64_t id)
        {
            const MemberPtr* member = m_MemberListInfo.Find(id);
            return member != nullptr ? (*member)->last_login_time : 0u;
        };
        // The swapped operands put the latest login first: times 100, 300, 200 end as 300, 200,
        // 100. Equal times keep their present order.
        std::stable_sort(m_Member_OnLine.begin(), m_Member_OnLine.end(),
                         [&](uint64_t x, uint64_t y) { return login(y) < login(x); });
    }
    // With 120 members announced and answers of 50, 50 and 20, the counter goes 50, 100, 120 and
    // the event is raised after the third. Each further answer raises it again, as the counter
    // stays at or above the size.
    if (static_cast<size_t>(m_reqMemberInfoCount) >= m_MemberGuidList->size())
    {
        Raise(GM::FactionInfoRecved);
    }
}

FactionDataManager::MemberPtr
FactionDataManager::GetGuild_Member_Info(const NetworkProtocol::GUILD_MEMBER_INFO& info)
{
    // A new object for each answer; whoever holds an earlier record keeps it unchanged.
    return std::make_shared<const Guild_Member_Info>(info);
}

// ---- applicants ---------------------------------------------------------------------------------------

void FactionDataManager::OnRecv_ApplicationListNtf(const NetworkProtocol::GuildApplicantListntf& protocol)
{
    // The announcement brings only ids. The old applicants go at once, and the records come with
    // OnRecv_ApplicationListAck. An empty announcement still sends its request, with no ids.
    m_ApplicationList.clear();
    CDebug::Test("OnRecv_ApplicationListNtf-------------------------------------");
    const size_t count = Counted(protocol.guid_num, protocol.guid_list);
    auto request = NetworkProtocol::GuildApplicantListReq::Create();
    request->query_num = static_cast<uint16_t>(count);
    request->query_list.assign(protocol.guid_list.begin(), protocol.guid_list.begin() + count);
    Send(request);
}

void FactionDataManager::OnRecv_ApplicationListAck(const NetworkProtocol::GuildApplicantListAck& protocol)
{
    // An answer replaces the whole list instead of adding to it. The event is raised even when
    // nothing was stored, so the window can show an empty list.
    m_ApplicationList.clear();
    const size_t count = Counted(protocol.applicant_num, protocol.applicant_list);
    for (size_t i = 0; i < count; ++i)
    {
        if (protocol.applicant_list[i] != nullptr)
        {
            m_ApplicationList.push_back(GetApplication_Info(*protocol.applicant_list[i]));
        }
    }
    Raise(GM::ApplicationListBack);
}

FactionDataManager::ApplicantPtr
FactionDataManager::GetApplication_Info(const NetworkProtocol::APPLICANT_INFO& info)
{
    return std::make_shared<Application_Info>(info);
}

// ---- operations ---------------------------------------------------------------------------------------

void FactionDataManager::FactionOperate(const BaseMessage& message)
{
    const char* name = "FactionOperate";
    // The parameters are operation type, target id, text, unsigned and signed number, in that
    // order. All four numbers must be readable or nothing is sent; a missing text becomes an empty
    // one.
    const std::optional<uint8_t> type = NumberParameter<uint8_t>(message, 0, name);
    const std::optional<uint64_t> target = NumberParameter<uint64_t>(message, 1, name);
    const std::optional<uint32_t> unsignedParam = NumberParameter<uint32_t>(message, 3, name);
    const std::optional<int32_t> signedParam = NumberParameter<int32_t>(message, 4, name);
    if (!type || !target || !unsignedParam || !signedParam)
    {
        return;
    }
    auto request = NetworkProtocol::GuildOperateReq::Create();
    auto operate = NetworkProtocol::GUILD_OPERATE::Create();
    operate->operate_type = *type;
    operate->target_guid = *target;
    operate->string_param = TextParameter(message, 2).value_or("");
    operate->uint_param = *unsignedParam;
    operate->int_param = *signedParam;
    request->operate_info = std::move(operate);
    Send(request);
}

void FactionDataManager::OnRecvGuildOperateAck(const NetworkProtocol::GuildOperateAck& protocol)
{
    // The event comes last, after the applicant list has been updated, so its listeners already
    // read the new state.
    if (protocol.operate_info == nullptr)
    {
        return;
    }
    const NetworkProtocol::GUILD_OPERATE& operate = *protocol.operate_info;
    const uint8_t type = operate.operate_type;
    if (protocol.operate_result != 0 && (type == guild_operate_type::guild_operate_go_back ||
                                         type == guild_operate_type::guild_operate_join_activity))
    {
        Role* self = Self();
        // The role is checked with IsLive before it is used, and its animation may still be null.
        if (RoleAnimation* animation = RoleManager::IsLive(self) ? self->Animation() : nullptr)
        {
            animation->Play(eRoleMovement::STAND_W1);
        }
    }
    if (protocol.operate_result == 0 && (type == guild_operate_type::guild_operate_agree_applicant ||
                                         type == guild_operate_type::guild_operate_refuse_applicant))
    {
        // The answered applicant is taken out locally by id, without asking for the list again.
        std::erase_if(m_ApplicationList, [&](const ApplicantPtr& applicant)
                      { return applicant->applicant_guid == operate.target_guid; });
    }
    // Type, target, text, unsigned parameter and result in one text: type 3, target 42, text
    // "abc", parameter 0 and result 0 give 3#cutline#42#cutline#abc#cutline#0#cutline#0. Listeners
    // depend on this order; the signed parameter isn't part of it.
    Raise(GM::FactionOperateBack, std::to_string(type) + "#cutline#" + std::to_string(operate.target_guid) +
                                      "#cutline#" + PlayerTextGate::Pass(operate.string_param) + "#cutline#" +
                                      std::to_string(operate.uint_param) + "#cutline#" +
                                      std::to_string(protocol.operate_result));
}

// ---- member views -------------------------------------------------------------------------------------

GuildMemberList FactionDataManager::MembersInMapOrder() const
{
    // Copies the pointers, not the records, so sorting or filtering the result leaves the map as
    // it is.
    GuildMemberList members;
    members.reserve(static_cast<size_t>(m_MemberListInfo.Count()));
    for (const auto& [id, member] : m_MemberListInfo)
    {
        members.push_back(member);
    }
    return members;
}

void FactionDataManager::SortBy(GuildMemberOrder order)
{
    // With no members loaded, the last view stays, for instance between ReqGuildMemberListInfo and
    // its answers; SortMemberList_ByDefault and SortMemberList_ByStr empty it in that case.
    if (m_MemberListInfo.Count() == 0)
    {
        return;
    }
    memberList_Sorted = FactionMemberSort::Sorted(MembersInMapOrder(), order);
}

void FactionDataManager::SortMemberList_ByDefault()
{
    memberList_Sorted = MembersInMapOrder();
}

void FactionDataManager::SortMemberList_ByStr(std::string_view text)
{
    memberList_Sorted.clear();
    // Filters all members, not the current view, so a second search doesn't narrow the first, and
    // an earlier sort order gives way to map order. An empty text matches everyone.
    memberList_Sorted = FactionMemberSort::Filtered(MembersInMapOrder(), text);
}

FactionDataManager::MemberPtr FactionDataManager::GetSortedMemberInfoByIndex(int32_t index) const
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= memberList_Sorted.size())
    {
        return nullptr;
    }
    return memberList_Sorted[static_cast<size_t>(index)];
}

} // namespace CorvaGame
