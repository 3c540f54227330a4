// ipairs over the read-only lists scripts receive (a pool's key list, a manager's live list), in real
// LuaJIT with the game's and the tables' script faces: each walks its entries in order as it reads them
// at that step; every other value, look-alikes included, gets the base library's ipairs.

#include "game/script/DataScriptAPI.h"
#include "game/team/TeamDataManager.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

std::shared_ptr<item> ItemRow(uint16_t id)
{
    auto row = std::make_shared<item>();
    row->Id = id;
    return row;
}

void SetTeamRequests(const std::vector<std::string>& names)
{
    auto notice = NetworkProtocol::TeamApplyListNtf::Create();
    for (const std::string& name : names)
    {
        auto member = NetworkProtocol::TEAM_MEMBER_BRIFE::Create();
        member->name = name;
        notice->member_info.push_back(std::move(member));
    }
    notice->apply_num = static_cast<uint8_t>(names.size());
    CorvaGame::TeamDataManager::Instance().OnRecv_TeamApplyListNtf(*notice);
}

// Script hooks that change a list while a script walks it: AddItem(id) adds an item row to the pool,
// SetRequests(n) makes the team requests r1 .. rn.
int AddItem(lua_State* L)
{
    const auto id = static_cast<uint16_t>(luaL_checkinteger(L, 1));
    itemDataPool::Instance().Add(id, ItemRow(id));
    return 0;
}

int SetRequests(lua_State* L)
{
    std::vector<std::string> names;
    for (lua_Integer i = 1; i <= luaL_checkinteger(L, 1); ++i)
    {
        names.push_back("r" + std::to_string(i));
    }
    SetTeamRequests(names);
    return 0;
}

void ClearAll()
{
    itemDataPool::Instance().Clear();
    guardDataPool::Instance().Clear();
    effectDataPool::Instance().Clear();
    CorvaGame::TeamDataManager::ResetInstanceForTests();
}

class KeyListIpairsBase : public ::testing::Test
{
protected:
    void SetUp() override { ClearAll(); }
    void TearDown() override { ClearAll(); }
};

class KeyListIpairsTest : public ScriptFaceFixture<KeyListIpairsBase>
{
protected:
    void SetUp() override
    {
        ScriptFaceFixture<KeyListIpairsBase>::SetUp();
        for (uint16_t id : {7, 3, 9})
        {
            itemDataPool::Instance().Add(id, ItemRow(id));
        }
        for (uint16_t id : {10, 20})
        {
            auto row = std::make_shared<guard>();
            row->Id = id;
            guardDataPool::Instance().Add(id, 1u, row);
        }
        SetTeamRequests({"甲", "乙", "丙"});
        lua_register(state.L(), "AddItem", &AddItem);
        lua_register(state.L(), "SetRequests", &SetRequests);
        // Walk(list [, read]): "i=value" per step, joined by spaces; read turns an entry into text.
        Lua(R"lua(function Walk(list, read)
  local seen = {}
  for i, v in ipairs(list) do seen[#seen + 1] = i .. "=" .. tostring(read and read(v) or v) end
  return table.concat(seen, " ")
end
function Name(r) return r.name end
function Fails(f, ...)
  local ok, err = pcall(f, ...)
  return ok and "ok" or tostring(err)
end
return "")lua");
    }
};

TEST_F(KeyListIpairsTest, APoolsKeyListAndALiveListWalkEveryEntryInOrder)
{
    constexpr uint64_t kBig = (uint64_t{1} << 53) + 1;
    effectDataPool::Instance().Add(kBig, std::make_shared<effect>());
    ExpectValues(
        "", {{"Walk(DB.GetitemAllKeys())", "1=7 2=3 3=9"},
             {"Walk(DB.GetguardAllKey1s())", "1=10 2=20"},
             // 64-bit keys come as the view reads them: whole.
             {"Walk(DB.GeteffectAllKeys())", "1=9007199254740993"},
             {"Walk(LD.GetTeamRequests(), Name)", "1=甲 2=乙 3=丙"},
             {"Walk(LD.GetPvpFightInfo(true))", ""},
             // The same walk as counting up to the length.
             {"(function() local k, s = DB.GetitemAllKeys(), {} for i = 1, #k do s[i] = i .. '=' .. k[i] end "
              "return table.concat(s, ' ') end)() == Walk(DB.GetitemAllKeys())",
              "true"}});
}

// The base library's ipairs for everything that is not one of the lists: tables walk as before (the
// built-in iterator, up to the first hole, metatables ignored), other values are refused as before,
// also when they copy a list's metatable or imitate its reading.
TEST_F(KeyListIpairsTest, PlainTablesAndLookAlikesGetTheBaseIpairs)
{
    ExpectValues(R"lua(local keys = DB.GetitemAllKeys()
local proxy = newproxy(true)
getmetatable(proxy).__index = function(_, i) return i * 10 end
getmetatable(proxy).__len = function() return 3 end
borrowed = setmetatable({5, 6}, getmetatable(keys))
imitation = setmetatable({}, {__index = function(_, i) if i <= 3 then return i end end, __len = function() return 3 end})
fake = proxy
local f, s, c = ipairs({})
builtin, argument, start = tostring(f), s, c
plainError = Fails(function() for _ in ipairs(nil) do end end)
fakeError = Fails(function() for _ in ipairs(fake) do end end)
rowError = Fails(function() for _ in ipairs(DB.Get_item(7)) do end end))lua",
                 {{"Walk({10, 20, nil, 40})", "1=10 2=20"},
                  {"Walk({})", ""},
                  {"Walk(borrowed)", "1=5 2=6"},
                  {"Walk(imitation)", ""},
                  {"builtin:find('builtin') ~= nil", "true"},
                  {"argument ~= nil and start", "0"},
                  {"plainError:match('bad argument #1 to .*')",
                   "bad argument #1 to 'ipairs' (table expected, got nil)"},
                  {"fakeError:match('bad argument #1 to .*')",
                   "bad argument #1 to 'ipairs' (table expected, got userdata)"},
                  {"rowError:match('bad argument #1 to .*')",
                   "bad argument #1 to 'ipairs' (table expected, got userdata)"}});
}

