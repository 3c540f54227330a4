// The fixed-syntax texts of vectors, rectangles, colours, curves and gradients, and the value parsers.
#include "framework/serialization/StringParseUtility.h"

#include "platform/runtime/FormatException.h"
#include "tests/framework/serialization/StringParseValuesHelpers.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace Platform::Engine;
using Platform::Runtime::FormatException;

namespace
{
using SPU = StringParseUtility;

using StringParseValuesTests::ErrorOf;
using StringParseValuesTests::Type;

// Pins the text forms that StringParseUtility reads and writes for vectors, rectangles, colours,
// curves and gradients. Two ways of reading are set against each other: the named parsers such as
// ParseVector3, and Parse with a Type tag, which differ in how they treat empty items and word
// their errors. Failing calls mostly run through ErrorOf, which turns the exception into its
// message, so the wording is checked exactly. Colour results go through ExpectColor, which
// compares channel by channel with float tolerance because byte channels are divided. Each test
// builds its own values, so their order does not matter.
void ExpectColor(const Color& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST(StringParseValuesFormsTest, FixedSyntaxVectorsNeedExactlyTheirNumbers)
{
    // Brackets are optional, as the Vector4 text below shows, and blanks around the text or after
    // a comma are ignored.
    EXPECT_EQ(SPU::ParseVector3("(1.5, 2, -3)"), Vector3(1.5f, 2, -3));
    EXPECT_EQ(SPU::ParseVector2(" (0.5,1) "), Vector2(0.5f, 1));
    EXPECT_EQ(SPU::ParseVector4("1,2,3,4"), Vector4(1, 2, 3, 4));
    const Quaternion q = SPU::ParseQuaternion("(0, 0, 0.5, 1)");
    // The quaternion is compared as an array of components, so each of the four numbers must match
    // exactly.
    EXPECT_EQ((std::array{q.x, q.y, q.z, q.w}), (std::array{0.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(SPU::ParseRect("(0,0,64,64)"), Rect(0, 0, 64, 64));

    struct Case
    {
        std::string_view text;
        std::string message;
    };
    // The message quotes the text as it was given, brackets included, so an empty text leaves two
    // blanks in a row.
    const Case wrongCounts[] = {
        {"1,2", "String 1,2 can't convert to Vector3!"},
        {"", "String  can't convert to Vector3!"},
        {"(1,2,3,4)", "String (1,2,3,4) can't convert to Vector3!"},
    };
    for (const Case& c : wrongCounts)
    {
        EXPECT_EQ(ErrorOf([&] { SPU::ParseVector3(c.text); }), c.message) << c.text;
    }
    EXPECT_EQ(ErrorOf([] { SPU::ParseVector2("1"); }), "String 1 can't convert to Vector2!");
    EXPECT_EQ(ErrorOf([] { SPU::ParseQuaternion("1,2,3"); }), "String 1,2,3 can't convert to Quaternion!");
    EXPECT_EQ(ErrorOf([] { SPU::ParseRect("1,2,3"); }), "String 1,2,3 can't convert to Rect!");
    // Empty parts are kept and are no numbers.
    EXPECT_THROW(SPU::ParseVector3("1,,2"), FormatException);
    // The count is right here, so the failure comes from reading the number and surfaces as a
    // format error.
    EXPECT_THROW(SPU::ParseVector2("1,x"), FormatException);
}

TEST(StringParseValuesFormsTest, OutFormsGiveZeroOrIdentity)
{
    // The variables start at 7 so that a failed call is seen to overwrite them; the old value does
    // not survive a false result.
    Vector3 v3(7, 7, 7);
    EXPECT_FALSE(SPU::ParseVector3("1,2", v3));
    EXPECT_EQ(v3, Vector3::zero());
    EXPECT_TRUE(SPU::ParseVector3("4,5,6", v3));
    EXPECT_EQ(v3, Vector3(4, 5, 6));

    Vector2 v2(7, 7);
    EXPECT_FALSE(SPU::ParseVector2("a,b", v2));
    EXPECT_EQ(v2, Vector2::zero());
    Vector4 v4(7, 7, 7, 7);
    EXPECT_FALSE(SPU::ParseVector4("", v4));
    EXPECT_EQ(v4, Vector4::zero());

    Quaternion q(7, 7, 7, 7);
    EXPECT_FALSE(SPU::ParseQuaternion("bad", q));
    // A failed quaternion becomes the identity, with w at 1, where the vectors fall back to all
    // zeros.
    EXPECT_EQ((std::array{q.x, q.y, q.z, q.w}), (std::array{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(StringParseValuesFormsTest, ColoursReadThreeOrFourChannels)
{
    // The upper-case letters before the bracket are dropped, so a colour in this printed form can
    // be read back.
    ExpectColor(SPU::ParseColor("RGBA(1.000, 0.500, 0.000, 1.000)"), 1, 0.5f, 0, 1);
    ExpectColor(SPU::ParseColor("1,0,0"), 1, 0, 0, 1);
    ExpectColor(SPU::ParseColor("(0.1, 0.2, 0.3, 0.4)"), 0.1f, 0.2f, 0.3f, 0.4f);
    ExpectColor(SPU::ParseColor("1,,0"), 1, 0, 0, 1); // a number list: an empty item is 0
    // Each byte is divided by 255, and a missing fourth channel means opaque: 51 gives 0.2, 102
    // gives 0.4 and 255 gives 1.
    ExpectColor(SPU::ParseColorByte("255,128,0"), 1, 128.0f / 255.0f, 0, 1);
    ExpectColor(SPU::ParseColorByte("RGBA(0, 51, 102, 255)"), 0, 0.2f, 0.4f, 1);

    EXPECT_EQ(ErrorOf([] { SPU::ParseColor("1,0"); }), "String 1,0 can't convert to Color!");
    EXPECT_EQ(ErrorOf([] { SPU::ParseColor("1,0,0,1,1"); }), "String 1,0,0,1,1 can't convert to Color!");
    EXPECT_EQ(ErrorOf([] { SPU::ParseColorByte("1"); }), "String 1 can't convert to ColorByte!");
    // The number is well formed but does not fit a byte, so the error is an overflow and not a
    // format error.
    EXPECT_THROW(SPU::ParseColorByte("256,0,0"), Platform::Runtime::OverflowException);
    EXPECT_THROW(SPU::ParseColor("rgba(1,0,0,1)"), FormatException); // only the upper-case letters go

    // Failure writes white. The colour is set back to black before the second call, as otherwise
    // the white left by the first would satisfy the second check too.
    for (const char* bad : {"", "1,0", "x,y,z"})
    {
        Color color = Color::black();
        EXPECT_FALSE(SPU::ParseColor(bad, color)) << bad;
        ExpectColor(color, 1, 1, 1, 1);
        color = Color::black();
        EXPECT_FALSE(SPU::ParseColorByte(bad, color)) << bad;
        ExpectColor(color, 1, 1, 1, 1);
    }
    Color color = Color::black();
    // The out form turns the overflow into false as well, so callers of this form need not tell
    // the two kinds of error apart.
    EXPECT_FALSE(SPU::ParseColorByte("300,0,0", color));
    ExpectColor(color, 1, 1, 1, 1);
    EXPECT_TRUE(SPU::ParseColor("300,0,0", color)); // floats have no channel range
    ExpectColor(color, 300, 0, 0, 1);
    // An alpha that is given is kept even when it is 0; the opaque default is for three channels
    // only.
    EXPECT_TRUE(SPU::ParseColorByte("0,0,255,0", color));
    ExpectColor(color, 0, 0, 1, 0);
}

TEST(StringParseValuesFormsTest, ValueParsersReadNumberLists)
{
    // Unlike the fixed syntax, an empty item is 0, and the messages start in lower case.
    EXPECT_EQ(SPU::Parse(Type<Vector3>, "1,,2"), Vector3(1, 0, 2));
    EXPECT_EQ(SPU::Parse(Type<Vector2>, "(0.3, 1.0)"), Vector2(0.3f, 1));
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<Vector3>, "1,2"); }), "string 1,2 can't convert to Vector3!");
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<Vector4>, "1"); }), "string 1 can't convert to Vector4!");
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<Quaternion>, "1"); }), "string 1 can't convert to Quaternion!");
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<Rect>, "1,2"); }), "string 1,2 can't convert to Rect!");
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<Color>, "1,2"); }), "string 1,2 can't convert to Color!");
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<Color32>, "1,2"); }), "string 1,2 can't convert to Color32!");
    // The parser takes the list form only; the engine's colour text is for ParseColor.
    EXPECT_THROW(SPU::Parse(Type<Color>, "RGBA(1, 0, 0, 1)"), FormatException);
    ExpectColor(SPU::Parse(Type<Color>, "(1,0.5,0)"), 1, 0.5f, 0, 1);
    // Color32 fills the missing alpha with 255, the byte counterpart of the 1 used for Color.
    EXPECT_EQ(SPU::Parse(Type<Color32>, "(1,2,3)"), Color32(1, 2, 3, 255));

    // Round trips through the printed forms.
    const Rect rect(1.5f, -2, 3, 4.25f);
    // Rect prints its floats without rounding to one decimal. With such rounding 4.25 would change
    // and the round trip would fail.
    EXPECT_EQ(SPU::Parse(Type<Rect>, SPU::ToString(rect)), rect);
    const Color32 c32(9, 8, 7, 6);
    EXPECT_EQ(SPU::ToString(c32), "(9,8,7,6)");
    EXPECT_EQ(SPU::Parse(Type<Color32>, SPU::ToString(c32)), c32);
    EXPECT_EQ(SPU::ToString(Color(1, 0.5f, 0, 1)), "(1,0.5,0,1)");
    // The default texts keep one decimal, so the digits after it are lost.
    EXPECT_EQ(SPU::ToString(Vector4(0.25f, 0, 0, 1.06f)), "(0.3, 0.0, 0.0, 1.1)");
    // 0.25 prints as 0.3 and 1.06 as 1.1, so reading the text back yields the rounded vector.
    // Vector text of this kind must not be relied on to store exact values.
    EXPECT_EQ(SPU::Parse(Type<Vector4>, SPU::ToString(Vector4(0.25f, 0, 0, 1.06f))),
              Vector4(0.3f, 0, 0, 1.1f));
    EXPECT_EQ(SPU::ToString(Quaternion::identity()), "(0.0, 0.0, 0.0, 1.0)");
}

