/*
 * Converts texts and text maps between memory and the wire, with WireText translating the
 * characters and a byte or entry count in front of each. Writers encode first and check the size
 * before the count goes out, so a refused text or an oversized map adds nothing of itself to the
 * writer. Readers check 32-bit counts against the bytes left, while the 16-bit text count is cut
 * to them. The two map formats share one reader and one writer template and differ only in the
 * function passed for the value.
 */
#include "framework/net/NetworkBinaryUtility.h"

#include "framework/net/WireText.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace CorvaFramework
{

namespace
{

// Entry of a text map: a plain text (4 bytes of count at least) and a value of at least 4 bytes.
constexpr size_t MapEntryMinBytes = 8;

// Appends the bare bytes; the caller has already written their count, whose width differs between
// the two text formats.
void WriteText(WireWriter& writer, const std::string& encoded)
{
    writer.WriteBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size()));
}

template <class V, class ReadValue>
std::vector<std::pair<std::string, V>> ReadMap(WireReader& reader, ReadValue readValue)
{
    // Checked before the reserve, so that a corrupt count is not turned into a huge allocation:
    // 100 remaining bytes can hold at most 12 entries of 8 bytes.
    const size_t count = reader.CheckCount(reader.Read<int32_t>(), MapEntryMinBytes);
    std::vector<std::pair<std::string, V>> map;
    map.reserve(count);
    std::unordered_set<std::string> keys;
    for (size_t i = 0; i < count; ++i)
    {
        std::string key = NetworkBinaryUtility::ReadString(reader);
        // The set only detects repeats, comparing decoded keys; the vector keeps the order of the
        // wire. insert copies the key, so it can still be moved into the map below.
        if (!keys.insert(key).second)
        {
            throw WireReadError("repeated map key \"" + key + "\"");
        }
        V value = readValue(reader);
        map.emplace_back(std::move(key), std::move(value));
    }
    return map;
}

template <class Map, class WriteValue>
void WriteMap(WireWriter& writer, const Map* map, WriteValue writeValue)
{
    if (map == nullptr)
    {
        writer.Write<int32_t>(0);
        return;
    }
    if (map->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        throw WireWriteError("map of " + std::to_string(map->size()) + " entries");
    }
    writer.Write<int32_t>(static_cast<int32_t>(map->size()));
    for (const auto& [key, value] : *map)
    {
        NetworkBinaryUtility::WriteString(writer, key);
        writeValue(writer, value);
    }
}

} // namespace

// A count past the end of the body gives the bytes present, as the stream reader delivers them: the
// text decodes from those, and a field after it finds the body ended.
std::string NetworkBinaryUtility::ReadGB2312String(WireReader& reader)
{
    std::string text;
    ReadGB2312String(reader, text);
    return text;
}

void NetworkBinaryUtility::ReadGB2312String(WireReader& reader, std::string& text)
{
    const uint16_t length = reader.Read<uint16_t>();
    if (length == 0)
    {
        // The string may still hold an earlier message's text, so an empty field has to clear it.
        text.clear();
        return;
    }
    // With a count of 10 and 6 bytes left, 6 are decoded.
    WireText::Decode(reader.ReadSpan(std::min<size_t>(length, reader.Remaining())), text);
}

void NetworkBinaryUtility::WriteGB2312String(WireWriter& writer, std::string_view text)
{
    const std::string encoded = WireText::Encode(text);
    // The limit applies to the encoded bytes, not to the length of the text passed in: 32,768
    // Chinese characters at two bytes each make 65,536 and are refused. Cast to 16 bits, that
    // count would become 0 and the reader would take the text for the next fields.
    if (encoded.size() > MaxGB2312Bytes)
    {
        throw WireWriteError("text of " + std::to_string(encoded.size()) + " GB2312 bytes exceeds 65535");
    }
    writer.Write<uint16_t>(static_cast<uint16_t>(encoded.size()));
    WriteText(writer, encoded);
}

std::string NetworkBinaryUtility::ReadString(WireReader& reader)
{
    // Unlike the 16-bit form, a count beyond the remaining bytes is not shortened here but left to
    // CheckCount to refuse.
    const size_t length = reader.CheckCount(reader.Read<int32_t>(), 1);
    return WireText::Decode(reader.ReadSpan(length));
}

void NetworkBinaryUtility::WriteString(WireWriter& writer, std::string_view text)
{
    const std::string encoded = WireText::Encode(text);
    if (encoded.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        throw WireWriteError("text of " + std::to_string(encoded.size()) + " bytes");
    }
    writer.Write<int32_t>(static_cast<int32_t>(encoded.size()));
    WriteText(writer, encoded);
}

String2IntMap NetworkBinaryUtility::ReadString2IntMap(WireReader& reader)
{
    // An entry with key "ab" takes 10 bytes: 4 of count, 2 of text and 4 of value.
    return ReadMap<int32_t>(reader, [](WireReader& r) { return r.Read<int32_t>(); });
}

void NetworkBinaryUtility::WriteString2IntMap(WireWriter& writer, const String2IntMap* map)
{
    WriteMap(writer, map, [](WireWriter& w, int32_t value) { w.Write<int32_t>(value); });
}

String2StringMap NetworkBinaryUtility::ReadString2StringMap(WireReader& reader)
{
    // An empty value still takes the 4 bytes of its count, so the 8-byte minimum per entry holds
    // here too.
    return ReadMap<std::string>(reader, [](WireReader& r) { return ReadString(r); });
}

void NetworkBinaryUtility::WriteString2StringMap(WireWriter& writer, const String2StringMap* map)
{
    WriteMap(writer, map, [](WireWriter& w, const std::string& value) { WriteString(w, value); });
}

bool NetworkBinaryUtility::ArrayEquals(const std::vector<int32_t>* a, const std::vector<int32_t>* b)
{
    if (a == b)
    {
        return true;
    }
    // Stands in for a null array, so null equals an empty array without copying either side. Order
    // counts: {1, 2} and {2, 1} differ.
    static const std::vector<int32_t> none;
    return (a != nullptr ? *a : none) == (b != nullptr ? *b : none);
}

// Reached from CheckedWriteCount before any element is written; a count of 5 over 3 elements reads
// "count 5 but 3 elements" after the field's name.
void NetworkBinaryUtility::ThrowShortArray(const char* field, uint64_t count, size_t available)
{
    throw WireWriteError(std::string(field) + ": count " + std::to_string(count) + " but " +
                         std::to_string(available) + " elements");
}

// In an array of records the ones before the missing one are already in the writer when this
// throws.
void NetworkBinaryUtility::ThrowMissingRecord(const char* field)
{
    throw WireWriteError(std::string(field) + ": record missing");
}

} // namespace CorvaFramework
