#include "framework/download/WWWUtility.h"

#include "framework/download/HttpTransfer.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

void WWWUtility::WWWTask::Check()
{
    if (Request)
    {
        return;
    }
    try
    {
        // Without an engine cache, the version and hash kinds are plain downloads checked by CRC.
        Request = std::make_unique<WWWRequest>(Url, Type == OPType::NOR ? std::nullopt : std::optional<uint32_t>(CRC));
    }
    catch (const std::exception& error)
    {
        CDebug::LogException(HttpTransfer::LogAddress(Url), error);
    }
}

void WWWUtility::WWWTask::Reset()
{
    Type = OPType::NOR;
    Url.clear();
    CallBack.clear();
    Version = 0;
    CRC = 0;
    Hash = {};
    Finished = false;
    Request.reset();
}

void WWWUtility::WWWTask::Release()
{
    CallBack.clear();
    Request.reset();
}

void WWWUtility::OnAwake()
{
    m_LastUpdateTime = static_cast<float>(Platform::Engine::Time::RealtimeSinceStartup());
    StartRoutine([this] { return OnProcess(); });
}

WWWUtility::WWWTask* WWWUtility::Find(const std::string& url)
{
    for (size_t i = 0; i < m_TaskKeys.size(); ++i)
    {
        if (m_TaskKeys[i] == url && !m_Tasks[i]->Finished)
        {
            return m_Tasks[i].get();
        }
    }
    return nullptr;
}

WWWUtility::WWWTask& WWWUtility::Open(const std::string& url, OnLoadDataCall call)
{
    std::unique_ptr<WWWTask> task;
    if (!m_TaskPool.empty())
    {
        task = std::move(m_TaskPool.back());
        m_TaskPool.pop_back();
    }
    else
    {
        task = std::make_unique<WWWTask>();
    }
    task->Initialization();
    task->Url = url;
    task->CallBack.push_back(std::move(call));
    m_Tasks.push_back(std::move(task));
    m_TaskKeys.push_back(url);
    return *m_Tasks.back();
}

WWWUtility::WWWTask* WWWUtility::Add(const std::string& url, OnLoadDataCall call)
{
    // An open task of the address takes the callback and keeps its kind.
    if (WWWTask* open = Find(url))
    {
        open->CallBack.push_back(std::move(call));
        return nullptr;
    }
    return &Open(url, std::move(call));
}

void WWWUtility::AddRequest(const std::string& url, OnLoadDataCall call)
{
    Add(url, std::move(call));
}

void WWWUtility::AddRequest(const std::string& url, int version, OnLoadDataCall call, uint32_t crc)
{
    if (WWWTask* task = Add(url, std::move(call)))
    {
        task->Type = WWWTask::OPType::VC;
        task->Version = version;
        task->CRC = crc;
    }
}

void WWWUtility::AddRequest(const std::string& url, const std::array<uint32_t, 4>& hash, OnLoadDataCall call,
                            uint32_t crc)
{
    if (WWWTask* task = Add(url, std::move(call)))
    {
        task->Type = WWWTask::OPType::HC;
        task->Hash = hash;
        task->CRC = crc;
    }
}

Platform::Routine WWWUtility::OnProcess()
{
    while (true)
    {
        if (m_Tasks.empty())
        {
            co_await Platform::NextFrame{};
            continue;
        }
        m_LastUpdateTime += Platform::Engine::Time::UnscaledDeltaTime();
        if (m_LastUpdateTime < IntervalTime)
        {
            co_await Platform::NextFrame{};
            continue;
        }
        m_LastUpdateTime = 0;
        HandlingPass();
        co_await Platform::NextFrame{};
    }
}

void WWWUtility::HandlingPass()
{
    m_TempKeyIterators.clear();
    // Callbacks may add tasks: walk by index over the tasks open when the pass began.
    const size_t count = m_Tasks.size();
    for (size_t i = 0; i < count; ++i)
    {
        WWWTask& task = *m_Tasks[i];
        task.Check();
        if (!task.Request)
        {
            continue; // it failed to start; the next pass starts it again
        }
        if (task.Request->IsDone())
        {
            task.Finished = true;
            const auto calls = task.CallBack;
            const std::string url = task.Url;
            const std::string error = task.Request->Error();
            for (const OnLoadDataCall& call : calls)
            {
                try
                {
                    call(url, error.empty() ? &m_Tasks[i]->Request->Bytes() : nullptr, error);
                }
                catch (const std::exception& failure)
                {
                    CDebug::LogException(failure);
                }
            }
            m_TempKeyIterators.push_back(i);
            if (!error.empty())
            {
                continue;
            }
        }
        // Bounds the downloads running at once; a failed task does not count here.
        if (static_cast<int>(i) > ProfilerModule::FileBCRefValue())
        {
            break;
        }
    }
    for (size_t k = m_TempKeyIterators.size(); k-- > 0;)
    {
        const size_t i = m_TempKeyIterators[k];
        std::unique_ptr<WWWTask> task = std::move(m_Tasks[i]);
        m_Tasks.erase(m_Tasks.begin() + static_cast<std::ptrdiff_t>(i));
        m_TaskKeys.erase(m_TaskKeys.begin() + static_cast<std::ptrdiff_t>(i));
        task->Reset();
        if (m_TaskPool.size() < PoolLimit)
        {
            m_TaskPool.push_back(std::move(task));
        }
    }
}

size_t WWWUtility::StartedCount() const
{
    size_t count = 0;
    for (const auto& task : m_Tasks)
    {
        count += task->Request ? 1 : 0;
    }
    return count;
}

bool WWWUtility::WaitForStarted(std::chrono::milliseconds timeout)
{
    for (const auto& task : m_Tasks)
    {
        if (task->Request && !task->Request->WaitDone(timeout))
        {
            return false;
        }
    }
    return true;
}

void WWWQueue::Begin(std::function<void(WWWQueue&)> _endCall)
{
    m_EndCall = std::move(_endCall);
    m_Answered = 0;
    WWWUtility* utility = WWWUtility::Instance();
    if (utility == nullptr)
    {
        return;
    }
    for (const std::string& url : m_Queue)
    {
        utility->AddRequest(url, [this](const std::string& u, const std::vector<uint8_t>* bytes,
                                        const std::string& error) { OnLoadDataCall(u, bytes, error); });
    }
}

void WWWQueue::OnLoadDataCall(const std::string& url, const std::vector<uint8_t>* bytes, const std::string& error)
{
    if (!error.empty())
    {
        CDebug::LogError("{0} : {1}", HttpTransfer::LogAddress(url), error);
    }
    m_Results[url] = bytes != nullptr ? std::optional<std::vector<uint8_t>>(*bytes) : std::nullopt;
    ++m_Answered;
    if (m_Answered == m_Queue.size() && m_EndCall)
    {
        m_EndCall(*this);
    }
}

const std::vector<uint8_t>* WWWQueue::Get(const std::string& url) const
{
    const auto found = m_Results.find(url);
    return found != m_Results.end() && found->second ? &*found->second : nullptr;
}

void WWWQueue::Clear()
{
    m_Results.clear();
    m_Queue.clear();
    m_Answered = 0;
}

} // namespace CorvaFramework
