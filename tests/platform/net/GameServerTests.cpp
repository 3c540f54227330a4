/*
 * Drives a scripted game server with raw clients over real sockets and checks both sides: the
 * bytes a client receives and what the server records. A connection starts with a hand packet and
 * its answer, after which frames flow both ways. To show that something was not sent, tests send a
 * marker frame afterwards and check that it is the next thing to arrive, which avoids waiting for
 * silence. Server state is read after a wait for the matching count or frame, because it changes
 * independently of the test.
 */
#include "tests/fixtures/gameserver/GameServer.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "tests/platform/net/RawGameClient.h"

using namespace std::chrono_literals;
using CorvaTest::Bytes;
using CorvaTest::ClientFrame;
using CorvaTest::GameServer;
using CorvaTest::HandAnswer;
using CorvaTest::HandReplyMode;
using CorvaTest::kWait;
using CorvaTest::RawGameClient;
using CorvaTest::WireFrame;
using Platform::Net::SocketErrorKind;

namespace
{

// A client that has passed the hand packet, so frames can flow.
std::unique_ptr<RawGameClient> HandedClient(GameServer& server, std::uint32_t zone = 7)
{
    auto client = std::make_unique<RawGameClient>(server);
    EXPECT_TRUE(client->Hand(zone).has_value()) << client->LastError().Text();
    return client;
}

// Puts the hand answer into the options, so it is in place from the server's construction on and
// not set afterwards.
CorvaTest::GameServerOptions Answering(const HandAnswer& hand)
{
    CorvaTest::GameServerOptions options;
    options.hand = hand;
    return options;
}

// Joins byte strings that are already encoded, so bare headers and cut frames can stand beside
// whole ones.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace

TEST(GameServerTest, WireBytesAreLittleEndianAsTheClientWritesThem)
{
    // Three 32-bit numbers: the length 12, which counts itself, the version 1 and the zone 7.
    EXPECT_EQ(CorvaTest::EncodeHandPacket(7), (Bytes{0x0C, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0}));
    // Distinct bytes in the first value show the order; -2 becomes FE FF FF FF and 300, which is
    // 0x012C, becomes 2C 01 00 00.
    EXPECT_EQ(CorvaTest::EncodeHandAnswer(0x01020304, -2, 300),
              (Bytes{0x10, 0, 0, 0, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0}));
    // A frame is a 32-bit length, a 16-bit module, a 16-bit protocol and the body. The length
    // covers all of it: 8 bytes of header plus 1 of body give 9.
    EXPECT_EQ(CorvaTest::EncodeFrame(3, 0x1234, Bytes{0xAA}), (Bytes{9, 0, 0, 0, 3, 0, 0x34, 0x12, 0xAA}));
    // EncodeHeader writes whatever length it is told, even one that no real frame could have, so
    // that bad headers can be sent.
    EXPECT_EQ(CorvaTest::EncodeHeader(-1, 0xFFFF, 1), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0}));
}

TEST(GameServerTest, AnswersTheHandPacketWithTheValuesSet)
{
    GameServer server;
    server.SetHandAnswer(HandAnswer{5, 77, -3});
    RawGameClient client(server);
    const auto answer = client.Hand(42);
    ASSERT_TRUE(answer.has_value()) << client.LastError().Text();
    EXPECT_EQ(*answer, CorvaTest::EncodeHandAnswer(5, 77, -3));

    // Waiting for the record means the test does not depend on whether the server notes the packet
    // before or after answering it.
    ASSERT_TRUE(server.WaitForHandPackets(1, kWait));
    const auto packets = server.HandPackets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].length, 12);
    EXPECT_EQ(packets[0].version, 1u);
    EXPECT_EQ(packets[0].zone, 42u);
    EXPECT_TRUE(packets[0].accepted);
    EXPECT_TRUE(server.Errors().empty());
}

