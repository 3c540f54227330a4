/*
 * Adapters here let one kernel service use another through a small interface or callback, and
 * ConnectKernelServices installs them. Each adapter looks its module up when called instead of
 * keeping a pointer, so it can be installed before the module exists and copes with its absence.
 */
#include "framework/app/KernelServices.h"

#include <memory>

#include "framework/kernel/AppServices.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/kernel/SimpleTimerModule.h"
#include "framework/kernel/TimerModule.h"
#include "framework/loading/LoadingModule.h"
#include "framework/net/NetHooks.h"
#include "framework/utility/PaceTimer.h"

namespace CorvaFramework
{

namespace
{
class SplashGuardOnSimpleTimer final : public ISplashGuardTimer
{
public:
    bool AddTimer(int key, std::function<void(int)> callback, int seconds) override
    {
        SimpleTimerModule* timer = Modules::SimpleTimer();
        // False also when there is no simple timer, so the caller can tell that no callback will
        // come.
        return timer != nullptr && timer->AddTimer(key, std::move(callback), seconds, TimerEventType::Once);
    }
};

class LoadingStateOfModule final : public ILoadingState
{
public:
    bool IsRunning() const override
    {
        LoadingModule* loading = Modules::Loading();
        return loading != nullptr && loading->IsRunning();
    }
};

// Paced values tick on the timer module while it exists; without it they do not tick.
class PaceOnTimerModule final : public IPaceTimer
{
public:
    bool AddRepeatTimer(const std::string& name, Callback callback, int millisecond) override
    {
        // The kernel is tested first, because Modules::Timer() is asked only while a module
        // manager exists.
        TimerModule* timer = Kernels::Modules() != nullptr ? Modules::Timer() : nullptr;
        return timer != nullptr &&
               timer->AddTimer(name, std::move(callback), millisecond, TimerEventType::Repeat);
    }
    void DelTimer(const std::string& name) noexcept override
    {
        // The function is noexcept, so an exception leaving it would end the process.
        try
        {
            if (Kernels::Modules() != nullptr)
            {
                if (TimerModule* timer = Modules::Timer())
                {
                    timer->DelTimer(name);
                }
            }
        }
        catch (...)
        {
            // Holders call this from their destructors.
        }
    }
};
} // namespace

void ConnectKernelServices()
{
    AppServices::Install(std::make_shared<SplashGuardOnSimpleTimer>());
    AppServices::Install(std::make_shared<LoadingStateOfModule>());
    MessageModule::SetBudgetSource(
        [] { return ProfilerModule::Instance().MessageBalanceConcurrencyReferenceValue(); });
    // Static because PaceTimer is given a bare pointer, which must stay valid after this function
    // returns; a repeated call installs the same object.
    static PaceOnTimerModule pace;
    PaceTimer::Install(&pace);
    NetHooks::Current().PostNotice = [](NetNotice notice, const std::vector<int32_t>& args) {
        // A notice raised while there is no kernel or no bus is dropped, not queued.
        if (Kernels::Modules() == nullptr)
        {
            return;
        }
        if (MessageModule* bus = Modules::Message())
        {
            // Each integer becomes its own boxed parameter in the same order: args {7, 2} is sent
            // as two parameters, not as one list.
            std::vector<Boxed> params(args.begin(), args.end());
            bus->Send(static_cast<int32_t>(notice), std::move(params));
        }
    };
}

} // namespace CorvaFramework
