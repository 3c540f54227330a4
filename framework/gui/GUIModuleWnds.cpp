// The window registry of the GUI module: the indexes by layer, drawing order, key and script name, the
// lookups, and the end of windows (released at once, destroyed in the next per-frame pass).

#include "framework/gui/GUIModule.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>

#include "framework/gui/GUIPanel.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

// A cached window file's load completes at once, inside the call, and the completion runs script: a
// script that loads a window from that window's own completion would recurse natively without end.
// Past this depth the completion is dropped with one script error. Main thread.
constexpr int kMaxScriptReentry = 32;
// Counts the cached completions now nested inside one another. The limit is tested before the
// count rises, so 32 may be nested and the 33rd is dropped.
int g_ScriptReentry = 0;

// The window files whose load failed in this module's run, by name: a script opening one again is
// counted, not read again (each read of a missing file writes the reader's lines). A new module (its
// own root) starts with none. Main thread.
std::set<std::string, std::less<>>& FailedWindows(const GUIModule& gui)
{
    // The Main canvas stands for the module's run. A weak pointer neither keeps an old canvas
    // alive nor mistakes a new one at the same address for it, as a plain pointer could.
    static std::weak_ptr<const GUIPanelGroup> s_root;
    static std::set<std::string, std::less<>> s_names;
    const std::shared_ptr<GUIPanelGroup>& root = gui.GetRootGroup(eCanvasGroup::Main);
    // GetRootGroup throws before the layers are made, so this function needs a started module.
    if (!root || s_root.lock() != root)
    {
        s_names.clear();
        s_root = root;
    }
    return s_names;
}

// Leaves a name that already ends in ".lua" alone, so "Shop" and "Shop.lua" both give "Shop.lua"
// and lead to the same file. The test is case-sensitive.
std::string WithLua(std::string name)
{
    if (!name.ends_with(".lua"))
    {
        name += ".lua";
    }
    return name;
}

// A bare or ".lua" name without its extension.
std::string WithoutLua(std::string name)
{
    if (name.ends_with(".lua"))
    {
        name.resize(name.size() - 4);
    }
    return name;
}

// Shared refusal of WndAdd for a key, script name or guid in use. It never returns, so no index is
// written after it.
[[noreturn]] void ThrowTaken(const std::string& what, const std::string& key)
{
    throw std::invalid_argument("An item with the same key has already been added. " + what + ": " + key);
}

// The two Identity overloads let EraseFirst work both on plain window lists and on the drawing
// order's window and guid pairs.
const GUIPanel* Identity(const GUIModule::PanelPtr& wnd)
{
    return wnd.get();
}

const GUIPanel* Identity(const GUIModule::WndPair& pair)
{
    return pair.first.get();
}

// Matches by address and removes one entry at most. The result tells whether the window was still
// listed, which the removal methods use to destroy it only once.
template <class List, class Item> bool EraseFirst(List& list, const Item* item)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [item](const auto& entry) { return Identity(entry) == item; });
    if (found == list.end())
    {
        return false;
    }
    list.erase(found);
    return true;
}

} // namespace

// The layer decides before the depth: a window in layer 3 at depth 10 gives -1 against one in
// layer 2 at depth 900, and so comes first.
int WndComparer::Compare(const GUIPanel& a, const GUIPanel& b)
{
    const int32_t groupA = static_cast<int32_t>(a.PanelGroup());
    const int32_t groupB = static_cast<int32_t>(b.PanelGroup());
    if (groupA != groupB)
    {
        return groupA > groupB ? -1 : 1;
    }
    const int32_t depthA = a.Depth();
    const int32_t depthB = b.Depth();
    if (depthA != depthB)
    {
        // Compared rather than subtracted, since a difference of two distant depths could
        // overflow.
        return depthA > depthB ? -1 : 1;
    }
    return 0;
}

int GUIModule::CompareWndUIElement(const WndPair& a, const WndPair& b)
{
    return WndComparer::Compare(*a.first, *b.first);
}

