#pragma once
// Who acts on each received game server message: the rows of game/net/GameServerRouting.routes, and
// the handlers that the game's folders install for its forwarding and own-logic rows. The handler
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

// The message type of a routed id (generated).
template <uint16_t Id> struct GameServerMessage;

class GameServerRouting
{
public:
    static constexpr uint16_t IdCount = 385;

    // Every row, by id.
    static std::span<const GameServerRoute> Routes();
    // The row of an id; null beyond the table.
    static const GameServerRoute* Find(uint16_t id);

    // Installs the handler of one slot of a forwarding or own-logic row, replacing an earlier one;
    // throws std::invalid_argument when the row has no slot of that name.
    template <uint16_t Id>
    static void Install(std::string_view slot, std::function<void(typename GameServerMessage<Id>::type&)> handler)
    {
        using Message = typename GameServerMessage<Id>::type;
        InstallErased(Id, slot,
                      [handler = std::move(handler)](void* message) { handler(*static_cast<Message*>(message)); });
    }
    static bool IsInstalled(uint16_t id, std::string_view slot);

    // Calls the row's installed handlers in slot order.
    template <uint16_t Id> static void Route(typename GameServerMessage<Id>::type& message)
    {
        Call(Id, &message);
    }

private:
    static void InstallErased(uint16_t id, std::string_view slot, std::function<void(void*)> handler);
    static void Call(uint16_t id, void* message);
};

} // namespace CorvaGame
