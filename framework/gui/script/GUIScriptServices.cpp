/*
 * Connects window requests made by name to GUIScript and the GUI module. GUIWindows and the two
 * loading hooks hold no window or module themselves: each call looks its target up afresh, so
 * windows may come and go in between. Installing again replaces the service and the hooks, but the
 * Lua binder goes in just once.
 */
#include "framework/gui/script/GUIScriptServices.h"

#include <memory>
#include <string>

#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/script/GUIBindings.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingServices.h"
#include "framework/lua/LuaModule.h"

namespace CorvaFramework
{

namespace
{

class GUIWindows final : public IGUIWindows
{
public:
    bool IsWndVisible(const std::string& name) const override
    {
        const std::shared_ptr<GUIPanel> wnd = GUIScript::GetWnd(name);
        // A name without a window answers false, the same as a hidden window.
        return wnd && wnd->Visible();
    }
    void CloseWnd(const std::string& name) override { GUIScript::CloseWnd(name); }
};

} // namespace

void InstallGUIScriptServices()
{
    AppServices::Install(std::static_pointer_cast<IGUIWindows>(std::make_shared<GUIWindows>()));
    LoadingServices& services = LoadingServices::Current();
    services.OpenWnd = [](const std::string& name, const Boxed& parameter, bool isTop)
    { GUIScript::OpenWnd(name, parameter, isTop); };
    services.LoadWndScript = [](const std::string& name, const Boxed& parameter)
    {
        // The module is asked for at call time; without one the request is dropped.
        if (GUIModule* gui = Modules::GUI())
        {
            gui->LoadScript(name, parameter, false);
        }
    };
    // The binders outlive the class-wide state, so the table is added once for every later state.
    static const bool bound = []
    {
        // Runs as the initialiser of a function-local static, so a second install skips it and
        // BindGUIScriptAPI is not registered twice.
        LuaModule::AddBinder([](Platform::Lua::LuaState& state) { BindGUIScriptAPI(state); });
        return true;
    }();
    (void)bound;
}

} // namespace CorvaFramework
