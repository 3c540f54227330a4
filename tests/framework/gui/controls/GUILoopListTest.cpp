/*
 * Drives the recycling lists through real Lua scripts, with cells that a bound test function
 * produces and that log each item they are filled with. A list asks the script for a cell, the
 * script calls back into the fixture, and the new cell registers the function that later receives
 * its guid and item index. The fixture's current list and cell counter tie these steps together,
 * so StartWithCells must come before MakeList, and cells appear once the list is initialized. Most
 * checks compare the cells under the content object with the item range the scroll component
 * reports.
 */
#include "framework/gui/GUIPanel.h"
#include "framework/gui/controls/GUILoopList.h"
#include "framework/gui/controls/GUILoopScrollRect.h"
#include "framework/gui/controls/LoopScrollDataSource.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/LuaBinder.h"
#include "platform/runtime/BoxedList.h"
#include "platform/testkit/UiDriver.h"
#include "tests/framework/gui/GUIScriptTestSupport.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace CorvaFramework;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;

namespace CorvaTest
{
namespace
{

// A line cell, 40 high through its layout element.
class TestCell : public UIElement, public GUILoopListChild
{
public:
    // -1 stands for no item; a cell that goes back to the pool must read -1 again.
    int32_t index = -1;
    int32_t Index() const override { return index; }
    void Index(int32_t value) override { index = value; }
    Platform::Engine::LayoutElement* mLayoutElement() const override
    {
        // Looked up on every call. The size accessors below use the result without a null check,
        // so they need OnCreate to have run.
        return MainGo()->Go()->GetComponent<Platform::Engine::LayoutElement>();
    }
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
    // The position and size arguments are ignored; the preferred height of 40 is what the tests
    // count rows by. The object is made first because the layout element is added to it.
    void OnCreate(int32_t, int32_t, int32_t, int32_t) override
    {
        MainGo(CGameObject::Create(Key(), nullptr, true));
        MainGo()->Go()->AddComponent<Platform::Engine::LayoutElement>()->SetPreferredHeight(40);
    }
};

// The window script PingUI builds cells through Cells.Make, a function of this test bound into the real
// Lua state; each cell is filled by PingUI.Ping, which logs the (guid#index) it is given.
class GUILoopListTest : public WindowScriptTest
{
protected:
    void StartWithCells()
    {
        ASSERT_NO_FATAL_FAILURE(StartScripts());
        // This call brings the PingUI script in; the bounded wait that follows is needed because
        // MakeCell is added to the PingUI table further down.
        gui->CallFunction("PingUI", "Ping", Platform::Runtime::Boxed("open"), true);
        ASSERT_TRUE(RunUntil([] { return Held("PingUI"); }, 30));
        Platform::Lua::LuaBinder binder(*script->GetMainState());
        binder.Static("Cells").Function(
            "Make",
            [this]() -> std::shared_ptr<UIElement>
            {
                // The function captures the fixture, so makePlain, list and made are read when a
                // cell is asked for and not when the function is bound. A test can switch the kind
                // of cell after the list exists.
                if (makePlain)
                {
                    return UIElement::Create<SceneElementForCells>("Plain", list, 0, 0, 200, 40, false);
                }
                // Keys count up from Cell1 across all lists of a test; FindCell and several tests
                // rebuild them from the counter.
                auto cell =
                    UIElement::Create<TestCell>("Cell" + std::to_string(++made), list, 0, 0, 200, 40, false);
                if (list != nullptr)
                {
                    // Without this registration the cell would be placed but no script function
                    // would be told which item it shows.
                    list->RegisterProvideDataEvent("PingUI", "Ping", cell);
                }
                return cell;
            });
        // Registered templates name a script and a function, so a small Lua function passes the
        // call on to the bound one. Emptying LOG drops what the opening call wrote, so log checks
        // start clean.
        Lua("function PingUI.MakeCell() return Cells.Make() end LOG = {}");
    }

