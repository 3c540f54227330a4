/*
 * Checks how the profiler turns a measured frame rate into work budgets, and when it enters and
 * leaves low-power mode. A fake client and loading state supply the conditions, while a harness
 * with a fixed frame length makes the measured rate predictable. The profiler is one shared
 * instance, so each test sets the idle limit and calls Init before its first frame.
 */
#include "framework/kernel/ProfilerModule.h"
#include "framework/kernel/AppServices.h"
#include "tests/fixtures/EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;

// One object answers for both services, so a test flips a flag here and the profiler meets it at a
// later update.
struct Switches : IGameClient, ILoadingState
{
    bool inGame = false;
    bool loading = false;

    void Update() override {}
    void Start() override {}
    void Release() override {}
    void ExitClient() override {}
    bool IsInGame() const override { return inGame; }
    bool IsRunning() const override { return loading; }
};

struct Budgets
{
    // Read() fills these by position and all are int, so a changed order would still compile but
    // compare the wrong values.
    int fps, packages, messages, bundles, webTasks, fileSleep, scriptMessages;
    friend bool operator==(const Budgets&, const Budgets&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Budgets& b)
    {
        return out << "fps " << b.fps << " packages " << b.packages << " messages " << b.messages
                   << " bundles " << b.bundles << " web " << b.webTasks << " file " << b.fileSleep
                   << " script " << b.scriptMessages;
    }
};

struct BudgetCase
{
    // Also becomes the suffix of the test name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    int framesPerSecond;
    bool loading;
    bool lowPower;
    Budgets expected;
    // Named, so that test names never show the padding bytes of a raw dump.
    friend void PrintTo(const BudgetCase& c, std::ostream* out) { *out << c.name; }
};

class ProfilerTest : public testing::TestWithParam<BudgetCase>
{
protected:
    void Install()
    {
        // Each cast picks the interface to register under. Both pointers share ownership of the
        // same Switches, so flags changed after installing still count.
        AppServices::Install(std::static_pointer_cast<IGameClient>(switches));
        AppServices::Install(std::static_pointer_cast<ILoadingState>(switches));
    }
    // One profiler update a frame, as the frame loop does after the game has started.
    void Run(EngineHarness& harness, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The frame advances first, so that Update works with the new frame's time.
            harness.Step();
            ProfilerModule::Instance().Update();
        }
    }
    static Budgets Read()
    {
        const ProfilerModule& p = ProfilerModule::Instance();
        return {p.NowFPS(),
                p.NetBalanceConcurrencyValue(),
                p.MessageBalanceConcurrencyReferenceValue(),
                p.BundleBCRefValue(),
                ProfilerModule::FileBCRefValue(),
                ProfilerModule::FileIOInterval(),
                p.MessageTransferBalanceConcurrencyReferenceValue()};
    }

    std::shared_ptr<Switches> switches = std::make_shared<Switches>();
};

TEST_P(ProfilerTest, BudgetsFollowTheMeasuredFrameRate)
{
    const BudgetCase& c = GetParam();
    EngineHarnessOptions options;
    // The 1.0 keeps this a floating-point division; with integers every rate above 1 would give a
    // frame length of 0.
    options.frameDelta = 1.0 / c.framesPerSecond;
    EngineHarness harness(options);
    Install();
    switches->loading = c.loading;
    switches->inGame = c.lowPower;
    ProfilerModule& profiler = ProfilerModule::Instance();
    // A quarter second of idling has passed before the first measurement, so low power already
    // shows in it: at 30 frames a second that comes within 16 frames, about 0.53 s.
    profiler.SetLowPowerModeTime(c.lowPower ? 0.25f : 0.0f);
    profiler.Init();
    EXPECT_EQ(Read(), (Budgets{0, 1000, 1000, 100, 10, 100, 20})) << "the values before a measurement";
    // Half a second and one frame: the first measurement.
    Run(harness, c.framesPerSecond / 2 + 1);
    EXPECT_EQ(Read(), c.expected);
    EXPECT_EQ(ProfilerModule::IsLowPower(), c.lowPower);
}

