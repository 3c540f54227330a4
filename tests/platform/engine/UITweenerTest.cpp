/*
 * Steps an engine harness in frames of 0.25 seconds and checks what tweens are handed at each
 * drive. Small subclasses of UITweener record their OnUpdate calls, and the tests compare the
 * records with values worked out by hand for delays, styles, odd durations, curves and restarts.
 * The fixture keeps a single scene object, so repeated Begin calls meet the same component. The
 * last test makes its own objects and checks the drive order after immediate destroys.
 */
#include "platform/engine/UITweener.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

using namespace Platform::Engine;
using testing::ElementsAre;
using testing::FloatEq;

namespace CorvaTest
{
namespace
{

// Records every factor the drive hands over.
class ProbeTween final : public UITweener
{
public:
    // Entry i here and entry i of finished come from the same drive. Begin empties neither list,
    // so a test that reuses the component clears what it wants to compare afresh.
    std::vector<float> factors;
    std::vector<bool> finished;

protected:
    void OnUpdate(float factor, bool isFinished) override
    {
        factors.push_back(factor);
        finished.push_back(isFinished);
    }
};

// Notes its number in a shared log at each drive, so that a frame shows the order tweens are driven in.
class OrderTween final : public UITweener
{
public:
    // Must point at a log before the first drive, since OnUpdate writes through it unchecked.
    std::vector<int>* log = nullptr;
    int id = 0;

protected:
    void OnUpdate(float, bool) override { log->push_back(id); }
};

// A behaviour the frame does not drive, so that the registry's places and the drive list's differ.
class Idle final : public Behaviour
{
};

class UITweenerTest : public EngineTest
{
protected:
    UITweenerTest() : EngineTest({.frameDelta = 0.25}) {}

    ProbeTween& Begin(float duration, float delay = 0.0f)
    {
        return *UITweener::Begin<ProbeTween>(*object, duration, delay);
    }

