#pragma once
// The GUI's face to the window scripts (the Lua table "GUI", registered by GUIScriptAPIBinding) and to
// native callers: windows, UI messages, screen points and the members and tree of elements. Operations
// that work on an element do nothing for a null one, and their getters answer 0, false, null, the zero
// vector or opaque white. Creators and window operations have no such guard. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/gui/UIElement.h"
#include "framework/message/MessageIds.h"
#include "platform/engine/math/Color.h"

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

    // ---- windows, messages and screen points -----------------------------------------------------
    static ElementPtr Get(const std::string& path);
    static PanelPtr GetWnd(const std::string& name);
    static bool HasWnd(const std::string& name);
    static ElementPtr GetByGuid(const std::optional<std::string>& guid);
    static void Destroy(const ElementPtr& obj);
    static void Destroy(const std::string& path);
    static void DestroyWnd(const std::string& key);
    static void CloseWnd(const std::string& key);
    static void OpenWnd(const std::string& scriptName, const Boxed& parameter = Boxed(), bool isTop = true);
    static void OpenWndInTop(const std::string& scriptName, const Boxed& parameter = Boxed());
    static void LoadScript(const std::string& callscriptName, const std::string& callFun,
                           const std::string& scriptName, const Boxed& parameter = Boxed());
    static void RegisterUIMessage(UM msgType, const std::string& script, const std::string& method);
    static void UnRegisterUIMessage(UM msgType, const std::string& script, const std::string& method);
    static void SendUIMessage(UM msgType, const Args* parameter);
    static void SendUIMessageToScript(UM msgType, const std::string& scriptName, const Args* parameter);
    static void SendUIMessageToMethod(UM msgType, const std::string& scriptName,
                                      const std::string& methodName, const Args* parameter);
    static void EnableEvent(bool bIsEnable);
    static void SetCameraLayer(eLayer layer);
    static int32_t GetSpriteResKey(const std::string& spriteKey);
    static Vector3 GetScreenPoint(const ElementPtr& obj);
    static Vector3 GetScreenPointEx(const ElementPtr& obj, const PanelPtr& panel = nullptr);

    // ---- windows ---------------------------------------------------------------------------------
    static PanelPtr CreateWnd(const std::string& key, const std::string& scriptName, int32_t x, int32_t y,
                              eCanvasGroup group = eCanvasGroup::Normal, bool autoDepth = true, int32_t w = 0,
                              int32_t h = 0);
    static void SetIgnoreChild_OnVisible(const PanelPtr& obj, bool value);
    static bool GetIgnoreChild_OnVisible(const PanelPtr& obj);
    static void SetDepth(const PanelPtr& obj, int32_t value);
    static int32_t GetDepth(const PanelPtr& obj);
    static void SetWnd_Auto_Depth_ByVisable(const PanelPtr& obj, bool value);
    static bool GetWnd_Auto_Depth_ByVisable(const PanelPtr& obj);
    static void CreateSafeArea(const PanelPtr& obj);
    static Vector2 GetSafeArea(const PanelPtr& obj);

    // ---- element members -------------------------------------------------------------------------
    static void SetIsRemoveWhenClick(const ElementPtr& obj, bool value);
    static bool GetIsRemoveWhenClick(const ElementPtr& obj);
    static void SetPaddingVertical(const ElementPtr& obj, Vector2 value);
    static Vector2 GetPaddingVertical(const ElementPtr& obj);
    static void SetPaddingHorizontal(const ElementPtr& obj, Vector2 value);
    static Vector2 GetPaddingHorizontal(const ElementPtr& obj);
    static void SetEulerAngles(const ElementPtr& obj, Vector3 value);
    static Vector3 GetEulerAngles(const ElementPtr& obj);
    static void SetVisible(const ElementPtr& obj, bool value);
    static bool GetVisible(const ElementPtr& obj);
    static void SetPositionX(const ElementPtr& obj, int32_t value);
    static int32_t GetPositionX(const ElementPtr& obj);
    static void SetPositionY(const ElementPtr& obj, int32_t value);
    static int32_t GetPositionY(const ElementPtr& obj);
    static void SetScale(const ElementPtr& obj, Vector3 value);
    static Vector3 GetScale(const ElementPtr& obj);
    static void SetWidth(const ElementPtr& obj, int32_t value);
    static int32_t GetWidth(const ElementPtr& obj);
    static void SetHeight(const ElementPtr& obj, int32_t value);
    static int32_t GetHeight(const ElementPtr& obj);
    static void SetDepth(const ElementPtr& obj, int32_t value);
    static int32_t GetDepth(const ElementPtr& obj);
    static void SetLayer(const ElementPtr& obj, eLayer value);
    static eLayer GetLayer(const ElementPtr& obj);
    static void SetPivot(const ElementPtr& obj, UIAroundPivot value);
    static UIAroundPivot GetPivot(const ElementPtr& obj);
    static void SetAnchor(const ElementPtr& obj, UIAnchor value);
    static UIAnchor GetAnchor(const ElementPtr& obj);
    static void SetGroupAlpha(const ElementPtr& obj, float value);
    static float GetGroupAlpha(const ElementPtr& obj);
    static void SetColor(const ElementPtr& obj, Color value);
    static Color GetColor(const ElementPtr& obj);
    static void SetIsRaycastTarget(const ElementPtr& obj, bool value);
    static bool IsRaycastTarget(const ElementPtr& obj);
    static void SetIsOutLine(const ElementPtr& obj, bool value);
    static bool IsOutLine(const ElementPtr& obj);
    static void SetOutLine_Distance(const ElementPtr& obj, float value);
    static float OutLine_Distance(const ElementPtr& obj);
    static void SetOutLine_Color(const ElementPtr& obj, Color value);
    static Color OutLine_Color(const ElementPtr& obj);
    static void SetIsShadow(const ElementPtr& obj, bool value);
    static bool IsShadow(const ElementPtr& obj);
    static void SetShadow_Distance(const ElementPtr& obj, Vector2 value);
    static Vector2 Shadow_Distance(const ElementPtr& obj);
    static void SetShadow_Color(const ElementPtr& obj, Color value);
    static Color Shadow_Color(const ElementPtr& obj);

    // ---- element queries and actions -------------------------------------------------------------
    static std::optional<std::string> GetKey(const ElementPtr& obj);
    static std::optional<std::string> GetGuid(const ElementPtr& obj);
    static bool IsDestroy(const ElementPtr& obj);
    static bool WaitCloseOfFrame(const ElementPtr& obj);
    static ElementPtr GetParentElement(const ElementPtr& obj);
    static bool IsChildren(const ElementPtr& obj, const ElementPtr& child);
    static int32_t GetChildCount(const ElementPtr& obj);
    static ElementPtr GetChildByIndex(const ElementPtr& obj, int32_t index);
    static ElementPtr GetChild(const ElementPtr& obj, const std::string& key, bool recursive = true);
    static ElementPtr GetChildByPath(const ElementPtr& obj, const std::string& path, char separator = '/');
    static Vector3 GetPointByScreenPoint(const ElementPtr& obj, Vector3 point);
    static Vector3 GetPointByWorldPoint(const ElementPtr& obj, Vector3 point);
    static void Rebuild(const ElementPtr& obj);

    GUIScriptAPI() = delete;
};

} // namespace CorvaFramework