    // Under `parent` (a window) when given, else on the test's own canvas.
    template <class T>
    std::shared_ptr<T> MakeList(int32_t total, int32_t constraintCount = 1, const UIElement::ElementPtr& parent = {})
    {
        std::shared_ptr<T> made;
        if constexpr (std::is_same_v<T, GUILoopList>)
        {
            made = GUILoopList::CreateLoopList("Bag", 0, 0, 200, 200, total, false, {200, 40}, parent,
                                               UIAroundPivot::TopLeft, UIAnchor::TopLeft, constraintCount,
                                               false);
        }
        else
        {
            // Cells are 50 wide here, so a constraint count of 4 fills the width of 200 with one
            // row.
            made = GUILoopScrollRect::CreateLoopScrollRect("Bag", 0, 0, 200, 200, total, false, {50, 40},
                                                           parent, UIAroundPivot::TopLeft, UIAnchor::TopLeft,
                                                           constraintCount, false);
        }
        // A list without a window is hung under the test canvas, which also gives it the path
        // Canvas/Bag that the drag test uses.
        if (!parent)
        {
            made->MainGo()->Go()->SetParent(canvas);
        }
        // Set before the template is registered, since the cell function uses this member as the
        // parent of each cell and registers its data event on it.
        list = made;
        made->RegisterInstantiateTemplate("PingUI", "MakeCell");
        return made;
    }

    // A plain element: no loop cell.
    class SceneElementForCells : public UIElement
    {
    public:
        void OnCreate(int32_t, int32_t, int32_t, int32_t) override
        {
            MainGo(CGameObject::Create(Key(), nullptr, true));
        }
    };

    // The shown cells' items in order, checked against the list's own range.
    void ExpectShownItemsInOrder(GUILoopScrollRect& loop)
    {
        // The start is the first shown item and the end is one past the last. With a range of 3 to
        // 8 there must be five children, the first showing item 3 and the last item 7.
        LoopScrollRect* component = loop.ScrollRect();
        SceneObject* content = loop.GridLayout()->Go();
        ASSERT_EQ(static_cast<int32_t>(content->ChildCount()),
                  component->ItemTypeEnd() - component->ItemTypeStart());
        for (std::size_t i = 0; i < content->ChildCount(); ++i)
        {
            const auto cell = FindCell(loop, content->Child(i));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->index, component->ItemTypeStart() + static_cast<int32_t>(i));
        }
    }

    // Finds the cell that owns a scene object by trying every key handed out so far. Keys that
    // belong to another list are not in this list's pool and are skipped; nullptr means no cell
    // owns the object.
    std::shared_ptr<TestCell> FindCell(GUILoopScrollRect& loop, SceneObject* object) const
    {
        for (int32_t i = 1; i <= made; ++i)
        {
            auto cell = std::dynamic_pointer_cast<TestCell>(loop.GetChildInPool("Cell" + std::to_string(i)));
            if (cell && cell->MainGo()->Go() == object)
            {
                return cell;
            }
        }
        return nullptr;
    }

