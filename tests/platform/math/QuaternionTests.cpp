/*
 * Checks the conversion between Euler angles and quaternions in both directions, the order in
 * which the three axis rotations combine, and the effect of a rotation on vectors. Since one
 * rotation has many angle triples and two quaternions of opposite sign, the two helpers compare
 * angles modulo 360 and quaternions regardless of sign.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/math/Quaternion.h"

namespace Platform::Engine
{
namespace
{

// Difference of two angles in degrees, modulo 360.
float AngleGap(float a, float b)
{
    // The remainder lies in 0 to 360, so the shorter way round is at most 180: for 350 and 10 it
    // is min(340, 20) = 20.
    const float gap = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(gap, 360.0f - gap);
}

bool SameRotation(Quaternion a, Quaternion b)
{
    // q and -q are the same rotation, hence the absolute value. For unit quaternions the dot
    // product is the cosine of half the angle between them, so the margin of 1e-5 lets through
    // about half a degree.
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-5f;
}

TEST(QuaternionTest, EulerAnglesRoundTrip)
{
    // The x angle comes back within 90 degrees of level, so 120 about x returns as 60 with y and z
    // half-turned. At x = 90 the pair y = 30, z = 20 returns as y = 10, z = 0.
    const struct
    {
        Vector3 angles;
        Vector3 expected; // what eulerAngles gives back
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{30, 45, 60}, {30, 45, 60}},
        {{10, 200, 350}, {10, 200, 350}}, {{-30, -45, -60}, {330, 315, 300}},
        {{89, 10, 20}, {89, 10, 20}},     {{-89, 170, 300}, {271, 170, 300}},
        {{45, 180, 90}, {45, 180, 90}},   {{120, 0, 0}, {60, 180, 180}},
        {{0, 360, 720}, {0, 0, 0}},       {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},  // gimbal lock: only y - z counts
        {{-90, 0, 40}, {270, 40, 0}}, // gimbal lock: only y + z counts
    };
    for (const auto& c : cases)
    {
        const Quaternion q = Quaternion::Euler(c.angles);
        const Vector3 e = q.eulerAngles();
        EXPECT_LT(AngleGap(e.x, c.expected.x), 2e-3f) << c.angles.ToString() << " gave " << e.ToString();
        EXPECT_LT(AngleGap(e.y, c.expected.y), 2e-3f) << c.angles.ToString() << " gave " << e.ToString();
        EXPECT_LT(AngleGap(e.z, c.expected.z), 2e-3f) << c.angles.ToString() << " gave " << e.ToString();
        EXPECT_GE(e.x, -0.006f);
        EXPECT_LT(e.x, 360.0f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << c.angles.ToString();
    }
}

TEST(QuaternionTest, EulerRotatesAboutZThenXThenY)
{
    // The right-hand factor acts first, so the product reads z, x, y from right to left.
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    const Quaternion composed =
        Quaternion::Euler(0, 45, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 60);
    EXPECT_TRUE(q == composed);
    EXPECT_TRUE(Quaternion::Euler(0, 90, 0) == Quaternion::AngleAxis(90, Vector3::up()));
    EXPECT_TRUE(Quaternion::identity() * q == q);
    EXPECT_FALSE(Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 45, 0) == Quaternion::Euler(30, 45, 0));
}

TEST(QuaternionTest, RotatesVectors)
{
    // These three lines fix the sign of a positive turn about each axis.
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3(1, 0, 0));
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3(0, -1, 0));
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3(0, 1, 0));
    EXPECT_EQ(Quaternion::identity() * Vector3(1, 2, 3), Vector3(1, 2, 3));
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    const Vector3 v(1, -2, 0.5f);
    EXPECT_EQ(q * (q * v), (q * q) * v);
    EXPECT_FLOAT_EQ((q * v).magnitude(), v.magnitude());
}

} // namespace
} // namespace Platform::Engine
