#pragma once
// What the trade and mall managers share: a request handed to the network module and a message raised
// on the bus, each dropped while the kernel lacks that module.

#include <utility>

#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/growth/GuardSupport.h"

namespace CorvaGame::TradeSupport
{

template <class T> void Send(T& request)
{
    if (CorvaFramework::NetModule* net = GuardSupport::Net())
    {
        net->Send(request);
    }
}

template <class... A> void Raise(GM id, A&&... args)
{
    if (CorvaFramework::MessageModule* bus = GuardSupport::Bus())
    {
        bus->Send(id, std::forward<A>(args)...);
    }
}

} // namespace CorvaGame::TradeSupport
