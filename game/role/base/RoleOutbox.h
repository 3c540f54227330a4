#pragma once
// Where role code sends: requests to the game server and game messages on the framework bus. Both go
// only while the kernel runs, so elements work unchanged in a client without one (tools, tests).

#include "framework/kernel/MessageModule.h"
#include "framework/net/ProtocolObjectPool.h"
#include "game/app/FeatureSupport.h"

#include <utility>

namespace CorvaGame::RoleOutbox
{

template <class T> void ToServer(CorvaFramework::ProtocolPtr<T>& request)
{
    FeatureSupport::Send(request);
}

template <class Id, class... Args> void ToBus(Id id, Args&&... args)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(id, std::forward<Args>(args)...);
    }
}

} // namespace CorvaGame::RoleOutbox
