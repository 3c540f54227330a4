#include "platform/engine/detail/RoutineScheduler.h"

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform::Engine::detail
{

namespace
{

double WaitSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

} // namespace

RoutineScheduler::~RoutineScheduler()
{
    // Shut-down has normally ended every routine; free what is left without calling back into the engine.
    for (auto& state : m_routines)
    {
        if (!state->ended)
        {
            state->ended = true;
            state->life->state = nullptr;
            state->root = Routine();
            state->factory.reset();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine,
                                      std::unique_ptr<RoutineFactory> factory)
{
    if (host.IsDestroying() || !host.GetSceneObject().ActiveInHierarchy())
    {
        EngineLog::LogError("Routine couldn't be started because scene object '" + host.Name() +
                            "' is inactive or being destroyed");
        return {};
    }
    if (factory)
    {
        routine = factory->Make();
    }
    if (!routine.IsValid())
    {
        throw std::invalid_argument("StartRoutine needs a routine");
    }
    auto state = std::make_unique<RoutineState>();
    state->scheduler = this;
    state->host = &host;
    state->root = std::move(routine);
    state->factory = std::move(factory);
    state->life = std::make_shared<RoutineLife>(RoutineLife{state.get(), &host});
    state->root.m_handle.promise().state = state.get();
    state->leaf = state->root.m_handle;
    ++host.m_routineCount;
    RoutineState& started = *state;
    m_routines.push_back(std::move(state));
    RoutineHandle handle(started.life);
    Resume(started);
    return handle;
}

void RoutineScheduler::Stop(const Behaviour& host, const RoutineHandle& handle)
{
    if (handle.m_life && handle.m_life->state != nullptr && handle.m_life->host == &host)
    {
        StopState(*handle.m_life->state);
    }
}

void RoutineScheduler::StopHost(Behaviour& host)
{
    if (host.m_routineCount == 0)
    {
        return;
    }
    // Frames destroyed here may start routines; those land behind and are looked at too.
    for (std::size_t i = 0; i < m_routines.size(); ++i)
    {
        RoutineState& state = *m_routines[i];
        if (state.host == &host && !state.ended)
        {
            StopState(state);
        }
    }
}

void RoutineScheduler::StopAll()
{
    for (std::size_t i = 0; i < m_routines.size(); ++i)
    {
        StopState(*m_routines[i]);
    }
}

void RoutineScheduler::RunDue()
{
    ++m_busy;
    const std::int64_t frame = m_state.time.frameCount;
    const double gameTime = m_state.time.gameTime;
    const double realTime = m_state.clock->RealtimeSeconds();
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        RoutineState& state = *m_routines[i];
        if (state.ended || state.running)
        {
            continue;
        }
        const bool due = state.wait.kind == WaitKind::NextFrame
                             ? frame > state.wait.frame
                             : IsDue(state.wait, frame, gameTime, realTime);
        if (due)
        {
            Resume(state);
        }
    }
    --m_busy;
    Compact();
}

void RoutineScheduler::Suspend(RoutineState& state, std::coroutine_handle<> leaf, const WaitRequest& request)
{
    RoutineWait& wait = state.wait;
    switch (request.kind)
    {
    case WaitKind::ScaledSeconds:
        wait.until = m_state.time.gameTime + WaitSeconds(request.seconds);
        break;
    case WaitKind::RealSeconds:
        wait.until = m_state.clock->RealtimeSeconds() + WaitSeconds(request.seconds);
        break;
    case WaitKind::Operation:
        wait.operation = request.operation;
        break;
    case WaitKind::Routine:
        if (request.target->state == &state)
        {
            throw std::logic_error("a routine cannot wait for itself");
        }
        wait.target = request.target;
        request.target->state->waiters.push_back(state.life);
        break;
    case WaitKind::None:
    case WaitKind::NextFrame:
        break;
    }
    wait.kind = request.kind;
    wait.frame = m_state.time.frameCount;
    state.leaf = leaf;
}

void RoutineScheduler::SuspendForNextFrame(RoutineState& state, std::coroutine_handle<> leaf) noexcept
{
    state.wait.kind = WaitKind::NextFrame;
    state.wait.frame = m_state.time.frameCount;
    state.leaf = leaf;
}

void RoutineScheduler::Compact()
{
    if (m_busy > 0 || !m_hasEnded)
    {
        return;
    }
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineState>& state) { return state->ended; });
    m_hasEnded = false;
}

void RoutineScheduler::Resume(RoutineState& state)
{
    if (state.running || state.ended)
    {
        return;
    }
    ++m_busy;
    state.running = true;
    state.wait.kind = WaitKind::None;
    if (state.wait.operation)
    {
        state.wait.operation.reset();
    }
    if (state.wait.target)
    {
        state.wait.target.reset();
    }
    ++m_state.callDepth;
    state.leaf.resume();
    --m_state.callDepth;
    state.running = false;
    if (state.root.m_handle.done())
    {
        if (const auto error = state.root.m_handle.promise().error)
        {
            // The host's memory stays valid until the step's caller frees destroyed objects.
            LogEscaped(error, "in a routine of " + Describe(*state.host));
        }
        End(state, true);
    }
    else if (state.stopRequested)
    {
        End(state, false);
    }
    --m_busy;
}

void RoutineScheduler::StopState(RoutineState& state)
{
    if (state.ended)
    {
        return;
    }
    if (state.running)
    {
        // Stopped from inside its own step: the frame goes when the step suspends.
        state.stopRequested = true;
        return;
    }
    End(state, false);
}

void RoutineScheduler::End(RoutineState& state, bool finished)
{
    if (state.ended)
    {
        return;
    }
    ++m_busy;
    state.ended = true;
    m_hasEnded = true;
    state.life->state = nullptr;
    --state.host->m_routineCount;
    auto waiters = std::move(state.waiters);
    state.waiters.clear();
    state.wait = RoutineWait();
    // Destroying the frames runs the destructors of the routine's locals: client code.
    Routine root = std::move(state.root);
    auto factory = std::move(state.factory);
    ++m_state.callDepth;
    root = Routine();
    factory.reset();
    --m_state.callDepth;
    if (finished)
    {
        // Those waiting on this routine go on in the same frame; a stopped routine's waiters are picked
        // up by the next routine phase.
        for (const auto& waiter : waiters)
        {
            RoutineState* waiting = waiter->state;
            if (waiting != nullptr && waiting->wait.kind == WaitKind::Routine &&
                waiting->wait.target == state.life)
            {
                Resume(*waiting);
            }
        }
    }
    --m_busy;
}

bool RoutineScheduler::IsDue(const RoutineWait& wait, std::int64_t frame, double gameTime,
                             double realTime) const
{
    switch (wait.kind)
    {
    case WaitKind::None:
        return false;
    case WaitKind::NextFrame:
        return frame > wait.frame;
    case WaitKind::ScaledSeconds:
        return frame > wait.frame && gameTime >= wait.until;
    case WaitKind::RealSeconds:
        return frame > wait.frame && realTime >= wait.until;
    case WaitKind::Operation:
        return frame > wait.frame && wait.operation->IsDone();
    case WaitKind::Routine:
        return wait.target->state == nullptr;
    }
    return false;
}

} // namespace Platform::Engine::detail
