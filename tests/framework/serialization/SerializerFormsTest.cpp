// The stored forms of each serializer: exact texts and bytes, and what malformed input reads as.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "framework/serialization/AssetType.h"
#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/DataSerializeTypes.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/SpriteData.h"
#include "framework/serialization/StringParseUtility.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Hash128.h"
#include "platform/engine/math/Keyframe.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector4.h"
#include "platform/runtime/TypeRegistryBuilder.h"

using namespace CorvaFramework;
using namespace Platform::Engine;
using Platform::Runtime::Boxed;
using Platform::Runtime::TypeOf;
using Bytes = std::vector<uint8_t>;

namespace
{

// Registered by the fixture as "CorvaFramework.IDataPool+DataType", a nested type name with "+",
// so that the enumeration tests can check that "." in its place reads back too.
enum class DataType : int32_t
{
    Dictionary = 0,
    List = 1,
};

// Throws with the type's name when no serializer is found, since a reference cannot stand for none
// and the failing test then says which type was meant.
const IDataSerialize& SerializerOf(const Platform::Runtime::TypeInfo& type)
{
    const IDataSerialize* serialize = DataSerializeUtil::GetSerialize(type);
    if (serialize == nullptr)
    {
        throw std::logic_error("no serializer for " + type.FullName());
    }
    return *serialize;
}

template <class T> const IDataSerialize& Of()
{
    DataSerializeUtil::Ready();
    return SerializerOf(TypeOf<T>());
}

// Builds expected bytes through BinaryWriter, so comparisons with them check the order and number
// of floats. The float encoding itself is pinned by literal bytes in BooleansAndFloats.
Bytes FloatBytes(std::initializer_list<float> values)
{
    BinaryWriter w;
    for (float v : values)
    {
        w.WriteSingle(v);
    }
    return w.TakeBytes();
}

class SerializerFormsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // GoogleTest can run suite set-up more than once in a process, for example when tests are
        // repeated, and the enumeration must be registered a single time.
        static std::once_flag once;
        std::call_once(once,
                       []
                       {
                           DataSerializeUtil::Ready();
                           Platform::Runtime::DefineEnum<DataType>("CorvaFramework.IDataPool+DataType")
                               .Member("Dictionary", DataType::Dictionary)
                               .Member("List", DataType::List)
                               .Register();
                       });
    }

    // Appends a new element so that no attribute from an earlier case leaks in. The node is a
    // handle into the document member and stays valid only while the fixture lives.
    pugi::xml_node NewElement() { return document.append_child("V"); }

    pugi::xml_document document;
};

TEST_F(SerializerFormsTest, FloatMembersReadMissingPartsAsZero)
{
    const auto color = [](std::string_view text) { return Of<Color>().FromString(text).Get<Color>(); };
    EXPECT_TRUE(color("1,0,0") == Color(1, 0, 0, 0));
    // The text reads as 1, 0, 0.5 and 1: spaces around a number are ignored, x is not a number and
    // reads as 0, and the fifth item is dropped.
    EXPECT_TRUE(color("1, x ,0.5, 1, 9") == Color(1, 0, 0.5f, 1));
    EXPECT_TRUE(color("") == Color(0, 0, 0, 0));
    EXPECT_TRUE(Of<Vector4>().FromString("0.25,0.5").Get<Vector4>() == Vector4(0.25f, 0.5f, 0, 0));
    // A text wrapped whole in parentheses is one item: only the first field reads, from its inner text.
    EXPECT_TRUE(Of<Vector3>().FromString("(5)").Get<Vector3>() == Vector3(5, 0, 0));
    // Unwrapped, the single item is "1,2,3", which is no number, so x reads as 0 and y and z have
    // no item.
    EXPECT_TRUE(Of<Vector3>().FromString("(1,2,3)").Get<Vector3>() == Vector3(0, 0, 0));
    const Rect rect = Of<Rect>().FromString("").Get<Rect>();
    EXPECT_TRUE(rect == Rect());
    EXPECT_EQ(Of<GradientAlphaKey>().FromString("").Get<GradientAlphaKey>(), GradientAlphaKey());

    pugi::xml_node element = NewElement();
    element.append_attribute("x") = "1.5";
    element.append_attribute("y") = "oops";
    EXPECT_TRUE(Of<Vector2>().FromXml(element).Get<Vector2>() == Vector2(1.5f, 0));
    pugi::xml_node rectElement = NewElement();
    Of<Rect>().ToXml(Boxed::From(Rect(1, 2, 3, 4)), rectElement);
    EXPECT_STREQ(rectElement.attribute("width").value(), "3");
    EXPECT_STREQ(rectElement.attribute("height").value(), "4");

    BinaryWriter w;
    Of<Quaternion>().ToBinary(Boxed::From(Quaternion(1, 2, 3, 4)), w);
    EXPECT_EQ(w.Bytes(), FloatBytes({1, 2, 3, 4}));
    // Two floats are 8 of the 16 bytes a quaternion needs. Where the text forms fill gaps with
    // zero, the binary form throws.
    const Bytes cut = FloatBytes({1, 2});
    BinaryReader r(cut);
    EXPECT_THROW(Of<Quaternion>().FromBinary(r), EndOfStreamError);
    EXPECT_EQ(Of<Color>().ToString(Boxed::From(Color(1, 0.5f, 0, 1))), "1,0.5,0,1");
}

