// The chat and social module's handler class as the network manager registers it: which packages it
// takes, what reaches the installed operations, and hostile bodies from a real server dropped with
// their logged error while the next message still arrives.

#include <string>
#include <vector>

#include "framework/net/ProtocolPackage.h"
#include "framework/net/ProtocolRouter.h"
#include "game/net/ClientCSImpl.h"
#include "game/net/ClientCSRouting.h"
#include "protocol/messages/ClientCSMessages.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::ClientCSRouting;

// The decode error's line ends with the ids.
constexpr const char* kRelationChatAckError = " --2,3\n";

class ClientCSImplTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        NetManagerFixture::SetUp();
        ClientCSRouting::Install<3>("ChatDataManager.OnRecvRelationChatAc_CliensCS",
                                    [this](NetworkProtocol::RelationChatAck& message)
                                    { lines.push_back(message.chat_message->message); });
        ClientCSRouting::Install<56>("MailDataManager.OnRecv_NewMailNtf",
                                     [this](NetworkProtocol::NewMailNtf&) { ++newMails; });
    }

    // The wire body of a chat line on channel 10.
    static CorvaTest::Bytes Line(const std::string& text)
    {
        NetworkProtocol::RelationChatAck ack;
        ack.type = 10;
        ack.chat_message = NetworkProtocol::CHAT_MSG::Create();
        ack.chat_message->role_name = "Li";
        ack.chat_message->message = text;
        return NetManagerSupport::Body(ack);
    }
    // Through the router, as the network module hands every received package on.
    static bool Dispatch(uint16_t moudleid, uint16_t protocolid, const CorvaTest::Bytes& body)
    {
        CorvaFramework::ProtocolPackage package(moudleid, protocolid,
                                                std::vector<uint8_t>(body.begin(), body.end()));
        return CorvaFramework::ProtocolRouter::Instance().Dispatch(&package);
    }

    std::vector<std::string> lines;
    int newMails = 0;
};

TEST_F(ClientCSImplTest, TheNetManagerRegistersTheHandlerClassForModuleTwo)
{
    const CorvaTest::Bytes line = Line("hello");
    struct Case
    {
        uint16_t moudleid;
        uint16_t protocolid;
        CorvaTest::Bytes body;
        bool handled;
    };
    NetworkProtocol::RoleBaseInfoQueryReq query;
    query.name = "Lu";
    const std::vector<Case> cases = {
        {2, 3, line, true},
        {2, 73, line, false},                          // past the last id: refused, nothing read
        {2, 56, {}, true},                             // without a body, for a message of no field
        {2, 65, {}, true},                             // an empty row, without a body
        {2, 71, NetManagerSupport::Body(query), true}, // the dispatcher's own empty handler
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Dispatch(c.moudleid, c.protocolid, c.body), c.handled) << c.moudleid << ":" << c.protocolid;
    }
    EXPECT_EQ(lines, std::vector<std::string>{"hello"});
    EXPECT_EQ(newMails, 1);

    // The handler class itself refuses another module's package without reading it.
    CorvaGame::ClientCSImpl handlers;
    CorvaFramework::ProtocolPackage other(3, 3, std::vector<uint8_t>(line.begin(), line.end()));
    EXPECT_FALSE(handlers.Dispatch(other));
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ClientCSImplTest, AHostileBodyIsDroppedWithItsErrorAndTheNextLineArrives)
{
    const CorvaTest::Bytes whole = Line("hello");
    struct Case
    {
        const char* what;
        CorvaTest::Bytes body;
        // A text whose count runs past the body decodes from the bytes present: that line arrives too.
        std::vector<std::string> arrived;
        size_t errors;
    };
    const std::vector<Case> cases = {
        {"truncated", CorvaTest::Bytes(whole.begin(), whole.end() - 2), {"hel"}, 0},
        {"a name longer than the body", {10, 0xff, 0xff, 'L', 'i'}, {}, 1},
        {"no body", {}, {}, 1},
    };
    CorvaTest::GameServer server;
    ASSERT_TRUE(ConnectTo(server));
    for (const Case& c : cases)
    {
        log.Clear();
        lines.clear();
        ASSERT_TRUE(server.SendFrame(2, 3, c.body)) << c.what;
        ASSERT_TRUE(server.SendFrame(2, 3, Line(std::string("after ") + c.what)));
        std::vector<std::string> expected = c.arrived;
        expected.push_back(std::string("after ") + c.what);
        ASSERT_TRUE(PumpNetwork([this, &expected] { return lines.size() >= expected.size(); })) << c.what;
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(log.Count(kRelationChatAckError), c.errors) << c.what;
        EXPECT_TRUE(Net()->IsConnected()) << c.what;
        // Each case's failure gets its line: the log writes the same failure once a second at most.
        StepThroughSecond();
        StepThroughSecond();
    }
}

} // namespace
