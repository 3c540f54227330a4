#include "framework/gui/script/GUIServices.h"

#include <optional>
#include <string>

#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/UIEventTypeRegistration.h"
#include "framework/gui/script/GUIScriptServices.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingServices.h"
#include "framework/lua/LuaModule.h"

namespace CorvaFramework
{

void InstallGUIServices()
{
    FrameworkFactory::RegisterModule<GUIModule>("CorvaFramework.GUIModule");
    RegisterUIEventTypes();
    LoadingServices& services = LoadingServices::Current();
    services.HasWindow = [](const std::string& name)
    {
        GUIModule* gui = Modules::GUI();
        return gui != nullptr && gui->GetWnd(name) != nullptr;
    };
    services.HideWnd = [](const std::string& name)
    {
        if (GUIModule* gui = Modules::GUI())
        {
            if (const GUIModule::PanelPtr wnd = gui->GetWnd(name))
            {
                wnd->Visible(false);
            }
        }
    };
    // A script whose window is gone or released counts as having none.
    LuaModule::SetWindowVisibility(
        [](const std::string& scriptName) -> std::optional<bool>
        {
            GUIModule* gui = Modules::GUI();
            if (gui == nullptr)
            {
                return std::nullopt;
            }
            const uint64_t guid = gui->FindWndGUIDByScriptName(scriptName);
            const GUIModule::PanelPtr wnd = guid != 0 ? gui->GetWnd(guid) : nullptr;
            if (!wnd)
            {
                return std::nullopt;
            }
            return wnd->Visible();
        });
    UIElement::SetUICameraSource(
        []() -> Platform::Engine::Camera*
        {
            GUIModule* gui = Modules::GUI();
            if (gui == nullptr)
            {
                return nullptr;
            }
            gui->FitCameraToScreen();
            return gui->Camera();
        });
    InstallGUIScriptServices();
    InstallTextElementServices();
}

} // namespace CorvaFramework