TEST(StringParseValuesFormsTest, CurveTextPutsTangentsBeforeTimeAndValue)
{
    const Curve empty;
    EXPECT_EQ(SPU::ToString(empty), "(0)");
    EXPECT_EQ(SPU::ParseCurve("(0)"), empty);

    // Keyframe takes time, value, in tangent, out tangent, while the text holds in tangent, out
    // tangent, mode, time, value. The second key, with time 1, value 1 and in tangent 1, therefore
    // prints as (1,0,0,1,1).
    const Curve two({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 1, 0)});
    EXPECT_EQ(SPU::ToString(two), "(2,(0,0,0,0,0),(1,0,0,1,1))");
    EXPECT_EQ(SPU::ParseCurve("(2,(0,0,0,0,0),(1,1,0,1,1))"),
              Curve({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 1, 1)}));

    // Keys stay in text order; the tangent mode is read and dropped.
    const Curve parsed = SPU::ParseCurve("(2,(0.5,-1,3,2,0.25), ( 0 , 0 , 0 , 1 , 2 ))");
    ASSERT_EQ(parsed.keys.size(), 2u);
    EXPECT_EQ(parsed.keys[0], Keyframe(2, 0.25f, 0.5f, -1));
    EXPECT_EQ(parsed.keys[1], Keyframe(1, 2, 0, 0));
    // The mode 3 of the first key is not stored, so the curve still equals itself after another
    // trip through text.
    EXPECT_EQ(SPU::ParseCurve(SPU::ToString(parsed)), parsed);
    EXPECT_EQ(SPU::Parse(Type<Curve>, SPU::ToString(parsed)), parsed);
    EXPECT_EQ(SPU::ToString<Curve>(parsed), SPU::ToString(parsed));
}