void GUIModule::SortWndLists()
{
    // A stable sort keeps windows of equal layer and depth in their present order. WndAdd appends
    // before sorting, so a new window lands behind its equals.
    std::stable_sort(m_WndLists.begin(), m_WndLists.end(),
                     [](const WndPair& a, const WndPair& b) { return CompareWndUIElement(a, b) < 0; });
}

void GUIModule::WndAdd(const PanelPtr& wnd)
{
    if (!wnd)
    {
        throw std::invalid_argument("WndAdd: no window");
    }
    const std::string& key = wnd->Key();
    const std::string scriptName = wnd->ScriptName();
    const eCanvasGroup group = wnd->PanelGroup();
    // Every index is checked before any is written, so a refused window leaves no trace.
    const auto layer = m_Wnds.find(group);
    // The lists are made by CreateRoot, so a window added before the module's start ends here, as
    // does one with a layer outside Lowest to TopMost.
    if (layer == m_Wnds.end())
    {
        throw std::out_of_range("WndAdd: no layer " +
                                Platform::Runtime::ToString(static_cast<int32_t>(group)));
    }
    if (m_WndNames.contains(key))
    {
        ThrowTaken("Key", key);
    }
    if (m_WndScriptFindKey.contains(scriptName) || m_WndScriptFindGUID.contains(scriptName))
    {
        ThrowTaken("Script", scriptName);
    }
    // Refuses both the same window added twice and a different window that carries a guid already
    // listed.
    const bool listed =
        std::any_of(m_WndLists.begin(), m_WndLists.end(),
                    [&](const WndPair& pair) { return pair.first == wnd || pair.second == wnd->Guid(); });
    if (listed)
    {
        ThrowTaken("Guid", Platform::Runtime::ToString(wnd->Guid()));
    }
    // From here the window enters five indexes: its layer, the drawing order, its key, and the
    // script's key and guid. WndRemove undoes four of them; the drawing order is left to
    // OnRemoveWnds and FinishRemoval.
    layer->second.push_back(wnd);
    m_WndLists.emplace_back(wnd, wnd->Guid());
    SortWndLists();
    m_WndNames.emplace(key, wnd);
    m_WndScriptFindKey.emplace(scriptName, key);
    m_WndScriptFindGUID.emplace(scriptName, wnd->Guid());
}

// The caller must hold its own pointer to the window, because the entries erased here drop theirs
// before the window is read again.
void GUIModule::WndRemove(const GUIPanel& wnd)
{
    // Searches every layer instead of the one the window now reports, so the entry is found even
    // if that has changed since WndAdd.
    for (auto& [group, list] : m_Wnds)
    {
        EraseFirst(list, &wnd);
    }
    const auto named = m_WndNames.find(wnd.Key());
    // The key may belong to another window, as when this one was refused by WndAdd for a taken
    // key. The owner's entry must then stay.
    if (named != m_WndNames.end() && named->second.get() == &wnd)
    {
        m_WndNames.erase(named);
    }
    const std::string scriptName = wnd.ScriptName();
    // Only the script's own window drops its messages, never a refused one under a taken name.
    const auto byGuid = m_WndScriptFindGUID.find(scriptName);
    if (byGuid != m_WndScriptFindGUID.end() && byGuid->second == wnd.Guid())
    {
        // Drops the script's messages while the window's entries still stand, then erases the two
        // script indexes together, so that they keep holding the same names.
        UnRegisterScriptAllEvent(scriptName);
        m_WndScriptFindGUID.erase(byGuid);
        m_WndScriptFindKey.erase(scriptName);
    }
}

GUIModule::PanelPtr GUIModule::GetWnd(const std::string& key) const
{
    bool isDestroy = true;
    PanelPtr wnd = GetWndReal(key, isDestroy);
    // A released window stays under its key until it is destroyed, so the flag and not the pointer
    // decides here.
    return isDestroy ? nullptr : wnd;
}

