#include "framework/gui/script/GUIScriptAPI.h"

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"

namespace CorvaFramework
{

// ---- windows, messages and screen points ----------------------------------------------------------

GUIScriptAPI::ElementPtr GUIScriptAPI::Get(const std::string& path)
{
    return GUIScript::Get(path);
}

GUIScriptAPI::PanelPtr GUIScriptAPI::GetWnd(const std::string& name)
{
    return GUIScript::GetWnd(name);
}

bool GUIScriptAPI::HasWnd(const std::string& name)
{
    return GUIScript::HasWnd(name);
}

GUIScriptAPI::ElementPtr GUIScriptAPI::GetByGuid(const std::optional<std::string>& guid)
{
    return GUIScript::GetByGuid(guid);
}

void GUIScriptAPI::Destroy(const ElementPtr& obj)
{
    if (obj)
    {
        obj->Release();
    }
}

void GUIScriptAPI::Destroy(const std::string& path)
{
    GUIScript::Destroy(path);
}

void GUIScriptAPI::DestroyWnd(const std::string& key)
{
    GUIScript::DestroyWnd(key);
}

void GUIScriptAPI::CloseWnd(const std::string& key)
{
    GUIScript::CloseWnd(key);
}

void GUIScriptAPI::OpenWnd(const std::string& scriptName, const Boxed& parameter, bool isTop)
{
    GUIScript::OpenWnd(scriptName, parameter, isTop);
}

void GUIScriptAPI::OpenWndInTop(const std::string& scriptName, const Boxed& parameter)
{
    GUIScript::OpenWndInTop(scriptName, parameter);
}

void GUIScriptAPI::LoadScript(const std::string& callscriptName, const std::string& callFun,
                              const std::string& scriptName, const Boxed& parameter)
{
    GUIScript::LoadScript(callscriptName, callFun, scriptName, parameter);
}

void GUIScriptAPI::RegisterUIMessage(UM msgType, const std::string& script, const std::string& method)
{
    GUIScript::RegisterUIMessage(msgType, script, method);
}

void GUIScriptAPI::UnRegisterUIMessage(UM msgType, const std::string& script, const std::string& method)
{
    GUIScript::UnRegisterUIMessage(msgType, script, method);
}

void GUIScriptAPI::SendUIMessage(UM msgType, const Args* parameter)
{
    GUIScript::SendUIMessage(msgType, parameter);
}

void GUIScriptAPI::SendUIMessageToScript(UM msgType, const std::string& scriptName, const Args* parameter)
{
    GUIScript::SendUIMessageToScript(msgType, scriptName, parameter);
}

void GUIScriptAPI::SendUIMessageToMethod(UM msgType, const std::string& scriptName,
                                         const std::string& methodName, const Args* parameter)
{
    GUIScript::SendUIMessageToMethod(msgType, scriptName, methodName, parameter);
}

void GUIScriptAPI::EnableEvent(bool bIsEnable)
{
    GUIScript::EnableEvent(bIsEnable);
}

void GUIScriptAPI::SetCameraLayer(eLayer layer)
{
    GUIScript::SetCameraLayer(layer);
}

int32_t GUIScriptAPI::GetSpriteResKey(const std::string& spriteKey)
{
    return GUIScript::GetSpriteResKey(spriteKey);
}

GUIScriptAPI::Vector3 GUIScriptAPI::GetScreenPoint(const ElementPtr& obj)
{
    return GUIScript::GetScreenPoint(obj);
}

GUIScriptAPI::Vector3 GUIScriptAPI::GetScreenPointEx(const ElementPtr& obj, const PanelPtr& panel)
{
    return GUIScript::GetScreenPointEx(obj, panel);
}

// ---- windows --------------------------------------------------------------------------------------

GUIScriptAPI::PanelPtr GUIScriptAPI::CreateWnd(const std::string& key, const std::string& scriptName,
                                               int32_t x, int32_t y, eCanvasGroup group, bool autoDepth,
                                               int32_t w, int32_t h)
{
    return GUIPanel::CreateWnd(key, scriptName, x, y, group, autoDepth, w, h);
}

void GUIScriptAPI::SetIgnoreChild_OnVisible(const PanelPtr& obj, bool value)
{
    if (obj)
    {
        obj->IgnoreChild_OnVisible(value);
    }
}

bool GUIScriptAPI::GetIgnoreChild_OnVisible(const PanelPtr& obj)
{
    return obj ? obj->IgnoreChild_OnVisible() : false;
}

void GUIScriptAPI::SetDepth(const PanelPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->Depth(value);
    }
}

int32_t GUIScriptAPI::GetDepth(const PanelPtr& obj)
{
    return obj ? obj->Depth() : 0;
}

void GUIScriptAPI::SetWnd_Auto_Depth_ByVisable(const PanelPtr& obj, bool value)
{
    if (obj)
    {
        obj->Wnd_Auto_Depth_ByVisable(value);
    }
}

bool GUIScriptAPI::GetWnd_Auto_Depth_ByVisable(const PanelPtr& obj)
{
    return obj ? obj->Wnd_Auto_Depth_ByVisable() : false;
}

