// The net module with the real game-server dispatcher and keep-alive return, as the protocol layer
// installs them: messages decoded from the wire reach their handler, sent messages reach the server,
// and the keep-alive return is noted on the receive thread without ever reaching a handler.
#include "framework/net/NetModule.h"

#include "protocol/dispatch/ClientGS.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/KeepAliveReturn.h"
#include "tests/framework/net/NetModuleFixture.h"

using namespace CorvaFramework;
using namespace std::chrono_literals;
using CorvaTest::Bytes;
using NetModuleTest::PumpUntil;

namespace
{

class RecordingClientGS : public ClientGS
{
public:
    void OnRecv_ExitGSAck(NetworkProtocol::ExitGSAck& protocol) override
    {
        exits.push_back({protocol.exittype, protocol.errcode, protocol.errmsg});
    }
    void OnRecv_ClientKeepAliveRet(NetworkProtocol::ClientKeepAliveRet&) override { ++keepAliveReturns; }

    struct Exit
    {
        uint8_t exittype;
        int32_t errcode;
        std::string errmsg;
        friend bool operator==(const Exit&, const Exit&) = default;
    };
    std::vector<Exit> exits;
    int keepAliveReturns = 0;
};

class NetDispatchTest : public NetModuleTest::NetModuleFixture
{
protected:
    void SetUp() override
    {
        NetHooks::Current().RecvFrameCheck = [this](uint16_t moudleid, uint16_t protocolid)
        { return keepAlive.OnFrame(moudleid, protocolid); };
        NetModuleFixture::SetUp();
        // The game-server dispatcher alone, without the fixture's recording modules.
        ProtocolRouter::ResetInstanceForTests();
        ProtocolRouter::Instance().AddListener(&handler);
        ASSERT_TRUE(ConnectTo(server));
    }

    CorvaTest::GameServer server;
    NetworkProtocol::KeepAliveReturn keepAlive;
    RecordingClientGS handler;
};

TEST_F(NetDispatchTest, GameServerMessagesAreDecodedForTheirHandler)
{
    // ExitGSAck: exittype 2, errcode 7, errmsg "ok" as a GB2312 text behind its 16-bit length.
    const Bytes body = {2, 7, 0, 0, 0, 2, 0, 'o', 'k'};
    ASSERT_TRUE(server.SendFrame(3, 3, body));
    DispatchReceived(1);
    EXPECT_EQ(handler.exits, (std::vector<RecordingClientGS::Exit>{{2, 7, "ok"}}));

    auto exit = NetworkProtocol::ExitGSReq::Create();
    exit->exittype = 1;
    ASSERT_TRUE(net.Send(exit));
    Step();
    const auto frame = server.WaitForFrame(3, 2, 5s);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->body, Bytes{1});
}

TEST_F(NetDispatchTest, TheKeepAliveReturnIsNotedOnTheReceiveThreadAndNeverDispatched)
{
    // The server answers the request with the return and, in the same write, a frame that shows the
    // return has been read once it is dispatched.
    server.SetReply(3, 142, {{3, 154, {}}, {3, 3, Bytes{1, 0, 0, 0, 0, 0, 0}}});
    EXPECT_EQ(keepAlive.LastArrival(), 0);
    auto request = NetworkProtocol::ClientKeepAlive::Create();
    ASSERT_TRUE(net.SendKeepAlive(request));
    ASSERT_TRUE(server.WaitForFrame(3, 142, 5s)) << "the request went out without waiting for a frame";
    DispatchReceived(1);
    EXPECT_GT(keepAlive.LastArrival(), 0);
    EXPECT_EQ(handler.keepAliveReturns, 0);
    EXPECT_EQ(handler.exits.size(), 1u);
    EXPECT_EQ(net.RecvPackageQueueCount(), 0u);
}

} // namespace
