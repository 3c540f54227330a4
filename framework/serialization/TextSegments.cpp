#include "framework/serialization/TextSegments.h"

#include "framework/text/Utf16.h"

#include <algorithm>
#include <bitset>

namespace CorvaFramework::TextSegments
{

std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    const bool asciiOnly = std::all_of(separators.begin(), separators.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (asciiOnly)
    {
        // An ASCII byte is always a whole character in UTF-8, so bytes can be compared directly.
        std::bitset<128> isSeparator;
        for (const char c : separators)
        {
            isSeparator.set(static_cast<unsigned char>(c));
        }
        for (size_t i = 0; i < text.size(); ++i)
        {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b < 0x80 && isSeparator.test(b))
            {
                pieces.push_back(text.substr(begin, i - begin));
                begin = i + 1;
            }
        }
    }
    else
    {
        std::vector<char32_t> set;
        for (size_t i = 0; i < separators.size();)
        {
            const Utf16::DecodedChar c = Utf16::DecodeAt(separators, i);
            set.push_back(c.codePoint);
            i += c.byteLength;
        }
        for (size_t i = 0; i < text.size();)
        {
            const Utf16::DecodedChar c = Utf16::DecodeAt(text, i);
            if (c.wellFormed && std::find(set.begin(), set.end(), c.codePoint) != set.end())
            {
                pieces.push_back(text.substr(begin, i - begin));
                begin = i + c.byteLength;
            }
            i += c.byteLength;
        }
    }
    pieces.push_back(text.substr(begin));
    return pieces;
}

std::vector<std::string_view> SplitAnyNonEmpty(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> pieces = SplitAny(text, separators);
    std::erase_if(pieces, [](std::string_view piece) { return piece.empty(); });
    return pieces;
}

} // namespace CorvaFramework::TextSegments
