#pragma once

// Text forms of values: encodings, length-prefixed binary strings and string maps, hexadecimal
// text, signed byte arrays, the text hash and character checks. Characters are counted in UTF-16
// code units (see Utf16.h).

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/serialization/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CorvaFramework
{

// String maps as read from a binary stream: the entries in stream order, keys unique. Any range of
// (text, value) pairs can be written.
using String2IntMap = std::vector<std::pair<std::string, int32_t>>;
using String2StringMap = std::vector<std::pair<std::string, std::string>>;

class StringParseUtility
{
public:
    // ---- Encodings, binary strings and character checks ----------------------------------------

    // Code page 936, the encoding of the game server's texts.
    static const TextEncoding& GB2312();

    // A 16-bit byte count, then the bytes in the encoding. A body cut short by the end of the data
    // yields the bytes that remain; a missing count raises EndOfStreamError.
    static std::string ReadString(BinaryReader& reader, const TextEncoding& encoding = TextEncoding::UTF8());
    // Refuses (std::length_error) a text whose encoding exceeds 65,535 bytes.
    static void WriteString(BinaryWriter& writer, std::string_view text,
                            const TextEncoding& encoding = TextEncoding::UTF8());

    // A signed 32-bit count, then (key, value) entries; a count of zero or less is an empty map. A
    // count that the remaining bytes cannot hold raises EndOfStreamError before anything is read, and
    // a repeated key std::invalid_argument.
    static String2IntMap ReadString2IntMap(BinaryReader& reader);
    static String2StringMap ReadString2StringMap(BinaryReader& reader);
    template <class Map> static void WriteString2IntMap(BinaryWriter& writer, const Map& map);
    template <class Map> static void WriteString2StringMap(BinaryWriter& writer, const Map& map);

    // Two upper-case hexadecimal digits per byte.
    static std::string BytesToHexStr(std::span<const uint8_t> bytes);
    // Two digits (either case) per byte, a last odd character ignored; std::invalid_argument for a
    // pair that is not hexadecimal.
    static std::vector<uint8_t> HexStrToBytes(std::string_view text);

    static uint8_t SbyteToByte(int8_t value) noexcept { return static_cast<uint8_t>(value); }
    static int8_t ByteToSbyte(uint8_t value) noexcept { return static_cast<int8_t>(value); }
    // None for an empty array.
    static std::optional<std::vector<uint8_t>> SbytesToBytes(std::span<const int8_t> bytes);
    // Decoded as code page 936 with the flag, else as UTF-8.
    static std::string SbytesToStr(std::span<const int8_t> bytes, bool gb2312);
    static std::vector<int8_t> StrToSbytes(std::string_view text, bool gb2312);

    // h = h * 32 + unit over the UTF-16 units, wrapping in 32 bits; 0 for the empty text.
    static int32_t Hash(std::string_view text) noexcept;
    static std::string SpaceToNon_BreakingSpace(std::string_view text);

    // Any UTF-16 unit at U+0080 or above.
    static bool IsChina(std::string_view text) noexcept;
    // Any character that takes two bytes in GB2312.
    static bool WordsIScn(std::string_view text);
    // Every character double-byte in GB2312 or GBK (true for the empty text).
    static bool IsOnlyContainsChinese(std::string_view text);
    // First character at most U+00FF and none of ~!#$%^&*()+=|\}]{[:;<,>?/" anywhere.
    static bool IsStandardFileName(std::string_view name) noexcept;

    // "[" tag "]" content "[/]" spans as (tag, content) pairs; text outside them is dropped. Without
    // any span, the single pair (empty text, whole text).
    static std::vector<std::pair<std::string, std::string>> ParseSymbol(std::string_view text,
                                                                        std::span<const std::string> tags);

protected:
    // Whether the code point at the UTF-16 index lies in U+4E00..U+9FFF; false for the empty text.
    // std::out_of_range for an index past the end, std::invalid_argument at a lone surrogate half.
    static bool IsChineseLetter(std::string_view text, size_t index);

    // On the first two bytes of the text's encoding; fewer than two bytes give false.
    static bool IsGBCode(std::string_view text);
    static bool IsGBKCode(std::string_view text);
    static bool IsBig5Code(std::string_view text);

private:
    static void WriteMapCount(BinaryWriter& writer, size_t count);
};

template <class Map> void StringParseUtility::WriteString2IntMap(BinaryWriter& writer, const Map& map)
{
    WriteMapCount(writer, static_cast<size_t>(std::distance(std::begin(map), std::end(map))));
    for (const auto& [key, value] : map)
    {
        WriteString(writer, key);
        writer.WriteInt32(value);
    }
}

template <class Map> void StringParseUtility::WriteString2StringMap(BinaryWriter& writer, const Map& map)
{
    WriteMapCount(writer, static_cast<size_t>(std::distance(std::begin(map), std::end(map))));
    for (const auto& [key, value] : map)
    {
        WriteString(writer, key);
        WriteString(writer, value);
    }
}

} // namespace CorvaFramework
