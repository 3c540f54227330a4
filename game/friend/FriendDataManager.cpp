// The friend manager's life cycle, its records, the contact groups with their details and role
// information, the contact order, and the paced detail requests with their merged notice.

#include "game/friend/FriendDataManager.h"

#include <algorithm>
#include <tuple>

#include "framework/base/CoroutineUtility.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/Logic_define.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/app/PlayerTextGate.h"
#include "game/friend/FriendDataManagerSupport.h"
#include "game/friend/FriendHooks.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/world/SceneTool.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

// ---- shared helpers ----------------------------------------------------------------------------------

namespace FriendSupport
{

// Gives 0 while there is no role manager; OnEnterGameMessage takes 0 as not known yet.
uint64_t SelfId()
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->SelfID() : 0;
}

// Gives 0 without an own role or its attributes, so a caller cannot tell a missing role from a
// real value of 0.
int32_t SelfAttr(int attr)
{
    const Role* self = Self();
    return self != nullptr && self->Attribute() != nullptr
               ? self->Attribute()->Get(static_cast<Logic_define::role_attr>(attr))
               : 0;
}

std::string SelfNickName()
{
    const Role* self = Self();
    return self != nullptr && self->Data() != nullptr ? self->Data()->NickName() : std::string();
}

// Text that is not a number gives an empty optional. The string overloads of the queries turn that
// into id 0.
std::optional<uint64_t> ParseGuid(std::string_view text)
{
    uint64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace FriendSupport

using namespace FriendSupport;

namespace
{

// The first `count` entries of a list that claims `count`, never more than it holds.
template <class List> size_t Claimed(const List& list, int64_t count)
{
    // The count comes from the message and may disagree with the list. For a list of 3, a count of
    // 5 gives 3 and a count of -1 gives 0, so loops up to the result stay inside the list.
    return static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(list.size())));
}

// The cast relies on GetPositive returning no negative number, which would turn into an enormous
// cap.
size_t CapSetting(std::string_view name, int64_t fallback)
{
    return static_cast<size_t>(CorvaFramework::DeploymentSettings::GetPositive(name, fallback, 1'000'000));
}

// The count travels in one byte, so a request must not carry more than 255 ids; DetailRequests
// keeps to this through its batch size.
void SendDetailReq(const std::vector<uint64_t>& ids)
{
    auto request = NetworkProtocol::ContactDetailReq::Create();
    request->guid_num = static_cast<uint8_t>(ids.size());
    request->guid_list = ids;
    Send(request);
}

} // namespace

// ---- client records ----------------------------------------------------------------------------------

ClientContactBriefInfo::ClientContactBriefInfo(const NetworkProtocol::CONTACT_BRIEF& brief)
    : guid(brief.guid), name(brief.name), role(brief.role), job(brief.job), level(brief.level),
      last_logout_time(brief.last_logout_time), last_login_time(brief.last_login_time)
{
}

ClientContactAttributeInfo::ClientContactAttributeInfo(const NetworkProtocol::CONTACT_ATTRIBUTE& attribute)
    : contact_type(attribute.contact_type), friendship(attribute.friendship),
      gift_count(attribute.gift_count), last_contact_time(attribute.last_contact_time),
      today_friendship(attribute.today_friendship)
{
}

// Copies the notice into a record of its own, including new item records, which ReleaseItems must
// clean before the profile is dropped.
ClientContactRoleInfo::ClientContactRoleInfo(const NetworkProtocol::ContactRoleInfoNtf& notice)
    : guid(notice.guid), name(notice.name), is_friend(notice.is_friend), is_blacklist(notice.is_blacklist),
      sn(notice.sn), role_id(notice.role_id), job(notice.job), level(notice.level),
      guild_name(notice.guild_name), title_name(notice.title_name), fight_value(notice.fight_value)
{
    // Without dye data in the notice, the record keeps the dye values it was created with.
    if (notice.dye != nullptr)
    {
        dye->color_plan1 = notice.dye->color_plan1;
        dye->color_plan2 = notice.dye->color_plan2;
    }
    const size_t count = Claimed(notice.equip_item, notice.equip_num);
    equip_item.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const auto& item = notice.equip_item[i];
        // A null entry becomes a blank item instead of being skipped, so the items keep their
        // positions in the list.
        equip_item.push_back(item != nullptr ? m_ITEM_INFO::Create(*item) : m_ITEM_INFO::Create());
    }
    // Stores the number really copied, not the number the notice claimed, so that equip_num
    // matches the list.
    equip_num = static_cast<uint32_t>(count);
}

