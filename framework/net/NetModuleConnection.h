#pragma once
// The net module's private pieces shared by its source files (connecting, receiving, sending): the
// connection that the main thread, the connect worker, the receive thread and the writer thread hold
// together, and one connect attempt.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "framework/log/CDebug.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetStream.h"
#include "platform/net/TcpSocket.h"

namespace CorvaFramework
{

struct NetModule::NetConnection
{
    // Write deadline of a frame (on the network's tick count), and the bound of a connect.
    static constexpr std::chrono::milliseconds kStreamTimeout{15000};

    explicit NetConnection(Platform::Net::TcpSocket connected)
        : socket(std::make_shared<Platform::Net::TcpSocket>(std::move(connected))),
          stream(std::make_shared<NetStream>(socket))
    {
    }

    bool IsConnected() const { return m_Connected.load(); }
    // Ends the connection from any thread; a blocked receive or write wakes. The descriptor itself
    // closes with the last owner, once no thread uses it.
    void Close()
    {
        m_Ending = true;
        m_Connected = false;
        socket->Shutdown(Platform::Net::ShutdownMode::Both);
    }
    // The first thread to find the connection's end says so (its one log line) before anyone can see
    // it ended, then ends it; later callers do nothing. False for them.
    template <class Say> bool EndWith(Say&& say)
    {
        if (m_Ending.exchange(true))
        {
            return false;
        }
        say();
        Close();
        return true;
    }

    const std::shared_ptr<Platform::Net::TcpSocket> socket;
    // What the frames go through: the socket, or TLS over it, set up by the connect worker before the
    // connection is published. The socket itself serves the looks that take nothing from the stream.
    const std::shared_ptr<NetStream> stream;
    // Made before the connection is published and stopped by Disconnect; the main thread pushes.
    std::unique_ptr<NetWriter> writer;

private:
    std::atomic<bool> m_Connected{true};
    std::atomic<bool> m_Ending{false};
};

// What an attempt's worker takes along, copied on the main thread so that it never reads the hooks.
struct NetModule::AttemptSetup
{
    std::string ip;
    int32_t port = 0;
    uint32_t zone = 0;
    std::function<bool(uint16_t, uint16_t)> frameCheck;
    NetConnector connector;
    NetFlowLimits limits;
    NetTlsSettings tls;
    // How long the server may take to answer the hand packet (the probe's limit), on the tick count.
    int64_t handDeadlineMs = 3000;
};

// The worker of one attempt runs detached: a connect cannot be interrupted, so nobody waits for it.
// It touches the module (and the log) only while holding the gate and only until the attempt is
// cancelled; Cancel takes the gate too, so once Cancel has returned the worker leaves the module alone.
struct NetModule::ConnectAttempt
{
    std::mutex gate;
    bool cancelled = false; // under gate

    // Keeps the attempt's socket so that Cancel can wake its hand-packet read; false once cancelled.
    bool Adopt(std::shared_ptr<Platform::Net::TcpSocket> socket)
    {
        std::lock_guard<std::mutex> guard(gate);
        m_Socket = std::move(socket);
        return !cancelled;
    }
    // The socket has become the module's connection (gate held): Cancel must not touch it any more.
    void ReleaseLocked() { m_Socket.reset(); }
    void Cancel()
    {
        std::lock_guard<std::mutex> guard(gate);
        cancelled = true;
        if (m_Socket)
        {
            m_Socket->Shutdown(Platform::Net::ShutdownMode::Both);
        }
    }
    template <class... A> void Log(std::string_view format, const A&... args)
    {
        std::lock_guard<std::mutex> guard(gate);
        if (!cancelled)
        {
            CDebug::Log(format, args...);
        }
    }
    void LogError(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(gate);
        if (!cancelled)
        {
            CDebug::LogError(line);
        }
    }

private:
    std::shared_ptr<Platform::Net::TcpSocket> m_Socket;
};

} // namespace CorvaFramework
