#include "ai/TestNode.h"

void TestNode::OnEnable()
{
    BehaviorTree::LeafNode::OnEnable();
}

BehaviorTree::Task TestNode::NodeTask()
{
    co_yield BehaviorTree::NRESULT::SUCCESS;
}