// Empties the record before cleaning, so a second call finds nothing and no item is cleaned twice
// through this profile. Others still holding the profile then see it without equipment.
void ClientContactRoleInfo::ReleaseItems()
{
    std::vector<std::shared_ptr<m_ITEM_INFO>> items;
    items.swap(equip_item);
    equip_num = 0;
    for (const auto& item : items)
    {
        if (item != nullptr)
        {
            item->Clean();
        }
    }
}

// The text passes the gate here, on its way into the client record, so code using the record gets
// the gated text. A new message starts as not shown.
ClientContactMsg MakeContactMsg(const NetworkProtocol::CONTACT_MESSAGE& message)
{
    ClientContactMsg made;
    made.sender_guid = message.sender_guid;
    made.sender_name = message.sender_name;
    made.sender_role = message.sender_role;
    made.receiver_guid = message.receiver_guid;
    made.receiver_name = message.receiver_name;
    made.send_message = PlayerTextGate::Pass(message.send_message);
    made.send_time = message.send_time;
    made.auto_reply = message.auto_reply;
    made.is_show = false;
    return made;
}

// ---- life cycle --------------------------------------------------------------------------------------

FriendDataManager::FriendDataManager()
    : m_GroupMax(CapSetting(GroupMaxSetting, DefaultGroupMax)),
      m_MessagesMax(CapSetting(MessagesMaxSetting, DefaultMessagesMax)),
      m_ConversationsMax(CapSetting(ConversationsMaxSetting, DefaultConversationsMax))
{
}

// The item records of the profiles are not handed back here: at exit their pool may be gone already.
FriendDataManager::~FriendDataManager() = default;

// Without a message bus nothing is registered, and the manager then hears neither the game entry
// nor the request notices.
void FriendDataManager::Initialization()
{
    CorvaFramework::MessageModule* bus = Bus();
    if (bus == nullptr)
    {
        return;
    }
    using CorvaFramework::OnMessage;
    bus->Register(GM::EnterGame, OnMessage(this, &FriendDataManager::OnEnterGameMessage));
    bus->Register(NOTIFY::RequestRoleBriefInfo, OnMessage(this, &FriendDataManager::OnRequestRoleBriefInfo));
    bus->Register(NOTIFY::RequestContactMessage,
                  OnMessage(this, &FriendDataManager::OnRequestContactMessage));
    bus->Register(NOTIFY::RequestContactOperate,
                  OnMessage(this, &FriendDataManager::OnRequestContactOperate));
    bus->Register(NOTIFY::RequestContactRoleInfo,
                  OnMessage(this, &FriendDataManager::OnRequestContactRoleInfo));
    bus->Register(NOTIFY::RequestContactConfig, OnMessage(this, &FriendDataManager::OnRequestContactConfig));
    bus->Register(NOTIFY::RequestGiftGiving, OnMessage(this, &FriendDataManager::OnRequestGiftGiving));
}

