#include "framework/log/ReceivedValueLine.h"

#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{
// Call sites are function-local statics that outlive a test case; a new generation makes each one start
// unwritten without a list of them.
std::atomic<uint64_t> g_Generation{0};
} // namespace

void ReceivedValueLine::ForgetAll()
{
    g_Generation.fetch_add(1, std::memory_order_acq_rel);
}

bool ReceivedValueLine::Due(uint64_t& leftOut)
{
    const uint64_t generation = g_Generation.load(std::memory_order_acquire);
    if (uint64_t seen = m_Generation.load(std::memory_order_acquire);
        seen != generation && m_Generation.compare_exchange_strong(seen, generation))
    {
        m_LastLineMs.store(kNever, std::memory_order_release);
        m_LeftOut.store(0, std::memory_order_relaxed);
    }
    const int64_t now = Platform::Engine::Time::TickCount();
    int64_t last = m_LastLineMs.load(std::memory_order_acquire);
    // A clock that went back (another engine's) counts as a whole interval passed.
    const bool quiet = last == kNever || now - last >= kIntervalMs || now < last;
    if (!quiet || !m_LastLineMs.compare_exchange_strong(last, now, std::memory_order_acq_rel))
    {
        // Within the interval, or another thread took this interval's line.
        m_LeftOut.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    leftOut = m_LeftOut.exchange(0, std::memory_order_relaxed);
    return true;
}

void ReceivedValueLine::Emit(LogKind kind, std::string text, uint64_t leftOut)
{
    if (leftOut > 0)
    {
        text.append(" [");
        text.append(std::to_string(leftOut));
        text.append(" more like this left out]");
    }
    CDebug::LogReceived(kind, text);
}

} // namespace CorvaFramework
