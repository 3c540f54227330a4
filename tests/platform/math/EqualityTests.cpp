/*
 * Pins what == means for the math types, which differs from type to type. Vectors and colours
 * compare by squared distance with a small tolerance, rotations by their dot product, and Color32
 * and Rect exactly. The last test covers the edges of a rectangle, where the minimum sides belong
 * to it and the maximum sides do not.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector4.h"

namespace Platform::Engine
{
namespace
{

TEST(EqualityTest, VectorsAreEqualWithinTheEngineEpsilon)
{
    // Equal while the squared distance stays below 1e-10.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000009f, 2, 3));
    // 0.000011 squared is 1.21e-10, just above the limit.
    EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(0.000011f, 0, 0));
    EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(0.000007f, 0.000007f, 0));          // 9.8e-11
    EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(0.000006f, 0.000006f, 0.000006f)); // 1.08e-10
    EXPECT_TRUE(Vector2(5, 5) == Vector2(5, 5.000005f));
    EXPECT_TRUE(Vector2(5, 5) != Vector2(5.0001f, 5));
    EXPECT_TRUE(Vector4(0, 0, 0, 1) == Vector4(0, 0, 0, 1.000005f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The distance to a NaN is NaN, and no comparison with it is true, so such a vector is not
    // even equal to itself.
    EXPECT_FALSE(Vector3(nan, 0, 0) == Vector3(nan, 0, 0));
}

TEST(EqualityTest, RotationsAreEqualByTheirDotProduct)
{
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == q);
    EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));                 // the same rotation, but dot -1
    EXPECT_TRUE(Quaternion::identity() == Quaternion::Euler(0, 0.1f, 0));  // dot 1 - 3.8e-7
    EXPECT_FALSE(Quaternion::identity() == Quaternion::Euler(0, 0.2f, 0)); // dot 1 - 1.5e-6
}

TEST(EqualityTest, ColoursCompareAsVectorsAndBytesAndRectsExactly)
{
    EXPECT_TRUE(Color(0, 0, 0, 0) == Color(0, 0, 0, 0.000009f));
    // A difference of 0.0001 in alpha alone squares to 1e-8, well over the limit.
    EXPECT_FALSE(Color(1, 1, 1, 1) == Color(1, 1, 1, 0.9999f));
    EXPECT_TRUE(Color32(1, 2, 3, 4) == Color32(1, 2, 3, 4));
    EXPECT_FALSE(Color32(1, 2, 3, 4) == Color32(1, 2, 3, 5));
    EXPECT_TRUE(Rect(0, 0, 1, 1) == Rect(0, 0, 1, 1));
    // The literal rounds to the next float after 1, the smallest step there is.
    EXPECT_FALSE(Rect(0, 0, 1, 1) == Rect(0, 0, 1, 1.0000001f));
}

TEST(EqualityTest, RectContainsItsMinimumEdgesOnly)
{
    // Position and size: the far corner is (1 + 3, 2 + 4).
    const Rect rect(1, 2, 3, 4);
    EXPECT_EQ(rect.max(), Vector2(4, 6));
    EXPECT_EQ(rect.center(), Vector2(2.5f, 4));
    EXPECT_TRUE(rect.Contains({1, 2}));
    EXPECT_TRUE(rect.Contains({3.99f, 5.99f}));
    EXPECT_FALSE(rect.Contains({4, 3}));
    EXPECT_FALSE(rect.Contains({2, 6}));
    EXPECT_FALSE(rect.Contains({0.99f, 3}));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), rect);
}

} // namespace
} // namespace Platform::Engine
