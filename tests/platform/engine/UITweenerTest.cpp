#include "platform/engine/UITweener.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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
    std::vector<float> factors;
    std::vector<bool> finished;

protected:
    void OnUpdate(float factor, bool isFinished) override
    {
        factors.push_back(factor);
        finished.push_back(isFinished);
    }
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
    const Case cases[] = {
        {TweenStyle::Loop, {0.5f, 0.0f, 0.5f, 0.0f}},
        {TweenStyle::PingPong, {0.5f, 1.0f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        ProbeTween& tween = Begin(0.5f);
        tween.factors.clear();
        tween.style = c.style;
        Step(4);
        ASSERT_EQ(tween.factors.size(), 4U);
        for (std::size_t i = 0; i < c.factors.size(); ++i)
        {
            EXPECT_NEAR(tween.factors[i], c.factors[i], 1e-5f)
                << "style " << static_cast<int>(c.style) << " step " << i;
        }
        EXPECT_TRUE(tween.Enabled());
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
            if (++runs < 3)
            {
                Begin(0.25f);
            }
        });
    Step(5);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(tween.Enabled());
}

} // namespace
} // namespace CorvaTest
