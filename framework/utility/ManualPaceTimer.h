#pragma once

#include "framework/utility/IPaceTimer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace CorvaFramework
{

// A deterministic IPaceTimer: time moves only by Advance, and every timer fires exactly when whole
// multiples of its interval have passed since it was added.
class ManualPaceTimer final : public IPaceTimer
{
public:
    bool AddRepeatTimer(const std::string& name, Callback callback, int millisecond) override;
    void DelTimer(const std::string& name) override;

    // Moves time on by `milliseconds`, calling each timer as it falls due, in the order of their due
    // times (equal times: in the order the timers were added).
    void Advance(int milliseconds);
    bool Has(const std::string& name) const;
    // The timer's interval; 0 when there is none of that name.
    int IntervalOf(const std::string& name) const;
    std::size_t Count() const { return m_Timers.size(); }
    // No timers, time 0.
    void Reset();

private:
    struct Entry
    {
        std::uint64_t order;
        std::string name;
        Callback callback;
        int interval;
        std::int64_t due;
    };

    const Entry* Find(const std::string& name) const;
    Entry* NextDue(std::int64_t until);

    std::vector<Entry> m_Timers;
    std::int64_t m_Now = 0;
    std::uint64_t m_NextOrder = 0;
};

} // namespace CorvaFramework