// Empties the session data and re-arms the one-time cap warnings. The order matters in two places:
// walks take their copy before the groups are cleared, and profiles release their items before
// their map is cleared. The latest login, chat and befriend stamps are not touched here.
void FriendDataManager::Clear()
{
    m_FriendReddotStates.Clear();
    m_ChatRecord.Clear();
    // A walk under way keeps the list it started on, which leaves the map here.
    for (const std::weak_ptr<DetailWalk>& weak : m_DetailWalks)
    {
        // A walk whose routine has ended no longer locks and is passed over. One detached by an
        // earlier Clear keeps its first copy, since the map may hold another list by now.
        if (const std::shared_ptr<DetailWalk> walk = weak.lock(); walk != nullptr && !walk->detached)
        {
            const GroupList* list = m_GroupGuids.Find(walk->group);
            // A group missing from the map gives an empty copy, which ends the walk at its next
            // step; leaving the optional unset would send the walk back to the map.
            walk->detached = list != nullptr ? *list : GroupList{};
        }
    }
    m_DetailWalks.clear();
    m_GroupGuids.Clear();
    m_MsgData.Clear();
    for (const auto& [guid, info] : m_RoleInfoData.Snapshot())
    {
        if (info != nullptr)
        {
            info->ReleaseItems();
        }
    }
    m_RoleInfoData.Clear();
    m_ContactDeatilData.Clear();
    m_CurrentTargetId = NoTarget;
    m_GroupCapLogged = false;
    m_MessagesCapLogged = false;
    m_ConversationsCapLogged = false;
}

// The folder must be set before the two reads, which do nothing without one.
void FriendDataManager::OnEnterGameMessage(const CorvaFramework::BaseMessage& message)
{
    (void)message;
    const GameDataManager& data = GameDataManager::Instance();
    // The own id can still be 0 at this point, and the role last entered stands in. The same id
    // names the folder and becomes the receiver of the marker lines.
    const uint64_t self = SelfId() != 0 ? SelfId() : data.LastEnterRole;
    m_ChatRecord.InitChatRecordData(data.AreaID(), data.LoginUserID, self);
    m_ChatRecord.ReadChatRecord(self);
    m_ChatRecord.ReadChatAutoReplyCfg();
}

// Each cap has its own flag, so a full list warns once and not for every entry it drops; Clear
// resets the flags.
void FriendDataManager::LogCapReached(bool& logged, std::string_view what, int64_t cap)
{
    if (!logged)
    {
        logged = true;
        CDebug::LogWarning("friend manager: {0} reached {1}; the oldest go first", std::string(what), cap);
    }
}

// ---- queries -----------------------------------------------------------------------------------------

bool FriendDataManager::GroupHolds(int32_t group, uint64_t guid) const
{
    // A linear search, and a group that never arrived counts as holding nobody.
    const GroupList* list = m_GroupGuids.Find(group);
    return list != nullptr && std::find(list->begin(), list->end(), guid) != list->end();
}

bool FriendDataManager::IsMyFriend(uint64_t guid) const
{
    return GroupHolds(static_cast<int32_t>(NetworkProtocol::ContactType::CONTACT_FRIEND), guid);
}

bool FriendDataManager::IsStranger(uint64_t guid) const
{
    return GroupHolds(static_cast<int32_t>(NetworkProtocol::ContactType::CONTACT_STRANGER), guid);
}

bool FriendDataManager::IsInBlackList(uint64_t guid) const
{
    return GroupHolds(static_cast<int32_t>(NetworkProtocol::ContactType::CONTACT_BLACKLIST), guid);
}

// A logout time of 0 means online. A contact without a detail or brief counts as offline, since
// nothing is known about it yet.
bool FriendDataManager::IsRoleOnline(uint64_t guid) const
{
    const DetailPtr detail = GetContactDeatilInfoByGuid(guid);
    return detail != nullptr && detail->brief != nullptr && detail->brief->last_logout_time == 0;
}

FriendDataManager::RoleInfoPtr FriendDataManager::GetContactRoleInfoByGuid(uint64_t guid) const
{
    const RoleInfoPtr* info = m_RoleInfoData.Find(guid);
    return info != nullptr ? *info : nullptr;
}

FriendDataManager::DetailPtr FriendDataManager::GetContactDeatilInfoByGuid(uint64_t guid) const
{
    const DetailPtr* detail = m_ContactDeatilData.Find(guid);
    return detail != nullptr ? *detail : nullptr;
}

