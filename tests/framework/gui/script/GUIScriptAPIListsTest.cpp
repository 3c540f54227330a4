// Lists, scroll areas, recycling lists, unlock sliders, tips and texture views made by a real Lua window
// script through the "GUI" table, and driven by the player's pointer through the harness. The recycling
// lists' cells come from a cell maker bound into the script state, since no cell control is built here.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/GUITextElementServices.h"
#include "framework/kernel/Framework.h"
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

TEST_F(GUIScriptAPIListsTest, AThousandItemLoopListMadeByAScriptKeepsABoundedNumberOfCellsWhileDragged)
{
    ASSERT_NO_FATAL_FAILURE(OpenShelf());
    Lua("ShelfUI.list = GUI.CreateLoopList('Bag', 0, 0, 200, 200, 1000, false, {x = 200, y = 40}, ShelfUI.wnd, "
        "UIAroundPivot.TopLeft, UIAnchor.TopLeft) "
        "GUI.RegisterInstantiateTemplate(ShelfUI.list, 'ShelfUI', 'MakeCell') "
        "GUI.RegisterUIEvent(ShelfUI.list, UCE.Drag, 'ShelfUI', 'OnDrag')");
    const auto loop = Element<GUILoopList>("Bag");
    ASSERT_NE(loop, nullptr);
    // The drag trigger a window attaches to its list; the list's hook passes every drag on.
    loop->RegisterEvent(UCE::Drag);
    EXPECT_EQ(Lua("return tostring(GUI.LoopScrollRectGetChildInPoolCount(ShelfUI.list))"), "0")
        << "no cells before the count is pushed again";
    Lua("GUI.SetLoopScrollRectTotalCount(ShelfUI.list, 1000)");
    Step();
    LoopScrollRect* component = loop->ScrollRect();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->CellCount(), 5) << "200 of view, 40 a cell";
    EXPECT_EQ(Lua("return tostring(ShelfUI.filled.Cell1)"), "0");

    // The player drags the list upwards again and again until the last item shows.
    int32_t mostCells = 0;
    int drags = 0;
    while (component->ItemTypeEnd() < 1000 && drags < 400)
    {
        UiDriver::Drag(Path("Bag"), {0, 300}, 3);
        ++drags;
        mostCells = std::max(mostCells, component->CellCount());
        ASSERT_LE(loop->GetChildInPoolCount(), 8) << "after drag " << drags;
    }
    ASSERT_EQ(component->ItemTypeEnd(), 1000) << "reached the end in " << drags << " drags";
    EXPECT_LE(mostCells, 7);
    EXPECT_EQ(Lua("return tostring(GUI.LoopScrollRectGetChildInPoolCount(ShelfUI.list))"),
              std::to_string(loop->GetChildInPoolCount()));
    EXPECT_EQ(Lua("return tostring(ShelfUI.last)"), "999") << "the script filled the last item";
    EXPECT_EQ(Lua("return tostring(ShelfUI.drags >= " + std::to_string(drags) + ")"), "true")
        << "every drag reaches the script";
    // The cells on show carry consecutive items, as the script filled them.
    for (std::size_t i = 0; i < loop->GridLayout()->Go()->ChildCount(); ++i)
    {
        const std::string key = loop->GridLayout()->Go()->Child(i)->Name();
        EXPECT_EQ(Lua("return tostring(ShelfUI.filled." + key + ")"),
                  std::to_string(component->ItemTypeStart() + static_cast<int32_t>(i)))
            << key;
    }
    const auto first = Element("Cell1");
    EXPECT_EQ(first, nullptr) << "cells are never the list's children";
    EXPECT_NE(loop->GetChildInPool("Cell1"), nullptr);

    // Released by the script, the list is destroyed by its window's next update, and every cell it made
    // with it, parked ones too.
    std::vector<uint64_t> guids;
    for (int32_t i = 1; i <= made; ++i)
    {
        guids.push_back(loop->GetChildInPool("Cell" + std::to_string(i))->Guid());
    }
    Lua("GUI.Destroy(ShelfUI.list) ShelfUI.list = nil");
    EXPECT_TRUE(loop->IsDestroy());
    EXPECT_EQ(Lua("return tostring(GUI.GetChild(ShelfUI.wnd, 'Bag'))"), "nil");
    Framework::Instance().Update();
    Step();
    EXPECT_EQ(UIElement::Elements().count(loop->Guid()), 0u);
    for (uint64_t guid : guids)
    {
        EXPECT_EQ(UIElement::Elements().count(guid), 0u);
    }
}