GUIModule::PanelPtr GUIModule::GetWndReal(const std::string& key, bool& isDestroy) const
{
    const auto found = m_WndNames.find(key);
    if (found == m_WndNames.end())
    {
        isDestroy = true;
        return nullptr;
    }
    isDestroy = found->second->IsDestroy();
    return found->second;
}

GUIModule::PanelPtr GUIModule::GetWnd(uint64_t guid) const
{
    // Searches the table of all elements, not the window indexes. The guid of an element that is
    // no window fails the cast and gives none.
    PanelPtr wnd = std::dynamic_pointer_cast<GUIPanel>(GetUI(guid));
    return wnd;
}

std::shared_ptr<UIElement> GUIModule::GetUI(uint64_t guid) const
{
    const UIElement::ElementTable& elements = UIElement::Elements();
    const auto found = elements.find(guid);
    // Released elements can still be in the table, and they count as absent.
    if (found == elements.end() || !found->second || found->second->IsDestroy())
    {
        return nullptr;
    }
    return found->second;
}

std::shared_ptr<UIElement> GUIModule::Get(const std::string& path) const
{
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos)
    {
        return nullptr;
    }
    // Only the first slash splits the path: "Shop/List/Item" looks up window "Shop" and then its
    // child path "List/Item".
    const PanelPtr wnd = GetWnd(path.substr(0, slash));
    if (!wnd)
    {
        return nullptr;
    }
    return wnd->FindChildByPath(path.substr(slash + 1), '/');
}

void GUIModule::Destroy(const std::string& path)
{
    if (path.find('/') == std::string::npos)
    {
        DestroyWnd(path);
        return;
    }
    if (const std::shared_ptr<UIElement> child = Get(path); child && !child->IsDestroy())
    {
        // The child is released and not destroyed here, like a window in DestroyWnd.
        child->Release();
    }
}

void GUIModule::DestroyWnd(const std::string& key)
{
    // Held by value, so the window outlives whatever its script does in OnDestroy. A released
    // window is not found, which makes a later call for it do nothing.
    const PanelPtr wnd = GetWnd(key);
    if (!wnd)
    {
        return;
    }
    const std::string scriptName = FindScriptKeyByWndName(key);
    LuaModule* script = Modules::Script();
    // A list rather than one flag, because the OnDestroy of one window may close another whose own
    // OnDestroy must still run.
    const bool inOnDestroy =
        std::find(m_InOnDestroy.begin(), m_InOnDestroy.end(), wnd.get()) != m_InOnDestroy.end();
    if (!scriptName.empty() && script != nullptr && !inOnDestroy)
    {
        // A script that closes its own window from OnDestroy must not call itself without end.
        m_InOnDestroy.push_back(wnd.get());
        script->CallFunction(false, scriptName + ".OnDestroy");
        std::erase(m_InOnDestroy, wnd.get());
    }
    // Only marks the end. The window keeps its key and script name until OnUpdate finds it
    // released and OnRemoveWnds destroys it, or until FinishRemoval ends it sooner.
    wnd->Release();
}

std::string GUIModule::FindScriptKeyByWndName(const std::string& key) const
{
    if (key.empty())
    {
        return "";
    }
    // The map is keyed by script, so the reverse lookup walks it. WndAdd refuses duplicate keys,
    // so at most one entry matches.
    for (const auto& [scriptName, wndKey] : m_WndScriptFindKey)
    {
        if (wndKey == key)
        {
            return scriptName;
        }
    }
    return "";
}

bool GUIModule::WndScriptHas(const std::string& scriptName) const
{
    return m_WndScriptFindKey.contains(scriptName);
}

std::string GUIModule::FindWndKeyByScriptName(const std::string& scriptName) const
{
    if (scriptName.empty())
    {
        return "";
    }
    const auto found = m_WndScriptFindKey.find(scriptName);
    return found != m_WndScriptFindKey.end() ? found->second : "";
}

