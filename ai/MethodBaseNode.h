#pragma once

#include <string>

#include "ai/LeafNode.h"
#include "ai/SerializedMethodCall.h"

namespace BehaviorTree
{

// A leaf that calls a registered static method named by class and method.
class MethodBaseNode : public LeafNode
{
public:
    // Prepares the call; a node whose method cannot be prepared is disabled and skipped.
    void OnEnable() override;

    SerializedMethodCall method;
    std::string ClassName;
    std::string MethodName;
};

// Runs a method that returns a Task and passes on its results; FAILURE once that task ends.
class Action : public MethodBaseNode
{
public:
    std::string ToString() const override { return "叶节点 - 执行节点"; }
    Task NodeTask() override;
};

// Tests a method that returns a bool: SUCCESS for true, FAILURE for false.
class Condition : public MethodBaseNode
{
public:
    std::string ToString() const override { return "条件节点-叶结点"; }
    Task NodeTask() override;
};

// Calls a method for its effect, then SUCCESS.
class Function : public MethodBaseNode
{
public:
    std::string ToString() const override { return "Fn "; }
    Task NodeTask() override;
};

} // namespace BehaviorTree
