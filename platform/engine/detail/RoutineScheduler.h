#pragma once

#include "platform/engine/Routine.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine
{
class Behaviour;
}

namespace Platform::Engine::detail
{

struct EngineState;
class RoutineScheduler;

// Shared with handles: the routine while it runs, nullptr once it has ended.
struct RoutineLife
{
    RoutineState* state = nullptr;
    const Behaviour* host = nullptr;
};

// What the waits other than the next frame need; read only on the routine phase's slow path.
struct RoutineWait
{
    // The frame in which the wait began.
    std::int64_t since = 0;
    double until = 0;
    // The end-of-frame pass the routine waits for.
    std::int64_t pass = 0;
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<RoutineLife> target;
    const ConditionAwaiter* condition = nullptr;
};

// Line-aligned memory from the routine frames' slabs (plain allocations under the sanitizers).
void* TakeRoutineMemory(std::size_t size);
void GiveRoutineMemory(void* memory, std::size_t size) noexcept;

// One started routine. The hot fields are its root frame's core while the frames live, then a copy
// parked here; the routine phase reads the cores through the scheduler's array, not the states.
class alignas(64) RoutineState
{
public:
    static void* operator new(std::size_t size) { return TakeRoutineMemory(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { GiveRoutineMemory(memory, size); }

    RoutineCore* core = nullptr;
    RoutineCore parked;
    // Its place in the scheduler's arrays.
    std::size_t index = 0;
    RoutineScheduler* scheduler = nullptr;
    Behaviour* host = nullptr;
    RoutineWait wait;
    Routine root;
    std::unique_ptr<RoutineFactory> factory;
    std::shared_ptr<RoutineLife> life;
    std::vector<std::shared_ptr<RoutineLife>> waiters;
    // Thrown by a wait's predicate; rethrown into the routine where it waits.
    std::exception_ptr waitError;
    // What escaped from the root frame, ending the routine.
    std::exception_ptr error;

    bool IsEnded() const noexcept { return core->kind == WaitKind::Ended; }
};

// Every running routine in start order; resumes those whose wait is over in the routine phase and at the
// end of the frame.
class RoutineScheduler
{
public:
    explicit RoutineScheduler(EngineState& state) : m_state(state) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour& host, Routine routine, std::unique_ptr<RoutineFactory> factory);
    void Stop(const Behaviour& host, const RoutineHandle& handle);
    void StopHost(Behaviour& host);
    void StopAll();
    // Frame phase 5.
    void RunDue();
    // First part of the end of the frame: the routines waiting for it.
    void RunEndOfFrame();
    // Called by the awaiters when a routine suspends other than for the next frame.
    void Suspend(RoutineState& state, const WaitRequest& request);
    void SuspendOnCondition(RoutineState& state, const ConditionAwaiter& awaiter);
    void Compact();

private:
    void Resume(RoutineState& state);
    // After a step: one still marked running, and not asked to stop, waits for the next frame.
    void AfterStep(RoutineCore& core)
    {
        if (core.kind == WaitKind::Running && !core.stopRequested) [[likely]]
        {
            core.kind = WaitKind::NextFrame;
        }
        else
        {
            FinishStep(*core.owner);
        }
    }
    // After a step that did not end in a next-frame wait: the routine finished, failed, was stopped
    // meanwhile or waits for something else. Out of line and cold, so the routine phase's loop stays short.
    [[gnu::cold, gnu::noinline]] void FinishStep(RoutineState& state);
    // A wait other than the next frame: resumes the routine when the wait is over.
    [[gnu::noinline]] void ResumeIfDue(RoutineState& state, std::int64_t frame);
    bool ConditionHolds(RoutineState& state);
    void ReleaseWait(RoutineState& state) noexcept;
    void StopState(RoutineState& state);
    void End(RoutineState& state, bool finished);

    EngineState& m_state;
    // Moves the core out of the frames before they go.
    static void Park(RoutineState& state) noexcept;

    std::vector<std::unique_ptr<RoutineState>> m_routines;
    // m_routines[i]->core, side by side, so that the routine phase touches only the frames it resumes.
    std::vector<RoutineCore*> m_cores;
    int m_busy = 0;
    // Number of the next end-of-frame pass, and how many routines wait for one.
    std::int64_t m_nextPass = 1;
    int m_endOfFrameWaiting = 0;
    bool m_hasEnded = false;
};

} // namespace Platform::Engine::detail
