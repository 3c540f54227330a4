#pragma once
// The depth limit of the recursive walks over a tree (post-processing, enabling, aborting, searching):
// a subtree deeper than the limit is left out with one logged error rather than exhausting the stack.

#include "ai/Task.h"

namespace BehaviorTree
{

class WalkDepth
{
public:
    WalkDepth() noexcept;
    ~WalkDepth();
    WalkDepth(const WalkDepth&) = delete;
    WalkDepth& operator=(const WalkDepth&) = delete;

    // False, after logging the error, when this level is past the limit.
    bool Allowed(const char* walk) const;

    static constexpr int MaxDepth = Task::MaxDepth;
};

} // namespace BehaviorTree
