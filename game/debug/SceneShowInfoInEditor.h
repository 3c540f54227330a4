#pragma once
// The developer's panel over the map, drawn with the immediate-mode GUI while enabled: where the own role
// stands, the forbidden tiles marked on screen, and buttons that poke the camera, the scene, GM chat
// commands, effects, the network and web tests. Each button works on its own; one that misses what it
// reads does nothing in that pass. The web tests send nothing while their settings are empty. Main
// thread (web replies are handed back).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"

namespace CorvaFramework
{
class NetTester;
}

namespace CorvaGame
{

class SceneData;

// What the panel pokes in layers it does not see (system settings, the update layer's cipher). An
// empty slot leaves its button doing nothing beyond one log line. Class-wide.
struct SceneShowInfoHooks
{
    // SystemSettingManager.ApplicationQuit.
    std::function<void()> ApplicationQuit;
    // GameSceneManager.SetShowSceneEffect.
    std::function<void(bool show)> SetShowSceneEffect;
    // The area server list's string cipher: the Base64 text of the ciphered plain text.
    std::function<std::string(const std::string& plain)> CryptStFlag;
    // Deciphers a server-list reply and loads it into the server-list table; false with the reason.
    std::function<bool(const std::string& reply, std::string& error, std::string& document)> TakeOEMReply;

    static SceneShowInfoHooks& Current();
};

class SceneShowInfoInEditor : public Platform::Engine::Behaviour
{
public:
    // Settings of the test build, empty by default: nothing is sent while one is empty.
    static constexpr std::string_view WebUrlSetting = "overlay.web.url";
    static constexpr std::string_view TestUserSetting = "overlay.test.user";
    static constexpr std::string_view TestPhoneSetting = "overlay.test.phone";
    static constexpr int32_t ButtonHeight = 40;
    static constexpr std::size_t ReadBufferSize = 1000000;

    SceneShowInfoInEditor();
    ~SceneShowInfoInEditor() override;

    // The live panel; none while there is none.
    static SceneShowInfoInEditor* Instance();
    // Camera size over half the screen height in world units, computed on first use.
    static float CameraSizeScale();
    static double TestZZZZ();
    static int32_t TestNum();

    // The plain text of the server-list test's "stflag" header: the Base64 text of the device's network
    // address, "::::::::", the application id, "," and the platform name.
    static std::string OEMStFlagText();
    // The server-list test's reply on the main thread: logged, deciphered, logged, loaded.
    static void OnOEMReply(const std::string& reply);

    bool ShowTerrainForbid() const { return m_ShowTerrainForbid; }
    const std::string& InputField() const { return m_InputField; }
    // The engine's immediate-mode GUI has no text field: tools and tests set the text here.
    void SetInputField(std::string text) { m_InputField = std::move(text); }
    int32_t TestTimeTimes0() const { return m_TestTimeTimes0; }
    const CorvaFramework::NetTester* NetTester() const { return m_NetTester.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    // Lays the panel's rows out from the top of its scroll view.
    class Rows;

    void DrawLabels(Rows& rows);
    void DrawButtons(Rows& rows);
    void DrawTestButtons(Rows& rows);
    void CheckWindowKeys();
    void CheckHangTest();
    void DrawSceneForbids();

    void OnLogicY(double step);
    void OnTestWebRequest();
    void OnShowAllRoles();
    void OnSwitchEffect();
    void OnRoleEffects(bool particle, bool add);
    void OnTestNet();
    void OnTestOEM();
    void OnReadFileTime();

    bool m_ShowTerrainForbid = false;
    SceneData* m_SceneData = nullptr;
    Platform::Engine::GUIStyle m_TextStyle;
    Platform::Engine::Color m_TextColor{1.0F, 0.0F, 0.0F, 0.6F};
    Platform::Engine::Vector2 m_ScrollPosition;
    std::string m_InputField;
    std::string m_UIName = "OrderConfirmUI";
    bool m_TestHang = false;
    int64_t m_TestTime0 = 0;
    int32_t m_TestTimeTimes0 = 0;
    std::unique_ptr<CorvaFramework::NetTester> m_NetTester;
    float _OneGridPix = 0.0F;
};

} // namespace CorvaGame
