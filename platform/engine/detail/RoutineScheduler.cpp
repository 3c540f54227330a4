/*
 * Runs coroutines for behaviours and resumes them when their waits are over. Start runs the first
 * step at once; later steps come from RunDue, RunEndOfFrame or the end of a routine being waited
 * for. The kind in a routine's core steers all this: Suspend and SuspendOnCondition set it during
 * a step, Resume turns it back to Running, and Ended is final. A frame may be destroyed only while
 * suspended, so stopping a running routine leaves a request that is met after the step. Ended
 * routines keep their slots until Compact runs with m_busy at zero.
 */
#include "platform/engine/detail/RoutineScheduler.h"

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Platform::Engine::detail
{

namespace
{

double WaitSeconds(double seconds)
{
    // NaN, infinite and negative times count as no wait: -2 gives 0, while 1.5 stays 1.5. Even
    // then the routine goes on only in a later frame, because ResumeIfDue also compares `since`.
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

} // namespace

RoutineScheduler::~RoutineScheduler()
{
    // Shut-down has normally ended every routine; free what is left without calling back into the engine.
    for (auto& state : m_routines)
    {
        if (!state->IsEnded())
        {
            // The core lives inside the root frame, so it is copied out before that frame is
            // freed.
            Park(*state);
            state->core->kind = WaitKind::Ended;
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
    // Room for one more before anything runs, growing by doubling so that many starts stay linear.
    if (m_routines.size() == m_routines.capacity())
    {
        // A full list of 16 asks for 48. With both arrays sized here, neither push_back below has
        // to allocate and fail halfway.
        m_routines.reserve(m_routines.size() * 2 + 16);
    }
    if (m_cores.size() == m_cores.capacity())
    {
        m_cores.reserve(m_routines.capacity());
    }
    auto state = std::make_unique<RoutineState>();
    state->root = std::move(routine);
    state->core = &state->root.m_handle.promise().own;
    state->core->owner = state.get();
    // Not yet running: the first Resume below starts it.
    state->core->kind = WaitKind::NextFrame;
    state->core->leaf = state->root.m_handle;
    state->scheduler = this;
    state->host = &host;
    state->factory = std::move(factory);
    state->life = std::make_shared<RoutineLife>(RoutineLife{state.get(), &host});
    state->index = m_routines.size();
    ++host.m_routineCount;
    RoutineState& started = *state;
    m_cores.push_back(state->core);
    m_routines.push_back(std::move(state));
    // Shares the life: if the first step already ends the routine, the caller gets a handle whose
    // state is null, which Stop ignores.
    RoutineHandle handle(started.life);
    Resume(started);
    return handle;
}

void RoutineScheduler::Stop(const Behaviour& host, const RoutineHandle& handle)
{
    // A handle to another behaviour's routine is ignored, as is one whose routine has ended.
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
        if (state.host == &host && !state.IsEnded())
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
    // The whole phase counts as engine-called code once, instead of once per step.
    ++m_busy;
    ++m_state.callDepth;
    const std::int64_t frame = m_state.time.frameCount;
    // Routines started during the loop lie past `count`; Start has already run their first step.
    // The array cannot shrink meanwhile, since Compact does nothing while m_busy is above zero.
    const std::size_t count = m_cores.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Indexed afresh each time: a step may start routines and so grow the array.
        RoutineCore& core = *m_cores[i];
        if (core.kind == WaitKind::NextFrame) [[likely]]
        {
            // A routine started in frame 10 carries 10 here, so it is passed over in that frame
            // and resumed in frame 11.
            if (core.frame != static_cast<std::uint32_t>(frame))
            {
                core.kind = WaitKind::Running;
                core.frame = static_cast<std::uint32_t>(frame);
                core.leaf.resume();
                // `core` is still valid: while it is Running, a stop only leaves a request, so the
                // frame holding it has not been destroyed.
                AfterStep(core);
            }
        }
        else if (core.kind != WaitKind::Ended && core.kind != WaitKind::Running &&
                 core.kind != WaitKind::EndOfFrame)
        {
            ResumeIfDue(*core.owner, frame);
        }
    }
    --m_state.callDepth;
    --m_busy;
    Compact();
}

void RoutineScheduler::RunEndOfFrame()
{
    // With m_nextPass at 5 this pass is 5, and a routine that waits again while it runs gets 6, so
    // the test below leaves it for the next pass.
    const std::int64_t pass = m_nextPass++;
    if (m_endOfFrameWaiting == 0)
    {
        return;
    }
    ++m_busy;
    ++m_state.callDepth;
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count && m_endOfFrameWaiting > 0; ++i)
    {
        RoutineState& state = *m_routines[i];
        if (state.core->kind == WaitKind::EndOfFrame && state.wait.pass <= pass)
        {
            Resume(state);
        }
    }
    --m_state.callDepth;
    --m_busy;
}

void RoutineScheduler::Suspend(RoutineState& state, const WaitRequest& request)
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
            // Thrown before the wait or any waiter list is changed, so nothing has to be undone.
            throw std::logic_error("a routine cannot wait for itself");
        }
        wait.target = request.target;
        // Stores the waiter's life, not its state: if the waiter ends first, End finds null there.
        // The target must not have ended, as its state is dereferenced.
        request.target->state->waiters.push_back(state.life);
        break;
    case WaitKind::EndOfFrame:
        // Asked while a pass runs, m_nextPass already names the next frame's.
        state.wait.pass = m_nextPass;
        ++m_endOfFrameWaiting;
        break;
    default:
        break;
    }
    state.wait.since = m_state.time.frameCount;
    state.core->kind = request.kind;
}

