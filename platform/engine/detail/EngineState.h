#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/Input.h"
#include "platform/engine/detail/InvokeScheduler.h"
#include "platform/engine/detail/ObjectRegistry.h"
#include "platform/engine/detail/RaycastState.h"
#include "platform/engine/detail/RoutineScheduler.h"
#include "platform/runtime/Event.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Platform::Engine
{
class EventSystem;
class GuidSource;
class ObjectMessageSystem;
class RenderTexture;
} // namespace Platform::Engine

namespace Platform::Engine::detail
{

class AnimatorSystem;
class LogHub;
class MicrophoneSystem;
class PreferenceStore;
struct DeviceSimulation;

struct TimeState
{
    std::int64_t frameCount = 0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    double levelLoadTime = 0.0;

    void BeginFrame(ClockSource& clock);
};

struct SceneLoad
{
    std::string name;
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> operation;
};

// An async operation completed at the end of a later frame (bundle creation).
struct DelayedOperation
{
    std::int64_t dueFrame = 0;
    std::shared_ptr<AsyncOperation> operation;
};

struct ScreenState
{
    int width = 1280;
    int height = 720;
};

// Everything one engine owns; reached through State() by the engine's own classes.
// The immediate-mode drawing of the current frame (stage 9).
struct ImmediateDrawState
{
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    GUISkin skin;
    int passesPerFrame = 1;
    long long passes = 0;
    std::vector<GUIDrawCommand> commands;

    // The button click queued for frame clickFrame, and whether a button took it.
    std::string clickLabel;
    std::int64_t clickFrame = -1;
    bool clickTaken = false;
    // The scroll views open in pass scrollPass, innermost last: each one's visible screen rectangle and
    // where its content's origin lies on the screen; views refused beyond the depth cap.
    struct ScrollView
    {
        Rect visible;
        Vector2 origin;
    };
    std::vector<ScrollView> scrollViews;
    long long scrollPass = -1;
    int refusedScrollViews = 0;
};

struct EngineState
{
    explicit EngineState(EngineOptions options);
    ~EngineState();

    void EndOfFrame();
    // The systems added for `stage`, in order; those added meanwhile wait for the next frame.
    void RunSystems(FrameStage stage);
    // Engine code that must follow a new screen size (root canvases).
    void ScreenResized();
    // Engine-called code runs now (a frame, a stage, a hook, a routine step): the engine must not go.
    bool IsBusy() const noexcept { return inFrame || callDepth > 0; }

    std::string persistentDataPath;
    std::string streamingAssetsPath;
    std::string identifier;
    std::string productName;
    RuntimePlatform platform = RuntimePlatform::Android;
    int qualityLevel = 0;
    int qualityExpensiveApplies = 0;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<RenderTexture> activeRenderTexture;
    std::string activeSceneName;
    std::shared_ptr<ClockSource> clock;
    std::shared_ptr<LogHub> log;
    std::shared_ptr<DeviceSimulation> device;
    TimeState time;
    InputState input;
    ScreenState screen;
    ImmediateDrawState immediate;
    // Engine-called code running now (hooks, routine steps, invocations): while above zero, destroyed
    // objects keep their memory.
    int callDepth = 0;
    int nextInstanceId = 1;
    bool isPlaying = true;
    bool quitRequested = false;
    bool inFrame = false;
    bool shutDown = false;
    std::vector<SceneLoad> sceneLoads;
    // SceneManager's scene-loaded handlers by subscription id, in subscription order.
    std::vector<std::pair<int, std::function<void(const std::string&, int)>>> sceneLoadedHandlers;
    int nextSceneLoadedId = 1;
    std::vector<std::shared_ptr<AsyncOperation>> endOfFrameOperations;
    std::vector<DelayedOperation> delayedOperations;

    ObjectRegistry objects{*this};
    RoutineScheduler routines{*this};
    InvokeScheduler invokes{*this};

    // Objects whose rect transform changed since the last layout stage, in marking order.
    std::vector<ObjectRef<SceneObject>> dirtyRects;
    // Rect transforms of objects not destroyed yet. The dirty list keeps room for all of them, so that a
    // frame that moves every plate at once marks them without regrowing the list.
    std::size_t rectTransforms = 0;
    // Change counters the UI's caches compare against: the draw order (hierarchy, activity, sibling
    // order, graphics and canvases coming and going, canvas sorting), any transform value (screen
    // rectangles), and graphics marked dirty.
    std::uint64_t drawOrderChanges = 0;
    std::uint64_t geometryChanges = 0;
    std::uint64_t graphicMarks = 0;
    // Ray casters and colliders that take part in the event system's ray casts.
    RaycastState raycasting;
    // Random's generator (seeded with 0, reseeded by InitState) and the GUID source other threads share.
    std::mt19937 random{0};
    std::shared_ptr<GuidSource> guids;
    // Systems added with their first user (owned by `systems` below).
    AnimatorSystem* animatorSystem = nullptr;
    MicrophoneSystem* microphoneSystem = nullptr;
    // Declared last, so that they go first: systems may hold handles into everything above.
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::array<std::vector<EngineSystem*>, FrameStageCount> stageSystems;
    EventSystem* eventSystem = nullptr;

    // Application::TargetFrameRate; the built-in system that delivers messages posted to named objects.
    int targetFrameRate = -1;
    // Application::lowMemory.
    Platform::Runtime::Event<> lowMemory;
    ObjectMessageSystem* objectMessages = nullptr;
    // Temporary targets, shaders, the skybox slot and camera paths.
    class RenderingSystem* rendering = nullptr;
};

// The current engine's state. Throws std::logic_error without an engine.
EngineState& State();
// Count a change for the UI's caches; nothing without an engine.
void DrawOrderChanged() noexcept;
void GeometryChanged() noexcept;
void GraphicMarked() noexcept;

// Runs code the engine calls on behalf of the client, counting it in callDepth, and logs an exception
// that escapes it as an Exception with where() as its stack trace text.
void LogEscaped(std::exception_ptr error, const std::string& where);
template <class Body, class Where> void RunGuarded(EngineState& state, Body&& body, Where&& where)
{
    ++state.callDepth;
    try
    {
        body();
    }
    catch (...)
    {
        LogEscaped(std::current_exception(), where());
    }
    --state.callDepth;
}

} // namespace Platform::Engine::detail
