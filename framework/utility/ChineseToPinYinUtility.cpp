#include "framework/utility/ChineseToPinYinUtility.h"

#include "framework/text/TextEncoding.h"
#include "framework/text/Utf16.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace CorvaFramework
{

namespace
{

constexpr int32_t kFirstCode = 0xB0A1; // a
constexpr int32_t kLastCode = 0xD7F2;  // zuo; the first level's last seven characters have no key

// The two-byte code of one unit in the default code page, or none for a single byte.
std::optional<int32_t> DefaultCodeOf(char16_t unit)
{
    if (unit < 0x80 || Utf16::IsHighSurrogate(unit) || Utf16::IsLowSurrogate(unit))
        return std::nullopt; // one byte: ASCII, or "?" for a lone surrogate half
    std::string utf8;
    Utf16::AppendUtf8(utf8, unit);
    const std::vector<uint8_t> bytes = TextEncoding::GBK().GetBytes(utf8);
    if (bytes.size() < 2)
        return std::nullopt;
    return bytes[0] << 8 | bytes[1];
}

// The syllable of the greatest key not above the code's key.
std::string_view SyllableOf(int32_t code)
{
    const auto table = ChineseToPinYinUtility::CodeCollections();
    const auto above = std::upper_bound(table.begin(), table.end(), code - 0x10000,
                                        [](int32_t key, const auto& entry) { return key < entry.key; });
    return std::prev(above)->syllable;
}

} // namespace

std::string ChineseToPinYinUtility::ToPinYin(std::optional<std::string_view> txt)
{
    if (!txt)
        return {};
    const std::u16string units = Utf16::FromUtf8(Utf16::TrimWhiteSpace(*txt));
    std::u16string result;
    result.reserve(units.size());
    for (char16_t unit : units)
    {
        const std::optional<int32_t> code = DefaultCodeOf(unit);
        if (!code || *code < kFirstCode || *code > kLastCode)
        {
            result.push_back(unit);
            continue;
        }
        result.push_back(u' ');
        for (char letter : SyllableOf(*code))
            result.push_back(static_cast<char16_t>(letter));
        result.push_back(u' ');
    }
    return Utf16::ToUtf8(result);
}

std::string ChineseToPinYinUtility::ToPinYinConcentrated(std::optional<std::string_view> txt)
{
    std::string text = ToPinYin(txt);
    std::erase(text, ' ');
    return text;
}

} // namespace CorvaFramework
