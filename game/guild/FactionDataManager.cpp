// The own guild and its event lines, the windows' requests, the invitation box and the queries.

#include "game/guild/FactionDataManager.h"

#include "framework/message/OnMessage.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/gui/MainUICallbacks.h"
#include "game/guild/FactionSupport.h"
#include "game/guild/GuildPinYin.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleName.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/GuildRules.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using namespace FactionSupport;

namespace
{

constexpr const char* NameColor = "<color=#37A0F8>";
constexpr const char* BoxColor = "178,92,30,255";

// Reads by index without failing: a negative index or one past the end gives the element type's
// default value, such as 0 for a guid. The element is returned by value, so the result outlives
// later changes to the list.
template <class List> auto At(const List& list, int32_t index) -> typename List::value_type
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
    {
        return {};
    }
    return list[static_cast<size_t>(index)];
}

} // namespace

void FactionDataManager::Initialization()
{
    BaseDataManager::Initialization();
    CorvaFramework::MessageModule* bus = Bus();
    // Without a bus only the base class is initialised, and none of the window requests below
    // reach this manager.
    if (bus == nullptr)
    {
        return;
    }
    using M = FactionDataManager;
    bus->Register(NOTIFY::QueryGuildInfo, CorvaFramework::OnMessage(this, &M::OnReq_SelfGUILDInfo));
    bus->Register(NOTIFY::GetGuildMemberList, CorvaFramework::OnMessage(this, &M::OnReq_GuildMemberList));
    bus->Register(NOTIFY::FactionOperate, CorvaFramework::OnMessage(this, &M::FactionOperate));
    bus->Register(NOTIFY::GetFactionList, CorvaFramework::OnMessage(this, &M::OnGetFactionList));
    bus->Register(NOTIFY::CreateFaction, CorvaFramework::OnMessage(this, &M::OnCreateFaction));
    bus->Register(NOTIFY::JoinFaction, CorvaFramework::OnMessage(this, &M::OnJoinFaction));
    bus->Register(NOTIFY::OneJoinFaction, CorvaFramework::OnMessage(this, &M::OnOneKeyFaction));
    bus->Register(NOTIFY::InviteJoinFaction, CorvaFramework::OnMessage(this, &M::OnArgeeInvite));
}

void FactionDataManager::Clear()
{
    m_selfMemberInfo = nullptr;
    m_FactionInfo = nullptr;
    // The guid list is emptied through its pointer and not replaced, so anyone holding the same
    // list sees it become empty.
    m_MemberGuidList->clear();
    m_MemberListInfo.Clear();
    m_ApplicationList.clear();
    m_Member_OnLine.clear();
    factionEvent.clear();
    m_GuildBriefInfoDic.Clear();
}

void FactionDataManager::RegisterMsg()
{
    // Removing before adding keeps a repeated call from stacking a second watch on the same
    // attributes. Both steps do nothing while there is no own role, so this has to be called once
    // the role exists.
    WatchSelf(false);
    WatchSelf(true);
}

void FactionDataManager::WatchSelf(bool watch)
{
    Role* self = Self();
    RoleAttribute* attribute = self != nullptr ? self->Attribute() : nullptr;
    if (attribute == nullptr)
    {
        return;
    }
    if (watch)
    {
        attribute->RegisterNotify(Logic_define::role_attr::role_has_guild_id, this,
                                  &FactionDataManager::OnRoleAttChanged);
    }
    else
    {
        attribute->UnRegisterNotify(Logic_define::role_attr::role_has_guild_id, this,
                                    &FactionDataManager::OnRoleAttChanged);
    }
}

void FactionDataManager::OnRoleAttChanged(Logic_define::role_attr, uint64_t, int32_t, int32_t newValue)
{
    // WatchSelf registers this handler for role_has_guild_id alone, so 0 means the role has left
    // its guild. Only the own member record is dropped; m_FactionInfo and the member list stay
    // until they are replaced or cleared.
    if (newValue == 0)
    {
        m_selfMemberInfo = nullptr;
    }
}

// ---- own guild ----------------------------------------------------------------------------------------

void FactionDataManager::OnReq_SelfGUILDInfo(const BaseMessage&)
{
    const Role* self = Self();
    const RoleAttribute* attribute = self != nullptr ? self->Attribute() : nullptr;
    if (attribute == nullptr || attribute->Get(Logic_define::role_attr::role_has_guild_id) == 0)
    {
        // Without a guild the stale member record goes at once, but the request is still sent, so
        // the server's answer decides what is shown next.
        m_selfMemberInfo = nullptr;
    }
    auto request = NetworkProtocol::GuildReq::Create();
    Send(request);
}

