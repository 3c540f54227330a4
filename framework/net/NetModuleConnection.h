#pragma once
// The net module's private pieces shared by its two source files: the connection that the main
// thread, the connect worker and the receive thread hold together, and one connect attempt.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "framework/log/CDebug.h"
#include "framework/net/NetModule.h"
#include "platform/net/TcpSocket.h"

namespace CorvaFramework
{

struct NetModule::NetConnection
{
    // Read and write time-out of the stream, and the bound of a connect.
    static constexpr std::chrono::milliseconds kStreamTimeout{15000};

    explicit NetConnection(Platform::Net::TcpSocket connected)
        : socket(std::make_shared<Platform::Net::TcpSocket>(std::move(connected)))
    {
    }

    bool IsConnected() const { return m_Connected.load(); }
    // Ends the connection from any thread; a blocked receive wakes with Closed. The descriptor itself
    // closes with the last owner, once no thread uses it.
    void Close()
    {
        m_Connected = false;
        socket->Shutdown(Platform::Net::ShutdownMode::Both);
    }

    const std::shared_ptr<Platform::Net::TcpSocket> socket;

private:
    std::atomic<bool> m_Connected{true};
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

private:
    std::shared_ptr<Platform::Net::TcpSocket> m_Socket;
};

} // namespace CorvaFramework
