/*
 * Runs the TCP socket and listener against real loopback connections, with both ends inside this
 * process. Most tests start from a connected pair, act on one end and check what the other end
 * sees, including the kind of error. Time-outs bound most waits, so a lost event fails a test
 * instead of hanging it. The kinds matter to callers: TimedOut leaves the connection open, Closed
 * is an orderly end or a local shutdown, and Reset is an abort by the peer.
 */
#include "platform/net/TcpListener.h"
#include "platform/net/TcpSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace std::chrono_literals;
using Platform::Net::AddressFamily;
using Platform::Net::Endpoint;
using Platform::Net::SocketErrorKind;
using Platform::Net::TcpListener;
using Platform::Net::TcpSocket;

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Both ends of one connection plus the listener that made it. The listener stays in the struct
// because tests compare its local address with the client's peer address.
struct Pair
{
    TcpListener listener;
    TcpSocket client;
    TcpSocket server;
};

// Builds both ends on one thread: the system completes the handshake into the listener's queue, so
// Connect can return before Accept is called. EXPECT is used because ASSERT cannot return from a
// function with a result; on a failed connect or accept the two sockets stay empty.
Pair Connected(AddressFamily family = AddressFamily::IPv4)
{
    Pair pair;
    auto listener = TcpListener::ListenLoopback(0, 8, family);
    EXPECT_TRUE(listener.Ok()) << listener.Error().Text();
    pair.listener = listener.TakeValue();
    auto client = TcpSocket::Connect(pair.listener.LocalAddress(), 2000ms);
    EXPECT_TRUE(client.Ok()) << client.Error().Text();
    auto server = pair.listener.Accept(2000ms);
    EXPECT_TRUE(server.Ok()) << server.Error().Text();
    if (client.Ok() && server.Ok())
    {
        pair.client = client.TakeValue();
        pair.server = server.TakeValue();
    }
    return pair;
}

// A port that nobody listens on: taken from the system, then given back.
std::uint16_t ClosedPort()
{
    // Port 0 lets the system choose a free port; the listener is local, so it is gone when the
    // number reaches the caller.
    auto listener = TcpListener::ListenLoopback(0);
    EXPECT_TRUE(listener.Ok());
    return listener.Ok() ? listener.Value().Port() : 1;
}

} // namespace

TEST(TcpSocketTest, CarriesBytesBothWaysOverIPv4AndIPv6Loopback)
{
    for (AddressFamily family : {AddressFamily::IPv4, AddressFamily::IPv6})
    {
        SCOPED_TRACE(family == AddressFamily::IPv4 ? "IPv4" : "IPv6");
        Pair pair = Connected(family);
        ASSERT_TRUE(pair.client.IsOpen());

        const Bytes request{1, 2, 3, 4, 5};
        ASSERT_TRUE(pair.client.SendAll(request).Ok());
        // ReceiveExact takes its byte count from the buffer's size, so the buffer is sized to the
        // message beforehand.
        Bytes received(request.size());
        ASSERT_TRUE(pair.server.ReceiveExact(received, 2000ms).Ok());
        EXPECT_EQ(received, request);

        const Bytes answer{9, 8, 7};
        ASSERT_TRUE(pair.server.SendAll(answer).Ok());
        Bytes back(answer.size());
        ASSERT_TRUE(pair.client.ReceiveExact(back, 2000ms).Ok());
        EXPECT_EQ(back, answer);

        // Each end's peer is the other end's local address.
        auto clientPeer = pair.client.PeerAddress();
        auto serverPeer = pair.server.PeerAddress();
        auto clientLocal = pair.client.LocalAddress();
        ASSERT_TRUE(clientPeer.Ok() && serverPeer.Ok() && clientLocal.Ok());
        EXPECT_EQ(clientPeer.Value(), pair.listener.LocalAddress());
        // The client's own port is chosen by the system, so it can only be checked by comparing
        // the two ends.
        EXPECT_EQ(serverPeer.Value(), clientLocal.Value());
        EXPECT_EQ(clientPeer.Value().Host(), family == AddressFamily::IPv4 ? "127.0.0.1" : "::1");
    }
}

TEST(TcpSocketTest, ConnectToClosedPortIsRefusedWithItsAddressInTheText)
{
    const std::uint16_t port = ClosedPort();
    auto result = TcpSocket::Connect(Endpoint::Loopback(port), 2000ms);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().Kind(), SocketErrorKind::Refused);
    const std::string text = result.Error().Text();
    // The port is known only at run time, so the expected text is put together here; it shows that
    // the error names the operation and the target.
    EXPECT_NE(text.find("connect 127.0.0.1:" + std::to_string(port)), std::string::npos) << text;
    EXPECT_NE(text.find("refused"), std::string::npos) << text;
}

