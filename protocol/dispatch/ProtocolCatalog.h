#pragma once
// Every generated message and record class by name, ids and minimum wire size, with a decoder
// that returns the pooled object: the name table of log lines and traces.

#include "framework/net/ProtocolObjectPool.h"
#include "framework/net/WireReader.h"

#include <cstdint>
#include <span>

namespace NetworkProtocol
{

struct ProtocolEntry
{
    uint16_t moudleid;   // 0 for a record
    uint16_t protocolid; // 0 for a record
    const char* name;
    uint32_t minWireSize;
    bool isRecord;
    CorvaFramework::ProtocolPtr<CorvaFramework::BaseProtocol> (*decode)(CorvaFramework::WireReader& reader);
};

class ProtocolCatalog
{
public:
    // Messages by module and protocol id, then the records.
    static std::span<const ProtocolEntry> Entries();
    // The message with these ids; null when there is none.
    static const ProtocolEntry* Find(uint16_t moudleid, uint16_t protocolid);
    static const char* Name(uint16_t moudleid, uint16_t protocolid)
    {
        const ProtocolEntry* entry = Find(moudleid, protocolid);
        return entry != nullptr ? entry->name : nullptr;
    }
};

} // namespace NetworkProtocol
