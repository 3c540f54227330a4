/*
 * Checks that a TweenData row keeps its meaning in the forms it can be stored in: a text line, a
 * binary row, a dictionary and XML. Tests fill a row, write it and read it into a fresh one, or
 * compare the output with a form spelled out by hand. The forms treat gaps differently: unknown
 * names in a text line and missing dictionary entries leave the field as it was, while XML falls
 * back to defaults but throws when the type is missing.
 */
#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "tables/presentation.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Keyframe;
using Platform::Engine::Vector3;

namespace
{

// Gives the bytes of one row written by itself, so tests can compare length and content directly.
std::vector<uint8_t> BinaryOf(const TweenData& row)
{
    BinaryWriter writer;
    row.ToBinary(writer);
    return writer.TakeBytes();
}

TEST(TweenDataTest, TheTextLineOfAScalePingPongHasNoStartAndNoCurve)
{
    TweenData row;
    // The result counts columns, and commas inside parentheses do not separate them: splitting at
    // every comma would give eight pieces here, not six.
    EXPECT_EQ(row.FromString("DOScale, 0.2, (), (1.2,1.2,1), (), PingPong"), 6);
    EXPECT_EQ(row.Type, GUITweenType::DOScale);
    EXPECT_FLOAT_EQ(row.Duration, 0.2f);
    EXPECT_FALSE(row.From.has_value());
    EXPECT_EQ(row.To, Vector3(1.2f, 1.2f, 1.0f));
    EXPECT_FALSE(row.Keyframe);
    EXPECT_EQ(row.LoopType, UITweenerStyle::PingPong);

    TweenData again;
    // Compares text with text, because the written line need not repeat the spacing of the input
    // above.
    EXPECT_EQ(again.FromString(row.ToString()), 6) << row.ToString();
    EXPECT_EQ(again.ToString(), row.ToString());
}

TEST(TweenDataTest, UndefinedNamesInTheTextLineKeepTheirFields)
{
    TweenData row;
    // DOFly and Bounce name no enum value, yet their columns still count towards the six; the type
    // and loop style stay at None and Once.
    EXPECT_EQ(row.FromString("DOFly,1,(),(0,30,0),(),Bounce"), 6);
    EXPECT_EQ(row.Type, GUITweenType::None);
    EXPECT_EQ(row.LoopType, UITweenerStyle::Once);
    EXPECT_EQ(row.To, Vector3(0, 30, 0));
    EXPECT_EQ(row.FromString(""), 0);
    EXPECT_EQ(row.To, Vector3(0, 30, 0)) << "an empty text changes nothing";
}

TEST(TweenDataTest, ABinaryRowWithoutStartIsOneTripleShorterAndReadsBackTheSame)
{
    TweenData with;
    with.Type = GUITweenType::DOLocalRotate;
    with.Duration = 0.5f;
    with.From = Vector3(0, 0, 90);
    with.To = Vector3(0, 0, 180);
    with.Keyframe =
        std::make_shared<Curve>(std::vector<Keyframe>{Keyframe(0, 0), Keyframe(1, 1.2f, 0.5f, 0)});
    TweenData without = with;
    without.From.reset();
    const auto withBytes = BinaryOf(with);
    // The difference is three four-byte floats. The presence byte is written in both cases, so it
    // does not add a thirteenth byte.
    EXPECT_EQ(withBytes.size(), BinaryOf(without).size() + 12);

    TweenData back;
    BinaryReader reader(withBytes);
    back.FromBinary(reader);
    // Nothing may be left over, or a reader would start the next value at the wrong byte.
    EXPECT_EQ(reader.Remaining(), 0U);
    EXPECT_EQ(back.From, with.From);
    ASSERT_TRUE(back.Keyframe);
    // Compares the curves by value, since the reader builds a curve object of its own.
    EXPECT_EQ(*back.Keyframe, *with.Keyframe);
}

TEST(TweenDataTest, TheDictionaryFormLeavesMissingEntriesAlone)
{
    TweenData row;
    row.Type = GUITweenType::DOGroupAlpha;
    row.Duration = 0.3f;
    row.To = Vector3(0, 0, 0);
    row.LoopType = UITweenerStyle::Loop;
    BinaryExData datas;
    row.ToBinaryEx(datas);
    // Also proves that the entry was written under this name; otherwise there would be nothing to
    // remove.
    ASSERT_TRUE(datas.Remove("Duration"));

    TweenData back;
    // Seven differs from the 0.3 that was written, so finding it afterwards shows the field was
    // not touched.
    back.Duration = 7.0f;
    back.FromBinaryEx(datas);
    EXPECT_EQ(back.Type, GUITweenType::DOGroupAlpha);
    EXPECT_EQ(back.LoopType, UITweenerStyle::Loop);
    EXPECT_FLOAT_EQ(back.Duration, 7.0f);
}

TEST(TweenDataTest, XmlNeedsATypeAndDefaultsTheRest)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<Tween Type=\"DOLocalMoveY\" To=\"0,40,0\"/>"));
    TweenData row;
    row.FromXml(document.first_child());
    EXPECT_EQ(row.Type, GUITweenType::DOLocalMoveY);
    EXPECT_FLOAT_EQ(row.Duration, 0.0f);
    EXPECT_FALSE(row.From.has_value());
    EXPECT_EQ(row.To, Vector3(0, 40, 0));
    EXPECT_EQ(row.LoopType, UITweenerStyle::Once);

    pugi::xml_document missing;
    // Same target as above but no Type, the one attribute whose absence is refused.
    ASSERT_TRUE(missing.load_string("<Tween To=\"0,40,0\"/>"));
    TweenData refused;
    EXPECT_THROW(refused.FromXml(missing.first_child()), std::invalid_argument);
}

