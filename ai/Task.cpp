#include "ai/Task.h"

#include <array>
#include <new>
#include <string>

#include "ai/BaseNode.h"
#include "ai/BehaviorTreeErrors.h"
#include "framework/log/CDebug.h"

namespace BehaviorTree
{

const char* ToString(NRESULT result)
{
    switch (result)
    {
    case NRESULT::CONTINUE:
        return "CONTINUE";
    case NRESULT::FAILURE:
        return "FAILURE";
    case NRESULT::SUCCESS:
        return "SUCCESS";
    case NRESULT::COMPLETED:
        return "COMPLETED";
    }
    return "?";
}

namespace
{

// Free lists of coroutine frames by size class (64-byte steps up to 1 KiB); larger frames go to the heap.
class FramePool
{
public:
    static constexpr std::size_t Step = 64;
    static constexpr std::size_t Classes = 16;

    ~FramePool()
    {
        for (Block*& head : m_Free)
        {
            while (head != nullptr)
            {
                Block* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }

    void* Allocate(std::size_t size)
    {
        const std::size_t index = (size + Step - 1) / Step;
        if (index == 0 || index > Classes)
        {
            return ::operator new(size);
        }
        Block*& head = m_Free[index - 1];
        if (head != nullptr)
        {
            Block* block = head;
            head = block->next;
            return block;
        }
        return ::operator new(index* Step);
    }

    void Release(void* frame, std::size_t size) noexcept
    {
        const std::size_t index = (size + Step - 1) / Step;
        if (index == 0 || index > Classes)
        {
            ::operator delete(frame);
            return;
        }
        Block* block = static_cast<Block*>(frame);
        block->next = m_Free[index - 1];
        m_Free[index - 1] = block;
    }

private:
    struct Block
    {
        Block* next;
    };
    std::array<Block*, Classes> m_Free{};
};

FramePool& Pool()
{
    thread_local FramePool pool;
    return pool;
}
} // namespace

void* Task::promise_type::operator new(std::size_t size)
{
    return Pool().Allocate(size);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    Pool().Release(frame, size);
}

Task& Task::operator=(Task&& other) noexcept
{
    if (this != &other)
    {
        Dispose();
        m_Handle = std::exchange(other.m_Handle, {});
        m_Step = std::exchange(other.m_Step, nullptr);
        m_StepNode = std::exchange(other.m_StepNode, nullptr);
        m_Current = other.m_Current;
        m_Node = other.m_Node;
    }
    return *this;
}

void Task::EndWithError()
{
    std::exception_ptr error = std::exchange(m_Handle.promise().error, {});
    Dispose();
    std::rethrow_exception(error);
}

void Task::RefuseTooDeep()
{
    CorvaFramework::CDebug::LogError("Behaviour tree nesting is deeper than {0} tasks at {1}; the node fails",
                                     MaxDepth,
                                     m_Node != nullptr ? m_Node->ToString() : std::string("a task"));
    Dispose();
    m_Current = NRESULT::FAILURE;
}

void Task::Reset()
{
    throw NotSupportedError("a behaviour tree task cannot be reset");
}

} // namespace BehaviorTree