TEST(StringParseValuesFormsTest, CurveTextMustHoldFivePartsPerKey)
{
    // The list covers a count with too few or too many keys, a negative count, one whose fivefold
    // exceeds 32 bits, and parts that are no numbers. The mode must be a whole number although it
    // is dropped, so 0.5 in third place fails.
    for (const char* bad : {"(1)", "(2,(0,0,0,0,0))", "(1,(0,0,0,0,0),(1))", "(-1)", "(2147483647)", "()",
                            "(x)", "(1,(0,0,0.5,0,0))", "(1,(0,0,0,,0))", ""})
    {
        EXPECT_ANY_THROW(SPU::ParseCurve(bad)) << bad;
        // The optional starts with a curve in it, so finding it empty afterwards proves that the
        // failed call cleared it.
        std::optional<Curve> curve = Curve();
        EXPECT_FALSE(SPU::ParseCurve(bad, curve)) << bad;
        EXPECT_EQ(curve, std::nullopt) << bad;
    }
    EXPECT_EQ(ErrorOf([] { SPU::ParseCurve("(1)"); }), "String (1) can't convert to Curve!");
    std::optional<Curve> curve;
    EXPECT_TRUE(SPU::ParseCurve("(1,(0,0,0,5,6))", curve));
    EXPECT_EQ(curve, Curve({Keyframe(5, 6)}));
}

