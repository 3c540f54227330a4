/*
 * Lets a C++ test drive message boxes and read back what the window scripts did. A Lua chunk or a
 * manager call asks for a box, the manager sends its record to a window script, the script writes
 * to the global LOG, and its Press, Answer or Next function sends the notification that moves the
 * manager on. A subclass calls StartBoxes in its SetUp, after the base SetUp; until then `boxes`
 * and `bubbles` are null. LOG is shared by all the scripts, so Run empties it before a chunk and
 * reads it afterwards.
 */
#pragma once
// The message boxes on a running framework with real LuaJIT and real window scripts
// (WindowScriptFixture): the client kernel holds the managers, the window scripts are packed files read
// on first use, draw the record they are sent (into LOG) and answer through
// GameGeneralScriptUtility.SendNotify, as a button would.

#include "framework/lua/LuaFileManager.h"
#include "framework/message/GameMessageIds.h"
#include "game/GameServices.h"
#include "game/app/Client.h"
#include "game/app/Managers.h"
#include "game/gui/MessageBoxManger.h"
#include "game/gui/MessageBubbleManager.h"
#include "platform/lua/LuaBinder.h"
#include "tests/fixtures/WindowScriptFixture.h"
#include "tests/game/app/PendingServerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest
{

class MessageBoxTest : public WindowScriptFixture
{
protected:
    // Fields appends a bar so that the last field is matched too, and it keeps empty ones: "k||x"
    // gives "k", "" and "x". In an ordinary box's record field 2 is the key and field 3 the text.
    // The record "0" is the order to close; OnBox then forgets its record, so a Press after a
    // close sends nil.
    static constexpr const char* kBoxMain = R"lua(LOG = {}
function Log(text) table.insert(LOG, text) end
-- Runs f and answers the error text, or "ok".
function Try(f, ...)
  local ok, err = pcall(f, ...)
  return ok and "ok" or tostring(err)
end
function Main() end
function OnLevelWasLoaded() end
GM_MessageBox = 10000052
GM_MessageListBox = 10000053
function Fields(record)
  local t = {}
  for f in (record .. "|"):gmatch("(.-)|") do t[#t + 1] = f end
  return t
end
-- The caller of the boxes: the functions its boxes name.
ShopLogic = {}
function ShopLogic.OnOk(record) Log("ShopLogic.OnOk(" .. Fields(record)[2] .. ")") end
function ShopLogic.OnCancel(record) Log("ShopLogic.OnCancel(" .. Fields(record)[2] .. ")") end
function ShopLogic.OnTime(record) Log("ShopLogic.OnTime(" .. Fields(record)[2] .. ")") end
function ShopLogic.OnList() Log("ShopLogic.OnList") end
-- An ordinary box window script; each style's file defines its table through this.
function BoxWindow(name)
  local box = {}
  _G[name] = box
  function box.Main(par)
    Log(name .. ".Main")
    box.wnd = GUI.CreateWnd(name, name, 0, 0)
    TestBus.Listen(GM_MessageBox, name, "OnBox")
  end
  function box.OnBox(record)
    if record == "0" then
      box.record = nil
      GUI.SetVisible(box.wnd, false)
      Log(name .. ".Close")
      return
    end
    box.record = record
    GUI.SetVisible(box.wnd, true)
    local f = Fields(record)
    Log(name .. ".Show(" .. f[2] .. ":" .. f[3] .. ")")
  end
  function box.Press(id) GameGeneralScriptUtility.SendNotify(id, box.record) end
end
)lua";

    // Answer takes the dialogue id from the test and not from the record on show, so a test can
    // send a wrong one.
    static constexpr const char* kServerBox = R"lua(ServerReqMessageBox = {}
function ServerReqMessageBox.Main(par)
  Log("ServerReqMessageBox.Main")
  ServerReqMessageBox.wnd = GUI.CreateWnd("ServerReqMessageBox", "ServerReqMessageBox", 0, 0)
  TestBus.Listen(GM_MessageBox, "ServerReqMessageBox", "OnBox")
end
function ServerReqMessageBox.OnBox(record)
  if record == "0" then Log("ServerReqMessageBox.Close") return end
  local f = Fields(record)
  Log("ServerReqMessageBox.Show(" .. f[1] .. ":" .. f[2] .. ":" .. f[3] .. ")")
end
function ServerReqMessageBox.Answer(id) GameGeneralScriptUtility.SendNotify(10000262, id) end
)lua";

    // The record is stored before the check for "0", so a Next after a close sends "0" and not the
    // last text.
    static constexpr const char* kListBox = R"lua(MessageBoxListUI = {}
function MessageBoxListUI.Main(par)
  Log("MessageBoxListUI.Main")
  TestBus.Listen(GM_MessageListBox, "MessageBoxListUI", "OnList")
end
function MessageBoxListUI.OnList(record)
  MessageBoxListUI.record = record
  if record == "0" then Log("MessageBoxListUI.Close") return end
  Log("MessageBoxListUI.Show(" .. Fields(record)[1] .. ")")
end
function MessageBoxListUI.Next() GameGeneralScriptUtility.SendNotify(10000260, MessageBoxListUI.record) end
function MessageBoxListUI.Pre() GameGeneralScriptUtility.SendNotify(10000261, MessageBoxListUI.record) end
)lua";

    // Starts the framework with the window scripts and the client kernel's managers, started.
    void StartBoxes()
    {
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::InstallGUIServices();
        CorvaGame::RegisterGameServices();
        // Going to the server list stays there: its list download never answers.
        CorvaTest::PendingServerList::Install();
        // The window scripts call TestBus.Listen in their Main, so the binder is added before the
        // scripts are started.
        BindTestBus();
        // ShopLogic has a file of its own, though its table is already defined in Main.lua, so
        // that loading it by name finds something. No file is packed for the Intensive style; the
        // failed-load cases depend on that.
        StartWithScripts(
            {{"Script/Script/Main.lua", kBoxMain},
             {"Script/Script/MainMessageCenter.lua", kCenter},
             {"Script/Script/ShopLogic.lua", "-- defined in Main"},
             {"Script/GUIScript/MessageBoxUIBasic.lua", "BoxWindow('MessageBoxUIBasic')"},
             {"Script/GUIScript/MessageBoxUIOpposite.lua", "BoxWindow('MessageBoxUIOpposite')"},
             {"Script/GUIScript/ServerReqMessageBox.lua", kServerBox},
             {"Script/GUIScript/MessageBoxListUI.lua", kListBox}},
            {"MessageBoxUIBasic", "MessageBoxUIOpposite", "ServerReqMessageBox", "MessageBoxListUI"});
        // A fatal failure inside StartWithScripts returns only from that call, so it has to be
        // checked here before the client is touched.
        if (HasFatalFailure())
        {
            return;
        }

        CorvaGame::Client& client = CorvaGame::Client::Instance();
        client.OnInitialization();
        boxes = CorvaGame::Managers::MessageBox();
        bubbles = CorvaGame::Managers::MessageBubble();
        ASSERT_NE(boxes, nullptr);
        ASSERT_NE(bubbles, nullptr);
        int started = 0;
        for (CorvaGame::IManager* manager :
             {static_cast<CorvaGame::IManager*>(boxes), static_cast<CorvaGame::IManager*>(bubbles)})
        {
            // Start may take several frames, so each manager gets a routine of its own and
            // `started` reaches 2 when both are done. The pointer is captured by copy because the
            // loop variable changes meanwhile.
            CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
                [manager, &started]() -> Platform::Routine
                {
                    co_await manager->Start();
                    ++started;
                });
        }
        ASSERT_TRUE(RunUntil([&] { return started == 2; }, 10));
        client.FSM().EnterCurrent(CorvaGame::GlobalAction::None);
    }

    void TearDown() override
    {
        // SetUp can fail before StartBoxes reaches the client, and then there is none to release.
        if (CorvaGame::Client::Exists())
        {
            CorvaGame::Client::Instance().Release();
        }
        GuiTest::TearDown();
    }

    // Empties LOG, runs the chunk, and answers LOG once it reads `expected` (or after 40 frames), two
    // frames later so that nothing more arrives unseen.
    std::string Run(const std::string& chunk, const std::string& expected)
    {
        Lua("LOG = {}");
        Lua(chunk);
        // The result is not needed: on a mismatch the wait runs out and the actual LOG is
        // returned, so the caller's comparison prints it.
        RunUntil([&] { return LuaLog() == expected; }, 40);
        Step(2);
        return LuaLog();
    }

    // Borrowed from Managers; the fixture does not delete them.
    CorvaGame::MessageBoxManger* boxes = nullptr;
    CorvaGame::MessageBubbleManager* bubbles = nullptr;

private:
    // What window scripts use to hear their script messages; the game's own registration function for
    // scripts arrives with its script API.
    static void Listen(int32_t id, const std::string& scriptName, const std::string& method)
    {
        if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
        {
            lua->RegisterScriptMessage(id, scriptName, method);
        }
    }
    static void BindTestBus()
    {
        // StartBoxes runs for each test, but the binder list outlives a test. The static
        // initializer runs once per process, so the binder is not added again.
        static const bool bound = []
        {
            CorvaFramework::LuaModule::AddBinder(
                [](Platform::Lua::LuaState& state)
                { Platform::Lua::LuaBinder(state).Static("TestBus").Function("Listen", &Listen); });
            return true;
        }();
        (void)bound;
    }
};

} // namespace CorvaTest
