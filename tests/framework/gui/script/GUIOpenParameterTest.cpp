// The open parameter of OpenWnd, OpenWndInTop and LoadScript through the production "GUI" table and
// real LuaJIT: any script value arrives in the window script as it was sent.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvaTest
{
namespace
{

// Records every parameter its Main and Took receive, nil included, in arrival order (each open runs
// the file again before it calls Main).
constexpr const char* kKeepUI = R"lua(KeepUI = {}
GOT = GOT or {}
GOT_N = GOT_N or 0
function KeepUI.Main(par) GOT_N = GOT_N + 1 GOT[GOT_N] = par end
function KeepUI.Took(par) GOT_N = GOT_N + 1 GOT[GOT_N] = par end
)lua";

class GUIOpenParameterTest : public WindowScriptTest
{
protected:
    void SetUp() override
    {
        WindowScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"KeepUI", kKeepUI}}));
        // The first open reads the file; later ones complete at once.
        Lua("GUI.OpenWnd('KeepUI')");
        ASSERT_TRUE(RunUntil([this] { return Lua("return tostring(GOT_N)") == "1"; }, 30));
        Lua("GOT = {} GOT_N = 0");
    }
};

TEST_F(GUIOpenParameterTest, EveryKindOfScriptValueArrivesAsItWasSent)
{
    Lua(R"lua(SENT = {
  function() return 7 end,
  {page = 2},
  {tab = {name = "gems", rows = {3, 4}}, 5},
  GUI.CreateWnd("HoldUI", "HoldUI", 0, 0),
  "text",
  12.5,
  false,
}
SENT_N = 7)lua");
    for (const char* open :
         {"GUI.OpenWnd('KeepUI', SENT[i])", "GUI.OpenWnd('KeepUI', SENT[i], false)",
          "GUI.OpenWndInTop('KeepUI', SENT[i])", "GUI.LoadScript('KeepUI', 'Took', 'KeepUI', SENT[i])"})
    {
        SCOPED_TRACE(open);
        Lua("GOT = {} GOT_N = 0 for i = 1, SENT_N do " + std::string(open) + " end");
        ASSERT_EQ(Lua("return tostring(GOT_N)"), "7");
        EXPECT_EQ(
            Lua("local same = {} for i = 1, SENT_N do same[i] = tostring(rawequal(GOT[i], SENT[i])) end "
                "return table.concat(same, ' ')"),
            "true true true true true true true");
        EXPECT_EQ(Lua("return tostring(GOT[1]())"), "7");
        EXPECT_EQ(Lua("return tostring(GOT[2].page)"), "2");
        EXPECT_EQ(Lua("return GOT[3].tab.name .. GOT[3].tab.rows[2] .. GOT[3][1]"), "gems45");
        EXPECT_EQ(Lua("return GUI.GetKey(GOT[4])"), "HoldUI");
    }
}

TEST_F(GUIOpenParameterTest, NilAndALeftOutParameterArriveAsNil)
{
    Lua("GUI.OpenWnd('KeepUI', nil) GUI.OpenWnd('KeepUI') GUI.OpenWndInTop('KeepUI', nil) "
        "GUI.LoadScript('KeepUI', 'Took', 'KeepUI', nil) GUI.LoadScript('KeepUI', 'Took', 'KeepUI')");
    EXPECT_EQ(Lua("return tostring(GOT_N) .. tostring(next(GOT))"), "5nil");
}

} // namespace
} // namespace CorvaTest
