#include "update/IOemUpdateDownloader.h"

#include <utility>

namespace CorvaGame
{

namespace
{

// Takes the end call out first, so it runs once even when it starts the next run.
void EndOnce(std::function<void()>& endCall, bool& started, bool& canFetch)
{
    std::function<void()> call = std::move(endCall);
    endCall = nullptr;
    started = false;
    canFetch = false;
    if (call)
    {
        call();
    }
}

} // namespace

void NoOemUpdateDownloader::Start(std::function<void()> endCall)
{
    if (m_Started)
    {
        return;
    }
    m_Started = true;
    m_EndCall = std::move(endCall);
    EndWhenBoth();
}

void NoOemUpdateDownloader::StartDownLoadOemFiles()
{
    m_CanFetch = true;
    EndWhenBoth();
}

void NoOemUpdateDownloader::EndWhenBoth()
{
    if (m_Started && m_CanFetch)
    {
        EndOnce(m_EndCall, m_Started, m_CanFetch);
    }
}

} // namespace CorvaGame