void FactionDataManager::OnRecv_GUILDInfo(const NetworkProtocol::GuildAck& protocol)
{
    // The flag is lowered before the null check, so an answer without guild data turns the red
    // point off while the previous m_FactionInfo is kept.
    isShowFactionImpeachRedPoint = false;
    if (protocol.guild_info == nullptr)
    {
        return;
    }
    m_FactionInfo = GetGuild_Info(*protocol.guild_info);
    if (m_FactionInfo->impeach_time != 0)
    {
        isShowFactionImpeachRedPoint = true;
    }
    // The event lines are rebuilt from the new record, so they match the guild stored just above.
    GetFactionEvent(m_FactionInfo->event_msg);
}

// Copies the protocol data into a shared constant record, so holders of an older record are not
// affected by a later answer. Each call also reports the guild name to the channel plugins, when
// there are any.
FactionDataManager::GuildPtr FactionDataManager::GetGuild_Info(const NetworkProtocol::GUILD_INFO& info)
{
    auto record = std::make_shared<const Guild_Info>(info);
    if (SDKPluginsManager* plugins = Managers::ChannelSDK())
    {
        plugins->OnSetUpRolePartyName(record->name);
    }
    return record;
}

void FactionDataManager::GetFactionEvent(std::string_view text)
{
    factionEvent = NetworkProtocol::GuildRules::EventLines(text);
}

// ---- create, join, invitation -------------------------------------------------------------------------

void FactionDataManager::OnCreateFaction(const BaseMessage& message)
{
    const std::optional<uint8_t> gold = NumberParameter<uint8_t>(message, 2, "OnCreateFaction");
    const std::optional<uint8_t> ingot = NumberParameter<uint8_t>(message, 3, "OnCreateFaction");
    // Both numbers must be readable or nothing is sent. The name and declaration are treated more
    // loosely: a missing text goes out as an empty string.
    if (!gold || !ingot)
    {
        return;
    }
    auto request = NetworkProtocol::GuildCreateReq::Create();
    request->create_name = TextParameter(message, 0).value_or("");
    request->declaration = TextParameter(message, 1).value_or("");
    request->use_gold = *gold;
    request->use_ingot = *ingot;
    Send(request);
}

void FactionDataManager::OnJoinFaction(const BaseMessage& message)
{
    const std::optional<uint64_t> guild = NumberParameter<uint64_t>(message, 0, "OnJoinFaction");
    const std::optional<uint32_t> number = NumberParameter<uint32_t>(message, 1, "OnJoinFaction");
    const std::optional<uint64_t> member = NumberParameter<uint64_t>(message, 2, "OnJoinFaction");
    // The parameters are guild guid, guild number and member guid, in that order. One unreadable
    // value stops the request, so a partly filled one is never sent.
    if (!guild || !number || !member)
    {
        return;
    }
    auto request = NetworkProtocol::GuildJoinReq::Create();
    request->guild_guid = *guild;
    request->guild_id = *number;
    request->member_guid = *member;
    Send(request);
}

void FactionDataManager::OnOneKeyFaction(const BaseMessage&)
{
    auto request = NetworkProtocol::GuildOneKeyJoinReq::Create();
    Send(request);
}

void FactionDataManager::OnRecvGuildOneKeyJoinNtf(const NetworkProtocol::GuildOneKeyJoinNtf& protocol)
{
    // The time travels as decimal text, so 90 reaches the receiver as "90".
    Raise(GM::OneKeyJoinFactionBack, std::to_string(protocol.next_valid_time));
}

void FactionDataManager::OnRecv_InviteJoinFaction(const NetworkProtocol::GuildInviteReq& protocol)
{
    // Kept for OnArgeeInvite, because the answer message carries only the result. There is room
    // for one inviter: a newer invitation replaces the older one, and the answer goes to the
    // newer.
    inviteGuid = protocol.inviter_guid;
    // The names come from other players and are escaped, so markup inside them shows as plain text
    // and only the colour tags added here take effect.
    const std::string text = std::string(NameColor) + RoleName::EscapeRichText(protocol.inviter_name) +
                             "</color>邀请您加入" + NameColor +
                             RoleName::EscapeRichText(protocol.guild_name) + "</color>,您是否同意？";
    GameGeneralScriptUtility::MessageBox(MessageBoxType::DonotNeedSure, InviteBoxKey, text, MainUI::Script,
                                         MainUI::OnAgreeInviteGuid, MainUI::OnDisagreeInviteGuid,
                                         MessageBoxStyle::Opposite, "", "", "", 130, 46, BoxColor, 0, "",
                                         MessageBoxTimeDownPosition::TopLeft);
}

