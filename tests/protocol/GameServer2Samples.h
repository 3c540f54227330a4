#pragma once
// Bodies that every class of the catalog decodes, made without knowing its fields: its minimum
// body of zeros (every count 0, every text empty), and that body with one byte set to 1 and
// zeros behind it, so that a count of 1 finds its element.

#include "protocol/dispatch/ProtocolCatalog.h"

#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace CatalogSamples
{

using Body = std::vector<uint8_t>;

constexpr size_t Slack = 512;

inline std::vector<Body> Bodies(const NetworkProtocol::ProtocolEntry& entry)
{
    std::vector<Body> bodies{Body(entry.minWireSize, 0)};
    for (size_t i = 0; i < entry.minWireSize; ++i)
    {
        Body body(entry.minWireSize + Slack, 0);
        body[i] = 1;
        bodies.push_back(std::move(body));
    }
    return bodies;
}

// What WriteBody writes for the object.
inline Body Encode(const CorvaFramework::BaseProtocol& object)
{
    CorvaFramework::WireWriter writer;
    object.WriteBody(writer);
    return Body(writer.Bytes().begin(), writer.Bytes().end());
}

struct Decoded
{
    Body encoded; // what ToStream writes for the decoded object
    size_t read;  // the bytes FromStream read
};

// Decodes and encodes again; none when the body is refused.
inline std::optional<Decoded> RoundTrip(const NetworkProtocol::ProtocolEntry& entry, const Body& body)
{
    CorvaFramework::WireReader reader(body);
    try
    {
        return Decoded{Encode(*entry.decode(reader)), reader.Position()};
    }
    catch (const CorvaFramework::WireReadError&)
    {
        return std::nullopt;
    }
}

} // namespace CatalogSamples
