#include "framework/utility/PaceTimer.h"

#include "framework/base/ClassState.h"
#include "framework/utility/ManualPaceTimer.h"

namespace CorvaFramework
{

namespace
{

// Trivially destructible, so holders destroyed during the program's exit still find a timer.
IPaceTimer* g_installed = nullptr;

void RegisterReset()
{
    static const bool registered = []
    {
        ClassState::Register(
            []
            {
                g_installed = nullptr;
                PaceTimer::Manual().Reset();
            });
        return true;
    }();
    (void)registered;
}

} // namespace

ManualPaceTimer& PaceTimer::Manual()
{
    // Never destroyed, for the same reason.
    static ManualPaceTimer* const manual = new ManualPaceTimer();
    return *manual;
}

IPaceTimer& PaceTimer::Current()
{
    RegisterReset();
    return g_installed != nullptr ? *g_installed : Manual();
}

void PaceTimer::Install(IPaceTimer* timer)
{
    RegisterReset();
    g_installed = timer;
}

} // namespace CorvaFramework