TEST(TcpSocketTest, ConnectTimesOutWhenTheListenerNeverAccepts)
{
    // With a backlog of 0 the accept queue fills after a connection or two; the system then drops
    // further handshakes, so a connect can only end by its time-out.
    auto listener = TcpListener::ListenLoopback(0, 0);
    ASSERT_TRUE(listener.Ok());
    // Holds the connections that succeeded, so they go on filling the accept queue while later
    // attempts run.
    std::vector<TcpSocket> queued;
    constexpr auto timeout = 150ms;
    bool timedOut = false;
    // How many connects fit before the queue is full depends on the system, so the loop goes on
    // until one times out, with 16 attempts as its limit.
    for (int attempt = 0; attempt < 16 && !timedOut; ++attempt)
    {
        const auto start = std::chrono::steady_clock::now();
        auto result = TcpSocket::Connect(listener.Value().LocalAddress(), timeout);
        if (result.Ok())
        {
            queued.push_back(result.TakeValue());
            continue;
        }
        ASSERT_EQ(result.Error().Kind(), SocketErrorKind::TimedOut) << result.Error().Text();
        // The clock restarts with each attempt, so this measures the failed connect alone and
        // shows that it did not give up early.
        EXPECT_GE(std::chrono::steady_clock::now() - start, timeout);
        timedOut = true;
    }
    EXPECT_TRUE(timedOut);
}

TEST(TcpSocketTest, ConnectOptionsAreSetOnTheSocket)
{
    auto listener = TcpListener::ListenLoopback();
    ASSERT_TRUE(listener.Ok());
    const Platform::Net::TcpOptions options{true, 65535, 65535};
    auto client = TcpSocket::Connect(listener.Value().LocalAddress(), 2000ms, options);
    ASSERT_TRUE(client.Ok()) << client.Error().Text();
    // Asks the system itself through the native handle, so the test sees what was really set on
    // the socket and not what the wrapper remembers.
    const auto option = [&](int level, int name)
    {
        int value = 0;
        socklen_t size = sizeof value;
        EXPECT_EQ(::getsockopt(client.Value().NativeHandle(), level, name, &value, &size), 0);
        return value;
    };
    EXPECT_NE(option(IPPROTO_TCP, TCP_NODELAY), 0);
    // The system may round a size up (Linux doubles it for its own book-keeping), never below.
    EXPECT_GE(option(SOL_SOCKET, SO_RCVBUF), 65535);
    EXPECT_GE(option(SOL_SOCKET, SO_SNDBUF), 65535);
    // Turning the option off again shows that it can be changed after connecting, and that the
    // non-zero value above was not fixed.
    ASSERT_TRUE(client.Value().SetNoDelay(false).Ok());
    EXPECT_EQ(option(IPPROTO_TCP, TCP_NODELAY), 0);
}

TEST(TcpSocketTest, ReceiveTimesOutWithoutData)
{
    Pair pair = Connected();
    Bytes buffer(4);
    const auto start = std::chrono::steady_clock::now();
    auto result = pair.client.Receive(buffer, 50ms);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().Kind(), SocketErrorKind::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    // Waiting and receiving report a quiet stream differently: Receive fails with TimedOut, while
    // WaitReadable succeeds with the value false. A wait of 0 ms only polls.
    auto readable = pair.client.WaitReadable(0ms);
    ASSERT_TRUE(readable.Ok());
    EXPECT_FALSE(readable.Value());
}

TEST(TcpSocketTest, AvailableCountsWaitingBytes)
{
    Pair pair = Connected();
    ASSERT_TRUE(pair.server.SendAll(Bytes(10, 0x55)).Ok());
    // SendAll returns once the system has taken the bytes, which does not say they have reached
    // the other end, so the client waits before reading.
    auto readable = pair.client.WaitReadable(2000ms);
    ASSERT_TRUE(readable.Ok() && readable.Value());
    Bytes first(4);
    ASSERT_TRUE(pair.client.ReceiveExact(first, 2000ms).Ok());
    // All ten were sent in one write on loopback; six are left.
    auto available = pair.client.Available();
    ASSERT_TRUE(available.Ok());
    EXPECT_EQ(available.Value(), 6u);
}