void RoutineScheduler::SuspendOnCondition(RoutineState& state, const ConditionAwaiter& awaiter)
{
    // Only the address is kept, so the frame holding the awaiter has to stay until the wait is
    // over.
    state.wait.condition = &awaiter;
    state.wait.since = m_state.time.frameCount;
    state.core->kind = WaitKind::Condition;
}

void RoutineScheduler::Compact()
{
    if (m_busy > 0 || !m_hasEnded)
    {
        return;
    }
    // Survivors keep their start order but move up: with the middle one of three ended, the third
    // goes from index 2 to 1. Its index must follow, because End writes to m_cores through it.
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineState>& state) { return state->IsEnded(); });
    m_cores.resize(m_routines.size());
    for (std::size_t i = 0; i < m_routines.size(); ++i)
    {
        m_routines[i]->index = i;
        m_cores[i] = m_routines[i]->core;
    }
    m_hasEnded = false;
}

void RoutineScheduler::Resume(RoutineState& state)
{
    // Resuming a coroutine that is not suspended is undefined behaviour, so running and ended
    // routines are left alone.
    if (state.core->kind == WaitKind::Running || state.core->kind == WaitKind::Ended)
    {
        return;
    }
    ++m_busy;
    ++m_state.callDepth;
    // Has to come before the kind changes, since the kind tells what there is to release.
    ReleaseWait(state);
    state.core->kind = WaitKind::Running;
    state.core->frame = static_cast<std::uint32_t>(m_state.time.frameCount);
    state.core->leaf.resume();
    AfterStep(*state.core);
    --m_state.callDepth;
    --m_busy;
}

void RoutineScheduler::FinishStep(RoutineState& state)
{
    // Checked before the stop request: a routine that completes in the step in which it was
    // stopped counts as finished, and its waiters go on at once. So does one that failed.
    if (state.root.m_handle.done())
    {
        if (const auto error = std::exchange(state.error, nullptr))
        {
            // The host's memory stays valid until the step's caller frees destroyed objects.
            LogEscaped(error, "in a routine of " + Describe(*state.host));
        }
        End(state, true);
    }
    else if (state.core->stopRequested)
    {
        End(state, false);
    }
}

void RoutineScheduler::ResumeIfDue(RoutineState& state, std::int64_t frame)
{
    bool due = false;
    switch (state.core->kind)
    {
    case WaitKind::ScaledSeconds:
        // The frame comparison makes even a wait of 0 seconds last until a later frame.
        due = frame > state.wait.since && m_state.time.gameTime >= state.wait.until;
        break;
    case WaitKind::RealSeconds:
        due = frame > state.wait.since && m_state.clock->RealtimeSeconds() >= state.wait.until;
        break;
    case WaitKind::Operation:
        due = frame > state.wait.since && state.wait.operation->IsDone();
        break;
    case WaitKind::Routine:
        // No frame comparison here: a target stopped earlier in this phase lets its waiter go on
        // in the same phase.
        due = state.wait.target->state == nullptr;
        break;
    case WaitKind::Condition:
        due = frame > state.wait.since && ConditionHolds(state);
        break;
    default:
        break;
    }
    if (due)
    {
        Resume(state);
    }
}

