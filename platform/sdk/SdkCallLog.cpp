/*
 * Keeps one process-wide list of calls behind a mutex, in the order in which Record gets the lock.
 * Readers receive copies, so later calls or a Clear do not disturb what they hold.
 */
#include "platform/sdk/SdkCallLog.h"

#include <cstdint>
#include <mutex>

#include "platform/runtime/NumberText.h"

namespace Platform::Sdk
{

namespace
{

struct LogState
{
    std::mutex lock;
    std::vector<SdkCall> calls;
};

LogState& State()
{
    static LogState state;
    return state;
}

} // namespace

std::string SdkCall::ToString() const
{
    // With sdk "Share", method "M" and args "a" and "b" this gives "Share.M(a,b)". Commas inside
    // an argument are not escaped; compare SdkCall values where that matters.
    std::string line = sdk + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i)
    {
        line += (i == 0 ? "" : ",") + args[i];
    }
    return line + ")";
}

void SdkCallLog::Record(std::string sdk, std::string method, std::vector<std::string> args)
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.calls.push_back({std::move(sdk), std::move(method), std::move(args)});
}

std::vector<SdkCall> SdkCallLog::Calls()
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.calls;
}

std::vector<std::string> SdkCallLog::Lines()
{
    std::vector<std::string> lines;
    // Calls() takes the lock and returns a copy, so the formatting runs unlocked. Holding the lock
    // here as well would deadlock.
    for (const SdkCall& call : Calls())
    {
        lines.push_back(call.ToString());
    }
    return lines;
}

void SdkCallLog::Clear()
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.calls.clear();
}

std::string SdkArg(double value)
{
    return Runtime::ToString(value);
}

std::string SdkArg(int64_t value)
{
    return Runtime::ToString(value);
}

} // namespace Platform::Sdk
