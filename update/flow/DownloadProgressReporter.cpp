/*
 * Keeps the byte and file counts of one run and turns them into window updates. Begin sets the
 * totals, Received adds bytes and answers a percentage for the caller to pass to Show, and
 * Finished lowers the remaining count. Once m_CounterShown is false, labels carry numbers instead
 * where the rules allow it.
 */
#include "update/flow/DownloadProgressReporter.h"

#include <algorithm>

#include "update/flow/UpdateDownloadText.h"
#include "update/flow/UpdateManager.h"

namespace CorvaGame
{

void DownloadProgressReporter::Clear()
{
    m_Listed.clear();
    m_Received.clear();
    m_TotalListed = m_TotalReceived = 0;
}

void DownloadProgressReporter::Begin(const std::vector<int64_t>& listedLengths)
{
    m_Listed = listedLengths;
    m_Received.assign(listedLengths.size(), 0);
    m_TotalListed = 0;
    for (const int64_t length : listedLengths)
    {
        // Clamped so that a negative length cannot shrink the total: 100, -1 and 50 give 150.
        m_TotalListed += std::max<int64_t>(length, 0);
    }
    m_Total = m_Remaining = static_cast<int32_t>(listedLengths.size());
}

int DownloadProgressReporter::Received(int64_t index, int process, int bytes)
{
    m_TotalReceived += bytes;
    if (index < 0 || static_cast<size_t>(index) >= m_Received.size())
    {
        return process;
    }
    const auto at = static_cast<size_t>(index);
    m_Received[at] += bytes;
    return UpdateManager::FileProgress(process, m_Received[at], m_Listed[at]);
}

void DownloadProgressReporter::Show(const std::string& file, int percent, int part)
{
    UpdateManager& manager = UpdateManager::Instance();
    // Multiplied before dividing, because integer division drops the fraction: 150 of 600 bytes
    // gives 25, while 150 / 600 taken first would give 0.
    const int passPercent = static_cast<int>(m_TotalReceived * 100 / std::max<int64_t>(m_TotalListed, 1));
    const std::string label = !m_Rules.NumberedLabels || m_CounterShown
                                  ? UpdateManager::GetDisplayName(file)
                                  : manager.GetDisPlayNameAppendNumber(file, m_Total, m_Remaining);
    manager.SetProcessUI(label, percent, 100, part, passPercent);
}

void DownloadProgressReporter::Finished(bool fetched, bool arrived)
{
    // Lowered first so that the counter includes this file: of 5 files, the second to finish
    // leaves 3, and Counter gets 2 and 5.
    --m_Remaining;
    UpdateManager& manager = UpdateManager::Instance();
    using BarReset = Rules::BarReset;
    const auto clearBar = [&manager]
    { manager.ShowInWindow("UpdateUI.OnTaskValueChange", Platform::Runtime::Boxed(int32_t{0}), true); };
    if ((m_Rules.ClearValue == BarReset::BeforeCounterOnArrival && arrived) ||
        (m_Rules.ClearValue == BarReset::BeforeCounterWhenFetched && fetched))
    {
        clearBar();
    }
    // Without numbered labels nothing stands in for the counter, so it is always shown.
    const bool refused = arrived && !fetched;
    // Under the default rules, a window found to have no counter gets no further counter calls
    // from here.
    const bool show = (!m_Rules.NumberedLabels || m_CounterShown || (m_Rules.CounterOnFailure && !fetched)) &&
                      (m_Rules.CounterWhenRefused || !refused);
    if (show)
    {
        const std::string counter = UpdateDownloadText::Counter(m_Total - m_Remaining, m_Total);
        const bool shown =
            manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Platform::Runtime::Boxed(counter));
        if (!shown && arrived)
        {
            m_CounterShown = false;
        }
    }
    if (m_Rules.ClearValue == BarReset::AfterCounterOnArrival && arrived)
    {
        clearBar();
    }
}

} // namespace CorvaGame
