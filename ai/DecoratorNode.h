#pragma once

#include <memory>

#include "ai/BranchNode.h"

namespace BehaviorTree
{

// A node with at most one child: adding another replaces it.
class DecoratorNode : public BranchNode
{
public:
    using BranchNode::Add;

    void Add(std::shared_ptr<BaseNode> child) override;
    void Add(std::shared_ptr<BaseNode> child, const BaseNode* after) override;
    void Insert(int32_t index, std::shared_ptr<BaseNode> child) override;

protected:
    // The child if there is one and it is enabled.
    std::shared_ptr<BaseNode> Child() const;
};

} // namespace BehaviorTree
