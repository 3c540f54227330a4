#include "framework/utility/WordNode.h"

#include <vector>

namespace CorvaGame
{

WordNode::~WordNode()
{
    std::vector<std::unique_ptr<WordNode>> pending;
    auto detachChildren = [&pending](WordNode& parent)
    {
        for (auto& entry : parent.node)
            if (entry.second)
                pending.push_back(std::move(entry.second));
    };
    detachChildren(*this);
    while (!pending.empty())
    {
        std::unique_ptr<WordNode> last = std::move(pending.back());
        pending.pop_back();
        detachChildren(*last);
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
        const auto found = current->node.find(sourceDBCText[cursor]);
        if (found == current->node.end())
            return -1;
        if (found->second->isEnd == 1)
            return static_cast<std::ptrdiff_t>(cursor);
        current = found->second.get();
        ++cursor;
    }
}

} // namespace CorvaGame
