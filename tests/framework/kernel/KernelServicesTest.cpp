/*
 * Connects the kernel services and then uses them only through AppServices, to prove that the
 * splash guard timer ends up in SimpleTimerModule and that the loading state can be read.
 */
#include "framework/kernel/AppServices.h"
#include "framework/kernel/KernelServices.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/kernel/SimpleTimerModule.h"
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
    int firedWith = 0;
    ASSERT_TRUE(AppServices::SplashGuardTimer().AddTimer(999999999, [&](int key) { firedWith = key; }, 2));
    EXPECT_TRUE(SimpleTimerModule::Instance()->HasTimer(999999999));
    Advance(1000);
    // Zero is the untouched start value. The callback receives the timer's own key, so a call that
    // came too early would show here as 999999999.
    EXPECT_EQ(firedWith, 0);
    RunUntil([&] { return firedWith != 0; }, 200);
    EXPECT_EQ(firedWith, 999999999);
    EXPECT_FALSE(SimpleTimerModule::Instance()->HasTimer(999999999));
}

TEST_F(KernelServicesTest, LoadingStateFollowsTheLoadingModule)
{
    ConnectKernelServices();
    EXPECT_FALSE(AppServices::Loading().IsRunning());
}

} // namespace
