#include "framework/config/ConfigThread.h"

#include <chrono>
#include <pthread.h>

#include "framework/log/CDebug.h"

namespace CorvaFramework
{

namespace
{

struct SharedProgress
{
    std::mutex lock;
    int32_t count = 0;
    float percent = 0.0f;
};

SharedProgress& Shared()
{
    static SharedProgress progress;
    return progress;
}

// The worker the current thread is (set by the worker itself, so it holds before its first handler call).
thread_local const ConfigThread* t_Worker = nullptr;

} // namespace

int32_t ConfigThread::Count()
{
    std::lock_guard guard(Shared().lock);
    return Shared().count;
}

float ConfigThread::CurPer()
{
    std::lock_guard guard(Shared().lock);
    return Shared().percent;
}

void ConfigThread::ResetProgress()
{
    std::lock_guard guard(Shared().lock);
    Shared().count = 0;
    Shared().percent = 0.0f;
}

ConfigThread::~ConfigThread()
{
    Exit();
}

void ConfigThread::Start(int64_t areaID, const std::string& /*dir*/, const std::string& saveDir,
                         TranslationProgress translationPersent,
                         const std::map<std::string, IDataPool*>& pools,
                         const std::vector<std::string>& files, bool extra, int32_t totalcount)
{
    Exit();
    m_LastAreaID = areaID;
    m_ThreadExit = false;
    m_Extra = extra;
    m_SaveDir = saveDir;
    m_TotalCount = totalcount;
    m_TranslationPersent = std::move(translationPersent);
    m_PoolInfos = pools;
    m_Files = files;
    m_ReadThread = std::thread([this] { OnThreadReadConfig(); });
}

void ConfigThread::Exit()
{
    {
        std::lock_guard guard(m_PauseLock);
        m_ThreadExit = true;
    }
    m_PauseEvent.notify_all();
    if (t_Worker == this)
    {
        // From the handler: the copies (the handler among them) stay until the worker has ended.
        return;
    }
    if (m_ReadThread.joinable())
    {
        m_ReadThread.join();
    }
    Finish();
}

void ConfigThread::Finish()
{
    m_TotalCount = 0;
    m_LastAreaID = -1;
    m_Extra = false;
    m_SaveDir.clear();
    m_TranslationPersent = nullptr;
    m_PoolInfos.clear();
    m_Files.clear();
    CDebug::Test("关闭配置数据读取线程");
}

void ConfigThread::OnThreadReadConfig()
{
    pthread_setname_np(pthread_self(), "ConfigThread");
    t_Worker = this;
    if (m_ThreadExit)
    {
        return;
    }
    if (m_Files.empty())
    {
        m_ThreadExit = true;
        Finish();
        return;
    }
    ConfigFileManager::TransFile pass;
    pass.saveDir = m_SaveDir.ends_with("/") ? m_SaveDir : m_SaveDir + "/";
    pass.extra = m_Extra;
    pass.areaId = m_LastAreaID;
    pass.writeTextForm = true;
    pass.timingLines = false;
    for (size_t i = 0; i < m_Files.size() && !m_ThreadExit; ++i)
    {
        ConfigFileManager::TransOneFile(m_Files[i], pass, m_PoolInfos);
        int32_t count = 0;
        float percent = 0.0f;
        {
            SharedProgress& shared = Shared();
            std::lock_guard guard(shared.lock);
            shared.count += 1;
            if (m_TranslationPersent)
            {
                shared.percent += (1.0f / static_cast<float>(m_TotalCount)) * 100.0f;
            }
            count = shared.count;
            percent = shared.percent;
        }
        if (m_TranslationPersent)
        {
            m_TranslationPersent(count, m_TotalCount, static_cast<int32_t>(percent),
                                 ConfigFileManager::ProgressName(m_Files, i));
        }
        std::unique_lock guard(m_PauseLock);
        m_PauseEvent.wait_for(guard, m_Pause, [this] { return m_ThreadExit.load(); });
    }
    if (m_ThreadExit)
    {
        return;
    }
    if (m_TranslationPersent)
    {
        m_TranslationPersent(Count(), m_TotalCount, static_cast<int32_t>(CurPer()), "");
    }
    // The worker's own end: the next Exit (or the destructor) joins the ended thread.
    m_ThreadExit = true;
    Finish();
}

} // namespace CorvaFramework
