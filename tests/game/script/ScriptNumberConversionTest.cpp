// Script numbers into the integers of the production faces, through real LuaJIT and the game's own
// registration: fractions are cut off toward zero, then the declared width is checked (the binder's
// rows) or the face's own rule applies (the hand-written faces); NaN, the infinities and numbers out of
// range are script errors naming the number.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/net/NetModule.h"
#include "framework/serialization/ConvertUtility.h"
#include "tables/presentation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CorvaTest
{
namespace
{

constexpr const char* kHelpers = R"lua(
-- The result as text, or "error: " and the error's text.
function Do(f)
  local ok, v = pcall(f)
  if ok then return tostring(v) end
  return "error: " .. tostring(v)
end
function ByteFace(x) CL.SetTeamDatam_OtherLineupIndex(x) return CL.GetTeamDatam_OtherLineupIndex() end
function UShortFace(x) CL.CheckEquipCanUse(x) return "taken" end
local struct = require("struct")
function Pack64(x) return (struct.unpack("<i8", struct.pack("<i8", x))) end
function DataFace(x) GUI.SetData(HOLD, "n", x) return GUI.GetData(HOLD, "n") end
function Stop(x) StopCoroutine(x) return "stopped" end
function SameEnum(x) return GM.IntToEnum(x) == GM.IntToEnum(2) end
)lua";

class ScriptNumberConversionTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        CorvaFramework::NetModule::RegisterFactory();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        Lua(kHelpers);
        ASSERT_EQ(Lua("return Do(function() HOLD = GUI.CreateWnd('HoldUI', 'HoldUI', 0, 0) return 'ok' end)"),
                  "ok");
    }
    void TearDown() override
    {
        MessageBoxTest::TearDown();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.NetModule");
    }
};

std::string Radix(uint64_t value)
{
    return CorvaFramework::ConvertUtility::uLong2Str(value);
}