void FactionDataManager::OnArgeeInvite(const BaseMessage& message)
{
    const std::optional<uint8_t> result = NumberParameter<uint8_t>(message, 0, "OnArgeeInvite");
    // An unreadable result returns before inviteGuid is touched, so the invitation can still be
    // answered by a later message.
    if (!result)
    {
        return;
    }
    auto answer = NetworkProtocol::GuildInviteAck::Create();
    answer->inviter_guid = inviteGuid;
    answer->result = *result;
    Send(answer);
    // Cleared only after the answer has been filled in and sent, since the answer needs it.
    inviteGuid = 0;
}

void FactionDataManager::OnRecv_InviteJoinNtf(const NetworkProtocol::GuildInviteNtf& protocol)
{
    // Any result other than 0 reads as accepted. The text goes out as a bubble notice, which
    // MessageBubbleManager drops if its window does not exist yet.
    const std::string text = std::string(NameColor) + RoleName::EscapeRichText(protocol.invitee_name) +
                             (protocol.result != 0 ? "</color>同意了你的邀请" : "</color>拒绝了你的邀请");
    GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, {GameGeneralScriptUtility::Boxed(text)});
}

// ---- queries --------------------------------------------------------------------------------------------

uint64_t FactionDataManager::GetGuidByIndex(int32_t index) const
{
    return At(*m_MemberGuidList, index);
}

uint64_t FactionDataManager::GetOnlineGuidByIndex(int32_t index) const
{
    return At(m_Member_OnLine, index);
}

FactionDataManager::MemberPtr
FactionDataManager::GetMemberInfoByGuid(const std::optional<std::string>& guid) const
{
    if (!guid || guid->empty())
    {
        return nullptr;
    }
    const Role* self = Self();
    // The own role is matched as text and answered from m_selfMemberInfo, not from the member
    // list: with role id 25, "25" returns that record, which is null after leaving the guild.
    // Other texts are parsed and looked up in the list, and one that is not a number gives null.
    if (*guid == std::to_string(self != nullptr ? self->ID() : 0))
    {
        return m_selfMemberInfo;
    }
    const std::optional<uint64_t> id = ParseNumber<uint64_t>(guid);
    return id ? GetMemberInfoByGuid(*id) : nullptr;
}

FactionDataManager::MemberPtr FactionDataManager::GetMemberInfoByGuid(uint64_t guid) const
{
    // Find returns a pointer to the stored entry, or null. The entry is copied out, so the caller
    // shares the record and does not depend on the list keeping it.
    const MemberPtr* member = m_MemberListInfo.Find(guid);
    return member != nullptr ? *member : nullptr;
}

FactionDataManager::ApplicantPtr FactionDataManager::GetApplicationInfoByIndex(int32_t index) const
{
    return At(m_ApplicationList, index);
}

std::optional<std::string> FactionDataManager::GetFactionEventByIndex(int32_t index) const
{
    // Unlike the queries built on At, a bad index gives nullopt, so a caller can tell a missing
    // line from an empty one.
    if (index < 0 || static_cast<size_t>(index) >= factionEvent.size())
    {
        return std::nullopt;
    }
    return factionEvent[static_cast<size_t>(index)];
}

std::string FactionDataManager::GetMemberPosition(uint8_t position)
{
    static constexpr const char* titles[] = {"普通帮众", "精英帮众", "玄武堂主", "朱雀堂主",
                                             "白虎堂主", "青龙堂主", "副帮主",   "帮主"};
    // Positions 0 to 7 index the titles, from ordinary member up to leader. Position 8 or above is
    // logged and answered with "无", so the array is never read past its end.
    if (position >= std::size(titles))
    {
        CDebug::Test("职位获取失败:{0}", static_cast<int32_t>(position));
        return "无";
    }
    return titles[position];
}

int32_t FactionDataManager::PermissionEnumToInt(int32_t permission)
{
    int32_t bit = 0;
    // Counts halvings until 1 is left, which gives the index of the highest set bit: 8 goes 4, 2,
    // 1 and returns 3, while 6 goes 3, 1 and returns 2. Lower bits are ignored, and 1, 0 and
    // negative values all return 0.
    while (permission > 1)
    {
        permission /= 2;
        ++bit;
    }
    return bit;
}

std::optional<std::string> FactionDataManager::GetPY_ByChinese(std::string_view str) const
{
    return GuildPinYin::GetPY_ByChinese(str);
}

} // namespace CorvaGame
