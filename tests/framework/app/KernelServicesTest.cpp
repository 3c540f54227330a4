/*
 * Checks that ConnectKernelServices puts the real timer and loading modules behind the service
 * interfaces. One test sets a timer through the splash guard service and looks for it in the timer
 * module; the other holds a load open, and the profiler's figures must change once the load is
 * answered.
 */
#include "framework/app/KernelServices.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/kernel/SimpleTimerModule.h"
#include "framework/loading/LoadingModule.h"
#include "framework/loading/LoadingServices.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
using namespace CorvaFramework;

class KernelServicesTest : public CorvaTest::EngineTest
{
};

TEST_F(KernelServicesTest, SplashGuardRunsOnTheSimpleTimer)
{
    ConnectKernelServices();
    // Zero stands for "not fired yet", which works because the key is not zero.
    int firedWith = 0;
    ASSERT_TRUE(AppServices::SplashGuardTimer().AddTimer(
        999999999, [&](int key) { firedWith = key; }, 2));
    EXPECT_TRUE(SimpleTimerModule::Instance()->HasTimer(999999999));
    Advance(1000);
    EXPECT_EQ(firedWith, 0);
    // The limit counts frames, so a timer that never fires ends the wait and fails the check
    // below.
    RunUntil([&] { return firedWith != 0; }, 200);
    EXPECT_EQ(firedWith, 999999999);
    EXPECT_FALSE(SimpleTimerModule::Instance()->HasTimer(999999999));
}

TEST_F(KernelServicesTest, LoadingStateFollowsTheLoadingModule)
{
    ConnectKernelServices();
    // A chain of one resource, whose load answers when the test says so.
    AssetCall answer;
    LoadingServices::Current().BundleAssetType = [](int32_t) { return std::optional<int32_t>(3); };
    // Keeps the callback and does not answer, so the module stays in its running state until the
    // test calls it.
    LoadingServices::Current().LoadResource = [&](int32_t, int32_t, AssetCall done)
    { answer = std::move(done); };
    LoadingModule& loading = *Modules::Loading();
    loading.SetMapKey("map01");
    loading.AddLoadingRes(1001);
    // One profiler measurement: a half second of frames at 32 a second, as the frame loop makes them.
    ProfilerModule& profiler = ProfilerModule::Instance();
    profiler.SetLowPowerModeTime(0.0f);
    const auto measure = [&]
    {
        profiler.Init();
        // At 32 frames a second 16 frames last exactly 500 ms; the 17th takes the measurement past
        // the half second.
        for (int i = 0; i < 17; ++i)
        {
            Step();
            profiler.Update();
        }
    };

    loading.Begin();
    ASSERT_TRUE(loading.IsRunning());
    // Begin has to ask for the resource at once, since the callback is called further down.
    ASSERT_TRUE(answer);
    EXPECT_TRUE(AppServices::Loading().IsRunning());
    // The profiler reads the loading state through the service: the file reader's loading pause.
    measure();
    EXPECT_EQ(profiler.NowFPS(), 32);
    EXPECT_EQ(ProfilerModule::FileIOInterval(), 20);
    EXPECT_EQ(profiler.NetBalanceConcurrencyValue(), 50);

    // A null asset still counts as an answer and lets the loading finish.
    answer(1001, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !loading.IsRunning(); }, 10));
    EXPECT_FALSE(AppServices::Loading().IsRunning());
    measure();
    // With the same 32 frames a second the interval goes from 20 to 28 and the balance value from
    // 50 to 1920, so the loading state alone makes the difference.
    EXPECT_EQ(ProfilerModule::FileIOInterval(), 60 - 32);
    EXPECT_EQ(profiler.NetBalanceConcurrencyValue(), 32 * 60);
}

} // namespace
