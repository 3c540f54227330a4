#pragma once

#include "platform/engine/Routine.h"

#include <coroutine>
#include <cstdint>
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

struct RoutineWait
{
    WaitKind kind = WaitKind::None;
    std::int64_t frame = 0;
    double until = 0;
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<RoutineLife> target;
};

// The fields a frame's routine phase reads come first, so that looking at a routine touches one cache line.
class alignas(64) RoutineState
{
public:
    RoutineWait wait;
    std::coroutine_handle<> leaf;
    bool running = false;
    bool stopRequested = false;
    bool ended = false;
    RoutineScheduler* scheduler = nullptr;
    Behaviour* host = nullptr;
    Routine root;
    std::unique_ptr<RoutineFactory> factory;
    std::shared_ptr<RoutineLife> life;
    std::vector<std::shared_ptr<RoutineLife>> waiters;
};

// Every running routine in start order; resumes those whose wait is over in the routine phase.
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
    void RunDue();
    // Called by the awaiters when a routine suspends.
    void Suspend(RoutineState& state, std::coroutine_handle<> leaf, const WaitRequest& request);
    void SuspendForNextFrame(RoutineState& state, std::coroutine_handle<> leaf) noexcept;
    void Compact();

private:
    void Resume(RoutineState& state);
    void StopState(RoutineState& state);
    void End(RoutineState& state, bool finished);
    bool IsDue(const RoutineWait& wait, std::int64_t frame, double gameTime, double realTime) const;

    EngineState& m_state;
    std::vector<std::unique_ptr<RoutineState>> m_routines;
    int m_busy = 0;
    bool m_hasEnded = false;
};

} // namespace Platform::Engine::detail