// Follows one stream through three states: open and quiet, closed by the peer with bytes still
// unread, and drained. PeerEnded answers true only in the last.
TEST(TcpSocketTest, PeerEndedOnlyOnceTheStreamHasEndedAndTakesNothing)
{
    Pair pair = Connected();
    auto open = pair.client.PeerEnded();
    ASSERT_TRUE(open.Ok()) << open.Error().Text();
    EXPECT_FALSE(open.Value()) << "an open stream with nothing waiting";

    ASSERT_TRUE(pair.server.SendAll(Bytes(3, 0x41)).Ok());
    ASSERT_TRUE(pair.client.WaitReadable(2000ms).Value());
    // The end follows the bytes: while they wait, the stream has not ended for the reader.
    pair.server.Close();
    auto waiting = pair.client.PeerEnded();
    ASSERT_TRUE(waiting.Ok());
    EXPECT_FALSE(waiting.Value()) << "bytes still waiting";
    // If PeerEnded had consumed a byte to find out, the count would be 2 here.
    EXPECT_EQ(pair.client.Available().Value(), 3u) << "the look takes nothing";

    Bytes bytes(3);
    ASSERT_TRUE(pair.client.ReceiveExact(bytes, 2000ms).Ok());
    // An ended stream also counts as readable; the wait makes sure the end has arrived before
    // PeerEnded is asked.
    ASSERT_TRUE(pair.client.WaitReadable(2000ms).Value());
    auto ended = pair.client.PeerEnded();
    ASSERT_TRUE(ended.Ok());
    EXPECT_TRUE(ended.Value());

    Pair aborted = Connected();
    aborted.server.Abort();
    // A reset makes the socket readable too, so this wait succeeds and the error shows up in the
    // call that follows.
    ASSERT_TRUE(aborted.client.WaitReadable(2000ms).Value());
    EXPECT_FALSE(aborted.client.PeerEnded().Ok()) << "a reset is an error, not an open stream";
    EXPECT_FALSE(TcpSocket().PeerEnded().Ok());
}

TEST(TcpSocketTest, ShutdownFromAnotherThreadWakesABlockedReceive)
{
    Pair pair = Connected();
    // Starts at -1 for "nothing stored"; the thread writes -2 if the receive unexpectedly
    // succeeds, otherwise the number of the error kind. It is atomic because two threads use it.
    std::atomic<int> kind{-1};
    std::thread receiver(
        [&]
        {
            Bytes buffer(16);
            auto result = pair.client.Receive(buffer, Platform::Net::kWaitForever);
            kind = result.Ok() ? -2 : static_cast<int>(result.Error().Kind());
        });
    // The receiver may not have reached Receive yet. Both orders must end in Closed, because a
    // shut-down stream also reads as ended for a receive that starts later.
    pair.client.Shutdown();
    // Receive has no time limit, so this join returns only if the shutdown really wakes it.
    receiver.join();
    EXPECT_EQ(kind.load(), static_cast<int>(SocketErrorKind::Closed));
}

TEST(TcpSocketTest, ShutdownFromAnotherThreadWakesABlockedAccept)
{
    auto listener = TcpListener::ListenLoopback();
    ASSERT_TRUE(listener.Ok());
    std::atomic<int> kind{-1};
    std::thread acceptor(
        [&]
        {
            auto result = listener.Value().Accept(10000ms);
            kind = result.Ok() ? -2 : static_cast<int>(result.Error().Kind());
        });
    // Here too the shutdown may come before or during the accept. The accept has a limit of ten
    // seconds, so a missed wake-up would show as another kind and not as a hang.
    listener.Value().Shutdown();
    acceptor.join();
    EXPECT_EQ(kind.load(), static_cast<int>(SocketErrorKind::Closed));
}

TEST(TcpSocketTest, PeerEndIsClosedForOrderlyCloseAndResetForAbort)
{
    // The server closes with nothing unread, so the client sees a normal end of stream.
    Pair closed = Connected();
    closed.server.Close();
    Bytes buffer(4);
    auto orderly = closed.client.Receive(buffer, 2000ms);
    ASSERT_FALSE(orderly.Ok());
    EXPECT_EQ(orderly.Error().Kind(), SocketErrorKind::Closed);

    Pair aborted = Connected();
    // Abort drops the connection with a reset instead of a normal end, which the client must be
    // able to tell apart from a finished stream.
    aborted.server.Abort();
    auto reset = aborted.client.Receive(buffer, 2000ms);
    ASSERT_FALSE(reset.Ok());
    EXPECT_EQ(reset.Error().Kind(), SocketErrorKind::Reset) << reset.Error().Text();
}

TEST(TcpSocketTest, SendToAClosedPeerFailsWithoutRaisingSigpipe)
{
    Pair pair = Connected();
    pair.server.Close();
    Bytes buffer(1);
    // Waits until the peer's close has arrived, so the sends below go to a connection already
    // known to be ended at the far side.
    ASSERT_EQ(pair.client.Receive(buffer, 2000ms).Error().Kind(), SocketErrorKind::Closed);
    // The first write may still be taken; the peer's reset then fails the next one. A SIGPIPE
    // would end the test program here.
    Platform::Net::SocketError error;
    // A default error means success, which lets the loop start. It stops at the first failed send;
    // the limit of 1000 keeps it finite should none fail.
    for (int attempt = 0; attempt < 1000 && error.Ok(); ++attempt)
    {
        error = pair.client.SendAll(Bytes(64, 1), 2000ms);
    }
    ASSERT_FALSE(error.Ok());
    EXPECT_EQ(error.Kind(), SocketErrorKind::Reset) << error.Text();
}

