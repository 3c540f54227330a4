// The routing description of the game server module against the protocol's table, the handlers the
// game's registrations install for it, and a message's road through the handler class to them.

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/base/ClassState.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "game/GameServices.h"
#include "game/net/ClientGSImpl.h"
#include "game/net/GameServerRouting.h"
#include "protocol/dispatch/ProtocolCatalog.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/net/RoutingTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::GameServerRoute;
using CorvaGame::GameServerRouting;
using CorvaGame::RouteKind;

class GameServerRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    void TearDown() override { CorvaFramework::ClassState::ResetAll(); }

    // Encodes the message and hands its body to the handler class, as the network module does.
    template <class Message> void Receive(const Message& message)
    {
        CorvaFramework::WireWriter writer;
        Message::ToStream(writer, message);
        CorvaFramework::WireReader reader(writer.Bytes());
        CorvaGame::ClientGSImpl handlers;
        ASSERT_TRUE(handlers.DispatchProtocol(Message::protocolid, reader));
    }
};

TEST_F(GameServerRoutingTest, EveryIdHasOneRowNamingTheProtocolsMessage)
{
    const auto routes = GameServerRouting::Routes();
    ASSERT_EQ(routes.size(), GameServerRouting::IdCount);
    std::map<RouteKind, int> kinds;
    for (uint16_t id = 0; id < routes.size(); ++id)
    {
        const GameServerRoute& route = routes[id];
        EXPECT_EQ(route.id, id);
        const char* name = NetworkProtocol::ProtocolCatalog::Name(3, id);
        ASSERT_NE(name, nullptr) << id;
        EXPECT_EQ(route.message, name) << id;
        EXPECT_EQ(route.Slots().empty(), route.kind != RouteKind::Own && route.kind != RouteKind::Forward)
            << id;
        ++kinds[route.kind];
    }
    // The handler class overrides 372 handlers: 214 are empty and 158 act.
    EXPECT_EQ(kinds[RouteKind::None], 13);
    EXPECT_EQ(kinds[RouteKind::Empty], 214);
    EXPECT_EQ(kinds[RouteKind::Handler] + kinds[RouteKind::Own] + kinds[RouteKind::Forward], 158);
    EXPECT_EQ(GameServerRouting::Find(GameServerRouting::IdCount), nullptr);
}

// Every manager and folder the rows name has landed: no row is pending, and the game's registrations
// install a handler in every slot of every forwarding and own-logic row.
TEST_F(GameServerRoutingTest, NoRowIsPendingAndTheGamesRegistrationsInstallEverySlot)
{
    CorvaTest::CDebugCapture log;
    CorvaGame::RegisterGameServices();
    EXPECT_FALSE(log.Contains("is not a feature manager"))
        << "only the registry's own managers are handed over";
    for (const GameServerRoute& route : GameServerRouting::Routes())
    {
        EXPECT_FALSE(route.IsPending())
            << route.id << " " << route.message << " is pending for #" << route.pending[0];
        CorvaTest::ExpectInstalledUnlessPending(route, [](uint16_t id, std::string_view slot)
                                                { return GameServerRouting::IsInstalled(id, slot); });
    }
}

TEST_F(GameServerRoutingTest, AReceivedMessageReachesItsRowsHandlersInRowOrder)
{
    std::vector<std::string> calls;
    // Installed in the other order: the row's order decides.
    GameServerRouting::Install<89>("TradeP2PDataManager.OnRecv_PlayerQueryNtf",
                                   [&](NetworkProtocol::PlayerQueryNtf& message)
                                   { calls.push_back("trade " + message.name); });
    GameServerRouting::Install<89>("ChatDataManager.OnRecv_PlayerQueryNtf",
                                   [&](NetworkProtocol::PlayerQueryNtf& message)
                                   { calls.push_back("chat " + message.name); });
    GameServerRouting::Install<10>("role", [&](NetworkProtocol::ObjDisappearNtf& message)
                                   { calls.push_back("role " + std::to_string(message.obj_guid)); });

    NetworkProtocol::PlayerQueryNtf query;
    query.name = "Wanderer";
    Receive(query);
    NetworkProtocol::ObjDisappearNtf gone;
    gone.obj_guid = 4294967298;
    Receive(gone);
    // A row with nothing installed takes the message and does nothing.
    Receive(NetworkProtocol::EnterMapNtf{});
    EXPECT_EQ(calls, (std::vector<std::string>{"chat Wanderer", "trade Wanderer", "role 4294967298"}));
}

TEST_F(GameServerRoutingTest, AHandlerIsInstalledOnlyUnderANameItsRowGives)
{
    EXPECT_THROW(GameServerRouting::Install<89>("ChatDataManager.OnRecv_Other", [](auto&) {}),
                 std::invalid_argument);
    EXPECT_THROW(GameServerRouting::Install<10>("world", [](auto&) {}), std::invalid_argument);
    GameServerRouting::Install<10>("role", [](auto&) {});
    EXPECT_TRUE(GameServerRouting::IsInstalled(10, "role"));
    EXPECT_FALSE(GameServerRouting::IsInstalled(10, "world"));
    EXPECT_FALSE(GameServerRouting::IsInstalled(4, "")) << "an empty row has no slot";
    EXPECT_FALSE(GameServerRouting::IsInstalled(GameServerRouting::IdCount, "role"));
}

} // namespace