// The keyed bytes hold the type name of their record, and a reader accepts only its own record
// type, so a stored two-part vector cannot turn into a three-part one with a made-up z.
TEST_F(SerializerFormsTest, KeyedBytesMustRebuildTheRightRecord)
{
    std::optional<Bytes> two;
    Of<Vector2>().ToBinaryEx(Boxed::From(Vector2(1, 2)), two);
    ASSERT_TRUE(two);
    EXPECT_NE(std::search(two->begin(), two->end(), std::begin("CorvaFramework.CVector2"),
                          std::end("CorvaFramework.CVector2") - 1),
              two->end());
    EXPECT_THROW(Of<Vector3>().FromBinaryEx(&*two), std::exception) << "a CVector2 is no CVector3";
    EXPECT_THROW(Of<Vector3>().FromBinaryEx(nullptr), std::exception);
    const Bytes junk = {1, 2, 3};
    EXPECT_THROW(Of<Color>().FromBinaryEx(&junk), std::exception);
    // The alpha key and the 2-vector share their record.
    EXPECT_EQ(Of<GradientAlphaKey>().FromBinaryEx(&*two).Get<GradientAlphaKey>(), GradientAlphaKey(1, 2));
}

TEST_F(SerializerFormsTest, BooleansAndFloats)
{
    const auto& b = Of<bool>();
    pugi::xml_node element = NewElement();
    element.append_attribute("value") = "1";
    EXPECT_TRUE(b.FromXml(element).Get<bool>());
    // The forms disagree on bad text: XML reads this unknown word as false, while the string form
    // below throws.
    element.attribute("value") = "yes";
    EXPECT_FALSE(b.FromXml(element).Get<bool>());
    EXPECT_TRUE(b.FromString("1").Get<bool>());
    EXPECT_THROW(b.FromString("yes"), std::exception);
    const Bytes two = {0x02};
    EXPECT_TRUE(b.FromBinaryEx(&two).Get<bool>());
    const Bytes none;
    EXPECT_THROW(b.FromBinaryEx(&none), std::invalid_argument);
    pugi::xml_node written = NewElement();
    b.ToXml(Boxed(true), written);
    EXPECT_STREQ(written.attribute("value").value(), "True");

    const auto& f = Of<float>();
    EXPECT_EQ(f.ToString(Boxed(0.1f)), "0.1");
    // Text keeps seven significant digits, so 12345678 is written as 1.234568E+07 and the last
    // digit is lost; the four-byte form below stores the float itself.
    EXPECT_EQ(f.ToString(Boxed(12345678.0f)), "1.234568E+07");
    std::optional<Bytes> one;
    f.ToBinaryEx(Boxed(1.0f), one);
    EXPECT_EQ(one, (Bytes{0x00, 0x00, 0x80, 0x3F}));
    const Bytes three = {0x00, 0x00, 0x80};
    EXPECT_THROW(f.FromBinaryEx(&three), std::invalid_argument);
    EXPECT_EQ(f.FromString("junk").Get<float>(), 0.0f);
    EXPECT_EQ(f.FromString(" 2.5 ").Get<float>(), 2.5f);
}

