// Item icon buttons made by a real Lua window script through the "GUI" table: the defaults of the
// creator, the slot operations, the nil guards, clicks by the player, the tip's item icon, and item
// icons as the cells of a recycling grid list.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/controls/GUIItemIconBtn.h"
#include "framework/gui/controls/GUILoopScrollRect.h"
#include "framework/gui/controls/GUITips.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "platform/testkit/UiDriver.h"
#include "tables/presentation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Testkit::UiDriver;

// Frames named "1800999999" are not in the sprite table: they fail at once and the button shows.
constexpr const char* kIconUI = R"lua(IconUI = {}
function IconUI.Main()
  IconUI.wnd = GUI.CreateWnd("IconUI", "IconUI", 0, 0)
  IconUI.clicks = 0
  IconUI.filled = {}
  IconUI.made = 0
end
function IconUI.OnClick(key) IconUI.clicks = IconUI.clicks + 1 end
function IconUI.MakeCell()
  IconUI.made = IconUI.made + 1
  local cell = GUI.CreateItemIconBtn("Cell" .. IconUI.made, "1800999999", 0, 0, IconUI.list, 50, 40)
  GUI.RegisterProvideDataEvent(IconUI.list, "IconUI", "Fill", cell)
  return cell
end
function IconUI.Fill(par)
  local guid, idx = string.match(par, "^(%d+)#(%d+)$")
  local cell = GUI.GetByGuid(guid)
  GUI.SetItemIconBtnCount(cell, tostring(tonumber(idx) + 2))
  IconUI.filled[GUI.GetKey(cell)] = GUI.GetItemIconBtnIndex(cell)
end
function Try(f) local ok, err = pcall(f) return ok and 'ok' or tostring(err) end
)lua";

// Each test runs the IconUI script in a window and checks it from both sides: Lua expressions show
// what a script sees, and the C++ elements show what the controls hold. Values a test stores in
// Lua globals such as B or T stay there between Lua() calls, so later chunks can use them.
class GUIScriptAPIItemIconTest : public WindowScriptTest
{
protected:
    // The tips queue and the atlas pool are reached through static accessors, not through the
    // fixture, so whatever a test leaves in them would still be there for the next one. The base
    // TearDown runs between the two clean-ups.
    void TearDown() override
    {
        GUITips::tipsQueue().clear();
        UIElement::SetTipsQueue(nullptr);
        WindowScriptTest::TearDown();
        GUIAtlasDataPool::Instance().Clear();
    }

    // An ASSERT only leaves the function it stands in, so the tests wrap this call in
    // ASSERT_NO_FATAL_FAILURE; otherwise a test would run on without its window.
    void OpenIcons()
    {
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"IconUI", kIconUI}}));
        Lua("GUI.OpenWnd('IconUI')");
        ASSERT_TRUE(WaitForWnd("IconUI"));
        Step();
    }

    // Null when the window is not there or when the child is of another type than T, so callers
    // assert the result before they use it.
    template <class T = UIElement> std::shared_ptr<T> Element(const std::string& key) const
    {
        const auto wnd = gui->GetWnd("IconUI");
        return std::dynamic_pointer_cast<T>(wnd ? GUIScriptAPI::GetChild(wnd, key) : nullptr);
    }

    // Runs the rows in order in one script state, so a setter in one row is still in force in the
    // rows below it. tostring turns nil and booleans into text, which lets one string comparison
    // serve every row.
    void ExpectAll(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        for (const auto& [expression, expected] : cases)
        {
            EXPECT_EQ(Lua("return tostring(" + expression + ")"), expected) << expression;
        }
    }
};

