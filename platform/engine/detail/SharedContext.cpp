#include "platform/engine/detail/SharedContext.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Platform::Engine::detail
{

namespace
{
std::mutex g_contextMutex;
std::shared_ptr<const SharedContext> g_context;
// Moves on every publication, so a thread's remembered clock is known to be stale.
std::atomic<std::uint64_t> g_generation{0};
// The publishing thread's clock, read without the lock: the engine's own thread reads the clocks
// many times a frame.
thread_local const ClockSource* t_clock = nullptr;
thread_local std::uint64_t t_generation = 0;
} // namespace

std::shared_ptr<const SharedContext> CurrentSharedContext()
{
    std::lock_guard lock(g_contextMutex);
    return g_context;
}

const ClockSource* OwnThreadClock() noexcept
{
    return t_clock != nullptr && t_generation == g_generation.load(std::memory_order_acquire) ? t_clock
                                                                                              : nullptr;
}

void PublishSharedContext(std::shared_ptr<const SharedContext> context)
{
    std::lock_guard lock(g_contextMutex);
    t_clock = context ? context->clock.get() : nullptr;
    g_context = std::move(context);
    t_generation = g_generation.fetch_add(1, std::memory_order_acq_rel) + 1;
}

} // namespace Platform::Engine::detail
