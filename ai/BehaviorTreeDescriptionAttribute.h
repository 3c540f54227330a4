#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/TypeRegistry.h"

namespace BehaviorTree
{

// Gives a node's field a display name and an order priority.
class BehaviorTreeDescriptionAttribute : public Platform::Runtime::Attribute
{
public:
    BehaviorTreeDescriptionAttribute() = default;
    explicit BehaviorTreeDescriptionAttribute(std::string displayName) : displayName(std::move(displayName))
    {
    }
    explicit BehaviorTreeDescriptionAttribute(int32_t priority) : priority(priority) {}

    std::optional<std::string> displayName;
    int32_t priority = 0;
};

} // namespace BehaviorTree
