#pragma once
// The launcher's loading mask: a full-screen background with a logo and a tip picture, built from the
// built-in template "UI/LauncherMaskBack" and three pictures of the launcher folder, and, once the GUI
// module exists, a frame-animated loading icon. Opened by the application when the splash ends, closed
// on the game side. Main thread.

#include <memory>
#include <string>

#include "framework/base/CoroutineUtility.h"
#include "framework/base/Singleton.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture2D.h"

namespace Platform::Engine
{
class Canvas;
class Image;
class RawImage;
class SceneObject;
} // namespace Platform::Engine

namespace CorvaGame
{

class LauncherMaskBack : public CorvaFramework::Singleton<LauncherMaskBack>
{
public:
    using Picture = std::shared_ptr<Platform::Engine::Texture2D>;

    static constexpr const char* TemplatePath = "UI/LauncherMaskBack";
    static constexpr const char* BackFile = "Back.png";
    static constexpr const char* TipFile = "Tip.png";
    static constexpr const char* LogoFile = "Logo.png";
    // The loading icon's atlas (also its texture entry), first frame, frame interval and setting key.
    static constexpr int32_t LoadingAtlasKey = 900011;
    static constexpr const char* LoadingFirstFrame = "900010000";
    static constexpr int32_t DefaultFrameMilliseconds = 100;
    static constexpr const char* LoadingAnimKey = "900011";

    LauncherMaskBack() = default;
    ~LauncherMaskBack();
    LauncherMaskBack(const LauncherMaskBack&) = delete;
    LauncherMaskBack& operator=(const LauncherMaskBack&) = delete;

    // Adds the built-in template; the game layer's registration calls it.
    static void InstallTemplate();

    // A second Open while open does nothing (the tip stays).
    void Open(const std::string& tip);
    void Close();
    // Frees everything the mask created.
    void Release();

    bool IsWork() const { return m_IsWork; }
    const std::string& Text() const { return m_TipText; }
    void SetText(const std::string& text) { m_TipText = text; }

    // Shows the atlas's sprite `frameid` on the raw image: its size and its part of the texture. Nothing
    // without the image, the atlas or the sprite.
    static void SetFrameId(Platform::Engine::RawImage* image, const std::string& frameid, int32_t atlasKey);

    // The end of the channel pictures' load: shows the loading icon from the GUI's texture 900011 and
    // animates it over the atlas 900011, while the mask is open.
    void OnChannelTexturesLoaded();

    // What tests and dumps look at.
    const Picture& Wait() const { return m_Wait; }
    const Picture& TipBack() const { return m_TipBack; }
    const Picture& Logo() const { return m_Logo; }
    Platform::Engine::SceneObject* UI() const { return m_UI.Get(); }
    Platform::Engine::RawImage* Loading() const { return m_Loading.Get(); }

private:
    void LoadRes();
    static Picture CreateImage(const std::string& file, const std::string& name);
    Platform::Routine WaitModulesLoading();
    Platform::Routine ShowLoading();
    void StopRoutines();

    bool m_IsWork = false;
    Picture m_Wait;
    Picture m_TipBack;
    Picture m_Logo;
    std::string m_TipText;
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> m_UI;
    Platform::Engine::ObjectRef<Platform::Engine::Canvas> m_UICanvas;
    Platform::Engine::ObjectRef<Platform::Engine::Image> m_UIBack;
    Platform::Engine::ObjectRef<Platform::Engine::Image> m_UILogo;
    Platform::Engine::ObjectRef<Platform::Engine::Image> m_UITip;
    Platform::Engine::ObjectRef<Platform::Engine::RawImage> m_Loading;
    Platform::Engine::ObjectRef<CorvaFramework::CoroutineUtility> m_Host;
    Platform::RoutineHandle m_WaitRoutine;
    Platform::RoutineHandle m_ShowRoutine;
};

} // namespace CorvaGame
