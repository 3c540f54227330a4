#pragma once
// The names of every enumeration of the message descriptions in the type registry, so that the
// text of a value (logs, dumps, scripts) shows its member name. Generated from the descriptions.

#include <span>

namespace NetworkProtocol
{

class ProtocolEnums
{
public:
    // Registers each enumeration under its full name with its members in declaration order; only
    // the first call does anything.
    static void Register();

    // The full names, in description order.
    static std::span<const char* const> FullNames();
};

} // namespace NetworkProtocol