// The overloads taking text look up id 0 when the text is not a number, so bad input ends as an
// ordinary lookup and not as an error.
bool FriendDataManager::IsMyFriend(const std::string& guid) const
{
    return IsMyFriend(ParseGuid(guid).value_or(0));
}

bool FriendDataManager::IsStranger(const std::string& guid) const
{
    return IsStranger(ParseGuid(guid).value_or(0));
}

bool FriendDataManager::IsInBlackList(const std::string& guid) const
{
    return IsInBlackList(ParseGuid(guid).value_or(0));
}

bool FriendDataManager::IsRoleOnline(const std::string& guid) const
{
    return IsRoleOnline(ParseGuid(guid).value_or(0));
}

FriendDataManager::RoleInfoPtr FriendDataManager::GetContactRoleInfoByGuid(const std::string& guid) const
{
    return GetContactRoleInfoByGuid(ParseGuid(guid).value_or(0));
}

FriendDataManager::DetailPtr FriendDataManager::GetContactDeatilInfoByGuid(const std::string& guid) const
{
    return GetContactDeatilInfoByGuid(ParseGuid(guid).value_or(0));
}

// An unknown group gives no list at all, while a known group with no match gives an empty one. The
// stored group keeps its order, as the sorting is done on a copy.
std::optional<FriendDataManager::GroupList>
FriendDataManager::GetGroupGuids(int32_t group, const std::string& searchContent) const
{
    const GroupList* list = m_GroupGuids.Find(group);
    if (list == nullptr)
    {
        return std::nullopt;
    }
    // One key per contact, compared as a tuple, so the order is a strict weak ordering: online (the
    // largest logout key) first, then the later logout, the later chat, login and befriend stamps (all
    // negated, the keys ascending), then the earlier login time. Contacts without a detail follow, by id.
    using Key = std::tuple<int, int64_t, int64_t, int64_t, int64_t, int64_t, uint64_t>;
    // A contact without a stamp counts as 0, which places it behind any contact with a positive
    // stamp.
    const auto stamp = [](const ById<int64_t>& map, uint64_t guid)
    {
        const int64_t* value = map.Find(guid);
        return value != nullptr ? *value : int64_t{0};
    };
    std::vector<std::pair<Key, uint64_t>> entries;
    entries.reserve(list->size());
    for (uint64_t guid : *list)
    {
        const DetailPtr detail = GetContactDeatilInfoByGuid(guid);
        const ClientContactBriefInfo* brief = detail != nullptr ? detail->brief.get() : nullptr;
        // A name can only match once the brief has arrived, so contacts without one drop out of a
        // search but stay in the unfiltered list. The match is a plain, case-sensitive substring
        // test.
        if (!searchContent.empty() &&
            (brief == nullptr || brief->name.find(searchContent) == std::string::npos))
        {
            continue;
        }
        if (brief == nullptr)
        {
            // The leading 1 puts these behind all contacts with a brief, whose key starts with 0;
            // the id at the end orders them among themselves.
            entries.emplace_back(Key{1, 0, 0, 0, 0, 0, guid}, guid);
            continue;
        }
        // Online contacts get the largest 32-bit value in place of 0. Negated, an online contact
        // has -4294967295, a logout at 200 has -200 and one at 100 has -100, so ascending order
        // lists them in just that sequence.
        const int64_t logout = brief->last_logout_time == 0 ? int64_t{UINT32_MAX} : brief->last_logout_time;
        entries.emplace_back(Key{0, -logout, -stamp(m_LastestChattingData, guid),
                                 -stamp(m_LastestLoginData, guid), -stamp(m_LastestBeFriendData, guid),
                                 brief->last_login_time, 0},
                             guid);
    }
    // Contacts with equal keys keep their order from the group, so the list does not jump between
    // calls.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    GroupList sorted;
    sorted.reserve(entries.size());
    for (const auto& entry : entries)
    {
        sorted.push_back(entry.second);
    }
    return sorted;
}

