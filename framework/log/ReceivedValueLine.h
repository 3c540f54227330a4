#pragma once
// The log line of one call site that refuses a value a peer sent (a tile off the map, an unknown id, a
// count past a cap): the first is written at once, later ones at most once a second of the engine's
// timer tick, and the one written then tells how many were left out since the last. Such a line has
// no stack (it would show our code, not the sender's data), and a line held back is never formatted,
// so that a flood costs a counter per value. Declare one per call site as a function-local static:
//     static ReceivedValueLine s_offMap;
//     s_offMap.Error("MoveNtf: ({0},{1}) is outside the map", x, y);
// A count still held when its second has passed is told without waiting for the site's next line
// (TellDue, on the log's frame flush), and every held count is told at a disconnect and at exit
// (TellAll), so the end of a burst is never lost. A keyed site (ErrorFor) writes a line at once for a
// key other than its last line's (a new bout), at most kKeyedLinesPerInterval a second.
// Any thread; CDebug::ResetForTests forgets what every call site has written.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "framework/log/CDebug.h"

namespace CorvaFramework
{

class ReceivedValueLine
{
public:
    static constexpr int64_t kIntervalMs = 1000;
    // New keys a keyed site writes within one interval; more are held and counted as repeats are.
    static constexpr int32_t kKeyedLinesPerInterval = 10;
    // How much of the site's last line a count told on its own repeats, so that it names its site.
    static constexpr std::size_t kContextBytes = 160;

    ReceivedValueLine() = default;
    ~ReceivedValueLine();
    ReceivedValueLine(const ReceivedValueLine&) = delete;
    ReceivedValueLine& operator=(const ReceivedValueLine&) = delete;

    template <class... A> void Error(std::string_view format, const A&... args)
    {
        Write(LogKind::Error, nullptr, format, args...);
    }
    template <class... A> void Warning(std::string_view format, const A&... args)
    {
        Write(LogKind::Warning, nullptr, format, args...);
    }
    // An error line per key: a key other than the last line's is due at once.
    template <class... A> void ErrorFor(uint64_t key, std::string_view format, const A&... args)
    {
        Write(LogKind::Error, &key, format, args...);
    }
    // A plain line per key, bounded as ErrorFor is: the per-object lines of valid traffic.
    template <class... A> void LogFor(uint64_t key, std::string_view format, const A&... args)
    {
        Write(LogKind::Log, &key, format, args...);
    }
    // A test-level line (CDebug::Test): written only while CDebug::IsTestState is set.
    template <class... A> void Test(std::string_view format, const A&... args)
    {
        if (CDebug::IsTestState.load(std::memory_order_relaxed))
        {
            Write(LogKind::Log, nullptr, format, args...);
        }
    }

    // Lines held back since the last one written.
    uint64_t LeftOut() const;

    // Every call site starts again as if it had written nothing (CDebug::ResetForTests calls this).
    static void ForgetAll();
    // Writes the count of every site whose second has passed since its last line ("[N more like this
    // left out] since: ..."), once a frame.
    static void TellDue();
    // Writes every held count at once: the connection that sent the values is gone, or the log closes.
    static void TellAll();

private:
    struct Told
    {
        LogKind kind;
        std::string text;
    };
    struct Registry;

    template <class... A>
    void Write(LogKind kind, const uint64_t* key, std::string_view format, const A&... args)
    {
        uint64_t leftOut = 0;
        if (!CDebug::Writes(kind) || !Due(kind, key, leftOut))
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
    bool Due(LogKind kind, const uint64_t* key, uint64_t& leftOut);
    void Emit(LogKind kind, std::string text, uint64_t leftOut);
    // Called with m_Lock held: a site of an older ForgetAll generation starts afresh.
    void Renew();
    // Called with m_Lock held: the held count as a line of its own when it is due (or `all`).
    bool TakeCount(int64_t now, bool all, Told& told);
    static void Tell(bool all);

    static constexpr int64_t kNever = INT64_MIN;
    mutable std::mutex m_Lock;
    int64_t m_LastLineMs = kNever;
    // The interval in which keyed lines are counted against the cap, and how many it had.
    int64_t m_WindowStartMs = kNever;
    int32_t m_LinesInWindow = 0;
    bool m_HasKey = false;
    uint64_t m_LastKey = 0;
    uint64_t m_LeftOut = 0;
    LogKind m_HeldKind = LogKind::Error;
    // The start of the last line written, for a count told on its own.
    std::string m_Context;
    // The site is in the registry of held counts.
    bool m_Listed = false;
    // The ForgetAll generation the state above belongs to.
    uint64_t m_Generation = 0;
};

} // namespace CorvaFramework
