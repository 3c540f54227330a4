// Lists, scroll areas, recycling lists, unlock sliders, tips and texture views made by a real Lua window
// script through the "GUI" table, and driven by the player's pointer through the harness. The recycling
// lists' cells come from a cell maker bound into the script state, since no cell control is built here.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/controls/GUIList.h"
#include "framework/gui/controls/GUILoopList.h"
#include "framework/gui/controls/GUILoopScrollRect.h"
#include "framework/gui/controls/GUIRawImageTexture.h"
#include "framework/gui/controls/GUIScrollList.h"
#include "framework/gui/controls/GUIScrollRect.h"
#include "framework/gui/controls/GUISliderLock.h"
#include "framework/gui/controls/GUITips.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Font.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/LuaBinder.h"
#include "platform/testkit/UiDriver.h"
#include "tables/presentation.h"
#include "tables/settings_framework.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Testkit::UiDriver;
using testing::HasSubstr;

// A recycling cell 40 high: a line cell through its layout element, and so also a grid cell.
class ShelfCell : public UIElement, public GUILoopListChild
{
public:
    int32_t index = -1;
    int32_t Index() const override { return index; }
    void Index(int32_t value) override { index = value; }
    Platform::Engine::LayoutElement* mLayoutElement() const override
    {
        return MainGo()->Go()->GetComponent<Platform::Engine::LayoutElement>();
    }
    int32_t PreferredWidth() const override { return static_cast<int32_t>(mLayoutElement()->PreferredWidth()); }
    void PreferredWidth(int32_t value) override { mLayoutElement()->SetPreferredWidth(static_cast<float>(value)); }
    int32_t PreferredHeight() const override { return static_cast<int32_t>(mLayoutElement()->PreferredHeight()); }
    void PreferredHeight(int32_t value) override
    {
        mLayoutElement()->SetPreferredHeight(static_cast<float>(value));
    }
    void OnCreate(int32_t, int32_t, int32_t, int32_t) override
    {
        MainGo(CGameObject::Create(Key(), nullptr, true));
        MainGo()->Go()->AddComponent<Platform::Engine::LayoutElement>()->SetPreferredHeight(40);
    }
};

// Answers each font load at once, as the built-in font is there from the start.
class InstantFonts final : public ITextElementServices
{
public:
    void LoadResoure(UIElement& element, const std::string& name) override
    {
        if (auto* label = dynamic_cast<GUILabel*>(&element))
        {
            TextElementResource font;
            font.font = std::make_shared<Platform::Engine::Font>(name);
            label->OnResoure(name, font);
        }
    }
    void UnLoadResource(UIElement&, const TextElementResource&) override {}
    void RegisterEvent(UIElement&, UCE) override {}
    void UnRegisterEvent(UIElement&, UCE) override {}
};

// The shelf window: its loop list fills each cell through ShelfUI.Fill and counts the drags it hears.
constexpr const char* kShelfUI = R"lua(ShelfUI = {}
function ShelfUI.Main()
  ShelfUI.wnd = GUI.CreateWnd("ShelfUI", "ShelfUI", 0, 0)
  ShelfUI.drags = 0
  ShelfUI.filled = {}
end
function ShelfUI.MakeCell()
  local cell = Cells.Make(ShelfUI.list)
  GUI.RegisterProvideDataEvent(ShelfUI.list, "ShelfUI", "Fill", cell)
  return cell
end
function ShelfUI.MakePicture() return GUI.CreateSprite("Plain", "", 0, 0, ShelfUI.list, false, 200, 40) end
function ShelfUI.Fill(par)
  local guid, idx = string.match(par, "^(%d+)#(%d+)$")
  ShelfUI.filled[GUI.GetKey(GUI.GetByGuid(guid))] = tonumber(idx)
  ShelfUI.last = tonumber(idx)
end
function ShelfUI.OnDrag() ShelfUI.drags = ShelfUI.drags + 1 end
function ShelfUI.OnUnlock(key) Log("unlocked " .. key) end
function ShelfUI.OnClick(key, guid)
  local p = GUI.GetData(GUI.GetByGuid(guid), "pressPosition")
  Log("clicked " .. key .. " at " .. tostring(p))
end
function Try(f) local ok, err = pcall(f) return ok and 'ok' or tostring(err) end
function V(v) return v.x .. ',' .. v.y end
)lua";

class GUIScriptAPIListsTest : public WindowScriptTest
{
protected:
    using ElementPtr = std::shared_ptr<UIElement>;

    void TearDown() override
    {
        SetTextElementServices(nullptr);
        GUITips::tipsQueue().clear();
        GUIAtlasDataPool::Instance().Clear();
        WindowScriptTest::TearDown();
    }

