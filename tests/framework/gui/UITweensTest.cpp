/*
 * Starts tweens on a fresh element through their Begin functions and reads back from the element
 * what they wrote. Time moves in Step, a quarter second a frame, while some tests call value or
 * Sample directly to leave time out. Positions, scale, rotation and group alpha are covered, along
 * with finish callbacks and a tween whose element is gone.
 */
#include "framework/gui/UITweens.h"
#include "framework/model/CGameObject.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/StringParseUtility.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::AnimationCurve;
using Platform::Engine::Keyframe;
using Platform::Engine::Quaternion;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using testing::ElementsAre;

namespace CorvaTest
{
namespace
{

// A curve that runs past its end value halfway and comes back to it.
AnimationCurve Overshoot()
{
    return AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 1.5f), Keyframe(1, 1)});
}

class UITweensTest : public EngineTest
{
protected:
    // With 0.25 a frame, a tween of one second ends on the fourth Step and one of half a second on
    // the second; the frame counts below rest on this.
    UITweensTest() : EngineTest({.frameDelta = 0.25}) {}

    std::shared_ptr<SceneElement> Make(const std::string& key)
    {
        return UIElement::Create<SceneElement>(key, nullptr, 0, 0, 100, 100, false);
    }
    static SceneObject& Object(const UIElement& element) { return *element.MainGo()->Go(); }

    CDebugCapture logs;
};

TEST_F(UITweensTest, AMoveWithoutStartGoesThatFarFromWhereverTheElementIsInWholeUnits)
{
    for (const UIAroundPivot pivot :
         {UIAroundPivot::TopLeft, UIAroundPivot::BottomRight, UIAroundPivot::BottomLeft})
    {
        auto element = Make("mover");
        element->Pivot(pivot);
        element->X(7);
        element->Y(50);
        // Read back after the pivot is set, not taken as 7 and 50, because the expected values
        // must build on what the getters report for this pivot.
        const float startX = static_cast<float>(element->X());
        const float startY = static_cast<float>(element->Y());
        GUIPostionTween* tween = GUIPostionTween::Begin(element.get(), Object(*element), 1.0f, std::nullopt,
                                                        Vector3(0, 30, 0), 0.0f);
        // Without a start the vector is an offset: the target is fixed in Begin as the current
        // position plus (0, 30, 0).
        EXPECT_EQ(tween->to, Vector3(startX, startY + 30, 0));
        std::vector<int32_t> ys;
        for (int frame = 0; frame < 4; ++frame)
        {
            Step();
            ys.push_back(element->Y());
            EXPECT_EQ(element->X(), static_cast<int32_t>(startX)) << "pivot " << static_cast<int>(pivot);
        }
        // Each written value is cut toward zero: from -50, 7.5 up is -42.
        auto at = [startY](float f) { return static_cast<int32_t>(startY + 30.0f * f); };
        // From 50 the four frames give 57, 65, 72 and 80; from -50 they give -42, -35, -27 and
        // -20.
        EXPECT_THAT(ys, ElementsAre(at(0.25f), at(0.5f), at(0.75f), at(1.0f)))
            << "pivot " << static_cast<int>(pivot);
        element->Destroy();
    }
}

TEST_F(UITweensTest, PositionsAreTruncatedTowardZeroAndStayInRange)
{
    auto element = Make("cut");
    element->Pivot(UIAroundPivot::BottomLeft);
    GUIPostionTween* tween = GUIPostionTween::Begin(element.get(), Object(*element), 1.0f, Vector3(0, 0, 0),
                                                    Vector3(0, 0, 0), 0.0f);
    // Written directly, without a frame. Truncation takes -12.9 to -12, where rounding down would
    // give -13.
    tween->value(Vector3(12.9f, -12.9f, 5));
    EXPECT_EQ(element->X(), 12);
    EXPECT_EQ(element->Y(), -12);
    tween->value(Vector3(1e30f, -1e30f, 0));
    // 2147483520 is the largest float below 2^31. Converting 1e30 to int32_t unchecked would be
    // undefined, so the written value is held to this range on both sides.
    EXPECT_EQ(element->X(), 2147483520);
    EXPECT_EQ(element->Y(), -2147483520);
    // NaN has no integer value either; it is written as 0.
    tween->value(Vector3(std::nanf(""), 3, 0));
    EXPECT_EQ(element->X(), 0);
}

