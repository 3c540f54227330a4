/*
 * Static calls through which scripts reach the GUI module; those that need it fetch it afresh and
 * test it, since it may not exist. OpenWnd tells a live window to show or loads its script, then
 * can lift the window by the depths of its layer; OpenWndInTop builds on that and adds a temporary
 * depth above the whole layer. CloseWnd only hides, so a later OpenWnd finds the window and takes
 * the message path. The element calls turn a world position into screen pixels and then into
 * window units.
 */
#include "framework/gui/GUIScript.h"

#include <algorithm>

#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

const std::vector<GUIModule::PanelPtr>* LayerList(GUIModule& gui, const GUIPanel& wnd)
{
    // Null for a layer that has no list. The pointer leads into the module's own map, so it is for
    // immediate use and not for keeping.
    const auto layer = gui.Wnds().find(wnd.PanelGroup());
    return layer != gui.Wnds().end() ? &layer->second : nullptr;
}

// Above the highest visible other window of the layer. The search starts at the layer's lowest depth
// (0 for Normal), so a lone window stays inside its layer's range on every layer.
void LiftAboveVisible(GUIModule& gui, GUIPanel& wnd)
{
    int32_t highest = CanvasGroupDefine::GetMinDepth(wnd.PanelGroup());
    if (const auto* list = LayerList(gui, wnd))
    {
        for (const GUIModule::PanelPtr& other : *list)
        {
            // Hidden windows do not count, nor does the window itself, whose old depth would
            // otherwise push it one higher on each opening.
            if (other->Guid() != wnd.Guid() && other->Visible())
            {
                highest = std::max(highest, other->Depth());
            }
        }
    }
    // With a lowest depth of 0, a maximum of 100 and visible windows at 5 and 9, the window gets
    // 10. If the highest equals the maximum, the window shares that depth.
    wnd.Depth(highest < wnd.Max_Depth() ? highest + 1 : highest);
}

} // namespace

std::shared_ptr<UIElement> GUIScript::Get(const std::string& path)
{
    GUIModule* gui = Modules::GUI();
    return gui != nullptr ? gui->Get(path) : nullptr;
}

std::shared_ptr<GUIPanel> GUIScript::GetWnd(const std::string& name)
{
    GUIModule* gui = Modules::GUI();
    return gui != nullptr ? gui->GetWnd(name) : nullptr;
}

bool GUIScript::HasWnd(const std::string& name)
{
    return GetWnd(name) != nullptr;
}

void GUIScript::Destroy(const std::string& path)
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->Destroy(path);
    }
}

void GUIScript::DestroyWnd(const std::string& key)
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->DestroyWnd(key);
    }
}

void GUIScript::SetCameraLayer(eLayer layer)
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->SetCameraLayer(static_cast<int32_t>(layer));
    }
}

void GUIScript::EnableEvent(bool enable)
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->EnableEvent(enable);
    }
}

int32_t GUIScript::GetSpriteResKey(const std::string& spriteName)
{
    return GUISpriteManager::Instance().GetSpriteResKey(spriteName);
}

void GUIScript::RegisterUIMessage(UM kind, const std::string& script, const std::string& method)
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->RegisterUIMessage(kind, script, method);
    }
}

void GUIScript::UnRegisterUIMessage(UM kind, const std::string& script, const std::string& method)
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->UnRegisterUIMessage(kind, script, method);
    }
}

void GUIScript::SendUIMessage(UM kind, const Args* arguments)
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->SendUIMessage(kind, arguments);
    }
}

void GUIScript::SendUIMessageToScript(UM kind, const std::string& script, const Args* arguments)
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->SendUIMessageToScript(kind, script, arguments);
    }
}

void GUIScript::SendUIMessageToMethod(UM kind, const std::string& script, const std::string& method,
                                      const Args* arguments)
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->SendUIMessageToMethod(kind, script, method, arguments);
    }
}

void GUIScript::OpenWnd(const std::string& scriptName, const Boxed& parameter, bool isTop)
{
    GUIModule* gui = Modules::GUI();
    if (gui == nullptr)
    {
        return;
    }
    // A window hidden by CloseWnd still counts here: it gets the message and its script is not
    // loaded a second time.
    if (gui->GetWnd(scriptName))
    {
        if (MessageModule* bus = Modules::Message())
        {
            bus->Send(static_cast<int32_t>(CorvaGame::GM::ShowWnd),
                      std::vector<Boxed>{Boxed(scriptName), parameter});
        }
    }
    else
    {
        gui->LoadScript(scriptName, parameter, false);
    }
    // Only a window that exists now is lifted: a script whose file is still being read has none yet.
    if (isTop)
    {
        // Looked up again, because the message or the load above may have created or destroyed the
        // window.
        if (const GUIModule::PanelPtr wnd = gui->GetWnd(scriptName))
        {
            LiftAboveVisible(*gui, *wnd);
        }
    }
}