TEST_F(SerializerFormsTest, KeyframesCarryATangentModeOfZero)
{
    const auto& k = Of<Keyframe>();
    // The items are the two tangents, the tangent mode, the time and the value, while the Keyframe
    // constructor takes time and value first. The mode 3 is dropped on reading, so writing the key
    // back puts 0 there.
    const Keyframe read = k.FromString("1,2,3,4,5").Get<Keyframe>();
    EXPECT_EQ(read, Keyframe(4, 5, 1, 2));
    EXPECT_EQ(k.ToString(Boxed::From(read)), "1,2,0,4,5");
    pugi::xml_node element = NewElement();
    k.ToXml(Boxed::From(read), element);
    std::vector<std::string> names;
    for (pugi::xml_attribute a : element.attributes())
    {
        names.push_back(a.name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"inTangent", "outTangent", "tangentMode", "time", "value"}));
    EXPECT_STREQ(element.attribute("tangentMode").value(), "0");
    BinaryWriter w;
    k.ToBinary(Boxed::From(read), w);
    BinaryWriter expected;
    for (float v : {1.0f, 2.0f})
    {
        expected.WriteSingle(v);
    }
    // An int32 zero and a float zero are the same four bytes, so this fixes the width and place of
    // the tangent mode, with 20 bytes for the key in all.
    expected.WriteInt32(0);
    for (float v : {4.0f, 5.0f})
    {
        expected.WriteSingle(v);
    }
    EXPECT_EQ(w.Bytes(), expected.Bytes());
}

TEST_F(SerializerFormsTest, Color32ChannelsAreBytes)
{
    const auto& c = Of<Color32>();
    pugi::xml_node element = NewElement();
    // In XML, 256 does not fit a byte and reads as 0, as do the absent b and a. The string form is
    // stricter: the same number throws, and so does a text with only three items.
    element.append_attribute("r") = "256";
    element.append_attribute("g") = "7";
    EXPECT_EQ(c.FromXml(element).Get<Color32>(), Color32(0, 7, 0, 0));
    EXPECT_THROW(c.FromString("256,0,0,0"), std::exception);
    EXPECT_THROW(c.FromString("255,128,0"), std::exception);
    // Items after the fourth are ignored, and a plus sign or spaces around a number are accepted:
    // " +1 " reads as 1.
    EXPECT_EQ(c.FromString("255,128,0,255,7").Get<Color32>(), Color32(255, 128, 0, 255));
    EXPECT_EQ(c.FromString(" +1 , 2,3,4").Get<Color32>(), Color32(1, 2, 3, 4));
    EXPECT_EQ(c.ToString(Boxed::From(Color32(255, 128, 0, 255))), "255,128,0,255");
}

TEST_F(SerializerFormsTest, AssetKindsByExactMemberName)
{
    const auto& a = Of<AssetType>();
    EXPECT_EQ(a.FromString("Prefab").Get<AssetType>(), AssetType::Prefab);
    EXPECT_EQ(a.FromString("prefab").Get<AssetType>(), AssetType::Unknown);
    // The name alone counts: 3 is the number of Prefab, as the bytes below show, yet as text it
    // reads as Unknown.
    EXPECT_EQ(a.FromString("3").Get<AssetType>(), AssetType::Unknown);
    const Bytes prefab = {0x03, 0, 0, 0};
    // 0x63 is 99. The BinaryEx form stores the number and takes it back unchecked, so a value
    // without a member survives there but becomes Unknown through text.
    const Bytes ninetyNine = {0x63, 0, 0, 0};
    EXPECT_EQ(a.FromBinaryEx(&prefab).Get<AssetType>(), AssetType::Prefab);
    EXPECT_EQ(static_cast<int32_t>(a.FromBinaryEx(&ninetyNine).Get<AssetType>()), 99);
    const Boxed odd = Boxed::From(static_cast<AssetType>(99));
    EXPECT_EQ(a.ToString(odd), "99");
    EXPECT_EQ(a.FromString(a.ToString(odd)).Get<AssetType>(), AssetType::Unknown);
    std::optional<Bytes> bytes;
    a.ToBinaryEx(odd, bytes);
    EXPECT_EQ(bytes, ninetyNine);
    EXPECT_THROW(a.FromXml(NewElement()), std::invalid_argument);
    BinaryWriter w;
    a.ToBinary(Boxed::From(AssetType::AnimationClip), w);
    BinaryReader r(w.Bytes());
    EXPECT_EQ(r.ReadString(), "AnimationClip");
}

