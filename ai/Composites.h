#pragma once
// The composite nodes: they run several children and combine their results.

#include <cstdint>
#include <string>

#include "ai/BranchNode.h"

namespace BehaviorTree
{

enum class ParallelPolicy : int32_t
{
    FailIfOneFails = 0,
    SucceedIfOneSucceeds = 1,
};

enum class MutationPolicy : int32_t
{
    MoveToTop = 0,
    MoveToBottom = 1,
};

// Tries the children in order until one succeeds.
class Selector : public BranchNode
{
public:
    std::string ToString() const override { return "基本节点 - 顺序节点"; }
    Task NodeTask() override;
};

// Runs the children in order until one fails.
class Sequence : public BranchNode
{
public:
    std::string ToString() const override { return "基本节点 - 顺序节点"; }
    Task NodeTask() override;
};

// Steps all children side by side; the policy decides.
class Parallel : public BranchNode
{
public:
    std::string ToString() const override { return "并行节点"; }
    Task NodeTask() override;

    ParallelPolicy policy = ParallelPolicy::FailIfOneFails;
};

// Tries the children in a random order until one succeeds.
class RandomSelector : public BranchNode
{
public:
    std::string ToString() const override { return "随机选择节点"; }
    Task NodeTask() override;
};

// Tries the children in order and moves the one that succeeded to the front or the back.
class MutatingSelector : public BranchNode
{
public:
    std::string ToString() const override { return "变异选择节点"; }
    Task NodeTask() override;

    MutationPolicy mutation = MutationPolicy::MoveToTop;
};

} // namespace BehaviorTree