uint64_t GUIModule::FindWndGUIDByScriptName(const std::string& scriptName) const
{
    if (scriptName.empty())
    {
        // 0 stands for no window, both for an empty name and for an unknown script.
        return 0;
    }
    const auto found = m_WndScriptFindGUID.find(scriptName);
    return found != m_WndScriptFindGUID.end() ? found->second : 0;
}

void GUIModule::UnRegisterScriptAllEvent(const std::string& scriptName)
{
    if (LuaModule* script = Modules::Script())
    {
        script->UnRegisterScriptAllMessage(scriptName);
    }
}

// Pass a pointer of your own, not a reference to an element of m_WillDeleteds or m_WndLists: both
// lists change before the window is destroyed through it.
bool GUIModule::FinishRemoval(const PanelPtr& wnd)
{
    if (!wnd)
    {
        return false;
    }
    std::erase(m_WillDeleteds, wnd);
    if (!EraseFirst(m_WndLists, wnd.get()))
    {
        return false;
    }
    // Destruction leads to WndRemove, which frees the key and script name. Without it WndAdd would
    // refuse the new window of the same name.
    wnd->Destroy();
    return true;
}

void GUIModule::OnRemoveWnds()
{
    bool removed = false;
    while (!m_WillDeleteds.empty())
    {
        const PanelPtr wnd = m_WillDeleteds.front();
        // Taken off the queue before Destroy runs, so that whatever the destruction does to the
        // queue cannot disturb this entry.
        m_WillDeleteds.pop_front();
        // A window listed twice in one pass, or ended early, is destroyed once.
        if (EraseFirst(m_WndLists, wnd.get()))
        {
            wnd->Destroy();
            removed = true;
        }
    }
    if (removed)
    {
        // Erasing alone keeps the order. The sort reads layers and depths anew, so changes made
        // since the last one take effect.
        SortWndLists();
    }
}

// ---- window scripts -------------------------------------------------------------------------------
// Completions look the module up again: a file can arrive after the module is gone.

void GUIModule::LoadScript(const std::string& scriptName, const Boxed& parameter, bool reload)
{
    // The null completion selects the default one, which ends in OnLoadScript with this parameter.
    LoadScript(scriptName, parameter, reload, nullptr);
}

// Ends in one of four ways: a held file completes inside this call; the same at the depth limit is
// dropped without a completion; a file that failed earlier completes at once with an error;
// anything else goes to the file manager. Callers must therefore expect the completion to run
// before this returns.
void GUIModule::LoadScript(const std::string& scriptName, const Boxed& parameter, bool reload,
                           OnScriptLoadCall completion)
{
    if (!completion)
    {
        // Each load keeps its own parameter: one shared pending slot would hand an earlier window the
        // parameter of a later request while both files are read.
        completion = [parameter](const std::string& script, const std::string& error)
        {
            if (GUIModule* gui = Modules::GUI())
            {
                gui->OnLoadScript(script, error, parameter);
            }
        };
    }
    const std::string file = WithLua(scriptName);
    if (!reload && LuaFileManager::Instance().HasFile(file))
    {
        if (g_ScriptReentry >= kMaxScriptReentry)
        {
            static ReceivedValueLine s_tooDeep;
            s_tooDeep.Error("GUI.LoadScript: {0} is loaded {1} calls deep from its own scripts; the script "
                            "it would run now is not run",
                            LogSafeText(WithoutLua(file), 96), static_cast<int64_t>(g_ScriptReentry));
            return;
        }
        // Counts through its constructor and destructor, so the depth falls again even when the
        // completion throws.
        struct Depth
        {
            Depth() { ++g_ScriptReentry; }
            ~Depth() { --g_ScriptReentry; }
            Depth(const Depth&) = delete;
            Depth& operator=(const Depth&) = delete;
        } depth;
        // An empty error text means success throughout these completions.
        completion(WithoutLua(file), std::string());
        return;
    }
    const std::string bare = WithoutLua(file);
    if (reload)
    {
        // An explicit reload forgets the earlier failure, so the file is really read again.
        FailedWindows(*this).erase(bare);
    }
    else if (FailedWindows(*this).contains(bare))
    {
        // Opened again after its file failed this run: counted, one line a second at most.
        static ReceivedValueLine s_failedAgain;
        s_failedAgain.ErrorFor(std::hash<std::string>{}(bare),
                               "GUI: the window script {0} failed to load in this run and is not read again",
                               LogSafeText(bare, 96));
        // The error text makes OnLoadScript return without running anything.
        completion(bare, "the window script failed to load in this run");
        return;
    }
    LuaFileManager::Instance().Load(
        file,
        [completion = std::move(completion)](const std::string& script, const std::string& error)
        {
            // Looked up here and not captured as this, so a late completion touches no dead
            // module.
            GUIModule* gui = Modules::GUI();
            if (!error.empty() && gui != nullptr)
            {
                // Noted before the completion runs, so a completion that opens the same window
                // again already meets the failure.
                FailedWindows(*gui).insert(LuaFileManager::BareName(script));
            }
            completion(script, error);
        },
        PathType::GUIScript, reload);
}

