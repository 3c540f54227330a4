// The routing description of the chat and social module against the protocol's table and the managers'
// operations, the chat rows of the game server module, and a message's road through the handler class
// to the handlers installed for its row.

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/base/ClassState.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "game/GameServices.h"
#include "game/net/ClientCSImpl.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientGSImpl.h"
#include "protocol/dispatch/ProtocolCatalog.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/net/RoutingTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::ClientCSRouting;
using CorvaGame::GameServerRoute;
using CorvaGame::GameServerRouting;
using CorvaGame::RouteKind;

// The one id the module leaves to the dispatcher's own empty handler; every other id a manager acts on
// or overrides with nothing.
constexpr uint16_t kNotOverridden = 71;

// The routings take their handlers through static calls, so these outlive a single test. Resetting
// the class state before and after each test lets it start with empty slots, whatever ran earlier,
// and leaves nothing behind for the next.
class ClientCSRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    void TearDown() override { CorvaFramework::ClassState::ResetAll(); }

    // Encodes the message and hands its body to the module's handler class, as the network module does.
    template <class Handlers, class Message> static void Receive(const Message& message)
    {
        CorvaFramework::WireWriter writer;
        Message::ToStream(writer, message);
        CorvaFramework::WireReader reader(writer.Bytes());
        // A new handler object for each message still reaches the installed operations, because
        // they belong to the routing's rows and not to the object.
        Handlers handlers;
        // The message type's own protocolid picks the row. A failed assertion leaves only this
        // helper, and the calling test goes on with its next message.
        ASSERT_TRUE(handlers.DispatchProtocol(Message::protocolid, reader));
    }
};

TEST_F(ClientCSRoutingTest, EveryIdHasOneRowNamingTheProtocolsMessage)
{
    const auto routes = ClientCSRouting::Routes();
    ASSERT_EQ(routes.size(), ClientCSRouting::IdCount);
    // Ids count from 0, so 73 rows end at id 72, and IdCount itself is the first id the protocol's
    // table must not know.
    EXPECT_EQ(NetworkProtocol::ProtocolCatalog::Name(2, ClientCSRouting::IdCount), nullptr)
        << "no id past 72";
    for (uint16_t id = 0; id < routes.size(); ++id)
    {
        // A row's position is its id. A row left out or given twice in the description would shift
        // those after it and fail here.
        EXPECT_EQ(routes[id].id, id);
        const char* name = NetworkProtocol::ProtocolCatalog::Name(2, id);
        // The name is asserted first because the next line compares its text, which a null pointer
        // does not have.
        ASSERT_NE(name, nullptr) << id;
        EXPECT_EQ(routes[id].message, name) << id;
    }
    EXPECT_EQ(ClientCSRouting::Find(ClientCSRouting::IdCount), nullptr);
}

// The rows themselves are the description's (game/net/ClientCSRouting.routes): each forwards to one
// manager operation, which the game's registrations install, or is an empty override.
TEST_F(ClientCSRoutingTest, EachRowForwardsToItsManagerOrIsEmpty)
{
    // Without the game's registrations no slot would be filled, and the IsInstalled check below
    // would fail on the first forwarding row.
    CorvaGame::RegisterGameServices();
    // The whole slot name must fit: letters ending in Manager, a dot, then OnRecv with at least
    // one more letter or underscore. "TeamDataManager.OnRecv_TeamNtf" passes; a name with a digit,
    // such as "TradeP2PDataManager.OnRecv_PlayerQueryNtf" of the game server module, would not.
    const std::regex operation("[A-Za-z]+Manager\\.OnRecv[A-Za-z_]+");
    std::size_t forwards = 0;
    for (const GameServerRoute& route : ClientCSRouting::Routes())
    {
        EXPECT_FALSE(route.IsPending()) << route.id;
        if (route.kind != RouteKind::Forward)
        {
            // The two kinds without a manager are kept apart: None is allowed for id 71 alone, and
            // another row that forwards nothing must be an explicit Empty.
            EXPECT_EQ(route.kind, route.id == kNotOverridden ? RouteKind::None : RouteKind::Empty)
                << route.id << " " << route.message;
            continue;
        }
        ++forwards;
        // Rows of this module have one slot at most, unlike the game server's row 89 with its two.
        // The assertion also guards the access to the first slot below.
        ASSERT_EQ(route.Slots().size(), 1u) << route.id;
        const std::string slot(route.Slots()[0]);
        EXPECT_TRUE(std::regex_match(slot, operation)) << route.id << " " << slot;
        EXPECT_TRUE(ClientCSRouting::IsInstalled(route.id, slot)) << route.id << " " << slot;
    }
    // A description whose rows were all empty would pass the loop without a single slot being
    // checked; this count rules that out.
    EXPECT_GT(forwards, 0u);
}

