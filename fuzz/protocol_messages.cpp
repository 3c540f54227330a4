// Arbitrary frame bodies into every generated decoder. The first four bytes choose the class: the
// module id and protocol id of a message, 16 and 65535 for the fight-script loop, any other value
// for a record or message by its position in the catalog.
// What decodes must encode again and come back the same.
#include "framework/log/CDebug.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "protocol/dispatch/FightData.h"
#include "protocol/dispatch/FightScript.h"
#include "protocol/dispatch/ProtocolCatalog.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace CorvaFramework;
using NetworkProtocol::ProtocolCatalog;
using NetworkProtocol::ProtocolEntry;

namespace
{

std::vector<uint8_t> Reencode(const ProtocolEntry& entry, WireReader& reader)
{
    auto decoded = entry.decode(reader);
    (void)decoded->Dump();
    WireWriter writer;
    decoded->WriteBody(writer);
    return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
}

// Once decoded and encoded (which settles replaced text characters), a body must come back byte
// for byte.
void CheckRoundTrip(const ProtocolEntry& entry, WireReader& reader)
{
    const std::vector<uint8_t> once = Reencode(entry, reader);
    WireReader again(once);
    const std::vector<uint8_t> twice = Reencode(entry, again);
    if (twice != once || again.Remaining() != 0)
    {
        std::fprintf(stderr, "%s: round trip differs (%zu and %zu bytes)\n", entry.name, once.size(),
                     twice.size());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        CDebug::SetConsole([](LogKind, const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 4)
    {
        return 0;
    }
    uint16_t moudleid, protocolid;
    std::memcpy(&moudleid, data, 2);
    std::memcpy(&protocolid, data + 2, 2);
    const std::span<const uint8_t> body(data + 4, size - 4);
    const auto entries = ProtocolCatalog::Entries();
    const ProtocolEntry* entry = ProtocolCatalog::Find(moudleid, protocolid);
    try
    {
        if (moudleid == FightData::ModuleId && protocolid == 0xFFFF)
        {
            FightData parser;
            FightScript::Run(parser, body);
            return 0;
        }
        WireReader reader(body);
        CheckRoundTrip(entry != nullptr ? *entry
                                        : entries[(size_t{moudleid} << 16 | protocolid) % entries.size()],
                       reader);
    }
    catch (const WireReadError&)
    {
        // A refused body is the expected answer to most inputs.
    }
    return 0;
}