// Zero, negative and NaN durations all count as no duration. No Step runs in this test, so the end
// value must already be written when Begin returns.
TEST_F(UITweensTest, ADurationOfZeroShowsTheEndAtOnceAndDisablesTheTween)
{
    auto element = Make("instant");
    GUIScaleTween* scale =
        GUIScaleTween::Begin(element.get(), Object(*element), 0.0f, std::nullopt, Vector3(2, 2, 1), 0.0f);
    EXPECT_EQ(element->Scale(), Vector3(2, 2, 1));
    EXPECT_FALSE(scale->Enabled());
    GUIGroupAlphaTween* alpha =
        GUIGroupAlphaTween::Begin(element.get(), Object(*element), -1.0f, 1.0f, 0.25f, 0.0f);
    EXPECT_FLOAT_EQ(element->GroupAlpha(), 0.25f);
    EXPECT_FALSE(alpha->Enabled());
    GUIRotationTween* rotation = GUIRotationTween::Begin(element.get(), Object(*element), std::nanf(""),
                                                         Vector3(0, 0, 0), Vector3(0, 0, 90), 0.0f);
    EXPECT_NEAR(element->Rotation().eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FALSE(rotation->Enabled());
}

TEST_F(UITweensTest, AFadeOutHidesInItsLastFrameAndAFadeInShowsFromItsFirst)
{
    auto element = Make("fader");
    // Half a second is two frames: alpha 0.5 after the first, with the element still visible, and
    // 0 after the second, which is when it is hidden.
    GUIGroupAlphaTween::Begin(element.get(), Object(*element), 0.5f, 1.0f, 0.0f, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(element->GroupAlpha(), 0.5f);
    EXPECT_TRUE(element->Visible());
    Step();
    EXPECT_FLOAT_EQ(element->GroupAlpha(), 0.0f);
    EXPECT_FALSE(element->Visible());

    auto shown = Make("shown");
    // The fade has no start value, so it begins at this 0 and stands at 0.5 after one of its two
    // frames.
    shown->GroupAlpha(0.0f);
    GUIGroupAlphaTween::Begin(shown.get(), Object(*shown), 0.5f, std::nullopt, 1.0f, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(shown->GroupAlpha(), 0.5f);
    EXPECT_TRUE(shown->Visible());
}

TEST_F(UITweensTest, AnOvershootingCurveOvershootsAScaleButNotARotation)
{
    auto element = Make("bouncer");
    GUIScaleTween* scale =
        GUIScaleTween::Begin(element.get(), Object(*element), 1.0f, Vector3(1, 1, 1), Vector3(2, 2, 2), 0.0f);
    scale->animationCurve = Overshoot();
    // The curve gives 1.5 here, so the scale is 1 + 1.5 * (2 - 1) = 2.5, beyond its target of 2.
    scale->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(element->Scale().x, 2.5f);

    GUIRotationTween* rotation = GUIRotationTween::Begin(element.get(), Object(*element), 1.0f,
                                                         Vector3(0, 0, 0), Vector3(0, 0, 60), 0.0f);
    rotation->animationCurve = Overshoot();
    rotation->Sample(0.5f, false);
    // Followed unlimited, 1.5 would turn it to 90 degrees; a rotation stops at its end of 60, both
    // with quaternionLerp off and with it on.
    EXPECT_NEAR(element->Rotation().eulerAngles().z, 60.0f, 1e-3f);
    rotation->quaternionLerp = true;
    rotation->Sample(0.5f, false);
    EXPECT_NEAR(element->Rotation().eulerAngles().z, 60.0f, 1e-3f);
    // This curve gives 0.5 at its middle, so the turn is half of 60.
    rotation->animationCurve = AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)});
    rotation->Sample(0.5f, false);
    EXPECT_NEAR(element->Rotation().eulerAngles().z, 30.0f, 1e-2f) << "the spherical form halfway";
}

TEST_F(UITweensTest, ATweenThatOutlivesItsElementReadsItsTargetAndWritesNothing)
{
    auto element = Make("gone");
    auto holder = CGameObject::Create("holder", nullptr, true);
    // The tween sits on an object of its own, so destroying the element leaves it running.
    GUIScaleTween* tween =
        GUIScaleTween::Begin(element.get(), *holder->Go(), 1.0f, std::nullopt, Vector3(3, 3, 3), 0.0f);
    int finished = 0;
    tween->AddOnFinished([&] { ++finished; });
    element->Destroy();
    EXPECT_EQ(tween->cached(), nullptr);
    EXPECT_EQ(tween->value(), Vector3(3, 3, 3));
    // Four frames of 0.25 make up the whole duration, so the callback is due exactly once.
    Step(4);
    EXPECT_EQ(finished, 1) << "it runs out as usual";
    EXPECT_TRUE(logs.Errors().empty());
    holder->Destroy();
}

TEST_F(UITweensTest, BeginReplacesTheFinishCallbacksOfAnEarlierRun)
{
    auto element = Make("again");
    GUIScaleTween* first =
        GUIScaleTween::Begin(element.get(), Object(*element), 0.25f, std::nullopt, Vector3(2, 2, 2), 0.0f);
    int earlier = 0;
    first->AddOnFinished([&] { ++earlier; });
    // A second Begin on the same object takes the same component again instead of adding one, so
    // callbacks of the first run would still fire if they were not dropped.
    GUIScaleTween* second =
        GUIScaleTween::Begin(element.get(), Object(*element), 0.25f, std::nullopt, Vector3(1, 1, 1), 0.0f);
    EXPECT_EQ(first, second);
    // The one callback left is not the one added above, as that one's count stays 0.
    EXPECT_EQ(second->OnFinished().size(), 1U);
    Step(2);
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(element->Scale(), Vector3(1, 1, 1));
}

TEST_F(UITweensTest, TheCurveIsLoggedInItsTextForm)
{
    auto element = Make("logged");
    GUIScaleTween* tween =
        GUIScaleTween::Begin(element.get(), Object(*element), 1.0f, std::nullopt, Vector3(2, 2, 2), 0.0f);
    tween->animationCurve = AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)});
    // Drops whatever was logged before, so that the single text counted below comes from
    // LogAnimationCurve.
    logs.Clear();
    tween->LogAnimationCurve();
    ASSERT_EQ(logs.Texts().size(), 1U);
    EXPECT_EQ(logs.Texts()[0], StringParseUtility::ToString(Curve(tween->animationCurve)));
    EXPECT_FALSE(logs.Texts()[0].empty());
}

} // namespace
} // namespace CorvaTest