// A type with a stored group is filtered in group order. For a type without one, the search runs
// over every known detail instead.
std::vector<FriendDataManager::DetailPtr> FriendDataManager::GetOnlineFriends(int32_t type) const
{
    std::vector<DetailPtr> online;
    const auto isOnline = [](const DetailPtr& detail)
    { return detail != nullptr && detail->brief != nullptr && detail->brief->last_logout_time == 0; };
    if (const GroupList* list = m_GroupGuids.Find(type))
    {
        for (uint64_t guid : *list)
        {
            if (const DetailPtr detail = GetContactDeatilInfoByGuid(guid); isOnline(detail))
            {
                online.push_back(detail);
            }
        }
        // A known group with nobody online returns an empty list here and does not fall through to
        // the search over all details.
        return online;
    }
    for (const auto& [guid, detail] : m_ContactDeatilData)
    {
        if (isOnline(detail))
        {
            online.push_back(detail);
        }
    }
    return online;
}

// An empty name is ignored, so the last copied one stays available.
void FriendDataManager::SetCopyedName(const std::string& name)
{
    if (!name.empty())
    {
        m_CopyedName = name;
    }
}

void FriendDataManager::SetCopyedGuid(const std::string& guid)
{
    if (!guid.empty())
    {
        m_CopyedGuid = guid;
    }
}

// ---- groups and stamps -------------------------------------------------------------------------------

void FriendDataManager::AppendToGroup(GroupList& group, uint64_t guid)
{
    // Makes room before adding. With a cap of 200 and 200 entries one is erased from the front,
    // and with 205 entries six are, so the list ends at 200 either way.
    if (group.size() >= m_GroupMax)
    {
        LogCapReached(m_GroupCapLogged, GroupMaxSetting, static_cast<int64_t>(m_GroupMax));
        group.erase(group.begin(),
                    group.begin() + static_cast<std::ptrdiff_t>(group.size() - m_GroupMax + 1));
    }
    group.push_back(guid);
}

// Leaves the contact with one stamp among the three maps, so GetGroupGuids sorts it by its latest
// event alone and not by an older stamp in another map.
void FriendDataManager::StampOnly(ById<int64_t>& stamped, ById<int64_t>& other1, ById<int64_t>& other2,
                                  uint64_t guid, int64_t stamp)
{
    stamped.Set(guid, stamp);
    other1.Remove(guid);
    other2.Remove(guid);
}

void FriendDataManager::AskBaseInfo(uint64_t guid) const
{
    // The hook is optional; with none set, the question is dropped.
    if (const auto& query = FriendHooks::Current().QueryRoleBaseInfo)
    {
        query("", 0, guid);
    }
}

void FriendDataManager::AskBaseInfoUnlessKnown(const std::string& name, uint64_t guid) const
{
    const auto& known = FriendHooks::Current().HasRoleBaseInfo;
    // If nobody can tell whether the name is known, it counts as unknown and the question is
    // asked.
    if (!known || !known(name))
    {
        AskBaseInfo(guid);
    }
}

// ---- detail requests and answers ---------------------------------------------------------------------

void FriendDataManager::SendRoleBriefInfoReq(int32_t group, uint64_t guid)
{
    // A contact id takes precedence: one request goes out at once and the group is ignored. With
    // id 0 the whole group is asked for in batches, one batch per frame.
    if (guid != 0)
    {
        SendDetailReq({guid});
        return;
    }
    if (group < 0 || group > 3)
    {
        return;
    }
    const GroupList* list = m_GroupGuids.Find(group);
    if (list == nullptr || list->empty())
    {
        return;
    }
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        // The vector holds weak pointers, so entries of finished walks stay behind until they are
        // swept here or by Clear.
        std::erase_if(m_DetailWalks, [](const std::weak_ptr<DetailWalk>& walk) { return walk.expired(); });
        auto walk = std::make_shared<DetailWalk>(DetailWalk{group, std::nullopt});
        // The walk is listed before its routine starts, so Clear can find it from the first step
        // on. The list does not keep it alive; the routine owns it.
        m_DetailWalks.push_back(walk);
        // The routine gets a weak life token instead of relying on the manager, which may be gone
        // when the routine resumes.
        host->StartRoutine(DetailRequests(m_RoutineLife, std::move(walk)));
    }
}

