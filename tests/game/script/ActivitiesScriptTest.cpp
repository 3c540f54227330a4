// The activity face of "LD" in real LuaJIT over the activity manager on a client of the loopback game
// server: campaigns read by field name, the red-dot options and flags, the day texts on the server's
// clock and the calendar lists with their counts and positions.

#include "tests/game/activity/ActivityTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ActivityTest
{
namespace
{

class ActivitiesScriptTest : public CorvaTest::ScriptFaceFixture<ActivityFixture>
{
protected:
    // Sends one campaign page and pumps until the client's server time equals svrTime. The time is
    // the sign of arrival, so pass a value the client doesn't hold yet, or the wait ends before
    // the page is handled.
    void ReceivePage(std::vector<RecordSpec> records, uint32_t svrTime)
    {
        const auto ack = List(0, std::move(records), svrTime);
        ASSERT_TRUE(server.SendFrame(3, CampaignListAck::protocolid, NetManagerSupport::Body(*ack)));
        ASSERT_TRUE(PumpNetwork([&] { return Activity().GetServerTime() == svrTime; }));
    }
};

TEST_F(ActivitiesScriptTest, CampaignsAreReadByFieldNameAndTheRedDotsStored)
{
    SelfAt(30);
    AddRow(1, 0);
    AddRow(2, 1);
    ReceivePage({Record(1, 0, 4), Record(2, 1, 6)}, 1718000000);
    // With two arguments GetActivity takes type and id, and both must match: (0, 1) is found,
    // while (1, 1) is nil because campaign 1 has type 0. With one argument it goes by id alone.
    ExpectValues(R"lua(local daily = LD.GetActivity(0, 1)
local limited = LD.GetActivity(2)
local list = LD.GetActivityListByType(0))lua",
                 {{"daily.id", "1"},
                  {"daily.count", "1"},
                  {"daily.max_count", "3"},
                  {"daily.point", "4"},
                  {"daily.max_point", "10"},
                  {"daily.status", "0"},
                  {"limited.point", "6"},
                  {"LD.GetActivity(1, 1)", "nil"},
                  {"LD.GetActivity(99)", "nil"},
                  {"#list", "1"},
                  {"list[1].id", "1"},
                  {"LD.GetActivityCountByType(1)", "1"},
                  {"LD.GetActivityCountByType(3)", "0"},
                  {"LD.GetActivityListByType(3)", "nil"},
                  {"LD.GetServerTime()", "1718000000"},
                  {"LD.GetLiveness()", "10"},
                  {"LD.GetDay7ActivityList(9)", "nil"},
                  {"LD.GetDay7PrizeAct(7)", "nil"},
                  {"#LD.GetFactionActivityList()", "0"}});

    // The option reads 0 until it is set, then 1 for true and 2 for false, while the list hands
    // back booleans. An unknown type gives an empty list, and a flag never set reads false.
    EXPECT_EQ(Lua(R"lua(local before = LD.GetRedPointOption(0, 1)
LD.SetRedPointOption(0, 1, false)
LD.SetRedPointOption(0, 2, true)
local options = LD.GetRedPointOptionByTyoe(0)
LD.SetIsShow(1, true)
LD.SetIsShow(2, false)
return Show(before, LD.GetRedPointOption(0, 1), LD.GetRedPointOption(0, 2), #options, options[1], options[2],
  #LD.GetRedPointOptionByTyoe(5), LD.isShowPoint(1), LD.isShowPoint(2), LD.isShowPoint(7)))lua"),
              "0 2 1 2 false true 0 true false false");
}

TEST_F(ActivitiesScriptTest, DayTextsAndTheCalendarListsFollowTheServerClock)
{
    SelfAt(30);
    AddRow(1, 0);
    AddRow(2, 1);
    // The range 50 to 60 lies above the 30 set for the player, which makes this row the one entry
    // of the not-open list.
    AddRow(3, 0, 50, 60);
    // This date is a Sunday, which form 2 of GetDay gives as 7, not 0.
    SetNow({2024, 6, 2, 12, 0, 0, 0});
    // A time of 0 means the current server time, whereas 86400 seconds is one day after the epoch,
    // 1970-01-02. The count is still 0 because no calendar list has been asked for yet.
    EXPECT_EQ(Lua(R"lua(return Show(LD.GetDay(0, 2), LD.GetDay(0, 1), LD.GetDay(0, 9), LD.GetDay(0, 0),
  LD.GetDay(uint64.new("86400"), 0), LD.isOpen_Activity(1, 0), LD.isOpen_Activity(77, 0),
  LD.GetCurrentDayAllActivityListCount()))lua"),
              "7 -1 0 2024-06-02 1970-01-02 true false 0");

    // The list calls come first because the counts and positions read what they filled. Positions
    // start at 0, and one past the end gives 0 instead of an error. Rows 1 and 3 are the two daily
    // entries, row 2 the limited one.
    EXPECT_EQ(Lua(R"lua(local day = LD.GetCurrentDayActivityList(0)
local now = LD.GetCurrentTimeActivity()
return Show(#day, #now, LD.GetCurrentDayAllActivityListCount(), LD.GetDailyActivityListCount(),
  LD.GetLimitTimeActivityListCount(), LD.GetFestivalActivityListCount(), LD.GetCurrentLevelActivityListCount(),
  LD.GetNotOpenActivityListCount(), LD.GetCurrentDayAllActivity_ByIndex(0), LD.GetLimitTimeActivity_ByIndex(0),
  LD.GetNotOpenActivity_ByIndex(0), LD.GetDailyActivity_ByIndex(9), LD.GetFestivalActivity_ByIndex(0),
  LD.GetCurrentLevelActivity_ByIndex(5)))lua"),
              "3 3 3 2 1 0 2 1 1 2 3 0 0 0");
    // Exactly two events for both chunks together, so reading counts and positions doesn't raise
    // one each time.
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"ShowActivityCalendar", "ShowActivityCalendar"}));
}

} // namespace
} // namespace ActivityTest
