#pragma once
// The base of every behaviour-tree node. Nodes are shared: a tree holds its children, and whoever
// built a node may keep it after removing it. A parent's running task keeps the child it runs alive.
// Make nodes with std::make_shared.
// DebugNodeTask is public: a tree view would reach a private debug task through reflection, which
// C++ lacks. AllDescendants gives a sequence read as it is walked (a node's children are read when the
// walk reaches the node), as the runtime's lazy sequences are.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/LazySequence.h"
#include "ai/Task.h"

namespace BehaviorTree
{

class BehaviorTreeSystem;
class BaseNode;

// The pre-order walk below a node; it holds a snapshot of each child list it is inside of.
class DescendantWalk
{
public:
    explicit DescendantWalk(const BaseNode& node) : m_Node(&node) {}
    // The next node, or null at the end.
    BaseNode* Next();

private:
    const BaseNode* m_Node;
    bool m_Started = false;
    BaseNode* m_Last = nullptr; // its children are read at the next advance
    std::vector<std::vector<std::shared_ptr<BaseNode>>> m_Pending;
    std::vector<size_t> m_Positions;
};

class BaseNode : public std::enable_shared_from_this<BaseNode>
{
public:
    BaseNode();
    virtual ~BaseNode() = default;
    BaseNode(const BaseNode&) = delete;
    BaseNode& operator=(const BaseNode&) = delete;

    std::string uid; // a random GUID, 36 characters
    std::string notes;
    bool enabled = true;
    bool initialised = false;
    bool running = false;
    std::string state; // "RUNNING", "SUCCESS", "FAILURE", "ABORTED", "FINISHED" or empty
    BehaviorTreeSystem* BTControlSystem = nullptr;
    std::weak_ptr<BaseNode> parent;

    // The node's display label.
    virtual std::string ToString() const;

    // Marks this node and its subtree "ABORTED"; ends no task.
    virtual void Abort();
    // A fresh task of the node; the base task ends at its first step.
    virtual Task NodeTask();
    // Structure changes: only branches have them (NotImplementedError otherwise).
    virtual void Add(std::shared_ptr<BaseNode> child);
    virtual void Add(std::shared_ptr<BaseNode> child, const BaseNode* after);
    virtual void Insert(int32_t index, std::shared_ptr<BaseNode> child);
    virtual void Remove(const BaseNode* child);
    // A snapshot of the child list.
    virtual std::vector<std::shared_ptr<BaseNode>> Children() const;
    virtual bool HasChild(const BaseNode* child) const;
    virtual BaseNode* FindParent(const BaseNode* child);
    virtual bool IsParent() const;
    // Prepares the subtree before it runs.
    virtual void OnEnable();
    // Called once by the first post-processing.
    virtual void Init(BehaviorTreeSystem* system);
    // Pre-order walk below the node, the node itself left out.
    virtual LazySequence<DescendantWalk> AllDescendants() const;

    // A fresh task of the node, as parents take them.
    Task GetNodeTask()
    {
        Task task = NodeTask();
        task.SetNode(this);
        return task;
    }
    // Binds the node and its subtree to a runner, once.
    void PostProcess(BehaviorTreeSystem* system);
    // First among the children, then in each child's subtree; never the node itself.
    BaseNode* Find(std::string_view id);
    // The node's task wrapped so that it keeps `running` and `state` for a tree view; it reports the
    // final result one step later than the node's own task.
    Task DebugNodeTask();

    static std::string NewGuid();
};

} // namespace BehaviorTree
