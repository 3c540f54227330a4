#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace CorvaGame
{

// One node of the sensitive-word tree. Words are normalised UTF-16 texts; each child is keyed by the
// code unit (widened to an integer) that leads to it.
class WordNode
{
public:
    // True for the units a match skips (before a word and between its units); null skips nothing.
    using SpecialSymbolTest = bool (*)(char16_t character);

    WordNode() = default;
    // Takes the tree apart without recursion, so a very long listed word cannot exhaust the stack.
    ~WordNode();
    WordNode(const WordNode&) = delete;
    WordNode& operator=(const WordNode&) = delete;

    // Adds a word below this node; an empty word adds nothing.
    void Add(std::u16string_view word);

    // Index of the last unit of the first (shortest) listed word that matches from `cursor`, or -1.
    std::ptrdiff_t checkAndGetEndIndex(std::u16string_view sourceDBCText, size_t cursor,
                                       SpecialSymbolTest checkSpecialSym) const;

    std::unordered_map<int32_t, std::unique_ptr<WordNode>> node;
    uint8_t isEnd = 0; // 1 where a listed word ends
};

} // namespace CorvaGame
