#pragma once

#include "ai/BaseNode.h"

namespace BehaviorTree
{

// A node without children.
class LeafNode : public BaseNode
{
};

} // namespace BehaviorTree
