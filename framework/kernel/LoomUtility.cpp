/*
 * Moves work between threads: tasks go out to a pool of workers, and actions come back to be run
 * by a per-frame routine on a hidden scene object. RunAsync and RunAsyncParameter count their
 * tasks in numThreads, and the latter waits while the count is at maxThreads. Queued actions
 * collect in two locked lists, which OnUpdate empties once a frame, plain actions before those
 * with parameters. All of this shares one LoomState, which ClassState can reset.
 */
#include "framework/kernel/LoomUtility.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <thread>

#include "framework/base/ClassState.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/HideFlags.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

namespace
{

// Hidden, never saved, kept when unused assets are unloaded.
constexpr auto kLoomHideFlags = static_cast<Platform::Engine::HideFlags>(53);

struct LoomState
{
    Platform::Engine::ObjectRef<LoomUtility> current;
    std::atomic<bool> initialized{false};
    std::atomic<int> numThreads{0};
    // Each list has its own lock, so adding to one does not hold up the other.
    std::mutex actionsLock;
    std::vector<LoomUtility::Action> actions;
    std::mutex parametersLock;
    std::vector<std::pair<std::any, LoomUtility::ParameterAction>> actionParameters;
    std::mutex waitLock;
    std::function<void()> waitForSlot;

    // The locks are taken one after another and never nested, so this cannot deadlock with code
    // that holds one of them.
    void Reset()
    {
        current.Reset();
        initialized = false;
        numThreads = 0;
        {
            std::lock_guard guard(actionsLock);
            actions.clear();
        }
        {
            std::lock_guard guard(parametersLock);
            actionParameters.clear();
        }
        std::lock_guard guard(waitLock);
        waitForSlot = nullptr;
    }
};

LoomState& State()
{
    static LoomState* state = []
    {
        static LoomState s;
        // Runs inside the initialisation of the static pointer, so the reset is registered once
        // however many threads arrive together.
        ClassState::Register([] { s.Reset(); });
        return &s;
    }();
    return *state;
}

// The worker pool: an item gets an idle worker, or a new one when all are busy, so a task never waits for
// another to end. Workers stay for later items and are joined at exit.
class WorkerPool
{
public:
    ~WorkerPool()
    {
        {
            std::lock_guard guard(m_Lock);
            // Set under the lock, so a worker cannot test the condition, miss the change and then
            // sleep through the notification.
            m_Stopping = true;
        }
        m_Wake.notify_all();
        for (std::thread& worker : m_Workers)
        {
            worker.join();
        }
    }

    void Queue(std::function<void()> item)
    {
        std::lock_guard guard(m_Lock);
        m_Items.push_back(std::move(item));
        // Compares with all waiting items, because a notified worker still counts as idle until it
        // has the lock again. With one idle worker, a first item gives 1 > 1, false, and wakes it;
        // a second queued at once gives 2 > 1 and starts a new thread.
        if (m_Items.size() > m_Idle)
        {
            m_Workers.emplace_back([this] { Work(); });
        }
        else
        {
            m_Wake.notify_one();
        }
    }

private:
    void Work()
    {
        pthread_setname_np(pthread_self(), "LoomWorker");
        std::unique_lock guard(m_Lock);
        for (;;)
        {
            ++m_Idle;
            m_Wake.wait(guard, [this] { return m_Stopping || !m_Items.empty(); });
            --m_Idle;
            // The wait ends only on stopping or on an item, so an empty queue here means stopping.
            // Items already queued are therefore still run before the workers leave.
            if (m_Items.empty())
            {
                return;
            }
            std::function<void()> item = std::move(m_Items.front());
            m_Items.pop_front();
            // Released while the item runs, so other workers can take items and the item itself
            // can queue more.
            guard.unlock();
            item();
            guard.lock();
        }
    }

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::deque<std::function<void()>> m_Items;
    std::vector<std::thread> m_Workers;
    size_t m_Idle = 0;
    bool m_Stopping = false;
};

WorkerPool& Workers()
{
    static WorkerPool pool;
    return pool;
}

// An exception that left a worker's thread function would end the process, and one that left
// OnUpdate's loop would skip the remaining actions.
template <class F> void RunLogged(F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
    catch (...)
    {
        CDebug::LogException(std::runtime_error("unknown exception"));
    }
}

// Counted in before it is queued, out when it ends, whatever happened. A task's failure is logged, not
// dropped unseen: nothing else would ever tell of it.
void StartTask(std::function<void()> task)
{
    State().numThreads.fetch_add(1);
    Workers().Queue(
        [task = std::move(task)]
        {
            RunLogged(task);
            State().numThreads.fetch_sub(1);
        });
}

} // namespace

