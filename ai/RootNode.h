#pragma once

#include "ai/DecoratorNode.h"

namespace BehaviorTree
{

// The head of every tree: its task repeats its child for ever and always reports CONTINUE.
class RootNode : public DecoratorNode
{
public:
    std::string ToString() const override { return "RootNode"; }
    Task NodeTask() override;
};

} // namespace BehaviorTree
