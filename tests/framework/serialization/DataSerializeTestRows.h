/*
 * Carries one three-column row through four forms: named XML values, an ordered binary stream, a
 * map of column names to bytes, and comma-list text. Each form has a writing and a reading method
 * that must agree on names or on order, so a new column has to be added to all of them. Register
 * declares the row and the enumeration to the runtime registry, and MakeWeapon hands out a filled
 * row in a box for callers that work without its static type.
 */
#pragma once
// A small table row as the generated rows will be: a weapon row with three columns that serialises
// itself through the row contract, and a nested enumeration for the enumeration forms.

#include <bit>
#include <cstdint>
#include <mutex>
#include <string>

#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/DictionaryExWeaponSerialize.h"
#include "framework/serialization/IData.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/XmlIOUtility.h"

namespace DataSerializeTestRows
{

using namespace CorvaFramework;

// The gap between 1 and 5 makes a member's number differ from its position, so a test that expects
// 5 for Sleepy cannot pass on an index.
enum class Mood : int32_t
{
    Calm = 0,
    Angry = 1,
    Sleepy = 5,
};

class Weapon final : public IData
{
public:
    int32_t ID = 0;
    int32_t ID2 = 0;
    std::string AssetPath;

    void ToXml(pugi::xml_node xml) const override
    {
        XmlIOUtility::Write(xml, "ID", ID);
        XmlIOUtility::Write(xml, "ID2", ID2);
        XmlIOUtility::Write(xml, "AssetPath", AssetPath);
    }
    void FromXml(pugi::xml_node xml) override
    {
        ID = XmlIOUtility::ReadInt32(xml, "ID", 0);
        ID2 = XmlIOUtility::ReadInt32(xml, "ID2", 0);
        AssetPath = XmlIOUtility::ReadString(xml, "AssetPath", std::string()).value_or(std::string());
    }
    void ToBinary(BinaryWriter& bw) const override
    {
        bw.WriteInt32(ID);
        bw.WriteInt32(ID2);
        // An empty path goes out as one space, and FromBinary does not turn that space back into
        // an empty text.
        bw.WriteString(AssetPath.empty() ? " " : AssetPath);
    }
    void FromBinary(BinaryReader& br) override
    {
        ID = br.ReadInt32();
        ID2 = br.ReadInt32();
        AssetPath = br.ReadString();
    }
    void ToBinaryEx(BinaryExData& datas) const override
    {
        datas.Set("ID", Int(ID));
        datas.Set("ID2", Int(ID2));
        datas.Set("AssetPath", StringParseUtility::GetUTF8StringBytes(AssetPath));
    }
    void FromBinaryEx(const BinaryExData& datas) override
    {
        // A column missing from the map leaves its field as it was, whereas FromXml resets a
        // missing column to its default.
        if (const auto* id = datas.Find("ID"))
        {
            ID = FromInt(*id);
        }
        if (const auto* id2 = datas.Find("ID2"))
        {
            ID2 = FromInt(*id2);
        }
        if (const auto* path = datas.Find("AssetPath"))
        {
            AssetPath = StringParseUtility::GetUTF8String(*path);
        }
    }
    int32_t FromString(std::string_view text) override
    {
        const auto items = DataSerializeUtil::Split(text);
        ID = StringParseUtility::IntParseListString(items, 0, 0);
        ID2 = StringParseUtility::IntParseListString(items, 1, 0);
        AssetPath = items.size() > 2 ? items[2] : std::string();
        // The result is 3 however many items the text held: "7,8" has no third item, so the path
        // becomes empty and 3 is still returned.
        return 3;
    }
    std::string ToString() const override
    {
        // The parentheses keep a path with a comma in one piece: "1,2,(a,b)" splits into "1", "2"
        // and "a,b".
        return std::to_string(ID) + "," + std::to_string(ID2) + ",(" + AssetPath + ")";
    }

private:
    static std::vector<uint8_t> Int(int32_t value)
    {
        BinaryWriter w;
        w.WriteInt32(value);
        return w.TakeBytes();
    }
    static int32_t FromInt(const std::vector<uint8_t>& bytes)
    {
        BinaryReader r(bytes);
        return r.ReadInt32();
    }
};

// The rows, the enumeration and the weapon dictionary's serializer, once per process.
inline void Register()
{
    // A static in an inline function is one object for the whole program, so tests in several
    // source files may each call Register and the types are still defined once.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       DataSerializeUtil::Ready();
                       DefineDataRow<Weapon>("CorvaFramework.Weapon").Register();
                       Platform::Runtime::DefineEnum<Mood>("CorvaTest.Outer+Mood")
                           .Member("Calm", Mood::Calm)
                           .Member("Angry", Mood::Angry)
                           .Member("Sleepy", Mood::Sleepy)
                           .Register();
                       DictionaryExWeaponSerialize::Register(Platform::Runtime::TypeOf<Weapon>());
                   });
}

inline Platform::Runtime::Boxed MakeWeapon(int32_t id, int32_t id2, std::string path)
{
    auto row = std::make_shared<Weapon>();
    row->ID = id;
    row->ID2 = id2;
    row->AssetPath = std::move(path);
    return Platform::Runtime::Boxed::From(row);
}

} // namespace DataSerializeTestRows