TEST_F(SerializerFormsTest, TextPairsCutAtEveryComma)
{
    const auto& p = Of<std::shared_ptr<StringPair>>();
    const auto pair = [&p](std::string_view text)
    { return *p.FromString(text).Get<std::shared_ptr<StringPair>>(); };
    // Only the first two pieces count, and without a comma there is no pair at all, so "abc" gives
    // an empty Key instead of using the text. Spaces stay part of the pieces.
    EXPECT_EQ(pair("a,b,c").Key, "a");
    EXPECT_EQ(pair("a,b,c").Value, "b");
    EXPECT_EQ(pair("abc").Key, "");
    EXPECT_EQ(pair("").Value, "");
    EXPECT_EQ(pair(" a , b ").Key, " a ");
    pugi::xml_node element = NewElement();
    element.append_attribute("Key") = "k";
    const auto read = p.FromXml(element).Get<std::shared_ptr<StringPair>>();
    EXPECT_EQ(read->Key, "k");
    EXPECT_EQ(read->Value, std::nullopt);
    BinaryWriter w;
    // The stream form does not accept an absent text, so a pair whose Value was never given
    // throws.
    EXPECT_THROW(p.ToBinary(p.FromXml(element), w), std::invalid_argument);
    // The keyed bytes keep an absent text.
    std::optional<Bytes> bytes;
    p.ToBinaryEx(p.FromXml(element), bytes);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(p.FromBinaryEx(&*bytes).Get<std::shared_ptr<StringPair>>()->Value, std::nullopt);
}

TEST_F(SerializerFormsTest, HashesKeepTheirText)
{
    const auto& h = Of<Hash128>();
    // Each 32-bit word is written lowest byte first: 0x04030201 gives 01020304 and 0xFF gives
    // ff000000.
    const Hash128 hash(0x04030201, 0, 0, 0xFF);
    EXPECT_EQ(h.ToString(Boxed::From(hash)), "010203040000000000000000ff000000");
    EXPECT_EQ(h.FromString(hash.ToString()).Get<Hash128>(), hash);
    EXPECT_EQ(h.FromXml(NewElement()).Get<Hash128>(), Hash128());
    // Absent or unreadable input gives the default hash in each form tried here, where the keyed
    // vectors throw on null bytes.
    EXPECT_EQ(h.FromBinaryEx(nullptr).Get<Hash128>(), Hash128());
    EXPECT_EQ(h.FromString("not a hash").Get<Hash128>(), Hash128());
}

TEST_F(SerializerFormsTest, ColourKeyForms)
{
    const auto& k = Of<GradientColorKey>();
    EXPECT_EQ(k.FromString("(1,0,0,1),0.25").Get<GradientColorKey>(), GradientColorKey(Color::red(), 0.25f));
    // An empty text gives white at time 0, but an empty colour part gives a colour of all zeros,
    // and so does an element without attributes. These defaults differ and must stay apart.
    EXPECT_EQ(k.FromString("").Get<GradientColorKey>(), GradientColorKey(Color::white(), 0));
    EXPECT_EQ(k.FromString("(),0.5").Get<GradientColorKey>(), GradientColorKey(Color(0, 0, 0, 0), 0.5f));
    EXPECT_EQ(k.FromXml(NewElement()).Get<GradientColorKey>(), GradientColorKey(Color(0, 0, 0, 0), 0));
    EXPECT_EQ(k.ToString(Boxed::From(GradientColorKey(Color::white(), 0.5f))), "(1,1,1,1),0.5");

    BinaryWriter w;
    k.ToBinary(Boxed::From(GradientColorKey(Color(1, 0.5f, 0, 1), 0.25f)), w);
    // A byte of 1 comes before the five floats, four channels and the time, so the size is 1 + 5 *
    // 4 = 21.
    Bytes expected = {0x01};
    const Bytes floats = FloatBytes({1, 0.5f, 0, 1, 0.25f});
    expected.insert(expected.end(), floats.begin(), floats.end());
    EXPECT_EQ(w.Bytes(), expected);
    EXPECT_EQ(w.Bytes().size(), 21u);

    pugi::xml_node element = NewElement();
    k.ToXml(Boxed::From(GradientColorKey(Color::red(), 0.25f)), element);
    EXPECT_STREQ(element.attribute("color").value(), "1,0,0,1");
    EXPECT_STREQ(element.attribute("time").value(), "0.25");
    std::optional<Bytes> bytes;
    k.ToBinaryEx(Boxed::From(GradientColorKey(Color::red(), 0.25f)), bytes);
    // BinaryEx of this type is just the text form in UTF-8, not a keyed record.
    EXPECT_EQ(bytes, StringParseUtility::GetUTF8StringBytes("(1,0,0,1),0.25"));
}

