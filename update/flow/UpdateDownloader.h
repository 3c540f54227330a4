#pragma once
// Fetches a list of files, each by its full address and expected length, through the download engine,
// and reports progress through one callback: the fraction of finished tasks (fetched or failed), from 0
// to 1, ending with exactly one report of 1 once every task has finished. The caller owns it through a
// std::shared_ptr (the engine holds it while fetching). The events and OnProcess run on the download
// engine's threads, one at a time under the object's lock (re-entrant, so OnProcess may read Process),
// so no report can follow the final 1.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/download/DownloadTask.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

class UpdateDownloader : public CorvaFramework::IDownloadEventHandler,
                         public std::enable_shared_from_this<UpdateDownloader>
{
public:
    using ProcessCall = std::function<void(float)>;

    // Tasks of the running Start that have finished either way.
    int32_t Process() const;
    // Set before Start.
    void SetOnProcess(ProcessCall onProcess);
    // Sets the task of `url` to `len`, replacing an existing one in its place.
    void AddTask(const std::string& url, int64_t len);
    size_t TaskCount() const;

    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;

    // Queues every task in the order added, numbered from 0, from its one address, 3 tries each, kept in
    // memory only. With no task nothing is queued and no report follows.
    virtual void Start();
    // Reports completion (1).
    virtual void End();

private:
    void Finished(int64_t taskID);
    void Report(float fraction);

    mutable std::recursive_mutex m_Lock;
    int32_t m_Process = 0;
    ProcessCall m_OnProcess;
    Platform::Runtime::OrderedDictionary<std::string, int64_t> m_Task;
    // Per task id of the running Start: finished already (a second event for it counts nothing).
    std::vector<bool> m_Finished;
    bool m_Ended = false;
};

} // namespace CorvaGame