// The walker a list's ipairs hands out, called by hand: it reads only a list of its own kind.
TEST_F(KeyListIpairsTest, TheWalkerCalledByHandReadsOnlyItsOwnKindOfList)
{
    ExpectValues(R"lua(keys = DB.GetitemAllKeys()
walker = ipairs(keys))lua",
                 {{"Show(walker(keys, 0))", "1 7"},
                  {"Show(walker(keys, 2))", "3 9"},
                  {"select('#', walker(keys, 3))", "0"},
                  {"select('#', walker(keys, 0.5))", "0"},
                  {"select('#', walker(keys, -1))", "0"},
                  {"Fails(walker, {}, 0):find('key list expected') ~= nil", "true"},
                  {"Fails(walker, newproxy(), 0):find('key list expected') ~= nil", "true"},
                  {"Fails(walker, DB.GetguardAllKey2s(), 0):find('key list expected') ~= nil", "true"},
                  {"Fails(walker, keys, 'x') ~= 'ok'", "true"}});
}

// Each step reads the list as it is then: a pool list that grows under the walk (past several
// reallocations) is walked to its new end; a live list emptied or refilled under the walk ends there or
// goes on with the new entries.
TEST_F(KeyListIpairsTest, AListChangingUnderTheWalkIsReadAsItIsAtEachStep)
{
    ExpectValues(R"lua(local n, last = 0, nil
for i, k in ipairs(DB.GetitemAllKeys()) do
  if i == 1 then for id = 100, 299 do AddItem(id) end end
  n, last = i, k
end
grown = n .. " " .. last
emptied = {}
for i, r in ipairs(LD.GetTeamRequests()) do
  emptied[#emptied + 1] = r.name
  SetRequests(0)
end
SetRequests(2)
refilled = {}
for i, r in ipairs(LD.GetTeamRequests()) do
  refilled[#refilled + 1] = r.name
  if i == 1 then SetRequests(4) end
end)lua",
                 {{"grown", "203 299"},
                  {"table.concat(emptied, ' ')", "甲"},
                  {"table.concat(refilled, ' ')", "r1 r2 r3 r4"}});
}

// A script can reach a list's release (getmetatable(list).__gc) and call it: the list then reads and
// walks as empty, the next call hands out a new one, and nothing is released twice; on any other value,
// a list of another kind included, it does nothing.
TEST_F(KeyListIpairsTest, AListReleasedByHandReadsEmptyAndIsHandedOutAnew)
{
    ExpectValues(R"lua(local keys = DB.GetitemAllKeys()
local release = getmetatable(keys).__gc
released = keys
release(keys)
release(keys)
release(newproxy())
release({})
guards = DB.GetguardAllKey2s()
release(guards)
midWalk = {}
for i, k in ipairs(DB.GetitemAllKeys()) do
  midWalk[#midWalk + 1] = k
  release(DB.GetitemAllKeys())
end
collectgarbage()
collectgarbage())lua",
                 {{"#released", "0"},
                  {"released[1]", "nil"},
                  {"Walk(released)", ""},
                  {"rawequal(released, DB.GetitemAllKeys())", "false"},
                  {"Walk(DB.GetitemAllKeys())", "1=7 2=3 3=9"},
                  {"Walk(guards)", "1=1 2=1"},
                  {"rawequal(guards, DB.GetguardAllKey2s())", "true"},
                  {"table.concat(midWalk, ' ')", "7"}});
    EXPECT_EQ(itemDataPool::Instance().GetAllKeys(), (std::vector<uint16_t>{7, 3, 9}));
}

} // namespace
} // namespace CorvaTest
