/*
 * Checks a strict distance comparison and an eased, clamped blend between two vectors.
 */
#include "framework/utility/Vector3ExtensionMethods.h"

#include <gtest/gtest.h>

using Platform::Engine::Vector3;

namespace
{

TEST(Vector3ExtensionMethodsTest, NearIsStrictlyCloser)
{
    // The offset (3, 4, 0) has length exactly 5, so a limit of 5 fails and 5.0001 passes.
    EXPECT_FALSE(Vector3ExtensionMethods::Near({0, 0, 0}, {3, 4, 0}, 5.0f)) << "exactly that far apart";
    EXPECT_TRUE(Vector3ExtensionMethods::Near({0, 0, 0}, {3, 4, 0}, 5.0001f));
    EXPECT_TRUE(Vector3ExtensionMethods::Near({1, 1, 1}, {1, 1, 1}, 0.0001f));
    // Distance 0 is not below a limit of 0, so even a point and itself are not near.
    EXPECT_FALSE(Vector3ExtensionMethods::Near({1, 1, 1}, {1, 1, 1}, 0.0f));
}

TEST(Vector3ExtensionMethodsTest, SmoothStepEasesAndClamps)
{
    const Vector3 from{0, 10, -4};
    const Vector3 to{2, 20, 4};
    // The weight is 3t² - 2t³ with t held to 0..1. For t = 0.25 it is 0.15625, so x = 2 * 0.15625
    // = 0.3125, behind the linear 0.5.
    const struct
    {
        float t;
        Vector3 expected;
    } cases[] = {
        {0.5f, {1, 15, 0}}, {-1.0f, from},
        {2.0f, to},         {0.0f, from},
        {1.0f, to},         {0.25f, {2 * 0.15625f, 10 + 10 * 0.15625f, -4 + 8 * 0.15625f}}, // 3/16 - 2/64
    };
    for (const auto& test : cases)
    {
        const Vector3 result = Vector3ExtensionMethods::SmoothStep(from, to, test.t);
        EXPECT_FLOAT_EQ(result.x, test.expected.x) << test.t;
        EXPECT_FLOAT_EQ(result.y, test.expected.y) << test.t;
        EXPECT_FLOAT_EQ(result.z, test.expected.z) << test.t;
    }
}

} // namespace
