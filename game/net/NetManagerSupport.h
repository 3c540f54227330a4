#pragma once
// What the network manager's source files share: the names they use, the tick clock and where the
// client stands.

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"

#include <cstdint>

namespace CorvaGame::NetManagerSupport
{

using CorvaFramework::CDebug;
using CorvaFramework::Modules;
using CorvaFramework::NetModule;
using CorvaFramework::NetworkUtility;
using FeatureSupport::Bus;
using FeatureSupport::Raise;

inline int64_t Now()
{
    return NetworkUtility::GetTickCount();
}

inline bool IsInGame()
{
    return Client::Exists() && Client::Instance().IsInGame();
}

inline bool IsInSelectRole()
{
    return Client::Exists() && Client::Instance().IsInSelectRole();
}

} // namespace CorvaGame::NetManagerSupport
