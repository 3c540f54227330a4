// The activity calendar: which activity rows run on a day and at this moment by the server's clock,
// read in the device's zone, and the six day lists of the calendar window.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <tuple>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/utility/Logic_define.h"
#include "game/activity/ActivityDataManager.h"
#include "game/app/Managers.h"
#include "game/guild/FactionDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "tables/activities.h"

namespace CorvaGame
{

namespace
{

using Platform::Engine::LocalDateTime;
using Platform::Engine::TicksPerSecond;

// Days are stepped by adding this to a second count. LocalOf applies the zone afterwards, so a
// step keeps the time of day as long as the zone offset stays the same.
constexpr int64_t SecondsPerDay = 86400;
// The last second the calendar holds (9999-12-31 23:59:59 minus a day of zone), so ticks never overflow.
constexpr int64_t LastSecond = 253402214400;

// A local date and time and its weekday, Monday 1 ... Sunday 7.
struct LocalTime
{
    LocalDateTime value;
    int32_t weekday = 1;
};

// Turns seconds since 1970 into the device's date, time and weekday. Second 0 in a zone of +480
// minutes gives local 28800, which is 1970-01-01 08:00.
LocalTime LocalOf(int64_t seconds)
{
    static const int64_t epoch = LocalDateTime{1970, 1, 1, 0, 0, 0, 0}.ToTicks();
    // The clamp acts after the zone is added, so a senseless second count ends at the edge of the
    // calendar. Its lower end also keeps the ticks positive, which the division and the remainder
    // for the weekday rely on.
    const int64_t local =
        std::clamp<int64_t>(seconds + int64_t{Platform::Engine::Time::UtcOffsetMinutes()} * 60,
                            -62135596800 + SecondsPerDay, LastSecond);
    const int64_t ticks = epoch + local * TicksPerSecond;
    // Day 0 of the tick count, 1 January of year 1, was a Monday.
    const int64_t days = ticks / (TicksPerSecond * SecondsPerDay);
    // For 1 January 1970 the day count is 719162; the remainder by 7 is 3, plus 1 gives 4, a
    // Thursday.
    return {LocalDateTime::FromTicks(ticks), static_cast<int32_t>(days % 7) + 1};
}

// Wraps the parse in an optional, so a failed parse cannot be mistaken for the number 0.
std::optional<int64_t> Integer(const std::string& text)
{
    int64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

// Cuts at each colon and keeps empty fields: "8:" gives "8" and "", and an empty text gives one
// empty field. The result therefore has at least one entry, which isActivityEnd relies on when it
// reads the first.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true)
    {
        const size_t at = text.find(':', start);
        fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
        {
            return fields;
        }
        start = at + 1;
    }
}

// The first `count` fields as integers; none when there are fewer or one does not parse.
std::optional<std::vector<int64_t>> Fields(const std::string& text, size_t count)
{
    // Further fields are ignored, so the caller must know the format: two fields of "10:30" are
    // hour and minute, but two fields of a full date would be year and month.
    const std::vector<std::string> parts = Split(text);
    if (parts.size() < count)
    {
        return std::nullopt;
    }
    std::vector<int64_t> values;
    for (size_t i = 0; i < count; ++i)
    {
        const std::optional<int64_t> value = Integer(parts[i]);
        if (!value)
        {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

bool Holds(const std::string& time, const std::string& text)
{
    return time.find(text) != std::string::npos;
}

// (start hour, start minute) <= (hour, minute) <= (end hour, end minute); false when a time does not parse.
bool InWindow(const activity& row, const LocalDateTime& now)
{
    const auto start = Fields(row.TimeStart, 2);
    const auto end = Fields(row.TimeEnd, 2);
    if (!start || !end)
    {
        return false;
    }
    // Tuples compare from the left, so the minute counts only when the hours are equal. For 10:30
    // to 12:0, the time 11:45 lies inside and 12:01 outside; both ends belong to the window.
    const auto at = std::make_tuple(int64_t{now.hour}, int64_t{now.minute});
    return std::make_tuple((*start)[0], (*start)[1]) <= at && at <= std::make_tuple((*end)[0], (*end)[1]);
}

// start <= now <= end from the year down to the minute; false when a time does not parse.
bool InRange(const activity& row, const LocalDateTime& now)
{
    const auto start = Fields(row.TimeStart, 5);
    const auto end = Fields(row.TimeEnd, 5);
    if (!start || !end)
    {
        return false;
    }
    // All three vectors have five entries in the same order, so the comparison finds the first
    // differing field. Seconds are not compared: a row ending at 10:30 still runs at 10:30:59.
    const std::vector<int64_t> at = {now.year, now.month, now.day, now.hour, now.minute};
    return *start <= at && at <= *end;
}

// The comparison goes down to the id, so two different rows never count as equal and the order
// does not depend on where they started.
bool TimeOrder(const activity& a, const activity& b)
{
    return std::tie(a.TimeStart, a.LevelMin, a.TimeEnd, a.Id) <
           std::tie(b.TimeStart, b.LevelMin, b.TimeEnd, b.Id);
}

bool LevelOrder(const activity& a, const activity& b)
{
    return std::tie(a.LevelMin, a.TimeStart, a.TimeEnd, a.Id) <
           std::tie(b.LevelMin, b.TimeStart, b.TimeEnd, b.Id);
}

// Sorts ids by the rows behind them, which are fetched from the pool for each comparison. The sort
// is stable, so ids that the given order calls equal keep their sequence.
void SortIds(std::vector<uint16_t>& ids, bool (*less)(const activity&, const activity&))
{
    const activityDataPool& pool = activityDataPool::Instance();
    std::stable_sort(ids.begin(), ids.end(),
                     [&](uint16_t a, uint16_t b)
                     {
                         const auto rowA = pool.Get(a);
                         const auto rowB = pool.Get(b);
                         if (rowA == nullptr || rowB == nullptr)
                         {
                             // Ids without a row go to the end. Two of them count as equal, which
                             // keeps the order consistent as the sort requires.
                             return rowA != nullptr && rowB == nullptr;
                         }
                         return less(*rowA, *rowB);
                     });
}

// Before the own role and its attributes exist the answer is 0, so callers can ask at any time. At
// level 0, rows with a higher LevelMin count as not yet open.
int32_t Attribute(Logic_define::role_attr attr)
{
    RoleManager* roles = Managers::Role();
    const Role* self = roles != nullptr ? roles->Self() : nullptr;
    return self != nullptr && self->Attribute() != nullptr ? self->Attribute()->Get(attr) : 0;
}

} // namespace

int32_t ActivityDataManager::SelfLevel()
{
    return Attribute(Logic_define::role_attr::role_level);
}

int32_t ActivityDataManager::SelfJob()
{
    // Job 0, as long as the role is unknown, lets only rows without a school restriction through
    // the calendar.
    return Attribute(Logic_define::role_attr::role_job);
}

int64_t ActivityDataManager::ServerNow()
{
    // The local count is shifted by the difference kept in the guild manager. The sum is read as
    // seconds since 1970 by LocalOf, and it is widened to 64 bits before adding.
    return SceneTool::GetTickCount() + int64_t{FactionDataManager::Instance().m_timeInternal};
}

// Gives the day in the form in which a row's Time field names it, chosen by the row's time type.
// Wednesday 1 May 2024 is "2024-05-01" for type 0, "3" for type 2 and "1" for type 3. Seconds of 0
// mean now.
std::string ActivityDataManager::GetDay(uint64_t seconds, int32_t timeType)
{
    // The limit is applied while the value is still unsigned; cast first, a huge count would turn
    // negative.
    const int64_t at =
        seconds == 0 ? ServerNow() : static_cast<int64_t>(std::min<uint64_t>(seconds, LastSecond));
    const LocalTime local = LocalOf(at);
    switch (timeType)
    {
    case 0:
    {
        // Ten characters and the end mark fit, since LocalOf keeps the year within four digits.
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.value.year, local.value.month,
                      local.value.day);
        return text;
    }
    case 1:
        return "-1";
    case 2:
        return std::to_string(local.weekday);
    case 3:
        return std::to_string(local.value.day);
    default:
        return "0";
    }
}

// The day of the month on which the given weekday falls in the current week, Monday to Sunday. On
// Wednesday 1 May, weekday 1 is two days back and gives 29, and weekday 5 gives 3. The result 0
// means there is no such day.
int32_t ActivityDataManager::GetDayByWeek(int32_t week)
{
    const std::optional<int64_t> weekday = Integer(GetDay(0, 2));
    const std::optional<int64_t> day = Integer(GetDay(0, 3));
    if (week < 1 || week > 7 || !weekday || !day)
    {
        return 0;
    }
    if (week == *weekday)
    {
        return static_cast<int32_t>(*day);
    }
    return LocalOf(ServerNow() + (int64_t{week} - *weekday) * SecondsPerDay).value.day;
}

// Goes with GetDayByWeek, since a week can span two months: on Wednesday 1 May, weekday 1 lies in
// month 4. Here 0 asks for today, and a result of 0 means no date.
int32_t ActivityDataManager::GetMonthByWeek(int32_t week)
{
    const std::optional<int64_t> weekday = Integer(GetDay(0, 2));
    if (week >= 8 || !weekday)
    {
        return 0;
    }
    const int64_t target = week == 0 ? *weekday : week;
    return LocalOf(ServerNow() + (target - *weekday) * SecondsPerDay).value.month;
}

// Needed around New Year: on Wednesday 1 January 2025, weekday 1 is 30 December and gives 2024.
int32_t ActivityDataManager::GetYearByWeek(int32_t week)
{
    const std::optional<int64_t> weekday = Integer(GetDay(0, 2));
    if (week >= 8 || !weekday)
    {
        return 0;
    }
    const int64_t target = week == 0 ? *weekday : week;
    return LocalOf(ServerNow() + (target - *weekday) * SecondsPerDay).value.year;
}

// Refills the six day lists for a weekday of this week, or for today when week is 0, and announces
// them on the message bus. Calling it as a mere query still replaces the lists that others read.
std::optional<std::vector<uint16_t>> ActivityDataManager::GetCurrentDayActivity(int32_t week)
{
    int64_t day = 0;
    if (week != 0)
    {
        day = GetDayByWeek(week);
    }
    else if (const std::optional<int64_t> today = Integer(GetDay(0, 3)))
    {
        day = *today;
    }
    else
    {
        return std::nullopt;
    }
    const int64_t month = GetMonthByWeek(week);
    const int64_t year = GetYearByWeek(week);
    // This test comes before the lists are cleared, so a failed date leaves their last contents in
    // place; OnRegularList counts on that.
    if (month == 0 || year == 0)
    {
        return std::nullopt;
    }
    allActivityList.clear();
    limitTimeActivityList.clear();
    dailyActivityList.clear();
    festivalActivityList.clear();
    currentLevelActivityList.clear();
    notOpenActivityList.clear();
    const int32_t job = SelfJob();
    const int32_t level = SelfLevel();
    const std::string weekdayText = week != 0 ? std::to_string(week) : GetDay(0, 2);
    const std::vector<int64_t> target = {year, month, day};
    const activityDataPool& pool = activityDataPool::Instance();
    for (const uint16_t key : pool.GetAllKeys())
    {
        const auto row = pool.Get(key);
        // Seven-day rows have their own list and are left out. School 0 fits every job.
        if (row == nullptr || row->Show != 1 || row->Athletics7Show != 0 ||
            (row->School != 0 && row->School != job))
        {
            continue;
        }
        if (row->TimeType == 3 && !Holds(row->Time, std::to_string(day)))
        {
            continue;
        }
        if (row->TimeType == 2 && !Holds(row->Time, weekdayText))
        {
            continue;
        }
        // Dated rows are compared by year, month and day alone, so a row that starts this evening
        // is already listed today. Both times must still have all five fields, as InRange needs
        // them later.
        if (row->TimeType == 0)
        {
            const auto start = Fields(row->TimeStart, 3);
            const auto end = Fields(row->TimeEnd, 3);
            if (day == 0 || !start || !end || Split(row->TimeStart).size() < 5 ||
                Split(row->TimeEnd).size() < 5 || !(*start <= target && target <= *end))
            {
                continue;
            }
        }
        allActivityList.push_back(row->Id);
        if (row->Type == Festival)
        {
            festivalActivityList.push_back(row->Id);
        }
        else if (row->Type == LimitTime)
        {
            limitTimeActivityList.push_back(row->Id);
        }
        else if (row->Type == Daily)
        {
            dailyActivityList.push_back(row->Id);
        }
        // A row lands in at most one of the two level lists; a role above LevelMax finds it in
        // neither.
        if (level < row->LevelMin)
        {
            notOpenActivityList.push_back(row->Id);
        }
        else if (level <= row->LevelMax)
        {
            currentLevelActivityList.push_back(row->Id);
        }
    }
    SortIds(allActivityList, &TimeOrder);
    SortIds(limitTimeActivityList, &TimeOrder);
    SortIds(dailyActivityList, [](const activity& a, const activity& b) { return a.LevelMin < b.LevelMin; });
    SortIds(currentLevelActivityList, &LevelOrder);
    SortIds(notOpenActivityList, &LevelOrder);
    // Sent after sorting, because the message carries no data and receivers have to read the
    // finished lists.
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        bus->Send(static_cast<int32_t>(GM::ShowActivityCalendar), std::vector<Platform::Runtime::Boxed>{});
    }
    return allActivityList;
}

// Folds "no date" and "no rows" into one empty answer. The lists are refilled and announced all
// the same.
std::optional<std::vector<uint16_t>> ActivityDataManager::GetCurrentDayActivityList(int32_t day)
{
    std::optional<std::vector<uint16_t>> list = GetCurrentDayActivity(day);
    if (list && list->empty())
    {
        return std::nullopt;
    }
    return list;
}

std::vector<uint16_t> ActivityDataManager::GetCurrentTimeActivity()
{
    std::vector<uint16_t> result;
    // Refreshes the lists for today first, which also sends the calendar message; the loop below
    // then has just the time of day left to check.
    if (!GetCurrentDayActivity(0))
    {
        return result;
    }
    const LocalDateTime now = LocalOf(ServerNow()).value;
    for (const uint16_t id : allActivityList)
    {
        const auto row = activityDataPool::Instance().Get(id);
        if (row == nullptr || std::find(result.begin(), result.end(), id) != result.end())
        {
            continue;
        }
        // A start of "0" marks a row that runs all day. It must be tested before InWindow, which
        // would reject the single field.
        const bool runs =
            row->TimeType == 0 ? InRange(*row, now) : row->TimeStart == "0" || InWindow(*row, now);
        if (runs)
        {
            result.push_back(id);
        }
    }
    return result;
}

// Judges the table row and the clock alone. It neither reads nor changes the day lists, and it
// does not ask about level, job or visibility.
bool ActivityDataManager::isOpen_Activity(uint16_t activityId, int32_t /*day*/)
{
    const auto row = activityDataPool::Instance().Get(activityId);
    if (row == nullptr)
    {
        return false;
    }
    const LocalTime now = LocalOf(ServerNow());
    switch (row->TimeType)
    {
    case 0:
        return InRange(*row, now.value);
    case 1:
        return row->TimeStart == "0" || InWindow(*row, now.value);
    case 2:
        return Holds(row->Time, std::to_string(now.weekday)) &&
               (row->TimeStart == "0" || InWindow(*row, now.value));
    case 3:
        // A day of the month needs its hour:minute window; "0" is no all-day mark here.
        return Holds(row->Time, std::to_string(now.value.day)) && InWindow(*row, now.value);
    default:
        return false;
    }
}

bool ActivityDataManager::isActivityEnd(const std::string& endTime)
{
    const std::vector<std::string> parts = Split(endTime);
    const std::optional<int64_t> first = Integer(parts[0]);
    if (!first)
    {
        return false;
    }
    // A first field above 24 cannot be an hour, so it is taken for a year and the hour is the
    // fourth field: "2024:5:1:22:30" and "22:30" both yield 22 and 30.
    const size_t at = *first > 24 ? 3 : 0;
    if (parts.size() < at + 2)
    {
        return false;
    }
    const std::optional<int64_t> hour = Integer(parts[at]);
    const std::optional<int64_t> minute = Integer(parts[at + 1]);
    if (!hour || !minute)
    {
        return false;
    }
    const LocalDateTime now = LocalOf(ServerNow()).value;
    // The end minute itself counts as ended: "22:30" is over at 22:30 but not at 22:29.
    return now.hour > *hour || (now.hour == *hour && now.minute >= *minute);
}

} // namespace CorvaGame
