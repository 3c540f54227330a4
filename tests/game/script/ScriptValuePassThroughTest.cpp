// Script values through the faces that pass them on (message arguments, notifications, window
// parameters, handler keys), with the game's own registration and real LuaJIT: functions, keyed and
// nested tables, userdata and coroutines arrive as the very values sent; nil arrives as null.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/net/NetModule.h"
#include "platform/lua/LuaBoxed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaFramework::UM;
using CorvaGame::NOTIFY;

// SENT holds one value of each kind that a copy would lose; ShopLogic.Keep keeps what it receives.
constexpr const char* kValues = R"lua(
SENT = {
  function() return 7 end,
  {page = 2},
  {tab = {name = "gems", rows = {3, 4}}, 5},
  GUI.CreateWnd("HoldUI", "HoldUI", 0, 0),
  coroutine.create(function() end),
  "text",
  12.5,
  false,
}
SENT_N = 8
function ShopLogic.Keep(...) GOT_N = select("#", ...) GOT = {...} end
-- "true" for each value that arrived as itself, in order.
function Same()
  local same = {}
  for i = 1, SENT_N do same[i] = tostring(rawequal(GOT[i], SENT[i])) end
  return GOT_N .. ": " .. table.concat(same, " ")
end
function Check()
  return tostring(GOT[1]()) .. " " .. GOT[2].page .. " " .. GOT[3].tab.name .. GOT[3].tab.rows[2] .. GOT[3][1] ..
    " " .. GUI.GetKey(GOT[4])
end
-- Enumeration and 64-bit values travel as numbers, so that native handlers can read them.
NUMBERS = {uint64.new("18446744073709551615"), UM.TipsClosed}
function Numbers()
  return tostring(GOT[1] == NUMBERS[1]) .. " " .. type(GOT[2]) .. " " .. tostring(GOT[2])
end
)lua";

// The leading 8 is GOT_N, which Keep takes from select("#"), so a dropped or added argument shows
// even when the values that did arrive are right. The last entry of SENT is false, which rawequal
// tells apart from nil.
constexpr const char* kAllSame = "8: true true true true true true true true";

// The script globals carry the state between separate Lua calls: a test sends from SENT, Keep
// overwrites GOT and GOT_N with what reached it, and a later chunk compares the two sides inside
// the same Lua state.
class ScriptValuePassThroughTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        CorvaFramework::NetModule::RegisterFactory();
        // The chunk in kValues creates a window and assigns into ShopLogic as it loads, so it runs
        // after this step; a fatal failure here returns from SetUp before that.
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        Lua(kValues);
        // Faces that name no script, such as CL.SendMessage, reach Keep through this registration.
        script->RegisterScriptMessage(static_cast<int32_t>(UM::OnScriptRefresh), "ShopLogic", "Keep");
    }
    void TearDown() override
    {
        MessageBoxTest::TearDown();
        // The factory was registered through a static call and does not belong to the fixture
        // object, so it is taken out again by name.
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.NetModule");
    }
};

// The value lists of the message faces: the remaining arguments, or a table of them.
TEST_F(ScriptValuePassThroughTest, MessageArgumentsReachTheHandlerScriptAsThemselves)
{
    // The first three faces take the values as trailing arguments, the last three as one table;
    // both forms must end as the same eight arguments of Keep.
    for (const char* send :
         {"CL.SendMessage(UM.OnScriptRefresh, unpack(SENT, 1, SENT_N))",
          "CL.SendMessageToScript(UM.OnScriptRefresh, 'ShopLogic', unpack(SENT, 1, SENT_N))",
          "CL.SendMessageToScriptEx(UM.OnScriptRefresh, 'ShopLogic', 'Keep', unpack(SENT, 1, SENT_N))",
          "GUI.SendUIMessage(UM.OnScriptRefresh, SENT)",
          "GUI.SendUIMessageToScript(UM.OnScriptRefresh, 'ShopLogic', SENT)",
          "GUI.SendUIMessageToMethod(UM.OnScriptRefresh, 'ShopLogic', 'Keep', SENT)"})
    {
        SCOPED_TRACE(send);
        // Clears the previous round's result. If a face never reached Keep, Same would then fail
        // on a nil GOT instead of passing on old values.
        Lua("GOT, GOT_N = nil, 0");
        ASSERT_EQ(Lua(std::string("return Try(function() ") + send + " end)"), "ok");
        EXPECT_EQ(Lua("return Same()"), kAllSame);
        // Beyond identity, the values must still work: the function returns 7, page is 2, "gems"
        // joins rows[2] = 4 and the entry 5 to gems45, and the window gives its key.
        EXPECT_EQ(Lua("return Check()"), "7 2 gems45 HoldUI");
        std::string numbers = send;
        // Replaces only the first SENT, the table name; the one in SENT_N comes later in the text
        // and is left for the next step.
        numbers.replace(numbers.find("SENT"), 4, "NUMBERS");
        // Only the unpack forms hold this 11-character range. It becomes ", 1, 2" because NUMBERS
        // has two entries; the table forms are sent as they are.
        if (const size_t range = numbers.find(", 1, SENT_N"); range != std::string::npos)
        {
            numbers.replace(range, 11, ", 1, 2");
        }
        ASSERT_EQ(Lua("return Try(function() " + numbers + " end)"), "ok");
        // GOT is not cleared before this second send, but a lost one would still show: GOT[2]
        // would be the table from SENT, not a number.
        EXPECT_EQ(Lua("return Numbers()"), "true number 1000003");
    }
}

