#pragma once
// What every feature manager's files reach the same way: the own role, the bus and the game server
// while the kernel has them. The folders' own support headers add what is theirs.

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/net/NetModule.h"
#include "game/app/Managers.h"
#include "game/role/Role.h"
#include "game/role/RoleManager.h"
#include "platform/runtime/Boxed.h"

namespace CorvaGame::FeatureSupport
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

// Sends the pooled request, which goes back to its pool once written; dropped without a connection.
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

// Queues the message (a GM member or any message id) with its arguments boxed.
template <class Id, class... A> void Raise(Id id, A&&... args)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(static_cast<int32_t>(id),
                  std::vector<Platform::Runtime::Boxed>{Platform::Runtime::Boxed(std::forward<A>(args))...});
    }
}

} // namespace CorvaGame::FeatureSupport
