#pragma once
// What an update pass reaches outside the update flow: the update window's script functions, the
// script module's re-require, the GUI and the client's in-memory resources. The default goes to the
// framework's modules and does nothing where a module is missing (a re-require then ends at once);
// tests install their own. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Boxed.h"

namespace CorvaGame
{

class IUpdateHost
{
public:
    using Args = std::vector<Platform::Runtime::Boxed>;

    virtual ~IUpdateHost() = default;
    // False when the function is missing.
    virtual bool CallFunction(const std::string& name, const Args& args) = 0;
    // Forgets the loaded script and, with needRequire, requires it again; `done` once either way.
    virtual void ReRequireScript(const std::string& path, std::function<void()> done, bool needRequire) = 0;
    virtual void CloseWnd(const std::string& name) = 0;
    // Client.ClearResInMemory: the first time a pass fetches anything beyond tables and scripts.
    virtual void ClearResInMemory() = 0;
    // GUIModule.ReLoadDataPool after tables were reloaded.
    virtual void ReLoadGUIDataPool() = 0;

    // What the downloaders reach; the defaults go to the framework and game services.
    // GUIScript.OpenWndInTop without a parameter.
    virtual void OpenWndInTop(const std::string& name);
    // The system message box; `result` once, true for OK.
    virtual void DisplaySystemMessageBox(const std::string& text, std::function<void(bool)> result);
    // The platform's quit.
    virtual void Quit();
    // The local archive's text entries; any thread.
    virtual std::string GetLocalString(const std::string& key);
    virtual void SetLocalString(const std::string& key, const std::string& value);
    // The environment variables and the archives written to their stores.
    virtual void SaveSettingsAndArchives();

    static IUpdateHost& Current();
    // None puts the default back.
    static void Install(std::shared_ptr<IUpdateHost> host);
};

} // namespace CorvaGame
