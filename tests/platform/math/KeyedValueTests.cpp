/*
 * Evaluates curves and gradients at chosen times and compares the results with values worked out
 * by hand, largely from tables of a time and the value expected there. Both types are held to the
 * same rules: keys given out of order are sorted by time, times outside the keys take the end
 * values, and a key with a NaN time leaves the others working.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Gradient.h"

namespace Platform::Engine
{
namespace
{

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(AnimationCurveTest, EvaluatesAtAndBetweenKeys)
{
    const AnimationCurve ease({{0, 0}, {1, 1}});                           // flat tangents
    // Tangents are slopes per unit of time, so they must be scaled by the distance between keys.
    // At time 0.5 a quarter of this 2-long span has passed: the values give 0.15625 * 2 = 0.3125
    // and the tangents 2 * (0.140625 - 0.046875) = 0.1875, together 0.5. Unscaled tangents would
    // give 0.40625.
    const AnimationCurve linear({{0, 0, 1, 1}, {2, 2, 1, 1}});             // slope 1 throughout
    const AnimationCurve hill({{2, 0, 0, 0}, {0, 0, 0, 4}, {1, 1, 0, 0}}); // given out of order
    const struct
    {
        const AnimationCurve& curve;
        float time;
        float value;
    } cases[] = {
        {ease, 0, 0}, {ease, 1, 1},         {ease, 0.5f, 0.5f},   {ease, 0.25f, 0.15625f}, {ease, -1, 0},
        {ease, 5, 1}, {linear, 0.5f, 0.5f}, {linear, 1.5f, 1.5f}, {linear, kNaN, 0},       {hill, 1, 1},
        {hill, 0, 0}, {hill, 2, 0},         {hill, 1.5f, 0.5f},   {hill, 0.5f, 1.0f}, // 0.5 from the ease
                                                                                      // plus 4 * 0.125 from
                                                                                      // the out-slope
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time), c.value) << "at " << c.time;
    EXPECT_EQ(hill.keys()[0].time, 0.0f);
    EXPECT_EQ(hill.keys()[2].time, 2.0f);
}

TEST(AnimationCurveTest, EdgeShapes)
{
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    const AnimationCurve single({{0.5f, 3}});
    EXPECT_EQ(single.Evaluate(-10), 3.0f);
    EXPECT_EQ(single.Evaluate(10), 3.0f);
    // An infinite out-slope turns the span into a step: the value stays 1 until the next key's
    // time and is 5 exactly there.
    const AnimationCurve step({{0, 1, 0, kInf}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1), 5.0f);
    // Equal times: the later key holds from that time on.
    const AnimationCurve jump({{0, 0}, {1, 1}, {1, 7}, {2, 7}});
    EXPECT_EQ(jump.Evaluate(1), 7.0f);
    EXPECT_FLOAT_EQ(jump.Evaluate(0.5f), 0.5f);
    // NaN times from a damaged table neither crash nor break the order of the others.
    const AnimationCurve damaged({{kNaN, 9}, {1, 1}, {0, 0}});
    EXPECT_EQ(damaged.keys()[0].time, 0.0f);
    EXPECT_EQ(damaged.keys()[1].time, 1.0f);
    EXPECT_EQ(damaged.Evaluate(-1), 0.0f);
    EXPECT_EQ(damaged.Evaluate(5), 1.0f);
    EXPECT_FLOAT_EQ(damaged.Evaluate(0.5f), 0.5f);
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately)
{
    Gradient gradient;
    EXPECT_EQ(gradient.Evaluate(0.3f), Color::white());
    // Keys are {colour, time} and {alpha, time}, each list blended by itself. At 0.25 that gives
    // 0.75 red, 0.25 blue and alpha 0.75.
    gradient.SetKeys({{Color::blue(), 1}, {Color::red(), 0}}, {{1, 0}, {0, 1}});
    EXPECT_EQ(gradient.colorKeys()[0].time, 0.0f);
    const struct
    {
        float time;
        Color color;
    } cases[] = {
        {0, {1, 0, 0, 1}},
        {1, {0, 0, 1, 0}},
        {0.5f, {0.5f, 0, 0.5f, 0.5f}},
        {0.25f, {0.75f, 0, 0.25f, 0.75f}},
        {-3, {1, 0, 0, 1}},
        {3, {0, 0, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gradient.Evaluate(c.time), c.color)
            << "at " << c.time << ": " << gradient.Evaluate(c.time).ToString();
    // One alpha key holds at all times, and the colour keys set before stay in use.
    gradient.SetAlphaKeys({{0.2f, 0.5f}});
    EXPECT_EQ(gradient.Evaluate(0), Color(1, 0, 0, 0.2f));
    // The key at time NaN takes no part, so alpha stays 0 and does not move towards 1.
    gradient.SetAlphaKeys({{0.0f, 0.0f}, {1.0f, kNaN}});
    EXPECT_EQ(gradient.Evaluate(0.5f).a, 0.0f);
    gradient.SetKeys({}, {});
    EXPECT_EQ(gradient.Evaluate(0.5f), Color::white());
    EXPECT_TRUE(gradient.colorKeys().empty());
}

} // namespace
} // namespace Platform::Engine
