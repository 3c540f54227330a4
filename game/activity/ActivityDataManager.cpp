// The campaign progress: the regular list in pages, the seven-day list, the red points, the guild and
// not-open placeholders, and the join and newcomer-prize requests.

#include "game/activity/ActivityDataManager.h"

#include <algorithm>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/fight/FightDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/guild/FactionDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/world/GameSceneManager.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

using FeatureSupport::Raise;
using FeatureSupport::Send;

// The table is keyed by 16 bits while the server sends 32, so the low half is looked up. The
// result is null when there is no such row.
std::shared_ptr<const activity> RowOf(uint32_t id)
{
    return activityDataPool::Instance().Get(static_cast<uint16_t>(id & 0xFFFF));
}

// Makes a record that no longer depends on the protocol message. It is shared: the guild list and
// a category list can hold the same record, so a change through one is seen in the other.
CampaignPtr Copy(const NetworkProtocol::CAMPAIGN_INFO& record)
{
    auto info = std::make_shared<Campaign_Info>();
    info->id = record.id;
    info->count = record.count;
    info->max_count = record.max_count;
    info->point = record.point;
    info->max_point = record.max_point;
    info->status = record.status;
    return info;
}

// The first parameter as text, when there is one.
std::optional<std::string> TextParameter(const BaseMessage& message)
{
    // Tests for the parameter before reading it, so a message sent without one is ignored rather
    // than read.
    if (message.Params().FindIndex(0) == nullptr)
    {
        return std::nullopt;
    }
    return message.Get<std::string>(0);
}