bool RoutineScheduler::ConditionHolds(RoutineState& state)
{
    // Marked running meanwhile: a predicate that stops the routine (or destroys its host) only asks
    // for the stop, and the frame holding the predicate stays until it has returned.
    const ConditionAwaiter& awaiter = *state.wait.condition;
    state.core->kind = WaitKind::Running;
    bool holds = false;
    try
    {
        // With `until` true the wait ends once the predicate holds, with false once it no longer
        // does.
        holds = awaiter.predicate() == awaiter.until;
    }
    catch (...)
    {
        // A throwing predicate ends the wait too, because the routine must be resumed to receive
        // the error.
        state.waitError = std::current_exception();
        holds = true;
    }
    // Put back before returning: Resume ignores a Running routine, and ReleaseWait clears the
    // awaiter pointer only for this kind.
    state.core->kind = WaitKind::Condition;
    if (state.core->stopRequested)
    {
        End(state, false);
        return false;
    }
    return holds;
}

void RoutineScheduler::ReleaseWait(RoutineState& state) noexcept
{
    switch (state.core->kind)
    {
    case WaitKind::Operation:
        state.wait.operation.reset();
        break;
    case WaitKind::Routine:
        state.wait.target.reset();
        break;
    case WaitKind::Condition:
        state.wait.condition = nullptr;
        break;
    case WaitKind::EndOfFrame:
        --m_endOfFrameWaiting;
        break;
    default:
        break;
    }
}

void RoutineScheduler::StopState(RoutineState& state)
{
    if (state.IsEnded())
    {
        return;
    }
    if (state.core->kind == WaitKind::Running)
    {
        // FinishStep acts on the request, or ConditionHolds if it came during a predicate.
        state.core->stopRequested = true;
        return;
    }
    End(state, false);
}

void RoutineScheduler::Park(RoutineState& state) noexcept
{
    // IsEnded reads through `core`, which must therefore outlive the frames. A second call finds
    // the copy in use and changes nothing.
    if (state.core != &state.parked)
    {
        state.parked = *state.core;
        state.core = &state.parked;
    }
}

void RoutineScheduler::End(RoutineState& state, bool finished)
{
    if (state.IsEnded())
    {
        return;
    }
    ++m_busy;
    if (state.core->kind == WaitKind::EndOfFrame)
    {
        --m_endOfFrameWaiting;
    }
    // The bookkeeping is done before any client destructor runs, so one that stops this routine
    // again finds it Ended and returns early.
    Park(state);
    m_cores[state.index] = state.core;
    state.core->kind = WaitKind::Ended;
    m_hasEnded = true;
    state.life->state = nullptr;
    --state.host->m_routineCount;
    auto waiters = std::move(state.waiters);
    state.waiters.clear();
    state.wait = RoutineWait();
    state.waitError = nullptr;
    // Destroying the frames runs the destructors of the routine's locals: client code.
    Routine root = std::move(state.root);
    auto factory = std::move(state.factory);
    ++m_state.callDepth;
    // The frames go before the factory that made them, so destructors of locals can still reach
    // what the factory holds.
    root = Routine();
    factory.reset();
    --m_state.callDepth;
    if (finished)
    {
        // Those waiting on this routine go on in the same frame; a stopped routine's waiters are picked
        // up by the next routine phase.
        for (const auto& waiter : waiters)
        {
            // Null if the waiter has ended meanwhile; the other tests resume it only while it
            // still waits for this very routine.
            RoutineState* waiting = waiter->state;
            if (waiting != nullptr && waiting->core->kind == WaitKind::Routine &&
                waiting->wait.target == state.life)
            {
                Resume(*waiting);
            }
        }
    }
    --m_busy;
}

} // namespace Platform::Engine::detail
