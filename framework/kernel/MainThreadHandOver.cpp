/*
 * Keeps one process-wide counter behind a mutex: Notify raises it and wakes the waiters, and
 * WaitBeyond sleeps until it passes a number the caller read earlier with Count.
 */
#include "framework/kernel/MainThreadHandOver.h"

#include <condition_variable>
#include <mutex>

namespace CorvaFramework
{

namespace
{

struct HandOverState
{
    std::mutex lock;
    std::condition_variable changed;
    std::uint64_t count = 0;
};

// Never reset: a count only grows, and a waiter compares against what it saw.
HandOverState& State()
{
    static HandOverState state;
    return state;
}

} // namespace

void MainThreadHandOver::Notify()
{
    HandOverState& state = State();
    {
        std::lock_guard guard(state.lock);
        ++state.count;
    }
    state.changed.notify_all();
}

std::uint64_t MainThreadHandOver::Count()
{
    HandOverState& state = State();
    std::lock_guard guard(state.lock);
    return state.count;
}

bool MainThreadHandOver::WaitBeyond(std::uint64_t seen, std::chrono::milliseconds timeout)
{
    HandOverState& state = State();
    std::unique_lock guard(state.lock);
    // The condition is tested before sleeping, so a Notify between Count and this call is not
    // lost: with seen 4 and count already 5 it returns true at once.
    return state.changed.wait_for(guard, timeout, [&] { return state.count > seen; });
}

} // namespace CorvaFramework
