#pragma once

// An IPv4 or IPv6 address with a port, as the system's socket calls take it.

#include <cstdint>
#include <string>

#include <sys/socket.h>

namespace Platform::Net
{

enum class AddressFamily
{
    Any,
    IPv4,
    IPv6,
};

class Endpoint
{
public:
    Endpoint() = default;

    // 127.0.0.1 or ::1.
    static Endpoint Loopback(std::uint16_t port, AddressFamily family = AddressFamily::IPv4);
    // Copies a system address; an empty endpoint unless it is IPv4 or IPv6.
    static Endpoint FromSystem(const sockaddr* address, socklen_t size);

    bool IsValid() const { return m_Size != 0; }
    AddressFamily Family() const;
    std::string Host() const; // numeric: "127.0.0.1", "::1"
    std::uint16_t Port() const;
    void SetPort(std::uint16_t port);
    std::string ToString() const; // "127.0.0.1:4000", "[::1]:4000"

    const sockaddr* SystemAddress() const { return reinterpret_cast<const sockaddr*>(&m_Address); }
    socklen_t SystemSize() const { return m_Size; }

    friend bool operator==(const Endpoint& a, const Endpoint& b);

private:
    sockaddr_storage m_Address{};
    socklen_t m_Size = 0;
};

} // namespace Platform::Net
