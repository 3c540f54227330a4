/*
 * Turns errno values and failures found by the socket code itself into one error value that
 * callers compare by kind and print as a line of text. FromSystem sorts a system number into a
 * kind and keeps the number beside it, while the constructor takes a kind directly, with a detail
 * text if there is one. Text then picks the most exact wording the value carries: the detail, else
 * the system's text for the number, else the kind's name.
 */
#include "platform/net/SocketError.h"

#include <cerrno>
#include <cstring>

namespace Platform::Net
{

namespace
{

// strerror_r comes in two shapes (GNU and XSI); both overloads make either one work.
[[maybe_unused]] const char* ErrorTextOf(const char* gnuResult, const char*)
{
    return gnuResult;
}
[[maybe_unused]] const char* ErrorTextOf(int xsiResult, const char* buffer)
{
    return xsiResult == 0 ? buffer : "unknown error";
}

// The GNU form may return a text of its own and leave buffer untouched, while the XSI form returns
// a status and fills buffer. Overload resolution on the returned type picks the matching
// ErrorTextOf. The result is copied into a string before buffer goes out of scope.
std::string SystemText(int code)
{
    char buffer[256] = {};
    return ErrorTextOf(strerror_r(code, buffer, sizeof buffer), buffer);
}

} // namespace

SocketError::SocketError(SocketErrorKind kind, std::string_view operation, int systemCode,
                         std::string_view detail)
    : m_Kind(kind), m_SystemCode(systemCode), m_Operation(operation), m_Detail(detail)
{
}

SocketError SocketError::FromSystem(int systemCode, std::string_view operation)
{
    // No number maps to None, so call this only after a failure: even 0 would come out as Failed.
    SocketErrorKind kind = SocketErrorKind::Failed;
    switch (systemCode)
    {
    case ETIMEDOUT:
    case EAGAIN:
        kind = SocketErrorKind::TimedOut;
        break;
    case ECONNREFUSED:
        kind = SocketErrorKind::Refused;
        break;
    case ECONNRESET:
    case EPIPE:
    case ECONNABORTED:
        kind = SocketErrorKind::Reset;
        break;
    case ENOTCONN:
    case ESHUTDOWN:
    case EBADF:
        kind = SocketErrorKind::Closed;
        break;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
        kind = SocketErrorKind::Unreachable;
        break;
    case EACCES:
    case EPERM:
    case EPROTONOSUPPORT:
    case EAFNOSUPPORT:
    case ESOCKTNOSUPPORT:
        kind = SocketErrorKind::Unsupported;
        break;
    case EINVAL:
    case EMSGSIZE:
    case EADDRNOTAVAIL:
        kind = SocketErrorKind::InvalidArgument;
        break;
    default:
        break;
    }
    return SocketError(kind, operation, systemCode);
}

std::string SocketError::Text() const
{
    if (Ok())
    {
        return "ok";
    }
    // Operation "send" with detail "empty buffer" reads "send: empty buffer"; without an operation
    // the prefix and its colon are dropped.
    std::string text = m_Operation.empty() ? std::string() : m_Operation + ": ";
    if (!m_Detail.empty())
    {
        text += m_Detail;
    }
    else if (m_SystemCode != 0)
    {
        text += SystemText(m_SystemCode);
    }
    else
    {
        text += KindName(m_Kind);
    }
    return text;
}

const char* KindName(SocketErrorKind kind)
{
    switch (kind)
    {
    case SocketErrorKind::None:
        return "ok";
    case SocketErrorKind::TimedOut:
        return "timed out";
    case SocketErrorKind::Refused:
        return "connection refused";
    case SocketErrorKind::Closed:
        return "connection closed";
    case SocketErrorKind::Reset:
        return "connection reset";
    case SocketErrorKind::Unreachable:
        return "unreachable";
    case SocketErrorKind::Unsupported:
        return "unsupported";
    case SocketErrorKind::NotFound:
        return "host not found";
    case SocketErrorKind::InvalidArgument:
        return "invalid argument";
    case SocketErrorKind::Failed:
        return "failed";
    }
    // Reached only by a value cast to the enum that matches no enumerator.
    return "failed";
}

} // namespace Platform::Net
