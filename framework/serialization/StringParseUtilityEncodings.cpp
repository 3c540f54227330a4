// Encodings, binary strings and character checks of StringParseUtility.
#include "framework/serialization/StringParseUtility.h"

#include "framework/text/HexDigit.h"
#include "framework/text/Utf16.h"

#include <limits>

namespace CorvaFramework
{
namespace
{
// The largest byte count that the 16-bit prefix in front of a binary string can state: 65,535.
constexpr size_t MaxBinaryStringBytes = std::numeric_limits<uint16_t>::max();

// Views the same memory as unsigned bytes without copying, so the result is usable only while the
// caller's array lives. Signed and unsigned 8-bit values share their bit patterns: -28 is seen as
// 0xE4.
std::span<const uint8_t> AsBytes(std::span<const int8_t> bytes) noexcept
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// Reads `count` entries with `readValue`, refusing a count the remaining bytes cannot hold (each
// entry takes at least `minEntryBytes`) and, as the runtime's dictionary does, a repeated key.
template <class Value, class ReadValue>
Platform::Runtime::OrderedDictionary<std::string, Value> ReadMap(BinaryReader& reader, size_t minEntryBytes,
                                                                 ReadValue&& readValue)
{
    const int32_t count = reader.ReadInt32();
    Platform::Runtime::OrderedDictionary<std::string, Value> map;
    if (count <= 0)
    {
        return map;
    }
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 20 bytes
    // left and at least 6 per entry, 20 / 6 = 3 entries pass and a count of 4 is refused. This
    // also keeps a corrupt count from starting a long loop.
    if (static_cast<size_t>(count) > reader.Remaining() / minEntryBytes)
    {
        throw EndOfStreamError("string map of " + std::to_string(count) + " entries exceeds the " +
                               std::to_string(reader.Remaining()) + " bytes left");
    }
    for (int32_t i = 0; i < count; ++i)
    {
        // Key and value are read in separate statements because the stream order matters, and the
        // arguments of one call have no fixed order of evaluation.
        std::string key = StringParseUtility::ReadString(reader);
        Value value = readValue(reader);
        map.Add(std::move(key), std::move(value));
    }
    return map;
}

// Each UTF-8 character of the text as its own text, in order.
template <class Visit> bool AllCharacters(std::string_view text, Visit&& visit)
{
    // Steps by the byte length of each decoded character, so `visit` gets whole characters and not
    // single bytes. The first false from `visit` ends the walk; an empty text never calls it and
    // gives true.
    for (size_t i = 0; i < text.size();)
    {
        const uint32_t length = Utf16::DecodeAt(text, i).byteLength;
        if (!visit(text.substr(i, length)))
        {
            return false;
        }
        i += length;
    }
    return true;
}

// Encodes the whole text but judges the first two bytes alone: the lead byte against the inclusive
// range `lead0`..`lead1`, the second by `trail`. The size test comes first, so a text that encodes
// to one byte, such as "A", is answered false without reading past the end.
bool FirstTwoBytesIn(const TextEncoding& encoding, std::string_view text, uint8_t lead0, uint8_t lead1,
                     bool (*trail)(uint8_t))
{
    const std::vector<uint8_t> bytes = encoding.GetBytes(text);
    return bytes.size() >= 2 && bytes[0] >= lead0 && bytes[0] <= lead1 && trail(bytes[1]);
}
} // namespace

const TextEncoding& StringParseUtility::GB2312()
{
    return TextEncoding::GB2312();
}

std::string StringParseUtility::ReadString(BinaryReader& reader, const TextEncoding& encoding)
{
    const uint16_t length = reader.ReadUInt16();
    // An empty string is just its two count bytes, so there is no body to read or decode.
    if (length == 0)
    {
        return {};
    }
    return encoding.GetString(reader.ReadBytes(length));
}

void StringParseUtility::WriteString(BinaryWriter& writer, std::string_view text,
                                     const TextEncoding& encoding)
{
    // The limit applies to encoded bytes, not characters: 30,000 Chinese characters of three UTF-8
    // bytes each make 90,000 bytes and are refused, while at two bytes each in GB2312 the 60,000
    // bytes fit. The check precedes the first write, so a refused text leaves the stream as it
    // was.
    const std::vector<uint8_t> bytes = encoding.GetBytes(text);
    if (bytes.size() > MaxBinaryStringBytes)
    {
        // The 16-bit count would wrap and the reader would lose its place in the stream.
        throw std::length_error("binary string of " + std::to_string(bytes.size()) + " bytes exceeds " +
                                std::to_string(MaxBinaryStringBytes));
    }
    writer.WriteUInt16(static_cast<uint16_t>(bytes.size()));
    writer.WriteBytes(bytes);
}

String2IntMap StringParseUtility::ReadString2IntMap(BinaryReader& reader)
{
    // The smallest entry is an empty key (2 count bytes) plus a 4-byte number.
    return ReadMap<int32_t>(reader, 2 + 4, [](BinaryReader& r) { return r.ReadInt32(); });
}

String2StringMap StringParseUtility::ReadString2StringMap(BinaryReader& reader)
{
    // Two empty strings, 2 count bytes each, make the smallest entry.
    return ReadMap<std::string>(reader, 2 + 2, [](BinaryReader& r) { return ReadString(r); });
}

// Writes the count that ReadMap reads back as a signed 32-bit number, hence the signed maximum as
// the limit. Both map writers call it before their first entry, so a refused map writes nothing.
void StringParseUtility::WriteMapCount(BinaryWriter& writer, size_t count)
{
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        throw std::length_error("string map of " + std::to_string(count) + " entries is too large");
    }
    writer.WriteInt32(static_cast<int32_t>(count));
}

