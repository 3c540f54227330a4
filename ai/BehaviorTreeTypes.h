#pragma once

namespace BehaviorTree
{

// Registers the library's node types, their catalogue attributes and listed fields, its enumerations
// and the task type in the type registry. Idempotent; the catalogue calls it before gathering.
void RegisterBehaviorTreeTypes();

} // namespace BehaviorTree