TEST_F(ScriptNumberConversionTest, EveryFaceCutsFractionsAndNamesNumbersWithoutAnInteger)
{
    struct Case
    {
        std::string call; // "X" stands for the number
        std::string number;
        std::string expected; // exact, or the start and a part of the error: "error: ...|part"
    };
    const std::string u64 = "GameGeneralScriptUtility.uLong2Str(X)";
    const Case cases[] = {
        // An int row (the language text of an unknown id is the id's decimal text).
        {"CL.GString(X)", "2.9", "2"},
        {"CL.GString(X)", "-2.9", "-2"},
        {"CL.GString(X)", "0/0", "error:|the number NaN has no 32-bit integer"},
        {"CL.GString(X)", "math.huge", "error:|the number Infinity has no 32-bit integer"},
        {"CL.GString(X)", "-math.huge", "error:|the number -Infinity has no 32-bit integer"},
        {"CL.GString(X)", "2^31", "error:|the number 2147483648 has no 32-bit integer"},
        {"CL.GString(X)", "-2^31 - 1", "error:|the number -2147483649 has no 32-bit integer"},
        {"CL.GString(X)", "1e300", "error:|number out of range: the number 1E+300 has no 32-bit integer"},
        {"CL.GString(X)", "-2^31 - 0.5", "-2147483648"},
        // A byte row and a ushort row: their own widths.
        {"ByteFace(X)", "2.9", "2"},
        {"ByteFace(X)", "255.9", "255"},
        {"ByteFace(X)", "-0.9", "0"},
        {"ByteFace(X)", "256", "error:|the number 256 has no 8-bit unsigned integer"},
        {"ByteFace(X)", "-2.9", "error:|the number -2.9 has no 8-bit unsigned integer"},
        {"ByteFace(X)", "0/0", "error:|the number NaN has no 8-bit unsigned integer"},
        {"ByteFace(X)", "1e300", "error:|has no 8-bit unsigned integer"},
        {"UShortFace(X)", "65535.5", "taken"},
        {"UShortFace(X)", "65536", "error:|the number 65536 has no 16-bit unsigned integer"},
        {"UShortFace(X)", "-1", "error:|the number -1 has no 16-bit unsigned integer"},
        {"UShortFace(X)", "-math.huge", "error:|has no 16-bit unsigned integer"},
        // A uint64 row: the 64-bit range, a negative number as the bits of its int64.
        {u64, "2.9", Radix(2)},
        {u64, "-2.9", Radix(uint64_t(-2))},
        {u64, "2^31", Radix(2147483648u)},
        {u64, "-2^31 - 1", Radix(uint64_t(-2147483649))},
        {u64, "0/0", "error:|the number NaN has no 64-bit unsigned integer"},
        {u64, "math.huge", "error:|the number Infinity has no 64-bit unsigned integer"},
        {u64, "1e300", "error:|the number 1E+300 has no 64-bit unsigned integer"},
        // The hand-written faces: struct's integers, the 64-bit values, enumeration values, the element's
        // number data (an int when it has one, else the 64-bit form) and the routine ids.
        {"Pack64(X)", "2.9", "2"},
        {"Pack64(X)", "-2.9", "-2"},
        {"Pack64(X)", "-2^31 - 1", "-2147483649"},
        {"Pack64(X)", "0/0", "error:|the number NaN has no 64-bit integer"},
        {"Pack64(X)", "-math.huge", "error:|the number -Infinity has no 64-bit integer"},
        {"Pack64(X)", "1e300", "error:|the number 1E+300 has no 64-bit integer"},
        {"tostring(uint64.new(X))", "2.9", "2"},
        {"tostring(uint64.new(X))", "-2.9", "18446744073709551614"},
        {"tostring(int64.new(X))", "-2.9", "-2"},
        {"tostring(int64.new(X))", "2^31", "2147483648"},
        {"tostring(uint64.new(X))", "0/0", "error:|the number NaN has no 64-bit integer"},
        {"tostring(int64.new(X))", "math.huge", "error:|the number Infinity has no 64-bit integer"},
        {"tostring(uint64.new(X))", "1e300", "error:|the number 1E+300 has no 64-bit integer"},
        {"tostring(uint64.new(1) + X)", "2.9", "3"},
        {"tostring(uint64.new(1) + X)", "0/0", "error:|the number NaN has no 64-bit integer"},
        {"SameEnum(X)", "2.9", "true"},
        {"SameEnum(X)", "2^31", "false"},
        {"SameEnum(X)", "0/0", "error:|the number NaN has no 64-bit integer"},
        {"SameEnum(X)", "1e300", "error:|the number 1E+300 has no 64-bit integer"},
        {"DataFace(X)", "2.9", "2"},
        {"DataFace(X)", "-2.9", "-2"},
        {"DataFace(X)", "2^31", "2147483648"},
        {"DataFace(X)", "-2^31 - 1", "18446744071562067967"},
        {"DataFace(X)", "0/0", "error:|the number NaN has no 64-bit unsigned integer"},
        {"DataFace(X)", "-math.huge", "error:|the number -Infinity has no 64-bit unsigned integer"},
        {"DataFace(X)", "1e300", "error:|the number 1E+300 has no 64-bit unsigned integer"},
        {"Stop(X)", "2.9", "stopped"},
        {"Stop(X)", "2^31", "error:|the number 2147483648 has no 32-bit integer"},
        {"Stop(X)", "0/0", "error:|the number NaN has no 32-bit integer"},
        {"Stop(X)", "-math.huge", "error:|the number -Infinity has no 32-bit integer"},
    };
    for (const Case& c : cases)
    {
        std::string call = c.call;
        call.replace(call.find('X'), 1, "(" + c.number + ")");
        SCOPED_TRACE(call);
        const std::string got = Lua("return Do(function() return " + call + " end)");
        const size_t bar = c.expected.find('|');
        if (bar == std::string::npos)
        {
            EXPECT_EQ(got, c.expected);
        }
        else
        {
            EXPECT_EQ(got.rfind(c.expected.substr(0, bar), 0), 0u) << got;
            EXPECT_NE(got.find(c.expected.substr(bar + 1)), std::string::npos) << got;
        }
    }
}

// A pool's key list reads as a table: a position that is no whole number in range reads nil.
TEST_F(ScriptNumberConversionTest, AKeyListReadsNilAtPositionsThatAreNoWholeNumberInRange)
{
    constexpr int32_t kKey = 987654;
    auto& atlases = GUIAtlasDataPool::Instance();
    auto row = std::make_shared<GUIAtlas>();
    row->Key = kKey;
    ASSERT_TRUE(atlases.Add(kKey, row));
    Lua("KEYS = CFG.GetGUIAtlasAllKeys()");
    EXPECT_EQ(Lua("local found = 0 for i = 1, #KEYS do if KEYS[i] == 987654 then found = i end end "
                  "return tostring(found > 0 and KEYS[found + 0.0] == 987654)"),
              "true");
    for (const char* at : {"0/0", "math.huge", "-math.huge", "1e300", "2^31", "-2^31 - 1", "0.5",
                           "#KEYS + 0.5", "#KEYS + 1", "0", "-1"})
    {
        SCOPED_TRACE(at);
        EXPECT_EQ(Lua(std::string("return Do(function() return KEYS[") + at + "] end)"), "nil");
    }
    Lua("KEYS = nil");
    atlases.Remove(kKey);
}

} // namespace
} // namespace CorvaTest
