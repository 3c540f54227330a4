#pragma once
// A bare client of the test game server over the socket layer, reading and writing raw bytes.

#include <chrono>
#include <cstddef>
#include <optional>

#include <gtest/gtest.h>

#include "platform/net/TcpSocket.h"
#include "tests/fixtures/gameserver/GameServer.h"

namespace CorvaTest
{

inline constexpr std::chrono::milliseconds kWait{5000};

class RawGameClient
{
public:
    explicit RawGameClient(const GameServer& server) : RawGameClient(server.Address()) {}
    explicit RawGameClient(const Platform::Net::Endpoint& at)
    {
        auto connected = Platform::Net::TcpSocket::Connect(at, kWait);
        EXPECT_TRUE(connected.Ok()) << connected.Error().Text();
        if (connected.Ok())
        {
            m_Socket = connected.TakeValue();
        }
    }

    Platform::Net::TcpSocket& Socket() { return m_Socket; }

    bool Send(std::span<const std::uint8_t> bytes) { return m_Socket.SendAll(bytes, kWait).Ok(); }

    // Exactly count bytes, or nothing when the connection ends or the time-out passes first.
    std::optional<Bytes> Read(std::size_t count, std::chrono::milliseconds timeout = kWait)
    {
        Bytes bytes(count);
        m_LastError = m_Socket.ReceiveExact(bytes, timeout);
        if (!m_LastError.Ok())
        {
            return std::nullopt;
        }
        return bytes;
    }

    // Sends the hand packet and reads the 16-byte answer.
    std::optional<Bytes> Hand(std::uint32_t zone)
    {
        if (!Send(EncodeHandPacket(zone)))
        {
            return std::nullopt;
        }
        return Read(kHandAnswerLength);
    }

    // Reads one frame (header and body), as the server put it on the wire.
    std::optional<WireFrame> ReadFrame()
    {
        const std::optional<Bytes> header = Read(kFrameHeaderSize);
        if (!header)
        {
            return std::nullopt;
        }
        WireFrame frame{ReadUInt16(*header, 4), ReadUInt16(*header, 6), {}};
        const std::int32_t total = ReadInt32(*header, 0);
        if (total < static_cast<std::int32_t>(kFrameHeaderSize))
        {
            return std::nullopt;
        }
        const std::optional<Bytes> body = Read(static_cast<std::size_t>(total) - kFrameHeaderSize);
        if (!body)
        {
            return std::nullopt;
        }
        frame.body = *body;
        return frame;
    }

    // The kind of error that ends a read of one more byte: Closed or Reset once the server hung up.
    Platform::Net::SocketErrorKind EndOfStream(std::chrono::milliseconds timeout = kWait)
    {
        Read(1, timeout);
        return m_LastError.Kind();
    }

    const Platform::Net::SocketError& LastError() const { return m_LastError; }

private:
    Platform::Net::TcpSocket m_Socket;
    Platform::Net::SocketError m_LastError;
};

} // namespace CorvaTest
