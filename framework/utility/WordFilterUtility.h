#pragma once

// Sensitive-word filter for players' texts (chat lines, role and guild names). Matching runs on a
// normalised copy of the text (full-width forms folded, letters lower-cased) and skips every unit that
// is not a Chinese character, a Latin letter or a digit, so spacing out a word does not hide it;
// replacement works on the caller's text. Indices and lengths are UTF-16 code units: a character
// outside the basic plane is matched and masked unit by unit.
//
// The word tree is built lazily on first use from the sensitive-word table, which the table layer
// hands over through SetSensitiveWordsProvider. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaGame
{

// Raised by a check or filter while the sensitive-word table has no row; the tree stays unbuilt and
// the next call tries again.
class SensitiveWordTableNotLoaded : public std::out_of_range
{
public:
    SensitiveWordTableNotLoaded();
};

class WordFilterUtility
{
public:
    // The words of the table's first row, or none while the table has no row.
    using SensitiveWordsProvider = std::function<std::optional<std::vector<std::string>>()>;

    // One recorded match of the replacement step.
    struct RNode
    {
        int32_t start = 0; // first unit of the match
        int32_t len = 0;   // units of the match
        int32_t type = 0;  // 0: a listed word; 1: a run of digits
    };

    // Where the tree takes its words when built without a list; null means the table is not loaded.
    static void SetSensitiveWordsProvider(SensitiveWordsProvider provider);

    // Builds the tree from the provider's words; nothing once the tree is built.
    static void InitSensitiveWords();
    // Builds the tree from `words`; nothing once the tree is built.
    static void InitSensitiveWords(std::span<const std::string> words);
    // Drops the tree; the next check or filter rebuilds it from the provider.
    static void ClearWordNodes();

    // Texts are UTF-8; a missing text counts as empty. `filterNum` >= 1 also flags a run of at least
    // max(filterNum, 2) digits.
    static bool CheckSensitiveWord(std::optional<std::string_view> sourceText, int32_t filterNum);
    // Masks each matched unit with `replaceChar`; digit runs become the whole `numReplace` once when it
    // is given.
    static std::string FilterWordsWithChar(std::optional<std::string_view> sourceText, char16_t replaceChar,
                                           int32_t filterNum, std::optional<std::string_view> numReplace);
    // Replaces each match by the whole replacement text (an empty one deletes it). Digit runs take
    // `numReplace`, else `replaceStr`; words take `replaceStr`, else `numReplace`; with neither given a
    // match is deleted.
    static std::string FilterWordsWithStr(std::optional<std::string_view> sourceText,
                                          std::optional<std::string_view> replaceStr, int32_t filterNum,
                                          std::optional<std::string_view> numReplace);

    // The text as code page 936 carries it; characters it lacks become "?".
    static std::string gb2312_utf8(std::string_view text);
};

} // namespace CorvaGame