// Every manager the rows name has landed: no row is pending, and the game's registrations install every
// forwarding row's handler.
TEST_F(ClientCSRoutingTest, NoRowIsPendingAndTheGamesRegistrationsInstallEverySlot)
{
    CorvaGame::RegisterGameServices();
    for (const GameServerRoute& route : ClientCSRouting::Routes())
    {
        EXPECT_FALSE(route.IsPending()) << route.id << " " << route.message << " is pending for #"
                                        << route.pending[0];
        // The helper is handed the lookup to use, so the lambda ties it to this module's slots and
        // not to those of the game server module.
        CorvaTest::ExpectInstalledUnlessPending(route, [](uint16_t id, std::string_view slot)
                                                { return ClientCSRouting::IsInstalled(id, slot); });
    }
}

// Nothing is installed here: the test reads only the description, so it holds whether or not the
// managers have registered.
TEST_F(ClientCSRoutingTest, TheGameServersChatRowsCallTheChatManagerFirst)
{
    struct Row
    {
        uint16_t id;
        std::vector<std::string> operations;
        std::vector<uint16_t> pending;
    };
    const std::vector<Row> rows = {
        {89, {"ChatDataManager.OnRecv_PlayerQueryNtf", "TradeP2PDataManager.OnRecv_PlayerQueryNtf"}, {}},
        {93, {"ChatDataManager.OnRecvCSSysMsgNtf_ClientGS"}, {}},
        {94, {"ChatDataManager.OnRecvRelationChatNtf_ClientGS"}, {}},
        {367, {"ChatDataManager.OnRecv_EmojiBagInfoNtf"}, {}},
    };
    for (const Row& row : rows)
    {
        const GameServerRoute* route = GameServerRouting::Find(row.id);
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->kind, RouteKind::Forward) << row.id;
        // Comparing whole lists checks the order as well as the names. For row 89 the chat manager
        // must stand before the trade manager, since handlers are called in that order.
        EXPECT_EQ(std::vector<std::string>(route->Slots().begin(), route->Slots().end()), row.operations)
            << row.id;
        std::vector<uint16_t> pending;
        for (uint16_t issue : route->pending)
        {
            // A zero in the pending list marks an unused place and not an entry, so it is left out
            // before the comparison with the expected list.
            if (issue != 0)
            {
                pending.push_back(issue);
            }
        }
        EXPECT_EQ(pending, row.pending) << row.id;
    }
}

