// The carousel on a running GUI: its items as tables of offsets and places, centring, the player's drags
// and clicks through the harness, the snap tween, hidden items, and the members it refuses.
#include "framework/gui/controls/GUIEnhanceScrollView.h"
#include "framework/gui/controls/EnhanceItem.h"
#include "framework/gui/controls/EnhanceScrollView.h"
#include "framework/gui/controls/UDragEnhanceView.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/LogCapture.h"
#include "tests/framework/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::LogType;
using Platform::Engine::Vector3;
using Platform::Testkit::UiDriver;

namespace CorvaTest
{
namespace
{

// The warning expected when a centre index lies outside the cached items. The creation test counts
// it once after `Make` and again for index 3 of three items.
constexpr const char* kOutOfIndex =
    "## startCenterIndex < 0 || startCenterIndex >= listEnhanceItems.Count  out of index ##";

// An element without a scene object of its own.
class BareElement : public UIElement
{
protected:
    // Does nothing on purpose, so no main object comes into being and the view has a child it must
    // refuse.
    void OnCreate(int32_t, int32_t, int32_t, int32_t) override {}
};

class GUIEnhanceScrollViewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A fatal assertion inside `Start` would merely leave that function; the wrapper ends the
        // set-up as well, before a window is made on a GUI that did not start.
        ASSERT_NO_FATAL_FAILURE(Start());
        wnd = Wnd("Carousel");
        wnd->Width(1280);
        wnd->Height(720);
    }

    // A horizontal view of `count` items, 100 a cell: the curve is 100 × count long.
    void Make(int count)
    {
        // The view is 1000 wide with cells of 100 x 100, and 46 arrives as the behaviour's
        // `FixedPositionValue`. `Make` appends to `items`, so a test that calls it again has to
        // clear the vector first.
        view = GUIEnhanceScrollView::CreateEnhanceScrollView("View", 0, 0, 1000, 300, true, {100, 100}, wnd,
                                                             46, false);
        for (int i = 0; i < count; ++i)
        {
            items.push_back(
                UIElement::Create<BoxElement>("Item" + std::to_string(i), view, 0, 0, 40, 40, false));
        }
        Step();
    }

    EnhanceScrollView& Behaviour() const { return *view->ScrollRect(); }
    // Indexes by order of creation, which differs from the view's own index once hidden items are
    // left out or items are destroyed. Valid only for items whose scene object still exists.
    EnhanceItem& Item(int i) const
    {
        return *items[static_cast<std::size_t>(i)]->MainGo()->Go()->GetComponent<EnhanceItem>();
    }
    // The position is relative to the parent, so x = 0 means the middle of the view.
    Vector3 At(int i) const
    {
        return items[static_cast<std::size_t>(i)]->MainGo()->Go()->GetTransform().LocalPosition();
    }
    static std::string Path(const std::string& key) { return "UI Camera/_Group_Normal/Carousel/View/" + key; }

    // Frames until the snap tween is over.
    bool Settle()
    {
        // The limit of 100 frames keeps a tween that does not end from hanging the run. Callers
        // assert the result.
        return RunUntil([this] { return !Behaviour().enableLerpTween; }, 100);
    }

    std::shared_ptr<GUIPanel> wnd;
    std::shared_ptr<GUIEnhanceScrollView> view;
    std::vector<std::shared_ptr<UIElement>> items;
};