void GUIScriptAPI::CreateSafeArea(const PanelPtr& obj)
{
    if (obj)
    {
        obj->CreateSafeArea();
    }
}

GUIScriptAPI::Vector2 GUIScriptAPI::GetSafeArea(const PanelPtr& obj)
{
    return obj ? obj->GetSafeArea() : Vector2::zero();
}

// ---- element members ------------------------------------------------------------------------------

void GUIScriptAPI::SetIsRemoveWhenClick(const ElementPtr& obj, bool value)
{
    if (obj)
    {
        obj->IsRemoveWhenClick(value);
    }
}

bool GUIScriptAPI::GetIsRemoveWhenClick(const ElementPtr& obj)
{
    return obj ? obj->IsRemoveWhenClick() : false;
}

void GUIScriptAPI::SetPaddingVertical(const ElementPtr& obj, Vector2 value)
{
    if (obj)
    {
        obj->PaddingVertical(value);
    }
}

GUIScriptAPI::Vector2 GUIScriptAPI::GetPaddingVertical(const ElementPtr& obj)
{
    return obj ? obj->PaddingVertical() : Vector2::zero();
}

void GUIScriptAPI::SetPaddingHorizontal(const ElementPtr& obj, Vector2 value)
{
    if (obj)
    {
        obj->PaddingHorizontal(value);
    }
}

GUIScriptAPI::Vector2 GUIScriptAPI::GetPaddingHorizontal(const ElementPtr& obj)
{
    return obj ? obj->PaddingHorizontal() : Vector2::zero();
}

void GUIScriptAPI::SetEulerAngles(const ElementPtr& obj, Vector3 value)
{
    if (obj)
    {
        obj->EulerAngles(value);
    }
}

GUIScriptAPI::Vector3 GUIScriptAPI::GetEulerAngles(const ElementPtr& obj)
{
    return obj ? obj->EulerAngles() : Vector3::zero();
}

void GUIScriptAPI::SetVisible(const ElementPtr& obj, bool value)
{
    if (obj)
    {
        obj->Visible(value);
    }
}

bool GUIScriptAPI::GetVisible(const ElementPtr& obj)
{
    return obj ? obj->Visible() : false;
}

void GUIScriptAPI::SetPositionX(const ElementPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->X(value);
    }
}

int32_t GUIScriptAPI::GetPositionX(const ElementPtr& obj)
{
    return obj ? obj->X() : 0;
}

void GUIScriptAPI::SetPositionY(const ElementPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->Y(value);
    }
}

int32_t GUIScriptAPI::GetPositionY(const ElementPtr& obj)
{
    return obj ? obj->Y() : 0;
}

void GUIScriptAPI::SetScale(const ElementPtr& obj, Vector3 value)
{
    if (obj)
    {
        obj->Scale(value);
    }
}

GUIScriptAPI::Vector3 GUIScriptAPI::GetScale(const ElementPtr& obj)
{
    return obj ? obj->Scale() : Vector3::zero();
}

void GUIScriptAPI::SetWidth(const ElementPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->Width(value);
    }
}

int32_t GUIScriptAPI::GetWidth(const ElementPtr& obj)
{
    return obj ? obj->Width() : 0;
}

void GUIScriptAPI::SetHeight(const ElementPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->Height(value);
    }
}

int32_t GUIScriptAPI::GetHeight(const ElementPtr& obj)
{
    return obj ? obj->Height() : 0;
}

void GUIScriptAPI::SetDepth(const ElementPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->Depth(value);
    }
}

int32_t GUIScriptAPI::GetDepth(const ElementPtr& obj)
{
    return obj ? obj->Depth() : 0;
}

void GUIScriptAPI::SetLayer(const ElementPtr& obj, eLayer value)
{
    if (obj)
    {
        obj->Layer(value);
    }
}

eLayer GUIScriptAPI::GetLayer(const ElementPtr& obj)
{
    return obj ? obj->Layer() : eLayer::Default;
}

void GUIScriptAPI::SetPivot(const ElementPtr& obj, UIAroundPivot value)
{
    if (obj)
    {
        obj->Pivot(value);
    }
}

UIAroundPivot GUIScriptAPI::GetPivot(const ElementPtr& obj)
{
    return obj ? obj->Pivot() : UIAroundPivot::TopLeft;
}

void GUIScriptAPI::SetAnchor(const ElementPtr& obj, UIAnchor value)
{
    if (obj)
    {
        obj->Anchor(value);
    }
}

UIAnchor GUIScriptAPI::GetAnchor(const ElementPtr& obj)
{
    return obj ? obj->Anchor() : UIAnchor::TopLeft;
}

void GUIScriptAPI::SetGroupAlpha(const ElementPtr& obj, float value)
{
    if (obj)
    {
        obj->GroupAlpha(value);
    }
}

float GUIScriptAPI::GetGroupAlpha(const ElementPtr& obj)
{
    return obj ? obj->GroupAlpha() : 0.0f;
}

void GUIScriptAPI::SetColor(const ElementPtr& obj, Color value)
{
    if (obj)
    {
        obj->Color(value);
    }
}

