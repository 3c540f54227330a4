// Every type the hub serves, through every stored form, through the hub and through its serializer.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/serialization/AssetType.h"
#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/DataSerializeTypes.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/SpriteData.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Hash128.h"
#include "platform/engine/math/Keyframe.h"
#include "platform/runtime/BoxedDictionary.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/serialization/DataSerializeTestRows.h"

using namespace CorvaFramework;
using namespace Platform::Engine;
using Platform::Runtime::Boxed;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeOf;

namespace
{

using Same = std::function<bool(const Boxed&, const Boxed&)>;

struct ServedType
{
    // Appears only in failure messages, through SCOPED_TRACE and the streamed text of the registry
    // test.
    std::string name;
    // May differ from the type inside the sample: the nullable float row declares
    // std::optional<float>, while its sample is a plain float of -2.75.
    const TypeInfo* declared; // the registry key
    Boxed sample;             // a value that every form keeps exactly
    // Takes the expected value first and the value read back second. The order matters: the shared
    // comparers below look for an absent value on the second side only, so the first must hold
    // one.
    Same same;
};

// Compares with T's own equality. The null test comes first, so Get is not reached when reading
// gave nothing and the case fails as a plain mismatch. T is the bare type even for nullable rows,
// because a filled nullable is boxed as its content.
template <class T> Same ByValue()
{
    return [](const Boxed& a, const Boxed& b) { return !b.IsNull() && a.Get<T>() == b.Get<T>(); };
}

// For types whose box holds a shared_ptr. Reading back builds a new object, so comparing the
// pointers would fail even for equal contents; both are dereferenced and the objects compared
// instead. The null test covers the box, so a filled box has to hold a real object.
template <class T> Same ByObject()
{
    return [](const Boxed& a, const Boxed& b)
    { return !b.IsNull() && *a.Get<std::shared_ptr<T>>() == *b.Get<std::shared_ptr<T>>(); };
}

// Compares Key and Value one by one instead of relying on an equality of StringPair. A null
// pointer on the read side gives false before any field is touched; the expected side must hold a
// pair.
Same SamePair()
{
    return [](const Boxed& a, const Boxed& b)
    {
        const auto x = a.Get<std::shared_ptr<StringPair>>();
        const auto y = b.Get<std::shared_ptr<StringPair>>();
        return y && x->Key == y->Key && x->Value == y->Value;
    };
}

// Builds the table afresh on each call, so no test sees objects another has used. Register
// therefore runs once per call, and two tests below call it directly as well, so it has to stand
// being repeated. A new row here is picked up by all the looping tests, but the count of 24 in the
// registry test must then rise with it.
std::vector<ServedType> ServedTypes()
{
    DataSerializeTestRows::Register();
    auto gradient = std::make_shared<Gradient>();
    gradient->SetAlphaKeys({{1.0f, 0.0f}, {0.5f, 1.0f}});
    gradient->SetColorKeys({{Color::red(), 0.0f}, {Color(0, 0, 1, 0.5f), 0.75f}});
    auto curve = std::make_shared<Curve>(std::vector<Keyframe>{{0, 0}, {1, 2, 0.5f, -0.25f}});
    SpriteData sprite;
    sprite.atlasKey = 12;
    sprite.alignment = 3;
    // All four components differ, so a form that exchanged two of them would fail the comparison.
    sprite.border = Vector4(1.5f, 0, 0.5f, 2);
    sprite.name = "icon_gold";
    sprite.pivot = Vector2(0.5f, 0.5f);
    sprite.rect = Rect(0, 0, 64, 64);
    // The key is not ASCII, so the pair also shows that each form carries multi-byte UTF-8 text
    // unchanged.
    auto pair = std::make_shared<StringPair>(std::string("名字"), std::string("value"));
    // Samples have to survive the text forms as well as the binary ones. Most numbers are short
    // binary fractions, but 0.1f is not: its text must carry enough digits to parse back to the
    // very same float, since ByValue<float> compares with ==. The second hash word, 0xDEADBEEF,
    // has its top bit set and would show a signed conversion.
    return {
        {"nullable boolean", &TypeOf<std::optional<bool>>(), Boxed(true), ByValue<bool>()},
        {"nullable float", &TypeOf<std::optional<float>>(), Boxed(-2.75f), ByValue<float>()},
        {"boolean", &TypeOf<bool>(), Boxed(true), ByValue<bool>()},
        {"float", &TypeOf<float>(), Boxed(0.1f), ByValue<float>()},
        {"vector2", &TypeOf<Vector2>(), Boxed::From(Vector2(-1, 0.25f)), ByValue<Vector2>()},
        {"nullable vector3", &TypeOf<std::optional<Vector3>>(), Boxed::From(Vector3(1, 2, 3)),
         ByValue<Vector3>()},
        {"vector3", &TypeOf<Vector3>(), Boxed::From(Vector3(1e-5f, 1.234568E+07f, -3)), ByValue<Vector3>()},
        {"vector4", &TypeOf<Vector4>(), Boxed::From(Vector4(1, 2, 3, 4)), ByValue<Vector4>()},
        {"rect", &TypeOf<Rect>(), Boxed::From(Rect(0, 0.5f, 64, 32)), ByValue<Rect>()},
        {"quaternion", &TypeOf<Quaternion>(), Boxed::From(Quaternion(0, 0, 0.5f, 0.5f)),
         [](const Boxed& a, const Boxed& b)
         {
             // Each component is compared with ==, so the result does not depend on what
             // Quaternion's own equality accepts. The sample is deliberately not of unit length:
             // its squares add up to 0.25 + 0.25 = 0.5, so a reader that normalised would return
             // about 0.707 for z and w and fail.
             const Quaternion x = a.Get<Quaternion>();
             const Quaternion y = b.Get<Quaternion>();
             return x.x == y.x && x.y == y.y && x.z == y.z && x.w == y.w;
         }},
        {"nullable colour", &TypeOf<std::optional<Color>>(), Boxed::From(Color(1, 0.5f, 0, 1)),
         ByValue<Color>()},
        {"colour", &TypeOf<Color>(), Boxed::From(Color(0.25f, 0.5f, 0.75f, 1)), ByValue<Color>()},
        {"colour32", &TypeOf<Color32>(), Boxed::From(Color32(255, 128, 0, 7)), ByValue<Color32>()},
        {"sprite", &TypeOf<SpriteData>(), Boxed::From(sprite), ByValue<SpriteData>()},
        {"keyframe", &TypeOf<Keyframe>(), Boxed::From(Keyframe(1, 2, 0.5f, -0.5f)), ByValue<Keyframe>()},
        {"curve", &TypeOf<Curve>(), Boxed::From(curve), ByObject<Curve>()},
        {"alpha key", &TypeOf<GradientAlphaKey>(), Boxed::From(GradientAlphaKey(0.5f, 0.25f)),
         ByValue<GradientAlphaKey>()},
        {"colour key", &TypeOf<GradientColorKey>(), Boxed::From(GradientColorKey(Color::red(), 0.25f)),
         ByValue<GradientColorKey>()},
        {"gradient", &TypeOf<Gradient>(), Boxed::From(gradient), ByObject<Gradient>()},
        {"hash", &TypeOf<Hash128>(), Boxed::From(Hash128(1, 0xDEADBEEF, 3, 4)), ByValue<Hash128>()},
        {"asset kind", &TypeOf<AssetType>(), Boxed::From(AssetType::Prefab), ByValue<AssetType>()},
        {"text pair", &TypeOf<std::shared_ptr<StringPair>>(), Boxed::From(pair), SamePair()},
        {"any enumeration", &DataSerializeTypes::AnyEnum(), Boxed::From(DataSerializeTestRows::Mood::Sleepy),
         ByValue<DataSerializeTestRows::Mood>()},
    };
}

// The declared type a value is read back as: the registry key, or the value's own type for the entry
// of any enumeration.
const TypeInfo& ReadAs(const ServedType& served)
{
    // Compares addresses, as a TypeInfo is identified by its object. The any-enumeration marker
    // names no concrete enumeration, so reading needs the sample's own type, here Mood. Nullable
    // rows keep their declared type, so that an absent value can come back as null.
    return served.declared == &DataSerializeTypes::AnyEnum() ? *served.sample.Type() : *served.declared;
}

// GoogleTest constructs a new fixture for each test, so the errors one test provokes do not show
// up in the next one's checks.
class SerializerRoundTripTest : public ::testing::Test
{
protected:
    // Lets a test assert that the hub logged nothing, or exactly the error expected. This matters
    // because some hub calls report a failure in the log instead of throwing.
    CorvaTest::CDebugCapture log;
};

TEST_F(SerializerRoundTripTest, TheRegistryServesTwentyFourTypes)
{
    // Each type has an entry of its own: the registry's answers, not the list's length, make the count.
    std::set<const IDataSerialize*> entries;
    // Entries are told apart by address. The insert reports false when the same pointer is already
    // in the set, which is how two types sharing one entry are found; a null entry is reported
    // once and not inserted.
    for (const ServedType& type : ServedTypes())
    {
        const IDataSerialize* entry = DataSerializeUtil::GetSerialize(*type.declared);
        EXPECT_NE(entry, nullptr) << type.name;
        EXPECT_TRUE(entry == nullptr || entries.insert(entry).second)
            << type.name << " shares another's entry";
    }
    // The weapon rows' dictionary, registered by the table at start-up.
    const auto& weapons = Platform::Runtime::TypeRegistry::Instance().DictionaryOf(
        TypeOf<int32_t>(), TypeOf<DataSerializeTestRows::Weapon>());
    const IDataSerialize* dictionary = DataSerializeUtil::GetSerialize(weapons);
    EXPECT_NE(dictionary, nullptr);
    entries.insert(dictionary);
    // The dictionary's entry went in unchecked, so a null is removed before counting. The 23 rows
    // of the table plus the weapon dictionary then make 24; a missing entry lowers the size
    // instead of being counted.
    entries.erase(nullptr);
    EXPECT_EQ(entries.size(), 24u);
    // Enumerations without an entry of their own share the entry of any enumeration; AssetType has its own.
    EXPECT_EQ(DataSerializeUtil::GetSerialize(TypeOf<DataSerializeTestRows::Mood>()),
              DataSerializeUtil::GetSerialize(DataSerializeTypes::AnyEnum()));
    EXPECT_NE(DataSerializeUtil::GetSerialize(TypeOf<AssetType>()),
              DataSerializeUtil::GetSerialize(DataSerializeTypes::AnyEnum()));
    // A plain int32_t is not served. Asking for it returns null quietly, as the check for an empty
    // log below confirms.
    EXPECT_EQ(DataSerializeUtil::GetSerialize(TypeOf<int32_t>()), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

// Writes each sample with the hub and reads it back in five forms: XML, binary stream, keyed
// bytes, text and string lines. Writing starts from the boxed value alone, while reading must be
// told the type, which is why ReadAs is needed.
TEST_F(SerializerRoundTripTest, EveryTypeThroughEveryFormOfTheHub)
{
    for (const ServedType& type : ServedTypes())
    {
        SCOPED_TRACE(type.name);
        const TypeInfo& readAs = ReadAs(type);

        pugi::xml_document document;
        pugi::xml_node element = document.append_child("Row");
        DataSerializeUtil::ToXml(type.sample, element);
        EXPECT_TRUE(type.same(type.sample, DataSerializeUtil::FromXml(readAs, element)));

        BinaryWriter writer;
        DataSerializeUtil::ToBinary(type.sample, writer);
        // With this one extra byte, Remaining() must be exactly 1 after reading. A reader that
        // went too far would leave 0, and one that stopped early would leave more.
        writer.WriteByte(0xAB); // what follows the frame stays unread
        BinaryReader reader(writer.Bytes());
        EXPECT_TRUE(type.same(type.sample, DataSerializeUtil::FromBinary(readAs, reader)));
        EXPECT_EQ(reader.Remaining(), 1u);

        std::optional<std::vector<uint8_t>> bytes;
        DataSerializeUtil::ToBinaryEx(type.sample, bytes);
        // ASSERT instead of EXPECT, because the lines below dereference the optional, which stays
        // empty when the conversion fails.
        ASSERT_TRUE(bytes);
        // The last byte is left out because it is the 0xAB added above and not part of the frame.
        EXPECT_EQ(std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end() - 1), *bytes)
            << "the keyed byte form of a value is its binary frame";
        EXPECT_TRUE(type.same(type.sample, DataSerializeUtil::FromBinaryEx(readAs, &*bytes)));

        const std::string text = DataSerializeUtil::ToString(type.sample);
        EXPECT_TRUE(type.same(type.sample, DataSerializeUtil::FromString(readAs, text))) << text;

        // The line already present shows that ToStringData appends and keeps what is there, and
        // that reading starts at the given index instead of at 0.
        std::vector<std::string> lines = {"before"};
        DataSerializeUtil::ToStringData(type.sample, lines);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], "true");
        int32_t index = 1;
        EXPECT_TRUE(type.same(type.sample, DataSerializeUtil::FromStringData(readAs, lines, index)))
            << lines[2];
        // A present value takes two lines, the flag and the text, so the index moves from 1 to 3,
        // where the next value would start.
        EXPECT_EQ(index, 3);
    }
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Skips the hub and calls the serializer directly. Its reading methods receive no type, so the
// entry must rebuild the value from the data alone. That is most demanding for the any-enumeration
// entry, where nothing in the call names Mood.
TEST_F(SerializerRoundTripTest, EveryTypeThroughItsSerializersOwnKeyedBytes)
{
    for (const ServedType& type : ServedTypes())
    {
        SCOPED_TRACE(type.name);
        const IDataSerialize* serialize = DataSerializeUtil::GetSerialize(*type.declared);
        ASSERT_NE(serialize, nullptr);
        std::optional<std::vector<uint8_t>> datas;
        serialize->ToBinaryEx(type.sample, datas);
        ASSERT_TRUE(datas);
        EXPECT_TRUE(type.same(type.sample, serialize->FromBinaryEx(&*datas)));
        EXPECT_TRUE(type.same(type.sample, serialize->FromString(serialize->ToString(type.sample))));
    }
}

// An absent value is stored as a marker without content, and reading it must give the default of
// the type asked for. Samples play no part here except for supplying the type of the enumeration
// row.
TEST_F(SerializerRoundTripTest, AbsentValuesGiveTheDeclaredTypesDefault)
{
    for (const ServedType& type : ServedTypes())
    {
        SCOPED_TRACE(type.name);
        const TypeInfo& readAs = ReadAs(type);
        const Boxed expected = readAs.CreateDefault();
        // A default may itself be a null box, and the comparers cannot take one as their first
        // argument. That case therefore asks for null on both sides, and only a real default goes
        // to the comparer.
        const auto isDefault = [&](const Boxed& read)
        { return expected.IsNull() ? read.IsNull() : type.same(expected, read); };

        BinaryWriter writer;
        DataSerializeUtil::ToBinary(Boxed(), writer);
        // One zero byte is the whole frame of an absent value, with no content after it. The keyed
        // form below must give the same single byte.
        ASSERT_EQ(writer.Bytes(), std::vector<uint8_t>{0});
        BinaryReader reader(writer.Bytes());
        EXPECT_TRUE(isDefault(DataSerializeUtil::FromBinary(readAs, reader)));

        std::optional<std::vector<uint8_t>> bytes;
        DataSerializeUtil::ToBinaryEx(Boxed(), bytes);
        ASSERT_EQ(bytes, std::vector<uint8_t>{0});
        EXPECT_TRUE(isDefault(DataSerializeUtil::FromBinaryEx(readAs, &*bytes)));
        EXPECT_TRUE(isDefault(DataSerializeUtil::FromBinaryEx(readAs, nullptr)));

        std::vector<std::string> lines;
        DataSerializeUtil::ToStringData(Boxed(), lines);
        ASSERT_EQ(lines, std::vector<std::string>{"false"});
        int32_t index = 0;
        EXPECT_TRUE(isDefault(DataSerializeUtil::FromStringData(readAs, lines, index)));
        // Only the flag line was written, so the index moves by one here, against two for a
        // present value.
        EXPECT_EQ(index, 1);

        EXPECT_TRUE(isDefault(DataSerializeUtil::FromString(readAs, "")));
        // XML differs from the other forms: a node that does not exist gives a null box for each
        // type, even where the default is a real value.
        EXPECT_TRUE(DataSerializeUtil::FromXml(readAs, pugi::xml_node()).IsNull());
    }
    // The typed forms give T's default: an empty nullable, a zero colour, no object.
    const std::vector<uint8_t> absent{0};
    EXPECT_EQ(DataSerializeUtil::FromBinaryEx<std::optional<Color>>(&absent), std::nullopt);
    const Color zero = DataSerializeUtil::FromBinaryEx<Color>(&absent);
    // Alpha is checked too: the default is fully transparent, not an opaque black.
    EXPECT_TRUE(zero.r == 0 && zero.g == 0 && zero.b == 0 && zero.a == 0);
    EXPECT_EQ(DataSerializeUtil::FromBinaryEx<std::shared_ptr<Gradient>>(&absent), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

// Weapon is absent from the table above because a row brings its own conversions. The hub is still
// the way in, and its binary and line forms are read back with the row's type just as for served
// values.
TEST_F(SerializerRoundTripTest, RowsSerialiseThemselvesInEveryForm)
{
    using DataSerializeTestRows::Weapon;
    DataSerializeTestRows::Register();
    const Boxed row = DataSerializeTestRows::MakeWeapon(7, 2, "models/sword");
    const auto same = [](const Boxed& read)
    {
        // Unboxing to a pointer lets a null result fail at the first operand, before any field is
        // read.
        const auto weapon = DataSerializeUtil::Unbox<std::shared_ptr<Weapon>>(read);
        return weapon && weapon->ID == 7 && weapon->ID2 == 2 && weapon->AssetPath == "models/sword";
    };
    const TypeInfo& type = TypeOf<Weapon>();

    pugi::xml_document document;
    DataSerializeUtil::ToXml(row, document.append_child("Weapon"));
    EXPECT_TRUE(same(DataSerializeUtil::FromXml(type, document.first_child())));

    BinaryWriter writer;
    DataSerializeUtil::ToBinary(row, writer);
    BinaryReader reader(writer.Bytes());
    EXPECT_TRUE(same(DataSerializeUtil::FromBinary(type, reader)));

    std::optional<std::vector<uint8_t>> bytes;
    DataSerializeUtil::ToBinaryEx(row, bytes);
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->front(), 1) << "a row's keyed bytes are its column dictionary, not a frame";
    EXPECT_TRUE(same(DataSerializeUtil::FromBinaryEx(type, &*bytes)));

    std::vector<std::string> lines;
    DataSerializeUtil::ToStringData(row, lines);
    // The text holds the columns in order, separated by commas, with the path in parentheses. The
    // literal is parsed again below, so it fixes both the writer's output and what the reader must
    // accept.
    EXPECT_EQ(lines, (std::vector<std::string>{"true", "7,2,(models/sword)"}));
    int32_t index = 0;
    EXPECT_TRUE(same(DataSerializeUtil::FromStringData(type, lines, index)));
    EXPECT_EQ(DataSerializeUtil::ToString(row), "7,2,(models/sword)");
    EXPECT_TRUE(same(DataSerializeUtil::FromString(type, "7,2,(models/sword)")));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SerializerRoundTripTest, TheWeaponSerializerConvertsRowsAndRefusesDictionaries)
{
    using DataSerializeTestRows::Weapon;
    DataSerializeTestRows::Register();
    const auto& dictionaryType =
        Platform::Runtime::TypeRegistry::Instance().DictionaryOf(TypeOf<int32_t>(), TypeOf<Weapon>());
    // The entry is looked up by the dictionary type, yet the values it converts are single rows,
    // as the calls below show.
    const IDataSerialize* serialize = DataSerializeUtil::GetSerialize(dictionaryType);
    ASSERT_NE(serialize, nullptr);

    const Boxed row = DataSerializeTestRows::MakeWeapon(3, 9, "a");
    // Comparing ID is enough here, because the previous test already checks the row's other
    // columns.
    const auto id = [](const Boxed& read) { return read.Get<std::shared_ptr<Weapon>>()->ID; };
    pugi::xml_document document;
    serialize->ToXml(row, document.append_child("W"));
    EXPECT_EQ(id(serialize->FromXml(document.first_child())), 3);
    BinaryWriter writer;
    serialize->ToBinary(row, writer);
    BinaryReader reader(writer.Bytes());
    EXPECT_EQ(id(serialize->FromBinary(reader)), 3);
    EXPECT_EQ(id(serialize->FromString(serialize->ToString(row))), 3);
    std::optional<std::vector<uint8_t>> datas;
    serialize->ToBinaryEx(row, datas);
    ASSERT_TRUE(datas);
    EXPECT_EQ(id(serialize->FromBinaryEx(&*datas)), 3);

    // A dictionary reaches the serializer through the hub and is refused with a clear error.
    auto dictionary = Platform::Runtime::BoxedDictionary::Create(dictionaryType);
    dictionary->Add(Boxed(3), row);
    const Boxed weapons = Boxed::Dictionary(dictionary);
    // Written out instead of EXPECT_THROW so that the message can be examined. FAIL reports the
    // case where nothing is thrown, and an exception of another type escapes the handler and fails
    // the test.
    try
    {
        BinaryWriter w;
        DataSerializeUtil::ToBinary(weapons, w);
        FAIL() << "a dictionary was written";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_NE(std::string(e.what()).find("a dictionary of rows has no stored form"), std::string::npos);
    }
    std::optional<std::vector<uint8_t>> none;
    // The keyed form handles the same refusal differently: it does not throw, but leaves the
    // optional empty and logs the reason. Callers have to test the optional.
    DataSerializeUtil::ToBinaryEx(weapons, none);
    EXPECT_FALSE(none);
    // Exactly one error means that the throwing call above logged nothing of its own, nor did the
    // row conversions before it. The ASSERT also protects the index on the next line.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("a dictionary of rows has no stored form"), std::string::npos);
}

} // namespace
