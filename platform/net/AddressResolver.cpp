#include "platform/net/AddressResolver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

namespace Platform::Net
{

namespace
{

constexpr std::size_t kMaxHostLength = 253;
constexpr std::size_t kMaxLabelLength = 63;

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

bool IsAddressLiteralCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

std::string_view WithoutBrackets(std::string_view host)
{
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    {
        return host.substr(1, host.size() - 2);
    }
    return host;
}

bool FamilyAllows(AddressFamily wanted, int family)
{
    return wanted == AddressFamily::Any || (wanted == AddressFamily::IPv4 && family == AF_INET) ||
           (wanted == AddressFamily::IPv6 && family == AF_INET6);
}

int SystemFamily(AddressFamily family)
{
    switch (family)
    {
    case AddressFamily::IPv4:
        return AF_INET;
    case AddressFamily::IPv6:
        return AF_INET6;
    case AddressFamily::Any:
        break;
    }
    return AF_UNSPEC;
}

// Numeric forms, answered without the name service. False when the text is not numeric; an empty
// list when it is, but of a family not wanted.
bool ResolveNumeric(const std::string& host, std::uint16_t port, AddressFamily family,
                    std::vector<Endpoint>& endpoints)
{
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1)
    {
        if (FamilyAllows(family, AF_INET))
        {
            v4.sin_family = AF_INET;
            v4.sin_port = htons(port);
            endpoints.push_back(Endpoint::FromSystem(reinterpret_cast<const sockaddr*>(&v4), sizeof v4));
        }
        return true;
    }
    if (host.find('%') == std::string::npos && inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1)
    {
        if (FamilyAllows(family, AF_INET6))
        {
            v6.sin6_family = AF_INET6;
            v6.sin6_port = htons(port);
            endpoints.push_back(Endpoint::FromSystem(reinterpret_cast<const sockaddr*>(&v6), sizeof v6));
        }
        return true;
    }
    return false;
}

SocketErrorKind KindOfResolverError(int code)
{
    switch (code)
    {
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
    case EAI_AGAIN:
    case EAI_FAIL:
        return SocketErrorKind::NotFound;
    case EAI_FAMILY:
        return SocketErrorKind::Unsupported;
    default:
        return SocketErrorKind::Failed;
    }
}

} // namespace

bool AddressResolver::IsPlausibleHostName(std::string_view host)
{
    host = WithoutBrackets(host);
    if (host.empty() || host.size() > kMaxHostLength)
    {
        return false;
    }
    if (host.find(':') != std::string_view::npos)
    {
        // An IPv6 literal, possibly with a zone index ("fe80::1%eth0").
        const std::size_t zone = host.find('%');
        const std::string_view address = host.substr(0, zone);
        const bool addressOk = std::all_of(address.begin(), address.end(), IsAddressLiteralCharacter);
        const std::string_view zoneName =
            zone == std::string_view::npos ? std::string_view() : host.substr(zone + 1);
        const bool zoneOk =
            zone == std::string_view::npos ||
            (!zoneName.empty() && std::all_of(zoneName.begin(), zoneName.end(), IsNameCharacter));
        return addressOk && zoneOk;
    }
    if (!std::all_of(host.begin(), host.end(), IsNameCharacter))
    {
        return false;
    }
    // Every label between dots has 1 to 63 characters; one trailing dot (the root) is allowed.
    std::string_view rest = host.back() == '.' ? host.substr(0, host.size() - 1) : host;
    while (true)
    {
        const std::size_t dot = rest.find('.');
        const std::string_view label = rest.substr(0, dot);
        if (label.empty() || label.size() > kMaxLabelLength || label.front() == '-' || label.back() == '-')
        {
            return false;
        }
        if (dot == std::string_view::npos)
        {
            return true;
        }
        rest = rest.substr(dot + 1);
    }
}

SocketResult<std::vector<Endpoint>> AddressResolver::Resolve(std::string_view host, std::uint16_t port,
                                                             AddressFamily family)
{
    const std::string operation = "resolve " + std::string(host.substr(0, 80));
    if (!IsPlausibleHostName(host))
    {
        return SocketError(SocketErrorKind::InvalidArgument, operation, 0, "not a host name");
    }
    const std::string name(WithoutBrackets(host));
    std::vector<Endpoint> endpoints;
    if (ResolveNumeric(name, port, family, endpoints))
    {
        if (endpoints.empty())
        {
            return SocketError(SocketErrorKind::NotFound, operation, 0, "no address of the wanted family");
        }
        return endpoints;
    }

    addrinfo hints{};
    hints.ai_family = SystemFamily(family);
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int code = getaddrinfo(name.c_str(), service.c_str(), &hints, &list);
    if (code != 0)
    {
        if (code == EAI_SYSTEM)
        {
            return SocketError::FromSystem(errno, operation);
        }
        return SocketError(KindOfResolverError(code), operation, 0, gai_strerror(code));
    }
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next)
    {
        const Endpoint endpoint = Endpoint::FromSystem(entry->ai_addr, entry->ai_addrlen);
        if (endpoint.IsValid() && FamilyAllows(family, entry->ai_family) &&
            std::find(endpoints.begin(), endpoints.end(), endpoint) == endpoints.end())
        {
            endpoints.push_back(endpoint);
        }
    }
    freeaddrinfo(list);
    if (endpoints.empty())
    {
        return SocketError(SocketErrorKind::NotFound, operation, 0, "no address of the wanted family");
    }
    return endpoints;
}

} // namespace Platform::Net