TEST_F(GUIScriptAPIItemIconTest, AScriptMakesAnItemIconWithTheDefaultsAndFillsItsSlots)
{
    ASSERT_NO_FATAL_FAILURE(OpenIcons());
    Lua("B = GUI.CreateItemIconBtn('Sword', '1800999999', 10, 20, IconUI.wnd, 80, 100)");
    const auto button = Element<GUIItemIconBtn>("Sword");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->AutoSize());
    EXPECT_EQ(button->FontName(), "system");
    EXPECT_TRUE(button->Auto_Depth_Order());
    EXPECT_TRUE(button->IsInitialize());

    // The order of the rows matters: the "never set" reads must come before the rows that fill the
    // slots. The default scale is a float 0.8 widened to a Lua number, hence 0.80000001192093 when
    // printed with 14 digits, while 0.5 is exact in binary and prints as written.
    ExpectAll({
        // Never set: no child.
        {"GUI.GetItemIconBtnSprite_Icon(B)", "nil"},
        {"GUI.GetItemIconBtnLabel_Num(B)", "nil"},
        {"GUI.GetItemIconBtnIconName(B)", "nil"},
        {"GUI.GetItemIconBtnIconScale(B)", "0.80000001192093"},
        {"(function() GUI.SetItemIconBtnBgName(B, '1800999998') "
         "return GUI.GetKey(GUI.GetItemIconBtnSprite_Bg(B)) .. ' ' .. GUI.GetItemIconBtnBgName(B) end)()",
         "item_Bg 1800999998"},
        {"(function() GUI.SetItemIconBtnCount(B, '7') "
         "return GUI.GetKey(GUI.GetItemIconBtnLabel_Num(B)) .. ' ' .. GUI.GetItemIconBtnCount(B) end)()",
         "698 7"},
        {"(function() GUI.SetItemIconBtnSelectName(B, '1800999997') GUI.ItemIconBtnSelect(B) "
         "return GUI.GetVisible(GUI.GetItemIconBtnSprite_Select(B)) end)()",
         "true"},
        {"(function() GUI.ItemIconBtnUnSelect(B) return GUI.GetVisible(GUI.GetItemIconBtnSprite_Select(B)) "
         "end)()",
         "false"},
        {"(function() GUI.SetItemIconBtnLeftTopName(B, 'a') GUI.SetItemIconBtnRightTopName(B, 'b') "
         "GUI.SetItemIconBtnLeftBottomName(B, 'c') return GUI.GetItemIconBtnLeftTopName(B) .. "
         "GUI.GetItemIconBtnRightTopName(B) .. GUI.GetItemIconBtnLeftBottomName(B) .. "
         "GUI.GetKey(GUI.GetItemIconBtnSprite_LeftBottom(B)) end)()",
         "abcitem_LeftBottom"},
        {"(function() GUI.SetItemIconBtnOutLineName(B, 'frame2') return GUI.GetItemIconBtnOutLineName(B) .. "
         "' ' .. tostring(GUI.GetVisible(GUI.GetItemIconBtnSprite_Bg(B))) .. ' ' .. "
         "tostring(GUI.GetItemIconBtnSprite_OutLine(B)) end)()",
         "frame2 false nil"},
        {"(function() GUI.SetItemIconBtnIndex(B, 12) return GUI.GetItemIconBtnIndex(B) end)()", "12"},
        {"(function() GUI.SetItemIconBtnIconScale(B, 0.5) return GUI.GetItemIconBtnIconScale(B) end)()",
         "0.5"},
        // A null button: setters do nothing, getters answer the defaults.
        {"Try(function() GUI.SetItemIconBtnIconName(nil, 'x') GUI.SetItemIconBtnCount(nil, '3') "
         "GUI.ItemIconBtnSelect(nil) GUI.ItemIconBtnUnSelect(nil) GUI.SetItemIconBtnIndex(nil, 1) end)",
         "ok"},
        {"GUI.GetItemIconBtnSprite_Icon(nil)", "nil"},
        {"GUI.GetItemIconBtnCount(nil)", "nil"},
        {"GUI.GetItemIconBtnIconScale(nil)", "0"},
        {"GUI.GetItemIconBtnInteractable(nil)", "false"},
        {"GUI.GetItemIconBtnIndex(nil)", "0"},
        {"GUI.GetTipsGUITips_ItemIcon(nil)", "nil"},
    });
    // The outline name set from Lua ends up as the button's own normal sprite, which is why the
    // script found no separate outline sprite. The calls with a nil button further down the table
    // have not changed it.
    EXPECT_EQ(button->NormalSprite(), "frame2");
}

