#pragma once
// The player's campaign progress as the game server reports it, sorted into the activity window's
// categories (daily, limited-time, festival, not yet open, guild), the liveness and the three red
// points, the seven-day newcomer campaigns with their day prizes; and the day calendar with its six day
// lists of activity ids, read on the server's clock in the device's zone (ActivityCalendar.cpp).
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/BaseDataManager.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class CampaignListAck;
class NoobActGetPrizeAck;
} // namespace NetworkProtocol

class activity;

namespace CorvaGame
{

// One campaign's progress. Status 4 (not yet open) and 99 (guild activity without server data) are the
// client's own placeholders.
struct Campaign_Info
{
    uint32_t id = 0;
    uint32_t count = 0;
    uint32_t max_count = 0;
    uint16_t point = 0;
    uint16_t max_point = 0;
    uint8_t status = 0;
};

using CampaignPtr = std::shared_ptr<Campaign_Info>;
using CampaignList = std::vector<CampaignPtr>;

// A map that enumerates in first-insertion order; replacing a value keeps its place.
template <class K, class V> class InsertionOrderMap
{
public:
    void Set(const K& key, V value)
    {
        const auto [at, added] = m_index.emplace(key, m_entries.size());
        if (added)
        {
            m_entries.emplace_back(key, std::move(value));
        }
        else
        {
            m_entries[at->second].second = std::move(value);
        }
    }
    const V* Find(const K& key) const
    {
        const auto at = m_index.find(key);
        return at != m_index.end() ? &m_entries[at->second].second : nullptr;
    }
    V* Find(const K& key)
    {
        const auto at = m_index.find(key);
        return at != m_index.end() ? &m_entries[at->second].second : nullptr;
    }
    void Clear()
    {
        m_index.clear();
        m_entries.clear();
    }
    size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    const std::vector<std::pair<K, V>>& Entries() const { return m_entries; }
    std::vector<std::pair<K, V>>& Entries() { return m_entries; }

private:
    std::map<K, size_t> m_index;
    std::vector<std::pair<K, V>> m_entries;
};

class ActivityDataManager : public BaseDataManager<ActivityDataManager>
{
public:
    static constexpr uint8_t Daily = 0;
    static constexpr uint8_t LimitTime = 1;
    static constexpr uint8_t Festival = 2;
    static constexpr uint8_t NotOpen = 100;
    static constexpr uint8_t StatusNotOpen = 4;
    static constexpr uint8_t StatusGuild = 99;

    // Registers the list and join requests of the windows.
    void Initialization() override;
    // Keeps the liveness, the server time, the seven-day data and the day lists.
    void Clear() override;

    // ---- campaign progress (ActivityDataManager.cpp) ----------------------------------------------
    void OnGetActivity(const CorvaFramework::BaseMessage& message);
    void OnJoinActivity(const CorvaFramework::BaseMessage& message);
    void OnRecv_CampaignListAck(const NetworkProtocol::CampaignListAck& protocol);
    void OnRecv_NoobActGetPrizeAck(const NetworkProtocol::NoobActGetPrizeAck& protocol);
    void OnReqNoobActGetPrize(uint8_t type, uint16_t id);

    void SetRedPointOption(uint8_t type, uint16_t id, bool isShow);
    // 0 no option stored, 1 stored true, 2 stored false.
    int32_t GetRedPointOption(uint8_t type, uint16_t id) const;
    std::vector<bool> GetRedPointOptionByTyoe(uint8_t type) const;
    void SetIsShow(uint8_t type, bool isShow);
    bool isShowPoint(uint8_t type) const;
    int32_t GetLiveness() const { return m_liveness; }
    uint32_t GetServerTime() const { return currentSerTime; }

    int32_t GetActivityCountByType(int32_t type) const;
    std::optional<CampaignList> GetActivityListByType(int32_t type) const;
    CampaignPtr GetActivity(uint8_t type, uint16_t id) const;
    CampaignPtr GetActivity(uint16_t id) const;
    CampaignList GetFactionActivityList();
    std::optional<CampaignList> GetDay7ActivityList(int32_t DayIndex) const;
    CampaignPtr GetDay7PrizeAct(int32_t DayIndex) const;
    // Moves the finished entries to the back in the order met; the others keep theirs.
    static CampaignList& SortActivity(CampaignList& list);

