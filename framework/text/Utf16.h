#pragma once

// UTF-16 code-unit view of UTF-8 text. Texts are UTF-8 everywhere; wherever characters are counted
// or indexed (rich text, word filter, pinyin, JSON escapes, text hashes) positions and lengths are in
// UTF-16 code units, so every subsystem counts the same way.
//
// Ill-formed UTF-8 never throws: each maximal ill-formed subpart (the longest prefix of a valid
// sequence, or a single stray byte) reads as one U+FFFD, which is one UTF-16 unit. A lone surrogate
// in UTF-16 input becomes U+FFFD when converted to UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CorvaFramework::Utf16
{

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

struct DecodedChar
{
    char32_t codePoint;  // U+FFFD for an ill-formed subpart
    uint32_t byteLength; // bytes consumed, at least 1 (0 only past the end)
    bool wellFormed;
};

// Decodes the character that starts at `byteOffset`.
DecodedChar DecodeAt(std::string_view utf8, size_t byteOffset) noexcept;

// The longest prefix of at most `maxBytes` bytes that does not end inside a multi-byte sequence.
size_t PrefixBytes(std::string_view utf8, size_t maxBytes) noexcept;

// Appends the UTF-8 form of a code point; surrogates and values beyond U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

constexpr size_t UnitsOf(char32_t codePoint) noexcept
{
    return codePoint >= 0x10000 ? 2 : 1;
}
constexpr bool IsHighSurrogate(char16_t unit) noexcept
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t unit) noexcept
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Number of UTF-16 code units of the text.
size_t Length(std::string_view utf8) noexcept;

// Byte offset at which UTF-16 unit `unitIndex` starts; `unitIndex` equal to the length gives the text
// size. None past the end or between the two halves of a surrogate pair.
std::optional<size_t> ByteOffset(std::string_view utf8, size_t unitIndex) noexcept;

// The code unit at `unitIndex` (a surrogate half inside a pair); std::out_of_range past the end.
char16_t UnitAt(std::string_view utf8, size_t unitIndex);

// `count` units from `start`, as UTF-8; a surrogate pair cut at either end leaves U+FFFD for its
// half. std::out_of_range when start + count exceeds the length.
std::string Substring(std::string_view utf8, size_t start, size_t count);

// True when the units of `prefix` equal those of `text` from `startIndex` on; false when the text is
// too short. An empty prefix matches at every index up to the length.
bool StartsWith(std::string_view text, size_t startIndex, std::string_view prefix) noexcept;

std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

bool IsValidUtf8(std::string_view utf8) noexcept;
// Whether every byte is below 0x80: text that every supported code page reads as itself.
bool IsAscii(std::string_view text) noexcept;
// The text with every ill-formed subpart replaced by U+FFFD.
std::string Sanitize(std::string_view utf8);

// White space as the runtime's text trimming sees it (Unicode separators and U+0009..U+000D, U+0085).
bool IsWhiteSpace(char32_t codePoint) noexcept;
// The text without leading and trailing white space.
std::string_view TrimWhiteSpace(std::string_view utf8) noexcept;

} // namespace CorvaFramework::Utf16
