#include "update/flow/NothingToUpdate.h"

#include <utility>

#include "framework/log/CDebug.h"

namespace CorvaGame
{

void NothingToUpdate::Start(std::function<void()> endCall)
{
    if (m_Started)
    {
        return;
    }
    m_Started = true;
    m_EndCall = std::move(endCall);
    EndWhenBoth();
}

void NothingToUpdate::AllowFetch()
{
    m_CanFetch = true;
    EndWhenBoth();
}

void NothingToUpdate::EndWhenBoth()
{
    if (!m_Started || !m_CanFetch)
    {
        return;
    }
    if (!m_EndLine.empty())
    {
        CorvaFramework::CDebug::Log(m_EndLine);
    }
    // Taken out first, so it runs once even when it starts the next run.
    std::function<void()> call = std::move(m_EndCall);
    m_EndCall = nullptr;
    m_Started = false;
    m_CanFetch = false;
    if (call)
    {
        call();
    }
}

} // namespace CorvaGame
