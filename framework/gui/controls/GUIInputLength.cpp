#include "framework/gui/controls/GUIInputLength.h"

#include "framework/text/Utf16.h"

namespace CorvaFramework::GUIInputLength
{

namespace
{
std::size_t UnitsCost(char32_t codePoint, bool charLengthEqually)
{
    const std::size_t units = Utf16::UnitsOf(codePoint);
    return (charLengthEqually || codePoint > 127) ? units * 2 : units;
}

// The longest beginning whose cost stays within `budget`, cut between code points. A literal "?" costs
// 2 in the cut: the display-width rule of the text cut the scripts share holds here, though the length
// test that decides whether to cut counts it 1.
std::string CutWithin(std::string_view text, std::size_t budget, bool charLengthEqually)
{
    std::size_t used = 0;
    std::size_t offset = 0;
    while (offset < text.size())
    {
        const Utf16::DecodedChar decoded = Utf16::DecodeAt(text, offset);
        const std::size_t cost = decoded.codePoint == U'?' ? 2 : UnitsCost(decoded.codePoint, charLengthEqually);
        if (used + cost > budget)
        {
            break;
        }
        used += cost;
        offset += decoded.byteLength;
    }
    return Utf16::Sanitize(text.substr(0, offset));
}
} // namespace

std::size_t GetStringLength(std::string_view text, bool charLengthEqually)
{
    std::size_t total = 0;
    for (std::size_t offset = 0; offset < text.size();)
    {
        const Utf16::DecodedChar decoded = Utf16::DecodeAt(text, offset);
        total += UnitsCost(decoded.codePoint, charLengthEqually);
        offset += decoded.byteLength;
    }
    return total;
}

std::string GetStringByLength(std::string_view text, std::size_t length)
{
    return CutWithin(text, length, false);
}

std::string GetStringCharLengthEquallyByLength(std::string_view text, std::size_t length)
{
    // Every unit costs 2, so length / 2 units fit.
    return CutWithin(text, (length / 2) * 2, true);
}

} // namespace CorvaFramework::GUIInputLength