    void OpenShelf()
    {
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"ShelfUI", kShelfUI}}));
        Platform::Lua::LuaBinder binder(*script->GetMainState());
        binder.Static("Cells").Function("Make",
                                        [this](const ElementPtr& parent) -> ElementPtr
                                        {
                                            return UIElement::Create<ShelfCell>(
                                                "Cell" + std::to_string(++made), parent, 0, 0, 200, 40, false);
                                        });
        Lua("GUI.OpenWnd('ShelfUI')");
        ASSERT_TRUE(WaitForWnd("ShelfUI"));
        Step();
    }

    template <class T = UIElement> std::shared_ptr<T> Element(const std::string& key) const
    {
        const auto wnd = gui->GetWnd("ShelfUI");
        return std::dynamic_pointer_cast<T>(wnd ? GUIScriptAPI::GetChild(wnd, key) : nullptr);
    }

    static std::string Path(const std::string& key) { return "UI Camera/_Group_Normal/ShelfUI/" + key; }

    // Each expression read through tostring against its text.
    void ExpectAll(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        for (const auto& [expression, expected] : cases)
        {
            EXPECT_EQ(Lua("return tostring(" + expression + ")"), expected) << expression;
        }
    }

    int made = 0;
};

TEST_F(GUIScriptAPIListsTest, ListsAndScrollAreasMadeWithTheFewestArgumentsTakeTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(OpenShelf());
    Lua("L = GUI.CreateList('Row', 0, 0, 300, 50, 99, true, ShelfUI.wnd) "
        "M = GUI.CreateList('Row0', 0, 60, 300, 50, 0, true, ShelfUI.wnd) "
        "S = GUI.CreateScrollRect('Grid', 0, 120, 200, 200, 5, false, {x = 50, y = 40}, ShelfUI.wnd) "
        "SL = GUI.CreateScrollList('Lines', 210, 120, 200, 200, false, ShelfUI.wnd) "
        "for i = 1, 3 do GUI.CreateSprite('Item' .. i, '', 0, 0, L, false, 40 * i, 30) end "
        "GUI.SetGUIListChildSpacing(L, {x = 5, y = 0})");
    const auto row = Element<GUIList>("Row");
    const auto empty = Element<GUIList>("Row0");
    const auto grid = Element<GUIScrollRect>("Grid");
    const auto lines = Element<GUIScrollList>("Lines");
    ASSERT_TRUE(row && empty && grid && lines);
    Step(2);
    EXPECT_FALSE(grid->Auto_Depth_Order());
    auto* layout = grid->GridLayout()->Go()->GetComponent<Platform::Engine::GridLayoutGroup>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->ConstraintCount(), 1) << "one cell across the scroll direction";

    ExpectAll({
        {"GUI.GUIListGetPreferredWidth(L)", "250"},
        {"GUI.GUIListGetPreferredWidth(M)", "0"},
        {"V(GUI.GetGUIListChildSpacing(L))", "5,0"},
        {"tostring(GUI.GetScrollRectChildPivot(S)) .. ' ' .. tostring(GUI.GetScrollRectChildAnchor(S))",
         "Center Center"},
        {"tostring(GUI.GetScrollRectChildPivot(SL)) .. ' ' .. tostring(GUI.GetScrollRectChildAnchor(SL))",
         "Center Center"},
        {"V(GUI.GetScrollRectChildSize(S))", "50,40"},
        {"tostring(GUI.GetScrollRectVertical(S)) .. ' ' .. tostring(GUI.GetScrollRectHorizontal(S))",
         "true false"},
        {"GUI.ScrollRectGetPreferredHeight(S)", "0"},
        {"(function() GUI.SetScrollRectChildSpacing(S, {x = 2, y = 3}) return V(GUI.GetScrollRectChildSpacing(S)) "
         "end)()",
         "2,3"},
        {"(function() GUI.SetScrollRectAlignment(S, TextAnchor.MiddleCenter) "
         "return tostring(GUI.GetScrollRectAlignment(S)) end)()",
         "MiddleCenter"},
        // The stored value is what was written; the live position is the scroll view's, still at the top.
        {"(function() GUI.SetScrollRectNormalizedPosition(S, {x = 0, y = 0.25}) "
         "return V(GUI.GetScrollRectNormalizedPosition(S)) end)()",
         "0,0.25"},
        // A null control: setters do nothing, getters answer the defaults.
        {"Try(function() GUI.SetScrollRectChildSize(nil, {x = 1, y = 1}) GUI.SetGUIListChildSpacing(nil, "
         "{x = 1, y = 1}) GUI.LoopScrollRectInit(nil) end)",
         "ok"},
        {"V(GUI.GetNormalizedPosition(nil))", "0,0"},
        {"GUI.GetScrollRectHorizontal(nil)", "false"},
        {"tostring(GUI.GetScrollRectChildPivot(nil))", "TopLeft"},
        {"GUI.GUIListGetPreferredHeight(nil)", "0"},
        {"GUI.GetLoopScrollRectTotalCount(nil)", "0"},
        {"GUI.LoopScrollRectGetChildInPool(nil, 'x')", "nil"},
    });
    EXPECT_THAT(Lua("return Try(function() GUI.GetScrollRectChildSize(L) end)"), HasSubstr("invalid arguments"))
        << "a list fits no scroll rect form";
}

} // namespace
} // namespace CorvaTest
