#pragma once
// What the pools per resource key (model objects, the model pool, the clip pool) share: the callbacks of
// creations that wait for their load, kept under the creation id, and the clearing of every pool that
// releases idle entries and keeps those in use. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/log/CDebug.h"
#include "framework/resource/ResourceUtility.h"

namespace CorvaFramework
{

template <class Call> class PendingCalls
{
public:
    // Draws a fresh creation id and keeps the given callbacks under it.
    uint64_t Add(Call resumeCall, Call suspendCall)
    {
        const uint64_t id = ResourceUtility::NewCreationId();
        if (resumeCall)
        {
            m_TempResumeCall[id] = std::move(resumeCall);
        }
        if (suspendCall)
        {
            m_TempSuspendCall[id] = std::move(suspendCall);
        }
        return id;
    }
    // The callback waiting under the id, taken out; empty when there is none.
    Call TakeResume(uint64_t id) { return Take(m_TempResumeCall, id); }
    Call TakeSuspend(uint64_t id) { return Take(m_TempSuspendCall, id); }
    void Cancel(uint64_t id)
    {
        m_TempResumeCall.erase(id);
        m_TempSuspendCall.erase(id);
    }
    void Clear()
    {
        m_TempResumeCall.clear();
        m_TempSuspendCall.clear();
    }
    std::size_t ResumeCount() const { return m_TempResumeCall.size(); }

private:
    static Call Take(std::map<uint64_t, Call>& calls, uint64_t id)
    {
        auto found = calls.find(id);
        if (found == calls.end())
        {
            return Call();
        }
        Call call = std::move(found->second);
        calls.erase(found);
        return call;
    }

    std::map<uint64_t, Call> m_TempResumeCall;
    std::map<uint64_t, Call> m_TempSuspendCall;
};

template <class Entry> using KeyedPools = std::map<int32_t, std::vector<std::shared_ptr<Entry>>>;

// Walks each pool from its last entry to its first: idle entries are released and removed, each entry in
// use logs `busyLine` with its key and stays. Pools left empty lose their count and go afterwards, each
// with a test-mode trace.
template <class Entry, class IsIdle>
void ClearPools(KeyedPools<Entry>& pools, std::map<int32_t, int>& poolCounts, const char* busyLine, IsIdle isIdle)
{
    std::vector<int32_t> emptied;
    for (auto& [key, entries] : pools)
    {
        for (std::size_t i = entries.size(); i-- > 0;)
        {
            if (!isIdle(*entries[i]))
            {
                CDebug::Log(busyLine, key);
                continue;
            }
            // Copied: the entry is out of the list before its release runs.
            std::shared_ptr<Entry> entry = entries[i];
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            entry->Release();
        }
        if (entries.empty())
        {
            emptied.push_back(key);
        }
    }
    for (int32_t key : emptied)
    {
        pools.erase(key);
        poolCounts.erase(key);
        CDebug::Test("释放了 : {0}", key);
    }
}

} // namespace CorvaFramework