    SceneObject* canvas = NewCanvas();
    std::shared_ptr<GUILoopScrollRect> list;
    bool makePlain = false;
    int made = 0;
};

TEST_F(GUILoopListTest, ALongScrollOverAThousandItemsKeepsABoundedNumberOfCells)
{
    ASSERT_NO_FATAL_FAILURE(StartWithCells());
    auto loop = MakeList<GUILoopList>(1000);
    EXPECT_EQ(loop->GetChildInPoolCount(), 0) << "no cells before the count is pushed again";
    loop->LoopScrollRectInit();
    // 200 of view, 40 a cell.
    EXPECT_EQ(loop->ScrollRect()->CellCount(), 5);
    ExpectShownItemsInOrder(*loop);
    // The first cell produced takes item 0, and the log proves that the script received its guid
    // together with that index.
    EXPECT_NE(LuaLog().find("PingUI.Ping(" + loop->GetChildInPool("Cell1")->GetGuid() + "#0)"),
              std::string::npos)
        << LuaLog();

    LoopScrollRect* component = loop->ScrollRect();
    component->SetInertia(true);
    int32_t mostCells = 0;
    // The predicate also does the work: on each call it samples the cell counts and sets the
    // velocity again, so the fling does not slow down. The way is 1000 times 40 less the view of
    // 200, so 39800 units, or about 17 seconds at this speed.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            mostCells = std::max(mostCells, component->CellCount());
            EXPECT_LE(loop->GetChildInPoolCount(), 8);
            // A steady fling downwards, 2400 units a second.
            component->SetVelocity({0, 2400});
            return component->ItemTypeEnd() == 1000;
        },
        2000));
    // Five cells fill the view; the bounds leave room for a few more at the edges while rows
    // change, far below the thousand items.
    EXPECT_LE(mostCells, 7);
    EXPECT_LE(loop->GetChildInPoolCount(), 8);
    ExpectShownItemsInOrder(*loop);

    // At the end the elastic pull brings the last item to the view's bottom and nothing moves on.
    component->SetVelocity({0, 0});
    Step(40);
    ExpectShownItemsInOrder(*loop);
    EXPECT_EQ(component->ItemTypeEnd(), 1000);
    const auto view = component->ViewBounds();
    const auto content = component->ContentBounds();
    EXPECT_NEAR(content.min.y, view.min.y, 0.5f);
    for (int32_t i = 1; i <= loop->GetChildInPoolCount(); ++i)
    {
        const auto cell =
            std::dynamic_pointer_cast<TestCell>(loop->GetChildInPool("Cell" + std::to_string(i)));
        // A cell that is not under the content object is parked, whatever its last item was.
        if (cell->MainGo()->Go()->Parent() != loop->GridLayout()->Go())
        {
            EXPECT_EQ(cell->index, -1) << "a pooled cell shows no item";
            EXPECT_FALSE(cell->MainGo()->Go()->ActiveSelf());
        }
    }
}

TEST_F(GUILoopListTest, TheNormalizedPositionRefillsFromTheItemItPointsAt)
{
    ASSERT_NO_FATAL_FAILURE(StartWithCells());
    struct Case
    {
        const char* name;
        bool grid;
        Vector2 position;
        int32_t start;
    };
    // With 25 items, 0.55 points at 13.75, so a line list starts at item 13 and a grid of four per
    // row at 12, the start of that row. Position 1 gives 25, one past the last index. The value
    // 1e30 does not fit an int32_t once scaled, so it has to be limited before it becomes an
    // index.
    const Case cases[] = {
        {"grid: from the row start", true, {0, 0.55f}, 12},
        {"line: from the item", false, {0, 0.55f}, 13},
        {"line: past the last item", false, {0, 1}, 25},
        {"line: the first item", false, {0, 0}, 0},
        // Out of range: kept within the list.
        {"line: far past the end", false, {0, 1e30f}, 25},
        {"grid: before the start", true, {0, -3}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::shared_ptr<GUILoopScrollRect> loop;
        if (c.grid)
        {
            loop = MakeList<GUILoopScrollRect>(25, 4);
        }
        else
        {
            loop = MakeList<GUILoopList>(25);
        }
        loop->LoopScrollRectInit();
        loop->NormalizedPosition(c.position);
        EXPECT_EQ(loop->ScrollRect()->ItemTypeStart(), c.start);
        ExpectShownItemsInOrder(*loop);
        loop->Destroy();
    }
}

TEST_F(GUILoopListTest, ATemplateResultThatIsNoCellIsDestroyedAndNoCellIsMade)
{
    ASSERT_NO_FATAL_FAILURE(StartWithCells());
    auto loop = MakeList<GUILoopList>(10);
    // Switched before the list is initialized, so the very first cell it asks for is already a
    // plain element.
    makePlain = true;
    log.Clear();
    loop->LoopScrollRectInit();
    EXPECT_EQ(loop->GetChildInPoolCount(), 0);
    EXPECT_EQ(loop->ScrollRect()->CellCount(), 0);
    EXPECT_TRUE(log.Contains("No object available & cannot grow pool."));
    // Looks through all living elements, because a rejected element left alive would not show up
    // in the list's own counts.
    for (const auto& [guid, element] : UIElement::Elements())
    {
        EXPECT_NE(element->Key(), "Plain") << "the plain element was destroyed";
    }
}

TEST_F(GUILoopListTest, AnEmptyListShowsNothingAndAChildWithoutAnObjectIsDestroyed)
{
    ASSERT_NO_FATAL_FAILURE(StartWithCells());
    auto loop = MakeList<GUILoopList>(0);
    loop->LoopScrollRectInit();
    EXPECT_EQ(loop->ScrollRect()->CellCount(), 0);
    log.Clear();
    // The base class creates no main object, so the list has nothing to place: it logs one message
    // and destroys the child. The log is cleared just before so that the whole text can be
    // compared.
    auto bare = UIElement::Create<UIElement>("Bare", loop, 0, 0, 10, 10, false);
    EXPECT_TRUE(bare->IsDestroy());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"child 没有实例化"});
}

