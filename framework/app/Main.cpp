/*
 * Drives GameApp from the engine's callbacks: Start prepares the surroundings and calls StartUp,
 * Update forwards each frame, and quitting calls Quit. Start and quit act only while the behaviour
 * is enabled and its object active; Update and focus changes have no such test here.
 */
#include "framework/app/Main.h"

#include "framework/app/GameApp.h"
#include "framework/kernel/AppServices.h"
#include "framework/log/CDebug.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/Format.h"

namespace CorvaFramework
{

namespace
{
constexpr int kCrashReportLevelError = 5;

bool IsLive(const Main& main)
{
    return main.Enabled() && main.GetSceneObject().ActiveInHierarchy();
}
} // namespace

void Main::Start()
{
    if (!IsLive(*this))
    {
        return;
    }
    // The count includes this object, so 1 is the normal result.
    const auto count = Platform::Engine::Object::FindObjectsOfType<Main>().size();
    if (count > 1)
    {
        // A second entry behaviour is reported, not refused.
        Platform::Engine::EngineLog::LogError(Platform::Runtime::Format("Main Count = {0}", count));
    }
    // Comes before the splash and StartUp, so that the reporter is already set up when they run.
    SetUpCrashReporter();
    Platform::Engine::Object::DontDestroyOnLoad(&GetSceneObject());
    AppServices::Launcher().AddSplash(GetSceneObject());
    GameApp::Instance().StartUp();
}

void Main::SetUpCrashReporter()
{
    ICrashReporter& reporter = AppServices::CrashReporter();
    reporter.SetDebugMode(false);
    reporter.SetAutoReportLogLevel(kCrashReportLevelError);
    reporter.SetAutoQuitApplication(false);
    reporter.Init();
    reporter.EnableExceptionHandler();
}

void Main::Update()
{
    GameApp::Instance().Update();
}

void Main::OnApplicationFocus(bool focused)
{
    CDebug::Log("OnApplicationFocus : {0}", focused);
    if (focused)
    {
        CDebug::Log("得到焦点，重新进入游戏");
        // Runs on each gain of focus; losing it is only logged.
        AppServices::Managers().NetAutoReEnterGame(true);
    }
}

void Main::OnApplicationQuit()
{
    if (IsLive(*this))
    {
        GameApp::Instance().Quit();
    }
}

} // namespace CorvaFramework
