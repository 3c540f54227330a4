/*
 * Plays tween rows on elements and compares their values frame by frame. A test puts rows into the
 * shared GUITweenInfoDataPool with AddRow, asks for one by key through PlayTween, and moves time
 * on with Step. The tween starts in the frame after the request, works through a component on the
 * element's scene object, and reports its end to TweenEndFuc under the same key. Other tests cover
 * how an element reuses the slots in which it keeps its routines.
 */
#include "framework/gui/UITweens.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/CanvasGroup.h"
#include "tables/presentation.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using testing::ElementsAre;

namespace CorvaTest
{
namespace
{

// Records the tween ends it is told of.
class TweenElement : public SceneElement
{
public:
    using UIElement::cur_CoroutineList;
    // One entry per report, so an end reported twice shows as a second element.
    std::vector<std::string> ends;
    void TweenEndFuc(const std::string& tweenKey) override
    {
        ends.push_back(tweenKey);
        UIElement::TweenEndFuc(tweenKey);
    }
};

// An empty start value lets a tween begin at the element's present value, as the SlideY row does.
std::shared_ptr<TweenData> Item(GUITweenType type, float duration, std::optional<Vector3> from, Vector3 to,
                                UITweenerStyle style = UITweenerStyle::Once)
{
    auto item = std::make_shared<TweenData>();
    item->Type = type;
    item->Duration = duration;
    item->From = from;
    item->To = to;
    item->LoopType = style;
    return item;
}

// The key is stored in the row and used to file it in the pool. An empty item list is allowed and
// plays nothing.
void AddRow(const std::string& key, std::vector<std::shared_ptr<TweenData>> items)
{
    auto row = std::make_shared<GUITweenInfo>();
    row->Key = key;
    row->Tween = std::move(items);
    GUITweenInfoDataPool::Instance().Add(key, row);
}

Platform::Routine WaitForever()
{
    // The condition is never true, so this routine runs until someone stops it.
    co_await Platform::WaitUntil{[] { return false; }};
}

Platform::Routine EndAtOnce()
{
    // Ends without ever waiting, so the handle is no longer running when StartCoroutine returns
    // it.
    co_return;
}

class UIElementTweensTest : public EngineTest
{
protected:
    // A quarter second per frame is exact in binary floating point, so a 0.5 second tween ends on
    // its second step without rounding drift.
    UIElementTweensTest() : EngineTest({.frameDelta = 0.25}) {}

    void TearDown() override
    {
        // The pool is a singleton; rows left in it would be found by the next test.
        GUITweenInfoDataPool::Instance().Clear();
        EngineTest::TearDown();
    }

    std::shared_ptr<TweenElement> Make(const std::string& key)
    {
        auto element = UIElement::Create<TweenElement>(key, nullptr, 0, 0, 100, 100, false);
        element->Pivot(UIAroundPivot::BottomLeft);
        return element;
    }
    // Dereferences the main object unchecked, so it must not be given an element without a scene
    // object.
    static SceneObject& Object(const UIElement& element) { return *element.MainGo()->Go(); }

