#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Frame routines: C++20 coroutines returning Platform::Routine, started on a host behaviour
// (Behaviour::StartRoutine). The first step runs at once inside the start call. Inside a routine:
//   co_await NextFrame{};                   resumes in the next frame's routine phase
//   co_await WaitForSeconds{1.5f};          game time (honours the time scale), at least one frame
//   co_await WaitForSecondsRealtime{1.5f};  real time since start-up, at least one frame
//   co_await WaitForEndOfFrame{};           the end of this frame (after drawing, before deferred
//                                           destroys), or of the next one when this frame's end-of-frame
//                                           routines have run already or no frame runs
//   co_await WaitUntil{predicate};          goes on at once while predicate() holds, else in the first
//   co_await WaitWhile{predicate};          routine phase (of a later frame) that finds it true (WaitWhile:
//                                           false); an exception from it propagates into the routine
//   co_await operation;                     an AsyncOperation (shared_ptr or reference): the first
//                                           routine phase after it is done, at least one frame
//   co_await Child(args);                   runs Child inside this routine; resumes in the same frame
//                                           Child ends, and Child's exception propagates here
//   co_await handle;                        another started routine: resumes when it ends for any reason
//                                           (at once when it finishes, in the next routine phase when
//                                           it is stopped); a finished one continues at once
// Any other awaitable is a compile error. An exception that leaves the routine ends it alone and is
// logged to the engine log as an Exception. Stopping or the host's death destroys the coroutine frames,
// nested ones included, running the destructors of their locals.
// Lambdas: a capturing lambda's captures die with the lambda; pass the lambda itself to StartRoutine
// (which keeps it alive as long as the routine) rather than the Routine it returns.

namespace Platform
{

namespace Engine
{
class AsyncOperation;
namespace detail
{
class RoutineScheduler;
class RoutineState;
struct RoutineCore;
struct RoutineLife;
struct NestedLinks;
struct SuspendAwaiter;
struct NextFrameAwaiter;
struct NestedAwaiter;
} // namespace detail
} // namespace Engine

struct NextFrame
{
};

struct WaitForSeconds
{
    float seconds;
};

struct WaitForSecondsRealtime
{
    float seconds;
};

struct WaitForEndOfFrame
{
};

// GCC 12 destroys a temporary of a co_await operand twice when it has a destructor, so a predicate made
// in the await itself must not own anything: a lambda capturing by reference, `this` or plain values, or
// a named callable (copied here). A lambda owning strings or shared objects goes into a local first:
//   auto ready = [name] { return Loaded(name); };
//   co_await WaitUntil{ready};
template <class F>
concept WaitPredicate = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitUntil
{
    template <class F>
        requires WaitPredicate<F>
    WaitUntil(F&& callable) : predicate(std::forward<F>(callable))
    {
    }

    std::function<bool()> predicate;
};

struct WaitWhile
{
    template <class F>
        requires WaitPredicate<F>
    WaitWhile(F&& callable) : predicate(std::forward<F>(callable))
    {
    }

    std::function<bool()> predicate;
};

class RoutineHandle;

// The coroutine object. Move-only; owns its frame until a host (or a parent routine) takes it over.
class Routine
{
public:
    struct promise_type;

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const noexcept { return static_cast<bool>(m_handle); }

private:
    friend class Engine::detail::RoutineScheduler;
    friend struct Engine::detail::NestedAwaiter;

    explicit Routine(std::coroutine_handle<promise_type> handle) noexcept : m_handle(handle) {}

    std::coroutine_handle<promise_type> m_handle;
};

// Refers to a started routine; stays valid (reading as not running) after the routine has ended.
class RoutineHandle
{
public:
    RoutineHandle() noexcept = default;

    // Started and neither finished, failed nor stopped.
    bool IsRunning() const noexcept;
    void Reset() noexcept { m_life.reset(); }

    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class Engine::detail::RoutineScheduler;
    friend struct Routine::promise_type;

    explicit RoutineHandle(std::shared_ptr<Engine::detail::RoutineLife> life) noexcept
        : m_life(std::move(life))
    {
    }

