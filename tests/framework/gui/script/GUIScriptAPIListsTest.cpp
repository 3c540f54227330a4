// Lists, scroll areas, recycling lists, unlock sliders, tips and texture views made by a real Lua window
// script through the "GUI" table, and driven by the player's pointer through the harness. The recycling
// lists' cells come from a plain cell maker bound into the script state, so that the lists are shown on
// their own (the item icon button's tests use it as a cell).
#include "tests/framework/gui/GUIScriptTestSupport.h"
#include "tests/framework/gui/FontTestSupport.h"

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
#include "framework/kernel/Framework.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Font.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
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
    // Stays -1, which is no valid item, until Index(value) is called.
    int32_t index = -1;
    int32_t Index() const override { return index; }
    void Index(int32_t value) override { index = value; }
    // Looked up on the scene object at each call instead of being cached, so it must not be called
    // before OnCreate has made the object and added the component.
    Platform::Engine::LayoutElement* mLayoutElement() const override
    {
        return MainGo()->Go()->GetComponent<Platform::Engine::LayoutElement>();
    }
    // The layout element keeps floats while the list interface works in whole units, so a fraction
    // is cut off here, not rounded: 40.9 would read as 40.
    int32_t PreferredWidth() const override
    {
        return static_cast<int32_t>(mLayoutElement()->PreferredWidth());
    }
    void PreferredWidth(int32_t value) override
    {
        mLayoutElement()->SetPreferredWidth(static_cast<float>(value));
    }
    int32_t PreferredHeight() const override
    {
        return static_cast<int32_t>(mLayoutElement()->PreferredHeight());
    }
    void PreferredHeight(int32_t value) override
    {
        mLayoutElement()->SetPreferredHeight(static_cast<float>(value));
    }
    // The position and size arguments are ignored: the height is 40 whatever the caller passes.
    // The scene object is named after the element's key, and the tests rely on that when they take
    // a child's Name() as the key into the pool and into ShelfUI.filled.
    void OnCreate(int32_t, int32_t, int32_t, int32_t) override
    {
        MainGo(CGameObject::Create(Key(), nullptr, true));
        MainGo()->Go()->AddComponent<Platform::Engine::LayoutElement>()->SetPreferredHeight(40);
    }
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

// Opens the ShelfUI window and gives its script a native cell maker. Tests create controls from
// Lua, drive them with the pointer or with script calls, then compare the script's records
// (filled, last, drags, the log) with the state of the C++ controls.
class GUIScriptAPIListsTest : public WindowScriptTest
{
protected:
    using ElementPtr = std::shared_ptr<UIElement>;

    // Font services, tips queue and data pools are shared beyond one fixture and have to be put
    // back here. The font services matter most: they may point at the member "fonts", which dies
    // with the fixture and would leave a dangling pointer behind.
    void TearDown() override
    {
        // The GUI's own font services again, if a test put the instant ones in.
        if (TextElementServices() == &fonts)
        {
            SetTextElementServices(m_GuiFonts);
        }
        GUITips::tipsQueue().clear();
        UIElement::SetTipsQueue(nullptr);
        WindowScriptTest::TearDown();
        GUIAtlasDataPool::Instance().Clear();
        FontFileDataPool::Instance().Clear();
        BundleInfoDataPool::Instance().Clear();
    }

