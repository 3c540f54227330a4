// Received messages on the client in game with its own role, all its registrations made, from the
// loopback game server: a frame of each forwarding row's id of both modules, with the smallest body its
// decoder takes, reaches each of the row's manager operations once, in row order, and no other row's;
// the dye answer and the red points raise what the windows read.

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/ClassState.h"
#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/GameServices.h"
#include "game/net/ClientCSRoutingTable.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/role/core/RoleData.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::GameServerRoute;
using CorvaGame::RouteKind;

// One manager operation run for a received message: the module, the message id and the operation's
// position in its row's slots. The observer's record and the expected list both hold these, so the
// defaulted equality lets two whole vectors be compared, order included.
struct Call
{
    uint16_t moudleid;
    uint16_t id;
    size_t slot;
    bool operator==(const Call&) const = default;
};

// "3:89 ChatDataManager.OnRecv_PlayerQueryNtf"
void PrintTo(const Call& call, std::ostream* out)
{
    // Module 2 is looked up in the ClientCS table and every other module id in the game server's.
    const std::span<const GameServerRoute> routes =
        call.moudleid == 2 ? CorvaGame::ClientCSRouting::Routes() : CorvaGame::GameServerRouting::Routes();
    *out << call.moudleid << ":" << call.id;
    // The id doubles as the row's index, so both bounds are checked before indexing; a call
    // outside the table still prints its two numbers.
    if (call.id < routes.size() && call.slot < routes[call.id].Slots().size())
    {
        *out << " " << routes[call.id].Slots()[call.slot];
    }
}

class ForwardingRoutesTest : public CorvaTest::RoleServerFixture
{
protected:
    // The services are registered before the base fixture starts. The observer goes in last, once
    // the map is open, so operations run while entering the game are not recorded in calls.
    void SetUp() override
    {
        CorvaGame::RegisterGameServices();
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        EnterGame();
        ASSERT_NE(OpenMapWithSelf(kSelf), nullptr);
        CorvaGame::RouteHandlers::ObserveForTests(
            [this](uint16_t moudleid, uint16_t id, size_t slot) {
                calls.push_back({moudleid, id, slot});
            });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it is removed before the base tears down and the
        // vectors it writes to are destroyed.
        CorvaGame::RouteHandlers::ObserveForTests(nullptr);
        RoleServerFixture::TearDown();
    }

    // Sends every forwarding id of a module as a frame of the smallest body its decoder takes, each
    // after the last one's operations ran; the operations each row expects go to `expected`.
    template <class Routing, template <uint16_t> class MessageOf, uint16_t... Ids>
    void SendEachForward(uint16_t moudleid, std::integer_sequence<uint16_t, Ids...>)
    {
        (SendOne<Routing, MessageOf, Ids>(moudleid), ...);
    }

    // Instantiated once for each id below the table's IdCount. An id for which MessageOf names no
    // type compiles to an empty body, so gaps in the numbering need no special handling.
    template <class Routing, template <uint16_t> class MessageOf, uint16_t Id> void SendOne(uint16_t moudleid)
    {
        if constexpr (requires { typename MessageOf<Id>::type; })
        {
            const GameServerRoute& route = Routing::Routes()[Id];
            if (route.kind != RouteKind::Forward)
            {
                return;
            }
            // MinWireSize zero bytes: a message whose minimum is 4 is sent as 00 00 00 00.
            const CorvaTest::Bytes body(MessageOf<Id>::type::MinWireSize, 0);
            ASSERT_TRUE(server.SendFrame(moudleid, Id, body));
            // A row with three slots adds slots 0, 1 and 2 under the same module and id.
            for (size_t slot = 0; slot < route.Slots().size(); ++slot)
            {
                expected.push_back({moudleid, Id, slot});
            }
            // Operations are expected in slot order, so seeing the last one means the row has
            // finished. Waiting for it keeps the next frame's operations from mixing with this
            // row's.
            const Call last = expected.back();
            EXPECT_TRUE(
                PumpNetwork([&] { return std::find(calls.begin(), calls.end(), last) != calls.end(); }))
                << moudleid << ":" << Id << " " << route.message << " reached none of its operations";
            // A failed wait above does not return, so such a row still counts as sent; a failed
            // send returns before this line.
            ++sent[moudleid];
        }
    }

    // Counts from the table alone, independently of the message types. A Forward row without a
    // message type is skipped by SendOne and shows up as a difference between this count and sent.
    static int ForwardRows(std::span<const GameServerRoute> routes)
    {
        int rows = 0;
        for (const GameServerRoute& route : routes)
        {
            rows += route.kind == RouteKind::Forward ? 1 : 0;
        }
        return rows;
    }

    static constexpr uint64_t kSelf = 7001;
    std::vector<Call> calls;
    std::vector<Call> expected;
    std::map<uint16_t, int> sent;
};