// A null argument is pushed as nothing to the handler (the later ones move up), so it arrives as null
// in the list the sender built.
TEST_F(ScriptValuePassThroughTest, NilInTheArgumentsIsNullInTheList)
{
    std::vector<std::vector<std::string>> kinds;
    CorvaFramework::Modules::Message()->Register(
        static_cast<int32_t>(NOTIFY::SubmitForm),
        CorvaFramework::OnMessage(this,
                                  [&kinds](const CorvaFramework::BaseMessage& m)
                                  {
                                      std::vector<std::string> seen;
                                      for (int32_t i = 0; i < static_cast<int32_t>(m.Params().Count()); ++i)
                                      {
                                          // A null gets a word of its own, so its position and the
                                          // list's length can be compared below.
                                          seen.push_back(m.Get(i).IsNull() ? "null" : m.Get(i).ToString());
                                      }
                                      kinds.push_back(seen);
                                  }));
    // The second face takes the id as an integer, hence ToInt(). Nil is sent in first and last
    // position, since a trailing one could be lost from the count.
    ASSERT_EQ(Lua("return Try(function() CL.SendNotify(NOTIFY.SubmitForm, nil, 'b', nil) "
                  "GameGeneralScriptUtility.SendNotify(NOTIFY.SubmitForm:ToInt(), 'a', nil) end)"),
              "ok");
    ASSERT_TRUE(RunUntil([&] { return kinds.size() == 2; }, 10));
    EXPECT_EQ(kinds, (std::vector<std::vector<std::string>>{{"null", "b", "null"}, {"a", "null"}}));

    Lua("GOT, GOT_N = nil, 0");
    ASSERT_EQ(
        Lua("return Try(function() CL.SendMessage(UM.OnScriptRefresh, nil, SENT[1], nil, SENT[2]) end)"),
        "ok");
    // Four arguments were sent and two arrive: SENT[1] moves from place 2 to 1, and SENT[2] from
    // place 4 to 2.
    EXPECT_EQ(
        Lua("return GOT_N .. tostring(rawequal(GOT[1], SENT[1])) .. tostring(rawequal(GOT[2], SENT[2]))"),
        "2truetrue");
    ASSERT_EQ(Lua("return Try(function() GUI.SendUIMessage(UM.OnScriptRefresh, nil) end)"), "ok");
    // GOT_N was 2 after the send before and was not reset, so 0 proves that Keep ran, with no
    // arguments.
    EXPECT_EQ(Lua("return tostring(GOT_N)"), "0");
}

// Notifications carry the values on the bus; a handler that hands them to a script hands over the
// values themselves (both notification faces).
TEST_F(ScriptValuePassThroughTest, NotificationValuesReachABusHandlerAsThemselves)
{
    std::vector<std::vector<CorvaFramework::Boxed>> received;
    CorvaFramework::Modules::Message()->Register(
        static_cast<int32_t>(NOTIFY::SubmitForm),
        CorvaFramework::OnMessage(this,
                                  [&received](const CorvaFramework::BaseMessage& m)
                                  {
                                      std::vector<CorvaFramework::Boxed> values;
                                      for (int32_t i = 0; i < static_cast<int32_t>(m.Params().Count()); ++i)
                                      {
                                          values.push_back(m.Get(i));
                                      }
                                      received.push_back(values);
                                  }));
    for (const char* send :
         {"CL.SendNotify(NOTIFY.SubmitForm, unpack(SENT, 1, SENT_N))",
          "GameGeneralScriptUtility.SendNotify(NOTIFY.SubmitForm:ToInt(), unpack(SENT, 1, SENT_N))"})
    {
        SCOPED_TRACE(send);
        // The wait below looks for exactly one entry, which must be this round's.
        received.clear();
        ASSERT_EQ(Lua(std::string("return Try(function() ") + send + " end)"), "ok");
        ASSERT_TRUE(RunUntil([&] { return received.size() == 1; }, 10));
        Lua("GOT, GOT_N = nil, 0");
        // The list is spread into separate arguments, so GOT_N is 8 and not 1.
        script->CallFunction("ShopLogic.Keep", &received[0]);
        EXPECT_EQ(Lua("return Same()"), kAllSame);
        EXPECT_EQ(Lua("return Check()"), "7 2 gems45 HoldUI");
    }
}

// The single "object" parameters of handlers that scripts call take every kind of value.
TEST_F(ScriptValuePassThroughTest, ObjectParametersTakeEveryKindOfValue)
{
    // BUTTON and INPUT are globals because the calls below run in later chunks, which could not
    // see locals of this one.
    ASSERT_EQ(Lua("return Try(function() local wnd = GUI.CreateWnd('KeepWnd', 'HoldUI', 0, 0) "
                  "BUTTON = GUI.CreateButton('KeepBtn', '', 0, 0, wnd, Transition.None) "
                  "INPUT = GUI.CreateInputField('KeepIn', '', '', 0, 0, wnd, Transition.None) end)"),
              "ok");
    for (const char* call : {"return GUIButton.OnDrag(BUTTON, SENT[i])",
                             "return GUIInputField.OnInputStrLengthLimit(INPUT, SENT[i])"})
    {
        SCOPED_TRACE(call);
        // The call text is placed inside the loop, so its i is the loop variable. The ninth pass
        // reads SENT[9], which is nil, so nil is tried too. A call that raises gives "false"
        // through pcall.
        EXPECT_EQ(Lua(std::string("local r = {} for i = 1, SENT_N + 1 do "
                                  "local ok, v = pcall(function() ") +
                      call + " end) r[i] = tostring(ok and v) end return table.concat(r, ' ')"),
                  "true true true true true true true true true");
    }
}

} // namespace
} // namespace CorvaTest