TEST_F(ClientCSRoutingTest, ReceivedMessagesReachTheirRowsHandlersInRowOrder)
{
    // The handlers below hold this list by reference, so they may run only while the test body
    // does. The reset in TearDown clears them before another test starts.
    std::vector<std::string> calls;
    // The trade hook installed first: the row's order decides.
    GameServerRouting::Install<89>("TradeP2PDataManager.OnRecv_PlayerQueryNtf",
                                   [&](NetworkProtocol::PlayerQueryNtf& message)
                                   { calls.push_back("trade query " + message.name); });
    // Installed second, yet it must be called first: one PlayerQueryNtf gives "chat query
    // Wanderer" and then "trade query Wanderer".
    GameServerRouting::Install<89>("ChatDataManager.OnRecv_PlayerQueryNtf",
                                   [&](NetworkProtocol::PlayerQueryNtf& message)
                                   { calls.push_back("chat query " + message.name); });
    GameServerRouting::Install<93>("ChatDataManager.OnRecvCSSysMsgNtf_ClientGS",
                                   [&](NetworkProtocol::SysMsgNtf& message)
                                   { calls.push_back("chat system " + message.msg); });
    GameServerRouting::Install<94>("ChatDataManager.OnRecvRelationChatNtf_ClientGS",
                                   [&](NetworkProtocol::RelationChatNtf& message)
                                   { calls.push_back("chat line " + message.chat_message->message); });
    GameServerRouting::Install<367>("ChatDataManager.OnRecv_EmojiBagInfoNtf",
                                    [&](NetworkProtocol::EmojiBagInfoNtf& message)
                                    { calls.push_back("chat emoji " + std::to_string(message.num)); });
    ClientCSRouting::Install<3>("ChatDataManager.OnRecvRelationChatAc_CliensCS",
                                [&](NetworkProtocol::RelationChatAck& message) {
                                    calls.push_back("chat own line " + std::to_string(message.type) + " " +
                                                    message.chat_message->message);
                                });

    NetworkProtocol::PlayerQueryNtf query;
    query.name = "Wanderer";
    Receive<CorvaGame::ClientGSImpl>(query);
    NetworkProtocol::SysMsgNtf system;
    system.msg = "maintenance";
    Receive<CorvaGame::ClientGSImpl>(system);
    NetworkProtocol::RelationChatNtf line;
    // The nested message is held by pointer and has to be created before its text can be set.
    line.chat_message = NetworkProtocol::CHAT_MSG::Create();
    line.chat_message->message = "hello";
    Receive<CorvaGame::ClientGSImpl>(line);
    NetworkProtocol::EmojiBagInfoNtf emoji;
    // The zero is sent on purpose: a message whose only set value is 0 must still reach its
    // handler, which then writes "chat emoji 0".
    emoji.num = 0;
    Receive<CorvaGame::ClientGSImpl>(emoji);
    NetworkProtocol::RelationChatAck own;
    own.type = 10;
    own.chat_message = NetworkProtocol::CHAT_MSG::Create();
    own.chat_message->message = "mine";
    Receive<CorvaGame::ClientCSImpl>(own);
    // Rows whose slots nobody filled take the message and drop it.
    NetworkProtocol::CSSysMsgNtf system2;
    system2.msg = "unheard";
    // Receive asserts that the dispatch answers true, so a row without an installed handler still
    // counts as handled.
    Receive<CorvaGame::ClientCSImpl>(system2);
    Receive<CorvaGame::ClientCSImpl>(NetworkProtocol::NewMailNtf{});

    // The full list is compared, so the two messages nobody listens to must not add a line, and
    // each of the others must arrive in the order sent.
    EXPECT_EQ(calls, (std::vector<std::string>{"chat query Wanderer", "trade query Wanderer",
                                               "chat system maintenance", "chat line hello", "chat emoji 0",
                                               "chat own line 10 mine"}));
}

TEST_F(ClientCSRoutingTest, AHandlerIsInstalledOnlyUnderANameItsRowGives)
{
    // The row is fixed by the template argument, but the name is checked when the call runs, hence
    // an exception. This name belongs to the game server's row 94; row 3 takes only the spelling
    // "ChatDataManager.OnRecvRelationChatAc_CliensCS".
    EXPECT_THROW(ClientCSRouting::Install<3>("ChatDataManager.OnRecvRelationChatNtf_ClientGS", [](auto&) {}),
                 std::invalid_argument)
        << "the game server row's name is not the chat module's";
    // The operation's part of the name fits row 7, but the manager is the wrong one. The name has
    // to match as a whole, as the accepted call below shows.
    EXPECT_THROW(ClientCSRouting::Install<7>("ChatDataManager.OnRecv_TeamNtf", [](auto&) {}),
                 std::invalid_argument);
    ClientCSRouting::Install<7>("TeamDataManager.OnRecv_TeamNtf", [](auto&) {});
    EXPECT_TRUE(ClientCSRouting::IsInstalled(7, "TeamDataManager.OnRecv_TeamNtf"));
    EXPECT_FALSE(GameServerRouting::IsInstalled(7, "TeamDataManager.OnRecv_TeamNtf"))
        << "the modules keep their handlers apart";
    EXPECT_FALSE(ClientCSRouting::IsInstalled(0, "")) << "an empty row has no slot";
    // An id past the last row answers false, even with a name that is installed on row 7, so
    // callers need no range check of their own.
    EXPECT_FALSE(ClientCSRouting::IsInstalled(ClientCSRouting::IdCount, "TeamDataManager.OnRecv_TeamNtf"));
}

} // namespace
