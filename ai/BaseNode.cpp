/*
 * Supplies the behaviour a node has unless its class overrides it: a leaf's answers to the
 * structure calls, and walks that reach the subtree only through the virtual Children().
 * PostProcess binds a node to its runner, records the parent links and calls Init, each time
 * before going down into a child. The recursive walks each open a WalkDepth and go no deeper once
 * it refuses, while DescendantWalk keeps a stack of its own instead. DebugNodeTask wraps the
 * node's task and mirrors its progress into running and state.
 */
#include "ai/BaseNode.h"

#include <random>
#include <typeinfo>

#include "ai/BehaviorTreeErrors.h"
#include "ai/BehaviorTreeTypes.h"
#include "ai/WalkDepth.h"
#include "platform/runtime/TypeRegistry.h"

namespace BehaviorTree
{

BaseNode::BaseNode() : uid(NewGuid()) {}

// Each of the 32 digits uses up four bits of a random word, and the dashes before digits 8, 12, 16
// and 20 give the 8-4-4-4-12 layout.
std::string BaseNode::NewGuid()
{
    // Identities only: a source of its own, so that they never move the seeded draws of random nodes.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    uint64_t bits = generator();
    for (int i = 0; i < 32; ++i)
    {
        if (i == 16)
        {
            // One 64-bit word holds only sixteen digits, so the second half needs a fresh draw.
            bits = generator();
        }
        if (i == 8 || i == 12 || i == 16 || i == 20)
        {
            text += '-';
        }
        // A version-4 GUID: the version digit is 4 and the variant digit 8 to b.
        const uint64_t digit = i == 12 ? 4 : i == 16 ? (8 | (bits & 0x3)) : (bits & 0xF);
        // For the variant digit, low bits of 2 give 8 | 2 = 10, written as "a".
        text += digits[digit];
        bits >>= 4;
    }
    return text;
}

std::string BaseNode::ToString() const
{
    // The runtime's default text: the full name of the node's own class.
    RegisterBehaviorTreeTypes();
    // typeid of the dereferenced node gives its dynamic class; a class the registry does not know
    // falls back to the base name below.
    const Platform::Runtime::TypeInfo* type = Platform::Runtime::TypeRegistry::Instance().Find(typeid(*this));
    return type != nullptr ? type->FullName() : "BehaviorTree.BaseNode";
}

void BaseNode::Abort()
{
    // Set before the depth check, so the node at which the walk stops is still marked.
    state = "ABORTED";
    WalkDepth depth;
    if (!depth.Allowed("Abort"))
    {
        return;
    }
    for (const auto& child : Children())
    {
        child->Abort();
    }
}

Task BaseNode::NodeTask()
{
    co_return;
}

void BaseNode::Add(std::shared_ptr<BaseNode>)
{
    throw NotImplementedError(ToString() + " has no children to add");
}

void BaseNode::Add(std::shared_ptr<BaseNode>, const BaseNode*)
{
    throw NotImplementedError(ToString() + " has no children to add");
}

void BaseNode::Insert(int32_t, std::shared_ptr<BaseNode>)
{
    throw NotImplementedError(ToString() + " has no children to insert");
}

void BaseNode::Remove(const BaseNode*)
{
    throw NotImplementedError(ToString() + " has no children to remove");
}

std::vector<std::shared_ptr<BaseNode>> BaseNode::Children() const
{
    return {};
}

bool BaseNode::HasChild(const BaseNode*) const
{
    return false;
}

BaseNode* BaseNode::FindParent(const BaseNode*)
{
    return nullptr;
}

bool BaseNode::IsParent() const
{
    return false;
}

void BaseNode::OnEnable()
{
    WalkDepth depth;
    if (!depth.Allowed("OnEnable"))
    {
        return;
    }
    for (const auto& child : Children())
    {
        child->OnEnable();
    }
}

void BaseNode::Init(BehaviorTreeSystem*) {}

LazySequence<DescendantWalk> BaseNode::AllDescendants() const
{
    return LazySequence<DescendantWalk>(DescendantWalk(*this));
}

// m_Pending is a stack of child lists and m_Positions holds the next index in each. For children A
// and B, with C below A, the walk gives A, C, B: the list {C} goes on top of {A, B} and is popped
// when used up.
BaseNode* DescendantWalk::Next()
{
    // Iterative, so that depth costs no stack.
    if (!m_Started)
    {
        m_Started = true;
        m_Pending.push_back(m_Node->Children());
        m_Positions.push_back(0);
    }
    else if (m_Last != nullptr)
    {
        m_Pending.push_back(m_Last->Children());
        m_Positions.push_back(0);
    }
    // Cleared so that a call after the end pushes nothing and returns null again.
    m_Last = nullptr;
    while (!m_Pending.empty())
    {
        if (m_Positions.back() == m_Pending.back().size())
        {
            m_Pending.pop_back();
            m_Positions.pop_back();
            continue;
        }
        // The snapshot on the stack keeps this node alive until a later advance pops its list.
        m_Last = m_Pending.back()[m_Positions.back()++].get();
        return m_Last;
    }
    return nullptr;
}

void BaseNode::PostProcess(BehaviorTreeSystem* system)
{
    if (initialised)
    {
        return;
    }
    // Set before Init and the descent, so that a nested call for the same node returns at the
    // guard above.
    initialised = true;
    BTControlSystem = system;
    Init(system);
    WalkDepth depth;
    if (!depth.Allowed("PostProcess"))
    {
        return;
    }
    for (const auto& child : Children())
    {
        // A weak link, because the parent already owns the child and a shared one would keep both
        // alive for ever.
        child->parent = weak_from_this();
        child->PostProcess(system);
    }
}

BaseNode* BaseNode::Find(std::string_view id)
{
    // Both passes below use this one snapshot.
    const auto children = Children();
    for (const auto& child : children)
    {
        if (child->uid == id)
        {
            return child.get();
        }
    }
    WalkDepth depth;
    if (!depth.Allowed("Find"))
    {
        return nullptr;
    }
    for (const auto& child : children)
    {
        if (BaseNode* found = child->Find(id))
        {
            return found;
        }
    }
    return nullptr;
}

// If the inner task answers SUCCESS at its first step, this task yields CONTINUE with state
// "SUCCESS", and SUCCESS itself one step later.
Task BaseNode::DebugNodeTask()
{
    Task inner = NodeTask();
    inner.SetNode(this);
    for (;;)
    {
        if (!inner.MoveNext())
        {
            running = false;
            state.clear();
            co_return;
        }
        const NRESULT result = inner.Current();
        if (result == NRESULT::CONTINUE)
        {
            running = true;
            state = "RUNNING";
            co_yield NRESULT::CONTINUE;
            continue;
        }
        state = result == NRESULT::SUCCESS ? "SUCCESS" : "FAILURE";
        co_yield NRESULT::CONTINUE;
        running = false;
        // The inner task has not moved since the verdict was read, so Current() still holds it.
        co_yield inner.Current();
    }
}

} // namespace BehaviorTree
