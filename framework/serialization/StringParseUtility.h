#pragma once

// Text forms of values: encodings, length-prefixed binary strings and string maps, hexadecimal
// text, signed byte arrays, the text hash and character checks; and the parse and print of values
// (numbers, enumerations, element lists, vectors, colours, curves, gradients). Characters are
// counted in UTF-16 code units (see Utf16.h).
//
// Shape: IsChina, WordsIScn, IsOnlyContainsChinese and the narrower character checks are instance
// checks that read no instance state, so they are static here; the double-byte checks are protected
// rather than private, like IsChineseLetter. Arrays and lists are both std::vector, parsed and printed
// by template: there are no ArrayParser/ListParser objects nor caches of them, no ParseArray by a
// run-time element type, no separate ToStringCustom, and one ArrayToString serves every sequence, its
// items printed by ToString (C++ values have no default text of their own). The parser registry, the
// GB2312 object and the two file-name patterns are static state of the source files; the patterns are
// plain character tests.

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/StringParser.h"
#include "framework/text/TextEncoding.h"
#include "framework/text/Utf16.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/OrderedDictionary.h"

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace CorvaFramework
{

// String maps as read from a binary stream: the entries in stream order, keys unique. Any range of
// (text, value) pairs can be written.
using String2IntMap = Platform::Runtime::OrderedDictionary<std::string, int32_t>;
using String2StringMap = Platform::Runtime::OrderedDictionary<std::string, std::string>;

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
    // a repeated key Platform::Runtime::ArgumentException.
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

public:
    // ---- Values: parse and print ---------------------------------------------------------------
    //
    // Failures raise: std::invalid_argument ("str is null", an unknown enumeration name, a type without
    // a text form), Platform::Runtime::FormatException for a malformed text and OverflowException for
    // a number out of its type's range. The forms with a default or an out-parameter never raise.

    static constexpr std::string_view TRIM_CHARS = " ()";

    // The parser registered for a value type (the vectors, Rect, Quaternion, Color, Color32, Curve and
    // Gradient), or nullptr.
    static const StringParser* GetParser(std::type_index type);

    // Parse (type, text) for a type known at compile time:
    // - bool: an integer text (non-zero is true), or "True"/"False" in any letter case;
    // - the integers, float and double by the runtime's number rules; char16_t from exactly one unit;
    // - an enumeration: a member name, names joined by commas (their combination), or the number;
    // - std::string: the text itself; std::vector<E>: the element list of ParseArray, each item read
    //   by this same operation (so an empty item fails for numbers); std::optional<V>: as V;
    // - a type with a registered parser: that parser;
    // - Platform::Runtime::Decimal by the general conversion (digits, a sign and one decimal point);
    //   any other type raises std::invalid_argument.
    template <class T> static T Parse(std::type_identity<T> type, std::optional<std::string_view> text);
    // When the text fails, the default text parsed for the same type (which may raise).
    template <class T>
    static T Parse(std::type_identity<T> type, std::optional<std::string_view> text,
                   std::optional<std::string_view> defaultValue);

    // Parse (type, text) for a type known only at run time, with values boxed in std::any: the
    // primitive types above, std::string, the decimal number and the registered value types.
    static std::any Parse(std::type_index type, std::optional<std::string_view> text);
    static std::any Parse(std::type_index type, std::optional<std::string_view> text,
                          std::optional<std::string_view> defaultValue);

    // T's default (zero value, empty, or none for std::optional) for a null or empty text, else
    // Parse (type, text).
    template <class T> static T Parse(std::optional<std::string_view> text);
    template <class T> static T Parse(std::optional<std::string_view> text, T defaultValue);
    // True and the value, or false and T's default.
    template <class T> static bool TryParse(std::optional<std::string_view> text, T& value);

    // Primitives by the runtime's number text ("True"/"False"), texts as they are, enumerations as
    // their numbers, sequences by ArrayToString, registered types by their parser, anything else by
    // its own ToString(). An empty std::optional gives the empty text.
    template <class T> static std::string ToString(const T& value);
    // The same for a boxed value of a primitive, text or registered type; empty gives "".
    static std::string ToString(const std::any& value);

    // The text without spaces and parentheses at both ends, split at every separator, each item
    // without white space read by Parse for T (an empty item is T's default). A null or empty text
    // gives no elements.
    template <class T>
    static std::vector<T> ParseArray(std::optional<std::string_view> text, char separator = ',');
    // True and the elements, or false and none.
    template <class T>
    static bool ParseArray(std::optional<std::string_view> text, std::vector<T>& array, char separator = ',');
    // "" for an empty sequence, else "(" items by ToString joined with "," ")". A nested sequence
    // prints as its own list, which the element list cannot read back.
    template <std::ranges::input_range R> static std::string ArrayToString(const R& sequence);

    // Fixed syntax: the text without spaces and parentheses at both ends, split at ",", exactly the
    // number of parts the value needs, each part read as a float (so an empty part fails). A wrong count
    // is the FormatException "String <text> can't convert to Vector2!" (Vector3, Vector4, Quaternion,
    // Rect). The out-forms answer false and the zero vector or the identity rotation.
    static Platform::Engine::Vector2 ParseVector2(std::string_view text);
    static Platform::Engine::Vector3 ParseVector3(std::string_view text);
    static Platform::Engine::Vector4 ParseVector4(std::string_view text);
    static Platform::Engine::Quaternion ParseQuaternion(std::string_view text);
    static Platform::Engine::Rect ParseRect(std::string_view text);
    static bool ParseVector2(std::string_view text, Platform::Engine::Vector2& value);
    static bool ParseVector3(std::string_view text, Platform::Engine::Vector3& value);
    static bool ParseVector4(std::string_view text, Platform::Engine::Vector4& value);
    static bool ParseQuaternion(std::string_view text, Platform::Engine::Quaternion& value);

    // R, G, B, A, parentheses and spaces dropped at both ends (so "RGBA(1.000, 0.500, 0.000, 1.000)"
    // reads), then three numbers (alpha 1) or four; ParseColorByte takes bytes, each divided by 255.
    // The out-forms answer false and white.
    static Platform::Engine::Color ParseColor(std::string_view text);
    static Platform::Engine::Color ParseColorByte(std::string_view text);
    static bool ParseColor(std::string_view text, Platform::Engine::Color& color);
    static bool ParseColorByte(std::string_view text, Platform::Engine::Color& color);

    // "(" N, then per key ",(" inTangent "," outTangent "," 0 "," time "," value ")", then ")". Read
    // from exactly 5N + 1 comma-separated parts, each without spaces and parentheses at both ends; the
    // third number of a key (a tangent mode) is read and dropped.
    static Curve ParseCurve(std::string_view text);
    static bool ParseCurve(std::string_view text, std::optional<Curve>& curve);
    static std::string ToString(const Curve& curve);

    // "(" C, per colour key ",(" time "," r "," g "," b ")", "," A, per alpha key ",(" time "," alpha
    // ")", then ")". Parts the counts need must be there; parts after the last alpha key are ignored.
    static Platform::Engine::Gradient ParseGradient(std::string_view text);
    static bool ParseGradient(std::string_view text, std::optional<Platform::Engine::Gradient>& gradient);
    static std::string ToString(const Platform::Engine::Gradient& gradient);

    // The text's UTF-8 bytes, no byte-order mark; ill-formed bytes become U+FFFD.
    static std::vector<uint8_t> GetUTF8StringBytes(std::string_view text);
    // The text of UTF-8 bytes; ill-formed bytes become U+FFFD, and no bytes give the empty text.
    static std::string GetUTF8String(std::span<const uint8_t> bytes);
    // Whether the prefix's UTF-16 units stand in the text from `startIndex` on.
    static bool StartsWith(std::string_view text, size_t startIndex, std::string_view prefix) noexcept
    {
        return Utf16::StartsWith(text, startIndex, prefix);
    }

    // The number, or the default for an empty text or one that does not read.
    static float FloatParse(std::string_view text, float defaultValue);
    static int32_t IntParse(std::string_view text, int32_t defaultValue);
    static int64_t LongParse(std::string_view text, int64_t defaultValue);
    static uint64_t UlongParse(std::string_view text, uint64_t defaultValue);
    // The item at `index` read as a number; the default when the index is outside the items or the
    // item is empty or does not read.
    static float FloatParseListString(std::span<const std::string> items, int32_t index, float defaultValue);
    static int32_t IntParseListString(std::span<const std::string> items, int32_t index,
                                      int32_t defaultValue);

    // The value of the member of `enumType` named exactly `name`. The names come from the enumeration
    // tables of the conversion helpers.
    static bool TryGetEnumMember(std::type_index enumType, std::string_view name, int64_t& value);

protected:
    // Registers a parser; for a type that has one already, Platform::Runtime::ArgumentException, and the
    // first parser stays. Only the set-up before the first use registers, so reads need no lock.
    static void AddParser(std::type_index type, std::unique_ptr<StringParser> parser);

private:
    template <class E> static E ParseEnum(std::string_view text);
    template <class T>
    static std::vector<T> ParseElements(std::string_view text, char separator, bool strict);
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

#include "framework/serialization/StringParseUtilityValues.inl"
