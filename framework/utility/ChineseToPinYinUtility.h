#pragma once

// Chinese text to toneless pinyin. The first level of GB2312 lists its characters sorted by pinyin, so
// the first code of each syllable's run is enough to find the syllable of any first-level character;
// the table of those codes is generated (tools/pinyin_gb2312_table.py). Characters are taken one
// UTF-16 unit at a time through code page 936; everything outside the first level is copied.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace CorvaFramework
{

class ChineseToPinYinUtility
{
public:
    struct CodeEntry
    {
        int32_t key;               // GB2312 code of the run's first character minus 65536
        std::string_view syllable; // lower-case letters, no tones; ü as v (lv, nv) or u (lue, nue)
    };

    // The text without leading and trailing white space, each first-level character replaced by its
    // syllable with one space before and one after. A missing text gives the empty text.
    static std::string ToPinYin(std::optional<std::string_view> txt);
    // ToPinYin with every space removed, the text's own inner spaces included.
    static std::string ToPinYinConcentrated(std::optional<std::string_view> txt);

    // The 396 syllables by rising key.
    static std::span<const CodeEntry> CodeCollections() noexcept;
};

} // namespace CorvaFramework
