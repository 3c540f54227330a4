#pragma once
// A placeholder action for trying trees out: its start and tick steps do nothing, and it succeeds, so a
// tree holding it runs on. It calls no method, so it needs none to be enabled.

#include <string>

#include "ai/MethodBaseNode.h"

class TestNode : public BehaviorTree::Action
{
public:
    std::string ToString() const override { return "TestNode"; }
    void OnEnable() override;
    BehaviorTree::Task NodeTask() override;
};