std::string StringParseUtility::BytesToHexStr(std::span<const uint8_t> bytes)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes)
    {
        // The high four bits come first: 0x3C gives '3' from 0x3C >> 4 and 'C' from 0x3C & 0x0F =
        // 12.
        out.push_back(Digits[b >> 4]);
        out.push_back(Digits[b & 0x0F]);
    }
    return out;
}

std::vector<uint8_t> StringParseUtility::HexStrToBytes(std::string_view text)
{
    // Pairs are counted in UTF-16 units; any non-ASCII unit inside a pair is not a digit.
    const size_t pairs = Utf16::Length(text) / 2;
    std::vector<uint8_t> out;
    out.reserve(pairs);
    for (size_t i = 0; i < pairs; ++i)
    {
        // A unit index can serve as a byte index here because each earlier pair was two ASCII
        // digits, one byte apiece; the first pair that is anything else throws. "4f2" counts 3 / 2
        // = 1 pair and gives the single byte 0x4F.
        const int hi = 2 * i + 1 < text.size() ? HexDigitValue(text[2 * i]) : -1;
        const int lo = hi >= 0 ? HexDigitValue(text[2 * i + 1]) : -1;
        if (lo < 0)
        {
            throw std::invalid_argument("\"" + Utf16::Substring(text, 2 * i, 2) +
                                        "\" is not a hexadecimal byte");
        }
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::optional<std::vector<uint8_t>> StringParseUtility::SbytesToBytes(std::span<const int8_t> bytes)
{
    if (bytes.empty())
    {
        return std::nullopt;
    }
    const auto unsignedBytes = AsBytes(bytes);
    return std::vector<uint8_t>(unsignedBytes.begin(), unsignedBytes.end());
}

std::string StringParseUtility::SbytesToStr(std::span<const int8_t> bytes, bool gb2312)
{
    if (bytes.empty())
    {
        return {};
    }
    return (gb2312 ? GB2312() : TextEncoding::UTF8()).GetString(AsBytes(bytes));
}

std::vector<int8_t> StringParseUtility::StrToSbytes(std::string_view text, bool gb2312)
{
    const std::vector<uint8_t> bytes = (gb2312 ? GB2312() : TextEncoding::UTF8()).GetBytes(text);
    // The iterator pair converts byte by byte, keeping the bit patterns: 0xE4 becomes -28.
    return {bytes.begin(), bytes.end()};
}

// Computes on unsigned numbers, where overflow wraps by definition, and turns signed only at the
// end. "ab" gives 97 * 32 + 98 = 3202.
int32_t StringParseUtility::Hash(std::string_view text) noexcept
{
    uint32_t h = 0;
    for (size_t i = 0; i < text.size();)
    {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b < 0x80)
        {
            h = h * 32 + b;
            ++i;
            continue;
        }
        const Utf16::DecodedChar c = Utf16::DecodeAt(text, i);
        if (c.codePoint < 0x10000)
        {
            h = h * 32 + c.codePoint;
        }
        else
        {
            // A code point beyond U+FFFF counts as its two surrogate units, each with its own
            // multiplication. For U+1F600, v is 0xF600, so the units are 0xD83D and 0xDE00.
            const char32_t v = c.codePoint - 0x10000;
            h = h * 32 + (0xD800 + (v >> 10));
            h = h * 32 + (0xDC00 + (v & 0x3FF));
        }
        i += c.byteLength;
    }
    return static_cast<int32_t>(h);
}

std::string StringParseUtility::SpaceToNon_BreakingSpace(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough, since no byte of a multi-byte UTF-8 character equals a space.
    // The replacement is longer than the space it replaces, so the result may outgrow the reserved
    // size.
    for (const char c : text)
    {
        if (c == ' ')
        {
            out += "\u00A0";
        }
        else
        {
            out.push_back(c);
        }
    }
    return out;
}

bool StringParseUtility::IsChina(std::string_view text) noexcept
{
    // A unit at U+0080 or above is exactly a non-ASCII byte (ill-formed bytes read as U+FFFD).
    for (const char c : text)
    {
        if (static_cast<uint8_t>(c) >= 0x80)
        {
            return true;
        }
    }
    return false;
}

bool StringParseUtility::WordsIScn(std::string_view text)
{
    const TextEncoding& gb = GB2312();
    // The test is inverted so that the walk stops at the first two-byte character; reaching the
    // end means there was none. The empty text therefore gives false.
    return !AllCharacters(text, [&](std::string_view c) { return gb.GetBytes(c).size() != 2; });
}

bool StringParseUtility::IsOnlyContainsChinese(std::string_view text)
{
    return AllCharacters(text, [](std::string_view c) { return IsGBCode(c) || IsGBKCode(c); });
}

bool StringParseUtility::IsGBCode(std::string_view text)
{
    return FirstTwoBytesIn(GB2312(), text, 0xB0, 0xF7, [](uint8_t b) { return b >= 0xA0 && b <= 0xFE; });
}

bool StringParseUtility::IsGBKCode(std::string_view text)
{
    return FirstTwoBytesIn(TextEncoding::GBK(), text, 0x81, 0xFE,
                           [](uint8_t b) { return b >= 0x40 && b <= 0xFE; });
}

bool StringParseUtility::IsBig5Code(std::string_view text)
{
    // The second byte has two separate ranges, so 0x7F..0xA0 between them is refused.
    return FirstTwoBytesIn(TextEncoding::Big5(), text, 0x81, 0xFE,
                           [](uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); });
}

