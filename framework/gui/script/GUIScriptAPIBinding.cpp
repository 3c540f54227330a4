/*
 * Builds the script side of the GUI interface: enum tables, class identities and the functions of
 * the table named "GUI". BindGUIScriptAPI is the way in; it registers enums and classes first,
 * then hands one table binder to each group of functions in turn, so that they all fill the same
 * table. Functions with a single form are bound directly, while overloads and shorter argument
 * lists are spelled out with casts and lambdas. The string literals are the names scripts use, so
 * changing one changes the script interface even when the C++ name stays.
 */
#include "framework/gui/script/GUIScriptAPIBinding.h"

#include <optional>
#include <string>
#include <vector>

#include "framework/gui/GUIPanel.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "framework/gui/script/GUIScriptAPIControls.h"
#include "framework/gui/script/GUIBindings.h"
#include "framework/gui/script/GUIScriptAPIItemIcon.h"
#include "framework/gui/script/GUIScriptAPILists.h"
#include "framework/gui/script/GUIScriptAPIRawImage.h"
#include "framework/gui/script/GUIScriptAPIRichText.h"
#include "framework/gui/script/GUIScriptAPISlider.h"
#include "framework/gui/script/GUIScriptAPITips.h"
#include "platform/lua/LuaBinder.h"
#include "platform/lua/LuaBoxed.h"
#include "platform/lua/LuaEngineValues.h"

