#pragma once

// Results of the socket layer: nothing here throws; every operation answers with an error value
// (kind, the system's error number and the operation it came from) or with its result.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Platform::Net
{

enum class SocketErrorKind
{
    None,            // no error
    TimedOut,        // the time-out passed first
    Refused,         // nobody listens there
    Closed,          // the peer closed in order, or the socket was shut down or closed here
    Reset,           // the peer reset the connection, or a write found it gone
    Unreachable,     // no route to the host or network
    Unsupported,     // the system refuses this kind of socket
    NotFound,        // the host name is unknown
    InvalidArgument, // a bad name, address or buffer, or a socket that is not open
    Failed,          // any other system error
};

class SocketError
{
public:
    SocketError() = default;
    // detail replaces the system's text for errors that carry their own (resolver errors).
    SocketError(SocketErrorKind kind, std::string_view operation, int systemCode = 0,
                std::string_view detail = {});

    // Maps a system error number (errno) to its kind.
    static SocketError FromSystem(int systemCode, std::string_view operation);

    bool Ok() const { return m_Kind == SocketErrorKind::None; }
    bool Is(SocketErrorKind kind) const { return m_Kind == kind; }
    SocketErrorKind Kind() const { return m_Kind; }
    int SystemCode() const { return m_SystemCode; }
    const std::string& Operation() const { return m_Operation; }

    // "connect 127.0.0.1:4000: Connection refused", "receive: timed out", "ok".
    std::string Text() const;

private:
    SocketErrorKind m_Kind = SocketErrorKind::None;
    int m_SystemCode = 0;
    std::string m_Operation;
    std::string m_Detail;
};

const char* KindName(SocketErrorKind kind);

// A value or the error that prevented it.
template <class T> class SocketResult
{
public:
    SocketResult(T value) : m_Value(std::move(value)) {}
    SocketResult(SocketError error) : m_Error(std::move(error)) {}

    bool Ok() const { return m_Value.has_value(); }
    const SocketError& Error() const { return m_Error; }
    T& Value() { return *m_Value; }
    const T& Value() const { return *m_Value; }
    T TakeValue() { return std::move(*m_Value); }

private:
    std::optional<T> m_Value;
    SocketError m_Error;
};

} // namespace Platform::Net
