#include "game/guild/GuildPinYin.h"

#include "framework/richtext/Gb2312Encoding.h"
#include "framework/text/Utf16.h"
#include "framework/utility/ChineseToPinYinUtility.h"

#include <memory>
#include <stdexcept>

namespace CorvaGame
{

namespace
{

using CorvaFramework::Gb2312toUnicodeDictinary;

constexpr uint8_t FirstByte = 0xA1;
constexpr uint8_t LastLead = FirstByte + Gb2312toUnicodeDictinary::Rows - 1;
constexpr uint8_t LastTrail = FirstByte + Gb2312toUnicodeDictinary::Cells - 1;
constexpr int32_t SignedOffset = 0x10000;
constexpr std::size_t BlockSize = 33;
constexpr uint8_t OtherFirstLead = 0xD8;
constexpr std::size_t OtherCells = LastTrail - FirstByte + 1;

// Strict GB2312 codes by basic-plane code point, read backwards from the rich-text decoder's table;
// 0 where GB2312 has no character. A character the table holds twice keeps its later code: A1AC
// reads as U+2225 only by that decoder's choice, and U+2225's own code is A1CE.
const std::array<uint16_t, 0x10000>& Gb2312Codes()
{
    static const std::unique_ptr<const std::array<uint16_t, 0x10000>> codes = []
    {
        auto table = std::make_unique<std::array<uint16_t, 0x10000>>();
        table->fill(0);
        for (unsigned lead = FirstByte; lead <= LastLead; ++lead)
        {
            for (unsigned trail = FirstByte; trail <= LastTrail; ++trail)
            {
                char16_t c = 0;
                if (Gb2312toUnicodeDictinary::TryGetChar(static_cast<uint8_t>(lead),
                                                         static_cast<uint8_t>(trail), c))
                    (*table)[c] = static_cast<uint16_t>(lead << 8 | trail);
            }
        }
        return table;
    }();
    return *codes;
}

struct OneLevel
{
    std::array<int32_t, GuildPinYin::OneLevelCount> values{};
    std::array<std::string_view, GuildPinYin::OneLevelCount> syllables{};
};

const OneLevel& OneLevelTables()
{
    static const OneLevel tables = []
    {
        const auto source = CorvaFramework::ChineseToPinYinUtility::CodeCollections();
        if (source.size() != GuildPinYin::OneLevelCount)
            throw std::logic_error("the pinyin syllable table does not hold 396 entries");
        OneLevel built;
        for (std::size_t i = 0; i < source.size(); ++i)
        {
            built.values[i] = source[i].key;
            built.syllables[i] = source[i].syllable;
        }
        return built;
    }();
    return tables;
}

// The greatest boundary not above code: the blocks of 33 from the last down, then inside the first
// block whose head is not above code, its entries from the last down.
std::size_t OneLevelIndex(int32_t code)
{
    const auto& values = GuildPinYin::pyValue();
    for (std::size_t block = values.size() / BlockSize; block-- > 0;)
    {
        const std::size_t head = block * BlockSize;
        if (values[head] > code)
            continue;
        for (std::size_t i = head + BlockSize; i-- > head;)
        {
            if (values[i] <= code)
                return i;
        }
    }
    return 0; // below the first boundary: the callers pass codes from firstChCode on
}

} // namespace

const std::array<int32_t, GuildPinYin::OneLevelCount>& GuildPinYin::pyValue()
{
    return OneLevelTables().values;
}

const std::array<std::string_view, GuildPinYin::OneLevelCount>& GuildPinYin::pyStr()
{
    return OneLevelTables().syllables;
}

std::optional<int32_t> GuildPinYin::SignedCodeOf(std::string_view str)
{
    uint8_t bytes[2] = {};
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < str.size() && count < 2;)
    {
        const auto decoded = CorvaFramework::Utf16::DecodeAt(str, offset);
        offset += decoded.byteLength;
        const char32_t c = decoded.codePoint;
        const uint16_t code = c <= 0xFFFF ? Gb2312Codes()[c] : 0;
        if (c < 0x80)
        {
            bytes[count++] = static_cast<uint8_t>(c);
        }
        else if (code != 0)
        {
            bytes[count++] = static_cast<uint8_t>(code >> 8);
            if (count < 2)
                bytes[count++] = static_cast<uint8_t>(code & 0xFF);
        }
        else
        {
            bytes[count++] = '?';
        }
    }
    if (count < 2)
        return std::nullopt;
    return (bytes[0] << 8 | bytes[1]) - SignedOffset;
}

std::optional<std::string> GuildPinYin::PinYinOfCode(int32_t code, std::string_view str)
{
    if (code < firstChCode || code > lastChCode)
        return std::to_string(code);
    if (code <= lastOfOneLevelChCode)
        return std::string(pyStr()[OneLevelIndex(code)]);
    // The entry at the code's own place is the only one that can equal str.
    const int32_t unsignedCode = code + SignedOffset;
    const int lead = unsignedCode >> 8;
    const int trail = unsignedCode & 0xFF;
    if (lead < OtherFirstLead || trail < FirstByte || trail > LastTrail)
        return std::nullopt;
    const std::size_t index =
        static_cast<std::size_t>(lead - OtherFirstLead) * OtherCells + (trail - FirstByte);
    if (index >= OtherCount || otherChinese[index] != str)
        return std::nullopt;
    return std::string(otherPinYin[index]);
}

std::optional<std::string> GuildPinYin::GetPY_ByChinese(std::string_view str)
{
    const std::optional<int32_t> code = SignedCodeOf(str);
    if (!code)
        return std::nullopt;
    return PinYinOfCode(*code, str);
}

} // namespace CorvaGame
