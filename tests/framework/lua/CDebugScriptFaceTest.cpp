// Scripts reach the leveled log through the production bindings in the script module's own state: the
// log operations with their level filter and format forms, Save with its text as the second result, and
// the fields they read and write.
#include "framework/log/CDebug.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "tests/framework/gui/GuiTestSupport.h"

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;

// The tests run Lua text in the started module and then read the same fields and text from C++, so
// a binding that worked on a copy of its own would show as a difference.
class CDebugScriptFaceTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start(true));
        // Stamped lines, as outside the editor.
        CDebug::IsEditorUse = false;
        // The fixed time makes whole lines comparable. Its last value, the milliseconds, appears
        // as .007 in a line's stamp but as a bare 7 in the name that Save returns.
        CDebug::SetClock([] { return LogTime{2019, 3, 14, 9, 5, 7, 7}; });
        std::string drained;
        // Save empties the pending text, so lines logged during start-up do not get into the exact
        // comparisons.
        CDebug::Save(drained);
    }
    void TearDown() override
    {
        // The log's settings and clock are static and would otherwise carry over into later tests
        // of the process.
        CDebug::ResetForTests();
        GuiTest::TearDown();
    }

    static std::string Run(const std::string& chunk)
    {
        // A missing module and a chunk without a string result give different marks, so a failed
        // comparison tells which it was.
        LuaModule* script = Modules::Script();
        return script != nullptr ? script->LoadStringAndReturn<std::string>(chunk, "cdebug").value_or("<error>")
                                 : "<no script module>";
    }
};

TEST_F(CDebugScriptFaceTest, ScriptsLogThroughTheLevelFilterAndTheFormatForms)
{
    // A text logged without arguments keeps its '{0}' as written, and Lua's true is printed as
    // 'True'. The first Test call comes before IsTestState is set and leaves no line. Frame count
    // 1040 shows as 41 in the stamp.
    EXPECT_EQ(Run("CDebug.frameCount = 1040 "
                  "CDebug.Log('plain {0}') "
                  "CDebug.Log('a {0} and {1}', 5, 'x') "
                  "CDebug.LogWarning('warned {0}', true) "
                  "CDebug.Test('not in test state') "
                  "CDebug.IsTestState = true "
                  "CDebug.Test('in test state {0}', 2) "
                  "return tostring(CDebug.IsTestState) .. ' ' .. CDebug.frameCount"),
              "true 1040");
    EXPECT_EQ(CDebug::OutPutFileStrings(),
              "[Log --- 2019.03.14 - 09:05:07.007-41] : plain {0}\n"
              "[Log --- 2019.03.14 - 09:05:07.007-41] : a 5 and x\n"
              "[Warning --- 2019.03.14 - 09:05:07.007-41] : warned True\n"
              "[Log --- 2019.03.14 - 09:05:07.007-41] : in test state 2\n");

    EXPECT_EQ(Run("CDebug.LogLv = LogLevel.OnlyError "
                  "CDebug.Log('dropped') CDebug.LogWarning('dropped') CDebug.Test('dropped') "
                  "CDebug.LogError('kept {0}', 1) "
                  "return tostring(CDebug.LogLv == LogLevel.OnlyError)"),
              "true");
    EXPECT_EQ(CDebug::LogLv.load(), LogLevel::OnlyError);
    const std::string pending = CDebug::OutPutFileStrings();
    // Searching for pieces keeps the check independent of lines that were logged earlier.
    EXPECT_EQ(pending.find("dropped"), std::string::npos) << pending;
    EXPECT_NE(pending.find("[Error --- 2019.03.14 - 09:05:07.007-41] : kept 1"), std::string::npos) << pending;
}

TEST_F(CDebugScriptFaceTest, SaveHandsThePendingTextBackAsItsSecondResult)
{
    CDebug::frameCount = 1040;
    // The second Save finds nothing pending and returns two empty strings, hence the closing '||'.
    EXPECT_EQ(Run("CDebug.Log('one') "
                  "local name, text = CDebug.Save() "
                  "local againName, againText = CDebug.Save() "
                  "return name .. '|' .. text .. '|' .. againName .. '|' .. againText"),
              "2019_03_14_09_05_07_7_41|[Log --- 2019.03.14 - 09:05:07.007-41] : one\n||");
    EXPECT_EQ(CDebug::OutPutFileStrings(), "") << "the text went to the script";
}

TEST_F(CDebugScriptFaceTest, ScriptsReadAndWriteTheLogsFields)
{
    // Output to the pending text is switched off before 'console only' is logged, so that line
    // must be missing from what the script reads back.
    EXPECT_EQ(Run("CDebug.OutPutFileStrings = 'replaced\\n' "
                  "CDebug.ThreadStack = 'at Main' "
                  "CDebug.UseOutPutFile = false CDebug.Log('console only') "
                  "CDebug.IsForceStackTrace = true CDebug.IsEditorUse = true "
                  "return CDebug.OutPutFileStrings .. CDebug.ThreadStack .. ' ' .. "
                  "tostring(CDebug.UseOutPutFile) .. ' ' .. tostring(CDebug.IsForceStackTrace) .. ' ' .. "
                  "tostring(CDebug.IsEditorUse)"),
              "replaced\nat Main false true true");
    EXPECT_EQ(CDebug::ThreadStack(), "at Main");
    EXPECT_FALSE(CDebug::UseOutPutFile.load());
    EXPECT_TRUE(CDebug::IsForceStackTrace.load());
    EXPECT_TRUE(CDebug::IsEditorUse.load());
}

} // namespace
} // namespace CorvaTest
