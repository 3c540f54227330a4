#pragma once
// The protocol modules with the digest and generation time of each module's definition, by
// module id. The login sends the module ids; the digests stay on the client.

#include <cstdint>
#include <map>
#include <string>

namespace CorvaFramework
{

struct ProtocolVerificationData
{
    std::string md5;  // 32 lower-case hexadecimal characters
    std::string name; // the dispatcher's name
    std::string time;
};

class ProtocolVerification
{
public:
    static const std::map<uint16_t, ProtocolVerificationData>& Datas();
    // The module ids in order, comma-separated and cut to the login request field's 256 characters.
    static std::string ModuleIdText();
};

} // namespace CorvaFramework
