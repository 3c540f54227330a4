/*
 * Checks that a call from C++ into Lua is stopped once it has run a set number of instructions,
 * whichever entry point it came through. The fixture sets the budget and defines Work, which costs
 * about 60% of it and so tells a full budget from a partly spent one. The tests provoke an overrun
 * and then call ExpectOneSpentBudget, which checks and clears the shared reports; exactly one
 * report must be waiting each time it is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/lua/LuaTestState.h"

using namespace Platform::Lua;

namespace
{

// The same number is spelled out in kSpent, and the 60000 passes in Work are chosen against it, so
// the three have to change together.
constexpr int kBudget = 100000;
const char* const kSpent = "ran past its budget of 100000 instructions";

class LuaCallBudgetTest : public ::testing::Test
{
protected:
    LuaCallBudgetTest()
    {
        state.SetCallBudget(kBudget);
        // Each loop of Work runs about 60% of the budget: one fits in a call, two do not.
        EXPECT_TRUE(state.DoString("function Work() for i = 1, 60000 do end return 7 end", "=setup"));
    }

    // The report of the one error since the last call, checked to be a spent budget with its place.
    void ExpectOneSpentBudget(const std::string& what)
    {
        // A failed ASSERT leaves only this helper, not the calling test. It guards the reads of
        // reports[0] below.
        ASSERT_EQ(reports.size(), 1u) << what;
        EXPECT_NE(reports[0].find(kSpent), std::string::npos) << what << ": " << reports[0];
        EXPECT_NE(reports[0].find("stack traceback:"), std::string::npos) << what << ": " << reports[0];
        // Cleared before Work runs, so that the empty check below speaks of Work alone and the
        // next use starts from no reports.
        reports.clear();
        EXPECT_EQ(state.CallAndReturn<int>("Work"), 7) << what << ": the next call runs in full";
        EXPECT_TRUE(reports.empty()) << what;
        // A failed call must leave nothing on the Lua stack, such as its error message.
        EXPECT_EQ(lua_gettop(state.L()), 0) << what;
    }

    Testing::TestState test;
    // These refer into test, which must stay declared above them because members are initialised
    // in declaration order.
    LuaState& state = *test.state;
    std::vector<std::string>& reports = test.reports;
};

TEST_F(LuaCallBudgetTest, AnEndlessLoopEndsWithAReportedErrorAndTheStateGoesOn)
{
    // The script's own error handling cannot keep the loop alive.
    const struct
    {
        const char* name;
        // Becomes the body of Loop. Where errors are caught, an outer loop starts the inner one
        // again, so the call ends only if the spent budget also stops the code outside the
        // handler. The recursing case uses tail calls: its stack does not grow, and the budget is
        // what ends it.
        const char* loop;
    } cases[] = {
        {"while", "while true do end"},
        {"repeat with work", "local t = {} repeat t[#t % 10 + 1] = tostring(#t) until false"},
        {"caught by pcall", "while true do pcall(function() while true do end end) end"},
        {"caught by xpcall with a Lua handler", "while true do xpcall(function() while true do end end, "
                                                "function(e) for i = 1, 10 do end return e end) end"},
        {"inside a script coroutine", "local co = coroutine.create(function() while true do end end) while "
                                      "true do coroutine.resume(co) end"},
        {"in a metamethod", "local t = setmetatable({}, { __index = function() while true do end end }) "
                            "while true do pcall(function() return t.x end) end"},
        {"restarting the hook in a loop",
         "local p = require('profiler') while true do p.start() p.stop() end"},
        {"recursing through the budget",
         "local function f(n) if n > 100 then n = 0 end return f(n + 1) end f(0)"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(state.DoString(std::string("function Loop() ") + c.loop + " end", "=define")) << c.name;
        reports.clear();
        EXPECT_FALSE(state.Call("Loop")) << c.name;
        ExpectOneSpentBudget(c.name);
    }
}

TEST_F(LuaCallBudgetTest, EveryEntryFromCxxHasTheBudget)
{
    // Source text for both DoFile and Require below, separate from the global function Spin that
    // the remaining entries call.
    test.cache["Spin"] = "while true do end";
    ASSERT_TRUE(state.DoString("function Spin() while true do end end", "=define"));
    LuaFunction spin = state.GetFunction("Spin");
    EXPECT_FALSE(state.DoString("while true do end", "=chunk"));
    ExpectOneSpentBudget("a chunk");
    EXPECT_FALSE(state.DoFile("Spin.lua"));
    ExpectOneSpentBudget("a cached file");
    EXPECT_FALSE(state.Require("Spin"));
    ExpectOneSpentBudget("a required module");
    EXPECT_FALSE(spin.Call());
    ExpectOneSpentBudget("a function reference");
    EXPECT_EQ(spin.Invoke<int>(), std::nullopt);
    ExpectOneSpentBudget("a function reference with a result");
    EXPECT_EQ(state.CallAndReturn<int>("Spin"), std::nullopt);
    ExpectOneSpentBudget("a dotted name with a result");
    state.PushFunction("Spin", true);
    EXPECT_FALSE(state.PCall(0, 0));
    ExpectOneSpentBudget("a pushed function");
}

// Called from Lua, it calls back into Lua through the LuaFunction in its upvalue, which places one
// Call inside another. The script receives the success of the inner call as a boolean.
int CallInner(lua_State* L)
{
    const auto* inner = static_cast<const LuaFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
    lua_pushboolean(L, inner->Call() ? 1 : 0);
    return 1;
}

TEST_F(LuaCallBudgetTest, NestedCallsShareTheOutermostBudget)
{
    ASSERT_TRUE(state.DoString("function Inner() Work() Done = true end", "=define"));
    const LuaFunction inner = state.GetFunction("Inner");
    // Light userdata is a bare pointer, so inner must outlive every call of Native.
    lua_pushlightuserdata(state.L(), const_cast<LuaFunction*>(&inner));
    lua_pushcclosure(state.L(), CallInner, 1);
    lua_setglobal(state.L(), "Native");
    ASSERT_TRUE(
        state.DoString("function Outer() Work() InnerRan = Native() AfterInner = true end", "=define"));

    EXPECT_TRUE(state.Call("Inner")) << "alone, the inner call fits";
    EXPECT_TRUE(state.Call("Work"));
    EXPECT_TRUE(state.Call("Work")) << "each outermost call starts a full budget";
    // The call of Inner above set Done to true, which would spoil the check below.
    ASSERT_TRUE(state.DoString("Done = nil", "=reset"));

    // Outer spends about 60000 instructions in its own Work, so the inner Work runs out after some
    // 40000 more. Native then does not return to Outer, which is why InnerRan stays nil instead of
    // becoming false.
    EXPECT_FALSE(state.Call("Outer"));
    EXPECT_EQ(state.DoStringAndReturn<bool>("return Done == nil and InnerRan == nil and AfterInner == nil",
                                            "=check"),
              true)
        << "the inner call ended and its caller did not go on";
    ExpectOneSpentBudget("a nested call");
}

} // namespace
