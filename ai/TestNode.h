#pragma once
// A placeholder action for trying trees out: its start and tick steps do nothing, and it succeeds, so a
// tree holding it runs on. It calls no method, so it needs none to be enabled.
// The placeholder's own description (empty steps) holds over the tree library's remark that it adds
// nothing to `Action`: run as a plain `Action` it would ask for a method it never names and throw. The
// library's remark holds for what it is about: a subclass of `Action` is gathered as a node kind.

#include <string>

#include "ai/MethodBaseNode.h"

class TestNode : public BehaviorTree::Action
{
public:
    std::string ToString() const override { return "TestNode"; }
    void OnEnable() override;
    BehaviorTree::Task NodeTask() override;
};