TEST_F(GUIScriptAPIItemIconTest, ClicksReachTheScriptOnlyWhileTheIconIsInteractable)
{
    ASSERT_NO_FATAL_FAILURE(OpenIcons());
    Lua("B = GUI.CreateItemIconBtn('Sword', '1800999999', 0, 0, IconUI.wnd, 80, 80) "
        "GUI.RegisterUIEvent(B, UCE.PointerClick, 'IconUI', 'OnClick')");
    // The button is clicked through its scene path, not its Lua handle, so the steps come before
    // the first pointer input.
    Step(2);
    const std::string path = "UI Camera/_Group_Normal/IconUI/Sword";
    EXPECT_TRUE(UiDriver::Click(path).ReachedElement());
    EXPECT_EQ(Lua("return tostring(IconUI.clicks)"), "1");

    Lua("GUI.SetItemIconBtnInteractable(B, false)");
    EXPECT_EQ(Lua("return tostring(GUI.GetItemIconBtnInteractable(B))"), "false");
    // The click still lands on the element, but the count stays at 1: the interactable flag holds
    // back the script's event, not the pointer hit. Testing only ReachedElement would therefore
    // not show that the icon is disabled.
    EXPECT_TRUE(UiDriver::Click(path).ReachedElement()) << "the button component stays clickable";
    EXPECT_EQ(Lua("return tostring(IconUI.clicks)"), "1");
}

TEST_F(GUIScriptAPIItemIconTest, ATipWithAnItemIconGivesItToTheScript)
{
    ASSERT_NO_FATAL_FAILURE(OpenIcons());
    // With three names AddIcon builds an item icon button under the key "ItemIcon", the first name
    // being its icon. The tip's plain icon stays unset, so the script reads nil for it.
    Lua("T = GUI.CreateTips('Tips', '', 0, 0, IconUI.wnd, 300) "
        "GUI.AddIcon(T, '1800999996', '1800999999', '1800999995')");
    const auto tip = Element<GUITips>("Tips");
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->ItemIcon(), nullptr);
    ExpectAll({
        {"GUI.GetKey(GUI.GetTipsGUITips_ItemIcon(T))", "ItemIcon"},
        {"GUI.GetItemIconBtnIconName(GUI.GetTipsGUITips_ItemIcon(T))", "1800999996"},
        {"GUI.GetKey(GUI.GetTipsGUITips_ItemIconSprite_Bottom_Guid(T))", "iconSprite_Bottom"},
        {"GUI.GetTipsGUITips_Icon(T)", "nil"},
    });
}

TEST_F(GUIScriptAPIItemIconTest, ItemIconsServeAsTheCellsOfAGridListAndKnowTheirItem)
{
    ASSERT_NO_FATAL_FAILURE(OpenIcons());
    // IconUI.list has to be assigned before LoopScrollRectInit, because MakeCell reads it as the
    // parent of the new cell and to register Fill. Four cells of 50 fill the width of 200, and the
    // height of 80 shows two rows of 40.
    Lua("IconUI.list = GUI.CreateLoopScrollRect('Bag', 0, 0, 200, 80, 30, false, {x = 50, y = 40}, "
        "IconUI.wnd, UIAroundPivot.TopLeft, UIAnchor.TopLeft, 4) "
        "GUI.RegisterInstantiateTemplate(IconUI.list, 'IconUI', 'MakeCell') "
        "GUI.LoopScrollRectInit(IconUI.list)");
    Step();
    const auto loop = Element<GUILoopScrollRect>("Bag");
    ASSERT_NE(loop, nullptr);
    // With no cells made, the loop below would have nothing to check and the test would pass
    // without proving anything.
    ASSERT_GT(loop->GetChildInPoolCount(), 0);
    LoopScrollRect* component = loop->ScrollRect();
    for (std::size_t i = 0; i < loop->GridLayout()->Go()->ChildCount(); ++i)
    {
        const std::string key = loop->GridLayout()->Go()->Child(i)->Name();
        const auto cell = std::dynamic_pointer_cast<GUIItemIconBtn>(loop->GetChildInPool(key));
        ASSERT_NE(cell, nullptr) << key;
        // The children of the grid stand in item order, so position plus start gives the item.
        // With a start of 0 the third child (i = 2) must have index 2, and its count reads "4"
        // because Fill writes the item plus 2.
        const int32_t item = component->ItemTypeStart() + static_cast<int32_t>(i);
        EXPECT_EQ(cell->Index(), item);
        // Fill stores what GetItemIconBtnIndex answers, not the number in its parameter, so this
        // holds only if the list sets the cell's index before it raises the event.
        EXPECT_EQ(Lua("return tostring(IconUI.filled." + key + ")"), std::to_string(item))
            << "the script read the item while filling the cell";
        EXPECT_EQ(cell->ItemCount(), std::to_string(item + 2));
    }
}

} // namespace
} // namespace CorvaTest
