// Scripts name the kinds of timers as the client's other enumerations: the script module's own state,
// filled by the production registrations, reads TimerEventType by member name and number.
#include "framework/kernel/TimerEventType.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "tests/framework/gui/GuiTestSupport.h"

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

} // namespace
} // namespace CorvaTest
