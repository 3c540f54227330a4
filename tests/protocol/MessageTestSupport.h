#pragma once
// Shared helpers of the message tests: byte literals, bodies of classes, decoding from bytes, and
// the generated sample and catalogue entry of a class by name.

#include "protocol/dispatch/ProtocolCatalog.h"
#include "protocol/samples/ProtocolSamples.h"

#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

// The whole body decodes: nothing is left over.
template <class M> typename M::Ptr DecodeWhole(const Bytes& body)
{
    CorvaFramework::WireReader reader(body);
    auto message = M::FromStream(reader);
    EXPECT_EQ(reader.Remaining(), 0u) << M::protoname;
    return message;
}

// Little-endian bytes of a number, and a length-prefixed text, as the wire carries them.
template <class T> Bytes LE(T value)
{
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}
inline Bytes U64(uint64_t v)
{
    return LE(v);
}
inline Bytes I64(int64_t v)
{
    return LE(v);
}
inline Bytes U32(uint32_t v)
{
    return LE(v);
}
inline Bytes I32(int32_t v)
{
    return LE(v);
}
inline Bytes U16(uint16_t v)
{
    return LE(v);
}
inline Bytes I16(int16_t v)
{
    return LE(v);
}
inline Bytes Str(const std::string& text)
{
    return Concat({U16(static_cast<uint16_t>(text.size())), Bytes(text.begin(), text.end())});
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