void GUIModule::OnLoadScript(const std::string& scriptName, const std::string& error, const Boxed& parameter)
{
    LuaModule* script = Modules::Script();
    if (!error.empty() || script == nullptr)
    {
        return;
    }
    // The script has to run first, since that is what defines its Main.
    script->LoadScript(scriptName);
    // Main gets the parameter even when it is null, unlike OnCallFunction, which then passes no
    // argument.
    const LuaModule::Args args{parameter};
    script->CallFunction(scriptName + ".Main", &args);
    // Asked after Main, which may have created or closed the window. A script without a registered
    // window sends no message.
    if (!WndScriptHas(scriptName))
    {
        return;
    }
    const PanelPtr wnd = GetWnd(FindWndKeyByScriptName(scriptName));
    if (wnd && wnd->Visible())
    {
        if (MessageModule* bus = Modules::Message())
        {
            bus->Send(static_cast<int32_t>(CorvaGame::GM::ShowWnd),
                      std::vector<Boxed>{Boxed(scriptName), parameter});
        }
    }
}

void GUIModule::UnLoadScript(const std::string& scriptName)
{
    if (LuaModule* script = Modules::Script())
    {
        // Called before the file is dropped, while the script is still there to clean up. The
        // window itself is not touched here.
        script->CallFunction(scriptName + ".Destroy");
        script->UnLoadFile(scriptName);
    }
}

// A held script is called inside this call. Otherwise checkHas decides: false drops the call
// silently, true loads the file and calls when it arrives.
void GUIModule::CallFunction(const std::string& scriptName, const std::string& functionName,
                             const Boxed& parameter, bool checkHas)
{
    const std::string file = WithLua(scriptName);
    if (LuaFileManager::Instance().HasFile(file))
    {
        OnCallFunction(WithoutLua(file), std::string(), functionName, parameter);
        return;
    }
    if (!checkHas)
    {
        return;
    }
    // The call keeps its own function and parameter: a shared pending pair would let a later call made
    // while this file is read turn this one into a call of the wrong function with the wrong argument.
    LuaFileManager::Instance().Load(
        file,
        [functionName, parameter](const std::string& script, const std::string& error)
        {
            if (GUIModule* gui = Modules::GUI())
            {
                gui->OnCallFunction(script, error, functionName, parameter);
            }
        },
        PathType::GUIScript, true);
}

