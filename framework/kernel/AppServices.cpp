/*
 * Holds one replaceable implementation per service and answers each accessor with the installed
 * one or a built-in default, so callers get a reference without testing for null. The slots live
 * in a class-wide Services object reached through All(); Install swaps a slot's pointer and the
 * next accessor call sees the change. A reference kept across an Install may outlive its service,
 * so ask again for each use. The script module differs by going through IScriptModule's own
 * lookup. The list of update calls is guarded by a mutex, the slots are not.
 */
#include "framework/kernel/AppServices.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

struct NoCrashReporter final : ICrashReporter
{
    void SetDebugMode(bool) override {}
    void SetAutoReportLogLevel(int) override {}
    void SetAutoQuitApplication(bool) override {}
    void Init() override {}
    void EnableExceptionHandler() override {}
};

struct NoSystemEnvVariables final : ISystemEnvVariables
{
    void Initialization(const std::string&) override {}
    void Save() override {}
};

struct DiskNativeRuntime final : INativeRuntime
{
    bool Exists(const std::string& path) override
    {
        std::error_code error;
        // The error_code overload does not throw: a path that cannot be queried answers false.
        return std::filesystem::exists(path, error);
    }
    void Init() override {}
    void Release() override {}
};

struct NoDownloadModule final : IDownloadModule
{
    void StartUp() override {}
    void End() override {}
};

struct NoLauncher final : ILauncher
{
    void AddSplash(Platform::Engine::SceneObject&) override {}
    ILauncherSplash* Splash() override { return nullptr; }
    void InitializeFSM() override {}
    void EnterSetup() override {}
    void OpenMaskBack(const std::string&) override {}
    void PreLoad(std::function<void()> end) override
    {
        // Runs before PreLoad returns, so the caller must have its own state ready by then; an
        // empty function is skipped.
        if (end)
        {
            end();
        }
    }
};

struct NoGameClient final : IGameClient
{
    void Update() override {}
    void Start() override {}
    void Release() override {}
    void ExitClient() override {}
    bool IsInGame() const override { return false; }
};

struct NoManagers final : IManagers
{
    void NetAutoReEnterGame(bool) override {}
    void NetExitGame() override {}
    void LoadArchives() override {}
};

struct NoChannelSDK final : IChannelSDK
{
    int ChannelPlatform() const override { return 0; }
    void RequestExit() override {}
};

struct NoGUIWindows final : IGUIWindows
{
    bool IsWndVisible(const std::string&) const override { return false; }
    void CloseWnd(const std::string&) override {}
};

// Declared ahead because RecordingUpdateManager calls it, while its definition needs Services,
// which in turn has a slot naming that manager.
void RecordUpdateCall(std::string call);

// Notes each call, then answers as the interface's defaults do. It keeps no list itself: the
// records go to Services and vanish with the class-wide state, although this object, a static of
// its slot, stays.
struct RecordingUpdateManager final : IUpdateManager
{
    void MoveTempFolderFile() override { Record("MoveTempFolderFile"); }
    void SaveHasDownloadResourceInfo(bool closing) override
    {
        // The flag follows after one space, so closing = true is recorded as
        // "SaveHasDownloadResourceInfo True".
        Record(std::string("SaveHasDownloadResourceInfo ") + (closing ? "True" : "False"));
    }
    void StartOEMServerList(std::function<void(bool)> result) override
    {
        // The record is made and its lock released before the callback runs, so a callback that
        // calls this manager again does not deadlock on the mutex.
        Record("StartOEMServerList");
        IUpdateManager::StartOEMServerList(std::move(result));
    }
    void Start(std::function<void()> endCall) override
    {
        // Recorded first, so an endCall that asks HasDBUpdate leaves "Start", "HasDBUpdate" in
        // that order.
        Record("Start");
        IUpdateManager::Start(std::move(endCall));
    }
    bool HasDBUpdate() const override
    {
        // Record is static and writes to Services, which lets this const method add to the list.
        Record("HasDBUpdate");
        return false;
    }
    void ClearDBUpdate() override { Record("ClearDBUpdate"); }
    bool IsUnupdateResourceHas(const std::string& fileName) override
    {
        Record("IsUnupdateResourceHas " + fileName);
        return false;
    }
    bool ConfirmUnupdateResource(const std::string& fileName) override
    {
        Record("ConfirmUnupdateResource " + fileName);
        return false;
    }
    void RemoveUnupdateResource(const std::string& fileName) override { Record("RemoveUnupdateResource " + fileName); }

    static void Record(std::string call) { RecordUpdateCall(std::move(call)); }
};

struct NoFileIO final : IFileIO
{
    void CloseCurrentThread() override {}
};

struct NoBugReporter final : IBugReporter
{
    void Enable() override {}
};

struct InvokeSplashGuardTimer final : ISplashGuardTimer
{
    bool AddTimer(int key, std::function<void(int)> callback, int seconds) override
    {
        CoroutineUtility* host = CoroutineUtility::Instance();
        // Refused with false: no host to carry the wait, nothing to call, or a wait below one
        // second, so 0 and negative values start no timer.
        if (host == nullptr || !callback || seconds < 1)
        {
            return false;
        }
        // The key becomes part of the invocation's name: key 7 gives "SimpleTimer7". The lambda
        // owns copies of key and callback because it runs after this method has returned.
        host->Invoke(
            "SimpleTimer" + Platform::Runtime::ToString(key), [key, callback] { callback(key); },
            static_cast<float>(seconds));
        return true;
    }
};

struct NotLoading final : ILoadingState
{
    bool IsRunning() const override { return false; }
};