GUIScriptAPI::Color GUIScriptAPI::GetColor(const ElementPtr& obj)
{
    return obj ? obj->Color() : Color::white();
}

void GUIScriptAPI::SetIsRaycastTarget(const ElementPtr& obj, bool value)
{
    if (obj)
    {
        obj->IsRaycastTarget(value);
    }
}

bool GUIScriptAPI::IsRaycastTarget(const ElementPtr& obj)
{
    return obj ? obj->IsRaycastTarget() : false;
}

void GUIScriptAPI::SetIsOutLine(const ElementPtr& obj, bool value)
{
    if (obj)
    {
        obj->IsOutLine(value);
    }
}

bool GUIScriptAPI::IsOutLine(const ElementPtr& obj)
{
    return obj ? obj->IsOutLine() : false;
}

void GUIScriptAPI::SetOutLine_Distance(const ElementPtr& obj, float value)
{
    if (obj)
    {
        obj->OutLine_Distance(value);
    }
}

float GUIScriptAPI::OutLine_Distance(const ElementPtr& obj)
{
    return obj ? obj->OutLine_Distance() : 0.0f;
}

void GUIScriptAPI::SetOutLine_Color(const ElementPtr& obj, Color value)
{
    if (obj)
    {
        obj->OutLine_Color(value);
    }
}

GUIScriptAPI::Color GUIScriptAPI::OutLine_Color(const ElementPtr& obj)
{
    return obj ? obj->OutLine_Color() : Color::white();
}

void GUIScriptAPI::SetIsShadow(const ElementPtr& obj, bool value)
{
    if (obj)
    {
        obj->IsShadow(value);
    }
}

bool GUIScriptAPI::IsShadow(const ElementPtr& obj)
{
    return obj ? obj->IsShadow() : false;
}

void GUIScriptAPI::SetShadow_Distance(const ElementPtr& obj, Vector2 value)
{
    if (obj)
    {
        obj->Shadow_Distance(value);
    }
}

GUIScriptAPI::Vector2 GUIScriptAPI::Shadow_Distance(const ElementPtr& obj)
{
    return obj ? obj->Shadow_Distance() : Vector2::zero();
}

void GUIScriptAPI::SetShadow_Color(const ElementPtr& obj, Color value)
{
    if (obj)
    {
        obj->Shadow_Color(value);
    }
}

GUIScriptAPI::Color GUIScriptAPI::Shadow_Color(const ElementPtr& obj)
{
    return obj ? obj->Shadow_Color() : Color::white();
}

// ---- element queries and actions ------------------------------------------------------------------

std::optional<std::string> GUIScriptAPI::GetKey(const ElementPtr& obj)
{
    return obj ? std::optional<std::string>(obj->Key()) : std::nullopt;
}

std::optional<std::string> GUIScriptAPI::GetGuid(const ElementPtr& obj)
{
    return obj ? std::optional<std::string>(obj->GetGuid()) : std::nullopt;
}

bool GUIScriptAPI::IsDestroy(const ElementPtr& obj)
{
    return obj ? obj->IsDestroy() : false;
}

bool GUIScriptAPI::WaitCloseOfFrame(const ElementPtr& obj)
{
    return obj ? obj->WaitCloseOfFrame() : false;
}

GUIScriptAPI::ElementPtr GUIScriptAPI::GetParentElement(const ElementPtr& obj)
{
    return obj ? obj->ParentElement() : nullptr;
}

bool GUIScriptAPI::IsChildren(const ElementPtr& obj, const ElementPtr& child)
{
    return obj ? obj->IsChild(child.get()) : false;
}

int32_t GUIScriptAPI::GetChildCount(const ElementPtr& obj)
{
    return obj ? obj->GetChildCount() : 0;
}

GUIScriptAPI::ElementPtr GUIScriptAPI::GetChildByIndex(const ElementPtr& obj, int32_t index)
{
    return obj ? obj->GetChild(index) : nullptr;
}

GUIScriptAPI::ElementPtr GUIScriptAPI::GetChild(const ElementPtr& obj, const std::string& key, bool recursive)
{
    return obj ? obj->FindChild(key, recursive) : nullptr;
}

GUIScriptAPI::ElementPtr GUIScriptAPI::GetChildByPath(const ElementPtr& obj, const std::string& path,
                                                      char separator)
{
    return obj ? obj->FindChildByPath(path, separator) : nullptr;
}

GUIScriptAPI::Vector3 GUIScriptAPI::GetPointByScreenPoint(const ElementPtr& obj, Vector3 point)
{
    return obj ? obj->GetPointByScreenPoint(point) : Vector3::zero();
}

GUIScriptAPI::Vector3 GUIScriptAPI::GetPointByWorldPoint(const ElementPtr& obj, Vector3 point)
{
    return obj ? obj->GetPointByWorldPoint(point) : Vector3::zero();
}

void GUIScriptAPI::Rebuild(const ElementPtr& obj)
{
    if (obj)
    {
        obj->Rebuild();
    }
}

} // namespace CorvaFramework