TEST_F(GUIEnhanceScrollViewTest, CentringSpreadsTheItemsEvenlyAroundTheMiddleOneForEachCount)
{
    struct Case
    {
        int count;
        float dFactor;
        int32_t middle;
        std::vector<float> offsets; // of the first items
    };
    // The step `dFactor` is 1 / count kept to four decimals, so 32 items give 0.0312. Item k gets
    // the offset (k - count / 2) * step in whole-number division: for 4 items the first is (0 - 2)
    // * 0.25 = -0.5. The middle index is (count - 1) / 2, so with an even count it lies one before
    // the item whose offset is 0.
    for (const Case& c : {
             Case{5, 0.2f, 2, {-0.4f, -0.2f, 0, 0.2f, 0.4f}},
             Case{4, 0.25f, 1, {-0.5f, -0.25f, 0, 0.25f}},
             Case{3, 0.3333f, 1, {-0.3333f, 0, 0.3333f}},
             Case{32, 0.0312f, 15, {-0.4992f, -0.468f}},
         })
    {
        SCOPED_TRACE(c.count);
        items.clear();
        Make(c.count);
        view->CenterIndex(0);
        EXPECT_NEAR(Behaviour().dFactor, c.dFactor, 1e-6f);
        EXPECT_EQ(Behaviour().mCenterIndex, c.middle);
        for (std::size_t k = 0; k < c.offsets.size(); ++k)
        {
            EXPECT_NEAR(Item(static_cast<int>(k)).CenterOffSet(), c.offsets[k], 1e-5f) << k;
            EXPECT_EQ(Item(static_cast<int>(k)).CurveOffSetIndex(), static_cast<int32_t>(k));
        }
        EXPECT_FLOAT_EQ(Behaviour().totalSize, 100.0f * static_cast<float>(c.count));
        EXPECT_EQ(Behaviour().CurCenterItem(), &Item(0));
        // The next round builds another view under the same name, so this one is released and a
        // frame passes first.
        view->Release();
        Step();
    }
}

TEST_F(GUIEnhanceScrollViewTest, FiveItemsCentredOnTheFirstSitAlongTheLoopedCurve)
{
    Make(5);
    view->CenterIndex(0);
    // An item is in the centre at curve time 0.5, so the drag value is 0.5 minus its offset: 0.5 -
    // (-0.4) = 0.9 for item 0.
    EXPECT_FLOAT_EQ(Behaviour().curDragOffValue, 0.9f);
    EXPECT_FALSE(Behaviour().enableLerpTween);
    EXPECT_TRUE(Behaviour().canChangeItem);
    // Curve times 0.5, 0.7, 0.9, 1.1 and 1.3: the last two loop round to the left side.
    const std::vector<float> x = {0, 100, 200, -200, -100};
    // The place is (looped time - 0.5) times the total size of 500. Item 1 at 0.7 gives 100, and
    // item 3 at 1.1 loops to 0.1 and gives -200.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(At(i).x, x[static_cast<std::size_t>(i)], 1e-3f) << i;
        EXPECT_FLOAT_EQ(At(i).z, 1.0f);
        EXPECT_LE(At(i).y, 0.0f) << "offsets go one way only";
    }
    EXPECT_FLOAT_EQ(At(0).y, 0.0f);
    EXPECT_FLOAT_EQ(items[0]->MainGo()->Go()->GetTransform().LocalScale().x, 2.0f) << "the centre is largest";
    EXPECT_LT(items[1]->MainGo()->Go()->GetTransform().LocalScale().x, 2.0f);

    // Sorted by place on screen, left to right.
    Behaviour().SortEnhanceItem();
    // Ranks by x, listed per item: item 3 at -200 is place 0, item 4 at -100 is place 1, and item
    // 0 in the middle is place 2.
    const std::vector<int32_t> places = {2, 3, 4, 0, 1};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Item(i).RealIndex(), places[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(GUIEnhanceScrollViewTest, ADragThroughTheHarnessSnapsToTheNearestItem)
{
    Make(5);
    view->CenterIndex(0);
    // 30 pixels to the right: curve time 0.93, nearest to item 0 again.
    UiDriver::Drag(Path("Item0"), {30, 0}, 3);
    // Dragging moves the curve time by 0.001 per pixel. The five items are centred at 0.9, 0.7,
    // 0.5, 0.3 and 0.1, so 0.93 falls back to 0.9.
    EXPECT_EQ(Behaviour().CurCenterItem(), &Item(0));
    EXPECT_NEAR(Behaviour().curDragOffValue, 0.9f, 1e-5f);
    EXPECT_NEAR(Behaviour().originDragOffValue, 0.93f, 1e-4f) << "the tween starts where the drag ended";
    // Changing items is locked while the snap tween runs and is released when it ends.
    EXPECT_FALSE(Behaviour().canChangeItem);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Behaviour().canChangeItem);
    EXPECT_NEAR(At(0).x, 0, 1e-3f);

    // From item 4 in the centre (time 0.1), 400 pixels to the left: time -0.3, which is item 1's.
    view->CenterIndex(4);
    EXPECT_NEAR(Behaviour().curDragOffValue, 0.1f, 1e-6f);
    UiDriver::Drag(Path("Item4"), {-400, 0}, 4);
    EXPECT_EQ(Behaviour().CurCenterItem(), &Item(1));
    EXPECT_EQ(Behaviour().PreCenterItem(), &Item(4));
    // The value is not brought back into 0 to 1. -0.3 is the same place on the loop as item 1's
    // 0.7, and keeping it lets the tween carry on to the left and not run round the whole curve.
    EXPECT_NEAR(Behaviour().curDragOffValue, -0.3f, 1e-4f);
    ASSERT_TRUE(Settle());
    EXPECT_NEAR(At(1).x, 0, 0.05f) << "item 1 is in the middle";
}