namespace CorvaFramework
{

namespace
{

using Api = GUIScriptAPI;
using ElementPtr = GUIScriptAPI::ElementPtr;
using PanelPtr = GUIScriptAPI::PanelPtr;
using Boxed = GUIScriptAPI::Boxed;
using Args = GUIScriptAPI::Args;
// A script's message arguments: a table, or nil for none.
using ScriptArgs = std::optional<Args>;

// Nil gives a null pointer and an empty table a pointer to an empty list, so the two stay
// distinct. The pointer refers to the vector inside the optional, so the optional has to outlive
// its use; the lambdas below use it only within their own call.
const Args* ArgsOf(const ScriptArgs& args)
{
    return args ? &*args : nullptr;
}

// The lists are written by hand: a new enumerator is not visible to scripts under its name until
// it is added here, and a string that differs from its enumerator would compile without complaint.
void BindEnums(Platform::Lua::LuaBinder& binder)
{
    // SetCameraLayer takes a value of this type, so these names are what a script can pass to it.
    binder.Enum<eLayer>("eLayer", {{"Default", eLayer::Default},
                                   {"TransparentFX", eLayer::TransparentFX},
                                   {"IgnoreRaycast", eLayer::IgnoreRaycast},
                                   {"Water", eLayer::Water},
                                   {"UI", eLayer::UI},
                                   {"Movie", eLayer::Movie},
                                   {"PlayerSelf", eLayer::PlayerSelf},
                                   {"Player", eLayer::Player},
                                   {"Role", eLayer::Role},
                                   {"Scene", eLayer::Scene},
                                   {"RoleImage", eLayer::RoleImage},
                                   {"RoleImage2", eLayer::RoleImage2},
                                   {"RoleImage3", eLayer::RoleImage3},
                                   {"RoleImage4", eLayer::RoleImage4}});
    // Shares its nine names with UIAroundPivot below, but the two are separate C++ types and are
    // registered separately; a change to one doesn't reach the other.
    binder.Enum<UIAnchor>("UIAnchor", {{"TopLeft", UIAnchor::TopLeft},
                                       {"Top", UIAnchor::Top},
                                       {"TopRight", UIAnchor::TopRight},
                                       {"Left", UIAnchor::Left},
                                       {"Center", UIAnchor::Center},
                                       {"Right", UIAnchor::Right},
                                       {"BottomLeft", UIAnchor::BottomLeft},
                                       {"Bottom", UIAnchor::Bottom},
                                       {"BottomRight", UIAnchor::BottomRight}});
    binder.Enum<UIAroundPivot>("UIAroundPivot", {{"TopLeft", UIAroundPivot::TopLeft},
                                                 {"Top", UIAroundPivot::Top},
                                                 {"TopRight", UIAroundPivot::TopRight},
                                                 {"Left", UIAroundPivot::Left},
                                                 {"Center", UIAroundPivot::Center},
                                                 {"Right", UIAroundPivot::Right},
                                                 {"BottomLeft", UIAroundPivot::BottomLeft},
                                                 {"Bottom", UIAroundPivot::Bottom},
                                                 {"BottomRight", UIAroundPivot::BottomRight}});
    // The same thirteen names that CanvasGroupDefine::Name returns, so a new layer has to be added
    // there as well as here. The values start below zero and give the depth range: Main is -2, so
    // its depths run from -10000 to -5001, while Top is 3 and covers 15000 to 19999.
    binder.Enum<eCanvasGroup>("eCanvasGroup",
                              {{"Lowest", eCanvasGroup::Lowest},
                               {"FrontOfTheScene", eCanvasGroup::FrontOfTheScene},
                               {"FrontOfTheScene_Extend", eCanvasGroup::FrontOfTheScene_Extend},
                               {"Main", eCanvasGroup::Main},
                               {"Main_Extend", eCanvasGroup::Main_Extend},
                               {"Normal", eCanvasGroup::Normal},
                               {"Normal_Extend", eCanvasGroup::Normal_Extend},
                               {"Movie", eCanvasGroup::Movie},
                               {"Top", eCanvasGroup::Top},
                               {"Tooltip", eCanvasGroup::Tooltip},
                               {"Cursor", eCanvasGroup::Cursor},
                               {"TopMost", eCanvasGroup::TopMost},
                               {"Max", eCanvasGroup::Max}});
    // None and Count are registered like the rest, so scripts can name them too.
    binder.Enum<UCE>("UCE", {{"None", UCE::None},
                             {"PointerEnter", UCE::PointerEnter},
                             {"PointerExit", UCE::PointerExit},
                             {"PointerDown", UCE::PointerDown},
                             {"PointerUp", UCE::PointerUp},
                             {"PointerClick", UCE::PointerClick},
                             {"Drag", UCE::Drag},
                             {"Drop", UCE::Drop},
                             {"Scroll", UCE::Scroll},
                             {"UpdateSelected", UCE::UpdateSelected},
                             {"Select", UCE::Select},
                             {"Deselect", UCE::Deselect},
                             {"Move", UCE::Move},
                             {"InitializePotentialDrag", UCE::InitializePotentialDrag},
                             {"BeginDrag", UCE::BeginDrag},
                             {"EndDrag", UCE::EndDrag},
                             {"Submit", UCE::Submit},
                             {"Cancel", UCE::Cancel},
                             {"EndEdit", UCE::EndEdit},
                             {"Count", UCE::Count}});
    // "CreateFinsh" has to stay spelled this way, as it is the key scripts look up; the same goes
    // for "OnElementCreateFinsh" in the next table.
    binder.Enum<ULE>("ULE", {{"None", ULE::None},
                             {"ValueChange", ULE::ValueChange},
                             {"CreateFinsh", ULE::CreateFinsh},
                             {"InputStrLengthLimit", ULE::InputStrLengthLimit},
                             {"AnimationCallBack", ULE::AnimationCallBack},
                             {"TweenCallBack", ULE::TweenCallBack},
                             {"SliderUnlock", ULE::SliderUnlock},
                             {"Count", ULE::Count}});
    binder.Enum<UM>("UM", {{"None", UM::None},
                           {"OnElementCreateFinsh", UM::OnElementCreateFinsh},
                           {"OnScriptRefresh", UM::OnScriptRefresh},
                           {"OnEnhanceScrollViewSelectStateChange", UM::OnEnhanceScrollViewSelectStateChange},
                           {"TipsClosed", UM::TipsClosed},
                           {"OnCloseNpcDialogUI", UM::OnCloseNpcDialogUI},
                           {"Count", UM::Count}});
}

// Scripts hold elements as opaque objects; the classes only give them their identity.
void BindClasses(Platform::Lua::LuaBinder& binder)
{
    binder.Class<UIElement>("UIElement");
    // Names UIElement as its base, which is registered just before. This relation matters for
    // functions such as SetDepth that have both a window form and an element form.
    binder.Class<GUIPanel, UIElement>("GUIPanel");
    // Each group registers the classes of its own controls. The rich text and item icon groups
    // have no such call here; the item icon group is given the binder later, in its Register.
    GUIScriptAPIControls::BindClasses(binder);
    GUIScriptAPILists::BindClasses(binder);
    GUIScriptAPISlider::BindClasses(binder);
    GUIScriptAPITips::BindClasses(binder);
    GUIScriptAPIRawImage::BindClasses(binder);
}

} // namespace

// Called with the Lua state that is to receive the interface. The binders are locals of this call,
// so registration has to be complete when it returns.
void BindGUIScriptAPI(Platform::Lua::LuaState& state)
{
    Platform::Lua::LuaBinder binder(state);
    BindEnums(binder);
    BindClasses(binder);
    // One table binder serves all the groups below, passed by reference, so their functions share
    // a single set of names. A name added in one group should therefore not already be in use in
    // another.
    Platform::Lua::LuaTableBinder gui = binder.Static("GUI");
    BindGUIWindowsAndElements(gui);
    GUIScriptAPIRichText::Register(gui);
    GUIScriptAPIControls::Register(gui);
    GUIScriptAPISlider::Register(gui);
    GUIScriptAPILists::Register(gui);
    GUIScriptAPITips::Register(gui);
    // Gets the binder besides the table, unlike the other groups, so it can also register things
    // outside the "GUI" table.
    GUIScriptAPIItemIcon::Register(binder, gui);
    GUIScriptAPIRawImage::Register(gui);
    // Works on the state and not on the table binder, and runs after the registrations written out
    // in C++.
    BindGUIDescription(state);
}

// Three ways of binding are used. The template form takes the function itself as a template
// argument, which needs a name with one overload. Casts pick one function out of an overload set.
// Lambdas supply shorter argument lists, because a function pointer carries no default arguments;
// CreateWnd, for instance, has lambdas for four, five, six and seven arguments before its full
// form. When a default in the API changes, the lambdas follow it, but a new parameter may need a
// new lambda.
void BindGUIWindowsAndElements(Platform::Lua::LuaTableBinder& gui)
{
    // Windows, messages and screen points.
    gui.Function<&Api::Get>("Get");
    gui.Function<&Api::GetWnd>("GetWnd");
    gui.Function<&Api::HasWnd>("HasWnd");
    gui.Function<&Api::GetByGuid>("GetByGuid");
    // The bare name is overloaded, so its address has no single type; each cast selects one form,
    // the first for an element and the second for a path string.
    gui.Function("Destroy", static_cast<void (*)(const ElementPtr&)>(&Api::Destroy),
                 static_cast<void (*)(const std::string&)>(&Api::Destroy));
    gui.Function<&Api::DestroyWnd>("DestroyWnd");
    gui.Function<&Api::CloseWnd>("CloseWnd");
    // The three forms take one, two and three arguments. With the name alone the parameter is
    // empty and isTop is true; with two arguments isTop is still true, so a script has to pass all
    // three to make it false.
    gui.Function(
        "OpenWnd", [](const std::string& name) { Api::OpenWnd(name); },
        [](const std::string& name, const Boxed& parameter) { Api::OpenWnd(name, parameter); },
        &Api::OpenWnd);
    // Has no isTop argument, so a single short form is enough beside the full one.
    gui.Function(
        "OpenWndInTop", [](const std::string& name) { Api::OpenWndInTop(name); }, &Api::OpenWndInTop);
    // The first two strings name the calling script and its function, and the third the script to
    // load. The short form leaves the parameter empty.
    gui.Function(
        "LoadScript",
        [](const std::string& caller, const std::string& function, const std::string& name)
        { Api::LoadScript(caller, function, name); },
        &Api::LoadScript);
    gui.Function<&Api::RegisterUIMessage>("RegisterUIMessage");
    gui.Function<&Api::UnRegisterUIMessage>("UnRegisterUIMessage");
    // The lambda takes the table as an optional, so nil is accepted, and passes it on as a
    // pointer. The list belongs to the lambda's argument, so a receiver that wants to keep the
    // values must copy them before the call returns.
    gui.Function("SendUIMessage",
                 [](UM kind, const ScriptArgs& args) { Api::SendUIMessage(kind, ArgsOf(args)); });
    // The same conversion of the arguments, with the name of the target script passed through
    // unchanged.
    gui.Function("SendUIMessageToScript", [](UM kind, const std::string& script, const ScriptArgs& args)
                 { Api::SendUIMessageToScript(kind, script, ArgsOf(args)); });
    // Argument order is message, script, method, then the table; script and method are both
    // strings, so swapping them would not be caught by their types.
    gui.Function("SendUIMessageToMethod",
                 [](UM kind, const std::string& script, const std::string& method, const ScriptArgs& args)
                 { Api::SendUIMessageToMethod(kind, script, method, ArgsOf(args)); });
    gui.Function<&Api::EnableEvent>("EnableEvent");
    gui.Function<&Api::SetCameraLayer>("SetCameraLayer");
    gui.Function<&Api::GetSpriteResKey>("GetSpriteResKey");
    gui.Function<&Api::GetScreenPoint>("GetScreenPoint");
    // The short form takes just the element and leaves the other arguments to the defaults of the
    // API function.
    gui.Function(
        "GetScreenPointEx", [](const ElementPtr& obj) { return Api::GetScreenPointEx(obj); },
        &Api::GetScreenPointEx);

    // Windows.
    gui.Function(
        "CreateWnd",
        [](const std::string& key, const std::string& script, int32_t x, int32_t y)
        { return Api::CreateWnd(key, script, x, y); },
        [](const std::string& key, const std::string& script, int32_t x, int32_t y, eCanvasGroup group)
        { return Api::CreateWnd(key, script, x, y, group); },
        [](const std::string& key, const std::string& script, int32_t x, int32_t y, eCanvasGroup group,
           bool autoDepth) { return Api::CreateWnd(key, script, x, y, group, autoDepth); },
        [](const std::string& key, const std::string& script, int32_t x, int32_t y, eCanvasGroup group,
           bool autoDepth, int32_t w) { return Api::CreateWnd(key, script, x, y, group, autoDepth, w); },
        &Api::CreateWnd);
    gui.Function<&Api::SetIgnoreChild_OnVisible>("SetIgnoreChild_OnVisible");
    gui.Function<&Api::GetIgnoreChild_OnVisible>("GetIgnoreChild_OnVisible");
    // The window's form first; both reach the same virtual depth.
    gui.Function("SetDepth", static_cast<void (*)(const PanelPtr&, int32_t)>(&Api::SetDepth),
                 static_cast<void (*)(const ElementPtr&, int32_t)>(&Api::SetDepth));
    // Window form first, as for SetDepth: a window is also an element, so the more specific type
    // has to be tried before the general one. The casts include the return type, because it is
    // part of a function pointer's type.
    gui.Function("GetDepth", static_cast<int32_t (*)(const PanelPtr&)>(&Api::GetDepth),
                 static_cast<int32_t (*)(const ElementPtr&)>(&Api::GetDepth));
    // The spelling "Visable" is part of the name scripts call, here and in the getter.
    gui.Function<&Api::SetWnd_Auto_Depth_ByVisable>("SetWnd_Auto_Depth_ByVisable");
    gui.Function<&Api::GetWnd_Auto_Depth_ByVisable>("GetWnd_Auto_Depth_ByVisable");
    gui.Function<&Api::CreateSafeArea>("CreateSafeArea");
    gui.Function<&Api::GetSafeArea>("GetSafeArea");

    // Element members.
    gui.Function<&Api::SetIsRemoveWhenClick>("SetIsRemoveWhenClick");
    gui.Function<&Api::GetIsRemoveWhenClick>("GetIsRemoveWhenClick");
    gui.Function<&Api::SetPaddingVertical>("SetPaddingVertical");
    gui.Function<&Api::GetPaddingVertical>("GetPaddingVertical");
    gui.Function<&Api::SetPaddingHorizontal>("SetPaddingHorizontal");
    gui.Function<&Api::GetPaddingHorizontal>("GetPaddingHorizontal");
    gui.Function<&Api::SetEulerAngles>("SetEulerAngles");
    gui.Function<&Api::GetEulerAngles>("GetEulerAngles");
    gui.Function<&Api::SetVisible>("SetVisible");
    gui.Function<&Api::GetVisible>("GetVisible");
    gui.Function<&Api::SetPositionX>("SetPositionX");
    gui.Function<&Api::GetPositionX>("GetPositionX");
    gui.Function<&Api::SetPositionY>("SetPositionY");
    gui.Function<&Api::GetPositionY>("GetPositionY");
    gui.Function<&Api::SetScale>("SetScale");
    gui.Function<&Api::GetScale>("GetScale");
    gui.Function<&Api::SetWidth>("SetWidth");
    gui.Function<&Api::GetWidth>("GetWidth");
    gui.Function<&Api::SetHeight>("SetHeight");
    gui.Function<&Api::GetHeight>("GetHeight");
    gui.Function<&Api::SetLayer>("SetLayer");
    gui.Function<&Api::GetLayer>("GetLayer");
    gui.Function<&Api::SetPivot>("SetPivot");
    gui.Function<&Api::GetPivot>("GetPivot");
    gui.Function<&Api::SetAnchor>("SetAnchor");
    gui.Function<&Api::GetAnchor>("GetAnchor");
    gui.Function<&Api::SetGroupAlpha>("SetGroupAlpha");
    gui.Function<&Api::GetGroupAlpha>("GetGroupAlpha");
    gui.Function<&Api::SetColor>("SetColor");
    gui.Function<&Api::GetColor>("GetColor");
    // From here to the shadow functions the getters carry no Get prefix: SetIsRaycastTarget pairs
    // with IsRaycastTarget, SetOutLine_Distance with OutLine_Distance. Scripts have to use these
    // names as they stand.
    gui.Function<&Api::SetIsRaycastTarget>("SetIsRaycastTarget");
    gui.Function<&Api::IsRaycastTarget>("IsRaycastTarget");
    gui.Function<&Api::SetIsOutLine>("SetIsOutLine");
    gui.Function<&Api::IsOutLine>("IsOutLine");
    gui.Function<&Api::SetOutLine_Distance>("SetOutLine_Distance");
    gui.Function<&Api::OutLine_Distance>("OutLine_Distance");
    gui.Function<&Api::SetOutLine_Color>("SetOutLine_Color");
    gui.Function<&Api::OutLine_Color>("OutLine_Color");
    gui.Function<&Api::SetIsShadow>("SetIsShadow");
    gui.Function<&Api::IsShadow>("IsShadow");
    gui.Function<&Api::SetShadow_Distance>("SetShadow_Distance");
    gui.Function<&Api::Shadow_Distance>("Shadow_Distance");
    gui.Function<&Api::SetShadow_Color>("SetShadow_Color");
    gui.Function<&Api::Shadow_Color>("Shadow_Color");

    // Element queries and actions.
    gui.Function<&Api::GetKey>("GetKey");
    gui.Function<&Api::GetGuid>("GetGuid");
    gui.Function<&Api::IsDestroy>("IsDestroy");
    gui.Function<&Api::WaitCloseOfFrame>("WaitCloseOfFrame");
    gui.Function<&Api::GetParentElement>("GetParentElement");
    // Takes the presumed parent first and the child second; a null parent gives false.
    gui.Function<&Api::IsChildren>("IsChildren");
    gui.Function<&Api::GetChildCount>("GetChildCount");
    gui.Function<&Api::GetChildByIndex>("GetChildByIndex");
    // Without a third argument the search is recursive, as the default of the API function is
    // true; a script has to pass false to turn that off.
    gui.Function(
        "GetChild", [](const ElementPtr& obj, const std::string& key) { return Api::GetChild(obj, key); },
        &Api::GetChild);
    // The short form uses '/' as the separator. The full form takes the separator as a single
    // char, so a longer string can't serve as one.
    gui.Function(
        "GetChildByPath",
        [](const ElementPtr& obj, const std::string& path) { return Api::GetChildByPath(obj, path); },
        &Api::GetChildByPath);
    gui.Function<&Api::GetPointByScreenPoint>("GetPointByScreenPoint");
    gui.Function<&Api::GetPointByWorldPoint>("GetPointByWorldPoint");
    gui.Function<&Api::Rebuild>("Rebuild");
}

} // namespace CorvaFramework
