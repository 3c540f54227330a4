#pragma once
// Lower- and upper-casing as the runtime's culture-insensitive text operations do it: the simple
// case mappings of the Unicode character database, one character for one, so that every letter with
// another-case form (Latin, Greek, Cyrillic, Armenian, full-width, ...) is mapped, not only A to Z, and
// the same text gives the same bytes on every device whatever its language setting. ASCII-only folding
// stays where the text is ASCII by its kind (hosts, schemes, hexadecimal digests).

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

// The upper-case form of a code point (ß and other letters whose capital is two characters keep
// their form); the code point itself when it has none.
char32_t ToUpper(char32_t codePoint) noexcept;

// The text with every character upper-cased as above; ill-formed bytes pass through unchanged.
std::string ToUpper(std::string_view utf8);

// The text with its first character upper-cased and the rest unchanged.
std::string UpperFirst(std::string_view utf8);

namespace Detail
{
// first, first + stride, ... last map to themselves plus delta.
struct CaseRun
{
    char32_t first;
    char32_t last;
    uint8_t stride;
    int32_t delta;
};
// The generated tables (LowerCaseTable.cpp, UpperCaseTable.cpp), in code point order, and the Unicode
// version they are from.
extern const CaseRun kLowerCaseRuns[];
extern const size_t kLowerCaseRunCount;
extern const char kLowerCaseVersion[];
extern const CaseRun kUpperCaseRuns[];
extern const size_t kUpperCaseRunCount;
extern const char kUpperCaseVersion[];
} // namespace Detail

} // namespace CorvaFramework::TextCase
