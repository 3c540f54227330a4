#include "framework/log/ReceivedValueLine.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "framework/text/Utf16.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{
// Call sites are function-local statics that outlive a test case; a new generation makes each one start
// unwritten without a list of them.
std::atomic<uint64_t> g_Generation{0};

std::string CountText(uint64_t leftOut)
{
    return "[" + std::to_string(leftOut) + " more like this left out]";
}
} // namespace

// The sites that hold a count. Lock order: the registry, then a site; a site never takes the registry
// while it holds its own lock.
struct ReceivedValueLine::Registry
{
    std::mutex lock;
    std::vector<ReceivedValueLine*> held;

    // Never destroyed: function-local sites leave it from their destructors at exit.
    static Registry& Instance()
    {
        static Registry* registry = new Registry();
        return *registry;
    }
};

ReceivedValueLine::~ReceivedValueLine()
{
    Registry& registry = Registry::Instance();
    std::lock_guard<std::mutex> guard(registry.lock);
    std::erase(registry.held, this);
}

uint64_t ReceivedValueLine::LeftOut() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Generation == g_Generation.load(std::memory_order_acquire) ? m_LeftOut : 0;
}

void ReceivedValueLine::ForgetAll()
{
    Registry& registry = Registry::Instance();
    std::lock_guard<std::mutex> guard(registry.lock);
    g_Generation.fetch_add(1, std::memory_order_acq_rel);
    for (ReceivedValueLine* site : registry.held)
    {
        std::lock_guard<std::mutex> siteGuard(site->m_Lock);
        site->m_Listed = false;
    }
    registry.held.clear();
}

void ReceivedValueLine::Renew()
{
    const uint64_t generation = g_Generation.load(std::memory_order_acquire);
    if (m_Generation == generation)
    {
        return;
    }
    m_Generation = generation;
    m_LastLineMs = kNever;
    m_WindowStartMs = kNever;
    m_LinesInWindow = 0;
    m_HasKey = false;
    m_LeftOut = 0;
    m_Context.clear();
}

bool ReceivedValueLine::Due(LogKind kind, const uint64_t* key, uint64_t& leftOut)
{
    const int64_t now = Platform::Engine::Time::TickCount();
    bool list = false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        Renew();
        // A clock that went back (another engine's) counts as a whole interval passed.
        const auto passed = [now](int64_t since)
        { return since == kNever || now < since || now - since >= kIntervalMs; };
        if (passed(m_WindowStartMs))
        {
            m_WindowStartMs = now;
            m_LinesInWindow = 0;
        }
        const bool newKey = key != nullptr && (!m_HasKey || *key != m_LastKey);
        if (passed(m_LastLineMs) || (newKey && m_LinesInWindow < kKeyedLinesPerInterval))
        {
            m_LastLineMs = now;
            ++m_LinesInWindow;
            if (key != nullptr)
            {
                m_HasKey = true;
                m_LastKey = *key;
            }
            leftOut = std::exchange(m_LeftOut, 0);
            return true;
        }
        ++m_LeftOut;
        m_HeldKind = kind;
        list = !std::exchange(m_Listed, true);
    }
    if (list)
    {
        Registry& registry = Registry::Instance();
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.held.push_back(this);
    }
    return false;
}

void ReceivedValueLine::Emit(LogKind kind, std::string text, uint64_t leftOut)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Context.assign(text, 0, Utf16::PrefixBytes(text, kContextBytes));
    }
    if (leftOut > 0)
    {
        text.append(" ");
        text.append(CountText(leftOut));
    }
    CDebug::LogReceived(kind, text);
}

bool ReceivedValueLine::TakeCount(int64_t now, bool all, Told& told)
{
    if (m_LeftOut == 0 ||
        (!all && m_LastLineMs != kNever && now >= m_LastLineMs && now - m_LastLineMs < kIntervalMs))
    {
        return false;
    }
    told.kind = m_HeldKind;
    told.text = CountText(std::exchange(m_LeftOut, 0)) + " since: " + m_Context;
    // The count stands for a line of this interval; a refusal right after it is held again.
    m_LastLineMs = now;
    ++m_LinesInWindow;
    return true;
}

void ReceivedValueLine::Tell(bool all)
{
    const int64_t now = Platform::Engine::Time::TickCount();
    std::vector<Told> lines;
    {
        Registry& registry = Registry::Instance();
        std::lock_guard<std::mutex> guard(registry.lock);
        std::erase_if(registry.held,
                      [&](ReceivedValueLine* site)
                      {
                          std::lock_guard<std::mutex> siteGuard(site->m_Lock);
                          site->Renew();
                          Told told;
                          if (site->TakeCount(now, all, told))
                          {
                              lines.push_back(std::move(told));
                          }
                          // Kept while its count waits for its second.
                          site->m_Listed = site->m_LeftOut > 0;
                          return !site->m_Listed;
                      });
    }
    // Written without a lock held: the console may log again.
    for (const Told& line : lines)
    {
        if (CDebug::Writes(line.kind))
        {
            CDebug::LogReceived(line.kind, line.text);
        }
    }
}

void ReceivedValueLine::TellDue()
{
    Tell(false);
}

void ReceivedValueLine::TellAll()
{
    Tell(true);
}

} // namespace CorvaFramework
