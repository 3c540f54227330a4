#pragma once
// A decode-only GB2312 (EUC-CN, mixed with ASCII) decoder with its own code table. It differs from
// the shared code-page-936 codec at a few codes (A1 AC gives U+2225) and nothing else uses it.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace CorvaFramework
{

class Gb2312toUnicodeDictinary
{
public:
    static constexpr int Rows = 0x77 - 0x21 + 1;
    static constexpr int Cells = 0x7E - 0x21 + 1;
    static constexpr int Count = 7426;

    // The character of a two-byte EUC-CN pair; false and 'e' when the pair is no table code. The pair
    // comes as two bytes, so no longer array can reach it, and a lookup leaves the caller's bytes as
    // they were rather than swapping them in place: changing its input would corrupt a caller's buffer.
    static bool TryGetChar(uint8_t first, uint8_t second, char16_t& out);

private:
    static const std::array<char16_t, Rows * Cells> s_Table;
};

class Gb2312Encoding
{
public:
    static constexpr std::string_view WebName = "gb2312";
    static constexpr int CharacterCount = Gb2312toUnicodeDictinary::Count;

    // Decodes bytes[byteIndex, byteIndex + byteCount) into chars from charIndex on and returns the
    // number of characters written. std::out_of_range when the byte range lies outside the input or
    // the output lacks room for as many characters as bytes. The indexes are honoured and the count
    // returned is the characters written, not the output's length: ignoring the indexes decodes the
    // wrong bytes of a slice, and the output's length makes a caller read positions never written.
    static int GetChars(std::span<const uint8_t> bytes, int byteIndex, int byteCount, std::span<char16_t> chars,
                        int charIndex);
    static int GetCharCount(std::span<const uint8_t>, int, int count) { return count; }
    static int GetMaxCharCount(int byteCount) { return byteCount; }
    static int GetByteCount(std::u16string_view, int, int count) { return count; }
    static int GetMaxByteCount(int charCount) { return charCount; }
    // Encoding is not supported: throws std::logic_error.
    [[noreturn]] static void GetBytes();
};

} // namespace CorvaFramework
