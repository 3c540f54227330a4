#pragma once
// The services of higher layers and of the platform's SDKs that the start-up, the frame loop, the
// profiler and the input module call. Each layer installs its implementation at start-up
// (AppServices::Install); until then a default stands in, which does nothing unless its comment says
// otherwise. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/IScriptModule.h"

namespace Platform::Engine
{
class SceneObject;
}

namespace CorvaFramework
{

// The platform's crash reporter.
class ICrashReporter
{
public:
    virtual ~ICrashReporter() = default;
    virtual void SetDebugMode(bool enabled) = 0;
    // Severity scale: Log 0, Debug 1, Info 2, Warning 3, Assert 4, Error 5, Exception 6.
    virtual void SetAutoReportLogLevel(int level) = 0;
    virtual void SetAutoQuitApplication(bool enabled) = 0;
    // Initialises with the application id of the build settings.
    virtual void Init() = 0;
    virtual void EnableExceptionHandler() = 0;
};

// SystemEnvVariablesUtility.
class ISystemEnvVariables
{
public:
    virtual ~ISystemEnvVariables() = default;
    virtual void Initialization(const std::string& key) = 0;
    virtual void Save() = 0;
};

// NativeRuntime. Default: Exists asks the disk; Init and Release do nothing.
class INativeRuntime
{
public:
    virtual ~INativeRuntime() = default;
    virtual bool Exists(const std::string& path) = 0;
    virtual void Init() = 0;
    virtual void Release() = 0;
};

// DownloadModule.
class IDownloadModule
{
public:
    virtual ~IDownloadModule() = default;
    virtual void StartUp() = 0;
    virtual void End() = 0;
};

// The splash behaviour (LauncherSplash.Instance).
class ILauncherSplash
{
public:
    virtual ~ILauncherSplash() = default;
    virtual void SetEndAutoDestroy(bool autoDestroy) = 0;
    // Called once when the last image has faded out.
    virtual void SetCallEnd(std::function<void()> callEnd) = 0;
    virtual void Run() = 0;
    // Forgets CallEnd and the instance, destroys the images and the behaviour.
    virtual void Exit() = 0;
};

// The launcher: its state machine, splash, background panel and preload list. Default: no splash, and
// nothing to preload (PreLoad calls `end` at once).
class ILauncher
{
public:
    virtual ~ILauncher() = default;
    // Adds the splash behaviour to the entry behaviour's object unless it is already there.
    virtual void AddSplash(Platform::Engine::SceneObject& entryObject) = 0;
    // LauncherSplash.Instance, or none.
    virtual ILauncherSplash* Splash() = 0;
    // LauncherFSM.Instance.Initialization().
    virtual void InitializeFSM() = 0;
    // Enters the launcher machine's current state with LauncherAction.Setup.
    virtual void EnterSetup() = 0;
    // LauncherMaskBack.Instance.Open(tip).
    virtual void OpenMaskBack(const std::string& tip) = 0;
    // LauncherPreLoad.Run(end).
    virtual void PreLoad(std::function<void()> end) = 0;
};

// The game-side client object (Client.Instance).
class IGameClient
{
public:
    virtual ~IGameClient() = default;
    // Updates the created managers, once the client is created.
    virtual void Update() = 0;
    virtual void Start() = 0;
    virtual void Release() = 0;
    // The game state machine's transition with GameState.ExitClient.
    virtual void ExitClient() = 0;
    // The game state machine is in its in-game state.
    virtual bool IsInGame() const = 0;
};

// The game's managers (Managers.*) that the start-up reaches.
class IManagers
{
public:
    virtual ~IManagers() = default;
    // Managers.Net.OnAutoReEnterGame, when the network manager exists.
    virtual void NetAutoReEnterGame(bool showNotice) = 0;
    // Managers.Net.ExitGame, when the network manager exists.
    virtual void NetExitGame() = 0;
    // Managers.Archiver.Load.
    virtual void LoadArchives() = 0;
};

// The channel SDK manager. Default: no channel platform (0).
class IChannelSDK
{
public:
    virtual ~IChannelSDK() = default;
    virtual int ChannelPlatform() const = 0;
    virtual void RequestExit() = 0;
};

// The windows of the GUI scripts (GUIScript). Default: no window exists.
class IGUIWindows
{
public:
    virtual ~IGUIWindows() = default;
    // The window exists and is visible.
    virtual bool IsWndVisible(const std::string& name) const = 0;
    virtual void CloseWnd(const std::string& name) = 0;
};

// UpdateManager and the update flow's entry points that the launcher and the bundles call; the update
// layer installs them. The operations below the first two answer that there is nothing to update unless
// overridden: the server list and the resource update end at once with success, no data table was
// replaced and no resource waits for an on-demand download. The installed default does the same and
// records every call (AppServices::UpdateCalls).
class IUpdateManager
{
public:
    virtual ~IUpdateManager() = default;
    virtual void MoveTempFolderFile() = 0;
    virtual void SaveHasDownloadResourceInfo(bool closing) = 0;
    // OEMServerListDownload.Start: the operator's server list from the boot entry's addresses in turn;
    // `result` (whether a list loaded) on the main thread.
    virtual void StartOEMServerList(std::function<void(bool)> result)
    {
        if (result)
        {
            result(true);
        }
    }
    // The resource update; `endCall` at its end.
    virtual void Start(std::function<void()> endCall)
    {
        if (endCall)
        {
            endCall();
        }
    }
    // The update replaced data-table files; the configuration loading clears it once it has reloaded them.
    virtual bool HasDBUpdate() const { return false; }
    virtual void ClearDBUpdate() {}
    // The on-demand resources: listed as still to be downloaded; the same, confirmed against the disk;
    // taken off the list.
    virtual bool IsUnupdateResourceHas(const std::string& /*fileName*/) { return false; }
    virtual bool ConfirmUnupdateResource(const std::string& /*fileName*/) { return false; }
    virtual void RemoveUnupdateResource(const std::string& /*fileName*/) {}
};

// FileIOUtility.Current.
class IFileIO
{
public:
    virtual ~IFileIO() = default;
    // CloseThread on the current utility, when there is one.
    virtual void CloseCurrentThread() = 0;
};

// BugReporter.Instance.
class IBugReporter
{
public:
    virtual ~IBugReporter() = default;
    virtual void Enable() = 0;
};

// The simple timer's once-only timer (SimpleTimerModule.AddTimer with TimerEventType.Once). Default: an
// engine invocation on the routine host after that many seconds of game time.
class ISplashGuardTimer
{
public:
    virtual ~ISplashGuardTimer() = default;
    // Calls `callback` with the key once, `seconds` later.
    virtual bool AddTimer(int key, std::function<void(int)> callback, int seconds) = 0;
};

// LoadingModule.IsRunning. Default: not loading.
class ILoadingState
{
public:
    virtual ~ILoadingState() = default;
    virtual bool IsRunning() const = 0;
};

class AppServices
{
public:
    static ICrashReporter& CrashReporter();
    static ISystemEnvVariables& SystemEnvVariables();
    static INativeRuntime& NativeRuntime();
    static IDownloadModule& Download();
    static ILauncher& Launcher();
    static IGameClient& Client();
    static IManagers& Managers();
    static IChannelSDK& ChannelSDK();
    // The installed script module (IScriptModule::Current), or NoScriptModule.
    static IScriptModule& Script();
    static IGUIWindows& GUIWindows();
    static IUpdateManager& UpdateManager();
    static IFileIO& FileIO();
    static IBugReporter& BugReporter();
    static ISplashGuardTimer& SplashGuardTimer();
    static ILoadingState& Loading();
    // The calls the default update manager has received, in order ("Start", "HasDBUpdate",
    // "IsUnupdateResourceHas <file>", ...); reset with the class-wide state. Any thread.
    static std::vector<std::string> UpdateCalls();

    // Replaces a service; none puts the default back.
    static void Install(std::shared_ptr<ICrashReporter> service);
    static void Install(std::shared_ptr<ISystemEnvVariables> service);
    static void Install(std::shared_ptr<INativeRuntime> service);
    static void Install(std::shared_ptr<IDownloadModule> service);
    static void Install(std::shared_ptr<ILauncher> service);
    static void Install(std::shared_ptr<IGameClient> service);
    static void Install(std::shared_ptr<IManagers> service);
    static void Install(std::shared_ptr<IChannelSDK> service);
    // Also what IScriptModule::Current answers from then on.
    static void Install(std::shared_ptr<IScriptModule> service);
    static void Install(std::shared_ptr<IGUIWindows> service);
    static void Install(std::shared_ptr<IUpdateManager> service);
    static void Install(std::shared_ptr<IFileIO> service);
    static void Install(std::shared_ptr<IBugReporter> service);
    static void Install(std::shared_ptr<ISplashGuardTimer> service);
    static void Install(std::shared_ptr<ILoadingState> service);

    AppServices() = delete;
};

} // namespace CorvaFramework
