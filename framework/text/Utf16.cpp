/*
 * Treats UTF-8 text as a sequence of UTF-16 units without building the UTF-16 form, and converts
 * between the two forms on request. DecodeAt settles how ill-formed bytes are split, and the
 * counting, validating, trimming and UTF-8 reading code relies on it, so their positions agree.
 * Walk cuts a text into ASCII runs and single characters for Length, ByteOffset, UnitAt and
 * Substring. Each of those starts at the first byte, so reaching an index takes time in proportion
 * to its distance. Nothing is kept between calls.
 */
#include "framework/text/Utf16.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace CorvaFramework::Utf16
{
namespace
{
constexpr bool IsContinuation(uint8_t b) noexcept
{
    return (b & 0xC0) == 0x80;
}

// Count of leading ASCII bytes from `offset`, eight at a time where possible.
size_t AsciiRun(std::string_view s, size_t offset) noexcept
{
    size_t i = offset;
    while (i + 8 <= s.size())
    {
        // Copied with memcpy because the text may start at any address, and a direct 64-bit read
        // would need alignment.
        uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        // The mask holds the top bit of each byte. A hit only says that some byte here is not
        // ASCII; the byte loop below then finds which one, so three letters before a Chinese
        // character give 3.
        if (word & 0x8080808080808080ULL)
        {
            break;
        }
        i += 8;
    }
    while (i < s.size() && static_cast<uint8_t>(s[i]) < 0x80)
    {
        ++i;
    }
    return i - offset;
}

// One step of a walk: a run of ASCII bytes (one unit each) or one decoded character.
struct Span
{
    // For an ASCII run, bytes and units are equal, which lets callers turn a unit index into a
    // byte offset by plain subtraction.
    size_t offset;      // byte offset of the run or character
    size_t bytes;       // its byte length
    size_t unitsBefore; // UTF-16 units before it
    size_t units;       // its UTF-16 units
    char32_t codePoint; // the character (not meaningful for an ASCII run)
    bool ascii;
};

// Walks the text from the start, calling `step(span)` until it returns false; gives the units passed.
template <class Step> size_t Walk(std::string_view s, Step&& step)
{
    // Units are added only after a step returns true, so a stopped walk gives the units before the
    // span that stopped it, and a full walk gives the length of the text.
    size_t units = 0;
    size_t i = 0;
    while (i < s.size())
    {
        Span span;
        if (const size_t ascii = AsciiRun(s, i); ascii > 0)
        {
            span = {i, ascii, units, ascii, 0, true};
        }
        else
        {
            // The byte at i is not ASCII here and lies inside the text, so DecodeAt consumes at
            // least one byte and the loop moves forward.
            const DecodedChar c = DecodeAt(s, i);
            span = {i, c.byteLength, units, UnitsOf(c.codePoint), c.codePoint, false};
        }
        if (!step(span))
        {
            return units;
        }
        units += span.units;
        i += span.bytes;
    }
    return units;
}

// Valid only from U+10000 up, as the subtraction would wrap below that. U+1F600 leaves 0xF600: the
// high half is 0xD800 + 0x3D = 0xD83D, the low half 0xDC00 + 0x200 = 0xDE00.
constexpr char16_t UnitOfPair(char32_t codePoint, bool low) noexcept
{
    const char32_t v = codePoint - 0x10000;
    return static_cast<char16_t>(low ? 0xDC00 + (v & 0x3FF) : 0xD800 + (v >> 10));
}
} // namespace

size_t PrefixBytes(std::string_view utf8, size_t maxBytes) noexcept
{
    // Returning here also keeps the read of utf8[cut] below inside the text.
    if (maxBytes >= utf8.size())
    {
        return utf8.size();
    }
    size_t cut = maxBytes;
    // Looks at the first byte left out: if it continues a sequence, the cut would split that
    // sequence. For 61 E4 B8 AD and a limit of 3, the cut moves from AD past B8 to E4 and gives 1.
    while (cut > 0 && IsContinuation(static_cast<uint8_t>(utf8[cut])))
    {
        --cut;
    }
    return cut;
}

DecodedChar DecodeAt(std::string_view s, size_t offset) noexcept
{
    // The zero length makes no progress, so a loop that advances by byteLength must test for the
    // end itself.
    if (offset >= s.size())
    {
        return {ReplacementCharacter, 0, false};
    }
    const auto* p = reinterpret_cast<const uint8_t*>(s.data()) + offset;
    const size_t avail = s.size() - offset;
    const uint8_t b0 = p[0];
    if (b0 < 0x80)
    {
        return {b0, 1, true};
    }
    size_t need;
    // These bounds apply to the second byte only. Some lead bytes narrow them, which rules out
    // overlong forms, surrogates and values past U+10FFFF without checking the finished code
    // point.
    uint8_t lo = 0x80;
    uint8_t hi = 0xBF;
    char32_t cp;
    // C0 and C1 could only begin overlong forms, so they fall to the last branch with stray
    // continuation bytes and F5 to FF, each read as one ill-formed byte.
    if (b0 >= 0xC2 && b0 <= 0xDF)
    {
        need = 1;
        cp = b0 & 0x1F;
    }
    else if (b0 >= 0xE0 && b0 <= 0xEF)
    {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
        {
            // A smaller second byte would give a value below 0x800, which belongs in two bytes.
            lo = 0xA0;
        }
        else if (b0 == 0xED)
        {
            hi = 0x9F; // no encoded surrogates
        }
    }
    else if (b0 >= 0xF0 && b0 <= 0xF4)
    {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
        {
            // A smaller second byte would give a value below 0x10000, which belongs in three
            // bytes.
            lo = 0x90;
        }
        else if (b0 == 0xF4)
        {
            // A larger second byte would pass U+10FFFF.
            hi = 0x8F;
        }
    }
    else
    {
        return {ReplacementCharacter, 1, false};
    }
    // On failure the length is k, so the offending byte is not consumed and is decoded next on its
    // own. E4 B8 41 gives one U+FFFD of two bytes, then the letter A.
    for (size_t k = 1; k <= need; ++k)
    {
        if (k >= avail)
        {
            return {ReplacementCharacter, static_cast<uint32_t>(k), false};
        }
        const uint8_t b = p[k];
        const bool inRange = k == 1 ? (b >= lo && b <= hi) : IsContinuation(b);
        if (!inRange)
        {
            return {ReplacementCharacter, static_cast<uint32_t>(k), false};
        }
        // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, static_cast<uint32_t>(need + 1), true};
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // Must come before the length is chosen, or a surrogate would take the three-byte branch and
    // produce bytes that DecodeAt rejects.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    {
        cp = ReplacementCharacter;
    }
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

size_t Length(std::string_view utf8) noexcept
{
    return Walk(utf8, [](const Span&) { return true; });
}

std::optional<size_t> ByteOffset(std::string_view utf8, size_t unitIndex) noexcept
{
    std::optional<size_t> found;
    const size_t total = Walk(utf8,
                              [&](const Span& span)
                              {
                                  // The index lies beyond this span; going on leaves the first
                                  // span that contains it to the lines below.
                                  if (unitIndex >= span.unitsBefore + span.units)
                                  {
                                      return true;
                                  }
                                  if (span.ascii || unitIndex == span.unitsBefore)
                                  {
                                      found = span.offset + (unitIndex - span.unitsBefore);
                                  }
                                  return false; // found, or between the halves of a pair
                              });
    // An index inside a pair stops the walk early, so total is then one less than the index and
    // the result stays empty. For a letter followed by U+1F600, index 2 gives none and index 3
    // gives the text size, 5.
    if (!found && unitIndex == total)
    {
        return utf8.size();
    }
    return found;
}

char16_t UnitAt(std::string_view utf8, size_t unitIndex)
{
    std::optional<char16_t> unit;
    Walk(utf8,
         [&](const Span& span)
         {
             if (unitIndex >= span.unitsBefore + span.units)
             {
                 return true;
             }
             // The three cases cover a byte that is its own unit, a character of one unit (U+FFFD
             // for ill-formed bytes), and a pair, whose first unit is the high half.
             if (span.ascii)
             {
                 unit = static_cast<uint8_t>(utf8[span.offset + unitIndex - span.unitsBefore]);
             }
             else if (span.units == 1)
             {
                 unit = static_cast<char16_t>(span.codePoint);
             }
             else
             {
                 unit = UnitOfPair(span.codePoint, unitIndex != span.unitsBefore);
             }
             return false;
         });
    // Still empty only when the walk ran out of text, so an index equal to the length throws here
    // although ByteOffset accepts it.
    if (!unit)
    {
        throw std::out_of_range("UTF-16 index out of range");
    }
    return *unit;
}

std::string Substring(std::string_view utf8, size_t start, size_t count)
{
    // The sum may wrap around. Then end is below start, no span overlaps the range, and the check
    // after the walk throws.
    const size_t end = start + count;
    std::string out;
    const size_t walked =
        Walk(utf8,
             [&](const Span& span)
             {
                 // Stopping here means at least `end` units were passed, so the range check below
                 // holds without walking the rest.
                 if (span.unitsBefore >= end)
                 {
                     return false;
                 }
                 // The part of this span inside the range. With "ab" and U+1F600, start 1 and
                 // count 2 take "b" from the run, then one unit of the two in the pair, which
                 // becomes U+FFFD.
                 const size_t from = std::max(start, span.unitsBefore);
                 const size_t to = std::min(end, span.unitsBefore + span.units);
                 if (from >= to)
                 {
                     return true;
                 }
                 if (span.ascii)
                 {
                     out.append(utf8.substr(span.offset + from - span.unitsBefore, to - from));
                 }
                 else
                 {
                     // A pair cut by either end leaves its half as U+FFFD.
                     AppendUtf8(out, to - from == span.units ? span.codePoint : ReplacementCharacter);
                 }
                 return true;
             });
    // Checked last because the length is known only once the walk has run; whatever was gathered
    // is dropped by the throw.
    if (end < start || end > walked)
    {
        throw std::out_of_range("UTF-16 substring out of range");
    }
    return out;
}

bool StartsWith(std::string_view text, size_t startIndex, std::string_view prefix) noexcept
{
    // Handled apart because ByteOffset gives none inside a pair, where an empty prefix still
    // matches.
    if (prefix.empty())
    {
        return startIndex <= Length(text);
    }
    const std::optional<size_t> at = ByteOffset(text, startIndex);
    if (!at)
    {
        return false; // past the end, or inside a pair, where no prefix can start
    }
    if (AsciiRun(prefix, 0) == prefix.size())
    {
        return text.substr(*at).starts_with(prefix); // ASCII units are exactly ASCII bytes
    }
    size_t ti = *at;
    size_t pi = 0;
    // Compares code points, not bytes, because an ill-formed subpart equals a real U+FFFD as a
    // unit. A stray FF takes one byte and U+FFFD three, so the two offsets advance separately.
    while (pi < prefix.size())
    {
        if (ti >= text.size())
        {
            return false;
        }
        const DecodedChar p = DecodeAt(prefix, pi);
        const DecodedChar t = DecodeAt(text, ti);
        if (p.codePoint != t.codePoint)
        {
            return false;
        }
        pi += p.byteLength;
        ti += t.byteLength;
    }
    return true;
}

std::u16string FromUtf8(std::string_view utf8)
{
    // Written in place: no byte gives more than one unit (four-byte characters give two), so the text's
    // byte count bounds the units. ASCII and the three-byte characters whose second byte may be any
    // continuation byte (all of the Chinese range) are decoded here; every other sequence, malformed ones
    // included, goes through DecodeAt.
    std::u16string out(utf8.size(), u'\0');
    char16_t* at = out.data();
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const size_t size = utf8.size();
    size_t i = 0;
    while (i < size)
    {
        const uint8_t b = bytes[i];
        if (b < 0x80)
        {
            *at++ = b;
            ++i;
            continue;
        }
        // E0 and ED are left to DecodeAt because their second byte has a narrower range. The size
        // test comes before the reads of the next two bytes.
        if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 2 < size && IsContinuation(bytes[i + 1]) &&
            IsContinuation(bytes[i + 2]))
        {
            *at++ = static_cast<char16_t>(((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                          (bytes[i + 2] & 0x3F));
            i += 3;
            continue;
        }
        const DecodedChar c = DecodeAt(utf8, i);
        if (c.codePoint < 0x10000)
        {
            *at++ = static_cast<char16_t>(c.codePoint);
        }
        else
        {
            *at++ = UnitOfPair(c.codePoint, false);
            *at++ = UnitOfPair(c.codePoint, true);
        }
        i += c.byteLength;
    }
    // Drops the unused tail: one Chinese character reserves three units and fills one.
    out.resize(static_cast<size_t>(at - out.data()));
    return out;
}

std::string ToUtf8(std::u16string_view utf16)
{
    // Two passes: the exact length first, then the bytes written in place, since texts here are mostly
    // three-byte characters and growing the string byte by byte dominated the conversion.
    const size_t size = utf16.size();
    // Both passes must pick the same byte count for every unit, because the second writes through
    // a raw pointer with no bounds check. A change to one branch needs the same change in the
    // other.
    size_t length = 0;
    for (size_t i = 0; i < size; ++i)
    {
        const char16_t u = utf16[i];
        if (u < 0x80)
            length += 1;
        else if (u < 0x800)
            length += 2;
        else if (IsHighSurrogate(u) && i + 1 < size && IsLowSurrogate(utf16[i + 1]))
        {
            length += 4;
            // Skips the low half, which would otherwise be counted again as a lone surrogate.
            ++i;
        }
        else
            length += 3; // a lone surrogate becomes U+FFFD, three bytes too
    }
    std::string out(length, '\0');
    char* at = out.data();
    for (size_t i = 0; i < size; ++i)
    {
        char32_t cp = utf16[i];
        if (cp < 0x80)
        {
            *at++ = static_cast<char>(cp);
            continue;
        }
        if (cp < 0x800)
        {
            *at++ = static_cast<char>(0xC0 | (cp >> 6));
            *at++ = static_cast<char>(0x80 | (cp & 0x3F));
            continue;
        }
        if (IsHighSurrogate(utf16[i]) && i + 1 < size && IsLowSurrogate(utf16[i + 1]))
        {
            // The increment inside the expression consumes the low half. D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
            *at++ = static_cast<char>(0xF0 | (cp >> 18));
            *at++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *at++ = static_cast<char>(0x80 | (cp & 0x3F));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = ReplacementCharacter;
        *at++ = static_cast<char>(0xE0 | (cp >> 12));
        *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool IsValidUtf8(std::string_view utf8) noexcept
{
    size_t i = 0;
    while (i < utf8.size())
    {
        i += AsciiRun(utf8, i);
        // Needed after the run: DecodeAt at the end reports an ill-formed character, so a text
        // ending in ASCII would be called invalid.
        if (i >= utf8.size())
        {
            break;
        }
        const DecodedChar c = DecodeAt(utf8, i);
        if (!c.wellFormed)
        {
            return false;
        }
        i += c.byteLength;
    }
    return true;
}

// Eight bytes at a time with no branch per word: most texts checked are ASCII to their end.
bool IsAscii(std::string_view text) noexcept
{
    const char* p = text.data();
    size_t n = text.size();
    // Collects the bits of all bytes and is tested once at the end, so an empty text counts as
    // ASCII.
    uint64_t high = 0;
    // Four words a step: whole table files pass here before they are parsed.
    for (; n >= 32; p += 32, n -= 32)
    {
        uint64_t words[4];
        std::memcpy(words, p, 32);
        high |= (words[0] | words[1]) | (words[2] | words[3]);
    }
    for (; n >= 8; p += 8, n -= 8)
    {
        uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; n > 0; ++p, --n)
    {
        high |= static_cast<uint8_t>(*p);
    }
    return (high & 0x8080808080808080ull) == 0;
}

std::string Sanitize(std::string_view utf8)
{
    if (IsValidUtf8(utf8))
    {
        return std::string(utf8);
    }
    std::string out;
    // A single ill-formed byte grows to three, so the result can be longer than the input; the
    // extra room covers four such bytes.
    out.reserve(utf8.size() + 8);
    size_t i = 0;
    while (i < utf8.size())
    {
        const DecodedChar c = DecodeAt(utf8, i);
        if (!c.wellFormed)
        {
            AppendUtf8(out, ReplacementCharacter);
        }
        else
        {
            out.append(utf8.substr(i, c.byteLength));
        }
        i += c.byteLength;
    }
    return out;
}

bool IsWhiteSpace(char32_t c) noexcept
{
    // U+FFFD is not in either set, so TrimWhiteSpace also stops at ill-formed bytes at the front.
    if (c <= 0xFF)
    {
        return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0;
    }
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view TrimWhiteSpace(std::string_view s) noexcept
{
    // The result is a view into the caller's bytes and lives no longer than they do. When
    // everything is white space, begin reaches the end, the second loop is skipped and the view is
    // empty.
    size_t begin = 0;
    while (begin < s.size())
    {
        const DecodedChar c = DecodeAt(s, begin);
        if (!IsWhiteSpace(c.codePoint))
        {
            break;
        }
        begin += c.byteLength;
    }
    size_t end = s.size();
    while (end > begin)
    {
        // Step back to the start of the last character: at most three continuation bytes.
        size_t start = end - 1;
        while (start > begin && end - start < 4 && IsContinuation(static_cast<uint8_t>(s[start])))
        {
            --start;
        }
        const DecodedChar c = DecodeAt(s, start);
        // The length test catches stray bytes after a valid character: in E3 80 80 80 the first
        // three bytes are the space U+3000, but the fourth is not part of it and must stay.
        if (!c.wellFormed || start + c.byteLength != end)
        {
            break; // ill-formed bytes end the text, and they are not white space
        }
        if (!IsWhiteSpace(c.codePoint))
        {
            break;
        }
        end = start;
    }
    return s.substr(begin, end - begin);
}

} // namespace CorvaFramework::Utf16
