#pragma once

// Turns a host name or a numeric address (dotted IPv4, IPv6, "[::1]") and a port into endpoints.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/net/Endpoint.h"
#include "platform/net/SocketError.h"

namespace Platform::Net
{

class AddressResolver
{
public:
    // Numeric addresses never reach the name service. A text that cannot be a host name (empty,
    // too long, blanks or other characters outside names and address literals) is refused before it
    // does; an unknown name gives NotFound. The endpoints come in the resolver's order, without repeats.
    static SocketResult<std::vector<Endpoint>> Resolve(std::string_view host, std::uint16_t port,
                                                       AddressFamily family = AddressFamily::Any);

    static bool IsPlausibleHostName(std::string_view host);
};

} // namespace Platform::Net
