#include "platform/engine/Routine.h"

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/detail/RoutineScheduler.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace Platform
{

namespace
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooledFrames = false; // the sanitizers see every frame as its own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kPooledFrames = false;
#else
constexpr bool kPooledFrames = true;
#endif
#else
constexpr bool kPooledFrames = true;
#endif

// Free lists of routine frames in 64-byte size classes up to 1 KiB, carved from slabs that are kept
// for reuse. A class's first slab is 4 KiB and each further one twice the last, up to 64 KiB, so a
// class with a few routines holds little while a busy one still refills rarely. Routines can be made on any thread, so the lists are locked; only making and ending
// a routine takes the lock, never a resume.
class FramePool
{
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 16;
    static constexpr std::size_t kFirstSlab = std::size_t{4} * 1024;
    static constexpr std::size_t kLargestSlab = std::size_t{64} * 1024;

    static FramePool& Instance()
    {
        static auto* pool = new FramePool(); // outlives every routine, also those ended during exit
        return *pool;
    }

    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

    void* Take(std::size_t size)
    {
        const std::size_t type = ClassOf(size);
        std::lock_guard guard(m_Lock);
        Free*& head = m_Free[type];
        if (head == nullptr)
        {
            Refill(type);
        }
        Free* frame = head;
        head = frame->next;
        return frame;
    }

    void Give(void* frame, std::size_t size) noexcept
    {
        const std::size_t type = ClassOf(size);
        std::lock_guard guard(m_Lock);
        auto* free = static_cast<Free*>(frame);
        free->next = m_Free[type];
        m_Free[type] = free;
    }

private:
    struct Free
    {
        Free* next;
    };

    void Refill(std::size_t type)
    {
        const std::size_t bytes = (type + 1) * kGranule;
        // Cache-line aligned, so a routine's state (aligned to a line) can come from here too.
        std::size_t& size = m_NextSlab[type];
        if (size == 0)
        {
            size = kFirstSlab;
        }
        const std::size_t slabSize = size;
        m_Slabs.emplace_back(static_cast<std::byte*>(::operator new (slabSize, std::align_val_t{kGranule})));
        size = std::min(slabSize * 2, kLargestSlab);
        std::byte* slab = m_Slabs.back().get();
        // Carved back to front, so the first frames taken lie in address order.
        for (std::size_t at = (slabSize / bytes) * bytes; at >= bytes; at -= bytes)
        {
            auto* free = reinterpret_cast<Free*>(slab + at - bytes);
            free->next = m_Free[type];
            m_Free[type] = free;
        }
    }

    std::mutex m_Lock;
    Free* m_Free[kClasses] = {};
    std::size_t m_NextSlab[kClasses] = {}; // 0 until the class's first slab
    struct SlabRelease
    {
        void operator()(std::byte* slab) const noexcept
        {
            ::operator delete (slab, std::align_val_t{kGranule});
        }
    };
    std::vector<std::unique_ptr<std::byte, SlabRelease>> m_Slabs;
};

bool Pooled(std::size_t size)
{
    return kPooledFrames && size <= FramePool::kGranule * FramePool::kClasses;
}
} // namespace

void* Engine::detail::TakeRoutineMemory(std::size_t size)
{
    return Pooled(size) ? FramePool::Instance().Take(size) : ::operator new (size, std::align_val_t{64});
}

void Engine::detail::GiveRoutineMemory(void* memory, std::size_t size) noexcept
{
    if (Pooled(size))
    {
        FramePool::Instance().Give(memory, size);
        return;
    }
    ::operator delete (memory, std::align_val_t{64});
}

void* Routine::promise_type::operator new(std::size_t size)
{
    return Pooled(size) ? FramePool::Instance().Take(size) : ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    if (!Pooled(size))
    {
        ::operator delete(frame);
        return;
    }
    FramePool::Instance().Give(frame, size);
}

