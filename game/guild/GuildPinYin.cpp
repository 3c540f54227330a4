#include "game/guild/GuildPinYin.h"

#include "framework/text/TextEncoding.h"
#include "framework/utility/ChineseToPinYinUtility.h"

#include <stdexcept>
#include <vector>

namespace CorvaGame
{

namespace
{

constexpr uint8_t FirstByte = 0xA1;
constexpr uint8_t LastTrail = 0xFE;
constexpr int32_t SignedOffset = 0x10000;
constexpr std::size_t BlockSize = 33;
constexpr uint8_t OtherFirstLead = 0xD8;
constexpr std::size_t OtherCells = LastTrail - FirstByte + 1;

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
    const std::vector<uint8_t> bytes = CorvaFramework::TextEncoding::GB2312().GetBytes(str);
    if (bytes.size() < 2)
        return std::nullopt;
    return (bytes[0] << 8 | bytes[1]) - SignedOffset;
}

std::optional<std::string> GuildPinYin::PinYinOfCode(int32_t code, std::string_view str)
{
    if (code < firstChCode || code > lastChCode)
        return std::to_string(code);
    const int32_t unsignedCode = code + SignedOffset;
    const int lead = unsignedCode >> 8;
    const int trail = unsignedCode & 0xFF;
    // GBK puts characters of its own between GB2312's rows (trail bytes below A1); they are not in
    // the reading order of level 1, so a boundary would give them an unrelated neighbour's syllable.
    if (trail < FirstByte || trail > LastTrail)
        return std::nullopt;
    if (code <= lastOfOneLevelChCode)
        return std::string(pyStr()[OneLevelIndex(code)]);
    // The entry at the code's own place is the only one that can equal str.
    if (lead < OtherFirstLead)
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
