#include "platform/net/Endpoint.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace Platform::Net
{

Endpoint Endpoint::Loopback(std::uint16_t port, AddressFamily family)
{
    if (family == AddressFamily::IPv6)
    {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_loopback;
        address.sin6_port = htons(port);
        return FromSystem(reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return FromSystem(reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

Endpoint Endpoint::FromSystem(const sockaddr* address, socklen_t size)
{
    Endpoint endpoint;
    if (address == nullptr)
    {
        return endpoint;
    }
    const bool v4 = address->sa_family == AF_INET && size >= static_cast<socklen_t>(sizeof(sockaddr_in));
    const bool v6 = address->sa_family == AF_INET6 && size >= static_cast<socklen_t>(sizeof(sockaddr_in6));
    if (v4 || v6)
    {
        endpoint.m_Size = v4 ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        std::memcpy(&endpoint.m_Address, address, endpoint.m_Size);
    }
    return endpoint;
}

AddressFamily Endpoint::Family() const
{
    if (!IsValid())
    {
        return AddressFamily::Any;
    }
    return m_Address.ss_family == AF_INET6 ? AddressFamily::IPv6 : AddressFamily::IPv4;
}

std::string Endpoint::Host() const
{
    char text[INET6_ADDRSTRLEN] = {};
    switch (Family())
    {
    case AddressFamily::IPv4:
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&m_Address)->sin_addr, text, sizeof text);
        break;
    case AddressFamily::IPv6:
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&m_Address)->sin6_addr, text, sizeof text);
        break;
    case AddressFamily::Any:
        break;
    }
    return text;
}

std::uint16_t Endpoint::Port() const
{
    switch (Family())
    {
    case AddressFamily::IPv4:
        return ntohs(reinterpret_cast<const sockaddr_in*>(&m_Address)->sin_port);
    case AddressFamily::IPv6:
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&m_Address)->sin6_port);
    case AddressFamily::Any:
        break;
    }
    return 0;
}

void Endpoint::SetPort(std::uint16_t port)
{
    switch (Family())
    {
    case AddressFamily::IPv4:
        reinterpret_cast<sockaddr_in*>(&m_Address)->sin_port = htons(port);
        break;
    case AddressFamily::IPv6:
        reinterpret_cast<sockaddr_in6*>(&m_Address)->sin6_port = htons(port);
        break;
    case AddressFamily::Any:
        break;
    }
}

std::string Endpoint::ToString() const
{
    if (!IsValid())
    {
        return "(none)";
    }
    const std::string port = std::to_string(Port());
    return Family() == AddressFamily::IPv6 ? "[" + Host() + "]:" + port : Host() + ":" + port;
}

bool operator==(const Endpoint& a, const Endpoint& b)
{
    return a.m_Size == b.m_Size && a.Family() == b.Family() && a.Port() == b.Port() && a.Host() == b.Host();
}

} // namespace Platform::Net
