#pragma once
// The decorator nodes: each shapes how its one child runs.

#include <cstdint>
#include <string>

#include "ai/DecoratorNode.h"
#include "ai/SerializedMethodCall.h"

namespace BehaviorTree
{

// Runs the child only when a registered condition method returns true (evaluated once per start).
class IfNode : public DecoratorNode
{
public:
    std::string ToString() const override { return "if - Decorator"; }
    Task NodeTask() override;
    void OnEnable() override;

    SerializedMethodCall method;
    std::string ClassName;
    std::string MethodName;

private:
    bool EvaluateCondition() const;
};

// Swaps the child's success and failure.
class InvertNode : public DecoratorNode
{
public:
    std::string ToString() const override { return "反向节点 - 装饰节点"; }
    Task NodeTask() override;
};

// Runs the child `loops` times, whatever it reports, then succeeds.
class LoopNode : public DecoratorNode
{
public:
    std::string ToString() const override { return "循环次数装饰节点"; }
    Task NodeTask() override;

    int32_t loops = 0;
};

// Runs the child for ever.
class RepeatNode : public DecoratorNode
{
public:
    std::string ToString() const override { return "重复叶节点"; }
    Task NodeTask() override;
};

// Runs the child again and again until it fails.
class UntilFailureNode : public DecoratorNode
{
public:
    std::string ToString() const override { return "持续装饰节点"; }
    Task NodeTask() override;
};

// Runs the child again and again until it succeeds.
class UntilSuccessNode : public DecoratorNode
{
public:
    std::string ToString() const override { return "持续装饰节点"; }
    Task NodeTask() override;
};

// Fails the child (aborting it) once it has run for more than `seconds`.
class TimeLimitNode : public DecoratorNode
{
public:
    std::string ToString() const override { return "时间装饰节点"; }
    Task NodeTask() override;

    float seconds = 0;
};

// Lets the child run only when more than `seconds` have passed since its previous run began.
class CDNode : public DecoratorNode
{
public:
    std::string ToString() const override { return "Cooldown"; }
    Task NodeTask() override;

    float seconds = 0;
    float lastRunTime = -1; // negative: no run yet
};

// Runs the child with the chance `probability`.
class RandomNode : public DecoratorNode
{
public:
    std::string ToString() const override;
    Task NodeTask() override;

    float probability = 0.5f;
};

} // namespace BehaviorTree