TEST_F(SerializerFormsTest, GradientForms)
{
    const auto& g = Of<Gradient>();
    auto gradient = std::make_shared<Gradient>();
    gradient->SetAlphaKeys({{1, 0}});
    gradient->SetColorKeys({{Color::white(), 0}});
    const Boxed value = Boxed::From(gradient);
    // Parentheses nest up to three deep: one pair around each list, one around each key and, for
    // colour keys, one around the colour. The XML attributes drop the list's own pair.
    EXPECT_EQ(g.ToString(value), "((1,0)),(((1,1,1,1),0))");
    pugi::xml_node element = NewElement();
    g.ToXml(value, element);
    EXPECT_STREQ(element.attribute("alphaKeys").value(), "(1,0)");
    EXPECT_STREQ(element.attribute("colorKeys").value(), "((1,1,1,1),0)");

    BinaryWriter w;
    DataSerializeUtil::ToBinary(value, w);
    // After the first byte, 01 00 00 00 is the count of one alpha key. The colour list has its own
    // count, which follows the alpha floats, and the last 01 before the colour is the one that
    // ColourKeyForms shows a key writing. The total is 6 + 8 + 6 + 20 = 40 bytes.
    Bytes expected = {0x01, 0x01, 0x00, 0x00, 0x00, 0x01};
    for (const Bytes& part :
         {FloatBytes({1, 0}), Bytes{0x01, 0x00, 0x00, 0x00, 0x01, 0x01}, FloatBytes({1, 1, 1, 1, 0})})
    {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(w.Bytes(), expected);

    auto empty = std::make_shared<Gradient>();
    empty->SetKeys({}, {});
    EXPECT_EQ(g.ToString(Boxed::From(empty)), "(),()");
    const auto read = g.FromString("(),()").Get<std::shared_ptr<Gradient>>();
    EXPECT_TRUE(read->alphaKeys().empty() && read->colorKeys().empty());
    // Both lists are required in the text form, even if empty; XML without attributes reads as two
    // empty lists instead.
    EXPECT_THROW(g.FromString("((1,0))"), std::invalid_argument);
    const auto fromXml = g.FromXml(NewElement()).Get<std::shared_ptr<Gradient>>();
    EXPECT_TRUE(fromXml->alphaKeys().empty() && fromXml->colorKeys().empty());
}

TEST_F(SerializerFormsTest, CurveForms)
{
    const auto& c = Of<Curve>();
    const Boxed curve = Boxed::From(
        std::make_shared<Curve>(std::vector<Keyframe>{Keyframe(0, 0, 0, 0), Keyframe(1, 1, 1, 1)}));
    // The string form wraps the whole list once more than the attribute does, which lets it tell
    // an empty curve, "()", from an empty text, which throws.
    EXPECT_EQ(c.ToString(curve), "((0,0,0,0,0),(1,1,0,1,1))");
    pugi::xml_node element = NewElement();
    c.ToXml(curve, element);
    EXPECT_STREQ(element.attribute("keys").value(), "(0,0,0,0,0),(1,1,0,1,1)");
    EXPECT_EQ(*c.FromXml(element).Get<std::shared_ptr<Curve>>(), *curve.Get<std::shared_ptr<Curve>>());
    EXPECT_TRUE(c.FromString("()").Get<std::shared_ptr<Curve>>()->keys.empty());
    EXPECT_THROW(c.FromString(""), std::invalid_argument);
    EXPECT_THROW(c.FromBinaryEx(nullptr), std::invalid_argument);
    // A count of zero or of -1 gives a curve with no keys, so the negative count needs no further
    // bytes and does not throw.
    for (int32_t count : {0, -1})
    {
        BinaryWriter w;
        w.WriteInt32(count);
        BinaryReader r(w.Bytes());
        EXPECT_TRUE(c.FromBinary(r).Get<std::shared_ptr<Curve>>()->keys.empty());
    }
    pugi::xml_node none = NewElement();
    c.ToXml(Boxed::From(std::make_shared<Curve>()), none);
    EXPECT_STREQ(none.attribute("keys").value(), "");
    EXPECT_EQ(c.ToString(Boxed::From(std::make_shared<Curve>())), "()");
}

TEST_F(SerializerFormsTest, SpriteForms)
{
    const auto& s = Of<SpriteData>();
    SpriteData sprite;
    sprite.atlasKey = 12;
    sprite.border = Vector4(1.26f, 0, 0, 0);
    sprite.name = "icon_gold";
    sprite.pivot = Vector2(0.5f, 0.5f);
    sprite.rect = Rect(0, 0, 64, 64);
    const Boxed value = Boxed::From(sprite);
    // The parts are the atlas key, a second number, border, name, pivot and rect. Border and pivot
    // are written to one decimal, so 1.26 becomes 1.3 and does not come back; the rect uses the
    // plain comma form.
    EXPECT_EQ(s.ToString(value), "12,0,(1.3, 0.0, 0.0, 0.0),icon_gold,(0.5, 0.5),(0,0,64,64)");
    const SpriteData read = s.FromString(s.ToString(value)).Get<SpriteData>();
    EXPECT_FLOAT_EQ(read.border.x, 1.3f) << "stored to one decimal place";
    EXPECT_EQ(read.name, "icon_gold");
    pugi::xml_node element = NewElement();
    s.ToXml(value, element);
    EXPECT_STREQ(element.attribute("border").value(), "(1.3, 0.0, 0.0, 0.0)");
    EXPECT_STREQ(element.attribute("rect").value(), "(0,0,64,64)");
    EXPECT_EQ(s.FromXml(element).Get<SpriteData>().rect, Rect(0, 0, 64, 64));
    // A sprite demands this part: an element without pivot throws, where a vector would fill
    // absent fields with zero.
    element.remove_attribute("pivot");
    EXPECT_THROW(s.FromXml(element), std::invalid_argument);

    // The name cannot be empty and the rect cannot be left out, but numbers are read leniently: x
    // gives atlas key 0.
    EXPECT_THROW(s.FromString("1,0,(0.0, 0.0, 0.0, 0.0),,(0.5, 0.5),(0,0,1,1)"), std::exception);
    EXPECT_THROW(s.FromString("1,0,(0.0, 0.0, 0.0, 0.0),x,(0.5, 0.5)"), std::invalid_argument);
    EXPECT_EQ(s.FromString("x,y,(0, 0, 0, 0),n,(0, 0),(0,0,1,1)").Get<SpriteData>().atlasKey, 0);
    SpriteData unnamed;
    BinaryWriter w;
    EXPECT_THROW(s.ToBinary(Boxed::From(unnamed), w), std::invalid_argument);
}

TEST_F(SerializerFormsTest, EnumerationTexts)
{
    const auto& e = SerializerOf(DataSerializeTypes::AnyEnum());
    const Boxed list = Boxed::From(DataType::List);
    EXPECT_EQ(e.ToString(list), "CorvaFramework.IDataPool.DataType.List");
    // Nested names written with "." read back in every form.
    EXPECT_EQ(e.FromString("CorvaFramework.IDataPool.DataType.List").Get<DataType>(), DataType::List);
    pugi::xml_node element = NewElement();
    e.ToXml(list, element);
    EXPECT_EQ(e.FromXml(element).Get<DataType>(), DataType::List);
    // The member part: from XML a name or a number, anything else a format error; in the string,
    // binary and BinaryEx forms a name, anything else (numbers too) the text "Unknow".
    const auto describe = [](const Boxed& value) -> std::string
    {
        if (value.Type() == &TypeOf<std::string>())
        {
            return "text " + value.Get<std::string>();
        }
        return value.Type()->FullName() + " " + value.Type()->EnumToString(*value.AsEnum());
    };
    const auto viaXml = [&](const char* text) -> std::string
    {
        pugi::xml_node element = NewElement();
        element.append_attribute("value") = text;
        try
        {
            return describe(e.FromXml(element));
        }
        catch (const Platform::Runtime::FormatException&)
        {
            return "format error";
        }
    };
    const auto viaBinary = [&](const char* text)
    {
        BinaryWriter w;
        w.WriteString(text);
        const Bytes bytes = w.TakeBytes();
        BinaryReader r(bytes);
        return describe(e.FromBinary(r));
    };
    const auto viaBinaryEx = [&](const char* text)
    {
        const Bytes bytes(text, text + std::char_traits<char>::length(text));
        return describe(e.FromBinaryEx(&bytes));
    };
    // Each row gives one text, the outcome from XML and the outcome shared by the other three
    // forms. For ".1" XML finds List by number, ".99" keeps a number without a member, and names
    // must match in case.
    const struct
    {
        const char* text;
        const char* fromXml;
        const char* otherForms;
    } members[] = {
        {"CorvaFramework.AssetType.Prefab", "CorvaFramework.AssetType Prefab",
         "CorvaFramework.AssetType Prefab"},
        {"CorvaFramework.IDataPool+DataType.List", "CorvaFramework.IDataPool+DataType List",
         "CorvaFramework.IDataPool+DataType List"},
        {"CorvaFramework.IDataPool+DataType.1", "CorvaFramework.IDataPool+DataType List", "text Unknow"},
        {"CorvaFramework.AssetType.3", "CorvaFramework.AssetType Prefab", "text Unknow"},
        {"CorvaFramework.AssetType.99", "CorvaFramework.AssetType 99", "text Unknow"},
        {"CorvaFramework.AssetType.Bogus", "format error", "text Unknow"},
        {"CorvaFramework.AssetType.prefab", "format error", "text Unknow"},
        {"CorvaFramework.AssetType.", "format error", "text Unknow"},
    };
    for (const auto& c : members)
    {
        EXPECT_EQ(viaXml(c.text), c.fromXml) << c.text;
        EXPECT_EQ(describe(e.FromString(c.text)), c.otherForms) << c.text;
        EXPECT_EQ(viaBinary(c.text), c.otherForms) << c.text;
        EXPECT_EQ(viaBinaryEx(c.text), c.otherForms) << c.text;
    }
    EXPECT_THROW(e.FromString("NoDots"), Platform::Runtime::FormatException);
    // A type part that names no enumeration: none from XML, an error elsewhere.
    pugi::xml_node unknown = NewElement();
    unknown.append_attribute("value") = "No.Such.Member";
    EXPECT_TRUE(e.FromXml(unknown).IsNull());
    EXPECT_THROW(e.FromString("No.Such.Member"), Platform::Runtime::FormatException);
    // System.Int32 names a type that is not an enumeration, so it is refused like an unknown name.
    EXPECT_THROW(e.FromString("System.Int32.5"), Platform::Runtime::FormatException);
    EXPECT_THROW(e.FromXml(NewElement()), std::invalid_argument);
    // Numbers without a member are written as numbers; only the XML form reads them back.
    const Boxed seven = Boxed::From(static_cast<DataType>(7));
    EXPECT_EQ(e.ToString(seven), "CorvaFramework.IDataPool.DataType.7");
    pugi::xml_node sevenElement = NewElement();
    e.ToXml(seven, sevenElement);
    EXPECT_EQ(e.FromXml(sevenElement).Get<DataType>(), static_cast<DataType>(7));
    EXPECT_EQ(e.FromString(e.ToString(seven)).Get<std::string>(), "Unknow");
    // Very long type parts name nothing.
    EXPECT_THROW(e.FromString(std::string(100000, '.') + "x"), Platform::Runtime::FormatException);
}

} // namespace
