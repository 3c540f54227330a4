// String maps and binary strings from the game server's frames: reading never over-reads or
// over-allocates, fails only with the documented errors, and what was read writes back to bytes that
// read the same again.
#include "framework/serialization/StringParseUtility.h"
#include "framework/text/Utf16.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

using namespace CorvaFramework;

namespace
{
void Check(bool condition)
{
    if (!condition)
    {
        std::abort();
    }
}

template <class Map, class Read, class Write>
void RoundTrip(std::span<const uint8_t> bytes, Read read, Write write)
{
    BinaryReader reader(bytes);
    Map map;
    try
    {
        map = read(reader);
    }
    catch (const EndOfStreamError&)
    {
        return;
    }
    catch (const std::invalid_argument&)
    {
        return; // a repeated key
    }
    Check(reader.Position() <= bytes.size());
    for (const auto& entry : map)
    {
        Check(Utf16::IsValidUtf8(entry.first));
    }
    BinaryWriter writer;
    write(writer, map);
    BinaryReader again(writer.Bytes());
    Check(read(again).Snapshot() == map.Snapshot());
    Check(again.Remaining() == 0);
}

void DecodeString(std::span<const uint8_t> bytes, const TextEncoding& encoding)
{
    BinaryReader reader(bytes);
    std::string text;
    try
    {
        text = StringParseUtility::ReadString(reader, encoding);
    }
    catch (const EndOfStreamError&)
    {
        return;
    }
    Check(Utf16::IsValidUtf8(text));
    // Whatever decoded is representable, so it encodes back to bytes that decode the same.
    Check(encoding.GetString(encoding.GetBytes(text)) == text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    RoundTrip<String2IntMap>(
        bytes, [](BinaryReader& r) { return StringParseUtility::ReadString2IntMap(r); },
        [](BinaryWriter& w, const String2IntMap& m) { StringParseUtility::WriteString2IntMap(w, m); });
    RoundTrip<String2StringMap>(
        bytes, [](BinaryReader& r) { return StringParseUtility::ReadString2StringMap(r); },
        [](BinaryWriter& w, const String2StringMap& m) { StringParseUtility::WriteString2StringMap(w, m); });
    DecodeString(bytes, TextEncoding::UTF8());
    DecodeString(bytes, StringParseUtility::GB2312());
    DecodeString(bytes, TextEncoding::Big5());
    return 0;
}
