/*
 * Drives a small Module subclass through initialization, start, stop and release, and checks the
 * state flags and the scene object that hosts its behaviour. The subclass decides the result of
 * the initialization hook and counts calls of the release hook.
 */
#include "framework/kernel/Module.h"
#include "framework/base/CoroutineUtility.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace CorvaFramework
{
class SampleModule : public Module
{
public:
    ModuleType Type() const override { return ModuleType::AudioModule; }
    // Returned by OnInitialization, so set it before calling Initialization(); false leaves the
    // module not created.
    bool initResult = true;
    int releases = 0;
    void Host() { EnableMono(); }
    NoneBehaviour* Host2() const { return Behaviour(); }

protected:
    bool OnInitialization() override { return initResult; }
    void OnRelease() override { ++releases; }
};
} // namespace CorvaFramework

namespace
{
using namespace CorvaFramework;

class ModuleTest : public CorvaTest::EngineTest
{
};

TEST_F(ModuleTest, LifecycleFlags)
{
    SampleModule module;
    module.Initialization();
    EXPECT_TRUE(module.IsCreated());
    EXPECT_FALSE(module.IsRuning());
    // Start is a coroutine and needs a routine to await it. The lambda holds module by reference,
    // so module must outlive that routine.
    CoroutineUtility::Instance()->StartRoutine([&]() -> Platform::Routine { co_await module.Start(); });
    EXPECT_FALSE(module.IsRuning()); // the default start waits one frame
    Step();
    EXPECT_TRUE(module.IsRuning());
    module.Stop();
    EXPECT_FALSE(module.IsRuning());
    module.Release();
    EXPECT_FALSE(module.IsCreated());
    EXPECT_FALSE(module.IsReleasing());
    EXPECT_EQ(module.releases, 1);

    SampleModule refused;
    refused.initResult = false;
    refused.Initialization();
    EXPECT_FALSE(refused.IsCreated());
}

TEST_F(ModuleTest, HostBehaviourIsNamedAfterTheModuleAndGoesAtRelease)
{
    SampleModule module;
    module.Initialization();
    module.Host();
    ASSERT_NE(module.Host2(), nullptr);
    // The expected name includes the namespace, so moving or renaming SampleModule changes it.
    EXPECT_EQ(module.Host2()->GetSceneObject().Name(), "CorvaFramework.SampleModule");
    EXPECT_EQ(static_cast<int>(module.Host2()->GetSceneObject().GetHideFlags()), 53);
    module.Release();
    EXPECT_EQ(module.Host2(), nullptr);
}

} // namespace
