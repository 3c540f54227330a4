#include "framework/richtext/Gb2312Encoding.h"

#include <stdexcept>

namespace CorvaFramework
{

namespace
{
// A byte outside a pair reads as one byte of UTF-8.
char16_t Fallback(uint8_t byte)
{
    return byte < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD';
}
} // namespace

bool Gb2312toUnicodeDictinary::TryGetChar(uint8_t first, uint8_t second, char16_t& out)
{
    const int row = first - 0xA1;
    const int cell = second - 0xA1;
    if (row >= 0 && row < Rows && cell >= 0 && cell < Cells)
    {
        const char16_t value = s_Table[static_cast<size_t>(row * Cells + cell)];
        if (value != 0)
        {
            out = value;
            return true;
        }
    }
    out = u'e';
    return false;
}

int Gb2312Encoding::GetChars(std::span<const uint8_t> bytes, int byteIndex, int byteCount, std::span<char16_t> chars,
                             int charIndex)
{
    // The indexes are honoured and no pair reaches past byteCount, so a caller decoding part of a buffer
    // never reads bytes it did not hand over.
    if (byteIndex < 0 || byteCount < 0 || charIndex < 0 || static_cast<size_t>(byteIndex) > bytes.size() ||
        static_cast<size_t>(byteCount) > bytes.size() - static_cast<size_t>(byteIndex) ||
        static_cast<size_t>(charIndex) > chars.size() ||
        static_cast<size_t>(byteCount) > chars.size() - static_cast<size_t>(charIndex))
    {
        throw std::out_of_range("GB2312 decoding: index or count outside the buffers");
    }
    const auto input = bytes.subspan(static_cast<size_t>(byteIndex), static_cast<size_t>(byteCount));
    size_t i = 0;
    size_t o = static_cast<size_t>(charIndex);
    char16_t c = 0;
    while (i < input.size())
    {
        if (i + 1 < input.size() && Gb2312toUnicodeDictinary::TryGetChar(input[i], input[i + 1], c))
        {
            chars[o++] = c;
            i += 2;
            continue;
        }
        // No pair here: the byte alone, and the decoder tries again one byte further on.
        chars[o++] = Fallback(input[i]);
        ++i;
    }
    return static_cast<int>(o) - charIndex;
}

void Gb2312Encoding::GetBytes()
{
    throw std::logic_error("GB2312 encoding is not implemented");
}

} // namespace CorvaFramework
