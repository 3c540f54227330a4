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
class GUILoopScrollRect;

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
    // A null name or key names no window: nothing is found, opened, closed or destroyed.
    using Text = std::optional<std::string>;
    static PanelPtr GetWnd(const Text& name);
    static bool HasWnd(const Text& name);
    static void Destroy(const std::string& path);
    static void DestroyWnd(const Text& key);
    static void CloseWnd(const Text& key);
    // The open parameter is any script value, handed to the window script as it was sent.
    using ScriptValue = Platform::Lua::ScriptValue;
    static void OpenWnd(const Text& scriptName, const ScriptValue& parameter = {}, bool isTop = true);
    static void OpenWndInTop(const Text& scriptName, const ScriptValue& parameter = {});
    static void LoadScript(const std::string& callscriptName, const std::string& callFun,
                           const Text& scriptName, const ScriptValue& parameter = {});
    static void RegisterUIMessage(UM msgType, const std::string& script, const std::string& method);
    static void UnRegisterUIMessage(UM msgType, const std::string& script, const std::string& method);
    static void SendUIMessage(UM msgType, const Args* parameter);
    static void SendUIMessageToScript(UM msgType, const std::string& scriptName, const Args* parameter);
    static void SendUIMessageToMethod(UM msgType, const std::string& scriptName,
                                      const std::string& methodName, const Args* parameter);
    // The script's forms: a table of arguments (any script values, handed on as they were sent), or nil
    // for none.
    using ScriptArgs = std::optional<Platform::Lua::ScriptValues>;
    static void SendUIMessage(UM msgType, const ScriptArgs& parameter);
    static void SendUIMessageToScript(UM msgType, const std::string& scriptName, const ScriptArgs& parameter);
    static void SendUIMessageToMethod(UM msgType, const std::string& scriptName,
                                      const std::string& methodName, const ScriptArgs& parameter);
    static void EnableEvent(bool bIsEnable);
    static void SetCameraLayer(eLayer layer);

    // ---- element queries and actions -------------------------------------------------------------
    static bool IsChildren(const ElementPtr& obj, const ElementPtr& child);
    // A null key or path finds no child.
    static ElementPtr GetChild(const ElementPtr& obj, const Text& key, bool recursive = true);
    static ElementPtr GetChildByPath(const ElementPtr& obj, const Text& path, char separator = '/');
    // The pooled cell of that key; none for a null key or a null loop scroll rect.
    static ElementPtr LoopScrollRectGetChildInPool(const std::shared_ptr<GUILoopScrollRect>& obj,
                                                   const Text& key);

    GUIScriptAPI() = delete;
};

} // namespace CorvaFramework
