/*
 * Counts connects that failed in a row and turns the count into a wait measured from the last
 * failure, on times the caller passes in.
 */
#include "game/net/ReconnectBackoff.h"

#include <algorithm>
#include <cstdint>

#include "framework/settings/DeploymentSettings.h"

namespace CorvaGame
{

// The bound is raised to the base through m_BaseMs, which works because the class declares
// m_BaseMs before m_MaxMs.
ReconnectBackoff::ReconnectBackoff(int64_t baseMs, int64_t maxMs)
    : m_BaseMs(std::max<int64_t>(baseMs, 1)), m_MaxMs(std::max(maxMs, m_BaseMs))
{
}

ReconnectBackoff ReconnectBackoff::FromSettings()
{
    using CorvaFramework::DeploymentSettings;
    return ReconnectBackoff(DeploymentSettings::GetPositive(BaseSetting, kDefaultBaseMs, kLimitMs),
                            DeploymentSettings::GetPositive(MaxSetting, kDefaultMaxMs, kLimitMs));
}

void ReconnectBackoff::OnConnectFailed(int64_t nowMs)
{
    if (m_Failures < INT32_MAX)
    {
        ++m_Failures;
    }
    m_LastFailureMs = nowMs;
}

int64_t ReconnectBackoff::DelayMs() const
{
    if (m_Failures == 0)
    {
        return 0;
    }
    int64_t delay = m_BaseMs;
    // With base 2000 and bound 30000, the fifth failure reaches 32000 after four doublings and is
    // cut to 30000 below.
    for (int32_t i = 1; i < m_Failures && delay < m_MaxMs; ++i)
    {
        delay *= 2;
    }
    return std::min(delay, m_MaxMs);
}

int64_t ReconnectBackoff::WaitMs(int64_t nowMs) const
{
    const int64_t due = m_LastFailureMs + DelayMs();
    return m_Failures == 0 || nowMs >= due ? 0 : due - nowMs;
}

} // namespace CorvaGame