TEST_F(ForwardingRoutesTest, EachForwardedMessageReachesItsRowsOperationsOnceInRowOrder)
{
    using namespace CorvaGame;
    SendEachForward<GameServerRouting, GameServerMessage>(
        3, std::make_integer_sequence<uint16_t, GameServerRouting::IdCount>{});
    SendEachForward<ClientCSRouting, ClientCSMessage>(
        2, std::make_integer_sequence<uint16_t, ClientCSRouting::IdCount>{});
    EXPECT_EQ(sent[3], ForwardRows(GameServerRouting::Routes()));
    EXPECT_EQ(sent[2], ForwardRows(ClientCSRouting::Routes()));
    // Lower bounds, because the equalities above would also hold as 0 == 0 if both tables were
    // empty.
    EXPECT_GT(sent[3], 100);
    EXPECT_GT(sent[2], 40);
    // One frame more: nothing reached twice, late or out of order on the way.
    Step();
    EXPECT_EQ(calls, expected);
}

using RoutedOwnRowsTest = ForwardingRoutesTest;

TEST_F(RoutedOwnRowsTest, TheDyeAnswerAndTheRedPointsRaiseWhatTheWindowsRead)
{
    using NetManagerSupport::Raised;
    using NetworkProtocol::RedDotNtf;
    using NetworkProtocol::RoleColorAck;
    const std::vector<int32_t> watched = {NetManagerSupport::Id(CorvaGame::GM::RoleDyeColAck),
                                          NetManagerSupport::Id(CorvaGame::GM::UpdateRedDot),
                                          static_cast<int32_t>(CorvaGame::NOTIFY::ShowMessageBubble)};
    // The fixture also hears the windows opened and closed as the client enters the game.
    const auto Watched = [&]
    {
        std::vector<Raised> heard;
        for (const Raised& raised : raisedMessages)
        {
            if (std::find(watched.begin(), watched.end(), raised.id) != watched.end())
            {
                heard.push_back(raised);
            }
        }
        return heard;
    };
    // Each watched id gets a listener that passes what it hears to OnRaised.
    for (int32_t id : watched)
    {
        Bus().Register(id,
                       CorvaFramework::OnMessage(this, [this](const auto& message) { OnRaised(message); }));
    }
    CorvaGame::RoleData& data = *Roles().Self()->Data();
    // Starting plans 1 and 2 differ from the 5 and 6 in every answer, so an untouched plan can be
    // told from a written one.
    data.SetRoleDyeIDPlan1(1);
    data.SetRoleDyeIDPlan2(2);
    struct Case
    {
        uint8_t result;
        uint64_t pet;
        // An empty list means raised without arguments, which differs from the single entry
        // "none".
        std::vector<std::string> dyeArgs; // none: nothing raised
        uint32_t plan1, plan2;
    };
    // Bit 60 is set, so the guid is 1152921504606847053; cut to 32 bits it would read 77 and fail
    // the text comparison.
    const uint64_t pet = (uint64_t{1} << 60) | 77;
    // The cases share one role, and only the last changes its plans, so it has to stay last.
    for (const Case& c : std::vector<Case>{{0, pet, {"none"}, 1, 2},
                                           {0, 0, {"none"}, 1, 2},
                                           {1, pet, {std::to_string(pet)}, 1, 2},
                                           {1, 0, {}, 5, 6}})
    {
        // The marker is identical in every case; without clearing, the previous one would end the
        // wait below at once.
        raisedMessages.clear();
        auto ack = RoleColorAck::Create();
        ack->result = c.result;
        ack->pet_guid = c.pet;
        ack->color_plan1 = 5;
        ack->color_plan2 = 6;
        ASSERT_TRUE(server.SendFrame(3, RoleColorAck::protocolid, NetManagerSupport::Body(*ack)));
        // The red point sent after it marks the end of the dye answer's messages.
        auto marker = RedDotNtf::Create();
        marker->type = 12;
        marker->state = 1;
        ASSERT_TRUE(server.SendFrame(3, RedDotNtf::protocolid, NetManagerSupport::Body(*marker)));
        const Raised red{NetManagerSupport::Id(CorvaGame::GM::UpdateRedDot), {"12,1"}};
        ASSERT_TRUE(PumpNetwork([&] { return !raisedMessages.empty() && raisedMessages.back() == red; }));
        std::vector<Raised> expected;
        if (c.dyeArgs != std::vector<std::string>{"none"})
        {
            expected = {{NetManagerSupport::Id(CorvaGame::GM::RoleDyeColAck), c.dyeArgs},
                        {static_cast<int32_t>(CorvaGame::NOTIFY::ShowMessageBubble), {"染色成功"}}};
        }
        // The marker was sent second, so its message is expected after the dye answer's two.
        expected.push_back(red);
        EXPECT_EQ(Watched(), expected) << int(c.result) << " " << c.pet;
        EXPECT_EQ(data.RoleDyeIDPlan1(), c.plan1) << "a dyed pet leaves the own role's plans";
        EXPECT_EQ(data.RoleDyeIDPlan2(), c.plan2);
    }

    // A newly created message sent unchanged is expected to arrive as type 0 and state 0, giving
    // "0,0".
    raisedMessages.clear();
    ASSERT_TRUE(server.SendFrame(3, RedDotNtf::protocolid, NetManagerSupport::Body(*RedDotNtf::Create())));
    ASSERT_TRUE(PumpNetwork([&] { return !Watched().empty(); }));
    // The unfiltered list is compared here, so any other message heard along with the red point
    // fails the test.
    EXPECT_EQ(raisedMessages,
              (std::vector<Raised>{{NetManagerSupport::Id(CorvaGame::GM::UpdateRedDot), {"0,0"}}}));
}

} // namespace