TEST(GameServerTest, RefusesMalformedHandPacketsByClosing)
{
    struct Case
    {
        const char* name;
        Bytes packet;
        std::int32_t length;
    };
    // Twelve bytes whose length field claims 13, while the next packet is really 11 bytes long and
    // says so.
    Bytes tooLong = CorvaTest::EncodeHandPacket(7);
    tooLong[0] = 13;
    const Bytes tooShort{11, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0};
    for (const Case& c : {Case{"length 11", tooShort, 11}, Case{"length 13", tooLong, 13},
                          Case{"version 2", CorvaTest::EncodeHandPacket(7, 2), 12},
                          Case{"answer-sized", CorvaTest::EncodeHandAnswer(0, 0, 0), 16}})
    {
        SCOPED_TRACE(c.name);
        GameServer server;
        RawGameClient client(server);
        ASSERT_TRUE(client.Send(c.packet));
        const SocketErrorKind end = client.EndOfStream();
        // Both endings count as a refusal, since TCP may turn a close into a reset when the
        // closing side still has unread input.
        EXPECT_TRUE(end == SocketErrorKind::Closed || end == SocketErrorKind::Reset)
            << client.LastError().Text();
        ASSERT_TRUE(server.WaitForClosedConnections(1, kWait));
        ASSERT_EQ(server.HandPackets().size(), 1u);
        EXPECT_EQ(server.HandPackets()[0].length, c.length);
        EXPECT_FALSE(server.HandPackets()[0].accepted);
        // Exactly one error is expected, so a refused packet must not be reported a second time
        // when its connection ends.
        ASSERT_EQ(server.Errors().size(), 1u);
        EXPECT_NE(server.Errors()[0].find("hand packet refused"), std::string::npos);
    }
}

TEST(GameServerTest, HandAnswerCanComeLateNeverOrAsACloseOrReset)
{
    {
        GameServer server(Answering({.mode = HandReplyMode::Late, .lateBy = 200ms}));
        RawGameClient client(server);
        // The clock starts before the packet is sent, so the measured time includes the whole
        // delay and a slow machine can only lengthen it.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(client.Hand(1).has_value());
        EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    }
    {
        GameServer server(Answering({.mode = HandReplyMode::Never}));
        RawGameClient client(server);
        // Send is used and not Hand, which would wait for an answer that never comes.
        ASSERT_TRUE(client.Send(CorvaTest::EncodeHandPacket(1)));
        // Without this wait the marker could go out before the server had seen the hand packet,
        // and its arrival would prove nothing.
        ASSERT_TRUE(server.WaitForHandPackets(1, kWait));
        // No answer: the next thing on the wire is the marker the server sends now.
        ASSERT_TRUE(server.SendFrame(3, 99));
        EXPECT_EQ(client.ReadFrame(), (WireFrame{3, 99, {}}));
        // The connection stays usable for frames.
        ASSERT_TRUE(client.Send(CorvaTest::EncodeFrame(3, 1)));
        EXPECT_TRUE(server.WaitForFrame(3, 1, kWait).has_value());
    }
    // Here the two endings must be told apart: an orderly close reads as Closed, an abort as
    // Reset.
    for (auto [mode, expected] : {std::pair{HandReplyMode::Close, SocketErrorKind::Closed},
                                  std::pair{HandReplyMode::Reset, SocketErrorKind::Reset}})
    {
        GameServer server;
        server.SetHandAnswer({.mode = mode});
        RawGameClient client(server);
        ASSERT_TRUE(client.Send(CorvaTest::EncodeHandPacket(1)));
        EXPECT_EQ(client.EndOfStream(), expected) << client.LastError().Text();
    }
}

