/*
 * Keeps one atomic flag that starts false; relaxed order suffices because the flag stands alone
 * and publishes no other data between threads.
 */
#include "framework/kernel/DebugMode.h"

#include <atomic>

#include "framework/base/ClassStatic.h"

namespace CorvaFramework::DebugMode
{

namespace
{
struct DebugModeTag;
std::atomic<bool>& Flag()
{
    return ClassStatic<std::atomic<bool>, DebugModeTag>([](std::atomic<bool>& flag) { flag = false; });
}
} // namespace

bool IsOn()
{
    return Flag().load(std::memory_order_relaxed);
}

void Set(bool on)
{
    Flag().store(on, std::memory_order_relaxed);
}

} // namespace CorvaFramework::DebugMode
