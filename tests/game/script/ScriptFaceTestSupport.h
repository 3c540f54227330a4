#pragma once
// A manager fixture with a real LuaJIT state that has the game's and the tables' script faces bound,
// "Show" (its arguments as text, joined by spaces) defined, and chunks run under pcall so that a
// failing case shows its error. Cases of many values check them one by one (ScriptValues.h).

#include "game/script/GameBindings.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/script/ScriptValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace CorvaTest
{

template <class Base> class ScriptFaceFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        CorvaGame::BindTableDescription(state);
        CorvaGame::BindGameDescription(state);
        Lua(R"lua(function Show(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  return table.concat(parts, " ")
end)lua");
    }
    std::optional<std::string> Lua(const std::string& code)
    {
        CDebugCapture logs;
        // An error comes back as its text, so that a failing case shows it.
        std::optional<std::string> result =
            state.DoStringAndReturn<std::string>("local ok, r = pcall(function()\n" + code +
                                                     "\nend) return ok and r or ('error: ' .. tostring(r))",
                                                 "case");
        EXPECT_TRUE(result.has_value()) << ::testing::PrintToString(logs.Texts());
        return result;
    }
    // Runs `statements`, then checks each expression's text, naming the one that differs.
    void ExpectValues(const std::string& statements, const std::vector<ScriptValue>& values,
                      std::source_location where = std::source_location::current())
    {
        CorvaTest::ExpectValues(Lua(ValuesChunk(statements, values)), values, where);
    }

    Platform::Lua::LuaState state;
};

} // namespace CorvaTest
