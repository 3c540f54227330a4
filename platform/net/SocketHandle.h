#pragma once

// The owned descriptor under every socket of this layer, with the deadline-bounded poll they share.

#include <chrono>

#include "platform/net/SocketError.h"

namespace Platform::Net
{

// A time-out below zero waits without end.
inline constexpr std::chrono::milliseconds kWaitForever{-1};

class Deadline
{
public:
    explicit Deadline(std::chrono::milliseconds timeout);
    bool IsEndless() const { return m_Endless; }
    // Milliseconds left for poll, rounded up so a wait never ends early; -1 when endless.
    int PollTimeout() const;
    bool HasPassed() const;

private:
    bool m_Endless;
    std::chrono::steady_clock::time_point m_End;
};

class SocketHandle
{
public:
    SocketHandle() = default;
    explicit SocketHandle(int descriptor) : m_Descriptor(descriptor) {}
    ~SocketHandle() { Close(); }
    SocketHandle(SocketHandle&& other) noexcept;
    SocketHandle& operator=(SocketHandle&& other) noexcept;
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;

    bool IsOpen() const { return m_Descriptor >= 0; }
    int Get() const { return m_Descriptor; }
    void Close();

    // Waits until poll reports one of events (or an error or hang-up) on the descriptor. Answers the
    // reported events, or TimedOut named after operation.
    SocketResult<short> Wait(short events, const Deadline& deadline, const char* operation) const;

private:
    int m_Descriptor = -1;
};

} // namespace Platform::Net
