// Scripts name the kinds of timers as the client's other enumerations: the script module's own state,
// filled by the production registrations, reads TimerEventType by member name and number.
#include "framework/kernel/TimerEventType.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "tests/framework/gui/GuiTestSupport.h"
#include "tests/framework/kernel/FrameworkTextScriptRecorder.h"

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;

class TimerScriptEnumTest : public GuiTest
{
};

TEST_F(TimerScriptEnumTest, ScriptsReadTheTimerKindsByNameAndNumber)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    LuaModule* script = Modules::Script();
    ASSERT_NE(script, nullptr);
    const auto read = [&](const std::string& chunk)
    { return script->LoadStringAndReturn<std::string>(chunk, "timers").value_or("<error>"); };
    EXPECT_EQ(read("local t = TimerEventType "
                   "return tostring(t.None) .. '=' .. t.None:ToInt() .. ' ' .. tostring(t.Once) .. '=' .. "
                   "t.Once:ToInt() .. ' ' .. tostring(t.Repeat) .. '=' .. t.Repeat:ToInt()"),
              "None=0 Once=1 Repeat=2");
    EXPECT_EQ(read("return tostring(TimerEventType.Once == TimerEventType.Once) .. ' ' .. "
                   "tostring(TimerEventType.Once == TimerEventType.Repeat)"),
              "true false");
    EXPECT_EQ(read("return tostring(TimerEventType.IntToEnum(2))"), "Repeat");
}

// Scripts reach the framework's script message API through the production bindings: ids as FM and UM
// values or as numbers (a number that is no value does nothing), arguments as a table or nil.
TEST_F(TimerScriptEnumTest, ScriptsReachTheFrameworkMessageApi)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    LuaModule* script = Modules::Script();
    ASSERT_NE(script, nullptr);
    ScriptRecorder recorder; // what the API forwards to the script module
    const auto run = [&](const std::string& chunk)
    { return script->LoadStringAndReturn<std::string>(chunk + " return 'ok'", "fm").value_or("<error>"); };
    EXPECT_EQ(run("FrameworkScriptAPI.RegisterBaseMessage(FM.Connected, 'Login', 'OnConnected')"), "ok");
    EXPECT_EQ(run("FrameworkScriptAPI.RegisterBaseMessage(5, 'Login', 'OnFive')"), "ok");
    EXPECT_EQ(run("FrameworkScriptAPI.RegisterBaseMessage(3, 'Login', 'OnNoNet')"), "ok");
    EXPECT_EQ(run("FrameworkScriptAPI.UnRegisterBaseMessage(FM.Connected, 'Login', 'OnConnected')"), "ok");
    EXPECT_EQ(run("FrameworkScriptAPI.SendBaseMessage(UM.TipsClosed, {7, 'x'})"), "ok");
    EXPECT_EQ(run("FrameworkScriptAPI.SendBaseMessage(1000005, {})"), "ok");
    EXPECT_EQ(run("FrameworkScriptAPI.SendBaseMessageToScript(1000003, 'Tips', nil)"), "ok");
    EXPECT_EQ(run("FrameworkScriptAPI.SendBaseMessageToMethod(UM.OnCloseNpcDialogUI, 'Npc', 'Close', {2})"), "ok");
    EXPECT_EQ(script->LoadStringAndReturn<std::string>("return FM.NoNet:ToInt() .. ' ' .. FM.Count:ToInt()", "fm"),
              "3 999999");
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"Register 1 Login.OnConnected", "Register 3 Login.OnNoNet",
                                        "UnRegister 1 Login.OnConnected", "Send 1000003 7 x",
                                        "SendToScript 1000003 Tips", "SendToMethod 1000004 Npc.Close 2"}));
}

} // namespace
} // namespace CorvaTest