void GUIScript::OpenWndInTop(const std::string& scriptName, const Boxed& parameter)
{
    OpenWnd(scriptName, parameter, true);
    GUIModule* gui = Modules::GUI();
    const GUIModule::PanelPtr wnd = gui != nullptr ? gui->GetWnd(scriptName) : nullptr;
    if (!wnd)
    {
        return;
    }
    // Starts from the depth OpenWnd left and, unlike LiftAboveVisible, counts hidden windows too.
    int32_t highest = wnd->Depth();
    if (const auto* list = LayerList(*gui, *wnd))
    {
        for (const GUIModule::PanelPtr& other : *list)
        {
            highest = std::max(highest, other->Depth());
        }
    }
    wnd->IsTempDepth(true);
    // With a highest depth of 10 and a maximum of 100 the result is 13; with a maximum of 13 the
    // test 13 < 13 fails and the result is 11.
    wnd->TempDepth(highest + 3 < wnd->Max_Depth() ? highest + 3 : highest + 1);
}

void GUIScript::CloseWnd(const std::string& key)
{
    GUIModule* gui = Modules::GUI();
    const GUIModule::PanelPtr wnd = gui != nullptr ? gui->GetWnd(key) : nullptr;
    if (!wnd)
    {
        return;
    }
    // The message goes out before the window is hidden. wnd holds its own reference, so the last
    // step still has an object even if a listener has destroyed the window by then.
    if (MessageModule* bus = Modules::Message())
    {
        bus->Send(static_cast<int32_t>(CorvaGame::GM::CloseWnd), std::vector<Boxed>{Boxed(key)});
    }
    wnd->Visible(false);
}

void GUIScript::LoadScript(const std::string& callScriptName, const std::string& callFunction,
                           const std::string& scriptName, const Boxed& parameter)
{
    GUIModule* gui = Modules::GUI();
    if (gui == nullptr)
    {
        return;
    }
    std::string caller = callScriptName;
    // A caller given as a file name loses its ending: "shop.lua" with "Open" becomes "shop.Open".
    if (caller.ends_with(".lua"))
    {
        caller.resize(caller.size() - 4);
    }
    caller += "." + callFunction;
    // The callback may run after this call has returned, so it holds copies of the names and the
    // parameter and asks for the script module again.
    gui->LoadScript(scriptName, parameter, false,
                    [scriptName, caller, parameter](const std::string&, const std::string& error)
                    {
                        LuaModule* script = Modules::Script();
                        if (!error.empty() || script == nullptr)
                        {
                            return;
                        }
                        // The script has to run before the caller's function, which may use what
                        // the script defines.
                        script->LoadScript(scriptName);
                        const LuaModule::Args args{parameter};
                        script->CallFunction(caller, &args);
                    });
}

std::shared_ptr<UIElement> GUIScript::GetByGuid(const std::optional<std::string>& guid)
{
    if (!guid || guid->empty())
    {
        return nullptr;
    }
    // Parsed before the module is fetched, so malformed text throws even when there is no GUI
    // module.
    const uint64_t value = Platform::Runtime::Parse<uint64_t>(*guid);
    GUIModule* gui = Modules::GUI();
    return gui != nullptr ? gui->GetUI(value) : nullptr;
}

GUIScript::Vector3 GUIScript::GetScreenPoint(const std::shared_ptr<UIElement>& element)
{
    GUIModule* gui = Modules::GUI();
    if (!element || gui == nullptr)
    {
        return Vector3::zero();
    }
    // The projection depends on the camera's current settings, so the camera is fitted to the
    // screen before the point is taken.
    gui->FitCameraToScreen();
    Platform::Engine::Camera* camera = gui->Camera();
    return camera != nullptr ? camera->WorldToScreenPoint(element->Position()) : Vector3::zero();
}

GUIScript::Vector3 GUIScript::GetScreenPointEx(const std::shared_ptr<UIElement>& element,
                                               const std::shared_ptr<GUIPanel>& window)
{
    if (!element)
    {
        return Vector3::zero();
    }
    const Vector3 point = GetScreenPoint(element);
    const float width = window ? static_cast<float>(window->Width()) : DefaultWidth;
    const float height = window ? static_cast<float>(window->Height()) : DefaultHeight;
    // Without a window, x = 960 on a screen 1920 wide gives 1280 * 960 / 1920 = 640, the middle in
    // both.
    return {width * point.x / static_cast<float>(Platform::Engine::Screen::Width()),
            height * point.y / static_cast<float>(Platform::Engine::Screen::Height()), 0.0f};
}

} // namespace CorvaFramework