TEST_F(GUIEnhanceScrollViewTest, AClickTweensAnItemToTheCentreButNotDuringATweenOrOnTheCentre)
{
    Make(5);
    view->CenterIndex(0);
    // Item 1 is one place right of the centre: the curve moves back by one step.
    ASSERT_TRUE(UiDriver::Click(Path("Item1")).ReachedElement());
    EXPECT_EQ(Behaviour().CurCenterItem(), &Item(1));
    // One step is 1 / 5 = 0.2, so the target becomes 0.9 - 0.2 = 0.7. The drag value already holds
    // the target while the tween is under way.
    EXPECT_NEAR(Behaviour().curDragOffValue, 0.7f, 1e-5f);
    ASSERT_TRUE(Behaviour().enableLerpTween);

    // During the tween a click on another item changes nothing.
    UiDriver::Click(Path("Item3"));
    EXPECT_EQ(Behaviour().CurCenterItem(), &Item(1));
    EXPECT_NEAR(Behaviour().curDragOffValue, 0.7f, 1e-5f);
    ASSERT_TRUE(Settle());
    EXPECT_NEAR(At(1).x, 0, 1e-3f);

    // The centre item itself: nothing either.
    UiDriver::Click(Path("Item1"));
    EXPECT_FALSE(Behaviour().enableLerpTween);
    EXPECT_NEAR(Behaviour().curDragOffValue, 0.7f, 1e-5f);

    // Two places to the left: forward by two steps.
    ASSERT_TRUE(UiDriver::Click(Path("Item4")).ReachedElement());
    // Item 4 would also be centred at 0.1, but the target is counted in steps from the current
    // value: 0.7 + 2 * 0.2 = 1.1, the same place one loop on.
    EXPECT_NEAR(Behaviour().curDragOffValue, 1.1f, 1e-5f);
    ASSERT_TRUE(Settle());
    EXPECT_NEAR(At(4).x, 0, 1e-3f);
}

