#pragma once
// The window progress of an update downloader's run of files: each file's own progress (from the bytes
// received against its listed length while the engine reports none), the pass part's progress (all bytes
// received against all listed; nothing listed counts as 1 byte), the file's label, and the "done/total"
// counter as files finish. Main thread only, like the window: the engine's reports are handed over first.

#include <cstdint>
#include <string>
#include <vector>

namespace CorvaGame
{

class DownloadProgressReporter
{
public:
    struct Rules
    {
        // A file's label carries its number while the window shows no counter; else it is only named.
        bool NumberedLabels = true;
        // A failed file shows the counter even once the window has shown it has none.
        bool CounterOnFailure = false;
        // A file whose bytes came but did not pass their check moves the counter on the window too.
        bool CounterWhenRefused = true;
        // When a finished file puts the window's file bar back to 0 (else the bar keeps the file's last
        // value): after the counter once its bytes arrived, before the counter once they arrived, or before
        // the counter once they passed their check.
        enum class BarReset
        {
            None,
            AfterCounterOnArrival,
            BeforeCounterOnArrival,
            BeforeCounterWhenFetched,
        };
        BarReset ClearValue = BarReset::None;
    };

    explicit DownloadProgressReporter(Rules rules) : m_Rules(rules) {}

    // A new run: no files, no bytes received and none listed (the counter stays until Begin).
    void Clear();
    // The run's files, by index, with their listed lengths (a negative one counts 0); all remain.
    void Begin(const std::vector<int64_t>& listedLengths);
    // One report of the engine on the file at `index`; for an index outside the run only the bytes
    // count. Answers the file's progress in percent.
    int Received(int64_t index, int process, int bytes);
    // Shows the file's label and progress and the part's progress (all bytes received of all listed).
    void Show(const std::string& file, int percent, int part);
    // One file has finished either way: it no longer remains, and the counter moves on. `arrived`: its
    // bytes came (checked or not), as against a fetch that failed; a counter the window lacks is
    // learnt only from an arrival.
    void Finished(bool fetched) { Finished(fetched, fetched); }
    void Finished(bool fetched, bool arrived);
    // Whether the window shows the counter (a numbered label stands in for it where not).
    void SetCounterShown(bool shown) { m_CounterShown = shown; }
    int32_t Remaining() const { return m_Remaining; }

private:
    const Rules m_Rules;
    std::vector<int64_t> m_Listed;
    std::vector<int64_t> m_Received;
    int64_t m_TotalListed = 0;
    int64_t m_TotalReceived = 0;
    int32_t m_Total = 0;
    int32_t m_Remaining = 0;
    bool m_CounterShown = true;
};

} // namespace CorvaGame