TEST_F(GUILoopListTest, DestroyingTheListDestroysEveryCellItMadeAlsoThoseInThePool)
{
    ASSERT_NO_FATAL_FAILURE(StartWithCells());
    auto loop = MakeList<GUILoopList>(20);
    loop->LoopScrollRectInit();
    loop->TotalCount(2);
    // The count change refills from the start: two cells shown, the rest parked.
    EXPECT_EQ(loop->ScrollRect()->CellCount(), 2);
    EXPECT_EQ(loop->GetChildInPoolCount(), 5) << "produced cells, not shown ones";
    std::vector<uint64_t> guids;
    // The guids are collected while the list can still look its cells up; after Destroy they are
    // the way to ask whether an element is alive. The view of 200 needed five cells of 40, so
    // three of them are parked now.
    for (int32_t i = 1; i <= 5; ++i)
    {
        guids.push_back(loop->GetChildInPool("Cell" + std::to_string(i))->Guid());
    }
    loop->Destroy();
    for (uint64_t guid : guids)
    {
        EXPECT_EQ(UIElement::Elements().count(guid), 0u);
    }
}

TEST_F(GUILoopListTest, TheDataSourceCallsEveryFunctionOfARegisteredCellInOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartWithCells());
    Lua("function PingUI.Pong(par) Log('PingUI.Pong(' .. tostring(par) .. ')') end");
    DataSource ds;
    auto cell = UIElement::Create<TestCell>("Cell", nullptr, 0, 0, 10, 10, false);
    auto plain = UIElement::Create<SceneElementForCells>("Plain", nullptr, 0, 0, 10, 10, false);
    auto stranger = UIElement::Create<TestCell>("Stranger", nullptr, 0, 0, 10, 10, false);
    // One cell with two functions, one plain element with one, and a stranger that is not
    // registered at all cover the ways a transform can be known to the source.
    ds.Register(cell, "PingUI", "Ping");
    ds.Register(cell, "PingUI", "Pong");
    ds.Register(plain, "PingUI", "Ping");
    // Both start hidden, so a change in visibility can come from ProvideData alone.
    cell->Visible(false);
    plain->Visible(false);
    Lua("LOG = {}");
    const auto array = ds.Parameter();
    ds.ProvideData(cell->MainGo()->Go()->GetTransform(), 7);
    ds.ProvideData(plain->MainGo()->Go()->GetTransform(), 8);
    ds.ProvideData(stranger->MainGo()->Go()->GetTransform(), 9);
    // One array of two for every call, holding what the last call was given.
    EXPECT_EQ(ds.Parameter(), array);
    // The stranger was passed last, with 9, yet the array still holds the plain element and 8: an
    // unregistered transform leaves it untouched.
    ASSERT_EQ(array->Count(), 2u);
    EXPECT_EQ(array->At(0).ToString(), plain->GetGuid());
    EXPECT_EQ(array->At(1).ToString(), "8");
    EXPECT_EQ(LuaLog(), "PingUI.Ping(" + cell->GetGuid() + "#7) PingUI.Pong(" + cell->GetGuid() +
                            "#7) PingUI.Ping(" + plain->GetGuid() + "#8)");
    EXPECT_EQ(cell->index, 7);
    EXPECT_TRUE(cell->Visible());
    // Not a loop cell: called, but neither shown nor indexed.
    EXPECT_FALSE(plain->Visible());
    EXPECT_EQ(stranger->index, -1);
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

