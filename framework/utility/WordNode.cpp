/*
 * Keeps listed words as a tree of UTF-16 code units and finds the shortest one that matches at a
 * given place in a text. Add walks down from a node, creating missing children through the hash
 * table, and marks the node of the last unit. checkAndGetEndIndex follows the same path without
 * changing the tree, stepping over the units its test tells it to skip.
 */
#include "framework/utility/WordNode.h"

#include <algorithm>
#include <vector>

namespace CorvaGame
{

std::unique_ptr<WordNode>& WordChildren::operator[](int32_t unit)
{
    // Growing before the search keeps a free slot in the table, which is what ends both probe
    // loops. The first unit makes 4 slots; with two held, (2 + 1) * 2 = 6 exceeds 4 and the table
    // doubles to 8. Growth moves the slots, so a returned reference is good only until the next
    // call.
    if ((m_Count + 1) * 2 > m_Units.size())
    {
        std::vector<int32_t> units(std::max<std::size_t>(4, m_Units.size() * 2), kEmpty);
        std::vector<std::unique_ptr<WordNode>> children(units.size());
        m_Units.swap(units);
        m_Children.swap(children);
        m_Mask = m_Units.size() - 1;
        for (std::size_t i = 0; i < units.size(); ++i)
        {
            if (units[i] == kEmpty)
                continue;
            std::size_t at = Home(units[i]);
            while (m_Units[at] != kEmpty)
                at = (at + 1) & m_Mask;
            m_Units[at] = units[i];
            m_Children[at] = std::move(children[i]);
        }
    }
    std::size_t at = Home(unit);
    while (m_Units[at] != kEmpty && m_Units[at] != unit)
        at = (at + 1) & m_Mask;
    if (m_Units[at] == kEmpty)
    {
        m_Units[at] = unit;
        ++m_Count;
    }
    return m_Children[at];
}

void WordChildren::TakeAll(std::vector<std::unique_ptr<WordNode>>& into)
{
    for (std::unique_ptr<WordNode>& child : m_Children)
        if (child)
            into.push_back(std::move(child));
    m_Units.clear();
    m_Children.clear();
    m_Mask = 0;
    m_Count = 0;
}

WordNode::~WordNode()
{
    std::vector<std::unique_ptr<WordNode>> pending;
    node.TakeAll(pending);
    while (!pending.empty())
    {
        // Its children go to `pending` before `last` is destroyed, so its own destructor finds an
        // empty table.
        std::unique_ptr<WordNode> last = std::move(pending.back());
        pending.pop_back();
        last->node.TakeAll(pending);
    }
}

void WordNode::Add(std::u16string_view word)
{
    if (word.empty())
        return;
    WordNode* current = this;
    for (char16_t unit : word)
    {
        std::unique_ptr<WordNode>& child = current->node[unit];
        if (!child)
            child = std::make_unique<WordNode>();
        current = child.get();
    }
    current->isEnd = 1;
}

std::ptrdiff_t WordNode::checkAndGetEndIndex(std::u16string_view sourceDBCText, size_t cursor,
                                             SpecialSymbolTest checkSpecialSym) const
{
    const WordNode* current = this;
    while (true)
    {
        while (cursor < sourceDBCText.size() && checkSpecialSym && checkSpecialSym(sourceDBCText[cursor]))
            ++cursor;
        if (cursor >= sourceDBCText.size())
            return -1;
        const WordNode* found = current->node.find(sourceDBCText[cursor]);
        if (found == nullptr)
            return -1;
        // Stopping at the first mark means that with "ab" and "abc" both listed, the text "abc"
        // gives index 1.
        if (found->isEnd == 1)
            return static_cast<std::ptrdiff_t>(cursor);
        current = found;
        ++cursor;
    }
}

} // namespace CorvaGame
