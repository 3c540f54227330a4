#pragma once
// A node's resumable task: a coroutine that yields one NRESULT per step. MoveNext steps it once and
// answers whether it yielded (Current) or has ended. An exception inside a step ends the task and
// leaves MoveNext. A step nested more than MaxDepth tasks deep is refused: it logs an error and the
// task fails there, so a tree of any shape cannot exhaust the stack.
// A task of one step (Task::Once) behaves the same without a coroutine frame: the leaves that yield
// one result and end are started anew at every run, and would otherwise take and free a frame each time.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "ai/NRESULT.h"
#include "platform/runtime/Boxed.h"

namespace BehaviorTree
{

class BaseNode;

class Task
{
public:
    struct promise_type
    {
        NRESULT current = NRESULT::CONTINUE;
        std::exception_ptr error;

        Task get_return_object() noexcept
        {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        std::suspend_always yield_value(NRESULT result) noexcept
        {
            current = result;
            return {};
        }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from a per-thread free list: trees take a task per child run.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    static constexpr int MaxDepth = 200;
    // A node that would step a child again at once (a child reporting COMPLETED, a child that ends at
    // its first step under a repeat) does so at most this often within one of its own steps, then
    // yields CONTINUE and goes on at its next step, so that one step always returns.
    static constexpr int MaxImmediateSteps = 1024;

    // What a one-step task runs at its step, given the node it was made for.
    using SingleStep = NRESULT (*)(const BaseNode& node);
    // A task whose first step runs `step` on `node` and yields its result, and whose second step finds
    // it ended; `node` must outlive the task.
    static Task Once(const BaseNode& node, SingleStep step) noexcept
    {
        Task task;
        task.m_Step = step;
        task.m_StepNode = &node;
        return task;
    }

    Task() noexcept = default;
    Task(Task&& other) noexcept
        : m_Handle(std::exchange(other.m_Handle, {})), m_Step(std::exchange(other.m_Step, nullptr)),
          m_StepNode(std::exchange(other.m_StepNode, nullptr)), m_Current(other.m_Current),
          m_Node(other.m_Node)
    {
    }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Dispose(); }

    // One step: true when the task yielded a result, false when it has ended.
    bool MoveNext();
    // The result last yielded; an ended task keeps it.
    NRESULT Current() const noexcept { return m_Current; }
    bool Ended() const noexcept { return m_StepNode == nullptr && (!m_Handle || m_Handle.done()); }
    // Tasks cannot start over: throws NotSupportedError.
    [[noreturn]] void Reset();
    // Ends the task now, destroying its frame.
    void Dispose() noexcept
    {
        m_Step = nullptr;
        m_StepNode = nullptr;
        if (m_Handle)
        {
            std::exchange(m_Handle, {}).destroy();
        }
    }

    // The node whose task this is, named in the depth error.
    void SetNode(const BaseNode* node) noexcept { m_Node = node; }

    // How many task steps are running on this thread, one inside the other.
    static int Depth() noexcept { return t_Depth; }

private:
    // Counts the steps running on this thread while one is in progress, whatever leaves it.
    struct DepthGuard
    {
        DepthGuard() noexcept { ++t_Depth; }
        ~DepthGuard() { --t_Depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : m_Handle(handle) {}
    bool StepOnce();
    [[gnu::cold]] void RefuseTooDeep();
    [[noreturn, gnu::cold]] void EndWithError();

    static inline thread_local int t_Depth = 0;

    std::coroutine_handle<promise_type> m_Handle;
    // A one-step task has its node until it ends, and its step until it has stepped.
    SingleStep m_Step = nullptr;
    const BaseNode* m_StepNode = nullptr;
    NRESULT m_Current = NRESULT::CONTINUE;
    const BaseNode* m_Node = nullptr;
};

// Inline: a tree step passes through one of these per level of the tree.
inline bool Task::MoveNext()
{
    if (m_StepNode != nullptr)
    {
        return StepOnce();
    }
    if (!m_Handle || m_Handle.done())
    {
        return false;
    }
    if (t_Depth >= MaxDepth)
    {
        RefuseTooDeep();
        return true;
    }
    {
        DepthGuard guard;
        m_Handle.resume();
    }
    if (m_Handle.done())
    {
        // An exception ends the coroutine too, at its final suspension.
        if (m_Handle.promise().error) [[unlikely]]
        {
            EndWithError();
        }
        return false;
    }
    m_Current = m_Handle.promise().current;
    return true;
}

inline bool Task::StepOnce()
{
    if (m_Step == nullptr)
    {
        m_StepNode = nullptr;
        return false;
    }
    if (t_Depth >= MaxDepth)
    {
        RefuseTooDeep();
        return true;
    }
    // Both are cleared first, so that a step that throws leaves the task ended, as a coroutine's would.
    const BaseNode* node = std::exchange(m_StepNode, nullptr);
    const SingleStep step = std::exchange(m_Step, nullptr);
    {
        DepthGuard guard;
        m_Current = step(*node);
    }
    m_StepNode = node;
    return true;
}

} // namespace BehaviorTree

// Methods of an Action return a Task; it is boxed as a shared object.
template <> struct Platform::Runtime::BoxTraits<BehaviorTree::Task>
{
    static Boxed ToBoxed(BehaviorTree::Task&& task)
    {
        return Boxed::Object(TypeOf<BehaviorTree::Task>(),
                             std::make_shared<BehaviorTree::Task>(std::move(task)));
    }
};
