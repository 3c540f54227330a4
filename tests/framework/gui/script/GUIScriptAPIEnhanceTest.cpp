// Chat cells and the carousel made by a real Lua window script through the "GUI" table, and driven by the
// player's pointer through the harness.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/controls/EnhanceScrollView.h"
#include "framework/gui/controls/GUIEnhanceScrollView.h"
#include "framework/gui/controls/GUILoopList.h"
#include "framework/gui/controls/GUILoopListChat.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/CDebugCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Testkit::UiDriver;
using testing::HasSubstr;

// The chat window: its line list fills each chat cell through ChatUI.Fill with a height of its index's
// own; the carousel's centre changes are logged by key.
constexpr const char* kChatUI = R"lua(ChatUI = {}
function ChatUI.Main()
  ChatUI.wnd = GUI.CreateWnd("ChatUI", "ChatUI", 0, 0)
  ChatUI.made = 0
  GUI.RegisterUIMessage(UM.OnEnhanceScrollViewSelectStateChange, "ChatUI", "OnCentre")
end
function ChatUI.MakeLine()
  ChatUI.made = ChatUI.made + 1
  local cell = GUI.CreateLoopListChat("Line" .. ChatUI.made, "", 0, 0, ChatUI.list, 300, 0)
  GUI.RegisterProvideDataEvent(ChatUI.list, "ChatUI", "Fill", cell)
  return cell
end
function ChatUI.Fill(par)
  local guid, idx = string.match(par, "^(%d+)#(%d+)$")
  local cell = GUI.GetByGuid(guid)
  GUI.SetLoopListChatIndex(cell, tonumber(idx))
  GUI.SetLoopListChatPreferredHeight(cell, 50 + 10 * tonumber(idx))
end
function ChatUI.OnCentre(guid, isCenter) Log(GUI.GetKey(GUI.GetByGuid(guid)) .. "=" .. tostring(isCenter)) end
function ChatUI.OnClick(key) Log("click " .. key) end
function ChatUI.OnSelect(key) Log("select " .. key) end
function Try(f) local ok, err = pcall(f) return ok and 'ok' or tostring(err) end
)lua";

// Each test starts the ChatUI scripts through OpenChat and then builds its own elements in the
// open window. The Lua snippets assign them to globals such as C, O and V without `local`, so a
// later Lua call, or an expression given to ExpectAll, can still name them.
class GUIScriptAPIEnhanceTest : public WindowScriptTest
{
protected:
    // The window is opened by the script and then waited for, because the tests use ChatUI.wnd as
    // the parent of what they create. A failed ASSERT here returns from this helper only, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void OpenChat()
    {
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"ChatUI", kChatUI}}));
        Lua("GUI.OpenWnd('ChatUI')");
        ASSERT_TRUE(WaitForWnd("ChatUI"));
        Step();
    }

    // Gives null when the window is not there, and also when the child found under the key is of
    // another type than T, since the cast is dynamic. Callers check the result before they use it.
    template <class T = UIElement> std::shared_ptr<T> Element(const std::string& key) const
    {
        const auto wnd = gui->GetWnd("ChatUI");
        return std::dynamic_pointer_cast<T>(wnd ? GUIScriptAPI::GetChild(wnd, key) : nullptr);
    }

    // A nested element is named by joining keys with a slash: "Wheel/Card1" becomes "UI
    // Camera/_Group_Normal/ChatUI/Wheel/Card1".
    static std::string Path(const std::string& key) { return "UI Camera/_Group_Normal/ChatUI/" + key; }

    // Wrapping each expression in tostring lets numbers, booleans and nil all be compared as text.
    // The cases run in order against the same Lua state, so one that sets a value affects those
    // after it. A mismatch does not stop the rest.
    void ExpectAll(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        for (const auto& [expression, expected] : cases)
        {
            EXPECT_EQ(Lua("return tostring(" + expression + ")"), expected) << expression;
        }
    }
};