bool StringParseUtility::IsChineseLetter(std::string_view text, size_t index)
{
    // Tested before the index, so the empty text gives false for any index instead of raising.
    if (text.empty())
    {
        return false;
    }
    if (index >= Utf16::Length(text))
    {
        throw std::out_of_range("index " + std::to_string(index) + " is past the end of the text");
    }
    const std::optional<size_t> at = Utf16::ByteOffset(text, index);
    if (!at)
    {
        throw std::invalid_argument("index " + std::to_string(index) +
                                    " is the low half of a surrogate pair");
    }
    const char32_t cp = Utf16::DecodeAt(text, *at).codePoint;
    return cp >= 0x4E00 && cp <= 0x9FFF;
}

bool StringParseUtility::IsStandardFileName(std::string_view name) noexcept
{
    static constexpr std::string_view Signs = "~!#$%^&*()+=|\\}]{[:;<,>?/\"";
    // Only the first character is held to U+00FF; later ones are checked against the signs alone.
    // An empty name has no first character and skips this test.
    if (!name.empty() && Utf16::DecodeAt(name, 0).codePoint > 0xFF)
    {
        return false;
    }
    return name.find_first_of(Signs) == std::string_view::npos;
}

std::vector<std::pair<std::string, std::string>>
StringParseUtility::ParseSymbol(std::string_view text, std::span<const std::string> tags)
{
    // Scanned in UTF-16 units, as tags and contents are measured in them.
    const std::u16string s = Utf16::FromUtf8(text);
    // Converted once up front and kept parallel to `tags`, so that index `t` finds both the form
    // to compare and the original text to return.
    std::vector<std::u16string> tags16;
    tags16.reserve(tags.size());
    for (const std::string& tag : tags)
    {
        tags16.push_back(Utf16::FromUtf8(tag));
    }
    static constexpr std::u16string_view Close = u"[/]";
    std::vector<std::pair<std::string, std::string>> result;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (s[i] != u'[')
        {
            continue;
        }
        for (size_t t = 0; t < tags16.size(); ++t)
        {
            const std::u16string& tag = tags16[t];
            // The length test comes first, so the comparison never starts beyond the end of the
            // text.
            if (i + tag.size() >= n || s.compare(i + 1, tag.size(), tag) != 0)
            {
                continue;
            }
            // The closing "]" is taken on trust; the content starts behind it.
            i += tag.size() + 2;
            // In "a[b]hi[/]c" with the tag "b", the match at index 1 moves `i` to 4, 'h' and 'i'
            // are collected, and "[/]" is seen right behind 'i', which yields ("b", "hi"). A span
            // that is never closed runs to the end of the text and adds no pair.
            std::u16string content;
            for (; i < n; ++i)
            {
                content.push_back(s[i]);
                if (i + Close.size() < n && s.compare(i + 1, Close.size(), Close) == 0)
                {
                    result.emplace_back(tags[t], Utf16::ToUtf8(content));
                    break;
                }
            }
        }
    }
    if (result.empty())
    {
        result.emplace_back(std::string(), Utf16::Sanitize(text));
    }
    return result;
}

} // namespace CorvaFramework
