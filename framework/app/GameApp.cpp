#include "framework/app/GameApp.h"

#include <exception>

#include "framework/app/GameAppHooks.h"
#include "framework/app/LogModule.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/base/TypeName.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/DebugMode.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{
// The exception's type and message; the error line adds the stack where it was caught.
std::string ExceptionText(std::exception_ptr error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return FullTypeName(typeid(e)) + ": " + e.what();
    }
    catch (...)
    {
        return "unknown exception";
    }
}
} // namespace

GameApp::GameApp()
{
    DebugMode::IsOn(); // registers the flag's reset before anything can set it
}

GameApp::~GameApp() = default;

bool GameApp::IsDebugMode()
{
    return DebugMode::IsOn();
}

void GameApp::StartUp()
{
    CDebug::Log(">>> StartUp");
    DebugMode::Set(false);
    m_SplashEnd = false;
    // Only the marker's presence counts; its content is never read.
    const std::string marker = Platform::Engine::Application::PersistentDataPath() + "/" + SpecialDebugMark;
    DebugMode::Set(AppServices::NativeRuntime().Exists(marker));
    ProfilerModule::Instance().MarkUsing();
    AppServices::SystemEnvVariables().Initialization(Platform::Engine::Application::Identifier());
    AppServices::NativeRuntime().Init();
    OpenMaskCamera();
    Initialization();

    ILauncherSplash* splash = AppServices::Launcher().Splash();
    if (splash != nullptr)
    {
        splash->SetEndAutoDestroy(false);
    }
    AppServices::SplashGuardTimer().AddTimer(
        TimeKey, [](int key) { GameApp::Instance().CheckSplashEnd(key); }, SplashGuardSeconds);
    if (splash != nullptr)
    {
        splash->SetCallEnd([] { GameApp::Instance().OnSplashEnd(); });
        splash->Run();
    }
}

void GameApp::OpenMaskCamera()
{
    if (m_MaskCameraObj)
    {
        return;
    }
    using namespace Platform::Engine;
    SceneObject* object = SceneObject::Create("Mask");
    auto* camera = object->GetOrAddComponent<Camera>();
    camera->SetBackgroundColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    camera->SetDepth(-100.0f); // below every other camera
    camera->SetCullingMask(0); // draws no objects
    camera->SetFarClipPlane(1.0f);
    camera->SetUseOcclusionCulling(false);
    camera->SetAllowHDR(false);
    camera->SetAllowMSAA(false);
    m_MaskCameraObj = object;
    m_MaskCamera = camera;
}

void GameApp::CloseMaskCamera()
{
    if (Platform::Engine::SceneObject* object = m_MaskCameraObj.Get())
    {
        m_MaskCamera.Reset();
        Platform::Engine::Object::Destroy(object);
        m_MaskCameraObj.Reset();
    }
}

void GameApp::Initialization()
{
    CDebug::Log(">>> Initialization");
    m_LogHook = Platform::Engine::EngineLog::SubscribeThreaded(&GameApp::OnLogMessageReceived);
    LogModule::Instance().Start();
    StartFrameRoutine();
    AppServices::Download().StartUp();
    ProfilerModule::Instance().Init();
    AppServices::Launcher().InitializeFSM();
    ProfilerModule::Instance().MarkUsing();
}

void GameApp::StartFrameRoutine()
{
    // Set before the start, not after: the first pass runs at once, and a pass that throws there must
    // leave the flag false, or the dead routine would never be replaced and the frame loop would stop.
    m_IsRuning = true;
    if (CoroutineUtility* host = CoroutineUtility::Instance())
    {
        m_IterUpdate = host->StartRoutine(OnUpdate());
    }
}

void GameApp::CheckSplashEnd(int /*key*/)
{
    if (!m_SplashEnd)
    {
        OnSplashEnd();
        CDebug::Log("CheckSplashEnd2");
    }
}

void GameApp::OnSplashEnd()
{
    if (m_SplashEnd)
    {
        return;
    }
    m_SplashEnd = true;
    CDebug::Log(">>> OnSplashEnd");
    ILauncher& launcher = AppServices::Launcher();
    if (ILauncherSplash* splash = launcher.Splash())
    {
        splash->Exit();
    }
    launcher.OpenMaskBack("");
    launcher.EnterSetup();
    ProfilerModule::Instance().MarkUsing();
}

void GameApp::StartUpGame()
{
    m_IsCreated = true;
    CDebug::Log("Start up game");
    AppServices::Managers().LoadArchives();
    CDebug::Log("Enter...");
    AppServices::BugReporter().Enable();
    IScriptModule& script = AppServices::Script();
    script.CallFunction("StartGame");
    script.CallMessageCenterMain();
    ProfilerModule::Instance().MarkUsing();
    AppServices::Launcher().PreLoad([] { AppServices::Client().Start(); });
    AppServices::UpdateManager().MoveTempFolderFile();
}

void GameApp::Update()
{
    if (m_IsRuning)
    {
        return;
    }
    CoroutineUtility* host = CoroutineUtility::Instance();
    if (host == nullptr)
    {
        return;
    }
    host->StopRoutine(m_IterUpdate);
    StartFrameRoutine();
}

Platform::Routine GameApp::OnUpdate()
{
    while (true)
    {
        m_IsRuning = true;
        CDebug::frameCount = static_cast<int32_t>(Platform::Engine::Time::FrameCount());
        LogModule::Instance().Flush();
        if (!m_IsCreated)
        {
            // Until the game starts, updates run every second frame, without a flush of their own.
            co_await Platform::NextFrame{};
        }
        m_IsRuning = true;
        std::exception_ptr failure;
        try
        {
            ProfilerModule::Instance().Update();
            Framework::Instance().Update();
            AppServices::Client().Update();
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        if (failure)
        {
            // The routine ends; the entry behaviour's next Update starts a new one.
            m_IsRuning = false;
            const std::string text = ExceptionText(failure);
            CDebug::LogError(text);
            if (const auto& report = GameAppHooks::Current().UnhandledException)
            {
                report(failure, text, "GameApp.OnUpdate");
            }
            co_return;
        }
        co_await Platform::NextFrame{};
        m_IsRuning = true;
    }
}

void GameApp::OnLogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                   Platform::Engine::LogType type)
{
    // Errors, warnings and plain lines are left out, so the client's own lines never come back here.
    if (type == Platform::Engine::LogType::Assert || type == Platform::Engine::LogType::Exception)
    {
        CDebug::LogError("{0}\n\n{1}", condition, stackTrace);
    }
}

void GameApp::Quit()
{
    AppServices::Managers().NetExitGame();
    AppServices::Client().ExitClient();
    Release();
}

void GameApp::Release()
{
    CloseMaskCamera();
    AppServices::FileIO().CloseCurrentThread();
    AppServices::Download().End();
    AppServices::SystemEnvVariables().Save();
    AppServices::Client().Release();
    Framework::Instance().Release();
    CDebug::Log("Release End");
    LogModule::Instance().Close();
    AppServices::NativeRuntime().Release();
    AppServices::UpdateManager().SaveHasDownloadResourceInfo(true);
}

} // namespace CorvaFramework
