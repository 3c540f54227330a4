/*
 * Starts the window driver script and passes window notices on to it through CallDriver. OnStart
 * asks for the load and waits frame by frame until the callback sets one of two flags; only
 * success leads on to BindNotices. m_Bound records that the handlers are on the bus, so OnRelease
 * takes them off only when they were added.
 */
#include "game/app/GUIManager.h"

#include "framework/config/PathType.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "platform/runtime/Format.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

Platform::Routine GUIManager::OnStart()
{
    // Cleared before Load, so a result set by the callback is not wiped and a flag from an earlier
    // start cannot end the wait at once.
    m_MainDriveLoad = false;
    m_DriverFailed = false;
    CorvaFramework::LuaFileManager::Instance().Load(
        std::string(GUIDriverName) + ".lua",
        [this](const std::string& scriptName, const std::string& err) { OnInitMainScirpt(scriptName, err); },
        CorvaFramework::PathType::GUIScript, true);
    // Without its driver no window can open; the start ends rather than holding the client's creation
    // for ever.
    while (!m_MainDriveLoad && !m_DriverFailed)
    {
        co_await Platform::NextFrame{};
    }
    if (m_DriverFailed)
    {
        co_return;
    }
    BindNotices();
    co_await Platform::NextFrame{};
}

void GUIManager::OnInitMainScirpt(const std::string& scriptName, const std::string& err)
{
    if (!err.empty())
    {
        CDebug::LogError("GUIManager: the window driver {0} could not be loaded: {1}", scriptName, err);
        m_DriverFailed = true;
        return;
    }
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    if (lua == nullptr)
    {
        CDebug::LogError("GUIManager: no script module to run the window driver {0}", scriptName);
        m_DriverFailed = true;
        return;
    }
    lua->LoadScript(scriptName);
    // Called before the flag is set, so OnStart goes on to bind the notices only after the call to
    // Main has returned.
    lua->CallFunction(Platform::Runtime::Format("{0}.Main", scriptName));
    m_MainDriveLoad = true;
}

void GUIManager::BindNotices()
{
    CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
    // Without a bus the start still completes, but m_Bound stays false and OnRelease has nothing
    // to undo.
    if (bus == nullptr)
    {
        return;
    }
    bus->Register(NOTIFY::OpenWnd, {this, &GUIManager::OnOpenWnd});
    bus->Register(NOTIFY::CloseWnd, {this, &GUIManager::OnCloseWnd});
    bus->Register(NOTIFY::ScriptRefresh, {this, &GUIManager::OnUIScriptRefresh});
    bus->Register(NOTIFY::WndVisable, {this, &GUIManager::OnWndVisable});
    m_Bound = true;
}

void GUIManager::OnRelease()
{
    CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
    if (bus == nullptr || !m_Bound)
    {
        return;
    }
    // These are the same object and method pairs as in BindNotices; a notice added there needs its
    // line here too, or its handler stays registered after the release.
    bus->UnRegister(NOTIFY::ScriptRefresh, {this, &GUIManager::OnUIScriptRefresh});
    bus->UnRegister(NOTIFY::OpenWnd, {this, &GUIManager::OnOpenWnd});
    bus->UnRegister(NOTIFY::CloseWnd, {this, &GUIManager::OnCloseWnd});
    bus->UnRegister(NOTIFY::WndVisable, {this, &GUIManager::OnWndVisable});
    m_Bound = false;
}

// Without a script module the call is dropped silently. A close notice for a window "Bag" becomes
// GUIDriver.OnCloseWnd with the single argument "Bag".
void GUIManager::CallDriver(const std::string& methodName, const std::vector<Boxed>& parameter)
{
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        lua->CallFunction(std::string(GUIDriverName) + "." + methodName, &parameter);
    }
}

void GUIManager::OnOpenWnd(const BaseMessage& msg)
{
    // The window name is read as a string, while the second argument goes on in its box, whatever
    // type the sender gave it.
    CallDriver("OnOpenWnd", {Boxed(msg.Get<std::string>(0)), msg.Get(1)});
}

void GUIManager::OnCloseWnd(const BaseMessage& msg)
{
    CallDriver("OnCloseWnd", {Boxed(msg.Get<std::string>(0))});
}

void GUIManager::OnWndVisable(const BaseMessage& msg)
{
    // The driver's function is OnVisableWnd, with the words in another order than in the handler's
    // name, so the text cannot be derived from the method.
    CallDriver("OnVisableWnd", {Boxed(msg.Get<std::string>(0)), Boxed(msg.Get<bool>(1))});
}

void GUIManager::OnUIScriptRefresh(const BaseMessage& msg)
{
    CallDriver("OnUIScriptRefresh", {Boxed(msg.Get<std::string>(0)), msg.Get(1)});
}

void GUIManager::OnDestroyWnd(const BaseMessage& msg)
{
    CallDriver("OnDestroyWnd", {Boxed(msg.Get<std::string>(0))});
}

} // namespace CorvaGame
