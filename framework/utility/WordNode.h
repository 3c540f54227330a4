#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace CorvaGame
{

class WordNode;

// The children of a word node, keyed by code unit: open addressing over a power-of-two table at most
// half full, since the root holds thousands of children and is looked up at every place of a text.
class WordChildren
{
public:
    std::size_t size() const noexcept { return m_Count; }
    // The child slot for `unit`, added empty (null) when missing.
    std::unique_ptr<WordNode>& operator[](int32_t unit);
    // The child for `unit`, or null.
    const WordNode* find(int32_t unit) const noexcept
    {
        if (m_Count == 0)
            return nullptr;
        for (std::size_t at = Home(unit);; at = (at + 1) & m_Mask)
        {
            if (m_Units[at] == unit)
                return m_Children[at].get();
            if (m_Units[at] == kEmpty)
                return nullptr;
        }
    }
    // Hands every child over, leaving the table empty.
    void TakeAll(std::vector<std::unique_ptr<WordNode>>& into);

private:
    static constexpr int32_t kEmpty = -1;

    std::size_t Home(int32_t unit) const noexcept
    {
        return static_cast<std::size_t>((static_cast<uint32_t>(unit) * 0x9E3779B1u) >> 12) & m_Mask;
    }

    std::vector<int32_t> m_Units; // kEmpty where a slot is free
    std::vector<std::unique_ptr<WordNode>> m_Children;
    std::size_t m_Mask = 0;
    std::size_t m_Count = 0;
};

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

    WordChildren node;
    uint8_t isEnd = 0; // 1 where a listed word ends
};

} // namespace CorvaGame
