// What a faulty window script makes the GUI do, through the production "GUI" table and real LuaJIT: a
// script that loads a cached window from that window's own completion ends with one script error at the
// depth bound instead of recursing natively, and a window whose file is missing is read once a run, its
// later opens counted, so a flood of opens writes a bounded number of lines.
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvaTest
{
namespace
{

// Each call of Again loads its own window again, naming Again as the function to run: without a bound,
// every cached load runs Again inside the load.
constexpr const char* kDeepUI = R"lua(DeepUI = {}
DEPTH = DEPTH or 0
function DeepUI.Main(par) end
function DeepUI.Again(par)
  DEPTH = DEPTH + 1
  GUI.LoadScript('DeepUI', 'Again', 'DeepUI', par)
end
)lua";

class GUIScriptReentryTest : public WindowScriptTest
{
protected:
    void SetUp() override
    {
        WindowScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"DeepUI", kDeepUI}}));
    }
    size_t Lines(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : logs.Texts())
        {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    CDebugCapture logs;
};

TEST_F(GUIScriptReentryTest, ARecursionThroughLoadScriptEndsWithOneScriptErrorAtTheBound)
{
    // The first load reads the file; from then on it is cached and completes inside the call.
    Lua("GUI.OpenWnd('DeepUI')");
    ASSERT_TRUE(RunUntil([this] { return Held("DeepUI"); }, 30));
    for (int chain = 1; chain <= 2; ++chain)
    {
        SCOPED_TRACE(chain);
        Lua("DEPTH = 0 GUI.LoadScript('DeepUI', 'Again', 'DeepUI', 1)");
        // The call from the test is the first load; 32 completions run, the 33rd is dropped.
        EXPECT_EQ(Lua("return tostring(DEPTH)"), "32");
        // The frame goes on.
        Step();
    }
    EXPECT_EQ(Lines("GUI.LoadScript: DeepUI is loaded 32 calls deep"), 1u)
        << "the second chain at once after the first is counted";
    Advance(1100);
    Lua("DEPTH = 0 GUI.LoadScript('DeepUI', 'Again', 'DeepUI', 1)");
    EXPECT_EQ(Lua("return tostring(DEPTH)"), "32");
    EXPECT_EQ(Lines("GUI.LoadScript: DeepUI is loaded 32 calls deep"), 2u);
    // A load that does not recurse is untouched by the bound.
    Lua("GUI.LoadScript('CallerUI', 'Loaded', 'DeepUI', 5)");
    EXPECT_EQ(Lua("return LOG[#LOG]"), "CallerUI.Loaded(5)");
}

TEST_F(GUIScriptReentryTest, AMissingWindowIsReadOnceARunAndItsLaterOpensAreCounted)
{
    Lua("GUI.OpenWnd('NoSuchUI')");
    ASSERT_TRUE(RunUntil([this] { return Lines("NoSuchUI") > 0; }, 30));
    Step();
    const size_t firstRead = Lines("NoSuchUI");
    logs.Clear();
    Lua("for i = 1, 3300 do GUI.OpenWnd('NoSuchUI') GUI.OpenWndInTop('NoSuchUI') end");
    Step();
    EXPECT_EQ(Lines("NoSuchUI"), 1u) << "the first open after the failed read";
    EXPECT_EQ(Lines("the window script NoSuchUI failed to load in this run"), 1u);
    // Another missing name has its own read and line.
    Lua("GUI.OpenWnd('OtherMissingUI')");
    ASSERT_TRUE(RunUntil([this] { return Lines("OtherMissingUI") > 0; }, 30));
    Step();
    EXPECT_EQ(Lines("OtherMissingUI"), firstRead);
    Lua("GUI.OpenWnd('OtherMissingUI')");
    // The count is told once its second has passed.
    Advance(1100);
    Step();
    EXPECT_EQ(Lines("[6599 more like this left out]"), 1u);
    for (const std::string& line : logs.Texts())
    {
        EXPECT_EQ(line.find("stack traceback"), std::string::npos) << line;
    }
    // A window whose file is there still opens.
    Lua("GUI.OpenWnd('ShopUI', 3)");
    EXPECT_TRUE(WaitForWnd("ShopUI"));
}

// Elements a script makes under a nil window have no window to end with: the module's end frees them, so
// the program ends with nothing left for LeakSanitizer to report (it checks at exit).
TEST_F(GUIScriptReentryTest, ElementsMadeUnderANilWindowAreFreedAtTheEnd)
{
    EXPECT_EQ(Lua(R"lua(
local ok, err = pcall(function()
ORPHANS = {}
ORPHANS[#ORPHANS + 1] = GUI.CreateText("t", "text", 0, 0, nil)
ORPHANS[#ORPHANS + 1] = GUI.CreateSprite("s", "none", 0, 0, nil)
ORPHANS[#ORPHANS + 1] = GUI.CreateGroup("g", 0, 0, nil)
ORPHANS[#ORPHANS + 1] = GUI.CreateRichText("r", "rich", 0, 0, nil, 10, 10)
for i = 1, 100 do GUI.CreateText("t" .. i, "text", 0, 0, nil) end
end)
local made = {}
local tries = {
  function() return GUI.CreateButton("b", "none", 0, 0, nil, Transition.None, "b", 10, 10) end,
  function() return GUI.CreateToggle("o", "none", "none", 0, 0, nil, Transition.None, true, 10, 10) end,
  function() return GUI.CreateInputField("i", "none", "p", 0, 0, nil, Transition.None) end,
  function() return GUI.CreateList("l", 0, 0, 10, 10, 5, false, nil) end,
  function() return GUI.CreateSlider("sl", "h", "f", "b", 0, 0, 10, 10, nil) end,
  function() return GUI.CreateUrlText("u", "url", 0, 0, nil) end,
  function() return GUI.CreateMaskSprite("m", "none", 0, 0, nil) end,
  function() return GUI.CreateSpriteFrame("f", "none", 0, 0, nil) end,
  function() return GUI.CreateTips("tp", "none", 0, 0, nil, 10, 10, 10, 0, false, false, nil, nil, false) end,
}
for i, f in ipairs(tries) do local okk, e = pcall(f) if not okk then made[#made + 1] = tostring(e) end end
MADE = table.concat(made, " | ")
return tostring(ok) .. " " .. tostring(err) .. " " .. tostring(#ORPHANS))lua"),
              "true nil 4");
    // Each kind was made.
    EXPECT_EQ(Lua("return MADE"), "");
    Step();
}

} // namespace
} // namespace CorvaTest
