#pragma once
// The operations of the "GUI" script table (described in GUI.bind) that are more than a member call of
// an element: windows, UI messages, screen points and the element tree. GUI.bind binds the plain
// members straight to the element classes, with the binder's nil guard. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/gui/UIElement.h"
#include "framework/message/MessageIds.h"
#include "platform/engine/math/Color.h"
#include "platform/lua/LuaBoxed.h"

namespace CorvaFramework
{

class GUIPanel;

class GUIScriptAPI
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using PanelPtr = std::shared_ptr<GUIPanel>;
    using Boxed = Platform::Runtime::Boxed;
    using Args = std::vector<Boxed>;
    using Vector2 = Platform::Engine::Vector2;
    using Vector3 = Platform::Engine::Vector3;
    using Color = Platform::Engine::Color;

    // ---- windows and UI messages ---------------------------------------------------------------------
    static ElementPtr GetByGuid(const std::optional<std::string>& guid);
    static void Destroy(const std::string& path);
    static void DestroyWnd(const std::string& key);
    static void CloseWnd(const std::string& key);
    // The open parameter is any script value, handed to the window script as it was sent.
    using ScriptValue = Platform::Lua::ScriptValue;
    static void OpenWnd(const std::string& scriptName, const ScriptValue& parameter = {}, bool isTop = true);
    static void OpenWndInTop(const std::string& scriptName, const ScriptValue& parameter = {});
    static void LoadScript(const std::string& callscriptName, const std::string& callFun,
                           const std::string& scriptName, const ScriptValue& parameter = {});
    static void RegisterUIMessage(UM msgType, const std::string& script, const std::string& method);
    static void UnRegisterUIMessage(UM msgType, const std::string& script, const std::string& method);
    static void SendUIMessage(UM msgType, const Args* parameter);
    static void SendUIMessageToScript(UM msgType, const std::string& scriptName, const Args* parameter);
    static void SendUIMessageToMethod(UM msgType, const std::string& scriptName,
                                      const std::string& methodName, const Args* parameter);
    // The script's forms: a table of arguments, or nil for none.
    static void SendUIMessage(UM msgType, const std::optional<Args>& parameter);
    static void SendUIMessageToScript(UM msgType, const std::string& scriptName,
                                      const std::optional<Args>& parameter);
    static void SendUIMessageToMethod(UM msgType, const std::string& scriptName,
                                      const std::string& methodName, const std::optional<Args>& parameter);
    static void EnableEvent(bool bIsEnable);
    static void SetCameraLayer(eLayer layer);

    // ---- element queries and actions -------------------------------------------------------------
    static bool IsChildren(const ElementPtr& obj, const ElementPtr& child);
    static ElementPtr GetChild(const ElementPtr& obj, const std::string& key, bool recursive = true);
    static ElementPtr GetChildByPath(const ElementPtr& obj, const std::string& path, char separator = '/');

    GUIScriptAPI() = delete;
};

} // namespace CorvaFramework