// The batch is sent before every wait, so a list that shrank meanwhile ends the walk with nothing held.
Platform::Routine FriendDataManager::DetailRequests(std::weak_ptr<int> life, std::shared_ptr<DetailWalk> walk)
{
    std::vector<uint64_t> batch;
    batch.reserve(DetailBatch);
    for (size_t i = 0;; ++i)
    {
        // Checked on each pass before Instance() is used, because the manager may have been
        // destroyed during the wait.
        if (life.expired())
        {
            co_return;
        }
        // The list is looked up anew on each pass and no pointer is kept over a wait, since
        // messages arriving between frames can change or replace it. After a Clear the walk's own
        // copy is used instead of the map.
        const GroupList* list = walk->detached ? &*walk->detached : Instance().m_GroupGuids.Find(walk->group);
        if (list == nullptr || i >= list->size())
        {
            co_return;
        }
        batch.push_back((*list)[i]);
        // A batch goes out when it is full or when the list ends. If the batch size were 20, 45
        // contacts would go out as 20, 20 and 5 in three steps, a frame apart.
        if (batch.size() == DetailBatch || i + 1 == list->size())
        {
            SendDetailReq(batch);
            batch.clear();
            co_await Platform::NextFrame{};
        }
    }
}

// Replaces the whole group with the list received, then asks for base information on each contact
// and raises the update notice.
void FriendDataManager::OnRecv_ContactGuidListNtf(const NetworkProtocol::ContactGuidListNtf& protocol)
{
    const int32_t group = protocol.contact_type;
    const size_t count = Claimed(protocol.guid_list, protocol.guid_num);
    GroupList* list = m_GroupGuids.Find(group);
    if (list == nullptr)
    {
        m_GroupGuids.Set(group, {});
        list = m_GroupGuids.Find(group);
    }
    list->clear();
    size_t first = 0;
    if (count > m_GroupMax)
    {
        LogCapReached(m_GroupCapLogged, GroupMaxSetting, static_cast<int64_t>(m_GroupMax));
        // Skips the front of a list that is too long, so the last entries stay: with a cap of 200
        // and 250 ids, copying starts at index 50.
        first = count - m_GroupMax;
    }
    list->reserve(count - first);
    for (size_t i = first; i < count; ++i)
    {
        list->push_back(protocol.guid_list[i]);
    }
    // The list is complete before anyone hears of it; the hook may call back into the manager.
    const GroupList asked = *list;
    // Looping over the copy stays valid even if such a callback changes the group or the map that
    // holds it.
    for (uint64_t guid : asked)
    {
        AskBaseInfo(guid);
    }
    // The notice gives the number received before the cap, which may be larger than the number
    // stored.
    const auto told = static_cast<int32_t>(count);
    CDebug::Log("收到好友信息，好友类别:{0}，数量:{1}", group, told);
    Raise(GM::ContactGuidListUpdate, group, told);
}

