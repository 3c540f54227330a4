/*
 * Compares the text forms of the math types with exact strings, then checks conversion between
 * float and byte colours. Both parts turn on rounding: text rounds halves away from zero, while
 * colour bytes round halves to the even number.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector4.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{
namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ValueTextTest, WritesTheEngineTextForms)
{
    // Rounding starts from seven significant digits, not from the binary value. 0.35f is stored
    // slightly below 0.35, yet its seven digits read 0.3500000 and it prints as 0.4; 12345678
    // becomes 12345680 in the same way. A negative value that rounds to zero loses its sign, as
    // -0.04 shows. Rect uses two decimals and Color three, under the same rule.
    const struct
    {
        std::string text;
        const char* expected;
    } cases[] = {
        {Vector2(1, 2).ToString(), "(1.0, 2.0)"},
        {Vector2(0.26f, 1).ToString(), "(0.3, 1.0)"},
        {Vector3(1, 2, 3).ToString(), "(1.0, 2.0, 3.0)"},
        // One decimal from the 7-digit decimal, halves away from zero.
        {Vector3(0.35f, 0.05f, -0.05f).ToString(), "(0.4, 0.1, -0.1)"},
        {Vector3(-0.0f, -0.04f, 1.25f).ToString(), "(0.0, 0.0, 1.3)"},
        {Vector3(12345678.0f, -2.5f, 0.95f).ToString(), "(12345680.0, -2.5, 1.0)"},
        {Vector3(kNaN, kInf, -kInf).ToString(), "(NaN, Infinity, -Infinity)"},
        {Vector4(1.26f, 0, 0, 0).ToString(), "(1.3, 0.0, 0.0, 0.0)"},
        {Quaternion::identity().ToString(), "(0.0, 0.0, 0.0, 1.0)"},
        {Quaternion(-0.35f, 0.5f, 0.0f, 0.7f).ToString(), "(-0.4, 0.5, 0.0, 0.7)"},
        {Rect(0, 0, 1, 1).ToString(), "(x:0.00, y:0.00, width:1.00, height:1.00)"},
        {Rect(-1.005f, 2.345f, 0.125f, 64).ToString(), "(x:-1.01, y:2.35, width:0.13, height:64.00)"},
        {Color(1, 0.5f, 0, 1).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)"},
        {Color(0.0005f, 0.1235f, -0.0001f, 0.9999f).ToString(), "RGBA(0.001, 0.124, 0.000, 1.000)"},
        {Color32(255, 0, 0, 255).ToString(), "RGBA(255, 0, 0, 255)"},
        // The values format through their ToString in the composite format.
        {Runtime::Format("{0} {1}", Vector2(0.5f, 0.5f), Color32(1, 2, 3, 4)), "(0.5, 0.5) RGBA(1, 2, 3, 4)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(ValueTextTest, ConvertsBetweenColourKinds)
{
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 1)), Color32(255, 128, 0, 255)); // 127.5 to the even 128
    // 0.998 * 255 is 254.49 and goes to 254; the halves 2.5 and 1.5 both go to the even 2.
    EXPECT_EQ(Color32(Color(0.998f, 2.5f / 255, 1.5f / 255, 0.502f)), Color32(254, 2, 2, 128));
    // Values are clamped to 0 and 1 before scaling, infinity included, and NaN becomes 0.
    EXPECT_EQ(Color32(Color(-1, 2, kNaN, kInf)), Color32(0, 255, 0, 255));
    // The way back is a plain division by 255, so 51 gives exactly the float 0.2.
    const Color back = static_cast<Color>(Color32(255, 128, 0, 51));
    EXPECT_EQ(back.r, 1.0f);
    EXPECT_EQ(back.g, 128 / 255.0f);
    EXPECT_EQ(back.b, 0.0f);
    EXPECT_EQ(back.a, 0.2f);
}

} // namespace
} // namespace Platform::Engine