TEST_F(GUIScriptAPIEnhanceTest,
       ChatCellsTakeTheSizesTheScriptGivesAndReportEveryClickButSelectionOnlyWhenInteractable)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    // Both cells get the same size and the same handlers; what matters between them is that only C
    // is made non-interactable, so a difference in the log comes from that flag.
    Lua("C = GUI.CreateLoopListChat('Talk', '', 300, 200, ChatUI.wnd, 200, 57) "
        "O = GUI.CreateLoopListChat('Open', '', 600, 200, ChatUI.wnd, 200, 57) "
        "for _, c in ipairs({C, O}) do GUI.SetIsRaycastTarget(c, true) "
        "GUI.RegisterUIEvent(c, UCE.PointerClick, 'ChatUI', 'OnClick') "
        "GUI.RegisterUIEvent(c, UCE.Select, 'ChatUI', 'OnSelect') end "
        "GUI.SetInteractable(C, false) "
        "GUI.SetLoopListChatPreferredHeight(C, 57)");
    const auto talk = Element<GUILoopListChat>("Talk");
    const auto open = Element<GUILoopListChat>("Open");
    ASSERT_TRUE(talk && open);
    EXPECT_TRUE(talk->Auto_Depth_Order()) << "chat cells take automatic depth by default";
    // With a nil cell the getters give 0 and the setters do nothing that raises an error, which
    // Try would otherwise return as the error text instead of "ok".
    ExpectAll({
        {"GUI.GetLoopListChatPreferredHeight(C)", "57"},
        {"GUI.GetLoopListChatPreferredWidth(C)", "-1"}, // the layout element's unset size
        {"(function() GUI.SetLoopListChatIndex(C, 7) return GUI.GetLoopListChatIndex(C) end)()", "7"},
        {"GUI.GetLoopListChatIndex(nil)", "0"},
        {"GUI.GetLoopListChatPreferredHeight(nil)", "0"},
        {"Try(function() GUI.SetLoopListChatPreferredWidth(nil, 3) GUI.SetLoopListChatIndex(nil, 1) end)",
         "ok"},
    });
    // The height is set past the script API to get a fraction in. The script reads 57, so the
    // fraction is cut off; rounding would give 58.
    talk->mLayoutElement()->SetPreferredHeight(57.9f);
    EXPECT_EQ(Lua("return tostring(GUI.GetLoopListChatPreferredHeight(C))"), "57");

    // The triggers a window attaches to its cells.
    for (const auto& cell : {talk, open})
    {
        cell->RegisterEvent(UCE::PointerClick);
        cell->RegisterEvent(UCE::Select);
    }
    // Clicks are sent only once both cells are initialized.
    ASSERT_TRUE(RunUntil([&] { return talk->IsInitialize() && open->IsInitialize(); }, 10));
    ASSERT_TRUE(UiDriver::Click(Path("Talk")).ReachedElement());
    ASSERT_TRUE(UiDriver::Click(Path("Open")).ReachedElement());
    EXPECT_EQ(LuaLog(), "click Talk click Open");
    // Pictures are selected by navigation or by code, not by a press.
    auto& events = Platform::Engine::EventSystem::Current();
    // The log is not cleared after the clicks, so the next expectation repeats them and adds only
    // "select Open".
    events.SetSelectedGameObject(talk->MainGo()->Go());
    events.SetSelectedGameObject(open->MainGo()->Go());
    EXPECT_EQ(LuaLog(), "click Talk click Open select Open")
        << "not interactable: the click is reported, the selection is not";
}

TEST_F(GUIScriptAPIEnhanceTest, ALineListOfChatCellsSizesEachCellAsTheScriptFilledIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    // ChatUI.list must be assigned and MakeLine registered before LoopScrollRectInit, because
    // MakeLine reads ChatUI.list both as the parent of the cell and as the list to register Fill
    // on.
    Lua("ChatUI.list = GUI.CreateLoopList('Talks', 0, 0, 300, 400, 3, false, {x = 300, y = 40}, ChatUI.wnd, "
        "UIAroundPivot.TopLeft, UIAnchor.TopLeft) "
        "GUI.RegisterInstantiateTemplate(ChatUI.list, 'ChatUI', 'MakeLine') "
        "GUI.LoopScrollRectInit(ChatUI.list)");
    const auto list = Element<GUILoopList>("Talks");
    ASSERT_NE(list, nullptr);
    Step(2);
    ASSERT_EQ(Lua("return tostring(GUI.LoopScrollRectGetChildInPoolCount(ChatUI.list))"), "3");
    // Heights 50, 60 and 70 as the script gave them.
    EXPECT_EQ(Lua("return tostring(GUI.GetPreferredHeight(ChatUI.list))"), "180");
    // Line names start at 1, because MakeLine raises its counter before using it.
    for (int i = 1; i <= 3; ++i)
    {
        const auto cell =
            std::dynamic_pointer_cast<GUILoopListChat>(list->GetChildInPool("Line" + std::to_string(i)));
        ASSERT_NE(cell, nullptr) << i;
        // The expected height comes from the cell's own index, not from i, so the check does not
        // depend on which cell was given which line. Index 2, for example, must give 50 + 10 * 2 =
        // 70.
        EXPECT_EQ(cell->PreferredHeight(), 50 + 10 * cell->Index()) << i;
    }
}