    CDebugCapture logs;
};

TEST_F(UIElementTweensTest, ARowPlaysOverTheFramesAfterTheRequestAndReportsItsEnd)
{
    AddRow("Swell", {Item(GUITweenType::DOScale, 0.5f, Vector3(1, 1, 1), Vector3(2, 2, 2))});
    auto element = Make("button");
    element->PlayTween("Swell", "");
    EXPECT_EQ(Object(*element).GetComponent<GUIScaleTween>(), nullptr)
        << "nothing starts in the request's frame";
    Step();
    ASSERT_NE(Object(*element).GetComponent<GUIScaleTween>(), nullptr);
    // One step is 0.25 of 0.5 seconds, half the way from 1 to 2. The next step reaches 2 and
    // reports the end; the two after it must not report again.
    EXPECT_FLOAT_EQ(element->Scale().x, 1.5f);
    EXPECT_TRUE(element->ends.empty());
    Step();
    EXPECT_EQ(element->Scale(), Vector3(2, 2, 2));
    EXPECT_THAT(element->ends, ElementsAre("Swell"));
    Step(2);
    EXPECT_THAT(element->ends, ElementsAre("Swell"));
}

TEST_F(UIElementTweensTest, ATweenTextPlaysItsOneTweenAndReportsTheKey)
{
    AddRow("Fade", {Item(GUITweenType::DOScale, 0.25f, std::nullopt, Vector3(5, 5, 5))});
    auto element = Make("panel");
    // A tween text takes the place of the row, which would have scaled to 5. Alpha uses the x
    // parts of the two vectors, going from 1 to 0.5 in two steps, and the end is still reported
    // under the key passed in.
    element->PlayTween("Fade", "DOGroupAlpha,0.5,(1,1,1),(0.5,0,0),(),Once");
    Step(2);
    EXPECT_FLOAT_EQ(element->GroupAlpha(), 0.5f);
    EXPECT_NE(Object(*element).GetComponent<Platform::Engine::CanvasGroup>(), nullptr);
    EXPECT_EQ(element->Scale(), Vector3(1, 1, 1)) << "the row of the key is not played";
    EXPECT_THAT(element->ends, ElementsAre("Fade"));
}

TEST_F(UIElementTweensTest, RelativeMovesKeepOneAxisAndStopTweenSwitchesThePositionTweenOff)
{
    AddRow("SlideX", {Item(GUITweenType::DOLocalMoveX, 0.5f, Vector3(9, 9, 9), Vector3(30, 5, 7))});
    AddRow("SlideY", {Item(GUITweenType::DOLocalMoveY, 1.0f, std::nullopt, Vector3(30, 40, 7))});
    auto element = Make("slider");
    element->X(10);
    element->Y(20);
    element->PlayTween("SlideX", "");
    Step(2);
    // The target is an offset on one axis: 10 + 30 = 40. The row's start value of 9 and its y and
    // z parts have no effect, so Y stays 20.
    EXPECT_EQ(element->X(), 40);
    EXPECT_EQ(element->Y(), 20);

    element->PlayTween("SlideY", "");
    Step(2);
    // The goal is 20 + 40 = 60 in one second, and two steps cover half of that time.
    EXPECT_EQ(element->Y(), 40) << "halfway to 60";
    // Stopping disables the component but neither removes it nor restores the start, so Y stays at
    // 40 from here on.
    element->StopTween("SlideY");
    EXPECT_FALSE(Object(*element).GetComponent<GUIPostionTween>()->Enabled());
    Step(4);
    EXPECT_EQ(element->Y(), 40);
    EXPECT_EQ(element->X(), 40);
    element->StopTween("NoSuchRow");
}

TEST_F(UIElementTweensTest, StylesAndCurvesComeFromTheRowAndUnknownTypesStartNothing)
{
    auto curved =
        Item(GUITweenType::DOScale, 1.0f, Vector3(0, 0, 0), Vector3(1, 1, 1), UITweenerStyle::PingPong);
    // The two keys, (0, 0) and (1, 2) with slope 2 at both, form a straight line that doubles its
    // input. After one step the time is 0.25, the curve gives 0.5, and so does the scale.
    curved->Keyframe = std::make_shared<Curve>(std::vector<Platform::Engine::Keyframe>{
        Platform::Engine::Keyframe(0, 0, 2, 2), Platform::Engine::Keyframe(1, 2, 2, 2)});
    // The first two items have types that start no tween; they must not keep the third from
    // playing.
    AddRow("Mixed", {Item(GUITweenType::None, 1.0f, std::nullopt, Vector3(1, 1, 1)),
                     Item(GUITweenType::Count, 1.0f, std::nullopt, Vector3(1, 1, 1)), curved});
    auto element = Make("pulse");
    element->PlayTween("Mixed", "");
    Step();
    auto* scale = Object(*element).GetComponent<GUIScaleTween>();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->style, Platform::Engine::TweenStyle::PingPong);
    EXPECT_FLOAT_EQ(element->Scale().x, 0.5f) << "a quarter of the way, doubled by the curve";
    EXPECT_EQ(Object(*element).GetComponent<GUIPostionTween>(), nullptr);
    // Two more seconds are enough for a full way there and back, at which a one-shot tween would
    // long have ended.
    Step(8);
    EXPECT_TRUE(scale->Enabled()) << "ping-pong never ends";
    EXPECT_TRUE(element->ends.empty());
}

TEST_F(UIElementTweensTest, AnInstantTweenEndsAtOnceAndIsStillReported)
{
    AddRow("Jump", {Item(GUITweenType::DOLocalMove, 0.0f, Vector3(0, 0, 0), Vector3(25, 0, 0))});
    auto element = Make("jumper");
    element->PlayTween("Jump", "");
    // With a duration of zero the first step lands on the target and disables the component. The
    // end must be reported all the same, and only once.
    Step();
    EXPECT_EQ(element->X(), 25);
    EXPECT_FALSE(Object(*element).GetComponent<GUIPostionTween>()->Enabled());
    EXPECT_THAT(element->ends, ElementsAre("Jump"));
    Step(2);
    EXPECT_THAT(element->ends, ElementsAre("Jump"));
}

TEST_F(UIElementTweensTest, NothingPlaysForAMissingRowOrAReleasedElement)
{
    AddRow("Swell", {Item(GUITweenType::DOScale, 0.5f, std::nullopt, Vector3(2, 2, 2))});
    AddRow("Empty", {});
    auto element = Make("quiet");
    element->PlayTween("NoSuchRow", "");
    element->PlayTween("Empty", "");
    Step(3);
    EXPECT_EQ(Object(*element).GetComponent<GUIScaleTween>(), nullptr);
    // A missing row and a row without items are ordinary cases, not logged errors.
    EXPECT_TRUE(logs.Errors().empty());

    element->PlayTween("Swell", "");
    // The request is still waiting for the next frame when the release comes, and the release
    // cancels it.
    element->Release();
    Step(3);
    EXPECT_EQ(Object(*element).GetComponent<GUIScaleTween>(), nullptr);
}

TEST_F(UIElementTweensTest, RoutineSlotsAreReusedOnceStoppedOrEnded)
{
    auto element = Make("worker");
    const auto first = element->StartCoroutine(WaitForever());
    const auto second = element->StartCoroutine(WaitForever());
    const auto third = element->StartCoroutine(WaitForever());
    ASSERT_EQ(element->cur_CoroutineList.size(), 3U);
    element->StopCoroutine(second);
    EXPECT_FALSE(second.IsRunning());
    // A stopped routine leaves its slot empty and in place, so the other routines keep their
    // indexes.
    EXPECT_FALSE(element->cur_CoroutineList[1].has_value());
    const auto fourth = element->StartCoroutine(WaitForever());
    ASSERT_EQ(element->cur_CoroutineList.size(), 3U);
    EXPECT_EQ(element->cur_CoroutineList[1]->second, fourth) << "the fourth takes the freed slot";
    EXPECT_FALSE(element->cur_CoroutineList[1]->first);

    // Slots 0 to 2 hold running routines, so this one gets a new slot 3 although it has already
    // ended.
    const auto ended = element->StartCoroutine(EndAtOnce());
    EXPECT_FALSE(ended.IsRunning());
    ASSERT_EQ(element->cur_CoroutineList.size(), 4U);
    element->StopCoroutine(ended);
    EXPECT_FALSE(element->cur_CoroutineList[3].has_value())
        << "an ended routine's slot is freed without error";
    element->StopCoroutine(ended);

    // Takes the emptied slot 3 and ends at once, so the next start may take the same slot over.
    const auto quick = element->StartCoroutine(EndAtOnce());
    const auto next = element->StartCoroutine(WaitForever());
    EXPECT_EQ(element->cur_CoroutineList.size(), 4U) << "a slot whose routine ended is reused";
    EXPECT_EQ(element->cur_CoroutineList[3]->second, next);
    // Slots are matched by handle, not by position. The old handle finds no slot, and the routine
    // now living in slot 3 goes on.
    element->StopCoroutine(quick);
    EXPECT_EQ(element->cur_CoroutineList[3]->second, next) << "a handle no slot holds any more does nothing";

    element->Destroy();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(third.IsRunning());
    EXPECT_FALSE(next.IsRunning());
}

TEST_F(UIElementTweensTest, AnElementWithoutSceneObjectStartsNoTween)
{
    auto bare = UIElement::Create<UIElement>("bare", nullptr, 0, 0, 10, 10, false);
    // Without a scene object there is nothing to carry the component, so the direct calls return
    // null and PlayTween and StopTween do nothing.
    EXPECT_EQ(bare->DOScale(std::nullopt, Vector3(2, 2, 2), 1.0f), nullptr);
    EXPECT_EQ(bare->DOGroupAlpha(0.0f, 1.0f, 1.0f), nullptr);
    AddRow("Swell", {Item(GUITweenType::DOScale, 0.5f, std::nullopt, Vector3(2, 2, 2))});
    bare->PlayTween("Swell", "");
    bare->StopTween("Swell");
    Step(3);
    EXPECT_EQ(bare->Scale(), Vector3(1, 1, 1));
}

} // namespace
} // namespace CorvaTest