void LoomUtility::Initialize()
{
    LoomState& state = State();
    if (state.initialized.load() || !Platform::Engine::Application::IsPlaying())
    {
        return;
    }
    // Set before the object is built, so a further Initialize call made during the construction
    // returns early.
    state.initialized = true;
    auto* object = Platform::Engine::SceneObject::Create("LoomUtility");
    object->SetHideFlags(kLoomHideFlags);
    Platform::Engine::Object::DontDestroyOnLoad(object);
    object->AddComponent<LoomUtility>();
}

LoomUtility* LoomUtility::Current()
{
    Initialize();
    return State().current.Get();
}

void LoomUtility::Awake()
{
    State().current = this;
    // Also covers a component that was added by some way other than Initialize, which then creates
    // no second object.
    State().initialized = true;
    StartRoutine(OnUpdate());
}

void LoomUtility::OnDisable()
{
    // An older component being disabled must not clear the reference to a newer one that has
    // replaced it.
    if (State().current.Get() == this)
    {
        State().current.Reset();
    }
}

void LoomUtility::QueueOnMainThread(Action action)
{
    LoomState& state = State();
    {
        std::lock_guard guard(state.actionsLock);
        state.actions.push_back(std::move(action));
    }
    // Called after the lock is released, so it never runs while this thread holds the list.
    MainThreadHandOver::Notify();
}

void LoomUtility::QueueOnMainThreadParameters(std::any parameters, ParameterAction action)
{
    LoomState& state = State();
    {
        std::lock_guard guard(state.parametersLock);
        state.actionParameters.emplace_back(std::move(parameters), std::move(action));
    }
    MainThreadHandOver::Notify();
}

void LoomUtility::RunAsync(Action a)
{
    Initialize();
    StartTask(std::move(a));
}

void LoomUtility::RunAsyncParameter(std::any parameter, ParameterAction a)
{
    Initialize();
    LoomState& state = State();
    // Only this method waits for a slot; RunAsync adds to the same count but starts its task at
    // once.
    while (state.numThreads.load() >= maxThreads)
    {
        std::function<void()> wait;
        {
            std::lock_guard guard(state.waitLock);
            // Copied so that the wait runs without the lock and SetWaitForSlot is not blocked
            // meanwhile. It is read anew each round, so a hook installed during the wait is picked
            // up.
            wait = state.waitForSlot;
        }
        if (wait)
        {
            wait();
        }
        else
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    StartTask(
        [thread = ThreadParameter{std::move(parameter), std::move(a)}]
        {
            // An empty action ends quietly here, whereas one given to RunAsync throws when called
            // and is logged.
            if (thread.action)
            {
                thread.action(thread.parameter);
            }
        });
}

int LoomUtility::NumThreads()
{
    return State().numThreads.load();
}

void LoomUtility::SetWaitForSlot(std::function<void()> wait)
{
    LoomState& state = State();
    std::lock_guard guard(state.waitLock);
    state.waitForSlot = std::move(wait);
}

Platform::Routine LoomUtility::OnUpdate()
{
    LoomState& state = State();
    for (;;)
    {
        {
            std::lock_guard guard(state.actionsLock);
            // Last frame's actions must go before the swap, or they would return to the shared
            // list and run again.
            _currentActions.clear();
            // Swapping keeps the lock short and lets an action queue another without deadlock. If
            // A and B are taken and A queues C, B still runs now and C in the next frame.
            _currentActions.swap(state.actions);
        }
        for (const Action& action : _currentActions)
        {
            RunLogged(action);
        }
        {
            std::lock_guard guard(state.parametersLock);
            _currentActionParameters.clear();
            // Taken after the plain actions have run, so a parameter action queued by one of them
            // still runs in this frame.
            _currentActionParameters.swap(state.actionParameters);
        }
        for (const auto& entry : _currentActionParameters)
        {
            RunLogged([&entry] { entry.second(entry.first); });
        }
        co_await Platform::NextFrame{};
    }
}

} // namespace CorvaFramework
