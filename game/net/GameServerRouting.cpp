#include "game/net/GameServerRouting.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

namespace
{

using Handler = std::shared_ptr<const std::function<void(void*)>>;
using Slots = std::array<Handler, 2>;

// Class-wide; the registrations install again after a reset.
struct Installed
{
    std::vector<Slots> byId;
};

std::vector<Slots>& Handlers()
{
    return CorvaFramework::ClassStatic<Installed>().byId;
}

// The slot's index in its row; -1 when the row has none of that name.
int SlotIndex(const GameServerRoute& route, std::string_view slot)
{
    const std::span<const std::string_view> slots = route.Slots();
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i] == slot)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

std::span<const std::string_view> GameServerRoute::Slots() const
{
    switch (kind)
    {
    case RouteKind::Own:
        return {&owner, 1};
    case RouteKind::Forward:
        return {operations.data(), operations[1].empty() ? size_t{1} : size_t{2}};
    default:
        return {};
    }
}

const GameServerRoute* GameServerRouting::Find(uint16_t id)
{
    return id < IdCount ? &Routes()[id] : nullptr;
}

void GameServerRouting::InstallErased(uint16_t id, std::string_view slot, std::function<void(void*)> handler)
{
    const GameServerRoute* route = Find(id);
    const int index = route != nullptr ? SlotIndex(*route, slot) : -1;
    if (index < 0)
    {
        throw std::invalid_argument("GameServerRouting: id " + std::to_string(id) + " has no handler named " +
                                    std::string(slot));
    }
    std::vector<Slots>& handlers = Handlers();
    handlers.resize(IdCount);
    handlers[id][static_cast<size_t>(index)] = std::make_shared<const std::function<void(void*)>>(std::move(handler));
}

bool GameServerRouting::IsInstalled(uint16_t id, std::string_view slot)
{
    const GameServerRoute* route = Find(id);
    const int index = route != nullptr ? SlotIndex(*route, slot) : -1;
    const std::vector<Slots>& handlers = Handlers();
    return index >= 0 && id < handlers.size() && handlers[id][static_cast<size_t>(index)] != nullptr;
}

void GameServerRouting::Call(uint16_t id, void* message)
{
    const std::vector<Slots>& handlers = Handlers();
    if (id >= handlers.size())
    {
        return;
    }
    // Held, so that a handler that installs again does not destroy the one running.
    const Slots slots = handlers[id];
    for (const Handler& handler : slots)
    {
        if (handler)
        {
            (*handler)(message);
        }
    }
}

} // namespace CorvaGame
