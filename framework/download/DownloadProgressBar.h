#pragma once
// Shows a download's progress on a text stream: on a terminal one line redrawn in place
// ("name [#######.............]  35%"), elsewhere a plain line each time the percentage changes
// ("name 35%"). Safe to call from the download threads; the launcher drives it.

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "framework/download/DownloadTask.h"

namespace CorvaFramework
{

class DownloadProgressBar
{
public:
    static constexpr int BarWidth = 20;

    DownloadProgressBar(std::FILE* out, bool interactive) : m_Out(out), m_Interactive(interactive) {}
    // In place when `out` is a terminal.
    static std::unique_ptr<DownloadProgressBar> ForStream(std::FILE* out);

    // Percentages outside 0 to 100 are clamped; an unchanged one writes nothing.
    void Show(const std::string& name, int percent);
    // Ends the line with the outcome ("done" or "failed").
    void Finish(const std::string& name, bool succeeded);

    bool IsInteractive() const { return m_Interactive; }

private:
    void Draw(const std::string& name, int percent, const char* outcome);

    std::mutex m_Lock;
    std::FILE* m_Out;
    bool m_Interactive;
    std::string m_Name;
    int m_Percent = -1;
    size_t m_Drawn = 0;
};

// Forwards a task's callbacks to a progress bar, then to the handler it wraps (if any).
class ProgressBarHandler final : public IDownloadEventHandler
{
public:
    ProgressBarHandler(std::shared_ptr<DownloadProgressBar> bar, std::shared_ptr<IDownloadEventHandler> next = {})
        : m_Bar(std::move(bar)), m_Next(std::move(next))
    {
    }
    void OnDownloadProcess(int64_t taskID, const std::string& file, int process, int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file, const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;

private:
    std::shared_ptr<DownloadProgressBar> m_Bar;
    std::shared_ptr<IDownloadEventHandler> m_Next;
};

} // namespace CorvaFramework
