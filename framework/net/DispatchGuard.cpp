/*
 * Runs one received package through the router and turns each outcome into a result, counters and
 * a rate-limited log line. Exceptions derived from WireReadError count as malformed bodies and
 * also reach the class-wide observer; other exceptions count as handler failures. Report asks Due
 * whether a line may be written now, and Due keeps its answer in a fixed table of recent failures.
 * Counts held back there or for lack of a slot come out with a later line. Nothing here locks, so
 * the table, the counters and the observer rely on single-threaded use.
 */
#include "framework/net/DispatchGuard.h"

#include <exception>
#include <typeinfo>
#include <utility>

#include "framework/base/TypeName.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/net/ProtocolRouter.h"
#include "framework/net/WireReader.h"

namespace CorvaFramework
{

namespace
{

DispatchGuard::MalformedObserver& Observer()
{
    static DispatchGuard::MalformedObserver observer;
    return observer;
}

void TellMalformed(uint16_t moudleid, uint16_t protocolid)
{
    // A copy: the observer may install another one.
    const DispatchGuard::MalformedObserver observer = Observer();
    if (!observer)
    {
        return;
    }
    // This runs inside Dispatch's catch block, whose sibling handlers would not catch a new
    // exception, so an observer's error has to be stopped here.
    try
    {
        observer(moudleid, protocolid);
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("dispatch: the observer of a dropped body ({0},{1}) failed: {2}", moudleid,
                         protocolid, e.what());
    }
}

} // namespace

void DispatchGuard::SetMalformedObserver(MalformedObserver observer)
{
    Observer() = std::move(observer);
}

bool DispatchGuard::Dispatch(PackagePtr& package, uint16_t moudleid, uint16_t protocolid)
{
    const bool handled = Dispatch(*package, moudleid, protocolid);
    package.reset();
    return handled;
}

bool DispatchGuard::Dispatch(ProtocolPackage& package, uint16_t moudleid, uint16_t protocolid)
{
    bool handled = false;
    try
    {
        if (ProtocolRouter::Instance().Dispatch(&package))
        {
            handled = true;
            m_MalformedRun = 0;
        }
        else
        {
            Report(moudleid, protocolid, Failure::Refused, {}, {});
        }
    }
    catch (const WireReadError& e)
    {
        // Dropped: the handler never saw it.
        ++m_MalformedRun;
        ++m_MalformedTotal;
        Report(moudleid, protocolid, Failure::Malformed, FullTypeName(typeid(e)), e.what());
        TellMalformed(moudleid, protocolid);
    }
    catch (const std::exception& e)
    {
        // An error other than WireReadError ends the malformed run, just as a handled package
        // does.
        m_MalformedRun = 0;
        Report(moudleid, protocolid, Failure::Thrown, FullTypeName(typeid(e)), e.what());
    }
    catch (...)
    {
        // A handler may throw anything; the next package must still be dispatched.
        m_MalformedRun = 0;
        Report(moudleid, protocolid, Failure::Thrown, "unknown exception", "not derived from std::exception");
    }
    return handled;
}

// Counts still held back are discarded without a line; the observer stays installed.
void DispatchGuard::Reset()
{
    m_Tracked = {};
    m_Untracked = 0;
    m_MalformedRun = 0;
    m_MalformedTotal = 0;
}

bool DispatchGuard::Due(uint16_t moudleid, uint16_t protocolid, Failure kind, uint64_t& repeats)
{
    const int64_t now = NetNowMs();
    Tracked* free = nullptr;
    for (Tracked& tracked : m_Tracked)
    {
        if (tracked.used && tracked.moudleid == moudleid && tracked.protocolid == protocolid &&
            tracked.kind == kind)
        {
            // With a line at 5000 ms, failures at 5200 and 5900 are held back; one at 6000 is due
            // and reports 2 repeats.
            if (now - tracked.lastLineMs < kLineIntervalMs)
            {
                ++tracked.repeats;
                return false;
            }
            repeats = tracked.repeats;
            tracked.repeats = 0;
            tracked.lastLineMs = now;
            return true;
        }
        // A slot whose failure has had its line and gone quiet for a whole interval can be taken again.
        if (free == nullptr &&
            (!tracked.used || (tracked.repeats == 0 && now - tracked.lastLineMs >= kLineIntervalMs)))
        {
            // The search continues after finding a free slot, because a later one may already
            // track this failure. Slots with unreported repeats are not reused, which would lose
            // their count.
            free = &tracked;
        }
    }
    if (free == nullptr)
    {
        // All slots are busy, so the failure adds only to a shared total without its ids.
        ++m_Untracked;
        return false;
    }
    *free = Tracked{moudleid, protocolid, kind, true, now, 0};
    repeats = 0;
    return true;
}

void DispatchGuard::Report(uint16_t moudleid, uint16_t protocolid, Failure kind, const std::string& typeName,
                           const std::string& what)
{
    uint64_t repeats = 0;
    if (!Due(moudleid, protocolid, kind, repeats))
    {
        return;
    }
    // Taken only once a line is due; clearing it before the check above would lose the count.
    const uint64_t untracked = std::exchange(m_Untracked, 0);
    if (repeats > 0 || untracked > 0)
    {
        CDebug::LogWarning("dispatch: {0} more of the next line since its last ({1},{2}), {3} other failures "
                           "not written",
                           repeats, moudleid, protocolid, untracked);
    }
    if (kind == Failure::Refused)
    {
        CDebug::Log("Processing received errors");
        return;
    }
    const std::string line = FormatLogText("{0} : {1} --{2},{3}\n", typeName, what, moudleid, protocolid);
    if (kind == Failure::Malformed)
    {
        // A body that does not decode is the sender's data: our stack says nothing about it.
        CDebug::LogReceived(LogKind::Error, line);
        return;
    }
    // A handler that threw is our own fault: the line carries its stack trace; the text ends at the ids.
    CDebug::LogError(line);
}

} // namespace CorvaFramework
