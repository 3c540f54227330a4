/*
 * Converts a 128-bit hash to and from hexadecimal text, with both directions using the same byte
 * order so that text round-trips.
 */
#include "platform/engine/math/Hash128.h"
#include "platform/runtime/HexDigit.h"

namespace Platform::Engine
{
namespace
{

constexpr std::size_t kTextLength = 32;

} // namespace

std::string Hash128::ToString() const
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(kTextLength);
    for (std::uint32_t word : m_Words)
    {
        for (int byte = 0; byte < 4; ++byte)
        {
            // Lowest byte first: the word 0x01020304 is written as 04030201.
            const unsigned value = (word >> (8 * byte)) & 0xFFu;
            text += kDigits[value >> 4];
            text += kDigits[value & 0xFu];
        }
    }
    return text;
}

bool Hash128::TryParse(std::string_view text, Hash128& hash)
{
    // Cleared before any check, so each failing return leaves the zero hash; digits gather in
    // `parsed` until all are valid.
    hash = Hash128();
    if (text.size() != kTextLength)
        return false;
    Hash128 parsed;
    for (std::size_t i = 0; i < kTextLength; i += 2)
    {
        const int high = Runtime::HexDigitValue(text[i]);
        const int low = Runtime::HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        const std::size_t byte = i / 2;
        // Characters 10 and 11 form byte 5, which lands in word 1 shifted by 8 bits.
        parsed.m_Words[byte / 4] |= static_cast<std::uint32_t>(high * 16 + low) << (8 * (byte % 4));
    }
    hash = parsed;
    return true;
}

Hash128 Hash128::Parse(std::string_view text)
{
    Hash128 hash;
    // The result can be ignored because a failure has already zeroed the hash.
    TryParse(text, hash);
    return hash;
}

} // namespace Platform::Engine
