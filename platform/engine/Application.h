#pragma once

#include "platform/engine/AsyncOperation.h"
#include "platform/runtime/Event.h"

#include <memory>
#include <string>

namespace Platform::Engine
{

// The platform a build runs on, as the engine names them.
enum class RuntimePlatform : int
{
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    OSXWebPlayer,
    OSXDashboardPlayer,
    WindowsWebPlayer,
    WindowsEditor,
    IPhonePlayer,
    Android,
    LinuxPlayer,
    LinuxEditor,
    WebGLPlayer,
};

// The current engine's application state. Main thread.
class Application
{
public:
    // Folders with '/' separators: the writable per-user folder and the packaged content folder.
    static std::string PersistentDataPath();
    static std::string StreamingAssetsPath();
    static std::string Identifier();
    static std::string ProductName();
    // The platform the engine was started as (EngineOptions::platform).
    static RuntimePlatform Platform();
    // True from the engine's creation until it shuts down.
    static bool IsPlaying();
    // Asks the frame loop to stop; EngineInstance::Shutdown does the quitting.
    static void Quit();
    static bool IsQuitRequested();
    // Completes at the end of the current frame (of the next one when called between frames).
    // Gives the memory the allocator holds free back to the system.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    // The frame rate the client asks for, recorded only (the headless frame loop is paced by its clock);
    // -1 (the platform's default) in a new engine.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // The platform's low-memory warning, per engine. The headless engine never runs short by itself;
    // RaiseLowMemory stands in for the device (main thread).
    static Platform::Runtime::Event<>& lowMemory();
    static void RaiseLowMemory();

    Application() = delete;
};

} // namespace Platform::Engine
