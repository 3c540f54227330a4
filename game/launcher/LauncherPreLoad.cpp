#include "game/launcher/LauncherPreLoad.h"

#include <algorithm>

#include "framework/kernel/AppServices.h"

namespace CorvaGame
{

void LauncherPreLoad::AddLauncherPreLoadKey(int32_t key)
{
    if (key != 0 && std::find(m_Preloads.begin(), m_Preloads.end(), key) == m_Preloads.end())
    {
        m_Preloads.push_back(key);
    }
}

void LauncherPreLoad::Run(std::function<void()> endCall)
{
    m_Preloads.clear();
    CorvaFramework::AppServices::Script().CallFunction("OnLauncherPreload");
    m_EndCall = std::move(endCall);
    m_LoadProcess = 0;
    if (m_Preloads.empty())
    {
        if (m_EndCall)
        {
            m_EndCall();
        }
        return;
    }
    // A copy: a request that answers at once must not see the list move under the loop.
    const std::vector<int32_t> keys = m_Preloads;
    for (int32_t key : keys)
    {
        // No priority: the preloads join the grouped queue.
        CorvaFramework::LoadingServices::Current().LoadResourceQueued(
            key, CorvaFramework::LoadingValues::CacheTypeNormal,
            [this](int32_t loaded, const CorvaFramework::AssetRef& asset) { OnResourceLoad(loaded, asset); });
    }
}

void LauncherPreLoad::OnResourceLoad(int32_t key, const CorvaFramework::AssetRef& /*result*/)
{
    if (std::find(m_Preloads.begin(), m_Preloads.end(), key) == m_Preloads.end())
    {
        return;
    }
    ++m_LoadProcess;
    // Exactly once: a key that reports twice must not start the game a second time.
    if (m_LoadProcess >= static_cast<int32_t>(m_Preloads.size()) && m_EndCall)
    {
        std::function<void()> end = std::move(m_EndCall);
        m_EndCall = nullptr;
        end();
    }
}

} // namespace CorvaGame
