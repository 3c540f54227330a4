/*
 * Tests the engine harness itself: how it steps frames, what it reports when a wait fails, and how
 * long its folders live. Each test builds its own harness as a local variable instead of using the
 * fixture, which lets a test end the harness early and look at what remains. Failures the harness
 * is expected to raise are intercepted by CapturedFailures and compared as text.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Platform::Engine;
using testing::HasSubstr;

namespace CorvaTest
{
namespace
{

// Runs `body` with test failures captured instead of reported; answers their messages.
template <class Body> std::vector<std::string> CapturedFailures(Body&& body)
{
    testing::TestPartResultArray results;
    {
        // Diverts results from its construction to its destruction, and only those raised on this
        // thread. The inner block ends the diversion before the messages are read, and `results`
        // is declared outside because the reporter writes into it.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
    {
        messages.emplace_back(results.GetTestPartResult(i).message());
    }
    return messages;
}

TEST(EngineHarness, RunUntilStepsUntilTheConditionHolds)
{
    EngineHarness harness;
    Host* host = SceneObject::Create("host")->AddComponent<Host>();
    bool done = false;
    host->StartRoutine(
        [&]() -> Routine
        {
            co_await NextFrame{};
            co_await NextFrame{};
            done = true;
        });
    // The routine waits for two frames, so the run stops at frame 2, well before the limit of 10.
    EXPECT_TRUE(harness.RunUntil([&] { return done; }, 10));
    EXPECT_EQ(Time::FrameCount(), 2);
    // The condition is tested before any frame is stepped, so even a limit of 0 succeeds.
    EXPECT_TRUE(harness.RunUntil([&] { return done; }, 0)) << "already true: no frame";
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST(EngineHarness, RunUntilFailsWithTheSceneAndTheLog)
{
    EngineHarness harness;
    SceneObject::Create("Waiting")->AddComponent<Host>();
    EngineLog::LogWarning("something is off");
    // Starts as true so that the check below proves RunUntil answered false.
    bool answer = true;
    const auto failures = CapturedFailures([&] { answer = harness.RunUntil([] { return false; }, 5); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(Time::FrameCount(), 5);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("condition did not hold within 5 frames"));
    EXPECT_THAT(failures[0], HasSubstr("Waiting [active] CorvaTest::Host"));
    EXPECT_THAT(failures[0], HasSubstr("[Warning] something is off"));
}

TEST(EngineHarness, AdvanceStepsUntilTheGameTimeHasPassed)
{
    EngineHarness harness;
    harness.Advance(1000);
    // The exact count depends on the harness's default frame length.
    EXPECT_EQ(Time::FrameCount(), 32);
    harness.Clock().SetFrameDelta(0.3);
    // Three frames of 0.3 s reach only 0.9 s, so a fourth is needed: 32 + 4 = 36.
    harness.Advance(1000);
    EXPECT_EQ(Time::FrameCount(), 36) << "whole frames: 1.2 s";
    Time::SetTimeScale(0.0f);
    // With a time scale of 0 no number of frames would reach the goal, so one failure is expected
    // and no frame is stepped.
    const auto failures = CapturedFailures([&] { harness.Advance(100); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("game time does not move"));
    EXPECT_EQ(Time::FrameCount(), 36);
}

TEST(EngineHarness, FoldersExistDuringTheTestAndGoAfterwards)
{
    std::filesystem::path persistent;
    std::filesystem::path streaming;
    {
        EngineHarness harness;
        // The paths are copied out so that they can still be checked after the harness is gone.
        persistent = harness.PersistentDataPath();
        streaming = harness.StreamingAssetsPath();
        EXPECT_TRUE(std::filesystem::is_directory(streaming));
        std::ofstream(persistent / "save.dat") << "data";
        EXPECT_TRUE(std::filesystem::exists(persistent / "save.dat"));
    }
    EXPECT_FALSE(std::filesystem::exists(persistent));
    EXPECT_FALSE(std::filesystem::exists(streaming));
}

} // namespace
} // namespace CorvaTest