void GUIModule::OnCallFunction(const std::string& scriptName, const std::string& error,
                               const std::string& functionName, const Boxed& parameter)
{
    LuaModule* script = Modules::Script();
    if (!error.empty() || script == nullptr)
    {
        return;
    }
    try
    {
        // Script "Shop" and function "Refresh" make the full name "Shop.Refresh".
        const std::string funName = scriptName + "." + functionName;
        if (parameter.IsNull())
        {
            script->CallFunction(funName);
        }
        else
        {
            const LuaModule::Args args{parameter};
            script->CallFunction(funName, &args);
        }
    }
    catch (const std::exception& failure)
    {
        // Written first, so that the log names the call to which the error text below belongs.
        CDebug::Log("{0}:{1}", scriptName, functionName);
        CDebug::LogError(std::string(failure.what()));
    }
}

void GUIModule::CallFunctionEx(const std::optional<std::string>& scriptName, const std::string& functionName,
                               bool checkHas, const ScriptArgs* arguments)
{
    if (!scriptName)
    {
        throw std::invalid_argument("CallFunctionEx: no script name");
    }
    const std::string file = WithLua(*scriptName);
    const std::string funName = WithoutLua(file) + "." + functionName;
    // Captures the full name by copy, because the load completion below may use it after this
    // method has returned.
    const auto call = [funName](LuaModule& script, const ScriptArgs* args)
    {
        if (args == nullptr)
        {
            script.CallFunction(funName);
        }
        else
        {
            script.CallFunction(funName, args);
        }
    };
    if (LuaFileManager::Instance().HasFile(file))
    {
        if (LuaModule* script = Modules::Script())
        {
            // The call happens now, so the caller's own arguments can be passed on without a copy.
            call(*script, arguments);
        }
        return;
    }
    if (!checkHas)
    {
        return;
    }
    // The caller's arguments may be gone when the file arrives, so they are copied. An empty
    // optional keeps a null pointer distinct from an empty list.
    std::optional<ScriptArgs> copy = arguments ? std::optional<ScriptArgs>(*arguments) : std::nullopt;
    // Whatever the load's error: running a script that is not held asks for its file once more, and
    // the call then only reports the function as missing.
    LuaFileManager::Instance().Load(
        file,
        [call, copy, bare = WithoutLua(file)](const std::string&, const std::string&)
        {
            if (LuaModule* script = Modules::Script())
            {
                // A script that was not held has to run before its function can be called; the
                // held branch above skips this.
                script->LoadScript(bare);
                call(*script, copy ? &*copy : nullptr);
            }
        },
        PathType::UnKnown, true);
}

void GUIModule::RegisterUIMessage(UM kind, const std::string& script, const std::string& method)
{
    LuaModule* lua = Modules::Script();
    // Ties the registration to a window, so that WndRemove later drops it along with the script's
    // other messages.
    if (lua != nullptr && WndScriptHas(script))
    {
        lua->RegisterScriptMessage(static_cast<int32_t>(kind), script, method);
    }
}

void GUIModule::UnRegisterUIMessage(UM kind, const std::string& script, const std::string& method)
{
    // No check for a window here, so a script can still unregister after its window has gone.
    if (LuaModule* lua = Modules::Script())
    {
        lua->UnRegisterScriptMessage(static_cast<int32_t>(kind), script, method);
    }
}

void GUIModule::SendUIMessage(UM kind, const ScriptArgs* arguments)
{
    if (LuaModule* lua = Modules::Script())
    {
        // Goes out by message number alone, while the two methods below narrow it to one script or
        // to one of its methods. Without a script module the message is dropped silently.
        lua->SendScriptMessage(static_cast<int32_t>(kind), arguments);
    }
}

void GUIModule::SendUIMessageToScript(UM kind, const std::string& script, const ScriptArgs* arguments)
{
    if (LuaModule* lua = Modules::Script())
    {
        lua->SendScriptMessageToScript(static_cast<int32_t>(kind), script, arguments);
    }
}

void GUIModule::SendUIMessageToMethod(UM kind, const std::string& script, const std::string& method,
                                      const ScriptArgs* arguments)
{
    if (LuaModule* lua = Modules::Script())
    {
        lua->SendScriptMessageToMethod(static_cast<int32_t>(kind), script, method, arguments);
    }
}

} // namespace CorvaFramework
