#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/math/AnimationCurve.h"

namespace Platform::Engine
{
namespace
{

// A ramp from 0 at time 1 to 2 at time 3 (slope 1), wrapped in each mode on both sides.
TEST(AnimationCurveWrapTest, LoopAndPingPongBringTheTimeBackIntoTheKeysOthersHoldTheEnds)
{
    const auto ramp = [](WrapMode mode)
    {
        AnimationCurve curve({{1, 0, 1, 1}, {3, 2, 1, 1}});
        curve.preWrapMode = mode;
        curve.postWrapMode = mode;
        return curve;
    };
    const struct
    {
        WrapMode mode;
        float time;
        float value;
    } cases[] = {
        {WrapMode::Default, 0, 0},        {WrapMode::Default, 4, 2},         {WrapMode::ClampForever, 9, 2},
        {WrapMode::Loop, 3.5f, 0.5f},     {WrapMode::Loop, 0.5f, 1.5f},      {WrapMode::Loop, 7.25f, 0.25f},
        {WrapMode::Loop, 2, 1},           {WrapMode::PingPong, 3.5f, 1.5f},  {WrapMode::PingPong, 0.5f, 0.5f},
        {WrapMode::PingPong, 5.5f, 0.5f}, {WrapMode::PingPong, -2.5f, 0.5f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(ramp(c.mode).Evaluate(c.time), c.value, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.time;
    }
    // No span to wrap in, and times that cannot be wrapped, hold the ends.
    AnimationCurve single({{1, 5}});
    single.postWrapMode = WrapMode::Loop;
    EXPECT_FLOAT_EQ(single.Evaluate(9), 5);
    EXPECT_FLOAT_EQ(ramp(WrapMode::Loop).Evaluate(std::numeric_limits<float>::infinity()), 2);
}

} // namespace
} // namespace Platform::Engine