TEST_F(GUIEnhanceScrollViewTest, WithoutHiddenItemsOnlyActiveOnesAreLaidOutCountedAndSorted)
{
    Make(5);
    view->CenterIndex(0);
    view->IncludeHideItem(false);
    EXPECT_FALSE(Behaviour().includeHideItem);
    items[1]->Visible(false);
    ASSERT_FALSE(items[1]->MainGo()->Go()->ActiveSelf());
    // Taken before the new centring, so that any move of the hidden item by the layout would show.
    const Vector3 hidden = At(1);
    view->CenterIndex(1); // the second shown item: item 2
    EXPECT_EQ(Behaviour().ListEnhanceItems().size(), 4u);
    EXPECT_NEAR(Behaviour().dFactor, 0.25f, 1e-6f);
    EXPECT_EQ(Behaviour().CurCenterItem(), &Item(2));
    // The view's index counts shown items only: 0, 2, 3, 4. Index 1 is therefore item 2, and index
    // 4 is past the end and gives null.
    EXPECT_EQ(Behaviour().GetEnhanceItem(1), &Item(2));
    EXPECT_EQ(Behaviour().GetEnhanceItem(4), nullptr);
    EXPECT_EQ(Item(4).CurveOffSetIndex(), 3);
    // Item 4 is now the fourth of four, so its offset is (3 - 2) * 0.25 = 0.25.
    EXPECT_NEAR(Item(4).CenterOffSet(), 0.25f, 1e-6f);
    EXPECT_EQ(At(1), hidden) << "a hidden item stays where it was";
    EXPECT_NEAR(At(2).x, 0, 1e-3f);
    // -7 is a place that sorting does not hand out, so finding it unchanged shows the item was
    // passed over.
    Item(1).RealIndex(-7);
    Behaviour().SortEnhanceItem();
    EXPECT_EQ(Item(1).RealIndex(), -7) << "not sorted";
    std::vector<int32_t> places;
    for (int i : {0, 2, 3, 4})
    {
        places.push_back(Item(i).RealIndex());
    }
    // Sorted first because the check is about the places being 0 to 3 without gaps or repeats,
    // whichever item holds which.
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(GUIEnhanceScrollViewTest, CreationWarnsOnceAndStaysHiddenUntilAScriptSetsARealCentre)
{
    // Both captures have to exist before `Make`, since the first warning comes during creation.
    LogCapture engine;
    CDebugCapture logs;
    Make(3);
    EXPECT_EQ(engine.Count(LogType::Warning, kOutOfIndex), 1u) << engine.Text();
    EXPECT_FALSE(view->IsInitialize());
    EXPECT_FALSE(view->MainGo()->Go()->ActiveSelf());
    EXPECT_EQ(view->CenterIndex(), GUIEnhanceScrollView::faultCenterIndex);
    EXPECT_TRUE(view->IncludeHideItem());
    EXPECT_EQ(view->Pivot(), UIAroundPivot::Center);
    EXPECT_EQ(view->Anchor(), UIAnchor::Center);
    EXPECT_FLOAT_EQ(Behaviour().FixedPositionValue, 46.0f);
    EXPECT_EQ(Behaviour().cellSize, (Platform::Engine::Vector2{100, 100}));
    EXPECT_TRUE(Behaviour().isHorizontal);
    ASSERT_TRUE(view->ScaleCurve().has_value());
    // In each key the fourth number is the time and the fifth the value, so the default runs from
    // -0.5 at time 0 to 0.5 at time 1. Multiplied by the total size, that spreads the items evenly
    // to both sides of the middle.
    EXPECT_EQ(view->PositionCurve().value_or(""), "((0,1,0,0,-0.5),(1,0,0,1,0.5))");

    // Pivot and anchor writes are refused with a line each.
    view->Pivot(UIAroundPivot::TopLeft);
    view->Anchor(UIAnchor::BottomRight);
    EXPECT_EQ(view->Pivot(), UIAroundPivot::Center);
    EXPECT_EQ(view->Anchor(), UIAnchor::Center);
    const auto texts = logs.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "GUIEnhanceScrollView can not set Pivot"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "GUIEnhanceScrollView can not set Anchor"), texts.end());

    // An index past the items warns and leaves everything as it was.
    view->CenterIndex(1);
    ASSERT_TRUE(view->IsInitialize());
    EXPECT_TRUE(view->MainGo()->Go()->ActiveSelf());
    const Vector3 before = At(0);
    // Three items allow the indexes 0 to 2, so 3 is the first one refused.
    view->CenterIndex(3);
    EXPECT_EQ(engine.Count(LogType::Warning, kOutOfIndex), 2u);
    EXPECT_EQ(At(0), before);
    EXPECT_EQ(Behaviour().CurCenterItem(), &Item(1));

    // A child without a scene object is refused and destroyed.
    const auto bare = UIElement::Create<BareElement>("Bare", view, 0, 0, 0, 0, false);
    EXPECT_TRUE(bare->IsDestroy());
    EXPECT_NE(std::find(logs.Errors().begin(), logs.Errors().end(), "child 没有实例化"), logs.Errors().end());
    // The refused child must not have entered the list, or it would take a share of the curve.
    EXPECT_EQ(Behaviour().ListEnhanceItems().size(), 3u);
}

