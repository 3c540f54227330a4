// The cost of crossing between C++ and Lua:
// - a bound C++ call: lua_pcall of a bound static function (the binder's argument checks,
//   conversions, the call and its result), the way the Lua VM enters any C function; bound with the
//   function pointer given at run time (Bench.Add) and named at compile time (Bench.FixedAdd); against
//   lua_pcall of a C function written by hand against the C API doing the same work (argument count
//   and types checked, the call, its result pushed);
// - a Lua call from C++: a held LuaFunction called with two numbers (traceback handler, reference,
//   argument pushes, protected call, error check), against a raw lua_pcall of an empty Lua function
//   with the same two arguments; the call by dotted name is shown beside it;
// - a bound function read from its class's table (Counter.Sum) against the same read from a static
//   table (Bench.Add), both from inside a Lua function.
// Shown without goal: one bound call made from inside a Lua function, against the same call of the
// hand-written C function; a member function called on an object.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/lua/LuaBinder.h"

#include <lua.hpp>

namespace
{

struct Bench
{
    static double Add(double a, double b) { return a + b; }
};

// An object scripts hold, with a member and a function of its class's table.
struct Counter
{
    double Add(double a, double b) const { return a + b; }
};

// What the binder does for Bench.Add, written out: the count and the types checked, with an error
// naming the function, then the call and its result.
int HandAdd(lua_State* L)
{
    if (lua_gettop(L) != 2)
        return luaL_error(L, "Bench.Add: wrong number of arguments");
    int isNumber = 0;
    const lua_Number a = lua_tonumberx(L, 1, &isNumber);
    if (isNumber == 0)
        return luaL_argerror(L, 1, "number expected");
    const lua_Number b = lua_tonumberx(L, 2, &isNumber);
    if (isNumber == 0)
        return luaL_argerror(L, 2, "number expected");
    lua_pushnumber(L, Bench::Add(a, b));
    return 1;
}

struct Fixture
{
    Fixture()
    {
        Platform::Lua::LuaBinder binder(state);
        binder.Static("Bench").Function("Add", &Bench::Add).Function<&Bench::Add>("FixedAdd");
        binder.Class<Counter>("Counter")
            .Function("Add", &Counter::Add)
            .Function("Sum", &Bench::Add)
            .Function("New", [] { return std::make_shared<Counter>(); });
        lua_register(state.L(), "HandAdd", HandAdd);
        state.DoString("function EmptyTwo(a, b) end\n"
                       "BoundAdd = Bench.Add\n"
                       "FixedAdd = Bench.FixedAdd\n"
                       "function CallsBound() BoundAdd(1, 2) end\n"
                       "function CallsHand() HandAdd(1, 2) end\n"
                       "Nested = { Deeper = { Empty = EmptyTwo } }\n"
                       "Held = Counter.New()\n"
                       "function CallsStatic() Bench.Add(1, 2) end\n"
                       "function CallsClassFunction() Counter.Sum(1, 2) end\n"
                       "function CallsMethod() Held:Add(1, 2) end",
                       "bench");
    }
    Platform::Lua::LuaState state;
};

// lua_pcall of a global with the numbers 1 and 2 as its first arguments, nothing else.
void Pcall(benchmark::State& run, const char* global, int arguments, int results)
{
    Fixture fixture;
    lua_State* L = fixture.state.L();
    lua_getglobal(L, global);
    int function = lua_gettop(L);
    for (auto _ : run)
    {
        lua_pushvalue(L, function);
        for (int i = 1; i <= arguments; ++i)
            lua_pushnumber(L, i);
        if (lua_pcall(L, arguments, results, 0) != 0)
            run.SkipWithError("lua_pcall failed");
        lua_pop(L, results);
    }
}

void BM_LuaBoundCall(benchmark::State& run)
{
    Pcall(run, "BoundAdd", 2, 1);
}

// The same function bound by name at compile time.
void BM_LuaFixedCall(benchmark::State& run)
{
    Pcall(run, "FixedAdd", 2, 1);
}

void BM_LuaBoundCall_Baseline(benchmark::State& run)
{
    Pcall(run, "HandAdd", 2, 1);
}

void BM_LuaCallFromCpp(benchmark::State& run)
{
    Fixture fixture;
    Platform::Lua::LuaFunction function = fixture.state.GetFunction("EmptyTwo");
    for (auto _ : run)
    {
        if (!function.Call(1, 2))
            run.SkipWithError("call failed");
    }
}

void BM_LuaCallFromCpp_Baseline(benchmark::State& run)
{
    Pcall(run, "EmptyTwo", 2, 0);
}

void BM_LuaCallByName(benchmark::State& run)
{
    Fixture fixture;
    for (auto _ : run)
    {
        if (!fixture.state.Call("Nested.Deeper.Empty", 1, 2))
            run.SkipWithError("call failed");
    }
}

void BM_LuaBoundCallInLua(benchmark::State& run)
{
    Pcall(run, "CallsBound", 0, 0);
}

void BM_LuaHandCallInLua(benchmark::State& run)
{
    Pcall(run, "CallsHand", 0, 0);
}

// A bound function read from its class's table on each call, against the same read from a static table.
void BM_LuaClassFunctionInLua(benchmark::State& run)
{
    Pcall(run, "CallsClassFunction", 0, 0);
}

void BM_LuaClassFunctionInLua_Baseline(benchmark::State& run)
{
    Pcall(run, "CallsStatic", 0, 0);
}

// A member function read through the object's class, shown without goal.
void BM_LuaMethodCallInLua(benchmark::State& run)
{
    Pcall(run, "CallsMethod", 0, 0);
}

BENCHMARK(BM_LuaBoundCall);
BENCHMARK(BM_LuaBoundCall_Baseline);
BENCHMARK(BM_LuaFixedCall);
BENCHMARK(BM_LuaCallFromCpp);
BENCHMARK(BM_LuaCallFromCpp_Baseline);
BENCHMARK(BM_LuaCallByName);
BENCHMARK(BM_LuaBoundCallInLua);
BENCHMARK(BM_LuaHandCallInLua);
BENCHMARK(BM_LuaClassFunctionInLua);
BENCHMARK(BM_LuaClassFunctionInLua_Baseline);
BENCHMARK(BM_LuaMethodCallInLua);

} // namespace
