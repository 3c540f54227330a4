#pragma once
// One worker of a conversion batch split over several threads ("ConfigThread"): it converts its own list
// of table sources with the conversion's per-file steps, and all workers of the batch count their files
// and percent together. Whoever starts a batch resets the shared count, divides the files and gives every
// worker the batch's total. The handler runs on the worker's thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/config/ConfigFileManager.h"

namespace CorvaFramework
{

class ConfigThread
{
public:
    ConfigThread() = default;
    ~ConfigThread();
    ConfigThread(const ConfigThread&) = delete;
    ConfigThread& operator=(const ConfigThread&) = delete;

    // The batch's files finished and percent reached by all workers together.
    static int32_t Count();
    static float CurPer();
    static void ResetProgress();

    // Copies the pools and files and starts the worker. `dir` is not used.
    void Start(int64_t areaID, const std::string& dir, const std::string& saveDir,
               TranslationProgress translationPersent, const std::map<std::string, IDataPool*>& pools,
               const std::vector<std::string>& files, bool extra, int32_t totalcount);
    // The worker stops before its next file. From another thread it has ended when this returns; from
    // the handler it ends when the handler returns, and the next Exit or the destruction waits for it.
    void Exit();
    // The pause after every file (1 ms), for the next Start; Exit cuts it short.
    void SetPause(std::chrono::milliseconds pause) { m_Pause = pause; }

private:
    void OnThreadReadConfig();
    // Drops the batch's values and the copies.
    void Finish();

    std::thread m_ReadThread;
    std::atomic<bool> m_ThreadExit{true};
    std::mutex m_PauseLock;
    std::condition_variable m_PauseEvent;
    std::chrono::milliseconds m_Pause{1};
    bool m_Extra = false;
    std::string m_SaveDir;
    int64_t m_LastAreaID = -1;
    int32_t m_TotalCount = 0;
    std::map<std::string, IDataPool*> m_PoolInfos;
    std::vector<std::string> m_Files;
    TranslationProgress m_TranslationPersent;
};

} // namespace CorvaFramework