// The plain rows follow from the rate: at 30, packages are 30 * 60, messages 30 * 20, bundles 30 /
// 10, web tasks 5 per bundle, file sleep 60 - 30 and script messages 600 / 50. Loading multiplies
// messages, bundles and script messages by 10 and fixes packages at 50 and sleep at 20. Low power
// halves the counts, rounding down (3 bundles become 1), and doubles the sleep.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfilerTest,
    testing::Values(BudgetCase{"At30", 30, false, false, {30, 1800, 600, 3, 15, 30, 12}},
                    BudgetCase{"At30Loading", 30, true, false, {30, 50, 6000, 30, 150, 20, 120}},
                    BudgetCase{"At30LowPower", 30, false, true, {30, 900, 300, 1, 5, 60, 6}},
                    // Below 10 frames the bundle budget is 0 before adjusting, 10 after, also when loading.
                    BudgetCase{"At8", 8, false, false, {8, 480, 160, 10, 50, 52, 3}},
                    BudgetCase{"At8Loading", 8, true, false, {8, 50, 1600, 10, 50, 20, 30}},
                    // From 60 frames the file sleep is 0 or less, which becomes 10 ms.
                    BudgetCase{"At60", 60, false, false, {60, 3600, 1200, 6, 30, 10, 24}},
                    BudgetCase{"At59", 59, false, false, {59, 3540, 1180, 5, 25, 1, 23}}),
    [](const testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

class LowPowerTest : public ProfilerTest
{
protected:
    void SetUp() override
    {
        Install();
        ProfilerModule::Instance().OnLowPower = [this](bool on) { reports.push_back(on); };
        ProfilerModule::Instance().SetLowPowerModeTime(1.0f);
        ProfilerModule::Instance().Init();
    }

    // 1/32 s is exact in binary, so 32 frames add up to exactly one second and 17 are half a
    // second and one frame, enough for a measurement.
    EngineHarness harness{EngineHarnessOptions{.frameDelta = 1.0 / 32}};
    std::vector<bool> reports;
};

TEST_F(LowPowerTest, BeginsAfterTheIdleTimeInTheGameAndEndsAtTheFirstMeasurementAfterActivity)
{
    switches->inGame = true;
    Run(harness, 32);
    EXPECT_TRUE(reports.empty());
    Run(harness, 32);
    EXPECT_THAT(reports, testing::ElementsAre(true));
    EXPECT_TRUE(ProfilerModule::IsLowPower());
    Run(harness, 32);
    EXPECT_EQ(reports.size(), 1u) << "each change is reported once";
    ProfilerModule::Instance().MarkUsing();
    Run(harness, 17);
    EXPECT_THAT(reports, testing::ElementsAre(true, false));
    EXPECT_FALSE(ProfilerModule::IsLowPower());
}

TEST_F(LowPowerTest, LeavingTheGameOrALimitOfZeroSwitchesItOff)
{
    switches->inGame = true;
    // 80 frames are 2.5 s, well past the one-second limit.
    Run(harness, 80);
    ASSERT_TRUE(ProfilerModule::IsLowPower());
    ProfilerModule::Instance().SetLowPowerModeTime(0.0f);
    Run(harness, 17);
    EXPECT_THAT(reports, testing::ElementsAre(true, false));
    // No activity was marked meanwhile, so the idle time is already over the limit and one
    // measurement is enough to begin again.
    ProfilerModule::Instance().SetLowPowerModeTime(1.0f);
    Run(harness, 17);
    ASSERT_TRUE(ProfilerModule::IsLowPower());
    switches->inGame = false;
    Run(harness, 17);
    EXPECT_THAT(reports, testing::ElementsAre(true, false, true, false));
    // Outside the game it never begins, however long the player is idle.
    Run(harness, 200);
    EXPECT_EQ(reports.size(), 4u);
    EXPECT_FALSE(ProfilerModule::IsLowPower());
}

} // namespace
} // namespace CorvaTest