// A missing parameter and one that does not parse both come back as nullopt, so handlers need a
// single test before they send anything.
template <class T> std::optional<T> ParseParameter(const BaseMessage& message)
{
    const std::optional<std::string> text = TextParameter(message);
    T value{};
    if (!text || !Platform::Runtime::TryParse(*text, value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace

// ---- lifecycle -----------------------------------------------------------------------------------------

void ActivityDataManager::Initialization()
{
    BaseDataManager::Initialization();
    // Without a bus nothing is registered, and this method does not try again later.
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        using CorvaFramework::OnMessage;
        bus->Register(NOTIFY::GetActivityList, OnMessage(this, &ActivityDataManager::OnGetActivity));
        bus->Register(NOTIFY::JoinActivity, OnMessage(this, &ActivityDataManager::OnJoinActivity));
    }
}

// Also drops the red point options, which ForgetRegularList keeps.
void ActivityDataManager::Clear()
{
    isShowDailyPoint = false;
    isShowLimitTimePoint = false;
    isShowFestivalPoint = false;
    factionActivityDataDic.Clear();
    dailyActivityDic.Clear();
    limitTimeActivityDic.Clear();
    festivalActivityDic.Clear();
    notopenActivityDic.Clear();
    hasShowRedPoint.Clear();
}

// Empties what the pages of the regular list fill, just before that list is asked for again. The
// red point options stay, because they are choices made on this side that the server's answer does
// not bring back.
void ActivityDataManager::ForgetRegularList()
{
    isShowDailyPoint = false;
    isShowLimitTimePoint = false;
    isShowFestivalPoint = false;
    factionActivityDataDic.Clear();
    dailyActivityDic.Clear();
    limitTimeActivityDic.Clear();
    festivalActivityDic.Clear();
    notopenActivityDic.Clear();
    // Each page adds its points to this sum, so a new fetch has to start from 0 or the points
    // would count twice.
    m_liveness = 0;
}

// ---- requests ------------------------------------------------------------------------------------------

void ActivityDataManager::OnGetActivity(const BaseMessage& message)
{
    const std::optional<uint8_t> type = ParseParameter<uint8_t>(message);
    if (!type)
    {
        return;
    }
    // The answer to type 0 comes in pages that add to the dictionaries, so old entries must go
    // first. Other types need no clearing here: the seven-day list is replaced when its answer
    // arrives.
    if (*type == 0)
    {
        ForgetRegularList();
    }
    auto request = NetworkProtocol::CampaignListReq::Create();
    request->type = *type;
    Send(request);
}

void ActivityDataManager::OnJoinActivity(const BaseMessage& message)
{
    GameSceneManager* scene = Managers::Scene();
    // Joining can move the role, so it needs a running scene and no fight. These refusals are
    // silent.
    if (scene == nullptr || !scene->IsSceneRunning() || FightDataManager::Instance().IsFighting())
    {
        return;
    }
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    RoleData* data = self != nullptr ? self->Data() : nullptr;
    // Automatic play is the one refusal that the player is told about. When the role or its data
    // is missing, this check and the next are passed over and the request can still go out.
    if (data != nullptr && data->IsAutoGame())
    {
        GameGeneralScriptUtility::SendNotify(
            NOTIFY::ShowMessageBubble, std::vector<Boxed>{Boxed(std::string("正在辅助中，无法自由移动"))});
        return;
    }
    if (data != nullptr && !data->IsMoveAble())
    {
        return;
    }
    const std::optional<uint32_t> id = ParseParameter<uint32_t>(message);
    if (!id)
    {
        return;
    }
    auto request = NetworkProtocol::CampaignJoinReq::Create();
    request->id = *id;
    Send(request);
}

// Only asks for the prize. The stored status stays as it is until OnRecv_NoobActGetPrizeAck brings
// the new one.
void ActivityDataManager::OnReqNoobActGetPrize(uint8_t type, uint16_t id)
{
    auto request = NetworkProtocol::NoobActGetPrizeReq::Create();
    request->type = type;
    request->id = id;
    Send(request);
}

// ---- answers -------------------------------------------------------------------------------------------

void ActivityDataManager::OnRecv_CampaignListAck(const NetworkProtocol::CampaignListAck& protocol)
{
    // The answer carries the type of the request, which decides the list it belongs to; other
    // types are ignored.
    if (protocol.type == 1)
    {
        OnSevenDayList(protocol);
    }
    else if (protocol.type == 0)
    {
        OnRegularList(protocol);
    }
}

void ActivityDataManager::OnSevenDayList(const NetworkProtocol::CampaignListAck& protocol)
{
    // The seven-day list comes in one answer, so everything old is thrown away first and nothing
    // is merged.
    m_Day7ActivityDic.Clear();
    // One slot for each day; a slot stays null when that day has no prize entry.
    m_DayPrizeAct.assign(7, nullptr);
    // The smaller of the announced count and the records present, so a count that is too high
    // cannot read past the end.
    const size_t count = std::min<size_t>(protocol.count, protocol.campaigns.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (protocol.campaigns[i] == nullptr)
        {
            continue;
        }
        const NetworkProtocol::CAMPAIGN_INFO& record = *protocol.campaigns[i];
        const auto row = RowOf(record.id);
        // Takes exactly the rows marked for the seven-day event, which the calendar leaves out.
        if (row == nullptr || row->Show != 1 || row->Athletics7Show != 1)
        {
            continue;
        }
        CampaignPtr info = Copy(record);
        const uint8_t day = row->Athletics7Time;
        // A row with a link is the day's prize and goes to its slot instead of the list: day 1 to
        // slot 0, day 7 to slot 6. Days outside that range are dropped before they can be used as
        // an index.
        if (row->Link != 0)
        {
            if (day >= 1 && day <= 7)
            {
                m_DayPrizeAct[day - 1] = info;
            }
            continue;
        }
        CampaignList* list = m_Day7ActivityDic.Find(day);
        if (list == nullptr)
        {
            // The list is looked up again after it is added, because the code below needs a
            // pointer to the stored list, not to the empty one passed in.
            m_Day7ActivityDic.Set(day, {});
            list = m_Day7ActivityDic.Find(day);
        }
        // A repeated id replaces the earlier record at its place, so the list holds each activity
        // once.
        const auto same = std::find_if(list->begin(), list->end(),
                                       [&](const CampaignPtr& kept) { return kept->id == info->id; });
        if (same != list->end())
        {
            *same = info;
        }
        else
        {
            list->push_back(info);
        }
    }
    Raise(GM::RefreshFactionActivity);
    // The text tells the windows which list changed: "1" is the seven-day list, "0" the regular
    // one. It is raised once, after all records are in.
    Raise(GM::RefreshActivityInfo, std::string("1"));
}

// Adds one page to the dictionaries. Placeholders and refresh events wait for the last page, so a
// window never shows half a list as finished.
void ActivityDataManager::OnRegularList(const NetworkProtocol::CampaignListAck& protocol)
{
    currentSerTime = protocol.svr_time;
    const int32_t level = SelfLevel();
    // Null without a guild, and then no record goes into the guild dictionary.
    const std::shared_ptr<const Guild_Info> guild = FactionDataManager::Instance().GetSelfGuildInfo();
    const size_t count = std::min<size_t>(protocol.count, protocol.campaigns.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (protocol.campaigns[i] == nullptr)
        {
            continue;
        }
        const NetworkProtocol::CAMPAIGN_INFO& record = *protocol.campaigns[i];
        const auto row = RowOf(record.id);
        if (row == nullptr)
        {
            static CorvaFramework::ReceivedValueLine s_noRow;
            s_noRow.Error("Active configuration content could not be found : {0}", record.id);
            continue;
        }
        CampaignPtr info = Copy(record);
        // Added before the visibility test below, so activities the player does not see count
        // towards the sum too.
        m_liveness += info->point;
        // Guild activities are kept whatever their day or category. The same record can also land
        // in a category dictionary further down.
        if (guild != nullptr && row->FactionLevel != 0 && guild->level >= row->FactionLevel)
        {
            factionActivityDataDic.Set(static_cast<uint16_t>(record.id), info);
        }
        if (row->Show == 0)
        {
            continue;
        }
        // "-1" stands for every day. Otherwise the day is put into the form of the row's time type
        // and looked for in its text: for type 2 on a Wednesday that is "3". The server's time
        // from this answer is used, so a late page is judged by the time it was made.
        const bool today = row->Time == "-1" ||
                           row->Time.find(GetDay(protocol.svr_time, row->TimeType)) != std::string::npos;
        if (today && level >= row->LevelMin && level <= row->LevelMax)
        {
            // Only ever raises the flag, and not for an entry the player has switched off. One
            // entry is enough to light the whole category; ForgetRegularList puts the flag out
            // before the next fetch.
            const auto show = [&](uint8_t category, bool& flag)
            {
                if (MayShow(category, record.id))
                {
                    flag = true;
                }
            };
            switch (row->Type)
            {
            case Festival:
                festivalActivityDic.Set(row->Id, info);
                if (record.status == 2)
                {
                    show(Festival, isShowFestivalPoint);
                }
                break;
            case LimitTime:
                limitTimeActivityDic.Set(row->Id, info);
                // The limited-time category lights its point for status 3 as well; the other two
                // do so for status 2 alone.
                if (record.status == 2 || record.status == 3)
                {
                    show(LimitTime, isShowLimitTimePoint);
                }
                break;
            case Daily:
                dailyActivityDic.Set(row->Id, info);
                if (record.status == 2)
                {
                    show(Daily, isShowDailyPoint);
                }
                break;
            default:
                break;
            }
        }
        // Stands outside the test for today, so an activity above the role's level is listed as
        // not open even on a day when it does not run.
        if (level < row->LevelMin)
        {
            notopenActivityDic.Set(row->Id, info);
        }
    }
    // A page with the maximum number of records means that more follow. A list that fills its last
    // page exactly therefore needs one more, shorter page, possibly an empty one, before the
    // windows are refreshed.
    if (protocol.count >= static_cast<uint32_t>(activityMaxCount_Once))
    {
        return;
    }
    // When the date cannot be read the day lists keep their last contents, which still name the
    // activities not yet open.
    GetCurrentDayActivity(0);
    for (const uint16_t id : notOpenActivityList)
    {
        const auto row = activityDataPool::Instance().Get(id);
        // A record from the server has priority; a placeholder fills in just for rows that no page
        // has brought.
        if (row == nullptr || notopenActivityDic.Find(id) != nullptr)
        {
            continue;
        }
        // Built from the table alone, with the maximum values a window needs. Its status marks it
        // as not open, so it can be told from a real record.
        auto placeholder = std::make_shared<Campaign_Info>();
        placeholder->id = row->Id;
        placeholder->max_count = row->AwardNumMax;
        placeholder->max_point = row->AwardPointMax;
        placeholder->status = StatusNotOpen;
        notopenActivityDic.Set(id, placeholder);
    }
    Raise(GM::RefreshFactionActivity);
    Raise(GM::RefreshActivityInfo, std::string("0"));
}

void ActivityDataManager::OnRecv_NoobActGetPrizeAck(const NetworkProtocol::NoobActGetPrizeAck& protocol)
{
    CampaignPtr found;
    // Looks through the daily lists first and the prize slots after, since a prize request can
    // concern either kind of entry.
    for (const auto& [day, list] : m_Day7ActivityDic.Entries())
    {
        for (const CampaignPtr& info : list)
        {
            if (info->id == protocol.id)
            {
                found = info;
            }
        }
    }
    if (found == nullptr)
    {
        for (const CampaignPtr& info : m_DayPrizeAct)
        {
            if (info != nullptr && info->id == protocol.id)
            {
                found = info;
                break;
            }
        }
    }
    if (found == nullptr)
    {
        return;
    }
    // The record is shared, so lists already handed out show the new status too. Their order was
    // fixed when they were built, which is why the windows are told to read again.
    found->status = protocol.state;
    Raise(GM::RefreshActivityInfo, std::string("1"));
}

// ---- red points ----------------------------------------------------------------------------------------

void ActivityDataManager::SetRedPointOption(uint8_t type, uint16_t id, bool isShow)
{
    // Options are grouped by category and then by id, and the group is created on first use. This
    // records the choice and leaves the category's flag alone; SetIsShow changes that.
    InsertionOrderMap<uint16_t, bool>* options = hasShowRedPoint.Find(type);
    if (options == nullptr)
    {
        hasShowRedPoint.Set(type, {});
        options = hasShowRedPoint.Find(type);
    }
    options->Set(id, isShow);
}

// Three answers, so that "never set" differs from "switched off": 0 for no option, 1 for shown, 2
// for hidden.
int32_t ActivityDataManager::GetRedPointOption(uint8_t type, uint16_t id) const
{
    const InsertionOrderMap<uint16_t, bool>* options = hasShowRedPoint.Find(type);
    const bool* option = options != nullptr ? options->Find(id) : nullptr;
    if (option == nullptr)
    {
        return 0;
    }
    return *option ? 1 : 2;
}

std::vector<bool> ActivityDataManager::GetRedPointOptionByTyoe(uint8_t type) const
{
    std::vector<bool> result;
    if (const InsertionOrderMap<uint16_t, bool>* options = hasShowRedPoint.Find(type))
    {
        for (const auto& [id, isShow] : options->Entries())
        {
            result.push_back(isShow);
        }
    }
    return result;
}

// Points are allowed unless switched off: the answers 0 and 1 both pass.
bool ActivityDataManager::MayShow(uint8_t type, uint32_t id) const
{
    // The option table is keyed by the 16-bit id the windows pass.
    return GetRedPointOption(type, static_cast<uint16_t>(id)) != 2;
}

// Any type that is neither daily nor limited-time ends at the festival flag, so the caller must
// check the range first, as SetIsShow does.
bool& ActivityDataManager::FlagOf(uint8_t type)
{
    return type == Daily ? isShowDailyPoint : type == LimitTime ? isShowLimitTimePoint : isShowFestivalPoint;
}

void ActivityDataManager::SetIsShow(uint8_t type, bool isShow)
{
    if (type <= Festival)
    {
        FlagOf(type) = isShow;
    }
}

bool ActivityDataManager::isShowPoint(uint8_t type) const
{
    switch (type)
    {
    case Daily:
        return isShowDailyPoint;
    case LimitTime:
        return isShowLimitTimePoint;
    case Festival:
        return isShowFestivalPoint;
    default:
        return false;
    }
}

// ---- category lists ------------------------------------------------------------------------------------

const ActivityDataManager::CampaignMap* ActivityDataManager::MapOf(int32_t type) const
{
    // The one place that ties a category number to its dictionary. An unknown number gives null,
    // which the callers turn into a count of 0, no list or no entry.
    switch (type)
    {
    case Daily:
        return &dailyActivityDic;
    case LimitTime:
        return &limitTimeActivityDic;
    case Festival:
        return &festivalActivityDic;
    case NotOpen:
        return &notopenActivityDic;
    default:
        return nullptr;
    }
}

int32_t ActivityDataManager::GetActivityCountByType(int32_t type) const
{
    const CampaignMap* map = MapOf(type);
    return map != nullptr ? static_cast<int32_t>(map->Count()) : 0;
}

// An unknown category and an empty one both give nullopt, so a returned list has at least one
// entry. It is a new list of shared records: sorting it leaves the dictionary's order alone.
std::optional<CampaignList> ActivityDataManager::GetActivityListByType(int32_t type) const
{
    const CampaignMap* map = MapOf(type);
    if (map == nullptr || map->Empty())
    {
        return std::nullopt;
    }
    CampaignList list;
    for (const auto& [id, info] : map->Entries())
    {
        list.push_back(info);
    }
    // Entries that are not open are ordered by the level that opens them, the nearest first.
    // Sorting them by progress would say nothing, as they have none.
    if (type == NotOpen)
    {
        const auto levelOf = [](const CampaignPtr& info)
        {
            const auto row = RowOf(info->id);
            return row != nullptr ? row->LevelMin : uint16_t{0};
        };
        std::stable_sort(list.begin(), list.end(),
                         [&](const CampaignPtr& a, const CampaignPtr& b) { return levelOf(a) < levelOf(b); });
        return list;
    }
    SortActivity(list);
    return list;
}

// Moves finished entries behind the others and keeps the order within both groups. Statuses 1, 0,
// 2 become 0, 2, 1 when the entry with status 0 has not run out.
CampaignList& ActivityDataManager::SortActivity(CampaignList& list)
{
    CampaignList kept;
    CampaignList finished;
    for (const CampaignPtr& info : list)
    {
        bool done = info->status == 1 || info->status == StatusNotOpen;
        // Only status 0 is checked against the clock; an entry with another status, such as one
        // with a prize waiting, keeps its place after its end time. An end of "0" means that the
        // row does not run out during the day.
        if (!done && info->status == 0)
        {
            const auto row = RowOf(info->id);
            done = row != nullptr && row->TimeEnd != "0" && isActivityEnd(row->TimeEnd);
        }
        (done ? finished : kept).push_back(info);
    }
    kept.insert(kept.end(), finished.begin(), finished.end());
    list = std::move(kept);
    return list;
}

CampaignPtr ActivityDataManager::GetActivity(uint8_t type, uint16_t id) const
{
    const CampaignMap* map = MapOf(type);
    const CampaignPtr* info = map != nullptr ? map->Find(id) : nullptr;
    return info != nullptr ? *info : nullptr;
}

// Searches the categories in this fixed order and returns the first hit, so an entry in an open
// category wins over one listed as not open.
CampaignPtr ActivityDataManager::GetActivity(uint16_t id) const
{
    for (const uint8_t type : {Daily, LimitTime, Festival, NotOpen})
    {
        if (CampaignPtr info = GetActivity(type, id))
        {
            return info;
        }
    }
    return nullptr;
}

// Completes the guild dictionary before copying it, so every visible guild activity appears even
// when the server sent no record for it.
CampaignList ActivityDataManager::GetFactionActivityList()
{
    const activityDataPool& pool = activityDataPool::Instance();
    for (const uint16_t key : pool.GetAllKeys())
    {
        const auto row = pool.Get(key);
        if (row == nullptr || row->FactionLevel == 0 || row->Show == 0 ||
            factionActivityDataDic.Find(row->Id) != nullptr)
        {
            continue;
        }
        auto placeholder = std::make_shared<Campaign_Info>();
        placeholder->id = row->Id;
        placeholder->status = StatusGuild;
        // The placeholder stays in the dictionary, so the next call does not build it again. A
        // record from a later page replaces it under the same id.
        factionActivityDataDic.Set(row->Id, placeholder);
    }
    CampaignList list;
    for (const auto& [id, info] : factionActivityDataDic.Entries())
    {
        list.push_back(info);
    }
    return list;
}

std::optional<CampaignList> ActivityDataManager::GetDay7ActivityList(int32_t DayIndex) const
{
    // Checked before the cast to 8 bits, which would otherwise turn 257 into day 1. The index here
    // is the day number from the table, while GetDay7PrizeAct counts from 0.
    if (DayIndex < 0 || DayIndex > 255)
    {
        return std::nullopt;
    }
    const CampaignList* stored = m_Day7ActivityDic.Find(static_cast<uint8_t>(DayIndex));
    if (stored == nullptr)
    {
        return std::nullopt;
    }
    CampaignList list;
    // Three passes over the same list put status 1 first and status 5 last, each group in its
    // stored order: 5, 0, 1, 2 becomes 1, 0, 2, 5. The plus signs turn the lambdas into plain
    // function pointers, which gives the braces one common type.
    for (const auto& pick : {+[](uint8_t s) { return s == 1; }, +[](uint8_t s) { return s != 1 && s != 5; },
                             +[](uint8_t s) { return s == 5; }})
    {
        for (const CampaignPtr& info : *stored)
        {
            if (pick(info->status))
            {
                list.push_back(info);
            }
        }
    }
    return list;
}

CampaignPtr ActivityDataManager::GetDay7PrizeAct(int32_t DayIndex) const
{
    // The size is tested as well, because the seven slots are set up by OnSevenDayList and may not
    // be there before its first answer. A null result can also mean a day without a prize.
    if (DayIndex < 0 || DayIndex > 6 || static_cast<size_t>(DayIndex) >= m_DayPrizeAct.size())
    {
        return nullptr;
    }
    return m_DayPrizeAct[static_cast<size_t>(DayIndex)];
}

} // namespace CorvaGame