// Stores every usable detail straight away, but paces the notice: an answer that comes soon after
// the previous one is only stored and logged.
void FriendDataManager::OnRecv_ContactDetailAck(const NetworkProtocol::ContactDetailAck& protocol)
{
    const size_t count = Claimed(protocol.contact_list, protocol.contact_num);
    std::string ids;
    for (size_t i = 0; i < count; ++i)
    {
        const auto& entry = protocol.contact_list[i];
        // A contact cannot be stored without its brief, which carries the id. A missing attribute
        // block is replaced by a default one below, so stored details always have both parts.
        if (entry == nullptr || entry->brief == nullptr)
        {
            continue;
        }
        auto detail = std::make_shared<ClientContactDeatilInfo>();
        detail->brief = std::make_shared<ClientContactBriefInfo>(*entry->brief);
        detail->attribute = entry->attribute != nullptr
                                ? std::make_shared<ClientContactAttributeInfo>(*entry->attribute)
                                : std::make_shared<ClientContactAttributeInfo>();
        const uint64_t guid = detail->brief->guid;
        // Fetched before the new detail replaces it, because the old logout time is needed to see
        // whether the contact has just come online.
        const DetailPtr before = GetContactDeatilInfoByGuid(guid);
        if (before == nullptr)
        {
            // The first detail only records the login time; stamps from chatting or befriending
            // are kept.
            m_LastestLoginData.Set(guid, detail->brief->last_login_time);
        }
        else if (before->brief != nullptr && before->brief->last_logout_time != 0 &&
                 detail->brief->last_logout_time == 0)
        {
            // Runs only on the change from offline to online, for example a logout time of 1700
            // before and 0 now. Further answers for a contact that stays online leave the stamps
            // alone.
            StampOnly(m_LastestLoginData, m_LastestChattingData, m_LastestBeFriendData, guid,
                      detail->brief->last_login_time);
        }
        m_ContactDeatilData.Set(guid, std::move(detail));
        if (!ids.empty())
        {
            ids += ",";
        }
        ids += std::to_string(guid);
    }
    const auto told = static_cast<int32_t>(count);
    const int64_t now = SceneTool::GetTickCountM();
    // If the merge window were 1000 ms, answers at 0, 800 and 1600 ms would start one notice: the
    // later two each fall within 1000 ms of the answer before them.
    if (now - LASTEST_DETAIL_UPDATE_TICK <= DetailMergeMs)
    {
        CDebug::Log("合并更新： 收到{0}条好友详细信息", told);
    }
    else
    {
        CDebug::Log("收到{0}条好友详细信息", told);
        if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
        {
            host->StartRoutine(DelayedDetailNotice(m_RoutineLife, told, std::move(ids)));
        }
    }
    // Set after every answer, merged or not, so the window is measured from the latest one and
    // moves along with a steady stream.
    LASTEST_DETAIL_UPDATE_TICK = SceneTool::GetTickCountM();
}

// The parameters are taken by value because the routine outlives the call that starts it. The
// count and ids are those of the answer that started it; merged answers are already stored when
// the notice goes out.
Platform::Routine FriendDataManager::DelayedDetailNotice(std::weak_ptr<int> life, int32_t count,
                                                         std::string ids)
{
    co_await Platform::WaitForSeconds{DetailNoticeDelay};
    // The manager may be destroyed during the wait, so the token is tested before the notice is
    // raised and Instance() is used.
    if (life.expired())
    {
        co_return;
    }
    Raise(GM::ContactDetailUpdate, count, ids);
    // Restarts the merge window at the notice, so answers arriving just after it do not start
    // another one at once.
    Instance().LASTEST_DETAIL_UPDATE_TICK = SceneTool::GetTickCountM();
}

// Releases the items of the profile being replaced first; once the map lets go of it, nothing here
// could reach them any more.
void FriendDataManager::StoreRoleInfo(uint64_t guid, RoleInfoPtr info)
{
    if (const RoleInfoPtr before = GetContactRoleInfoByGuid(guid))
    {
        before->ReleaseItems();
    }
    m_RoleInfoData.Set(guid, std::move(info));
}

void FriendDataManager::OnRecv_ContactRoleInfoNtf(const NetworkProtocol::ContactRoleInfoNtf& protocol)
{
    // The profile is stored before the notice is raised, so a listener asking for this contact
    // already gets the new one. The notice carries the id as text, which suits the string overload
    // of GetContactRoleInfoByGuid.
    StoreRoleInfo(protocol.guid, std::make_shared<ClientContactRoleInfo>(protocol));
    Raise(GM::ContactRoleInfoUpdate, std::to_string(protocol.guid));
}

} // namespace CorvaGame