    std::shared_ptr<Engine::detail::RoutineLife> m_life;
};

namespace Engine
{
using Platform::NextFrame;
using Platform::Routine;
using Platform::RoutineHandle;
using Platform::WaitForEndOfFrame;
using Platform::WaitForSeconds;
using Platform::WaitForSecondsRealtime;
using Platform::WaitUntil;
using Platform::WaitWhile;
} // namespace Engine

// ---- coroutine machinery (not for direct use) ----
namespace Engine::detail
{

// What a routine is doing: running a step, waiting (one kind per wait), or ended.
enum class WaitKind : unsigned char
{
    Running,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    Operation,
    Routine,
    EndOfFrame,
    Condition,
    // The root frame has run to its end; the scheduler ends the routine once the step is back.
    Returned,
    Ended,
};

// The fields that a frame's routine phase and the next-frame wait touch. A started routine's core lives
// in its root frame, on the line the resume reads anyway; the scheduler's RoutineState holds the rest
// (and the core itself once the frames are gone).
struct RoutineCore
{
    // Running while a step runs. A next-frame wait leaves it so, which costs its await nothing; the
    // scheduler marks it NextFrame once the step is back.
    WaitKind kind = WaitKind::Running;
    // Stopped from inside its own step: the frames go when the step suspends.
    bool stopRequested = false;
    // Always false here; true in a nested frame's links, which share this byte.
    bool nested = false;
    // The low bits of the number of the frame in which the current step began, stamped by the
    // scheduler before each resume: a next-frame wait is over in any other frame. The routine phase
    // runs every frame, so the stamp it compares is never 2^32 frames old.
    std::uint32_t frame = 0;
    // The innermost frame of the routine, resumed when the wait is over: moved in by a nested await and
    // back out by the nested frame's final suspend.
    std::coroutine_handle<> leaf;
    RoutineState* owner = nullptr;
};

// What a nested frame keeps in place of a core: its root's core and the await of its parent, which
// holds the parent to resume and the exception to hand it. Begins as RoutineCore does, so that
// `nested` reads the same through either.
struct NestedLinks
{
    WaitKind unusedKind = WaitKind::Running;
    bool unusedStop = false;
    bool nested = true;
    RoutineCore* core = nullptr;
    NestedAwaiter* awaiter = nullptr;
};

// Makes a routine on demand and keeps the callable (and what it captured) alive meanwhile.
struct RoutineFactory
{
    virtual ~RoutineFactory() = default;
    virtual Routine Make() = 0;
};

struct WaitRequest
{
    WaitKind kind = WaitKind::Running;
    double seconds = 0;
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<RoutineLife> target;
};

struct SuspendAwaiter
{
    WaitRequest request;

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle);
    void await_resume() const noexcept {}
};

// The next-frame wait carries nothing and stores nothing (see RoutineCore::kind), so that the most
// common suspension costs what any coroutine suspension does.
struct NextFrameAwaiter
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

// WaitUntil and WaitWhile: the predicate lives here, in the waiting frame, while the routine waits.
struct ConditionAwaiter
{
    std::function<bool()> predicate;
    bool until;
    RoutineCore* core = nullptr;

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle);
    void await_resume();
};

struct NestedAwaiter
{
    Routine child;
    // Set while the child runs: the frame it resumes when it ends, and what escaped from it.
    std::coroutine_handle<> parent = nullptr;
    std::exception_ptr error = nullptr;

    bool await_ready() const noexcept { return !child.m_handle || child.m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Routine::promise_type> parent) noexcept;
    void await_resume() const;
};

struct FinalAwaiter
{
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Routine::promise_type> handle) noexcept;
    void await_resume() const noexcept {}
};

} // namespace Engine::detail

struct Routine::promise_type
{
    // A frame is a root (its routine's core, sharing the frame's first cache line with the resume
    // address) or nested (links to its root and parent); which one is fixed before its first step.
    union
    {
        Engine::detail::RoutineCore own;
        Engine::detail::NestedLinks links;
    };

    promise_type() noexcept : own() {}

    Routine get_return_object() noexcept
    {
        return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Routine frames come from size-class slabs, so the frames that a frame resumes lie close together.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    std::suspend_always initial_suspend() const noexcept { return {}; }
    Engine::detail::FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // A nested frame hands the exception to its parent's await; a root frame to its routine's state.
    void unhandled_exception() noexcept;

    Engine::detail::NextFrameAwaiter await_transform(NextFrame) const noexcept { return {}; }
    Engine::detail::SuspendAwaiter await_transform(WaitForSeconds wait) const;
    Engine::detail::SuspendAwaiter await_transform(WaitForSecondsRealtime wait) const;
    Engine::detail::SuspendAwaiter await_transform(std::shared_ptr<Engine::AsyncOperation> operation) const;
    Engine::detail::SuspendAwaiter await_transform(Engine::AsyncOperation& operation) const;
    Engine::detail::SuspendAwaiter await_transform(const RoutineHandle& other) const;
    Engine::detail::SuspendAwaiter await_transform(WaitForEndOfFrame) const;
    Engine::detail::ConditionAwaiter await_transform(WaitUntil wait) const;
    Engine::detail::ConditionAwaiter await_transform(WaitWhile wait) const;
    Engine::detail::NestedAwaiter await_transform(Routine&& child) const noexcept;

    // The core of the routine this frame belongs to.
    Engine::detail::RoutineCore& Core() noexcept { return own.nested ? *links.core : own; }
};

// Small enough that a routine holding one reference fits the frame pool's 64-byte class beside the
// frame's resume and destroy addresses and its own bookkeeping.
static_assert(sizeof(Routine::promise_type) <= 24);

} // namespace Platform
