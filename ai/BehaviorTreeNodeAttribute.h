#pragma once

#include <vector>

#include "platform/runtime/TypeRegistry.h"

namespace BehaviorTree
{

// Marks a node type that a tree editor may offer; subclasses inherit it.
class BehaviorTreeNodeAttribute : public Platform::Runtime::Attribute
{
public:
    explicit BehaviorTreeNodeAttribute(bool show) : show(show) {}

    // Every registered type, in registration order, whose nearest node attribute has `show` true.
    static std::vector<const Platform::Runtime::TypeInfo*> GetTypes();

    bool show;
};

} // namespace BehaviorTree
