// The calendar on the injected clock and zone: day texts, the weekday dates, the day lists and the
// date-range, window and end-time checks.

#include <gtest/gtest.h>

#include "tests/game/activity/ActivityTestSupport.h"

namespace ActivityTest
{
namespace
{

using Platform::Engine::LocalDateTime;

// Checks how the activity manager turns a clock, a zone and table rows into day texts, day lists
// and open or ended answers. AddRow puts rows in the shared activity pool, SelfAt gives the own
// role its level and job, and SetNow sets the zone and the server time; the manager is asked after
// that. Rows and clock have to be in place first, because the answers are worked out from both.
// The fixture empties the pool in TearDown, so tests can reuse row ids.
class ActivityCalendarTest : public ActivityFixture
{
};

// An absent list counts as not holding the id, so a missing day list shows up as a failed
// expectation and is not dereferenced.
bool Holds(const std::optional<std::vector<uint16_t>>& list, uint16_t id)
{
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

// The day texts read in the local zone: east of UTC the local date is a day ahead.
TEST_F(ActivityCalendarTest, DayTextsFollowTheLocalZone)
{
    struct Case
    {
        LocalDateTime local;
        int zone;
        int32_t type;
        std::string expected;
    };
    // Type 2 gives the weekday with Sunday as 7, type 0 the date and type 3 the day of the month.
    // Two cases fall on another day in UTC: Monday 01:00 at +480 minutes is Sunday 17:00 UTC and
    // still reads "1", and Sunday 23:30 at -300 is Monday 04:30 UTC and still reads "7".
    const std::vector<Case> cases = {
        {{2024, 6, 2, 12, 0, 0, 0}, 0, 2, "7"},          {{2024, 6, 3, 12, 0, 0, 0}, 0, 2, "1"},
        {{2024, 6, 3, 1, 0, 0, 0}, 480, 2, "1"},         {{2024, 6, 2, 23, 30, 0, 0}, -300, 2, "7"},
        {{2024, 6, 2, 12, 0, 0, 0}, 0, 0, "2024-06-02"}, {{2024, 6, 2, 12, 0, 0, 0}, 0, 3, "2"},
        {{2024, 6, 2, 12, 0, 0, 0}, 0, 1, "-1"},         {{2024, 6, 2, 12, 0, 0, 0}, 0, 9, "0"},
    };
    for (const Case& c : cases)
    {
        SetNow(c.local, c.zone);
        // A first argument of 0 means the current server time; the calls after the loop pass the
        // second to read instead.
        EXPECT_EQ(ActivityDataManager::GetDay(0, c.type), c.expected) << c.local.day << " " << c.zone;
    }
    // A given second is read in the zone too.
    harness.Clock().SetUtcOffset(480);
    EXPECT_EQ(ActivityDataManager::GetDay(static_cast<uint64_t>(SecondsOf({2019, 1, 1, 0, 0, 0, 0}, 0)), 0),
              "2019-01-01");
    EXPECT_EQ(
        ActivityDataManager::GetDay(static_cast<uint64_t>(SecondsOf({2018, 12, 31, 20, 0, 0, 0}, 480)), 0),
        "2018-12-31");
}

// On Wednesday 2019-01-02 the week's Monday is 2018-12-31.
TEST_F(ActivityCalendarTest, WeekdayDatesCrossTheMonthAndYearEnd)
{
    SetNow({2019, 1, 2, 9, 0, 0, 0}, 480);
    EXPECT_EQ(ActivityDataManager::GetDayByWeek(1), 31);
    EXPECT_EQ(ActivityDataManager::GetMonthByWeek(1), 12);
    EXPECT_EQ(ActivityDataManager::GetYearByWeek(1), 2018);
    EXPECT_EQ(ActivityDataManager::GetDayByWeek(3), 2);
    EXPECT_EQ(ActivityDataManager::GetDayByWeek(7), 6);
    // Weekdays run from 1 to 7, and the day is 0 on either side of that. Month and year for
    // weekday 0 are those of the current date, 1 and 2019, while the month for weekday 8 is 0.
    EXPECT_EQ(ActivityDataManager::GetDayByWeek(0), 0);
    EXPECT_EQ(ActivityDataManager::GetDayByWeek(8), 0);
    EXPECT_EQ(ActivityDataManager::GetMonthByWeek(0), 1);
    EXPECT_EQ(ActivityDataManager::GetYearByWeek(0), 2019);
    EXPECT_EQ(ActivityDataManager::GetMonthByWeek(8), 0);
}

TEST_F(ActivityCalendarTest, DateRangeRowRunsWithinItsDays)
{
    SelfAt(30);
    // With TimeType 0 the start and end texts carry a whole date as year:month:day:hour:minute.
    auto row = AddRow(7, 1);
    row->TimeType = 0;
    row->TimeStart = "2018:12:28:00:00";
    row->TimeEnd = "2019:01:03:23:59";
    auto broken = AddRow(8, 1);
    broken->TimeType = 0;
    broken->TimeStart = "2018:12:x:00:00";
    broken->TimeEnd = "2019:01:03:23:59";
    struct Case
    {
        LocalDateTime local;
        bool runs;
    };
    // The first day's midnight is inside and the minute before it is outside. At +480 that
    // midnight is still 16:00 on the 27th in UTC, so the range has to be compared in local time.
    for (const Case& c : std::vector<Case>{{{2018, 12, 30, 12, 0, 0, 0}, true},
                                           {{2019, 1, 2, 8, 0, 0, 0}, true},
                                           {{2018, 12, 28, 0, 0, 0, 0}, true},
                                           {{2018, 12, 27, 23, 59, 0, 0}, false},
                                           {{2019, 1, 4, 0, 0, 0, 0}, false}})
    {
        SetNow(c.local, 480);
        const auto today = Activity().GetCurrentDayActivity(0);
        EXPECT_EQ(Holds(today, 7), c.runs) << c.local.day;
        EXPECT_FALSE(Holds(today, 8)) << "a date that does not parse leaves the row out";
        EXPECT_EQ(ActivityDataManager::isOpen_Activity(7, 0), c.runs) << c.local.day;
        EXPECT_FALSE(ActivityDataManager::isOpen_Activity(8, 0));
    }
}

TEST_F(ActivityCalendarTest, TimeWindowHoldsBothEnds)
{
    SelfAt(30);
    // The row keeps AddRow's everyday setting, so the hour and minute alone decide whether it
    // runs.
    auto row = AddRow(9, 1);
    row->TimeStart = "10:30";
    row->TimeEnd = "12:15";
    struct Case
    {
        int hour;
        int minute;
        bool runs;
    };
    for (const Case& c :
         std::vector<Case>{{10, 30, true}, {12, 0, true}, {12, 15, true}, {10, 29, false}, {12, 16, false}})
    {
        // At -120 minutes, 10:30 local is 12:30 UTC, which lies past the 12:15 end. The first case
        // therefore fails if the window is read in UTC.
        SetNow({2024, 6, 5, c.hour, c.minute, 0, 0}, -120);
        EXPECT_EQ(ActivityDataManager::isOpen_Activity(9, 0), c.runs) << c.hour << ":" << c.minute;
        const std::vector<uint16_t> now = Activity().GetCurrentTimeActivity();
        EXPECT_EQ(std::find(now.begin(), now.end(), 9) != now.end(), c.runs) << c.hour << ":" << c.minute;
    }
    EXPECT_FALSE(ActivityDataManager::isOpen_Activity(999, 0)) << "no row";
}

TEST_F(ActivityCalendarTest, EndTimeIsReachedUntilMidnight)
{
    struct Case
    {
        int hour;
        int minute;
        bool ended;
    };
    for (const Case& c : std::vector<Case>{{21, 59, false}, {22, 0, true}, {23, 59, true}, {0, 0, false}})
    {
        SetNow({2024, 6, 5, c.hour, c.minute, 0, 0}, 60);
        EXPECT_EQ(ActivityDataManager::isActivityEnd("22:00"), c.ended) << c.hour << ":" << c.minute;
        // The date part is ignored: it lies years before the 2024 clock, yet at 21:59 the activity
        // has not ended.
        EXPECT_EQ(ActivityDataManager::isActivityEnd("2019:01:03:22:00"), c.ended) << "the long form's time";
    }
    for (const std::string broken : {"", "x:00", "22", "2019:01:03:22", "22:y"})
    {
        EXPECT_FALSE(ActivityDataManager::isActivityEnd(broken)) << broken;
    }
}

// "1,15" holds the days 1, 5 and 15 as texts; day 2 is not in it.
TEST_F(ActivityCalendarTest, DaysOfTheMonthMatchAsText)
{
    SelfAt(30);
    auto row = AddRow(11, 0);
    // TimeType 3 matches the day of the month against Time. The 00:00 to 23:59 window takes the
    // hour out of the question.
    row->TimeType = 3;
    row->Time = "1,15";
    row->TimeStart = "00:00";
    row->TimeEnd = "23:59";
    for (const auto& [day, runs] :
         std::vector<std::pair<int, bool>>{{1, true}, {5, true}, {15, true}, {2, false}})
    {
        SetNow({2024, 6, day, 12, 0, 0, 0});
        EXPECT_EQ(Holds(Activity().GetCurrentDayActivity(0), 11), runs) << day;
        EXPECT_EQ(ActivityDataManager::isOpen_Activity(11, 0), runs) << day;
    }
}

// The lists by category and level, their orders, the index getters and the calendar message.
TEST_F(ActivityCalendarTest, DayListsAreSortedAndIndexed)
{
    SelfAt(30, 2);
    SetNow({2024, 6, 5, 12, 0, 0, 0}); // a Wednesday
    auto late = AddRow(1, 1, 10, 50);
    late->TimeStart = "20:00";
    auto early = AddRow(2, 1, 10, 50);
    early->TimeStart = "08:00";
    AddRow(3, 0, 40, 60);
    AddRow(4, 0, 20, 25);
    AddRow(5, 2, 1, 100);
    AddRow(6, 0, 20, 25)->School = 3; // another job
    auto weekly = AddRow(12, 0, 1, 100);
    weekly->TimeType = 2;
    weekly->Time = "135";
    auto tuesday = AddRow(13, 0, 1, 100);
    tuesday->TimeType = 2;
    tuesday->Time = "2";
    AddRow(14, 0, 35, 60);
    // Drops what the setup raised, so the next check sees just the message of the day list call.
    raisedMessages.clear();
    const auto all = Activity().GetCurrentDayActivity(0);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{"ShowActivityCalendar"});
    // Rows 5, 12, 4, 14 and 3 share the start "0" and follow their LevelMin: 1, 1, 20, 35, 40.
    // Rows 2 and 1 come after them with 08:00 and 20:00. Row 6 is for another job and row 13 for
    // Tuesday.
    EXPECT_EQ(*all, (std::vector<uint16_t>{5, 12, 4, 14, 3, 2, 1})) << "time start, then level, then id";
    EXPECT_EQ(Activity().GetLimitTimeActivityListCount(), 2);
    EXPECT_EQ(Activity().GetLimitTimeActivity_ByIndex(0), 2);
    EXPECT_EQ(Activity().GetLimitTimeActivity_ByIndex(2), 0) << "an index equal to the count";
    EXPECT_EQ(Activity().GetLimitTimeActivity_ByIndex(-1), 0);
    // The type 0 rows in day order are 12, 4, 14 and 3; the role's level does not filter this
    // list.
    EXPECT_EQ(Activity().GetDailyActivityListCount(), 4);
    EXPECT_EQ(Activity().GetDailyActivity_ByIndex(0), 12);
    EXPECT_EQ(Activity().GetDailyActivity_ByIndex(3), 3);
    EXPECT_EQ(Activity().GetFestivalActivityListCount(), 1);
    // Not open means a LevelMin above the role's 30: row 14 at 35, then row 3 at 40. Row 4 ended
    // at level 25 and is not counted.
    EXPECT_EQ(Activity().GetNotOpenActivityListCount(), 2);
    EXPECT_EQ(Activity().GetNotOpenActivity_ByIndex(0), 14);
    EXPECT_EQ(Activity().GetNotOpenActivity_ByIndex(1), 3);
    EXPECT_EQ(Activity().GetCurrentLevelActivityListCount(), 4) << "1, 2, 5 and 12; 4 is below the level";
    EXPECT_EQ(Activity().GetCurrentLevelActivity_ByIndex(0), 5);
    // Weekday 2 of this week is Tuesday: the Tuesday row, not the Monday-Wednesday-Friday one.
    const auto tue = Activity().GetCurrentDayActivity(2);
    EXPECT_TRUE(Holds(tue, 13));
    EXPECT_FALSE(Holds(tue, 12));
    EXPECT_EQ(Activity().GetCurrentDayAllActivityListCount(), static_cast<int32_t>(tue->size()));
}

} // namespace
} // namespace ActivityTest