TEST(GameServerTest, DestructorDoesNotWaitOutALateAnswer)
{
    const auto start = std::chrono::steady_clock::now();
    {
        // The answer is due after 60 seconds and the limit below is 30, so waiting out the delay
        // would fail clearly while a slow machine still passes.
        GameServer server(Answering({.mode = HandReplyMode::Late, .lateBy = 60s}));
        RawGameClient client(server);
        ASSERT_TRUE(client.Send(CorvaTest::EncodeHandPacket(1)));
        // Makes sure that the late answer is pending when the scope ends.
        ASSERT_TRUE(server.WaitForHandPackets(1, kWait));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST(GameServerTest, RecordsClientFramesInArrivalOrderAndHandsEachOutOnce)
{
    GameServer server;
    auto client = HandedClient(server);
    const std::array<WireFrame, 3> burst{WireFrame{1, 0, {1, 2, 3}}, WireFrame{3, 2, {}},
                                         WireFrame{7, 9, {4}}};
    // Three frames in one write: the server has to find the borders from the length fields alone.
    ASSERT_TRUE(client->Send(CorvaTest::Concatenate(burst)));
    // One frame in three writes, cut inside the header and inside the body.
    const Bytes split = CorvaTest::EncodeFrame(3, 5, Bytes(300, 0x5A));
    ASSERT_TRUE(client->Send(std::span(split).first(3)));
    ASSERT_TRUE(client->Send(std::span(split).subspan(3, 100)));
    ASSERT_TRUE(client->Send(std::span(split).subspan(103)));

    // The three frames of the burst and the split one; the hand packet is not counted as a frame.
    ASSERT_TRUE(server.WaitForFrameCount(4, kWait));
    const std::vector<ClientFrame> frames = server.Frames();
    ASSERT_EQ(frames.size(), 4u);
    for (std::size_t i = 0; i < burst.size(); ++i)
    {
        // Order counts from 0 over all frames received, while the connection number below starts
        // at 1.
        EXPECT_EQ(frames[i].order, i);
        EXPECT_EQ(frames[i].moduleId, burst[i].moduleId);
        EXPECT_EQ(frames[i].protocolId, burst[i].protocolId);
        EXPECT_EQ(frames[i].body, burst[i].body);
        EXPECT_EQ(frames[i].connection, 1);
    }
    EXPECT_EQ(frames[3].body, Bytes(300, 0x5A));

    // Looks past the earlier frame of module 1 to the first one that matches and hands it out;
    // that does not change its order number.
    const auto second = server.WaitForFrame(3, 2, kWait);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->order, 1u);
    // Once a later marker has arrived, every frame before it has been recorded.
    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(1, 99)));
    ASSERT_TRUE(server.WaitForFrame(1, 99, kWait).has_value());
    // No waiting time is needed, because the marker has already shown that everything sent before
    // it was recorded.
    EXPECT_FALSE(server.WaitForFrame(3, 2, 0ms).has_value()); // already handed out
    EXPECT_FALSE(server.WaitForFrame(9, 9, 0ms).has_value()); // never sent

    // A frame that arrives while a test waits wakes it.
    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(3, 2, Bytes{8})));
    // The same module and protocol as the frame handed out before, so this must find the new
    // arrival and not the old record.
    const auto late = server.WaitForFrame(3, 2, kWait);
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->body, Bytes{8});
    EXPECT_EQ(late->order, 5u) << "after the four frames and the marker";
}

TEST(GameServerTest, ScriptedFramesArriveByteExact)
{
    GameServer server;
    auto client = HandedClient(server);
    const WireFrame normal{3, 19, {1, 2, 3, 4, 5}};
    const WireFrame empty{3, 154, {}};
    const std::array<WireFrame, 3> coalesced{WireFrame{1, 1, {9}}, WireFrame{2, 2, {}},
                                             WireFrame{3, 3, {7, 7}}};
    const WireFrame split{7, 4, Bytes(40, 0x11)};
    // Offsets into the encoded frame of 48 bytes: inside the length field, at the end of the
    // header and inside the body. The pieces are 3, 5, 12 and 28 bytes long.
    const std::array<std::size_t, 3> cuts{3, 8, 20};

    ASSERT_TRUE(server.SendFrame(normal));
    ASSERT_TRUE(server.SendFrame(empty.moduleId, empty.protocolId));
    ASSERT_TRUE(server.SendCoalesced(coalesced));
    ASSERT_TRUE(server.SendSplit(split, cuts));
    // Bare headers with lengths of the test's choosing; 7 is less than the header's own 8 bytes.
    // The server sends them unchanged.
    ASSERT_TRUE(server.SendHeader(7, 3, 1));
    ASSERT_TRUE(server.SendHeader(65545, 3, 1));

    const Bytes expected =
        Join({normal.Encode(), empty.Encode(), CorvaTest::Concatenate(coalesced), split.Encode(),
              CorvaTest::EncodeHeader(7, 3, 1), CorvaTest::EncodeHeader(65545, 3, 1)});
    // Reads by total size, since TCP does not keep the borders between writes; what is checked is
    // the bytes and their order.
    const auto received = client->Read(expected.size());
    ASSERT_TRUE(received.has_value()) << client->LastError().Text();
    EXPECT_EQ(*received, expected);
    ASSERT_TRUE(server.SendFrame(3, 99));
    EXPECT_EQ(client->ReadFrame(), (WireFrame{3, 99, {}})) << "nothing more came before the marker";

    // Bad cuts send nothing.
    const std::array<std::size_t, 2> backwards{8, 3};
    EXPECT_FALSE(server.SendSplit(split, backwards));
    const std::array<std::size_t, 1> pastEnd{48};
    EXPECT_FALSE(server.SendSplit(split, pastEnd));
}