    // The cell maker can be bound only once StartScripts has created the main Lua state. It is
    // bound before the window opens, so Cells.Make exists by the time a list asks the script for a
    // cell.
    void OpenShelf()
    {
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"ShelfUI", kShelfUI}}));
        Platform::Lua::LuaBinder binder(*script->GetMainState());
        // The closure captures the fixture to count cells, so the script must not call it after
        // the fixture is gone. The count is raised before it is used, which makes the first key
        // "Cell1".
        binder.Static("Cells").Function("Make",
                                        [this](const ElementPtr& parent) -> ElementPtr {
                                            return UIElement::Create<ShelfCell>("Cell" +
                                                                                    std::to_string(++made),
                                                                                parent, 0, 0, 200, 40, false);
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

    // The pointer driver finds its target by scene path, so nested parts can be added to the key,
    // as in "Unlock/HandleSlideArea/Handle".
    static std::string Path(const std::string& key) { return "UI Camera/_Group_Normal/ShelfUI/" + key; }

    // Each expression read through tostring against its text.
    void ExpectAll(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        // Rows run in order against the same controls, so a value set in one row is still there
        // for the next. EXPECT lets the remaining rows run after a mismatch.
        for (const auto& [expression, expected] : cases)
        {
            EXPECT_EQ(Lua("return tostring(" + expression + ")"), expected) << expression;
        }
    }

    // Cells made so far by Cells.Make, across all lists of the test; the keys run from "Cell1" to
    // "Cell" plus this number.
    int made = 0;
    CorvaTest::InstantFonts fonts;
    // The services that were in place before a test installed "fonts"; null as long as no test has
    // swapped them. TearDown reads it only when "fonts" is the current service.
    ITextElementServices* m_GuiFonts = nullptr;
};

TEST_F(GUIScriptAPIListsTest, ListsAndScrollAreasMadeWithTheFewestArgumentsTakeTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(OpenShelf());
    // The two rows differ only in the sixth argument, 99 against 0, and get the same three sprites
    // of widths 40, 80 and 120. With two gaps of 5 both must prefer 40 + 80 + 120 + 10 = 250.
    Lua("L = GUI.CreateList('Row', 0, 0, 300, 50, 99, true, ShelfUI.wnd) "
        "M = GUI.CreateList('Row0', 0, 60, 300, 50, 0, true, ShelfUI.wnd) "
        "S = GUI.CreateScrollRect('Grid', 0, 120, 200, 200, 5, false, {x = 50, y = 40}, ShelfUI.wnd) "
        "SL = GUI.CreateScrollList('Lines', 210, 120, 200, 200, false, ShelfUI.wnd) "
        "for i = 1, 3 do GUI.CreateSprite('Item' .. i, '', 0, 0, L, false, 40 * i, 30) "
        "GUI.CreateSprite('Item' .. i, '', 0, 0, M, false, 40 * i, 30) end "
        "GUI.SetGUIListChildSpacing(L, {x = 5, y = 0}) GUI.SetGUIListChildSpacing(M, {x = 5, y = 0})");
    const auto row = Element<GUIList>("Row");
    const auto empty = Element<GUIList>("Row0");
    const auto grid = Element<GUIScrollRect>("Grid");
    const auto lines = Element<GUIScrollList>("Lines");
    ASSERT_TRUE(row && empty && grid && lines);
    // The preferred sizes come from the layout, so it gets its steps after the sprites and the
    // spacing are in place and before anything is read.
    Step(2);
    EXPECT_FALSE(grid->Auto_Depth_Order());
    auto* layout = grid->GridLayout()->Go()->GetComponent<Platform::Engine::GridLayoutGroup>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->ConstraintCount(), 1) << "one cell across the scroll direction";

    // Note the two different defaults for the pivot: a real scroll rect made without one answers
    // Center, while a nil control answers TopLeft. The grid's preferred height is 0 because it has
    // no children.
    ExpectAll({
        {"GUI.GUIListGetPreferredWidth(L)", "250"},
        {"GUI.GUIListGetPreferredWidth(M)", "250"}, // whatever Max is
        {"GUI.GUIListGetPreferredHeight(L)", "30"},
        {"V(GUI.GetGUIListChildSpacing(L))", "5,0"},
        {"tostring(GUI.GetScrollRectChildPivot(S)) .. ' ' .. tostring(GUI.GetScrollRectChildAnchor(S))",
         "Center Center"},
        {"tostring(GUI.GetScrollRectChildPivot(SL)) .. ' ' .. tostring(GUI.GetScrollRectChildAnchor(SL))",
         "Center Center"},
        {"V(GUI.GetScrollRectChildSize(S))", "50,40"},
        {"tostring(GUI.GetScrollRectVertical(S)) .. ' ' .. tostring(GUI.GetScrollRectHorizontal(S))",
         "true false"},
        {"GUI.ScrollRectGetPreferredHeight(S)", "0"},
        {"(function() GUI.SetScrollRectChildSpacing(S, {x = 2, y = 3}) return "
         "V(GUI.GetScrollRectChildSpacing(S)) "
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
    // Nil is accepted by the getters, but a control of the wrong type is not: the call raises a
    // Lua error, which Try turns into text.
    EXPECT_THAT(Lua("return Try(function() GUI.GetScrollRectChildSize(L) end)"),
                HasSubstr("invalid arguments"))
        << "a list fits no scroll rect form";
}

TEST_F(GUIScriptAPIListsTest, AThousandItemLoopListMadeByAScriptKeepsABoundedNumberOfCellsWhileDragged)
{
    ASSERT_NO_FATAL_FAILURE(OpenShelf());
    // The list is stored in ShelfUI.list before any cell is made, since MakeCell takes its parent
    // from there. LoopScrollRectInit is left out on purpose here: the count pushed further down is
    // what fills the list.
    Lua("ShelfUI.list = GUI.CreateLoopList('Bag', 0, 0, 200, 200, 1000, false, {x = 200, y = 40}, "
        "ShelfUI.wnd, "
        "UIAroundPivot.TopLeft, UIAnchor.TopLeft) "
        "GUI.RegisterInstantiateTemplate(ShelfUI.list, 'ShelfUI', 'MakeCell') "
        "GUI.RegisterUIEvent(ShelfUI.list, UCE.Drag, 'ShelfUI', 'OnDrag')");
    const auto loop = Element<GUILoopList>("Bag");
    ASSERT_NE(loop, nullptr);
    // The drag trigger a window attaches to its list; the list's hook passes every drag on.
    loop->RegisterEvent(UCE::Drag);
    EXPECT_EQ(Lua("return tostring(GUI.LoopScrollRectGetChildInPoolCount(ShelfUI.list))"), "0")
        << "no cells before the count is pushed again";
    // The same 1000 as at creation, yet it is this call that produces cells, now that the template
    // is registered.
    Lua("GUI.SetLoopScrollRectTotalCount(ShelfUI.list, 1000)");
    Step();
    LoopScrollRect* component = loop->ScrollRect();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->CellCount(), 5) << "200 of view, 40 a cell";
    // The first cell made is filled with item 0, so items count from zero.
    EXPECT_EQ(Lua("return tostring(ShelfUI.filled.Cell1)"), "0");

    // The player drags the list upwards again and again until the last item shows.
    int32_t mostCells = 0;
    int drags = 0;
    // ItemTypeEnd is one past the last item on show, so 1000 means that item 999 is visible. The
    // limit of 400 drags ends the loop if the list stops moving, and the ASSERT_EQ after it then
    // reports the failure.
    while (component->ItemTypeEnd() < 1000 && drags < 400)
    {
        UiDriver::Drag(Path("Bag"), {0, 300}, 3);
        ++drags;
        mostCells = std::max(mostCells, component->CellCount());
        // The pool also counts parked cells, so its limit of 8 lies above the 7 allowed on show.
        // Checked after every drag, it catches a list that makes new cells instead of reusing old
        // ones.
        ASSERT_LE(loop->GetChildInPoolCount(), 8) << "after drag " << drags;
    }
    ASSERT_EQ(component->ItemTypeEnd(), 1000) << "reached the end in " << drags << " drags";
    EXPECT_LE(mostCells, 7);
    EXPECT_EQ(Lua("return tostring(GUI.LoopScrollRectGetChildInPoolCount(ShelfUI.list))"),
              std::to_string(loop->GetChildInPoolCount()));
    // Fill overwrites ShelfUI.last each time, so this is the item filled most recently, not the
    // highest one ever seen.
    EXPECT_EQ(Lua("return tostring(ShelfUI.last)"), "999") << "the script filled the last item";
    // At least as many, not exactly as many: one drag of the pointer may raise several drag
    // events.
    EXPECT_EQ(Lua("return tostring(ShelfUI.drags >= " + std::to_string(drags) + ")"), "true")
        << "every drag reaches the script";
    // The cells on show carry consecutive items, as the script filled them.
    for (std::size_t i = 0; i < loop->GridLayout()->Go()->ChildCount(); ++i)
    {
        // A reused cell keeps its key and Fill overwrites the entry under it, so ShelfUI.filled
        // holds the latest item of each cell. If the list starts at item 994, the child at
        // position 2 must be recorded with 996.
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
    // Walks all keys ever handed out, not only the cells on show, so each one must still be in the
    // pool. The guids are taken now because the cells can no longer be looked up through the list
    // once it is destroyed.
    for (int32_t i = 1; i <= made; ++i)
    {
        guids.push_back(loop->GetChildInPool("Cell" + std::to_string(i))->Guid());
    }
    Lua("GUI.Destroy(ShelfUI.list) ShelfUI.list = nil");
    // Destroy takes effect in two stages: the list is marked and hidden from the script at once,
    // but it leaves the element registry only with the update below. The test's own shared pointer
    // keeps the object readable in between.
    EXPECT_TRUE(loop->IsDestroy());
    EXPECT_EQ(Lua("return tostring(GUI.GetChild(ShelfUI.wnd, 'Bag'))"), "nil");
    Framework::Instance().Update();
    Step();
    EXPECT_EQ(UIElement::Elements().count(loop->Guid()), 0u);
    // A cell left in the registry here would have outlived the list that made it.
    for (uint64_t guid : guids)
    {
        EXPECT_EQ(UIElement::Elements().count(guid), 0u);
    }
}

TEST_F(GUIScriptAPIListsTest, NormalizedPositionsFromAScriptRefillFromTheRowOrTheItemTheyPointAt)
{
    ASSERT_NO_FATAL_FAILURE(OpenShelf());
    // ShelfUI.list is switched before each Init because MakeCell reads it as the parent. Both
    // lists have 25 items and the same view, and differ in the cells per line: four in the grid,
    // one in the line list. That difference decides where a position may start.
    Lua("G = GUI.CreateLoopScrollRect('Grid', 0, 0, 200, 200, 25, false, {x = 50, y = 40}, ShelfUI.wnd, "
        "UIAroundPivot.TopLeft, UIAnchor.TopLeft, 4) "
        "ShelfUI.list = G GUI.RegisterInstantiateTemplate(G, 'ShelfUI', 'MakeCell') "
        "GUI.LoopScrollRectInit(G) "
        "LL = GUI.CreateLoopList('Line', 210, 0, 200, 200, 25, false, {x = 200, y = 40}, ShelfUI.wnd, "
        "UIAroundPivot.TopLeft, UIAnchor.TopLeft) "
        "ShelfUI.list = LL GUI.RegisterInstantiateTemplate(LL, 'ShelfUI', 'MakeCell') "
        "GUI.LoopScrollRectInit(LL)");
    const auto grid = Element<GUILoopScrollRect>("Grid");
    const auto line = Element<GUILoopList>("Line");
    ASSERT_TRUE(grid && line);
    Step();
    EXPECT_EQ(grid->GridLayout()->Go()->GetComponent<Platform::Engine::GridLayoutGroup>()->ConstraintCount(),
              4);
    // "list" is the name of the Lua global to call, "position" a Lua table literal pasted into the
    // call, and "start" the first item expected on show.
    struct Case
    {
        const char* list;
        const char* position;
        int32_t start;
    };
    // The start is the position times 25, rounded down, and for the grid lowered again to the
    // first item of its row. So 0.2 gives item 5, which lies in the row of items 4 to 7, and the
    // grid starts at 4. The line list has one item per row and keeps 13. Position 0 comes last for
    // LL, since the check after the loop reads that stored value.
    for (const Case& c : {
             Case{"G", "{x = 0, y = 0.55}", 12}, // floor(13.75) = 13, in the row starting at 12
             Case{"LL", "{x = 0, y = 0.55}", 13},
             Case{"LL", "{x = 0, y = 0}", 0},
             Case{"G", "{x = 0, y = 0.2}", 4},
         })
    {
        Lua(std::string("GUI.SetScrollRectNormalizedPosition(") + c.list + ", " + c.position + ")");
        Step();
        // The cast gives both branches one common pointer type. The result is a temporary, which
        // the const reference keeps alive until the end of the loop body.
        const auto& list =
            std::string(c.list) == "G" ? std::static_pointer_cast<GUILoopScrollRect>(grid) : line;
        EXPECT_EQ(list->ScrollRect()->ItemTypeStart(), c.start) << c.list << " " << c.position;
    }
    // The stored value against the live position of the same list.
    EXPECT_EQ(Lua("return V(GUI.GetScrollRectNormalizedPosition(LL))"), "0,0");
    // Live positions are checked only for being numbers, because they follow the scroll view and
    // need not equal what was written.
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
        "ShelfUI.list = P GUI.RegisterInstantiateTemplate(P, 'ShelfUI', 'MakePicture') "
        "GUI.LoopScrollRectInit(P)");
    Step();
    // The list asks for three items, yet nothing may enter the pool: MakePicture answers a sprite,
    // which does not have the loop list child interface a line cell needs.
    EXPECT_EQ(Lua("return tostring(GUI.LoopScrollRectGetChildInPoolCount(P))"), "0");
    EXPECT_EQ(Element<GUILoopList>("Pictures")->ScrollRect()->CellCount(), 0);
}

TEST_F(GUIScriptAPIListsTest, AnUnlockSliderMadeByAScriptUnlocksOnceWhenThePlayerHoldsItsHandleAtTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(OpenShelf());
    // The two sliders differ in the last argument: U passes true and can be moved, D leaves it out
    // and shows the default, which is not interactable.
    Lua("U = GUI.CreateSliderLock('Unlock', '11', '12', '13', 100, 300, 200, 20, ShelfUI.wnd, true) "
        "GUI.RegisterUIEvent(U, ULE.SliderUnlock, 'ShelfUI', 'OnUnlock') "
        "GUI.SetSliderLockText(U, 'Slide to open') GUI.SetSliderLockHandleSize(U, {x = 20, y = 20}) "
        "D = GUI.CreateSliderLock('Plain', '11', '12', '13', 100, 340, 200, 20, ShelfUI.wnd)");
    const auto lock = Element<GUISliderLock>("Unlock");
    const auto plain = Element<GUISliderLock>("Plain");
    ASSERT_TRUE(lock && plain);
    // The handle is dragged only after the slider has finished initializing; the wait gives up
    // after its limit and fails the test here instead of in the drags.
    ASSERT_TRUE(RunUntil([&] { return lock->IsInitialize(); }, 30)) << "its sprites answered";
    EXPECT_FALSE(plain->Interactable()) << "made without interactable";
    EXPECT_TRUE(plain->IsAutoSize());
    EXPECT_FALSE(plain->Auto_Depth_Order());
    EXPECT_EQ(plain->Direction(), 0);

    // Pulled past the end and held there for the rest of the drag, about half a second.
    // Let go slowly a fifth of the way, the handle slides back and nothing unlocks.
    EXPECT_TRUE(UiDriver::Drag(Path("Unlock/HandleSlideArea/Handle"), {40, 0}, 20).ReachedElement());
    // Gives the released handle time to slide back. The drag covered 40 of the 200 width, so the
    // value must return to 0 and the log stay empty.
    Step(30);
    EXPECT_FALSE(lock->m_Slider()->IsFinished());
    EXPECT_FLOAT_EQ(lock->m_Slider()->Value(), 0);
    EXPECT_EQ(LuaLog(), "");
    // 600 is three times the slider's width, so the handle reaches the end early in the drag and
    // the rest of it counts as holding.
    UiDriver::Drag(Path("Unlock/HandleSlideArea/Handle"), {600, 0}, 24);
    Step(4);
    EXPECT_TRUE(lock->m_Slider()->IsFinished());
    EXPECT_EQ(LuaLog(), "unlocked Unlock");
    // Pulls the finished slider back the whole way. The log holds all lines so far, so a second
    // unlock would add a line and break the exact comparison.
    UiDriver::Drag(Path("Unlock/HandleSlideArea/Handle"), {-600, 0}, 24);
    EXPECT_EQ(LuaLog(), "unlocked Unlock") << "once only";

    // The text, size and colour rows run on the slider that is already unlocked. A nil slider
    // answers white, so its four colour parts of 1 join to "1111".
    ExpectAll({
        {"GUI.GetSliderLockText(U)", "Slide to open"},
        {"(function() GUI.SetSliderLockFontSize(U, 30) return GUI.GetSliderLockFontSize(U) end)()", "30"},
        {"(function() GUI.SetSliderLockLabel_Color(U, {r = 1, g = 0, b = 0, a = 1}) "
         "local c = GUI.GetSliderLockLabel_Color(U) return c.r .. ',' .. c.g end)()",
         "1,0"},
        {"(function() GUI.SetSliderLockHandleSize(U, {x = 30, y = 30}) return "
         "V(GUI.GetSliderLockHandleSize(U)) "
         "end)()",
         "30,30"},
        {"(function() GUI.SetSliderLockHandlePivot(U, UIAroundPivot.Center) "
         "return tostring(GUI.GetSliderLockHandlePivot(U)) end)()",
         "Center"},
        {"GUI.GetSliderLockText(nil)", "nil"},
        {"(function() local c = GUI.GetSliderLockLabel_Color(nil) return c.r .. c.g .. c.b .. c.a end)()",
         "1111"},
        {"GUI.GetSliderValue(nil)", "0"},
        {"V(GUI.GetSliderBgSize(nil))", "0,0"},
        {"GUI.GetSliderFillImgName(nil)", "nil"},
        {"Try(function() GUI.SetSliderLockBgSize(nil, {x = 1, y = 1}) GUI.SetSliderHandlePivot(nil, "
         "UIAroundPivot.Center) end)",
         "ok"},
        // An unlock slider fits no value slider form.
        {"string.find(Try(function() GUI.GetSliderValue(U) end), 'invalid arguments') ~= nil", "true"},
    });
}

TEST_F(GUIScriptAPIListsTest, TipsBuiltByAScriptTakeTheDefaultsAndANilTipIsAScriptError)
{
    ASSERT_NO_FATAL_FAILURE(OpenShelf());
    // The labels' font "system" answers at once, as the built-in font does.
    CorvaTest::AddFontRows();
    // The current services have to be saved before they are replaced, as TearDown restores them
    // from here. Both happen before the script creates the tips, so that the labels are made with
    // the instant fonts.
    m_GuiFonts = TextElementServices();
    SetTextElementServices(&fonts);

    // The first label and the first cut line leave out their optional arguments, the second ones
    // pass them, so the default and the given value can be compared in one tip.
    Lua("D = GUI.CreateTips('Bare', '', 10, 20, ShelfUI.wnd) "
        "T = GUI.CreateTips('Tip', '', 100, 100, ShelfUI.wnd, 300) "
        "GUI.AddLabel(T, 'Sword of dawn', 0) "
        "GUI.AddCutLine(T) GUI.AddCutLine(T, false, 99) "
        "GUI.AddLabel(T, 'Attack +5', 10, false, 18)");
    const auto bare = Element<GUITips>("Bare");
    const auto tip = Element<GUITips>("Tip");
    ASSERT_TRUE(bare && tip);
    EXPECT_EQ(bare->MaxHeight, 1200);
    EXPECT_EQ(bare->ExtraHeight, 20) << "no extra height";
    EXPECT_TRUE(bare->AutoSize());
    EXPECT_FALSE(bare->Auto_Depth_Order());
    EXPECT_EQ(bare->X(), 10) << "placed where asked, not beside an element";

    // Cut lines are not labels: four parts were added, but the list holds two.
    ASSERT_EQ(tip->labelList.size(), 2u);
    const auto first = tip->labelList[0];
    // The font size is written into the text as a tag: 22 when the script gives none, 18 when it
    // passes 18.
    EXPECT_EQ(first->TextString(), "<size=22>Sword of dawn</size>");
    EXPECT_EQ(first->ParentElement(), tip) << "directly in the tip";
    EXPECT_EQ(tip->labelList[1]->TextString(), "<size=18>Attack +5</size>");
    // Two cut lines, the second written with a y: each takes the same 15 units.
    std::vector<int32_t> lineTops;
    // Both cut lines have the key "cutLine", so a lookup by key could not tell them apart; the
    // children are walked by index instead.
    for (int32_t i = 0; i < tip->GetChildCount(); ++i)
    {
        const auto child = tip->GetChild(i);
        if (child && child->Key() == "cutLine")
        {
            // Y becomes more negative further down the tip, so the sign is turned to get tops that
            // grow downwards.
            lineTops.push_back(-child->Y());
            EXPECT_EQ(child->Height(), 4);
        }
    }
    ASSERT_EQ(lineTops.size(), 2u);
    // No label stands between the two lines, so the distance is exactly what one line takes up.
    // The 99 passed for the second line does not move it.
    EXPECT_EQ(lineTops[1] - lineTops[0], 15);

    // Labels count from 0, so index 1 is the second one, and an index outside the list answers nil
    // instead of raising an error. With a single name AddIcon makes a plain icon whose key is that
    // name.
    ExpectAll({
        {"GUI.GetLabelText(GUI.GetLabel(T, 1))", "<size=18>Attack +5</size>"},
        {"GUI.GetLabel(T, 2)", "nil"},
        {"GUI.GetLabel(T, -1)", "nil"},
        {"GUI.GetTipsGUITips_Icon(T)", "nil"},
        {"GUI.GetTipsGUITips_Icon(nil)", "nil"},
        {"GUI.GetTipsLabelsParent_Scr(nil)", "nil"},
        {"(function() GUI.AddIcon(T, '1800100010') return GUI.GetKey(GUI.GetTipsGUITips_Icon(T)) end)()",
         "1800100010"},
        {"(function() GUI.AddCornerMark(T, 'mark') return GUI.GetKey(GUI.GetTipsGUITips_CornerMark(T)) "
         "end)()",
         "corner_mark"},
        {"(function() GUI.SetTipsGUITips_CornerMark(T, nil) return GUI.GetTipsGUITips_CornerMark(T) end)()",
         "nil"},
        {"Try(function() GUI.SetTipsGUITips_Icon(nil, nil) end)", "ok"},
    });
    // The calls that build a tip, and GetLabel, raise an error on a nil tip, unlike the getters
    // and the setter in the table above, which accept it.
    for (const char* call : {"GUI.GetLabel(nil, 0)", "GUI.AddLabel(nil, 'x', 0)", "GUI.AddCutLine(nil)",
                             "GUI.AddIcon(nil, 'x')", "GUI.AddCornerMark(nil, 'x')"})
    {
        EXPECT_THAT(Lua(std::string("return Try(function() ") + call + " end)"), HasSubstr("tips is nil"))
            << call;
    }
    // The AddLabel call on a nil tip has added nothing to the existing tip.
    EXPECT_EQ(tip->labelList.size(), 2u);
}

TEST_F(GUIScriptAPIListsTest, ATextureViewMadeByAScriptTakesItsAtlasSizeAndTellsTheScriptWhereItWasPressed)
{
    ASSERT_NO_FATAL_FAILURE(OpenShelf());
    // The atlas row must be in the pool before the script creates the views, because the first one
    // takes its size from it. TearDown empties the pool again.
    auto atlas = std::make_shared<GUIAtlas>();
    atlas->Key = 180020;
    atlas->W = 128;
    atlas->H = 64;
    GUIAtlasDataPool::Instance().Add(atlas->Key, atlas);
    // X gives no size at all, while Y gives only a width of 40. One given dimension is enough to
    // switch off the atlas size: Y stays 40 by 0 and does not borrow the height of 64.
    Lua("X = GUI.CreateRawImageTexture('Pic', '180020', 300, 400, ShelfUI.wnd) "
        "Y = GUI.CreateRawImageTexture('Sized', '180020', 0, 0, ShelfUI.wnd, false, 40) "
        "GUI.RegisterUIEvent(X, UCE.PointerClick, 'ShelfUI', 'OnClick')");
    const auto view = Element<GUIRawImageTexture>("Pic");
    const auto sized = Element<GUIRawImageTexture>("Sized");
    ASSERT_TRUE(view && sized);
    EXPECT_EQ(Lua("return GUI.GetWidth(X) .. 'x' .. GUI.GetHeight(X)"), "128x64") << "the atlas row's size";
    EXPECT_EQ(Lua("return GUI.GetWidth(Y) .. 'x' .. GUI.GetHeight(Y)"), "40x0") << "a size of its own stays";
    EXPECT_EQ(view->TextureName(), "180020");
    EXPECT_FALSE(view->Auto_Depth_Order());

    // The atlas texture arrives; the view is ready and the player clicks it.
    view->OnResoure("180020", std::make_shared<Platform::Engine::Texture2D>(
                                  128, 64, Platform::Engine::TextureFormat::RGBA32, false));
    // The view counts as initialized only after its texture has been delivered, which the test
    // does by hand above; the click has to wait for that.
    ASSERT_TRUE(RunUntil([&] { return view->IsInitialize(); }, 10));
    // The click trigger a window attaches to its picture; the view's hook keeps the press position.
    view->RegisterEvent(UCE::PointerClick);
    // The click travels through the view's hook, which stores "pressPosition", to ShelfUI.OnClick,
    // which finds the view by guid and logs the stored value.
    UiDriver::Click(Path("Pic"));
    EXPECT_THAT(LuaLog(), HasSubstr("clicked Pic at "));
    // Only checked for being present, as the exact text depends on where the driver places the
    // pointer.
    EXPECT_NE(view->GetData("pressPosition"), "");
}

} // namespace
} // namespace CorvaTest