TEST_F(GUIEnhanceScrollViewTest, ItemsCachedTwiceFromElsewhereOrDestroyedLater)
{
    LogCapture engine;
    Make(3);
    // Item 0 was cached when it was created under the view. Neither a second call nor a null
    // pointer may add an entry.
    Behaviour().CacheEnhanceItem(&Item(0));
    Behaviour().CacheEnhanceItem(nullptr);
    EXPECT_EQ(Behaviour().ListEnhanceItems().size(), 3u) << "cached once";

    // An item outside the view is cached after a warning, and its drag forwarder now drives this view.
    const auto stray = CGameObject::Create("Stray", nullptr, true);
    // The forwarder is on the object before the item is cached, because caching is what points it
    // at the view. Until then it has none.
    auto* forwarder = stray->Go()->AddComponent<UDragEnhanceView>();
    auto* item = stray->Go()->AddComponent<EnhanceItem>();
    EXPECT_EQ(forwarder->ScrollView(), nullptr);
    Behaviour().CacheEnhanceItem(item);
    EXPECT_EQ(engine.Count(LogType::Warning, "Stray:CacheEnhanceItem parent is not EnhanceScrollView"), 1u);
    EXPECT_EQ(forwarder->ScrollView(), &Behaviour());
    EXPECT_EQ(Behaviour().ListEnhanceItems().size(), 4u);

    // A destroyed item drops out of the view.
    Platform::Engine::Object::Destroy(stray->Go());
    Platform::Engine::Object::Destroy(items[1]->MainGo()->Go());
    Step();
    // Four cached items less the stray and item 1 leave items 0 and 2. Index 1 is then item 2, and
    // the step grows to 1 / 2.
    EXPECT_EQ(Behaviour().ListEnhanceItems().size(), 2u);
    view->CenterIndex(1);
    EXPECT_EQ(Behaviour().CurCenterItem(), &Item(2));
    EXPECT_NEAR(Behaviour().dFactor, 0.5f, 1e-6f);
}

TEST_F(GUIEnhanceScrollViewTest, ACurveTextReplacesTheKeysAndKeepsTheWrapModes)
{
    Make(3);
    // Two keys with flat tangents: value 2 at time 0 and value 3 at time 1. The ping-pong mode
    // checked below belongs to the curve and has to survive the change of its keys.
    view->ScaleCurve("((0,0,0,0,2),(0,0,0,1,3))");
    ASSERT_EQ(Behaviour().scaleCurve.length(), 2);
    EXPECT_FLOAT_EQ(Behaviour().scaleCurve.Evaluate(0), 2.0f);
    EXPECT_FLOAT_EQ(Behaviour().scaleCurve.Evaluate(1), 3.0f);
    EXPECT_EQ(Behaviour().scaleCurve.postWrapMode, Platform::Engine::WrapMode::PingPong);
    view->PositionCurve("((0,0,0,0,-1),(0,0,0,1,1))");
    // Time 1.5 loops to 0.5, halfway between -1 and 1, which gives 0. A curve that held its last
    // key would give 1.
    EXPECT_FLOAT_EQ(Behaviour().positionCurve.Evaluate(1.5f), 0.0f) << "still looping";
}

} // namespace
} // namespace CorvaTest