TEST_F(GUIScriptAPIEnhanceTest, ACarouselMadeByAScriptTellsItWhichCardIsTheCentre)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    // Captures from here to the end of the test; the check on Errors() further down relies on it.
    CDebugCapture logs;
    // The cards are made raycast targets so that the later pointer click can reach Card1.
    Lua("V = GUI.CreateEnhanceScrollView('Wheel', 0, 0, 1000, 300, true, {x = 100, y = 100}, ChatUI.wnd, 46) "
        "for i = 0, 4 do GUI.SetIsRaycastTarget(GUI.CreateSprite('Card' .. i, '', 0, 0, V, false, 40, 40), "
        "true) end");
    const auto wheel = Element<GUIEnhanceScrollView>("Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->Auto_Depth_Order());
    EXPECT_FALSE(wheel->IsInitialize()) << "hidden until the script sets a centre";
    // An existing wheel with no centre yet reports -1, while a nil wheel reports 0, so a script
    // cannot take 0 alone as proof of a centre.
    ExpectAll({
        {"GUI.GetCenterIndex(V)", "-1"},
        {"GUI.GetIncludeHideItem(V)", "true"},
        {"GUI.GetPositionCurve(V)", "((0,1,0,0,-0.5),(1,0,0,1,0.5))"},
        {"GUI.GetCenterIndex(nil)", "0"},
        {"GUI.GetIncludeHideItem(nil)", "false"},
        {"GUI.GetscaleCurve(nil)", "nil"},
        {"Try(function() GUI.SetCenterIndex(nil, 1) GUI.SetDepthCurve(nil, '()') end)", "ok"},
    });

    Lua("LOG = {} GUI.SetCenterIndex(V, 0)");
    EXPECT_TRUE(wheel->IsInitialize());
    // The first centring reports all five cards as not central, from Card4 down to Card0, and then
    // the chosen one. Card0 therefore appears twice, and its last report is the one that holds.
    EXPECT_EQ(LuaLog(), "Card4=false Card3=false Card2=false Card1=false Card0=false Card0=true");
    EXPECT_FLOAT_EQ(wheel->ScrollRect()->curDragOffValue, 0.9f);

    // The player clicks the card right of the centre; it becomes the centre once the tween is over.
    Lua("LOG = {}");
    ASSERT_TRUE(UiDriver::Click(Path("Wheel/Card1")).ReachedElement());
    // Nothing is reported while the tween runs. When it ends, only the old and the new centre are
    // logged, unlike the full round of the first centring.
    EXPECT_EQ(LuaLog(), "");
    ASSERT_TRUE(RunUntil([&] { return !wheel->ScrollRect()->enableLerpTween; }, 100));
    EXPECT_EQ(LuaLog(), "Card0=false Card1=true");

    // A curve twice as long spreads the cards twice as far; a text without a key list changes nothing.
    Lua("GUI.SetPositionCurve(V, '((0,2,0,0,-1),(2,0,0,1,1))') GUI.SetCenterIndex(V, 0)");
    const auto card1 = GUIScriptAPI::GetChild(wheel, "Card1");
    ASSERT_NE(card1, nullptr);
    // Card 0 is centred again after each curve change, so both measurements of Card1 share the
    // same centre and differ only by the curve.
    EXPECT_NEAR(card1->MainGo()->Go()->GetTransform().LocalPosition().x, 200.0f, 1e-3f);
    Lua("GUI.SetPositionCurve(V, '') GUI.SetCenterIndex(V, 0)");
    EXPECT_NEAR(card1->MainGo()->Go()->GetTransform().LocalPosition().x, 200.0f, 1e-3f);
    // The getter returns the text last set, even though the cards still follow the earlier curve;
    // it does not prove which curve is in effect.
    EXPECT_EQ(Lua("return GUI.GetPositionCurve(V)"), "");
    EXPECT_FALSE(logs.Errors().empty());

    // Without hidden cards, a hidden one is left out of the centring.
    Lua("LOG = {} GUI.SetIncludeHideItem(V, false) GUI.SetVisible(GUI.GetChild(V, 'Card1'), false) "
        "GUI.SetCenterIndex(V, 1)");
    EXPECT_EQ(Lua("return tostring(GUI.GetIncludeHideItem(V))"), "false");
    // With Card1 hidden, the items are Card0, Card2, Card3 and Card4, so centre index 1 now means
    // Card2. Indexes count the cards taking part, not the numbers in their keys.
    EXPECT_EQ(wheel->ScrollRect()->ListEnhanceItems().size(), 4u);
    EXPECT_THAT(LuaLog(), HasSubstr("Card2=true"));
}

} // namespace
} // namespace CorvaTest
