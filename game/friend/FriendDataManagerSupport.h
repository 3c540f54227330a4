#pragma once
// What the friend manager's files share: the own role, the bus and the network, GUID texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/net/NetModule.h"

namespace CorvaGame
{

class Role;

namespace FriendSupport
{

Role* Self();
// The own role's id; 0 without one.
uint64_t SelfId();
// An attribute of the own role; 0 without one.
int32_t SelfAttr(int attr);
std::string SelfNickName();
// The decimal text of an unsigned 64-bit id; none when it does not parse.
std::optional<uint64_t> ParseGuid(std::string_view text);

inline CorvaFramework::MessageModule* Bus()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Message() : nullptr;
}

template <class Id, class... A> void Raise(Id id, A&&... args)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(id, std::forward<A>(args)...);
    }
}

template <class T> void Send(T& request)
{
    if (CorvaFramework::Kernels::Modules() == nullptr)
    {
        return;
    }
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->Send(request);
    }
}

} // namespace FriendSupport

} // namespace CorvaGame
