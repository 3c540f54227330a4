// A script reading table rows: one Lua loop asks for 10,000 item rows by key, through the table face's
// bound DB.Get_item, against the same loop through a C function written by hand against the C API that
// does the same work: the argument count and the key checked (a number, cut to an integer, inside the
// key's 16-bit width), the pool lookup, and the row pushed as a userdata holding a share of it, with a
// metatable that releases that share; nil for a missing row. Both run in the same state over the same
// filled pool.
#include "game/script/DataScriptAPI.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace
{

constexpr int kKeys = 10000;

struct HeldRow
{
    std::shared_ptr<item> row;
};

int HeldRowGc(lua_State* L)
{
    static_cast<HeldRow*>(lua_touserdata(L, 1))->~HeldRow();
    return 0;
}

// The held row's metatable is the function's first upvalue.
int HandGetItem(lua_State* L)
{
    if (lua_gettop(L) != 1)
        return luaL_error(L, "HandGetItem: wrong number of arguments");
    int isNumber = 0;
    const lua_Number number = lua_tonumberx(L, 1, &isNumber);
    if (isNumber == 0 || !std::isfinite(number))
        return luaL_argerror(L, 1, "number expected");
    const lua_Number whole = std::trunc(number);
    if (whole < 0 || whole > UINT16_MAX)
        return luaL_error(L, "number out of range");
    std::shared_ptr<item> row = itemDataPool::Instance().Get(static_cast<uint16_t>(whole));
    if (!row)
    {
        lua_pushnil(L);
        return 1;
    }
    new (lua_newuserdata(L, sizeof(HeldRow))) HeldRow{std::move(row)};
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setmetatable(L, -2);
    return 1;
}

struct Fixture
{
    Fixture()
    {
        auto& items = itemDataPool::Instance();
        items.Clear();
        for (int key = 1; key <= kKeys; ++key)
        {
            auto row = std::make_shared<item>();
            row->Id = static_cast<uint16_t>(key);
            row->Name = "item";
            items.Add(static_cast<uint16_t>(key), std::move(row));
        }
        CorvaGame::BindTableDescription(state);
        lua_State* L = state.L();
        lua_newtable(L);
        lua_pushcfunction(L, HeldRowGc);
        lua_setfield(L, -2, "__gc");
        lua_pushcclosure(L, HandGetItem, 1);
        lua_setglobal(L, "HandGetItem");
        state.DoString("Keys = {}\n"
                       "for i = 1, 10000 do Keys[i] = i end\n"
                       "function ReadAll(get)\n"
                       "  local keys, found = Keys, 0\n"
                       "  for i = 1, #keys do\n"
                       "    if get(keys[i]) ~= nil then found = found + 1 end\n"
                       "  end\n"
                       "  return found\n"
                       "end\n"
                       "Bound = DB.Get_item\n",
                       "bench");
    }
    ~Fixture() { itemDataPool::Instance().Clear(); }
    Platform::Lua::LuaState state;
};

void ReadAll(benchmark::State& run, const char* getter)
{
    Fixture fixture;
    lua_State* L = fixture.state.L();
    lua_getglobal(L, "ReadAll");
    const int function = lua_gettop(L);
    lua_getglobal(L, getter);
    const int get = lua_gettop(L);
    for (auto _ : run)
    {
        lua_pushvalue(L, function);
        lua_pushvalue(L, get);
        if (lua_pcall(L, 1, 1, 0) != 0 || lua_tonumber(L, -1) != kKeys)
        {
            run.SkipWithError("the loop did not read every row");
            break;
        }
        lua_pop(L, 1);
    }
    // The rows' shares go with the garbage, outside the timing.
    lua_gc(L, LUA_GCCOLLECT, 0);
    run.SetItemsProcessed(run.iterations() * kKeys);
}

void BM_DbGetItemFromLua(benchmark::State& run)
{
    ReadAll(run, "Bound");
}
BENCHMARK(BM_DbGetItemFromLua)->Unit(benchmark::kMicrosecond);

void BM_DbGetItemFromLua_HandCFunction(benchmark::State& run)
{
    ReadAll(run, "HandGetItem");
}
BENCHMARK(BM_DbGetItemFromLua_HandCFunction)->Unit(benchmark::kMicrosecond);

} // namespace
