#pragma once
// Lower-casing as the runtime's culture-insensitive text operations do it: the simple lower-case
// mapping of the Unicode character database, one character for one, so that every letter with a
// lower-case form (Latin, Greek, Cyrillic, Armenian, full-width, ...) is mapped, not only A to Z, and
// the same text gives the same bytes on every device whatever its language setting.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace CorvaFramework::TextCase
{

// The lower-case form of a code point; the code point itself when it has none.
char32_t ToLower(char32_t codePoint) noexcept;

// The text with every character lower-cased as above. Bytes that are not well-formed UTF-8 pass
// through unchanged.
std::string ToLower(std::string_view utf8);

namespace Detail
{
// first, first + stride, ... last map to themselves plus delta.
struct LowerCaseRun
{
    char32_t first;
    char32_t last;
    uint8_t stride;
    int32_t delta;
};
// The generated table (LowerCaseTable.cpp), in code point order, and the Unicode version it is from.
extern const LowerCaseRun kLowerCaseRuns[];
extern const size_t kLowerCaseRunCount;
extern const char kLowerCaseVersion[];
} // namespace Detail

} // namespace CorvaFramework::TextCase
