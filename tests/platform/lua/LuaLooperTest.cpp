/*
 * Checks how a LuaLooper drives a Lua state from engine frames: it calls the script globals Update
 * and LateUpdate and resumes the routines begun with StartCoroutine. The fixture adds a looper to
 * a scene object and hands it the state. The tests then define script code, advance frames with
 * Step and read back what the script wrote to LOG or to counters. A script error has to land in
 * lua.reports without stopping the other work of the frame.
 */
#include "platform/lua/LuaLooper.h"

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/lua/LuaTestState.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Platform::Engine::SceneObject;
using Platform::Lua::LuaLooper;

class LuaLooperTest : public CorvaTest::EngineTest
{
protected:
    LuaLooperTest()
    {
        looper = SceneObject::Create("looper")->AddComponent<LuaLooper>();
        looper->SetLuaState(lua.state.get());
    }
    std::string Log() { return lua.Eval<std::string>("table.concat(LOG, ' ')").value_or("<none>"); }

    Platform::Lua::Testing::TestState lua;
    // Not owned: the component belongs to its scene object. The last test destroys it, and the
    // pointer must not be used after that.
    LuaLooper* looper = nullptr;
};

TEST_F(LuaLooperTest, ForwardsTheFramesTicksToTheGlobalsThatExist)
{
    ASSERT_TRUE(lua.Run("LOG = {} function Update(dt, udt) LOG[#LOG + 1] = 'U' .. dt .. '/' .. udt end"));
    Step(2);
    // A frame lasts 1/32 s, which binary floating point holds exactly, so the text shows 0.03125
    // without rounding digits.
    EXPECT_EQ(Log(), "U0.03125/0.03125 U0.03125/0.03125");
    // The new Update replaces the old one and LateUpdate appears for the first time, and both
    // count from the next frame on. The looper must therefore notice globals that change after it
    // was given the state.
    ASSERT_TRUE(lua.Run("LOG = {} function LateUpdate() LOG[#LOG + 1] = 'L' end "
                        "function Update() LOG[#LOG + 1] = 'U' end"));
    Step();
    EXPECT_EQ(Log(), "U L");
    EXPECT_TRUE(lua.reports.empty());
}

TEST_F(LuaLooperTest, AFailingTickIsReportedOnceAFrameAndTheOthersRunOn)
{
    ASSERT_TRUE(lua.Run("LOG = {} function Update() error('broken update') end "
                        "function LateUpdate() LOG[#LOG + 1] = 'L' end"));
    Step(3);
    EXPECT_EQ(Log(), "L L L");
    // One report for each of the three frames: a failing Update is not switched off after its
    // first error.
    ASSERT_EQ(lua.reports.size(), 3u);
    EXPECT_NE(lua.reports[0].find("broken update"), std::string::npos);
    EXPECT_NE(lua.reports[0].find("stack traceback"), std::string::npos);
}

