#pragma once
// Who acts on each received game server message: the rows of game/net/GameServerRouting.routes, and
// the handlers that the game's folders install for its forwarding and own-logic rows (the chat and
// social module's routing, ClientCSRouting, has the same shape). The handler
// class hands those messages here and includes no feature folder; a folder installs its handlers from
// its registration function. A message of a row with nothing installed is decoded and reaches nobody,
// as an empty handler's would. Main thread.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace CorvaGame
{

enum class RouteKind : uint8_t
{
    None,    // not overridden: the dispatcher's empty handler
    Empty,   // overridden with nothing
    Handler, // logic of the handler class
    Own,     // logic of a game folder, installed under the folder's name
    Forward, // manager operations, installed under "Manager.Operation" and called in row order
};

struct GameServerRoute
{
    uint16_t id;
    std::string_view message;
    RouteKind kind;
    std::string_view owner;                     // the folder of an own-logic row
    std::array<std::string_view, 2> operations; // a forwarding row's, in call order; "" past the last
    std::array<uint16_t, 2> pending;            // the issues that bring the row's handlers; 0 past the last

    bool IsPending() const { return pending[0] != 0; }
    // The names handlers are installed under: the operations, or the folder of an own-logic row.
    std::span<const std::string_view> Slots() const;
};

// The installed handlers of every routed module. Class-wide; the registrations install again after a reset.
class RouteHandlers
{
public:
    // Throws std::invalid_argument when the row has no slot of that name.
    static void Install(uint16_t moudleid, const GameServerRoute* route, std::string_view slot,
                        std::function<void(void*)> handler);
    static bool IsInstalled(uint16_t moudleid, const GameServerRoute* route, std::string_view slot);
    static void Call(uint16_t moudleid, uint16_t id, void* message);

    // Told after each installed handler returns: its module, id and slot index in the row.
    using Observer = std::function<void(uint16_t moudleid, uint16_t id, size_t slot)>;
    static void ObserveForTests(Observer observer);
};

// The routing of one wire module; `MessageOf<Id>::type` is the message of a routed id (generated).
template <uint16_t ModuleId, uint16_t Ids, template <uint16_t> class MessageOf> class ModuleRouting
{
public:
    static constexpr uint16_t IdCount = Ids;

    // Every row, by id (generated).
    static std::span<const GameServerRoute> Routes();
    // The row of an id; null beyond the table.
    static const GameServerRoute* Find(uint16_t id) { return id < IdCount ? &Routes()[id] : nullptr; }

    // Installs the handler of one slot of a forwarding or own-logic row, replacing an earlier one;
    // throws std::invalid_argument when the row has no slot of that name.
    template <uint16_t Id>
    static void Install(std::string_view slot, std::function<void(typename MessageOf<Id>::type&)> handler)
    {
        using Message = typename MessageOf<Id>::type;
        RouteHandlers::Install(ModuleId, Find(Id), slot,
                               [handler = std::move(handler)](void* message)
                               { handler(*static_cast<Message*>(message)); });
    }
    static bool IsInstalled(uint16_t id, std::string_view slot)
    {
        return RouteHandlers::IsInstalled(ModuleId, Find(id), slot);
    }

    // Calls the row's installed handlers in slot order.
    template <uint16_t Id> static void Route(typename MessageOf<Id>::type& message)
    {
        RouteHandlers::Call(ModuleId, Id, &message);
    }
};

// The message type of a routed id of the game server module (generated).
// Installs a feature manager's operation for a forwarding row: the message goes to
// Manager::Instance().*operation, whose result (a handled flag, say) nobody reads. The generated
// ManagerRoutes installs use it for the rows of either module.
template <class Routing, uint16_t Id, class Manager, class Result, class Message>
void InstallManagerOperation(std::string_view slot, Result (Manager::*operation)(const Message&))
{
    Routing::template Install<Id>(slot, [operation](Message& message)
                                  { (Manager::Instance().*operation)(message); });
}
template <class Routing, uint16_t Id, class Manager, class Result, class Message>
void InstallManagerOperation(std::string_view slot, Result (Manager::*operation)(Message&))
{
    Routing::template Install<Id>(slot, [operation](Message& message)
                                  { (Manager::Instance().*operation)(message); });
}

template <uint16_t Id> struct GameServerMessage;

using GameServerRouting = ModuleRouting<3, 385, GameServerMessage>;
template <> std::span<const GameServerRoute> GameServerRouting::Routes();

} // namespace CorvaGame
