#pragma once
// The framework with the kernel's own modules (timers and bus) created by name and started; released and
// unregistered again at the end of the case.

#include "framework/app/KernelModules.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "tests/fixtures/EngineHarness.h"

namespace CorvaTest
{

// The kernel's modules (timers and bus) taken off the factory again.
inline void UnregisterKernelModules()
{
    for (const char* name :
         {"CorvaFramework.TimerModule", "CorvaFramework.FrameTimerModule", "CorvaFramework.MessageModule"})
    {
        CorvaFramework::FrameworkFactory::UnregisterModule(name);
    }
}

// Registers the kernel's modules; a fixture that derives from this first has them made with the framework
// that a later base initialises, and starts them with StartFramework.
struct KernelModulesFirst
{
    KernelModulesFirst() { CorvaFramework::RegisterKernelModules(); }
};

// Starts the modules of a framework already initialised; false when they did not start.
inline bool StartFramework(EngineHarness& harness)
{
    bool created = false;
    CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
        [&created]() -> Platform::Routine
        {
            co_await CorvaFramework::Framework::Instance().OnCreate();
            created = true;
        });
    return harness.RunUntil([&] { return created; }, 20);
}

class StartedKernelModules
{
public:
    explicit StartedKernelModules(EngineHarness& harness)
    {
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::Framework::Instance().OnInitialization();
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [this]() -> Platform::Routine
            {
                co_await CorvaFramework::Framework::Instance().OnCreate();
                m_Started = true;
            });
        harness.RunUntil([this] { return m_Started; }, 20);
    }
    ~StartedKernelModules()
    {
        CorvaFramework::Framework::Instance().Release();
        UnregisterKernelModules();
    }
    StartedKernelModules(const StartedKernelModules&) = delete;
    StartedKernelModules& operator=(const StartedKernelModules&) = delete;

private:
    bool m_Started = false;
};

} // namespace CorvaTest