// Pairs an interface with the class that stands in for it. The pointer is empty until Install and
// again after an Install with null, and both cases lead to the fallback.
template <class I, class Default> struct Slot
{
    std::shared_ptr<I> installed;

    I& Get()
    {
        // One object per Slot type, built on the first Get and kept until the program ends. It is
        // not part of Services, so a reference to it stays valid when the class-wide state is
        // reset.
        static Default fallback;
        return installed ? *installed : fallback;
    }
};

struct Services
{
    Slot<ICrashReporter, NoCrashReporter> crashReporter;
    Slot<ISystemEnvVariables, NoSystemEnvVariables> systemEnvVariables;
    Slot<INativeRuntime, DiskNativeRuntime> nativeRuntime;
    Slot<IDownloadModule, NoDownloadModule> download;
    Slot<ILauncher, NoLauncher> launcher;
    Slot<IGameClient, NoGameClient> client;
    Slot<IManagers, NoManagers> managers;
    Slot<IChannelSDK, NoChannelSDK> channelSDK;
    // Keeps an installed script module alive; the lookup of IScriptModule answers it.
    std::shared_ptr<IScriptModule> script;
    Slot<IGUIWindows, NoGUIWindows> guiWindows;
    Slot<IUpdateManager, RecordingUpdateManager> updateManager;
    std::vector<std::string> updateCalls;
    Slot<IFileIO, NoFileIO> fileIO;
    Slot<IBugReporter, NoBugReporter> bugReporter;
    Slot<ISplashGuardTimer, InvokeSplashGuardTimer> splashGuardTimer;
    Slot<ILoadingState, NotLoading> loading;
};

Services& All()
{
    return ClassStatic<Services>();
}

// The bundle loader may ask from a download worker.
std::mutex& UpdateCallsLock()
{
    // Kept outside Services, whose reset would otherwise destroy the mutex along with the list it
    // guards.
    static std::mutex lock;
    return lock;
}

void RecordUpdateCall(std::string call)
{
    // Taken before All(), so finding the list and appending to it happen under one lock.
    std::lock_guard guard(UpdateCallsLock());
    All().updateCalls.push_back(std::move(call));
}

} // namespace

ICrashReporter& AppServices::CrashReporter()
{
    return All().crashReporter.Get();
}
ISystemEnvVariables& AppServices::SystemEnvVariables()
{
    return All().systemEnvVariables.Get();
}
INativeRuntime& AppServices::NativeRuntime()
{
    return All().nativeRuntime.Get();
}
IDownloadModule& AppServices::Download()
{
    return All().download.Get();
}
ILauncher& AppServices::Launcher()
{
    return All().launcher.Get();
}
IGameClient& AppServices::Client()
{
    return All().client.Get();
}
IManagers& AppServices::Managers()
{
    return All().managers.Get();
}
IChannelSDK& AppServices::ChannelSDK()
{
    return All().channelSDK.Get();
}
IScriptModule& AppServices::Script()
{
    static NoScriptModule missing;
    // Asks the lookup and not the script field of Services, which only owns the module.
    IScriptModule* current = IScriptModule::Current();
    return current != nullptr ? *current : missing;
}
IGUIWindows& AppServices::GUIWindows()
{
    return All().guiWindows.Get();
}
std::vector<std::string> AppServices::UpdateCalls()
{
    // The list is copied while the guard is held, so the caller's copy does not change when
    // further calls are recorded.
    std::lock_guard guard(UpdateCallsLock());
    return All().updateCalls;
}

IUpdateManager& AppServices::UpdateManager()
{
    return All().updateManager.Get();
}
IFileIO& AppServices::FileIO()
{
    return All().fileIO.Get();
}
IBugReporter& AppServices::BugReporter()
{
    return All().bugReporter.Get();
}
ISplashGuardTimer& AppServices::SplashGuardTimer()
{
    return All().splashGuardTimer.Get();
}
ILoadingState& AppServices::Loading()
{
    return All().loading.Get();
}

void AppServices::Install(std::shared_ptr<ICrashReporter> service)
{
    // A null pointer empties the slot, and the accessor then falls back to its default. The other
    // overloads that fill a slot work the same way.
    All().crashReporter.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<ISystemEnvVariables> service)
{
    All().systemEnvVariables.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<INativeRuntime> service)
{
    All().nativeRuntime.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<IDownloadModule> service)
{
    All().download.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<ILauncher> service)
{
    All().launcher.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<IGameClient> service)
{
    All().client.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<IManagers> service)
{
    All().managers.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<IChannelSDK> service)
{
    All().channelSDK.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<IScriptModule> service)
{
    // Read before the move, which leaves service empty.
    IScriptModule* module = service.get();
    All().script = std::move(service);
    // The lookup captures a plain pointer and does not own the module, so the script field has to
    // hold it for as long as the lookup is in use. A null service passes an empty function instead
    // of a lambda that answers null.
    IScriptModule::SetLookup(module != nullptr ? std::function<IScriptModule*()>([module] { return module; })
                                               : nullptr);
}
void AppServices::Install(std::shared_ptr<IGUIWindows> service)
{
    All().guiWindows.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<IUpdateManager> service)
{
    All().updateManager.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<IFileIO> service)
{
    All().fileIO.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<IBugReporter> service)
{
    All().bugReporter.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<ISplashGuardTimer> service)
{
    All().splashGuardTimer.installed = std::move(service);
}
void AppServices::Install(std::shared_ptr<ILoadingState> service)
{
    All().loading.installed = std::move(service);
}

} // namespace CorvaFramework