    SceneObject* object = SceneObject::Create("panel");
};

TEST_F(UITweenerTest, AOnceTweenRunsOverItsDurationAfterItsDelayThenStopsAndCallsBack)
{
    ProbeTween& tween = Begin(1.0f, 0.5f);
    int calls = 0;
    tween.AddOnFinished([&] { ++calls; });
    Step();
    EXPECT_TRUE(tween.factors.empty()) << "still in its delay";
    // The first of these frames reaches time 0.5, the end of the delay, and gives (0.5 - 0.5) /
    // 1.0 = 0; the next three give 0.25, 0.5 and 0.75.
    Step(4);
    EXPECT_THAT(tween.factors, ElementsAre(FloatEq(0.0f), FloatEq(0.25f), FloatEq(0.5f), FloatEq(0.75f)))
        << "the frame that ends the delay shows the start";
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_FLOAT_EQ(tween.factors.back(), 1.0f);
    EXPECT_TRUE(tween.finished.back());
    EXPECT_FALSE(tween.Enabled());
    EXPECT_EQ(calls, 1);
    Step(3);
    EXPECT_EQ(tween.factors.size(), 5U) << "a finished tween is no longer driven";
    EXPECT_EQ(calls, 1);
}

TEST_F(UITweenerTest, LoopAndPingPongRunOnAndNeverFinish)
{
    struct Case
    {
        TweenStyle style;
        std::vector<float> factors;
    };
    // A frame covers 0.25 / 0.5 = half the duration. At the second frame Loop wraps from 1 to 0,
    // while PingPong shows the 1 and then runs back down.
    const Case cases[] = {
        {TweenStyle::Loop, {0.5f, 0.0f, 0.5f, 0.0f}},
        {TweenStyle::PingPong, {0.5f, 1.0f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        ProbeTween& tween = Begin(0.5f);
        tween.factors.clear();
        // The style has to be set after Begin, which puts it back to Once.
        tween.style = c.style;
        Step(4);
        ASSERT_EQ(tween.factors.size(), 4U);
        for (std::size_t i = 0; i < c.factors.size(); ++i)
        {
            EXPECT_NEAR(tween.factors[i], c.factors[i], 1e-5f)
                << "style " << static_cast<int>(c.style) << " step " << i;
        }
        EXPECT_TRUE(tween.Enabled());
        // finished is not cleared between the cases, so in the second round this covers the flags
        // of both.
        EXPECT_THAT(tween.finished, testing::Each(false));
    }
}

TEST_F(UITweenerTest, ADurationThatIsNotFiniteOrNotPositiveEndsAtTheFirstDrive)
{
    for (const float duration :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        ProbeTween& tween = Begin(duration);
        tween.factors.clear();
        tween.finished.clear();
        int calls = 0;
        // calls lives for one round and is captured by reference, so every round sets a callback
        // of its own before stepping.
        tween.SetOnFinished([&] { ++calls; });
        Step();
        EXPECT_THAT(tween.factors, ElementsAre(FloatEq(1.0f))) << "duration " << duration;
        EXPECT_THAT(tween.finished, ElementsAre(true));
        EXPECT_FALSE(tween.Enabled());
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(UITweenerTest, TheCurveShapesTheFactorAndBeginRestoresTheStraightOne)
{
    ProbeTween& tween = Begin(1.0f);
    // The curve climbs from 0 to 2, so input 0.5 gives 1. Input 3 is cut to 1 before the curve is
    // read and gives 2, a factor beyond 1.
    tween.animationCurve = AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 2.0f)});
    tween.Sample(0.5f, false);
    tween.Sample(3.0f, false);
    EXPECT_THAT(tween.factors, ElementsAre(FloatEq(1.0f), FloatEq(2.0f)))
        << "the input is clamped, the curve is not";
    tween.style = TweenStyle::Loop;

    Begin(1.0f);
    EXPECT_EQ(tween.style, TweenStyle::Once);
    EXPECT_EQ(tween.animationCurve, UITweener::LinearCurve());
    EXPECT_EQ(object->GetComponents<ProbeTween>().size(), 1U) << "Begin reuses the object's component";
}

TEST_F(UITweenerTest, AFinishCallbackCanRestartItsTween)
{
    ProbeTween& tween = Begin(0.25f);
    int runs = 0;
    tween.SetOnFinished(
        [&]
        {
            // A run lasts one 0.25 frame. The first two callbacks start the tween again and the
            // third leaves it stopped. If the tween switched itself off after calling back, it
            // would undo the restart and runs would stay at 1.
            if (++runs < 3)
            {
                Begin(0.25f);
            }
        });
    Step(5);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(tween.Enabled());
}

TEST_F(UITweenerTest, TweensLeftAfterImmediateDestroysAreDrivenInCreationOrder)
{
    struct Case
    {
        const char* name;
        // Tween numbers destroyed in this order; a negative one takes the whole object of tween -n - 1.
        std::vector<int> destroyed;
    };
    constexpr int kTweens = 12;
    const Case cases[] = {
        {"none", {}},
        {"the newest ones, newest first", {11, 10, 9}},
        {"the oldest ones, oldest first", {0, 1, 2}},
        {"every other one from the middle out", {6, 4, 8, 2, 10, 0}},
        // Past half of the registry's slots, which squeezes it; the later destroys look up the new places.
        {"most objects, then single tweens after the squeeze", {-2, -3, -4, -6, -8, -9, -10, -11, 0, 11, 4}},
        {"whole objects among single tweens", {-4, 5, -1, 11, -8}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> log;
        // References and not plain pointers, because the clean-up below goes over objects that a
        // case may already have destroyed.
        std::vector<ObjectRef<SceneObject>> objects;
        std::vector<OrderTween*> tweens;
        for (int i = 0; i < kTweens; ++i)
        {
            SceneObject* owner = SceneObject::Create("tween" + std::to_string(i));
            owner->AddComponent<Idle>();
            OrderTween* tween = UITweener::Begin<OrderTween>(*owner, 1.0f, 0.0f);
            tween->style = TweenStyle::Loop;
            tween->log = &log;
            tween->id = i;
            owner->AddComponent<Idle>();
            objects.push_back(owner);
            tweens.push_back(tween);
        }
        std::vector<bool> left(kTweens, true);
        for (const int n : c.destroyed)
        {
            // For example, -4 names place 3, whose object goes and its tween with it. A plain 5
            // destroys tween 5 and leaves its object and both Idles.
            const auto at = static_cast<std::size_t>(n < 0 ? -n - 1 : n);
            Object::DestroyImmediate(n < 0 ? static_cast<Object*>(objects[at].Get()) : tweens[at]);
            left[at] = false;
        }
        // One made after the destroys goes last.
        SceneObject* late = SceneObject::Create("late");
        OrderTween* lateTween = UITweener::Begin<OrderTween>(*late, 1.0f, 0.0f);
        lateTween->style = TweenStyle::Loop;
        lateTween->log = &log;
        lateTween->id = kTweens;
        std::vector<int> expected;
        for (int i = 0; i < kTweens; ++i)
        {
            if (left[static_cast<std::size_t>(i)])
            {
                expected.push_back(i);
            }
        }
        expected.push_back(kTweens);
        // One frame logs each live tween once. In the squeeze case tween 6 alone survives the
        // destroys, so the log is 6, 12.
        Step();
        EXPECT_EQ(log, expected) << c.name;
        objects.push_back(late);
        // The tweens hold a pointer to log, which ends with this round, so none of them may live
        // into the next.
        for (const ObjectRef<SceneObject>& owner : objects)
        {
            Object::DestroyImmediate(owner.Get());
        }
        log.clear();
        Step();
        EXPECT_TRUE(log.empty()) << c.name << ": a destroyed tween is driven no more";
    }
}

} // namespace
} // namespace CorvaTest
