/*
 * Keeps a branch's ordered child list and finds nodes in it by address, not by uid. The adding
 * calls refuse a null child first, then change the list, count the change and post-process the
 * child with this branch's runner. That count is what lets an ActiveWalk under way notice the edit
 * and throw.
 */
#include "ai/BranchNode.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ai/BehaviorTreeErrors.h"
#include "ai/WalkDepth.h"

namespace BehaviorTree
{

namespace
{
// Called before the list is touched, so a refused child leaves it as it was.
void RequireNode(const std::shared_ptr<BaseNode>& child)
{
    if (!child)
    {
        throw std::invalid_argument("a behaviour tree child must be a node");
    }
}
} // namespace

void BranchNode::Add(std::shared_ptr<BaseNode> child)
{
    RequireNode(child);
    // Copied, not moved, because child is used again below.
    children.push_back(child);
    ListChanged();
    child->PostProcess(BTControlSystem);
}

// With {A, B} and `after` = A the new child lands at index 1; a null or unknown `after` puts it at
// index 0.
void BranchNode::Add(std::shared_ptr<BaseNode> child, const BaseNode* after)
{
    RequireNode(child);
    const auto found =
        std::find_if(children.begin(), children.end(), [after](const auto& c) { return c.get() == after; });
    // Not a child: position -1, so the new child goes first.
    const auto position = found == children.end() ? children.begin() : found + 1;
    children.insert(position, child);
    ListChanged();
    child->PostProcess(BTControlSystem);
}

void BranchNode::Insert(int32_t index, std::shared_ptr<BaseNode> child)
{
    RequireNode(child);
    // An index equal to the size is allowed and appends. The sign is tested first, since -1 cast
    // to size_t would become a huge number.
    if (index < 0 || static_cast<size_t>(index) > children.size())
    {
        throw std::out_of_range("child index " + std::to_string(index) + " is outside 0 to " +
                                std::to_string(children.size()));
    }
    children.insert(children.begin() + index, child);
    ListChanged();
    child->PostProcess(BTControlSystem);
}

void BranchNode::Remove(const BaseNode* child)
{
    const auto found =
        std::find_if(children.begin(), children.end(), [child](const auto& c) { return c.get() == child; });
    // For a node that is not a child nothing is counted, so running walks go on undisturbed.
    if (found != children.end())
    {
        children.erase(found);
        ListChanged();
    }
}

std::vector<std::shared_ptr<BaseNode>> BranchNode::Children() const
{
    return children;
}

bool BranchNode::HasChild(const BaseNode* child) const
{
    return std::any_of(children.begin(), children.end(), [child](const auto& c) { return c.get() == child; });
}

// Tests its own list before going down; a leaf's version returns null, which ends that path.
BaseNode* BranchNode::FindParent(const BaseNode* child)
{
    if (HasChild(child))
    {
        return this;
    }
    WalkDepth depth;
    if (!depth.Allowed("FindParent"))
    {
        return nullptr;
    }
    for (const auto& node : Children())
    {
        if (BaseNode* found = node->FindParent(child))
        {
            return found;
        }
    }
    return nullptr;
}

void BranchNode::ActiveWalk::ThrowChanged() const
{
    throw InvalidOperationError("the child list of " + m_Branch->ToString() +
                                " changed while a task walked it");
}

} // namespace BehaviorTree
