#pragma once
// The log line of one call site that refuses a value a peer sent (a tile off the map, an unknown id, a
// count past a cap): the first is written at once, later ones at most once a second of the engine's
// timer tick, and the one written then tells how many were left out since the last. Such a line has
// no stack (it would show our code, not the sender's data), and a line held back is never formatted,
// so that a flood costs a counter per value. Declare one per call site as a function-local static:
//     static ReceivedValueLine s_offMap;
//     s_offMap.Error("MoveNtf: ({0},{1}) is outside the map", x, y);
// Any thread; CDebug::ResetForTests forgets what every call site has written.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/log/CDebug.h"

namespace CorvaFramework
{

class ReceivedValueLine
{
public:
    static constexpr int64_t kIntervalMs = 1000;

    ReceivedValueLine() = default;
    ReceivedValueLine(const ReceivedValueLine&) = delete;
    ReceivedValueLine& operator=(const ReceivedValueLine&) = delete;

    template <class... A> void Error(std::string_view format, const A&... args)
    {
        Write(LogKind::Error, format, args...);
    }
    template <class... A> void Warning(std::string_view format, const A&... args)
    {
        Write(LogKind::Warning, format, args...);
    }
    // A test-level line (CDebug::Test): written only while CDebug::IsTestState is set.
    template <class... A> void Test(std::string_view format, const A&... args)
    {
        if (CDebug::IsTestState.load(std::memory_order_relaxed))
        {
            Write(LogKind::Log, format, args...);
        }
    }

    // Lines held back since the last one written.
    uint64_t LeftOut() const { return m_LeftOut.load(std::memory_order_relaxed); }

    // Every call site starts again as if it had written nothing (CDebug::ResetForTests calls this).
    static void ForgetAll();

private:
    template <class... A> void Write(LogKind kind, std::string_view format, const A&... args)
    {
        uint64_t leftOut = 0;
        if (!CDebug::Writes(kind) || !Due(leftOut))
        {
            return;
        }
        if constexpr (sizeof...(A) == 0)
        {
            Emit(kind, std::string(format), leftOut);
        }
        else
        {
            Emit(kind, FormatLogText(format, args...), leftOut);
        }
    }
    // True when a line is due now; then `leftOut` is the count held back since the last one.
    bool Due(uint64_t& leftOut);
    static void Emit(LogKind kind, std::string text, uint64_t leftOut);

    static constexpr int64_t kNever = INT64_MIN;
    std::atomic<int64_t> m_LastLineMs{kNever};
    std::atomic<uint64_t> m_LeftOut{0};
    // The ForgetAll generation the two above belong to.
    std::atomic<uint64_t> m_Generation{0};
};

} // namespace CorvaFramework