TEST(TcpSocketTest, SendAllTimesOutWhenThePeerStopsReading)
{
    Pair pair = Connected();
    const Bytes large(32u << 20, 0xAB); // beyond both ends' buffers
    const auto start = std::chrono::steady_clock::now();
    // Part of the 32 MiB is taken by the buffers before the call stalls, so a TimedOut from
    // SendAll does not mean that nothing was sent.
    auto error = pair.client.SendAll(large, 100ms);
    ASSERT_FALSE(error.Ok());
    EXPECT_EQ(error.Kind(), SocketErrorKind::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

TEST(TcpSocketTest, SendWritesWhatFitsAndTimesOutOnlyWhenNothingDoes)
{
    Pair pair = Connected();
    const Bytes chunk(64u << 10, 0xCD);
    // Fill both ends' buffers: a send that cannot write a byte answers TimedOut at once with 0 ms.
    std::size_t written = 0;
    // Offers at most 2000 chunks of 64 KiB, 125 MiB in all, and leaves at the first send that
    // finds no room.
    for (int i = 0; i < 2000; ++i)
    {
        auto sent = pair.client.Send(chunk, 0ms);
        if (!sent.Ok())
        {
            ASSERT_EQ(sent.Error().Kind(), SocketErrorKind::TimedOut) << sent.Error().Text();
            break;
        }
        // Success means at least one byte was taken, possibly less than the chunk, so callers must
        // add up the returned counts as done here.
        ASSERT_GE(sent.Value(), 1u);
        ASSERT_LE(sent.Value(), chunk.size());
        written += sent.Value();
    }
    ASSERT_GT(written, 0u);
    ASSERT_FALSE(pair.client.Send(chunk, 0ms).Ok());
    // Once the peer reads everything, sends go on; every byte arrives in order.
    Bytes received(written);
    // Asks for exactly the sum of the reported counts; had a send claimed more than it wrote, this
    // read would run into its time-out.
    ASSERT_TRUE(pair.server.ReceiveExact(received, 10000ms).Ok());
    EXPECT_EQ(received, Bytes(written, 0xCD));
    auto after = pair.client.Send(chunk, 10000ms);
    ASSERT_TRUE(after.Ok()) << after.Error().Text();
    EXPECT_GE(after.Value(), 1u);

    Bytes empty;
    // An empty buffer is refused as a bad argument, which keeps the rule that a successful send
    // took at least one byte.
    EXPECT_EQ(pair.client.Send(empty, 0ms).Error().Kind(), SocketErrorKind::InvalidArgument);
    pair.server.Abort();
    Platform::Net::SocketError error;
    for (int i = 0; i < 1000 && error.Ok(); ++i)
    {
        auto sent = pair.client.Send(Bytes(64, 1), 2000ms);
        // A successful send puts the error back to its default, so the loop condition sees the
        // latest attempt only.
        error = sent.Ok() ? Platform::Net::SocketError() : sent.Error();
    }
    EXPECT_EQ(error.Kind(), SocketErrorKind::Reset) << error.Text();
}

TEST(TcpSocketTest, ClosedAndEmptySocketsAnswerErrors)
{
    TcpSocket none;
    Bytes buffer(4);
    EXPECT_EQ(none.SendAll(buffer).Kind(), SocketErrorKind::Closed);
    EXPECT_EQ(none.Receive(buffer, 0ms).Error().Kind(), SocketErrorKind::Closed);
    EXPECT_EQ(none.PeerAddress().Error().Kind(), SocketErrorKind::Closed);
    EXPECT_FALSE(none.Available().Ok());
    // These three must do nothing on a socket that was never opened; the test passes by getting
    // through them.
    none.Shutdown();
    none.Close();
    none.Abort();

    Pair pair = Connected();
    Bytes empty;
    // Receiving into an empty buffer is an argument error even on an open connection, so it cannot
    // be confused with TimedOut or the end of the stream.
    EXPECT_EQ(pair.client.Receive(empty, 0ms).Error().Kind(), SocketErrorKind::InvalidArgument);
    EXPECT_EQ(TcpSocket::Connect(Endpoint(), 10ms).Error().Kind(), SocketErrorKind::InvalidArgument);
}