TEST_F(LuaLooperTest, EachResumeHasItsOwnBudgetAndAnEndlessRoutineEndsAlone)
{
    lua.state->SetCallBudget(100000);
    // Each step of the worker runs about 60% of the budget; its five steps together run three budgets.
    ASSERT_TRUE(lua.Run(R"lua(STEPS, TICKS = 0, 0
function Update() TICKS = TICKS + 1 end
StartCoroutine(function()
  coroutine.yield()
  for step = 1, 5 do for i = 1, 60000 do end STEPS = STEPS + 1 coroutine.yield() end
end)
StartCoroutine(function() coroutine.yield() while true do end end))lua"));
    // Both routines reached their first yield inside StartCoroutine. Frames 1 to 5 each finish one
    // step of the worker, and frame 6 lets it run off its end. The endless routine spends its
    // budget in frame 1 and is not resumed again, hence a single report after seven frames.
    Step(7);
    EXPECT_EQ(lua.Eval<int>("STEPS"), 5);
    EXPECT_EQ(lua.Eval<int>("TICKS"), 7);
    ASSERT_EQ(lua.reports.size(), 1u);
    EXPECT_NE(lua.reports[0].find("coroutine error: "), std::string::npos) << lua.reports[0];
    EXPECT_NE(lua.reports[0].find("ran past its budget of 100000 instructions"), std::string::npos)
        << lua.reports[0];
}

TEST_F(LuaLooperTest, CoroutinesResumeOncePerFrameOrAfterTheirGameTimeWait)
{
    ASSERT_TRUE(lua.Run(R"lua(LOG = {}
ID = StartCoroutine(function(a, b)
  LOG[#LOG + 1] = 'start' .. a .. b
  coroutine.yield()
  LOG[#LOG + 1] = 'frame'
  coroutine.yield(0.1)
  LOG[#LOG + 1] = 'waited'
end, 1, 2))lua"));
    EXPECT_EQ(Log(), "start12") << "the first step runs inside StartCoroutine";
    Step();
    EXPECT_EQ(Log(), "start12 frame");
    Step(3); // 3/32 s < 0.1 s
    EXPECT_EQ(Log(), "start12 frame");
    EXPECT_TRUE(looper->IsLuaRoutineRunning(lua.Eval<int>("ID").value()));
    // The fourth frame brings the wait to 4/32 s = 0.125 s, past the 0.1 s asked for, so the
    // routine resumes and finishes.
    Step();
    EXPECT_EQ(Log(), "start12 frame waited");
    EXPECT_FALSE(looper->IsLuaRoutineRunning(lua.Eval<int>("ID").value()));
    EXPECT_TRUE(lua.reports.empty());
}

TEST_F(LuaLooperTest, StoppedFailingAndSelfStoppingCoroutinesEndAlone)
{
    // Ids count up from 1 in the order of the StartCoroutine calls, so the fourth routine is 4. It
    // reads the SELF it passes to StopCoroutine after its first yield, when the chunk has already
    // set it.
    ASSERT_TRUE(lua.Run(R"lua(LOG = {}
local function ticker(name) while true do LOG[#LOG + 1] = name coroutine.yield() end end
A = StartCoroutine(ticker, 'a')
B = StartCoroutine(ticker, 'b')
StartCoroutine(function() coroutine.yield() error('routine failed') end)
StartCoroutine(function() local me = SELF coroutine.yield() StopCoroutine(SELF) LOG[#LOG + 1] = 'self' coroutine.yield() LOG[#LOG + 1] = 'never' end)
SELF = 4
)lua"));
    // Stopping a routine twice, or an id that was never given out, must not raise an error.
    ASSERT_TRUE(lua.Run("StopCoroutine(A) StopCoroutine(A) StopCoroutine(999)"));
    Step(2);
    // The first "a b" comes from the start of the two tickers. Frame 1 adds "b self": a routine
    // that stops itself still runs on to its next yield. Frame 2 adds only "b".
    EXPECT_EQ(Log(), "a b b self b");
    ASSERT_EQ(lua.reports.size(), 1u);
    EXPECT_NE(lua.reports[0].find("routine failed"), std::string::npos);
    // Ids of ended routines are not given out again, and a routine that finishes in its first step
    // still gets one.
    EXPECT_EQ(lua.Eval<int>("StartCoroutine(function() end)").value_or(-1), 5) << "ended at once";
    EXPECT_FALSE(lua.Run("StartCoroutine(42)"));
}

TEST_F(LuaLooperTest, NothingRunsOnceTheStateIsDisposedOrTheLooperIsGone)
{
    ASSERT_TRUE(
        lua.Run("LOG = {} function Update() LOG[#LOG + 1] = 'U' end "
                "StartCoroutine(function() while true do LOG[#LOG + 1] = 'c' coroutine.yield() end end)"));
    Platform::Engine::Object::DestroyImmediate(looper);
    Step();
    // The one "c" was logged inside StartCoroutine, before the looper was destroyed; the frame
    // after that adds neither "U" nor "c".
    EXPECT_EQ(Log(), "c");
    EXPECT_FALSE(lua.Run("StartCoroutine(function() end)")) << "the looper is gone";
    EXPECT_NE(lua.state->LastError().find("looper of this state is gone"), std::string::npos);

    // A new looper on the same state makes StartCoroutine work again.
    auto* second = SceneObject::Create("second")->AddComponent<LuaLooper>();
    second->SetLuaState(lua.state.get());
    ASSERT_TRUE(
        lua.Run("StartCoroutine(function() while true do LOG[#LOG + 1] = 'd' coroutine.yield() end end)"));
    // LOG cannot be read after this, so the checks below ask only the looper.
    lua.state->Dispose();
    EXPECT_EQ(second->GetLuaState(), nullptr);
    Step(2); // a disposed state: neither the ticks nor the routine touch it
    EXPECT_FALSE(second->IsLuaRoutineRunning(1));
}

} // namespace
