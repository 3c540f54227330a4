/*
 * Cuts UTF-8 text to a display width, counting ASCII as one and other characters as two, and keeps
 * well-formed sequences whole.
 */
#include "game/gui/GameGeneralScriptUtility.h"

#include <cstddef>

namespace CorvaGame
{

namespace
{

// Bytes of the UTF-8 sequence at text[at]; 1 for a byte that starts none or a cut sequence.
size_t SequenceLength(const std::string& text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte's top bits decide: 0xE4 >> 4 is 0xE, so three bytes.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + length > text.size())
    {
        return 1;
    }
    for (size_t i = 1; i < length; ++i)
    {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
        {
            return 1;
        }
    }
    return length;
}

} // namespace

std::string GameGeneralScriptUtility::GetStringByLength(const std::string& str, int32_t len)
{
    std::string result;
    int64_t width = 0;
    for (size_t at = 0; at < str.size();)
    {
        const size_t length = SequenceLength(str, at);
        const bool narrow = length == 1 && static_cast<unsigned char>(str[at]) < 0x80 && str[at] != '?';
        width += narrow ? 1 : 2;
        // Tested before appending: with len 2, "a中" reaches width 3 at the second character and
        // returns "a". A len of zero or less gives empty text.
        if (width > len)
        {
            break;
        }
        result.append(str, at, length);
        at += length;
    }
    return result;
}

} // namespace CorvaGame