void Routine::promise_type::unhandled_exception() noexcept
{
    if (own.nested)
    {
        links.awaiter->error = std::current_exception();
    }
    else
    {
        own.owner->error = std::current_exception();
    }
}

using Engine::detail::NestedAwaiter;
using Engine::detail::SuspendAwaiter;
using Engine::detail::WaitKind;

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (m_handle)
        {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
    {
        m_handle.destroy();
    }
}

bool RoutineHandle::IsRunning() const noexcept
{
    return m_life && m_life->state != nullptr;
}

SuspendAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) const
{
    return {{WaitKind::ScaledSeconds, wait.seconds, nullptr, nullptr}};
}

SuspendAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) const
{
    return {{WaitKind::RealSeconds, wait.seconds, nullptr, nullptr}};
}

SuspendAwaiter Routine::promise_type::await_transform(std::shared_ptr<Engine::AsyncOperation> operation) const
{
    if (!operation)
    {
        throw std::invalid_argument("a routine cannot wait for an empty operation");
    }
    return {{WaitKind::Operation, 0.0, std::move(operation), nullptr}};
}

SuspendAwaiter Routine::promise_type::await_transform(Engine::AsyncOperation& operation) const
{
    return await_transform(operation.shared_from_this());
}

SuspendAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) const
{
    return {{WaitKind::Routine, 0.0, nullptr, other.m_life}};
}

SuspendAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) const
{
    return {{WaitKind::EndOfFrame, 0.0, nullptr, nullptr}};
}

Engine::detail::ConditionAwaiter Routine::promise_type::await_transform(WaitUntil wait) const
{
    if (!wait.predicate)
    {
        throw std::invalid_argument("WaitUntil needs a predicate");
    }
    return {std::move(wait.predicate), true};
}

Engine::detail::ConditionAwaiter Routine::promise_type::await_transform(WaitWhile wait) const
{
    if (!wait.predicate)
    {
        throw std::invalid_argument("WaitWhile needs a predicate");
    }
    return {std::move(wait.predicate), false};
}

NestedAwaiter Routine::promise_type::await_transform(Routine&& child) const noexcept
{
    return {std::move(child)};
}

} // namespace Platform

namespace Platform::Engine::detail
{

bool SuspendAwaiter::await_ready() const noexcept
{
    // A routine that has already ended (or was never started) is no reason to wait.
    return request.kind == WaitKind::Routine && (!request.target || request.target->state == nullptr);
}

void SuspendAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> handle)
{
    auto& state = *handle.promise().Core().owner;
    state.scheduler->Suspend(state, request);
}

bool ConditionAwaiter::await_ready() const
{
    return predicate() == until;
}

void ConditionAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> handle)
{
    core = &handle.promise().Core();
    auto& state = *core->owner;
    state.scheduler->SuspendOnCondition(state, *this);
}

void ConditionAwaiter::await_resume()
{
    if (core == nullptr)
    {
        return;
    }
    auto& state = *core->owner;
    if (state.waitError)
    {
        std::rethrow_exception(std::exchange(state.waitError, nullptr));
    }
}

std::coroutine_handle<>
NestedAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> parent) noexcept
{
    this->parent = parent;
    // The child has not run yet, so its frame holds the untouched root form: it becomes a nested one.
    RoutineCore& core = parent.promise().Core();
    new (&child.m_handle.promise().links) NestedLinks{.core = &core, .awaiter = this};
    core.leaf = child.m_handle;
    return child.m_handle;
}

void NestedAwaiter::await_resume() const
{
    if (error)
    {
        std::rethrow_exception(error);
    }
}

std::coroutine_handle<>
FinalAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> handle) noexcept
{
    Routine::promise_type& promise = handle.promise();
    if (promise.own.nested)
    {
        promise.links.core->leaf = promise.links.awaiter->parent;
        return promise.links.awaiter->parent;
    }
    promise.own.kind = WaitKind::Returned;
    return std::noop_coroutine();
}

} // namespace Platform::Engine::detail
