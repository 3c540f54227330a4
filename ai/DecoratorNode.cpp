/*
 * Holds a branch node to one child: each way of adding or inserting ends in the one-argument Add,
 * which ignores position and trims the list.
 */
#include "ai/DecoratorNode.h"

namespace BehaviorTree
{

void DecoratorNode::Add(std::shared_ptr<BaseNode> child)
{
    BranchNode::Add(std::move(child));
    // Erasing from the front leaves the last entry, and ListChanged runs after each removal.
    while (children.size() >= 2)
    {
        children.erase(children.begin());
        ListChanged();
    }
}

void DecoratorNode::Add(std::shared_ptr<BaseNode> child, const BaseNode*)
{
    Add(std::move(child));
}

void DecoratorNode::Insert(int32_t, std::shared_ptr<BaseNode> child)
{
    Add(std::move(child));
}

std::shared_ptr<BaseNode> DecoratorNode::Child() const
{
    if (!children.empty() && children.front()->enabled)
    {
        return children.front();
    }
    return nullptr;
}

} // namespace BehaviorTree