TEST_F(GUILoopListTest, APlayersDragRecyclesCellsAndARefreshFillsTheShownCellsAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartWithCells());
    auto loop = MakeList<GUILoopList>(100);
    loop->LoopScrollRectInit();
    // Without inertia the list stops where the drag ends, so the start index depends on the
    // distance alone.
    loop->ScrollRect()->SetInertia(false);
    Step();
    // 130 divided by 40 is 3.25: three rows have left the view completely and the fourth is still
    // partly visible, so the range starts at item 3.
    Platform::Testkit::UiDriver::Drag("Canvas/Bag", {0, 130}, 5);
    // 130 of 40-high rows: the first three rows went back to the pool.
    EXPECT_EQ(loop->ScrollRect()->ItemTypeStart(), 3);
    EXPECT_LE(loop->GetChildInPoolCount(), 7);
    ExpectShownItemsInOrder(*loop);

    Lua("LOG = {}");
    loop->LoopScrollRectRefreshCells();
    const int32_t shown = loop->ScrollRect()->CellCount();
    std::string expected;
    for (int32_t i = 0; i < shown; ++i)
    {
        const auto cell = FindCell(*loop, loop->GridLayout()->Go()->Child(static_cast<std::size_t>(i)));
        // The log is compared as a whole, so the refresh must fill each shown cell exactly once,
        // from the top and starting at item 3, without moving the list back to item 0.
        expected += (i == 0 ? "" : " ") + std::string("PingUI.Ping(") + cell->GetGuid() + "#" +
                    std::to_string(3 + i) + ")";
    }
    EXPECT_EQ(LuaLog(), expected);
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// In a window on its layer canvas, seen through the client's perspective UI camera.
TEST_F(GUILoopListTest, APlayersDragThroughTheUICameraRecyclesTheCellsOfAListInAWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartWithCells());
    auto wnd = GUIPanel::CreateWnd("BagUI", "BagUI", 0, 0, eCanvasGroup::Normal, true, 0, 0);
    // With a window as parent, MakeList leaves the list where it is and does not move it to the
    // test canvas.
    auto loop = MakeList<GUILoopList>(100, 1, wnd);
    loop->LoopScrollRectInit();
    loop->ScrollRect()->SetInertia(false);
    Step();
    ASSERT_EQ(loop->ScrollRect()->CellCount(), 5);
    // The same drag as on the plain canvas must recycle the same three rows, so pointer movement
    // has to reach the list in its own units in spite of the perspective.
    Platform::Testkit::UiDriver::Drag("UI Camera/_Group_Normal/BagUI/Bag", {0, 130}, 5);
    EXPECT_EQ(loop->ScrollRect()->ItemTypeStart(), 3);
    EXPECT_LE(loop->GetChildInPoolCount(), 7);
    ExpectShownItemsInOrder(*loop);
}

TEST_F(GUILoopListTest, ThePreferredSizeComesFromTheLayoutGroupOfTheScrollAxis)
{
    ASSERT_NO_FATAL_FAILURE(StartWithCells());
    auto loop = std::dynamic_pointer_cast<GUILoopList>(MakeList<GUILoopList>(3));
    ASSERT_NE(loop, nullptr);
    loop->LoopScrollRectInit();
    // All three items fit into the view of 200, so the layout group holds every cell and the sum
    // covers the whole list: 120.
    EXPECT_EQ(loop->GetPreferredHeight(), 3 * 40);
    // A vertical list switched to the horizontal axis has no horizontal group to ask.
    loop->Horizontal(true);
    // The axis decides which size is answered: the height, 120 a moment ago, now reads 0 as well,
    // although the vertical group is the one the list was built with.
    EXPECT_EQ(loop->GetPreferredWidth(), 0);
    EXPECT_EQ(loop->GetPreferredHeight(), 0);
}

} // namespace
} // namespace CorvaTest
