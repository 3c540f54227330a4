#pragma once
// Deciphers bundle bytes off the main thread and hands the results back on the main thread. The worker
// waits on a condition variable for tasks, pauses the profiler's file interval between two, and Exit
// stops and joins it. Tasks and results have a lock each, never held together.
// Start and Exit are not the empty hooks of the original: this class owns its std::thread, which nobody
// else starts and which must be joined before the instance goes, so Start runs it and Exit joins it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/Singleton.h"

namespace CorvaFramework
{

class BundleUnPackThreadHandle : public Singleton<BundleUnPackThreadHandle>
{
public:
    using Bytes = std::optional<std::vector<uint8_t>>;
    // (URL, plain bytes or none on failure).
    using CallBack = std::function<void(const std::string& url, const Bytes& bytes)>;

    BundleUnPackThreadHandle() = default;
    ~BundleUnPackThreadHandle();

    // False for an empty URL or no bytes. A URL already waiting gains the callback and is not queued again.
    bool AddTask(const std::string& url, std::vector<uint8_t> bytes, CallBack callBack);
    void Clear();
    // Starts the worker once.
    void Start();
    // Stops the worker and joins it; queued tasks stay until Clear.
    void Exit();
    // Main thread, once a frame: the oldest result to its callbacks.
    void OnDispatch();
    bool IsRunning() const;

private:
    void OnHandle();
    void HandleTasks();

    std::mutex m_TasksLock;
    std::deque<std::pair<std::string, std::vector<uint8_t>>> m_Tasks;
    std::mutex m_ResultsLock;
    std::deque<std::pair<std::string, Bytes>> m_Results;
    std::map<std::string, std::vector<CallBack>> m_CallBack;
    std::condition_variable m_ThreadEvent;
    bool m_IsExitThread = false;
    // Set to 0 when the worker loop ends.
    std::atomic<int> m_ThreadLastTick{0};
    std::thread m_Thread;
};

} // namespace CorvaFramework