TEST(GameServerTest, PartialFramesStallTruncateOrEndInAClose)
{
    const WireFrame frame{3, 20, Bytes(100, 0x42)};
    const Bytes encoded = frame.Encode();
    {
        // Stalled: the rest follows later, and the keep-alive return held back meanwhile follows it.
        GameServer server;
        auto client = HandedClient(server);
        // 30 of the frame's 108 bytes go out: the header and 22 bytes of body.
        ASSERT_TRUE(server.SendPartial(frame, 30));
        EXPECT_FALSE(server.SendPartial(frame, 10)); // one at a time
        const auto prefix = client->Read(30);
        ASSERT_TRUE(prefix.has_value());
        EXPECT_EQ(*prefix, Bytes(encoded.begin(), encoded.begin() + 30));
        ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(3, 142)));
        // The server must have received the keep-alive before the rest is released, otherwise its
        // return would not have been held back at all.
        ASSERT_TRUE(server.WaitForFrame(3, 142, kWait).has_value());
        // The return waits: the bytes after the prefix are the rest, then the return.
        ASSERT_TRUE(server.SendRest());
        // Nothing is pending any more, so a second call is refused.
        EXPECT_FALSE(server.SendRest());
        // 78 remaining bytes of the frame and 8 of the keep-alive return. A return sent during the
        // stall would show up in the middle of the frame.
        const auto rest = client->Read(encoded.size() - 30 + 8);
        ASSERT_TRUE(rest.has_value());
        EXPECT_EQ(*rest, Join({Bytes(encoded.begin() + 30, encoded.end()), CorvaTest::EncodeFrame(3, 154)}));
    }
    for (auto [close, expected] :
         {std::pair{true, SocketErrorKind::Closed}, std::pair{false, SocketErrorKind::Reset}})
    {
        // Truncated: the connection ends in mid-frame.
        GameServer server;
        auto client = HandedClient(server);
        ASSERT_TRUE(server.SendPartial(frame, 12));
        // The prefix is read before the connection is ended, because a reset can discard bytes
        // that have arrived but were not read.
        const auto prefix = client->Read(12);
        ASSERT_TRUE(prefix.has_value());
        ASSERT_TRUE(close ? server.CloseConnection() : server.ResetConnection());
        EXPECT_EQ(client->EndOfStream(), expected) << client->LastError().Text();
        EXPECT_FALSE(server.SendFrame(frame)); // no open connection left
        EXPECT_TRUE(server.WaitForClosedConnections(1, kWait));
    }
}

TEST(GameServerTest, AnswersKeepAlivesUnlessToldNot)
{
    GameServer server;
    auto client = HandedClient(server);
    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(3, 142)));
    const auto answer = client->ReadFrame();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, (WireFrame{3, 154, {}}));

    // Answering is on by default, as the exchange above shows; from here on the request gets no
    // return.
    server.SetAnswerKeepAlive(false);
    // Requests are answered in order: the marker's reply is the next frame, with no return before it.
    server.SetReply(1, 99, {WireFrame{1, 98, {}}});
    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(3, 142)));
    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(1, 99)));
    EXPECT_EQ(client->ReadFrame(), (WireFrame{1, 98, {}}));
    // An unanswered keep-alive is still recorded: index 0 is the first one, index 1 this one.
    EXPECT_EQ(server.Frames()[1].protocolId, 142);
}

TEST(GameServerTest, ReplyTableAnswersScriptedRequests)
{
    GameServer server;
    const std::vector<WireFrame> loginReplies{WireFrame{1, 100, {1}}, WireFrame{1, 101, {2, 3}}};
    // Replies are looked up by module and protocol, and all frames of the list are sent in their
    // order for one request.
    server.SetReply(1, 0, loginReplies);
    // A handler builds its reply from the request itself, here the body reversed: 1, 2, 3 comes
    // back as 3, 2, 1.
    server.SetReplyHandler(1, 5,
                           [](const ClientFrame& request)
                           {
                               Bytes reversed(request.body.rbegin(), request.body.rend());
                               return std::vector<WireFrame>{WireFrame{1, 6, reversed}};
                           });
    server.SetReply(3, 142, {WireFrame{3, 154, {0xEE}}}); // replaces the built-in keep-alive return
    auto client = HandedClient(server);

    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(1, 0, Bytes{'u', 's', 'e', 'r'})));
    EXPECT_EQ(client->ReadFrame(), loginReplies[0]);
    EXPECT_EQ(client->ReadFrame(), loginReplies[1]);
    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(1, 5, Bytes{1, 2, 3})));
    EXPECT_EQ(client->ReadFrame(), (WireFrame{1, 6, {3, 2, 1}}));
    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(3, 142)));
    EXPECT_EQ(client->ReadFrame(), (WireFrame{3, 154, {0xEE}}));

    server.ClearReplies();
    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(1, 0)));
    ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(3, 142)));
    // Request 1/0 was sent first, so a reply left over for it would have arrived before this
    // frame.
    EXPECT_EQ(client->ReadFrame(), (WireFrame{3, 154, {}})); // only the built-in return is left
}

