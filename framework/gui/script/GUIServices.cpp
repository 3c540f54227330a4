/*
 * Fills callbacks of the loading services, the Lua module, UIElement and the text parser with
 * lambdas that reach into the GUI. None of them captures the module: those that need it ask
 * Modules::GUI() when they run and have an answer for its absence, so they can be set before the
 * module exists.
 */
#include "framework/gui/script/GUIServices.h"

#include <climits>
#include <optional>
#include <string>

#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/UIEventTypeRegistration.h"
#include "framework/gui/script/GUIScriptServices.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingServices.h"
#include "framework/lua/LuaModule.h"
#include "framework/serialization/TextParser.h"
#include "platform/engine/TextLayoutSpacing.h"

namespace CorvaFramework
{

void InstallGUIServices()
{
    FrameworkFactory::RegisterModule<GUIModule>("CorvaFramework.GUIModule");
    RegisterUIEventTypes();
    LoadingServices& services = LoadingServices::Current();
    // Tests existence only: a hidden window counts as well, since its visibility is not asked.
    services.HasWindow = [](const std::string& name)
    {
        GUIModule* gui = Modules::GUI();
        return gui != nullptr && gui->GetWnd(name) != nullptr;
    };
    services.HideWnd = [](const std::string& name)
    {
        if (GUIModule* gui = Modules::GUI())
        {
            // Hides the window without closing it; a name that has no window is passed over.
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
            // Guid 0 means that no window was found, so the second lookup is skipped. A guid whose
            // panel is gone gives a null wnd too, and both end in nullopt. That differs from
            // false, the answer for a window that exists but is hidden.
            const GUIModule::PanelPtr wnd = guid != 0 ? gui->GetWnd(guid) : nullptr;
            if (!wnd)
            {
                return std::nullopt;
            }
            return wnd->Visible();
        });
    LuaModule::SetWindowRegistered(
        [](const std::string& scriptName)
        {
            GUIModule* gui = Modules::GUI();
            return gui != nullptr && gui->WndScriptHas(scriptName);
        });
    UIElement::SetUICameraSource(
        []() -> Platform::Engine::Camera*
        {
            GUIModule* gui = Modules::GUI();
            if (gui == nullptr)
            {
                return nullptr;
            }
            // Fitted on each request before the camera is handed out, so the caller receives it
            // already adjusted.
            gui->FitCameraToScreen();
            return gui->Camera();
        });
    // Inline items of the mark-up take their sprite's size while the GUI module exists.
    TextParser::SetSpriteSizeLookup(
        [](const std::string& spriteName, int32_t& width, int32_t& height)
        {
            if (Modules::GUI() == nullptr)
            {
                return false;
            }
            // INT32_MIN marks a size that was not filled in: if the sprite manager leaves w alone,
            // the lookup fails and the caller's width and height stay as they were. A sprite of 32
            // by 24 overwrites both, passes the test on w and is copied out with true.
            int32_t w = INT32_MIN;
            int32_t h = INT32_MIN;
            GUISpriteManager::Instance().SetSizeBySpriteData(spriteName, w, h);
            if (w == INT32_MIN)
            {
                return false;
            }
            width = w;
            height = h;
            return true;
        });
    TextParser::SetLineSpacingSource([] { return Platform::Engine::TextLayoutSpacing::SpacingY(); });
    InstallGUIScriptServices();
    InstallTextElementServices();
}

} // namespace CorvaFramework
