#include "framework/utility/ManualPaceTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CorvaFramework;

namespace
{

TEST(ManualPaceTimerTest, RefusesWhatTheTimerModuleRefuses)
{
    ManualPaceTimer timer;
    const auto call = [](const std::string&) {};
    EXPECT_TRUE(timer.AddRepeatTimer("a", call, 100));
    EXPECT_FALSE(timer.AddRepeatTimer("a", call, 50)) << "name in use";
    EXPECT_FALSE(timer.AddRepeatTimer("", call, 100));
    EXPECT_FALSE(timer.AddRepeatTimer("b", nullptr, 100));
    EXPECT_FALSE(timer.AddRepeatTimer("b", call, 0));
    EXPECT_FALSE(timer.AddRepeatTimer("b", call, -1));
    EXPECT_FALSE(timer.AddRepeatTimer("b", call, 2147483647));
    EXPECT_TRUE(timer.AddRepeatTimer("b", call, 2147483646));
    EXPECT_EQ(timer.IntervalOf("a"), 100);
    EXPECT_EQ(timer.Count(), 2u);
    timer.DelTimer("a");
    timer.DelTimer("missing");
    EXPECT_FALSE(timer.Has("a"));
}

TEST(ManualPaceTimerTest, FiresInDueOrderAndToleratesRemovalFromACallback)
{
    ManualPaceTimer timer;
    std::vector<std::string> calls;
    timer.AddRepeatTimer(
        "slow", [&](const std::string& name) { calls.push_back(name); }, 300);
    timer.AddRepeatTimer(
        "fast", [&](const std::string& name) { calls.push_back(name); }, 100);
    timer.AddRepeatTimer(
        "once",
        [&](const std::string& name)
        {
            calls.push_back(name);
            timer.DelTimer(name);
        },
        150);
    timer.Advance(300);
    EXPECT_EQ(calls, (std::vector<std::string>{"fast", "once", "fast", "slow", "fast"}));
    calls.clear();
    timer.Advance(0);
    timer.Advance(-100);
    EXPECT_TRUE(calls.empty());
}

} // namespace
