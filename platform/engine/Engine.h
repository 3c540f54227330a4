#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineSystem.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace Platform::Engine
{

namespace detail
{
struct EngineState;
}

struct EngineOptions
{
    // Created when missing. Empty: "PersistentData" and "StreamingAssets" under the working folder.
    std::filesystem::path persistentDataPath;
    std::filesystem::path streamingAssetsPath;
    std::string identifier = "com.corva.client";
    std::string productName = "Corva";
    // The headless client stands in for the Android build, whose resources sit in its "Android" folders.
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string firstSceneName = "Main";
    // Default: a ManualClock with its default delta. The real executable passes a SystemClock.
    std::unique_ptr<ClockSource> clock;
    bool consoleLog = true;
    // The GUID source's seed under a ManualClock (a seeded run repeats its ids); under any other clock
    // the source is seeded from the machine's random device.
    std::uint64_t guidSeed = 0;
};

// One running engine stand-in: owns the scene, the behaviours, routines, invocations, clocks, screen,
// simulated device, application state, log and engine systems. One exists at a time (the current one,
// reached by the static front classes Time, Screen, SystemInfo, Application, SceneManager, EngineLog,
// EventSystem and Object); it can be created and destroyed any number of times in one process, and all
// of that state starts afresh with each. (Named apart from its namespace, so that
// `using namespace Platform::Engine` leaves no ambiguity between the two.)
//
// One frame (Step), in this order:
//   1. clock: frame number, unscaled and scaled delta, game time, real time (the clock's BeginFrame)
//   2. queued input (Input: key presses and releases, typed text and touches queued since the previous
//      frame began; the touches' changes join the event system's pointer input)
//   3. stage EventSystem: the built-in UI event system (pointer input queued since the previous frame,
//      ray cast, handlers, the selected object's update), the messages posted to named objects
//      (ObjectMessages), then the systems added for the stage
//   4. behaviours: Start of those not yet started, then Update, each in creation order
//   5. due invocations, then due routines, each in the order they were started
//   6. stage Animation: animation, particles, tweens, audio time
//   7. LateUpdate in creation order
//   8. stage Layout: layout and text rebuild (built in: the layout groups and content-size fitters, see
//      LayoutRebuilder, then the canvases' dirty graphics are rebuilt, see
//      CanvasUpdateRegistry); afterwards the rect transforms' dirty marks are cleared
//   9. stage ImmediateDrawing: immediate-mode drawing: the systems added for it, then each drawing pass
//      (GUI::PassesPerFrame) calls OnGUI of the started, active and enabled behaviours in creation order
//  10. end of frame: routines waiting for the end of the frame, deferred destroys, a requested scene load,
//      due async operations, the systems added for stage EndOfFrame, then the memory of destroyed
//      objects is freed
// Systems of one stage run in the order they were added (built-in ones first); one added while its
// stage runs starts with the next frame. A behaviour added during a frame starts in the next one; a
// routine's first step runs inside StartRoutine, and waits and invocations begun during a frame are due
// in a later frame at the earliest (WaitForEndOfFrame: at the end of the same frame).
class EngineInstance
{
public:
    // Becomes the current engine. Throws std::logic_error while another one exists.
    explicit EngineInstance(EngineOptions options = {});
    // Shuts down (if not done yet) and stops being current. Destroying the engine from code the engine
    // is running (a hook, a routine, a system) aborts the process with a message: everything that code
    // stands on would be freed under it.
    ~EngineInstance();
    EngineInstance(const EngineInstance&) = delete;
    EngineInstance& operator=(const EngineInstance&) = delete;

    static EngineInstance* Current() noexcept;
    // Throws std::logic_error without a current engine.
    static EngineInstance& Get();

    // Runs one frame. Throws std::logic_error from inside a frame or after shut-down.
    void Step();
    // Only the systems of one stage, outside a frame (for tests and tools); EndOfFrame runs their
    // EndOfFrame. Throws std::logic_error from inside a frame or after shut-down.
    void RunStage(FrameStage stage);
    // Sends OnApplicationFocus to the behaviours that are active and enabled.
    void SetApplicationFocus(bool focused);
    // Sends OnApplicationPause to the behaviours that are active and enabled (the device pausing the
    // application, or resuming it).
    void SetApplicationPause(bool paused);
    // OnApplicationQuit to every behaviour, then every object is destroyed (disable and destroy hooks),
    // every routine and invocation stopped, then the systems shut down; IsPlaying becomes false. Runs
    // once; refused (std::logic_error) from inside a frame or a hook.
    void Shutdown();
    bool IsShutDown() const noexcept;

    // Adds a system for the given stages; the engine owns it from now on. Refused after shut-down
    // (std::logic_error), for no stage or for an empty system (std::invalid_argument).
    template <class T> T& AddSystem(std::unique_ptr<T> system, std::initializer_list<FrameStage> stages)
    {
        T* added = system.get();
        Add(std::unique_ptr<EngineSystem>(std::move(system)), stages);
        return *added;
    }

    ClockSource& Clock() noexcept;

private:
    void Add(std::unique_ptr<EngineSystem> system, std::initializer_list<FrameStage> stages);

    std::unique_ptr<detail::EngineState> m_state;
};

} // namespace Platform::Engine
