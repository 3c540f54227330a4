/*
 * Decides whether a name given by the server is a plain one. IsPlainName is the bare rule, and
 * Accept adds the log line for names that break it.
 */
#include "protocol/messages/ServerResourceName.h"

#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/utility/PathConfinement.h"

#include <string>

namespace NetworkProtocol
{

namespace
{

constexpr size_t MaxLoggedBytes = 64;

} // namespace

bool ServerResourceName::IsPlainName(std::string_view name)
{
    // A confinable name of one step; colons (streams) and ".." anywhere are kept out of names too.
    const auto relative = CorvaFramework::PathConfinement::RelativeName(name);
    // The comparison with the name itself refuses whatever RelativeName would return in altered
    // form.
    return relative && *relative == name && relative->find('/') == std::string::npos &&
           name.find(':') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

bool ServerResourceName::Accept(std::string_view name, std::string_view what)
{
    if (name.empty())
    {
        return false;
    }
    if (IsPlainName(name))
    {
        return true;
    }
    static CorvaFramework::ReceivedValueLine s_notPlain;
    // The name is logged through LogSafeText with a limit of 64 bytes, because its content and
    // length come from the server.
    s_notPlain.Warning("Ignored {0} \"{1}\": not a plain resource name", what,
                       CorvaFramework::LogSafeText(name, MaxLoggedBytes));
    return false;
}

} // namespace NetworkProtocol
