#pragma once
// Loads, once, what the scripts want in memory before the first game state, then hands over to the
// client's start. Main thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/loading/LoadingServices.h"

namespace CorvaGame
{

class LauncherPreLoad : public CorvaFramework::Singleton<LauncherPreLoad>
{
public:
    // Both list the key once; 0 is never listed.
    void AddLauncherPreLoadKey(int32_t key);
    void AddLauncherPreLoadSprite(int32_t key) { AddLauncherPreLoadKey(key); }
    // Asks the scripts' "OnLauncherPreload" for keys, loads them and calls endCall once every key has
    // reported (at once when there is none).
    void Run(std::function<void()> endCall);
    void OnResourceLoad(int32_t key, const CorvaFramework::AssetRef& result);

    const std::vector<int32_t>& Preloads() const { return m_Preloads; }
    int32_t LoadProcess() const { return m_LoadProcess; }

private:
    std::function<void()> m_EndCall;
    int32_t m_LoadProcess = 0;
    std::vector<int32_t> m_Preloads;
};

} // namespace CorvaGame
