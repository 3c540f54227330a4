/*
 * Stores the handlers installed for routed messages and calls them when a message arrives. Install
 * and IsInstalled turn a slot name into an index through the row's Slots, while Call needs only
 * the module and protocol ids and runs what is stored there. All of them share one class-wide
 * table, so handlers must be installed before their messages come in.
 */
#include "game/net/GameServerRouting.h"

#include <map>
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

// Class-wide; the registrations install again after a reset. By module id, then protocol id.
struct Installed
{
    // Each vector is indexed by protocol id and reaches only to the highest id installed; ids
    // without a handler hold null pointers.
    std::map<uint16_t, std::vector<Slots>> byModule;
    RouteHandlers::Observer observer;
};

Installed& State()
{
    return CorvaFramework::ClassStatic<Installed>();
}

std::map<uint16_t, std::vector<Slots>>& Handlers()
{
    return State().byModule;
}

// The slot's index in its row; -1 when there is no row or it has no slot of that name.
int SlotIndex(const GameServerRoute* route, std::string_view slot)
{
    const std::span<const std::string_view> slots =
        route != nullptr ? route->Slots() : std::span<const std::string_view>{};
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
        // An empty second name means a single operation, so {"A.B", ""} gives a span of one.
        return {operations.data(), operations[1].empty() ? size_t{1} : size_t{2}};
    default:
        return {};
    }
}

void RouteHandlers::Install(uint16_t moudleid, const GameServerRoute* route, std::string_view slot,
                            std::function<void(void*)> handler)
{
    const int index = SlotIndex(route, slot);
    // A null row also gives -1, so the row is dereferenced only past this check.
    if (index < 0)
    {
        throw std::invalid_argument(
            "routing of module " + std::to_string(moudleid) + ": " +
            (route != nullptr ? "id " + std::to_string(route->id) : std::string("an id")) +
            " has no handler named " + std::string(slot));
    }
    std::vector<Slots>& handlers = Handlers()[moudleid];
    // A first install for id 40 makes 41 entries; a later one for id 12 finds its place already
    // there.
    if (handlers.size() <= route->id)
    {
        handlers.resize(route->id + size_t{1});
    }
    // Only the pointer is replaced, so a copy that Call holds keeps the earlier handler alive.
    handlers[route->id][static_cast<size_t>(index)] =
        std::make_shared<const std::function<void(void*)>>(std::move(handler));
}

void RouteHandlers::ObserveForTests(Observer observer)
{
    State().observer = std::move(observer);
}

bool RouteHandlers::IsInstalled(uint16_t moudleid, const GameServerRoute* route, std::string_view slot)
{
    const int index = SlotIndex(route, slot);
    if (index < 0)
    {
        return false;
    }
    const auto& byModule = Handlers();
    // A lookup with find, unlike operator[], adds no empty entry for an unknown module.
    const auto found = byModule.find(moudleid);
    return found != byModule.end() && route->id < found->second.size() &&
           found->second[route->id][static_cast<size_t>(index)] != nullptr;
}

void RouteHandlers::Call(uint16_t moudleid, uint16_t id, void* message)
{
    const auto& byModule = Handlers();
    const auto found = byModule.find(moudleid);
    if (found == byModule.end() || id >= found->second.size())
    {
        return;
    }
    // Held, so that a handler that installs again does not destroy the one running.
    const Slots slots = found->second[id];
    // Slot 0 runs before slot 1, and an empty slot is skipped without stopping the other.
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i])
        {
            (*slots[i])(message);
            if (const Observer& observer = State().observer)
            {
                observer(moudleid, id, i);
            }
        }
    }
}

} // namespace CorvaGame
