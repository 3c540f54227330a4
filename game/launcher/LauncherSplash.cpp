/*
 * Shows the logo and then the warning by moving one alpha value through fade in, wait and fade
 * out, once for each picture. Update changes the alpha through Step, while OnGUI draws and also
 * makes the changes that depend on a finished fade: into the wait, and from logo to warning. Run
 * must come first, as it loads the pictures and resets the sequence. CheckEnd leads to End, which
 * calls the handler and then, if EndAutoDestroy is set, Exit.
 */
#include "game/launcher/LauncherSplash.h"

#include <algorithm>

#include "framework/base/ClassStatic.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "game/app/LauncherProgress.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/Object.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Engine::Rect;

namespace
{
// A reference that reads as none once the component is gone.
Platform::Engine::ObjectRef<LauncherSplash>& Live()
{
    return CorvaFramework::ClassStatic<Platform::Engine::ObjectRef<LauncherSplash>>();
}

float Now()
{
    return static_cast<float>(Platform::Engine::Time::GameTime());
}
} // namespace

LauncherSplash* LauncherSplash::Instance()
{
    return Live().Get();
}

void LauncherSplash::Awake()
{
    Live() = this;
    Platform::Engine::Object::DontDestroyOnLoad(&GetSceneObject());
}

void LauncherSplash::Start()
{
    // Exit may have run between Awake and Start; a splash that is on its way out must not register
    // again.
    if (!m_IsDestory)
    {
        Live() = this;
    }
}

void LauncherSplash::OnDestroy()
{
    // A newer splash may have registered since; its entry must stay.
    if (Live().Get() == this)
    {
        Live().Reset();
    }
}

void LauncherSplash::LoadRes()
{
    CreateImage(SplashBack, BackFile, "Back");
    CreateImage(SplashLogo, LogoFile, "Logo");
    CreateImage(StandardWarning, WarningFile, "Warning");
}

void LauncherSplash::CreateImage(std::unique_ptr<Platform::Engine::Texture2D>& field, const std::string& file,
                                 const std::string& name)
{
    std::string path;
    CorvaFramework::ContentFileLookup::GetRealPath(file, path, CorvaFramework::PathType::Launcher);
    CorvaFramework::NativeRuntime::ByteArray data;
    if (path.empty() || !CorvaFramework::NativeRuntime::ReadAsset(path, data) || !data)
    {
        return;
    }
    // A picture loaded earlier is reused; otherwise a 1x1 texture is made for LoadImage to fill.
    if (!field)
    {
        field = std::make_unique<Platform::Engine::Texture2D>(1, 1, Platform::Engine::TextureFormat::ARGB4444,
                                                              false, true);
    }
    if (field->LoadImage(data->Bytes()))
    {
        field->Apply();
    }
    else
    {
        CDebug::LogError("LauncherSplash: {0} is not a picture", file);
    }
    field->SetName(name);
}

void LauncherSplash::Run()
{
    LauncherProgress::Report(LauncherProgress::Splash);
    m_SplashType = 0;
    m_Status = FadeStatus::FadeIn;
    IsExit = false;
    m_IsDestory = false;
    LoadRes();
    const float W = static_cast<float>(Platform::Engine::Screen::Width());
    const float H = static_cast<float>(Platform::Engine::Screen::Height());
    m_SplashBackPos = Rect(0.0f, 0.0f, W, H);
    // The end is left to the first Update, so a handler set just after Run is still called.
    m_EndWithoutLogo = !SplashLogo;
    if (SplashLogo)
    {
        // The logo takes 1/2.5 of the screen height and keeps its proportions. On 1920x1080 a
        // 600x300 logo becomes 864x432, placed at (528, 324).
        const float h = H / 2.5f;
        const float w =
            h / (static_cast<float>(SplashLogo->Height()) / static_cast<float>(SplashLogo->Width()));
        m_SplashLogoPos = Rect(W * 0.5f - w * 0.5f, H * 0.5f - h * 0.5f, w, h);
    }
    else
    {
        CDebug::LogWarning("LauncherSplash: no {0} to show; the splash ends", std::string(LogoFile));
    }
    if (StandardWarning)
    {
        // Unlike the logo, the warning keeps its own pixel size and is only centred.
        const float w = static_cast<float>(StandardWarning->Width());
        const float h = static_cast<float>(StandardWarning->Height());
        m_SplashWarringPos = Rect(W * 0.5f - w * 0.5f, H * 0.5f - h * 0.5f, w, h);
    }
}

