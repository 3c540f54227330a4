#pragma once
// The GUI's window scripts on a running framework (WindowScriptFixture), the GUI table bound into the
// state. Main.lua defines Log (into LOG) and the functions of the scripts whose own files only stand for
// them; the window scripts under Script/GUIScript are not preloaded, so opening them reads their files.
// The framework messages of windows are recorded as "ShowWnd(name,parameter)" and "CloseWnd(key)".

#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "tests/fixtures/WindowScriptFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest
{

class WindowScriptTest : public WindowScriptFixture
{
protected:
    static constexpr const char* kScriptMain = R"lua(LOG = {}
function Log(text) table.insert(LOG, text) end
function Main() end
function OnLevelWasLoaded() end
PingUI = {}
function PingUI.Ping(par) Log("PingUI.Ping(" .. tostring(par) .. ")") end
function PingUI.Pong(par) Log("PingUI.Pong(" .. tostring(par) .. ")") end
function PingUI.Many(...) Log("PingUI.Many(" .. table.concat({...}, ",") .. ")") end
CallerUI = {}
function CallerUI.Loaded(par) Log("CallerUI.Loaded(" .. tostring(par) .. ")") end
)lua";

    // Creates its window under its own name and listens to TipsClosed.
    static constexpr const char* kShopUI = R"lua(ShopUI = {}
function ShopUI.Main(par)
  Log("ShopUI.Main(" .. tostring(par) .. ")")
  ShopUI.wnd = GUI.CreateWnd("ShopUI", "ShopUI", 0, 0)
  GUI.RegisterUIMessage(UM.TipsClosed, "ShopUI", "OnTips")
end
function ShopUI.OnTips(...) Log("ShopUI.OnTips(" .. table.concat({...}, ",") .. ")") end
function ShopUI.Destroy() Log("ShopUI.Destroy") end
)lua";

    // Creates its window hidden.
    static constexpr const char* kQuietUI = R"lua(QuietUI = {}
function QuietUI.Main(par)
  Log("QuietUI.Main(" .. tostring(par) .. ")")
  GUI.SetVisible(GUI.CreateWnd("QuietUI", "QuietUI", 0, 0), false)
end
)lua";

    // Creates no window; its UI message registration is ignored.
    static constexpr const char* kNoteUI = R"lua(NoteUI = {}
function NoteUI.Main(par)
  Log("NoteUI.Main(" .. tostring(par) .. ")")
  GUI.RegisterUIMessage(UM.TipsClosed, "NoteUI", "OnTips")
end
function NoteUI.OnTips() Log("NoteUI.OnTips") end
)lua";

    // `windows` adds window scripts of a test's own: (name, text), packed under Script/GUIScript.
    void StartScripts(const std::vector<std::pair<std::string, std::string>>& windows = {})
    {
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::InstallGUIServices();
        Scripts scripts = {{"Script/Script/Main.lua", kScriptMain},
                           {"Script/Script/MainMessageCenter.lua", kCenter},
                           {"Script/GUIScript/ShopUI.lua", kShopUI},
                           {"Script/GUIScript/QuietUI.lua", kQuietUI},
                           {"Script/GUIScript/NoteUI.lua", kNoteUI},
                           {"Script/GUIScript/PingUI.lua", "-- defined in Main"}};
        std::vector<std::string> names = {"ShopUI", "QuietUI", "NoteUI", "PingUI"};
        for (const auto& [name, text] : windows)
        {
            scripts.emplace_back("Script/GUIScript/" + name + ".lua", text);
            names.push_back(name);
        }
        StartWithScripts(scripts, names);
        if (HasFatalFailure())
        {
            return;
        }
        CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
        ASSERT_NE(bus, nullptr);
        bus->Register(CorvaGame::GM::ShowWnd, CorvaFramework::OnMessage(this, [this](const auto& message)
                                                                        { Record("ShowWnd", message); }));
        bus->Register(CorvaGame::GM::CloseWnd, CorvaFramework::OnMessage(this, [this](const auto& message)
                                                                         { Record("CloseWnd", message); }));
    }

    // The framework messages delivered so far, after the bus's next delivery.
    std::string Messages()
    {
        Step();
        std::string text;
        for (const std::string& line : m_Messages)
        {
            text += (text.empty() ? "" : " ") + line;
        }
        return text;
    }

    static bool Held(const std::string& name)
    {
        return CorvaFramework::LuaFileManager::Instance().HasFile(name);
    }

    bool WaitForWnd(const std::string& name)
    {
        return RunUntil([&] { return gui->GetWnd(name) != nullptr; }, 30);
    }

private:
    void Record(const char* kind, const CorvaFramework::BaseMessage& message)
    {
        std::string line = std::string(kind) + "(";
        for (int32_t i = 0; i < static_cast<int32_t>(message.Params().Count()); ++i)
        {
            const Platform::Runtime::Boxed& value = message.Get(i);
            line += (i == 0 ? "" : ",") + (value.IsNull() ? std::string("null") : value.ToString());
        }
        m_Messages.push_back(line + ")");
    }

    std::vector<std::string> m_Messages;
};

} // namespace CorvaTest
