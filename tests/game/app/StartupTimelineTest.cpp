// The start to in-game stages from the events of a run, on a clock the test moves.

#include <chrono>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "game/app/LauncherProgress.h"
#include "game/app/StartupTimeline.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using std::chrono::milliseconds;
using Stage = StartupTimeline::Stage;

// One scripted event of a run. The text before the colon picks the call the test makes; anything
// that is neither "connected" nor "step:" is taken as a state, so its text must start with the six
// characters of "state:".
struct Event
{
    milliseconds after; // since the previous event
    std::string what;   // "step:<launcher step>", "state:<GlobalAction>", "connected"
};

// A run and what it must measure. The vectors are compared whole, so stages needs an entry for
// every stage, with 0 for one that was not reached.
struct Case
{
    const char* name;
    std::vector<Event> events;
    std::vector<long long> stages; // milliseconds per stage, launcher first
    bool complete;
};

class StartupTimelineTest : public testing::TestWithParam<Case>
{
};

TEST_P(StartupTimelineTest, StagesFollowTheRoad)
{
    // The timeline's clock reads this variable by reference, so moving it moves the timeline's
    // time. It has to be declared before the timeline and outlive it.
    std::chrono::steady_clock::time_point now{};
    StartupTimeline timeline([&] { return now; });
    const CorvaFramework::BaseMessage connected;
    for (const Event& event : GetParam().events)
    {
        // The clock moves before the event is delivered, so the event is stamped with its own
        // time: in the first case "step:Client.Start" arrives at 9000 + 1500 = 10500.
        now += event.after;
        if (event.what == "connected")
        {
            timeline.OnConnected(connected);
        }
        else if (event.what.rfind("step:", 0) == 0)
        {
            timeline.OnLauncherStep(event.what.substr(5));
        }
        else
        {
            const std::string state = event.what.substr(6);
            // SelectServer is the fallback for a name the chain does not list, so another state
            // used in a case needs its own branch here.
            const GlobalAction id = state == "LoadConfig"    ? GlobalAction::LoadConfig
                                    : state == "Login"       ? GlobalAction::Login
                                    : state == "QuickLogin"  ? GlobalAction::QuickLogin
                                    : state == "GetRoleList" ? GlobalAction::GetRoleList
                                    : state == "SelectRole"  ? GlobalAction::SelectRole
                                    : state == "InGame"      ? GlobalAction::InGame
                                                             : GlobalAction::SelectServer;
            timeline.OnGameStateEntered(id);
        }
    }
    std::vector<long long> stages;
    long long sum = 0;
    for (std::size_t stage = 0; stage < StartupTimeline::StageCount; ++stage)
    {
        // The cast relies on the stages being numbered from 0 without gaps, in the order the cases
        // list them.
        stages.push_back(timeline.Duration(static_cast<Stage>(stage)).count());
        sum += stages.back();
    }
    EXPECT_EQ(stages, GetParam().stages);
    EXPECT_EQ(timeline.Complete(), GetParam().complete);
    // Total stays 0 until the road is complete: the unfinished case has measured 100 + 100 ms and
    // still expects 0.
    EXPECT_EQ(timeline.Total().count(), GetParam().complete ? sum : 0);
}

// In the first case "step:Setup" ends no stage, the update check lasts 10 + 400 = 410 ms up to
// LoadConfig, and entering lasts 20 + 50 = 70 ms. In the third the connection at 400 ms ends the
// tables and the connect stage together, which gives 100 and 0; the repeat at 500 ms is ignored,
// so login runs from 400 to 600 ms. The case names become test names, so they may hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Roads, StartupTimelineTest,
    testing::Values(
        Case{"AccountLoginWithRoleSelection",
             {{milliseconds(9000), "step:Setup"},
              {milliseconds(1500), "step:Client.Start"},
              {milliseconds(10), "state:SelectServer"},
              {milliseconds(400), "state:LoadConfig"},
              {milliseconds(2500), "state:Login"},
              {milliseconds(500), "connected"},
              {milliseconds(80), "state:GetRoleList"},
              {milliseconds(20), "state:SelectRole"},
              {milliseconds(50), "state:InGame"}},
             {10500, 410, 2500, 500, 80, 70},
             true},
        // A quick login goes from the connection straight into the game: its login ends there and
        // the enter stage lasts 0.
        Case{"QuickLoginSkipsTheRoleList",
             {{milliseconds(100), "step:Client.Start"},
              {milliseconds(200), "state:LoadConfig"},
              {milliseconds(250), "state:QuickLogin"},
              {milliseconds(50), "connected"},
              {milliseconds(400), "state:InGame"}},
             {100, 200, 250, 50, 400, 0},
             true},
        // A connection notice before the update check ended is not the game server's; the second
        // entry of a state and a later return to the server list change nothing.
        Case{"EarlyAndRepeatedEventsAreIgnored",
             {{milliseconds(100), "connected"},
              {milliseconds(100), "step:Client.Start"},
              {milliseconds(100), "state:LoadConfig"},
              {milliseconds(100), "connected"},
              {milliseconds(100), "connected"},
              {milliseconds(100), "state:GetRoleList"},
              {milliseconds(100), "state:InGame"},
              {milliseconds(100), "state:LoadConfig"},
              {milliseconds(100), "state:InGame"}},
             {200, 100, 100, 0, 200, 100},
             true},
        Case{"AnUnfinishedRoadIsIncomplete",
             {{milliseconds(100), "step:Client.Start"}, {milliseconds(100), "state:LoadConfig"}},
             {100, 100, 0, 0, 0, 0},
             false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(StartupTimelineSummaryTest, NamesEveryStageInSecondsWithMilliseconds)
{
    std::chrono::steady_clock::time_point now{};
    StartupTimeline timeline([&] { return now; });
    // The stages are reached directly here, without events. Each Reach takes the time on the
    // clock, so the clock has to move first.
    now += milliseconds(9120);
    timeline.Reach(Stage::Launcher);
    now += milliseconds(410);
    timeline.Reach(Stage::UpdateCheck);
    now += milliseconds(2900);
    timeline.Reach(Stage::Tables);
    now += milliseconds(120);
    timeline.Reach(Stage::Connect);
    now += milliseconds(80);
    timeline.Reach(Stage::Login);
    now += milliseconds(50);
    timeline.Reach(Stage::Enter);
    // Milliseconds are padded to three digits, so 50 ms reads 0.050 s. The total is 9120 + 410 +
    // 2900 + 120 + 80 + 50 = 12680 ms.
    EXPECT_EQ(timeline.Summary(), "start to in-game: launcher 9.120 s, update check 0.410 s, tables 2.900 s, "
                                  "connect 0.120 s, login 0.080 s, enter 0.050 s, total 12.680 s");
}

} // namespace
