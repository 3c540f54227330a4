#pragma once
// A count of results that other threads have handed to the main thread (queued callbacks, finished file
// reads and writes, deciphered bundles), with a wait for the next one. The main thread's own frame loop
// never waits on it; tests and tools that drive frames use it to wait for background work instead of
// polling the clock.

#include <chrono>
#include <cstdint>

namespace CorvaFramework
{

class MainThreadHandOver
{
public:
    // Any thread, after the result is queued.
    static void Notify();
    static std::uint64_t Count();
    // Until Count() exceeds `seen`, at most `timeout`; false when it did not.
    static bool WaitBeyond(std::uint64_t seen, std::chrono::milliseconds timeout);

    MainThreadHandOver() = delete;
};

} // namespace CorvaFramework
