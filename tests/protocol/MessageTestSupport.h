#pragma once
// Shared helpers of the message tests: byte literals, bodies of classes, decoding from bytes, and
// the generated sample and catalogue entry of a class by name.

#include "protocol/dispatch/ProtocolCatalog.h"
#include "protocol/samples/ProtocolSamples.h"

#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "tests/framework/net/NetTestSupport.h"

#include <cstring>

namespace MessageTest
{

using NetTest::B;
using NetTest::Bytes;
using NetTest::Concat;

inline Bytes Body(const CorvaFramework::BaseProtocol& object)
{
    CorvaFramework::WireWriter writer;
    object.WriteBody(writer);
    return Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

template <class M> typename M::Ptr Decode(const Bytes& body)
{
    CorvaFramework::WireReader reader(body);
    return M::FromStream(reader);
}

inline Bytes Zeros(size_t count)
{
    return Bytes(count, 0);
}

inline const NetworkProtocol::ProtocolSamples::Sample* FindSample(const char* name)
{
    for (const auto& sample : NetworkProtocol::ProtocolSamples::All())
    {
        if (std::strcmp(sample.name, name) == 0)
        {
            return &sample;
        }
    }
    return nullptr;
}

inline const NetworkProtocol::ProtocolEntry* FindEntry(const char* name)
{
    for (const auto& entry : NetworkProtocol::ProtocolCatalog::Entries())
    {
        if (std::strcmp(entry.name, name) == 0)
        {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace MessageTest
