#pragma once
// What every feature's files reach the same way: the bus and the game server, while the kernel has
// them. The module accessors already answer none without the kernel or before a module is created,
// so nothing here (or in a feature) tests the kernel first.

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/net/NetModule.h"
#include "platform/runtime/Boxed.h"

namespace CorvaGame::FeatureSupport
{

inline CorvaFramework::MessageModule* Bus()
{
    return CorvaFramework::Modules::Message();
}

// Sends the pooled request, which goes back to its pool once written; dropped without a connection.
template <class Request> void Send(Request&& request)
{
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->Send(request);
    }
}

// Queues the message (a GM member or any message id) with its arguments boxed.
template <class Id, class... A> void Raise(Id id, A&&... args)
{
    // The bus's own Send boxes an enumeration with its type and a char as one UTF-16 unit, which Boxed
    // does not: such arguments go to the bus's Send straight.
    static_assert(
        ((!std::is_enum_v<std::remove_cvref_t<A>> && !std::same_as<std::remove_cvref_t<A>, char>)&&...),
        "Raise boxes through Boxed: send an enumeration or a char with the bus's own Send");
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(static_cast<int32_t>(id),
                  std::vector<Platform::Runtime::Boxed>{Platform::Runtime::Boxed(std::forward<A>(args))...});
    }
}

} // namespace CorvaGame::FeatureSupport
