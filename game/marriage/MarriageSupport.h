#pragma once
// What the marriage and disciple managers' files share: the own role, the bus and the game server while
// the kernel has them.

#include <utility>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/Managers.h"
#include "game/role/Role.h"
#include "game/role/RoleManager.h"

namespace CorvaGame::MarriageSupport
{

inline Role* Self()
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->Self() : nullptr;
}

inline CorvaFramework::MessageModule* Bus()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Message() : nullptr;
}

// Sends the pooled request; dropped without a connection.
template <class Request> void Send(Request& request)
{
    if (CorvaFramework::Kernels::Modules() != nullptr)
    {
        if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
        {
            net->Send(request);
        }
    }
}

template <class... A> void Raise(int32_t id, A&&... args)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(id,
                  std::vector<Platform::Runtime::Boxed>{Platform::Runtime::Boxed(std::forward<A>(args))...});
    }
}

} // namespace CorvaGame::MarriageSupport
