#pragma once
// The first screen: a full-screen background with a logo and then a warning notice over it, each
// fading in, staying and fading out, drawn with the engine's immediate-mode drawing; the end handler
// runs once when the warning has faded out. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/AppServices.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Rect.h"

namespace CorvaGame
{

class LauncherSplash : public Platform::Engine::Behaviour, public CorvaFramework::ILauncherSplash
{
public:
    enum class FadeStatus : int32_t
    {
        FadeIn = 0,
        FadeWait = 1,
        FadeOut = 2,
    };
    enum class ControlMode : int32_t
    {
        WaitCommand = 0,
        Auto = 1,
    };

    static constexpr float FadeVale = 0.0132f;
    static constexpr const char* BackFile = "Splash.png";
    static constexpr const char* LogoFile = "SplashLogo.png";
    static constexpr const char* WarningFile = "StandardWarning.png";

    // The live splash, or none.
    static LauncherSplash* Instance();

    float FadeInSpeed = 0.9f;
    float FadeOutSpeed = 0.8f;
    std::unique_ptr<Platform::Engine::Texture2D> SplashLogo;
    std::unique_ptr<Platform::Engine::Texture2D> SplashBack;
    std::unique_ptr<Platform::Engine::Texture2D> StandardWarning;
    // Ends the wait in WaitCommand mode; taken back when it has ended a wait, so each picture waits.
    bool WaitForContinue = false;
    float WaitTime = 1.0f;
    std::function<void()> CallEnd;
    bool EndAutoDestroy = true;
    bool IsExit = false;

    ControlMode Mode() const { return m_Mode; }
    void SetMode(ControlMode mode) { m_Mode = mode; }
    FadeStatus Status() const { return m_Status; }
    void SetStatus(FadeStatus status) { m_Status = status; }
    float Alpha() const { return m_Alpha; }
    uint8_t SplashType() const { return m_SplashType; }
    const Platform::Engine::Rect& BackPos() const { return m_SplashBackPos; }
    const Platform::Engine::Rect& LogoPos() const { return m_SplashLogoPos; }
    const Platform::Engine::Rect& WarningPos() const { return m_SplashWarringPos; }

    // ILauncherSplash
    void SetEndAutoDestroy(bool autoDestroy) override { EndAutoDestroy = autoDestroy; }
    void SetCallEnd(std::function<void()> callEnd) override { CallEnd = std::move(callEnd); }
    // Loads the pictures and lays them out; the logo fades in first.
    void Run() override;
    // Forgets the handler and the instance, frees the pictures and destroys the component (once).
    void Exit() override;

    void CheckEnd();
    void LoadRes();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    void Step();
    // Reads a launcher picture; a file that cannot be read leaves the field as it was.
    void CreateImage(std::unique_ptr<Platform::Engine::Texture2D>& field, const std::string& file,
                     const std::string& name);
    void End();

    FadeStatus m_Status = FadeStatus::FadeIn;
    ControlMode m_Mode = ControlMode::Auto;
    float m_Alpha = 0.0f;
    Platform::Engine::Rect m_SplashBackPos;
    Platform::Engine::Rect m_SplashLogoPos;
    Platform::Engine::Rect m_SplashWarringPos;
    float m_FadeInFinishedTime = 0.0f;
    Platform::Engine::Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    uint8_t m_SplashType = 0;
    bool m_IsDestory = false;
    // Run found no logo: the first frame ends the splash (it could never advance otherwise).
    bool m_EndWithoutLogo = false;
};

} // namespace CorvaGame
