#pragma once

#include <string>
#include <vector>

#include "platform/runtime/TypeRegistry.h"

namespace BehaviorTree
{

// Names an icon for a class; subclasses inherit it.
class BehaviorTreeIconAttribute : public Platform::Runtime::Attribute
{
public:
    BehaviorTreeIconAttribute() = default;
    explicit BehaviorTreeIconAttribute(std::string icon) : icon(std::move(icon)) {}

    // Every registered type, in registration order, that carries an icon attribute (inherited ones too).
    static std::vector<const Platform::Runtime::TypeInfo*> GetTypes();

    std::string icon = "default";
};

} // namespace BehaviorTree
