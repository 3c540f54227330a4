#pragma once
// The way back to the main thread: any thread queues a callback, and a persistent behaviour runs the queued
// callbacks once a frame (plain ones first, then those with a parameter). It also starts short background
// tasks on a worker pool and counts them; RunAsyncParameter waits while three are running.

#include <any>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace CorvaFramework
{

class LoomUtility : public Platform::Engine::Behaviour
{
public:
    using Action = std::function<void()>;
    using ParameterAction = std::function<void(const std::any&)>;

    // What a background task started with a parameter is handed.
    struct ThreadParameter
    {
        std::any parameter;
        ParameterAction action;
    };

    static constexpr int maxThreads = 3;

    // Main thread. Creates the hidden persistent object "LoomUtility" with the behaviour, once, while
    // playing.
    static void Initialize();
    // Initialize, then the live instance (none after it was disabled).
    static LoomUtility* Current();

    // Any thread. Run by the main thread at its next drain (a callback that throws is logged and the drain
    // goes on with the next one). Accepted at any time; nothing runs them once the behaviour is gone.
    static void QueueOnMainThread(Action action);
    static void QueueOnMainThreadParameters(std::any parameters, ParameterAction action);

    // Starts `a` on the worker pool at once. A task's exception is logged; it counts itself out either way.
    static void RunAsync(Action a);
    // Like RunAsync, but the caller first waits (polling every 10 ms) while maxThreads tasks are running.
    static void RunAsyncParameter(std::any parameter, ParameterAction a);
    // Background tasks started and not yet finished.
    static int NumThreads();

    // How RunAsyncParameter waits between two looks at the count (default: sleeps 10 ms).
    static void SetWaitForSlot(std::function<void()> wait);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // The drain, once a frame for the life of the behaviour.
    Platform::Routine OnUpdate();

    std::vector<Action> _currentActions;
    std::vector<std::pair<std::any, ParameterAction>> _currentActionParameters;
};

} // namespace CorvaFramework