void LauncherSplash::Update()
{
    if (m_EndWithoutLogo)
    {
        m_EndWithoutLogo = false;
        if (!IsExit)
        {
            End();
        }
        return;
    }
    Step();
}

void LauncherSplash::Step()
{
    switch (m_Status)
    {
    case FadeStatus::FadeOut:
        // The steps count frames, not time: 0.8 * 0.0132 takes 0.01056 off per call, so a full
        // fade out needs about 95 calls.
        m_Alpha -= FadeOutSpeed * FadeVale;
        break;
    case FadeStatus::FadeWait:
        if (m_Mode == ControlMode::Auto)
        {
            if (Now() > m_FadeInFinishedTime + WaitTime)
            {
                m_Status = FadeStatus::FadeOut;
            }
        }
        else if (WaitForContinue)
        {
            WaitForContinue = false;
            m_Status = FadeStatus::FadeOut;
        }
        break;
    case FadeStatus::FadeIn:
        m_Alpha += FadeInSpeed * FadeVale;
        break;
    }
    CheckEnd();
}

void LauncherSplash::OnGUI()
{
    using Platform::Engine::GUI;
    // No logo means no drawing and also no change of status, which is why Update ends such a
    // splash itself.
    if (!SplashLogo)
    {
        return;
    }
    m_Color = GUI::GetColor();
    // The stored alpha can pass 1 by a fraction of a step before it is set back below.
    m_Color.a = std::clamp(m_Alpha, 0.0f, 1.0f);
    GUI::SetColor(m_Color);
    if (SplashBack)
    {
        GUI::DrawTexture(m_SplashBackPos, *SplashBack);
    }
    if (m_SplashType == 0)
    {
        GUI::DrawTexture(m_SplashLogoPos, *SplashLogo);
    }
    else if (StandardWarning)
    {
        GUI::DrawTexture(m_SplashWarringPos, *StandardWarning);
    }
    if (m_Alpha >= 1.0f && m_Status == FadeStatus::FadeIn)
    {
        m_Status = FadeStatus::FadeWait;
        m_FadeInFinishedTime = Now();
        m_Alpha = 1.0f;
        CheckEnd();
    }
    else if (m_Alpha <= 0.0f && m_SplashType == 0 && m_Status == FadeStatus::FadeOut)
    {
        m_Status = FadeStatus::FadeIn;
        m_SplashType = 1;
        m_Alpha = 0.0f;
        // Lifts the alpha to 0.01188 at once. Left at 0, the next CheckEnd would take the warning
        // for faded out and end the splash before it was seen. A FadeInSpeed of 0.75 gives only
        // 0.0099 and would end it here.
        Step();
    }
    else
    {
        CheckEnd();
    }
}

void LauncherSplash::CheckEnd()
{
    if (m_Alpha <= 0.01f && !IsExit && m_SplashType == 1)
    {
        End();
    }
}

void LauncherSplash::End()
{
    // Set before the handler runs, so a CheckEnd reached from it cannot end the splash twice.
    IsExit = true;
    if (CallEnd)
    {
        CDebug::Log(">>> EndAutoDestroy CallEnd");
        // A copy: the handler may run Exit, which forgets the handler.
        const std::function<void()> call = CallEnd;
        call();
    }
    if (EndAutoDestroy)
    {
        CDebug::Log(">>> EndAutoDestroy Exit");
        Exit();
    }
}

void LauncherSplash::Exit()
{
    CallEnd = nullptr;
    if (Live().Get() == this)
    {
        Live().Reset();
    }
    StandardWarning.reset();
    SplashBack.reset();
    SplashLogo.reset();
    // The handler may already have called Exit before End does; the component must be destroyed
    // only once.
    if (!m_IsDestory)
    {
        Platform::Engine::Object::Destroy(this);
    }
    m_IsDestory = true;
}

} // namespace CorvaGame
