#pragma once

#include <cstdint>

namespace BehaviorTree
{

// The result of one step of a node's task.
enum class NRESULT : int32_t
{
    CONTINUE = 0,
    FAILURE = 1,
    SUCCESS = 2,
    COMPLETED = 3,
};

const char* ToString(NRESULT result);

} // namespace BehaviorTree
