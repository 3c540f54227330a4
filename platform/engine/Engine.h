#pragma once

#include "platform/engine/Clock.h"

#include <filesystem>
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
    std::string firstSceneName = "Main";
    // Default: a ManualClock with its default delta. The real executable passes a SystemClock.
    std::unique_ptr<ClockSource> clock;
    bool consoleLog = true;
};

// The engine stand-in: owns the scene, the behaviours, routines, invocations, clocks, application
// state and log. One engine exists at a time (the current one, reached by the static front classes
// Time, Application, SceneManager, EngineLog and Object); it can be created and destroyed any number of
// times in one process, and every class-wide engine state starts afresh with each.
//
// One frame (Step), in this order:
//   1. clock: frame number, unscaled and scaled delta, game time, real time (the clock's BeginFrame)
//   2. queued input (Input: key presses queued since the previous frame began)
//   3. event system                                         (extension point; nothing yet)
//   4. behaviours: Start of those not yet started, then Update, each in creation order
//   5. due invocations, then due routines, each in the order they were started
//   6. animation, particles, tweens, audio time             (extension points; nothing yet)
//   7. LateUpdate in creation order
//   8. layout and text rebuild                              (extension point; nothing yet)
//   9. immediate-mode drawing                               (extension point; nothing yet)
//  10. end of frame: deferred destroys, a requested scene load, due async operations, then the memory
//      of destroyed objects is freed
// A behaviour added during a frame starts in the next one; a routine's first step runs inside
// StartRoutine, and waits and invocations begun during a frame are due in a later frame at the earliest.
class Engine
{
public:
    // Becomes the current engine. Throws std::logic_error while another one exists.
    explicit Engine(EngineOptions options = {});
    // Shuts down (if not done yet) and stops being current.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() noexcept;
    // Throws std::logic_error without a current engine.
    static Engine& Get();

    // Runs one frame. Throws std::logic_error from inside a frame or after shut-down.
    void Step();
    // Sends OnApplicationFocus to the behaviours that are active and enabled.
    void SetApplicationFocus(bool focused);
    // OnApplicationQuit to every behaviour, then every object is destroyed (disable and destroy hooks),
    // every routine and invocation stopped; IsPlaying becomes false. Runs once; not from inside a frame.
    void Shutdown();
    bool IsShutDown() const noexcept;

    ClockSource& Clock() noexcept;

private:
    std::unique_ptr<detail::EngineState> m_state;
};

} // namespace Platform::Engine
