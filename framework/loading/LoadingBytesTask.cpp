/*
 * Fetches a URL's bytes through the loading services and passes the answer, error text included,
 * to the stored callback before finishing.
 */
#include "framework/loading/LoadingBytesTask.h"

namespace CorvaFramework
{

void LoadingBytesTask::Set(const std::string& url, Call call)
{
    m_URL = url;
    m_Call = std::move(call);
    TotalCount = 1;
}

void LoadingBytesTask::OnExcute()
{
    IsRunning = true;
    // An empty URL sends no request: the callback gets empty bytes and an empty error, and the
    // task finishes without a step.
    if (m_URL.empty())
    {
        if (m_Call)
        {
            m_Call(m_URL, LoadedBytes(), std::string());
        }
        Finish();
        return;
    }
    LoadingServices::Current().RequestBytes(
        m_URL, Guard(
                   [this](const std::string& url, const LoadedBytes& bytes, const std::string& error)
                   {
                       Step();
                       if (m_Call)
                       {
                           m_Call(url, bytes, error);
                       }
                       // Set makes the total 1, so one answer is enough.
                       if (CurrentCount() >= TotalCount)
                       {
                           Finish();
                       }
                   }));
}

void LoadingBytesTask::OnReset()
{
    m_URL.clear();
    m_Call = nullptr;
}

} // namespace CorvaFramework