// The byte form a table file carries, field by field: presence bytes before the optional start, the
// target and the curve, and each key as in-tangent, out-tangent, tangent mode, time and value.
TEST(TweenDataTest, TheBinaryRowIsLaidOutFieldByFieldLittleEndian)
{
    TweenData row;
    row.Type = GUITweenType::DOScale;
    row.Duration = 0.5f;
    row.To = Vector3(1, 2, 3);
    row.Keyframe = std::make_shared<Curve>(std::vector<Keyframe>{Keyframe(0.25f, 4.0f, 0.5f, -1.0f)});
    row.LoopType = UITweenerStyle::PingPong;
    BinaryWriter expected;
    expected.WriteInt32(1);
    expected.WriteSingle(0.5f);
    // A missing start is this single zero byte with no floats after it; the target has its 1 and
    // then three floats.
    expected.WriteByte(0);
    expected.WriteByte(1);
    for (const float v : {1.0f, 2.0f, 3.0f})
    {
        expected.WriteSingle(v);
    }
    expected.WriteByte(1);
    expected.WriteInt32(1);
    expected.WriteByte(1);
    // The constructor takes time, value, in-tangent, out-tangent, but the file stores the tangents
    // first: Keyframe(0.25, 4, 0.5, -1) becomes 0.5, -1, mode 0, 0.25, 4.
    expected.WriteSingle(0.5f);
    expected.WriteSingle(-1.0f);
    expected.WriteInt32(0);
    expected.WriteSingle(0.25f);
    expected.WriteSingle(4.0f);
    expected.WriteInt32(2);
    EXPECT_EQ(BinaryOf(row), expected.TakeBytes());
}

TEST(TweenDataTest, XmlIsWrittenAsNamedAttributesInStorageOrder)
{
    TweenData row;
    row.Type = GUITweenType::DOLocalMoveX;
    row.Duration = 0.25f;
    row.To = Vector3(30, 0, 0);
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("Tween");
    row.ToXml(node);
    std::vector<std::string> names;
    for (const pugi::xml_attribute attribute : node.attributes())
    {
        names.emplace_back(attribute.name());
    }
    // At least five, with LoopType checked from the back, so attributes for the curve may stand
    // between To and LoopType.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names[0], "Type");
    EXPECT_EQ(names[1], "Duration");
    EXPECT_EQ(names[2], "From");
    EXPECT_EQ(names[3], "To");
    EXPECT_EQ(names.back(), "LoopType");
    EXPECT_STREQ(node.attribute("Type").value(), "DOLocalMoveX");
    // A missing start is still written, as an empty attribute, and the read below must turn that
    // back into no value instead of a zero vector.
    EXPECT_STREQ(node.attribute("From").value(), "") << "no start";
    EXPECT_STREQ(node.attribute("LoopType").value(), "Once");

    TweenData back;
    back.FromXml(node);
    EXPECT_EQ(back.Type, GUITweenType::DOLocalMoveX);
    EXPECT_FLOAT_EQ(back.Duration, 0.25f);
    EXPECT_FALSE(back.From.has_value());
    EXPECT_EQ(back.To, Vector3(30, 0, 0));
    EXPECT_FALSE(back.Keyframe);
}

} // namespace
