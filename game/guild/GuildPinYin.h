#pragma once
// The pinyin key of a name's first character, by which the guild's member list sorts Chinese names.
// GB2312 orders its first level by reading, so 396 boundary codes give every first-level character
// its syllable (lower case); the second level is ordered by radical and has one syllable per
// character (capitalised). Codes come from the client's code page 936, so a traditional character
// that only GBK holds reads as its decimal code. The tables are constant; any thread may read them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CorvaGame
{

class GuildPinYin
{
public:
    // Signed codes: a character's two GB2312 bytes, high byte first, minus 65536.
    static constexpr int32_t firstChCode = -20319;          // B0A1, the first level-1 character
    static constexpr int32_t lastOfOneLevelChCode = -10247; // D7F9, the last level-1 character
    static constexpr int32_t lastChCode = -2050;            // F7FE, the last level-2 character

    static constexpr std::size_t OneLevelCount = 396;
    static constexpr std::size_t OtherCount = 3008;
    using OtherTable = std::array<std::string_view, OtherCount>;

    // Level 1: the first code of each syllable's run, rising, and the syllable of the same index;
    // the framework pinyin converter's table, built into these arrays on first use.
    static const std::array<int32_t, OneLevelCount>& pyValue();
    static const std::array<std::string_view, OneLevelCount>& pyStr();
    // Level 2 (generated): entry i is the character of code (0xD8 + i / 94, 0xA1 + i % 94) and its
    // syllable with the first letter in upper case, ü as v.
    static const OtherTable otherChinese;
    static const OtherTable otherPinYin;

    // The signed code of the first two bytes of str in code page 936, where a character outside it
    // is one byte "?"; none for fewer than two bytes.
    static std::optional<int32_t> SignedCodeOf(std::string_view str);
    // The key of a signed code for str: the code as decimal text outside the Chinese range, the
    // level-1 syllable of the first character, or the level-2 syllable when str is exactly one
    // level-2 character (none otherwise, and for a GBK code between GB2312's cells).
    static std::optional<std::string> PinYinOfCode(int32_t code, std::string_view str);
    // PinYinOfCode of str's signed code; none for a str that gives fewer than two bytes (empty, one
    // ASCII character, one character outside code page 936), which the member sort files last.
    static std::optional<std::string> GetPY_ByChinese(std::string_view str);
};

} // namespace CorvaGame