    // ---- the calendar (ActivityCalendar.cpp) ------------------------------------------------------
    // The server's seconds since 1970: the client's UTC clock plus the guild manager's offset.
    static int64_t ServerNow();
    // `seconds` 0 means now.
    static std::string GetDay(uint64_t seconds, int32_t timeType);
    static int32_t GetDayByWeek(int32_t week);
    static int32_t GetMonthByWeek(int32_t week);
    static int32_t GetYearByWeek(int32_t week);
    std::optional<std::vector<uint16_t>> GetCurrentDayActivity(int32_t week);
    std::optional<std::vector<uint16_t>> GetCurrentDayActivityList(int32_t day);
    std::vector<uint16_t> GetCurrentTimeActivity();
    static bool isOpen_Activity(uint16_t activityId, int32_t day);
    static bool isActivityEnd(const std::string& endTime);

    int32_t GetCurrentDayAllActivityListCount() const { return Count(allActivityList); }
    int32_t GetLimitTimeActivityListCount() const { return Count(limitTimeActivityList); }
    int32_t GetDailyActivityListCount() const { return Count(dailyActivityList); }
    int32_t GetFestivalActivityListCount() const { return Count(festivalActivityList); }
    int32_t GetCurrentLevelActivityListCount() const { return Count(currentLevelActivityList); }
    int32_t GetNotOpenActivityListCount() const { return Count(notOpenActivityList); }
    uint16_t GetCurrentDayAllActivity_ByIndex(int32_t index) const { return At(allActivityList, index); }
    uint16_t GetLimitTimeActivity_ByIndex(int32_t index) const { return At(limitTimeActivityList, index); }
    uint16_t GetDailyActivity_ByIndex(int32_t index) const { return At(dailyActivityList, index); }
    uint16_t GetFestivalActivity_ByIndex(int32_t index) const { return At(festivalActivityList, index); }
    uint16_t GetCurrentLevelActivity_ByIndex(int32_t index) const
    {
        return At(currentLevelActivityList, index);
    }
    uint16_t GetNotOpenActivity_ByIndex(int32_t index) const { return At(notOpenActivityList, index); }

    static constexpr int32_t activityMaxCount_Once = 100;

private:
    using CampaignMap = InsertionOrderMap<uint16_t, CampaignPtr>;

    static int32_t Count(const std::vector<uint16_t>& list) { return static_cast<int32_t>(list.size()); }
    static uint16_t At(const std::vector<uint16_t>& list, int32_t index)
    {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
    }
    // The player's role attributes; 0 without a player.
    static int32_t SelfLevel();
    static int32_t SelfJob();
    const CampaignMap* MapOf(int32_t type) const;
    bool& FlagOf(uint8_t type);
    void ForgetRegularList();
    void OnSevenDayList(const NetworkProtocol::CampaignListAck& protocol);
    void OnRegularList(const NetworkProtocol::CampaignListAck& protocol);
    // True when the option for (type, id) is missing or true.
    bool MayShow(uint8_t type, uint32_t id) const;

    CampaignMap factionActivityDataDic;
    CampaignMap dailyActivityDic;
    CampaignMap limitTimeActivityDic;
    CampaignMap festivalActivityDic;
    CampaignMap notopenActivityDic;
    InsertionOrderMap<uint8_t, CampaignList> m_Day7ActivityDic;
    CampaignList m_DayPrizeAct;
    InsertionOrderMap<uint8_t, InsertionOrderMap<uint16_t, bool>> hasShowRedPoint;
    uint32_t currentSerTime = 0;
    int32_t m_liveness = 0;
    std::vector<uint16_t> allActivityList;
    std::vector<uint16_t> limitTimeActivityList;
    std::vector<uint16_t> dailyActivityList;
    std::vector<uint16_t> festivalActivityList;
    std::vector<uint16_t> currentLevelActivityList;
    std::vector<uint16_t> notOpenActivityList;
    bool isShowDailyPoint = false;
    bool isShowLimitTimePoint = false;
    bool isShowFestivalPoint = false;
};

} // namespace CorvaGame