TEST(StringParseValuesFormsTest, CurveConvertsToAndFromTheEngineCurve)
{
    // The keys are given out of time order on purpose: Curve keeps that order, and only the
    // conversion to the engine type changes it.
    const Curve curve({Keyframe(1, 10), Keyframe(0, 5)});
    const AnimationCurve engine = curve;
    ASSERT_EQ(engine.length(), 2);
    EXPECT_EQ(engine[0], Keyframe(0, 5)); // the engine sorts by time
    const Curve back = engine;
    // The way back takes over the engine's sorted order, so a curve sent there and back may list
    // its keys differently from before.
    EXPECT_EQ(back.keys, engine.keys());
}

TEST(StringParseValuesFormsTest, GradientTextListsColourKeysThenAlphaKeys)
{
    Gradient red;
    // The key constructors take the colour or alpha first and the time second, while the text puts
    // the time first. Red at time 0 thus prints as (0,1,0,0), and alpha 1 at time 0 as (0,1).
    red.SetKeys({GradientColorKey(Color::red(), 0)}, {GradientAlphaKey(1, 0)});
    EXPECT_EQ(SPU::ToString(red), "(1,(0,1,0,0),1,(0,1))");
    const Gradient back = SPU::ParseGradient("(1,(0,1,0,0),1,(0,1))");
    ASSERT_EQ(back.colorKeys().size(), 1u);
    EXPECT_EQ(back.colorKeys()[0].time, 0.0f);
    ExpectColor(back.colorKeys()[0].color, 1, 0, 0, 0); // the colour keys carry no alpha
    ASSERT_EQ(back.alphaKeys().size(), 1u);
    EXPECT_EQ(back.alphaKeys()[0], GradientAlphaKey(1, 0));

    const Gradient two = SPU::ParseGradient("(2,(0,0,0,1),(1,1,1,0),2,(0,1),(1,0.5))");
    ASSERT_EQ(two.colorKeys().size(), 2u);
    // The part (1,1,1,0) is time 1 followed by red 1, green 1 and blue 0, which is yellow.
    ExpectColor(two.colorKeys()[1].color, 1, 1, 0, 0);
    EXPECT_EQ(two.colorKeys()[1].time, 1.0f);
    EXPECT_EQ(two.alphaKeys()[1], GradientAlphaKey(0.5f, 1));
    // The round trip is checked by comparing printed texts, which covers both key lists at once.
    EXPECT_EQ(SPU::ToString(SPU::ParseGradient(SPU::ToString(two))), SPU::ToString(two));
    // A default gradient is not empty: it has white at times 0 and 1, and full alpha at the same
    // two times.
    EXPECT_EQ(SPU::ToString(Gradient()), "(2,(0,1,1,1),(1,1,1,1),2,(0,1),(1,1))");
    EXPECT_EQ(SPU::ToString<Gradient>(two), SPU::ToString(two));

    // Parts after the last alpha key are ignored; no keys at all is a gradient without keys.
    EXPECT_EQ(SPU::ParseGradient("(0,1,(0,1)),junk,(x)").alphaKeys(), (std::vector{GradientAlphaKey(1, 0)}));
    const Gradient none = SPU::ParseGradient("(0,0)");
    EXPECT_TRUE(none.colorKeys().empty());
    EXPECT_TRUE(none.alphaKeys().empty());
}

TEST(StringParseValuesFormsTest, GradientTextMustHoldThePartsItsCountsNeed)
{
    // Both counts must be present and matched by enough parts: the first text lacks the alpha
    // count, the second has a colour key of three numbers, and the third promises two alpha keys
    // but holds one. Negative and huge counts fail as well.
    for (const char* bad : {"(1,(0,1,0,0))", "(1,(0,1,0))", "(1,(0,1,0,0),2,(0,1))", "(0,1)", "(-1,0)",
                            "(0,-1)", "(2147483647,0)", "(0,2147483647)", "(x)", "(1,(0,1,0,y),0)", ""})
    {
        EXPECT_ANY_THROW(SPU::ParseGradient(bad)) << bad;
        std::optional<Gradient> gradient = Gradient();
        EXPECT_FALSE(SPU::ParseGradient(bad, gradient)) << bad;
        EXPECT_EQ(gradient, std::nullopt) << bad;
    }
    EXPECT_EQ(ErrorOf([] { SPU::ParseGradient("(1,(0,1,0,0))"); }),
              "String (1,(0,1,0,0)) can't convert to Gradient!");
    // For gradients the typed parser words its error like ParseGradient, with a capital letter,
    // unlike the typed vector parsers.
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<Gradient>, "(0,1)"); }),
              "String (0,1) can't convert to Gradient!");
}
} // namespace
