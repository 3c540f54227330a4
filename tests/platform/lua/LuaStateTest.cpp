/*
 * Drives the Lua state wrapper through its whole life: running chunks, calling functions by dotted
 * name, reloading and forgetting modules, holding references, collecting garbage and disposing.
 * Scripts are put into an in-memory cache under their bare names, and DoFile and require read them
 * from there. Failures do not leave the wrapper as exceptions; they arrive in the list of reports,
 * and LastError keeps the latest text. Many tests end by checking that the Lua stack is empty,
 * because a slot left behind by one call would pile up over many.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/lua/LuaTestState.h"

using namespace Platform::Lua;

namespace
{

class LuaStateTest : public ::testing::Test
{
protected:
    // Must stay the first member: the three references below bind to its parts, and members are
    // built in the order they are declared. Replacing test.state inside a test would leave the
    // state reference dangling.
    Testing::TestState test;
    std::map<std::string, std::string>& cache = test.cache;
    std::vector<std::string>& reports = test.reports;
    LuaState& state = *test.state;
};

TEST_F(LuaStateTest, RunsChunksAndDottedCallsWithResults)
{
    ASSERT_TRUE(state.DoString("A = { B = { C = function(x, y) return x * y, 'two' end } }", "setup"));
    // C returns 42 and 'two'; asking for one int takes the first value and drops the second, and
    // the empty stack checked below shows that nothing of it stays behind.
    EXPECT_EQ(state.CallAndReturn<int>("A.B.C", 6, 7), 42);
    EXPECT_TRUE(state.Call("A.B.C", 1, 2));
    EXPECT_EQ(state.DoStringAndReturn<std::string>("return 'x' .. 1", "chunk"), "x1");
    EXPECT_EQ(lua_gettop(state.L()), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(LuaStateTest, MissingFunctionsAndWrongResultsAreReportedNotThrown)
{
    // The four names fail at different steps of the lookup: a missing global, a missing field, a
    // step through C, which is a function and no table, and a last value that is a number.
    const struct
    {
        const char* name;
        const char* report;
    } cases[] = {{"Nope", "Lua function Nope does not exist"},
                 {"A.Nope", "Lua function A.Nope does not exist"},
                 {"A.B.C.D", "Lua function A.B.C.D does not exist"},
                 {"A.notFunction", "Lua function A.notFunction does not exist"}};
    ASSERT_TRUE(state.DoString("A = { B = { C = function() return {} end }, notFunction = 3 }", "setup"));
    for (const auto& c : cases)
    {
        reports.clear();
        EXPECT_FALSE(state.Call(c.name)) << c.name;
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports[0], c.report);
    }
    reports.clear();
    // Here the call itself works, but a table cannot become an int, so the result is empty and the
    // mismatch is reported once.
    EXPECT_EQ(state.CallAndReturn<int>("A.B.C"), std::nullopt);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Lua result is a table, not int");
    // With false as second argument a missing function stays silent, so the count of reports is
    // still 1 afterwards.
    EXPECT_FALSE(state.GetFunction("Quiet", false).IsValid());
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(lua_gettop(state.L()), 0);
}

// Every way a script is loaded again: the next call by name reaches the new definition, or reports a
// name that no longer exists.
TEST_F(LuaStateTest, CallsByNameReachWhatAReloadedScriptDefines)
{
    const struct
    {
        const char* form;
        // Reads the cache or the Source global when it is called and not when the row is built, so
        // the same function loads the second and the third version of the script.
        std::function<bool()> reload;
    } cases[] = {
        {"DoFile", [&] { return state.DoFile("Greeter.lua"); }},
        {"module reload", [&] { state.ForgetModule("Greeter"); return state.Require("Greeter"); }},
        {"DoString", [&] { return state.DoString(cache["Greeter"], "=again"); }},
        {"require in a script", [&] { return state.DoString("package.loaded.Greeter = nil; require('Greeter')", "=r"); }},
        {"loadstring in a script", [&] { return state.DoString("loadstring(Source)()", "=l"); }},
    };
    for (const auto& c : cases)
    {
        reports.clear();
        cache["Greeter"] = "Greeter = { Hello = function() return 1 end }";
        ASSERT_TRUE(state.DoFile("Greeter.lua")) << c.form;
        EXPECT_EQ(state.CallAndReturn<int>("Greeter.Hello"), 1) << c.form;
        // The repeated call goes by a name that has been looked up before, so anything kept from
        // the first lookup is in place when the script is reloaded.
        EXPECT_EQ(state.CallAndReturn<int>("Greeter.Hello"), 1) << c.form;

        cache["Greeter"] = "Greeter = { Hello = function() return 2 end }";
        // The loadstring row takes its text from this global, so it must be set before reload
        // runs; the other rows ignore it.
        state.SetGlobal("Source", cache["Greeter"]);
        ASSERT_TRUE(c.reload()) << c.form;
        EXPECT_EQ(state.CallAndReturn<int>("Greeter.Hello"), 2) << c.form;

        // The third version keeps the table but drops the function. The old function must not be
        // reached any more, and the failed call must leave exactly one report.
        cache["Greeter"] = "Greeter = {}";
        state.SetGlobal("Source", cache["Greeter"]);
        ASSERT_TRUE(c.reload()) << c.form;
        EXPECT_FALSE(state.Call("Greeter.Hello")) << c.form;
        ASSERT_EQ(reports.size(), 1u) << c.form;
        EXPECT_EQ(reports[0], "Lua function Greeter.Hello does not exist") << c.form;
    }
    EXPECT_EQ(lua_gettop(state.L()), 0);
}

// A call by name reads the tables again each time: what a running script assigned since, to the
// function or to a table on its way, is what the next call reaches.
TEST_F(LuaStateTest, CallsByNameReachWhatAScriptAssignedSince)
{
    // The helpers change the path at different depths: SwapHello replaces the field, SwapGreeter
    // the whole table, and DropGreeter puts a number where the table was, so that the next lookup
    // has nothing to index.
    ASSERT_TRUE(state.DoString("Greeter = { Hello = function() return 1 end }\n"
                               "function SwapHello() Greeter.Hello = function() return 3 end end\n"
                               "function SwapGreeter() Greeter = { Hello = function() return 4 end } end\n"
                               "function DropGreeter() Greeter = 5 end",
                               "=swap"));
    EXPECT_EQ(state.CallAndReturn<int>("Greeter.Hello"), 1);
    ASSERT_TRUE(state.Call("SwapHello"));
    EXPECT_EQ(state.CallAndReturn<int>("Greeter.Hello"), 3);
    ASSERT_TRUE(state.Call("SwapGreeter"));
    EXPECT_EQ(state.CallAndReturn<int>("Greeter.Hello"), 4);
    ASSERT_TRUE(state.Call("DropGreeter"));
    reports.clear();
    EXPECT_FALSE(state.Call("Greeter.Hello"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Lua function Greeter.Hello does not exist");

    // More names than the kept keys hold: each still reaches its own function.
    ASSERT_TRUE(state.DoString("Many = {} for i = 1, 700 do Many['F' .. i] = function() return i end end", "=many"));
    // Steps of 37 visit 19 names from F1 to F667, twice over, so the second round asks for names
    // already used. The loop after it takes all 700 in a row. Each function returns its own index,
    // so a mix-up of names shows as a wrong number.
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 1; i <= 700; i += 37)
        {
            EXPECT_EQ(state.CallAndReturn<int>("Many.F" + std::to_string(i)), i);
        }
    }
    for (int i = 1; i <= 700; ++i)
    {
        ASSERT_EQ(state.CallAndReturn<int>("Many.F" + std::to_string(i)), i);
    }
    EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(LuaStateTest, LuaErrorsCarryTheirPlaceAndATraceback)
{
    cache["Broken"] = "local M = {}\nfunction M.Inner() error('broken on purpose') end\n"
                      "function M.Outer() M.Inner() end\nBroken = M\nreturn M";
    ASSERT_TRUE(state.DoFile("Script/Broken.lua"));
    EXPECT_FALSE(state.Call("Broken.Outer"));
    ASSERT_EQ(reports.size(), 1u);
    const std::string& report = reports[0];
    EXPECT_NE(report.find("Broken.lua:2: broken on purpose"), std::string::npos) << report;
    EXPECT_NE(report.find("stack traceback:"), std::string::npos) << report;
    EXPECT_NE(report.find("Broken.lua:3"), std::string::npos) << report;
    EXPECT_EQ(state.LastError(), report);

    reports.clear();
    // A chunk that does not compile is reported the same way, once. The leading '=' makes Lua use
    // the rest of the chunk name as it is, which gives "syntax:1:".
    EXPECT_FALSE(state.DoString("this is not lua", "=syntax"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("syntax:1:"), std::string::npos) << reports[0];
    EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(LuaStateTest, RequireReadsOnlyTheScriptCache)
{
    cache["Util"] = "return { value = 7 }";
    // The cache holds the bare name "Util", while the script asks with a dotted path. The module
    // still counts as loaded under the full name that was required.
    cache["User"] = "local u = require('Script.Lib.Util'); Seen = u.value";
    ASSERT_TRUE(state.DoFile("User.lua"));
    EXPECT_EQ(state.DoStringAndReturn<int>("return Seen", "read"), 7);
    EXPECT_TRUE(state.IsModuleLoaded("Script.Lib.Util"));

    // Neither the file system nor native libraries are reachable.
    EXPECT_FALSE(state.Require("os.nonexistent_module"));
    EXPECT_NE(state.LastError().find("no script 'nonexistent_module' in the script cache"), std::string::npos)
        << state.LastError();
    // Plain Lua 5.1 and LuaJIT start with four package loaders, among them those that search
    // package.path and package.cpath. Two remain here, both paths are empty and loadlib is gone.
    EXPECT_EQ(state.DoStringAndReturn<bool>("return package.loadlib == nil and package.path == '' and "
                                            "package.cpath == '' and #package.loaders == 2",
                                            "check"),
              true);
}

// Bytecode of a chunk that sets Ran, made by a plain LuaJIT state of its own.
std::string BytecodeThatSetsRan()
{
    // A state of its own, without any libraries, keeps the compiled chunk apart from the state
    // under test. If compiling fails the string stays empty, which the caller notices when it
    // checks the first bytes.
    lua_State* raw = luaL_newstate();
    std::string bytes;
    if (luaL_loadstring(raw, "Ran = true return 1") == 0)
    {
        // lua_dump may hand over the bytecode in several pieces, so the writer appends, and its 0
        // tells Lua to go on. The lambda captures nothing because it must convert to a plain C
        // function pointer; the string travels through the last argument instead.
        lua_dump(
            raw,
            [](lua_State*, const void* data, size_t size, void* out)
            {
                static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
                return 0;
            },
            &bytes);
    }
    lua_close(raw);
    return bytes;
}

TEST_F(LuaStateTest, PrecompiledChunksAreRefused)
{
    const std::string bytecode = BytecodeThatSetsRan();
    // Makes sure that real LuaJIT bytecode is being tested: an empty or textual string would be
    // turned down, or accepted, for other reasons.
    ASSERT_EQ(bytecode.substr(0, 3), "\x1bLJ");
    cache["Compiled"] = bytecode;
    EXPECT_FALSE(state.DoFile("Compiled.lua"));
    EXPECT_NE(state.LastError().find("precompiled chunks are not loaded"), std::string::npos)
        << state.LastError();
    EXPECT_FALSE(state.Require("Compiled"));
    EXPECT_FALSE(state.DoString(bytecode, "=given"));
    EXPECT_NE(state.LastError().find("precompiled chunks are not loaded"), std::string::npos);

    // Scripts' own loaders take text only, whether the chunk is a string or read piece by piece.
    state.SetGlobal("CODE", bytecode);
    // One row asks for binary mode 'b' outright and is still refused. The last row yields the
    // first byte alone and the rest afterwards, so the check has to work when the signature is
    // split over two pieces.
    const char* loads[] = {"load(CODE)", "loadstring(CODE)", "load(CODE, 'named', 'b')",
                           "load(coroutine.wrap(function() coroutine.yield(CODE) end))",
                           "load(coroutine.wrap(function() coroutine.yield(CODE:sub(1, 1)) "
                           "coroutine.yield(CODE:sub(2)) end))"};
    for (const char* load : loads)
    {
        EXPECT_EQ(state.DoStringAndReturn<std::string>(std::string("local f, message = ") + load +
                                                           " return type(f) .. ' ' .. tostring(message)",
                                                       "l"),
                  "nil attempt to load chunk with wrong mode")
            << load;
    }
    // Ran is what the bytecode would have set, so nil shows that none of the attempts above ran
    // it. The two lines below show that text still loads through the same functions.
    EXPECT_EQ(state.DoStringAndReturn<bool>("return Ran == nil", "ran"), true);
    EXPECT_EQ(state.DoStringAndReturn<int>("return load('return 1 + 1')()", "text"), 2);
    EXPECT_EQ(state.DoStringAndReturn<int>("return loadstring('return 2 + 1', 'named')()", "text"), 3);
}

TEST_F(LuaStateTest, ForgottenModulesLoadTheirCurrentFileAgain)
{
    cache["Conf"] = "return { v = 1 }";
    ASSERT_TRUE(state.Require("Conf"));
    cache["Conf"] = "return { v = 2 }";
    // A second Require of a loaded module succeeds without reading the cache again, so v is still
    // 1 although the text now says 2. After ForgetModule the next require runs the new text.
    ASSERT_TRUE(state.Require("Conf"));
    EXPECT_EQ(state.DoStringAndReturn<int>("return require('Conf').v", "c"), 1);
    state.ForgetModule("Conf");
    EXPECT_FALSE(state.IsModuleLoaded("Conf"));
    EXPECT_EQ(state.DoStringAndReturn<int>("return require('Conf').v", "c"), 2);
}

TEST_F(LuaStateTest, ReferencesAndFunctionsAreInertAfterDispose)
{
    // Count follows every call: 5 through bump, 6 through its copy, then set to 100 through the
    // globals table and 101 through bump again. Copies and tables therefore all work on the one
    // live state.
    ASSERT_TRUE(state.DoString("Count = 0; function Bump(n) Count = Count + n; return Count end", "setup"));
    LuaFunction bump = state.GetFunction("Bump");
    LuaTable globals = state.GetTable("_G");
    ASSERT_TRUE(bump.IsValid());
    EXPECT_EQ(bump.Invoke<int>(5), 5);
    LuaFunction copy = bump;
    EXPECT_EQ(copy.Invoke<int>(1), 6);
    EXPECT_EQ(globals.Get<int>("Count"), 6);
    globals.Set("Count", 100);
    EXPECT_EQ(bump.Invoke<int>(1), 101);

    // The function, its copy and the table outlive the Lua state here. From now on they have to
    // answer as invalid or empty and must not reach into the closed state.
    state.Dispose();
    EXPECT_FALSE(state.IsOpen());
    EXPECT_FALSE(bump.IsValid());
    EXPECT_FALSE(bump.Call(1));
    EXPECT_EQ(copy.Invoke<int>(1), std::nullopt);
    EXPECT_EQ(globals.Get<int>("Count"), std::nullopt);
    EXPECT_FALSE(state.Call("Bump", 1));
    // Disposing a second time must be harmless, as the fixture still destroys the state object
    // after the test.
    state.Dispose();
}

TEST_F(LuaStateTest, HeldFunctionsEachCallTheirOwnAcrossReleasesAndReuse)
{
    // More references than the registry's first slots, released and made again in between, so that
    // slots handed out twice or a reference read from the wrong slot call another function.
    ASSERT_TRUE(state.DoString("function Make(n) return function(x) return n * 1000 + x end end", "setup"));
    LuaFunction make = state.GetFunction("Make");
    std::vector<LuaFunction> held;
    for (int n = 0; n < 150; ++n)
    {
        lua_State* L = state.L();
        make.Push(L);
        lua_pushinteger(L, n);
        ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0);
        // Takes a reference to the closure on top of the stack. The value itself stays there, so
        // the pop after it is needed to keep the stack level over 150 rounds.
        held.emplace_back(L, -1);
        lua_pop(L, 1);
    }
    // Frees every second reference, 75 in all, so that the next loop makes new ones while the odd
    // ones are still held.
    for (int n = 0; n < 150; n += 2)
        held[static_cast<size_t>(n)].Release();
    for (int n = 0; n < 150; n += 2)
    {
        lua_State* L = state.L();
        make.Push(L);
        lua_pushinteger(L, 500 + n);
        ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0);
        held[static_cast<size_t>(n)] = LuaFunction(L, -1);
        lua_pop(L, 1);
    }
    for (int n = 0; n < 150; ++n)
    {
        // Even places were refilled with 500 + n and odd ones kept n. Place 4 must answer 504 *
        // 1000 + 7 = 504007 and place 5 must answer 5007, so a call that lands in another slot
        // gives a different number.
        const int owner = n % 2 == 0 ? 500 + n : n;
        EXPECT_EQ(held[static_cast<size_t>(n)].Invoke<int>(7), owner * 1000 + 7) << n;
    }
    EXPECT_EQ(lua_gettop(state.L()), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(LuaStateTest, CollectsGarbageFullyAndInSteps)
{
    ASSERT_TRUE(state.DoString("Junk = {} for i = 1, 20000 do Junk[i] = { i } end", "fill"));
    // Measured while Junk still holds its 20000 tables; taken after the drop, the figure could
    // already lack some of them.
    int before = state.MemoryKilobytes();
    ASSERT_TRUE(state.DoString("Junk = nil", "drop"));
    state.Collect();
    EXPECT_LT(state.MemoryKilobytes(), before);
    bool ended = false;
    // Step returns true once a collection cycle is complete. The bound of 1000 makes a cycle that
    // does not end fail the test and not hang it.
    for (int i = 0; i < 1000 && !ended; ++i)
        ended = state.Step(1);
    EXPECT_TRUE(ended);
}

TEST_F(LuaStateTest, PCallRunsWhatTheCallerPushed)
{
    ASSERT_TRUE(state.DoString("function Add(a, b) return a + b end", "setup"));
    lua_State* L = state.L();
    // The order is fixed by the Lua calling convention: function first, then the arguments from
    // left to right, then PCall with their count and the number of results wanted.
    ASSERT_TRUE(state.PushFunction("Add", true));
    lua_pushnumber(L, 2);
    lua_pushnumber(L, 3);
    ASSERT_TRUE(state.PCall(2, 1));
    EXPECT_EQ(lua_tonumber(L, -1), 5);
    // The result belongs to the caller and stays on the stack until it is removed. Clearing it
    // here lets the last check start from an empty stack.
    lua_settop(L, 0);
    ASSERT_TRUE(state.PushFunction("Add", true));
    lua_pushnumber(L, 2);
    // With one argument b is nil and the addition raises. A failed PCall takes the function and
    // its argument off and leaves no error message behind.
    EXPECT_FALSE(state.PCall(1, 1));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaBareScriptName, TakesTheFileNameWithoutFolderOrExtension)
{
    // Folders may end in either slash. A ".lua" ending has to go before dots are read as
    // separators, or "Main.lua" would become "lua"; "Script.Lib.Util" has no such ending and gives
    // its last part.
    const std::pair<const char*, const char*> cases[] = {{"Main.lua", "Main"},
                                                         {"Main", "Main"},
                                                         {"Script/GUIScript/Extend/Tips.lua", "Tips"},
                                                         {"a\\b\\C.lua", "C"},
                                                         {"Script.Lib.Util", "Util"},
                                                         {"", ""}};
    for (const auto& [name, bare] : cases)
        EXPECT_EQ(BareScriptName(name), bare) << name;
}

} // namespace
