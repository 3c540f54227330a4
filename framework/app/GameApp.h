#pragma once
// The application object: decides debug mode, opens the mask camera, hooks the engine's log, starts
// the log, the download engine and the launcher, shows the splash, owns the frame routine that
// updates the profiler, the framework and the game-side client every frame, and tears everything down
// in a fixed order at quit. Main thread, except OnLogMessageReceived.

#include <string>

#include "framework/base/Singleton.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace Platform::Engine
{
class Camera;
class SceneObject;
} // namespace Platform::Engine

namespace CorvaFramework
{

class GameApp : public Singleton<GameApp>
{
public:
    static constexpr const char* SpecialDebugMark = "qv_dbg.cert";
    // Key of the splash guard timer.
    static constexpr int TimeKey = 999999999;
    static constexpr int SplashGuardSeconds = 9;

    GameApp();
    ~GameApp();

    // Debug mode of the whole run: the marker file is in the persistent data folder.
    static bool IsDebugMode();
    // True from StartUpGame on.
    bool IsCreated() const { return m_IsCreated; }
    // The frame routine is alive.
    bool IsRuning() const { return m_IsRuning; }
    Platform::Engine::SceneObject* MaskCameraObj() const { return m_MaskCameraObj.Get(); }
    Platform::Engine::Camera* MaskCamera() const { return m_MaskCamera.Get(); }
    // The end of the splash has been handled.
    bool SplashEnd() const { return m_SplashEnd; }

    // Called once by the entry behaviour at start.
    void StartUp();
    void OpenMaskCamera();
    void CloseMaskCamera();
    // The second half of start-up.
    void Initialization();
    // Callback of the splash guard timer.
    void CheckSplashEnd(int key);
    // Callback of the splash; acts once.
    void OnSplashEnd();
    // Called by the launcher's set-up once the game set-up succeeded.
    void StartUpGame();
    // Once a frame from the entry behaviour: replaces a frame routine that died.
    void Update();
    // Any thread: passes the engine's asserts and exceptions into the leveled log.
    static void OnLogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                     Platform::Engine::LogType type);
    void Quit();
    void Release();

private:
    // One pass a frame: frame counter and log flush, then the profiler, framework and client updates.
    Platform::Routine OnUpdate();
    void StartFrameRoutine();

    bool m_IsCreated = false;
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> m_MaskCameraObj;
    Platform::Engine::ObjectRef<Platform::Engine::Camera> m_MaskCamera;
    bool m_SplashEnd = false;
    bool m_IsRuning = false;
    Platform::RoutineHandle m_IterUpdate;
    Platform::Engine::LogSubscription m_LogHook;
};

} // namespace CorvaFramework
