#pragma once
// What window scripts and game code use to open, close and find windows and to pass UI messages between
// window scripts. A window is opened by its script's name: an open one hears GM.ShowWnd again, otherwise
// its script is loaded and its Main called with the parameter, and the script creates the window under
// its own name. Without a GUI module every operation does nothing and answers none. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/LayerModule.h"
#include "framework/message/MessageIds.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class GUIPanel;
class UIElement;

class GUIScript
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using Args = std::vector<Boxed>;
    using Vector3 = Platform::Engine::Vector3;

    // The size scripts lay windows out in when no window is given.
    static constexpr float DefaultWidth = 1280.0f;
    static constexpr float DefaultHeight = 720.0f;

    // ---- forwarded to the GUI module -------------------------------------------------------------
    static std::shared_ptr<UIElement> Get(const std::string& path);
    static std::shared_ptr<GUIPanel> GetWnd(const std::string& name);
    static bool HasWnd(const std::string& name);
    static void Destroy(const std::string& path);
    static void DestroyWnd(const std::string& key);
    static void SetCameraLayer(eLayer layer);
    static void EnableEvent(bool enable);
    static int32_t GetSpriteResKey(const std::string& spriteName);
    static void RegisterUIMessage(UM kind, const std::string& script, const std::string& method);
    static void UnRegisterUIMessage(UM kind, const std::string& script, const std::string& method);
    static void SendUIMessage(UM kind, const Args* arguments);
    static void SendUIMessageToScript(UM kind, const std::string& script, const Args* arguments);
    static void SendUIMessageToMethod(UM kind, const std::string& script, const std::string& method,
                                      const Args* arguments);

    // ---- windows ---------------------------------------------------------------------------------
    // With isTop, a window that exists once the call returns is lifted above the visible windows of its
    // layer (a script whose file is still being read has no window yet and is not lifted).
    static void OpenWnd(const std::string& scriptName, const Boxed& parameter, bool isTop);
    // Opens on top, then keeps the window above every window of its layer while it stays visible.
    static void OpenWndInTop(const std::string& scriptName, const Boxed& parameter);
    // Sends GM.CloseWnd with the key and hides the live window of the key; it stays registered.
    static void CloseWnd(const std::string& key);
    // Loads a script, runs it, then calls "<callScript>.<callFunction>" with the parameter; nothing is
    // called when the load fails.
    static void LoadScript(const std::string& callScriptName, const std::string& callFunction,
                           const std::string& scriptName, const Boxed& parameter);

    // ---- elements --------------------------------------------------------------------------------
    // None for a missing or empty text; a text that is no unsigned 64-bit decimal throws.
    static std::shared_ptr<UIElement> GetByGuid(const std::optional<std::string>& guid);
    // The element's world position through the UI camera, in screen pixels; zero for none.
    static Vector3 GetScreenPoint(const std::shared_ptr<UIElement>& element);
    // The screen point scaled to the window's size (DefaultWidth by DefaultHeight without one), z = 0.
    static Vector3 GetScreenPointEx(const std::shared_ptr<UIElement>& element,
                                    const std::shared_ptr<GUIPanel>& window);

    GUIScript() = delete;
};

} // namespace CorvaFramework