TEST(GameServerTest, BadFrameLengthFromTheClientEndsItsConnection)
{
    // 7 is shorter than the header, -1 is negative, and 1048585 stands for a body of 1048577
    // bytes, one more than 1 MiB.
    for (std::int32_t length : {7, -1, (1 << 20) + 9})
    {
        SCOPED_TRACE(length);
        GameServer server;
        auto client = HandedClient(server);
        // Only the header is sent, so the server must refuse on the length alone and not wait for
        // a body.
        ASSERT_TRUE(client->Send(CorvaTest::EncodeHeader(length, 3, 1)));
        const SocketErrorKind end = client->EndOfStream();
        EXPECT_TRUE(end == SocketErrorKind::Closed || end == SocketErrorKind::Reset);
        ASSERT_TRUE(server.WaitForClosedConnections(1, kWait));
        ASSERT_EQ(server.Errors().size(), 1u);
        EXPECT_NE(server.Errors()[0].find("bad frame length " + std::to_string(length)), std::string::npos);
        // A refused header leaves no frame behind in the record.
        EXPECT_TRUE(server.Frames().empty());
    }
}

TEST(GameServerTest, SeveralServersRunAtOnceWithTheirOwnAnswers)
{
    // Declared before the clients, so the clients are destroyed first, while their servers still
    // exist.
    std::vector<std::unique_ptr<GameServer>> servers;
    for (std::int32_t i = 0; i < 3; ++i)
    {
        servers.push_back(std::make_unique<GameServer>());
        servers.back()->SetHandAnswer(HandAnswer{0, 10 * i, 100 + i});
    }
    std::vector<std::unique_ptr<RawGameClient>> clients;
    for (auto& server : servers)
    {
        clients.push_back(std::make_unique<RawGameClient>(*server));
        // All three packets are sent before any answer is read, so the exchanges overlap and
        // answers mixed up between servers would show.
        ASSERT_TRUE(clients.back()->Send(CorvaTest::EncodeHandPacket(3)));
    }
    for (std::int32_t i = 0; i < 3; ++i)
    {
        const auto answer = clients[static_cast<std::size_t>(i)]->Read(16);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, CorvaTest::EncodeHandAnswer(0, 10 * i, 100 + i));
        EXPECT_EQ(servers[static_cast<std::size_t>(i)]->HandPackets().size(), 1u);
    }
    EXPECT_NE(servers[0]->Port(), servers[1]->Port());
}

TEST(GameServerTest, SendsGoToTheNewestOpenConnection)
{
    GameServer server;
    EXPECT_FALSE(server.SendFrame(3, 1)); // nobody connected yet
    auto probe = HandedClient(server);
    auto game = HandedClient(server);
    // Both connections must be counted before the send, whose target depends on which one is
    // newest.
    ASSERT_TRUE(server.WaitForConnections(2, kWait));
    ASSERT_TRUE(server.SendFrame(3, 1, Bytes{2}));
    EXPECT_EQ(game->ReadFrame(), (WireFrame{3, 1, {2}}));

    game.reset(); // the client leaves; sends fall back to the older connection
    // Until the server has noticed the departure, a send could still go to the connection that was
    // left.
    ASSERT_TRUE(server.WaitForClosedConnections(1, kWait));
    ASSERT_TRUE(server.SendFrame(3, 1, Bytes{1}));
    // The first frame this client sees carries 1 and not 2, which shows that the earlier send went
    // to the other client alone.
    EXPECT_EQ(probe->ReadFrame(), (WireFrame{3, 1, {1}})) << "the first send did not come here";
}

TEST(GameServerTest, DestructorEndsAWriteToAClientThatStoppedReading)
{
    const auto start = std::chrono::steady_clock::now();
    {
        GameServer server;
        // The reply body is 32 MiB and the client never reads it, so the write cannot finish by
        // itself.
        server.SetReplyHandler(1, 0,
                               [](const ClientFrame&)
                               {
                                   return std::vector<WireFrame>{
                                       WireFrame{1, 1, Bytes(32u << 20, 0)}}; // beyond the socket buffers
                               });
        auto client = HandedClient(server);
        ASSERT_TRUE(client->Send(CorvaTest::EncodeFrame(1, 0)));
        // The request has reached the server before the scope ends, so the large reply is called
        // for by then.
        ASSERT_TRUE(server.WaitForFrame(1, 0, kWait).has_value());
    }
    // A generous limit: it tells an ended write from one that hangs, not a fast shutdown from a
    // slow one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}
