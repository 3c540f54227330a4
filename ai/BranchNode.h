#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ai/BaseNode.h"

namespace BehaviorTree
{

// A node with any number of children, in order.
class BranchNode : public BaseNode
{
public:
    using BaseNode::Add;

    void Add(std::shared_ptr<BaseNode> child) override;
    void Add(std::shared_ptr<BaseNode> child, const BaseNode* after) override;
    void Insert(int32_t index, std::shared_ptr<BaseNode> child) override;
    void Remove(const BaseNode* child) override;
    std::vector<std::shared_ptr<BaseNode>> Children() const override;
    bool HasChild(const BaseNode* child) const override;
    BaseNode* FindParent(const BaseNode* child) override;
    bool IsParent() const override { return true; }

    // Makes a T, adds it as Add(child) does and hands it back.
    template <class T> std::shared_ptr<T> Add()
    {
        auto child = std::make_shared<T>();
        Add(child);
        return child;
    }

    // A walk over the live child list that reads each child's `enabled` flag when it reaches it and
    // fails with InvalidOperationError once the list has changed since the walk began (its first advance).
    class ActiveWalk
    {
    public:
        explicit ActiveWalk(const BranchNode& branch) : m_Branch(&branch) {}
        // The next enabled child, or null at the end of the list.
        std::shared_ptr<BaseNode> Next()
        {
            if (!m_Started)
            {
                m_Started = true;
                m_Version = m_Branch->m_Version;
            }
            for (;;)
            {
                if (m_Version != m_Branch->m_Version)
                {
                    ThrowChanged();
                }
                if (m_Position >= m_Branch->children.size())
                {
                    return nullptr;
                }
                const auto& child = m_Branch->children[m_Position++];
                if (child->enabled)
                {
                    return child;
                }
            }
        }

    private:
        [[noreturn]] void ThrowChanged() const;

        const BranchNode* m_Branch;
        bool m_Started = false;
        uint64_t m_Version = 0;
        size_t m_Position = 0;
    };

    // The enabled children in list order, read from the live list as the sequence is walked.
    LazySequence<ActiveWalk> ActiveChildren() const { return LazySequence<ActiveWalk>(ActiveWalk(*this)); }

    // The list itself, for the nodes that reorder it.
    std::vector<std::shared_ptr<BaseNode>>& ChildList() noexcept { return children; }
    // Any change to the list counts, so that running walks notice it.
    void ListChanged() noexcept { ++m_Version; }

protected:
    std::vector<std::shared_ptr<BaseNode>> children;

private:
    uint64_t m_Version = 0;
};

} // namespace BehaviorTree
