#pragma once
// Names of client resources that the server gives (map logic names, body effects, role effects
// and animations). Only plain names are taken: the client resolves them through its own
// catalogues, and a name that could reach elsewhere is logged and ignored.

#include <string_view>

namespace NetworkProtocol
{

class ServerResourceName
{
public:
    // Not empty, and no path separator, drive or stream colon, "..", or NUL.
    static bool IsPlainName(std::string_view name);
    // IsPlainName; otherwise logs one warning naming `what` and answers false. An empty name
    // answers false without a warning: it names nothing.
    static bool Accept(std::string_view name, std::string_view what);
};

} // namespace NetworkProtocol
