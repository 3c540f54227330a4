// The stepped list: a fixed run of texts in the list window script, stepped by the script's next and
// previous answers; an answer naming a text no longer on screen is ignored.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/kernel/MessageModule.h"
#include "game/gui/MessageBoxPopListManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

class MessageBoxPopListManagerTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        // The box manager answers the same next notification for its own list boxes; it is not running
        // beside this one.
        boxes->Release();
        bool started = false;
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [&]() -> Platform::Routine
            {
                co_await steps.Start();
                started = true;
            });
        ASSERT_TRUE(RunUntil([&] { return started; }, 10));
    }

    void TearDown() override
    {
        steps.Release();
        MessageBoxTest::TearDown();
    }

    // Empties LOG, runs the action, and answers LOG once it reads `expected` (or after 40 frames).
    template <class F> std::string After(F action, const std::string& expected)
    {
        Lua("LOG = {}");
        action();
        RunUntil([&] { return LuaLog() == expected; }, 40);
        Step(2);
        return LuaLog();
    }

    CorvaGame::MessageBoxPopListManager steps;
};

TEST_F(MessageBoxPopListManagerTest, ARunStepsForwardAndBackAndClosesAfterTheLast)
{
    const auto next = [&] { Lua("MessageBoxListUI.Next()"); };
    EXPECT_EQ(After(
                  [&] {
                      steps.CreateMessageListBox({"one", "two", "three"});
                  },
                  "MessageBoxListUI.Main MessageBoxListUI.Show(one)"),
              "MessageBoxListUI.Main MessageBoxListUI.Show(one)");
    EXPECT_EQ(After(next, "MessageBoxListUI.Show(two)"), "MessageBoxListUI.Show(two)");
    EXPECT_EQ(After([&] { Lua("MessageBoxListUI.Pre()"); }, "MessageBoxListUI.Show(one)"),
              "MessageBoxListUI.Show(one)");
    // Back on the first text shows it again.
    EXPECT_EQ(After([&] { Lua("MessageBoxListUI.Pre()"); }, "MessageBoxListUI.Show(one)"),
              "MessageBoxListUI.Show(one)");
    EXPECT_EQ(After([&] { steps.Repeat("one"); }, "MessageBoxListUI.Show(one)"),
              "MessageBoxListUI.Show(one)");
    EXPECT_EQ(After([&] { steps.Repeat("two"); }, ""), "");
    EXPECT_EQ(After(next, "MessageBoxListUI.Show(two)"), "MessageBoxListUI.Show(two)");
    EXPECT_EQ(After(next, "MessageBoxListUI.Show(three)"), "MessageBoxListUI.Show(three)");
    EXPECT_EQ(After(next, "MessageBoxListUI.Close"), "MessageBoxListUI.Close");
    EXPECT_EQ(steps.CurrentStep(), -1);
    // With no run on screen a next answer changes nothing.
    EXPECT_EQ(After(next, ""), "");
}

TEST_F(MessageBoxPopListManagerTest, AStaleAnswerIsIgnoredExceptThatTheLastTextClosesAnyway)
{
    After(
        [&] {
            steps.CreateMessageListBox({"one", "two"});
        },
        "MessageBoxListUI.Main MessageBoxListUI.Show(one)");
    const auto notify = [&](int32_t id, const char* text)
    { return [id, text] { CorvaFramework::Modules::Message()->Send(id, std::string(text)); }; };
    EXPECT_EQ(After(notify(10000260, "two"), ""), "");
    EXPECT_EQ(After(notify(10000261, "two"), ""), "");
    EXPECT_EQ(After(notify(10000260, "one"), "MessageBoxListUI.Show(two)"), "MessageBoxListUI.Show(two)");
    EXPECT_EQ(After(notify(10000260, "stale"), "MessageBoxListUI.Close"), "MessageBoxListUI.Close");
    // A run of one text closes on its first next; an empty run starts nothing.
    EXPECT_EQ(After([&] { steps.CreateMessageListBox({"only"}); }, "MessageBoxListUI.Show(only)"),
              "MessageBoxListUI.Show(only)");
    EXPECT_EQ(After(notify(10000260, "only"), "MessageBoxListUI.Close"), "MessageBoxListUI.Close");
    EXPECT_EQ(After([&] { steps.CreateMessageListBox({}); }, ""), "");
}

} // namespace
} // namespace CorvaTest