TEST_F(GUIScriptAPIListsTest, NormalizedPositionsFromAScriptRefillFromTheRowOrTheItemTheyPointAt)
{
    ASSERT_NO_FATAL_FAILURE(OpenShelf());
    Lua("G = GUI.CreateLoopScrollRect('Grid', 0, 0, 200, 200, 25, false, {x = 50, y = 40}, ShelfUI.wnd, "
        "UIAroundPivot.TopLeft, UIAnchor.TopLeft, 4) "
        "ShelfUI.list = G GUI.RegisterInstantiateTemplate(G, 'ShelfUI', 'MakeCell') GUI.LoopScrollRectInit(G) "
        "LL = GUI.CreateLoopList('Line', 210, 0, 200, 200, 25, false, {x = 200, y = 40}, ShelfUI.wnd, "
        "UIAroundPivot.TopLeft, UIAnchor.TopLeft) "
        "ShelfUI.list = LL GUI.RegisterInstantiateTemplate(LL, 'ShelfUI', 'MakeCell') GUI.LoopScrollRectInit(LL)");
    const auto grid = Element<GUILoopScrollRect>("Grid");
    const auto line = Element<GUILoopList>("Line");
    ASSERT_TRUE(grid && line);
    Step();
    EXPECT_EQ(grid->GridLayout()->Go()->GetComponent<Platform::Engine::GridLayoutGroup>()->ConstraintCount(), 4);
    struct Case
    {
        const char* list;
        const char* position;
        int32_t start;
    };
    for (const Case& c : {
             Case{"G", "{x = 0, y = 0.55}", 12}, // floor(13.75) = 13, in the row starting at 12
             Case{"LL", "{x = 0, y = 0.55}", 13},
             Case{"LL", "{x = 0, y = 0}", 0},
             Case{"G", "{x = 0, y = 0.2}", 4},
         })
    {
        Lua(std::string("GUI.SetScrollRectNormalizedPosition(") + c.list + ", " + c.position + ")");
        Step();
        const auto& list = std::string(c.list) == "G" ? std::static_pointer_cast<GUILoopScrollRect>(grid) : line;
        EXPECT_EQ(list->ScrollRect()->ItemTypeStart(), c.start) << c.list << " " << c.position;
    }
    // The stored value against the live position of the same list.
    EXPECT_EQ(Lua("return V(GUI.GetScrollRectNormalizedPosition(LL))"), "0,0");
    ExpectAll({
        {"GUI.GetLoopScrollRectTotalCount(G)", "25"},
        {"GUI.GetPreferredHeight(LL) > 0", "true"},
        {"GUI.GetPreferredWidth(nil)", "0"},
        {"type(GUI.GetNormalizedPosition(G).y)", "number"},
        {"type(GUI.GetNormalizedPosition(LL).y)", "number"},
        {"type(GUI.GetLoopScrollRectGridLayoutPosY(G))", "number"},
        {"Try(function() GUI.LoopScrollRectRefreshCells(G) end)", "ok"},
    });

    // A template that answers a plain picture for a line list gets no cell: the picture is destroyed.
    Lua("P = GUI.CreateLoopList('Pictures', 420, 0, 200, 200, 3, false, {x = 200, y = 40}, ShelfUI.wnd) "
        "ShelfUI.list = P GUI.RegisterInstantiateTemplate(P, 'ShelfUI', 'MakePicture') GUI.LoopScrollRectInit(P)");
    Step();
    EXPECT_EQ(Lua("return tostring(GUI.LoopScrollRectGetChildInPoolCount(P))"), "0");
    EXPECT_EQ(Element<GUILoopList>("Pictures")->ScrollRect()->CellCount(), 0);
}

} // namespace
} // namespace CorvaTest
