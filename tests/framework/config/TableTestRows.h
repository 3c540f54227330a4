#pragma once
// Test tables as the generated ones will be: a row class with the columns Id (unsigned 16-bit), Name
// (text), Level (signed 32-bit) and Weight (signed 32-bit) that reads and writes itself through the row
// contract, in three widths (an older client knows the first two columns, the current one three, a newer
// one four), and one pool of each kind whose identity a test sets.

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/config/DictionaryDataPool.h"
#include "framework/config/DictionaryDataPoolEx.h"
#include "framework/config/ListDataPool.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/IData.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/runtime/NumberText.h"
#include "tests/framework/config/TableFixtures.h"

namespace TableTestRows
{

using namespace CorvaFramework;

// Breakable rows fail on a "Broken" attribute, the way tests make a row fail; benchmarks use the
// plain form, which looks up no attribute it never has.
template <int Columns, bool Breakable = true> class GearRow final : public IData
{
    static_assert(Columns >= 2 && Columns <= 4);

public:
    uint16_t Id = 0;
    std::string Name;
    int32_t Level = 0;
    int32_t Weight = 0;

    void ToXml(pugi::xml_node xml) const override
    {
        XmlIOUtility::Write(xml, "Id", Id);
        XmlIOUtility::Write(xml, "Name", Name);
        if constexpr (Columns > 2)
            XmlIOUtility::Write(xml, "Level", Level);
        if constexpr (Columns > 3)
            XmlIOUtility::Write(xml, "Weight", Weight);
    }
    void FromXml(pugi::xml_node xml) override
    {
        if constexpr (Breakable)
            if (xml.attribute("Broken"))
                throw std::invalid_argument("broken row"); // how a test makes a row fail
        Id = XmlIOUtility::ReadUInt16(xml, "Id", 0);
        Name = XmlIOUtility::ReadString(xml, "Name").value_or(std::string());
        if constexpr (Columns > 2)
            Level = XmlIOUtility::ReadInt32(xml, "Level", 0);
        if constexpr (Columns > 3)
            Weight = XmlIOUtility::ReadInt32(xml, "Weight", 0);
    }
    void ToBinary(BinaryWriter& bw) const override
    {
        bw.WriteUInt16(Id);
        bw.WriteString(Name.empty() ? " " : Name);
        if constexpr (Columns > 2)
            bw.WriteInt32(Level);
        if constexpr (Columns > 3)
            bw.WriteInt32(Weight);
    }
    void FromBinary(BinaryReader& br) override
    {
        Id = br.ReadUInt16();
        Name = br.ReadString();
        if constexpr (Columns > 2)
            Level = br.ReadInt32();
        if constexpr (Columns > 3)
            Weight = br.ReadInt32();
    }
    void ToBinaryEx(BinaryExData& datas) const override
    {
        BinaryWriter id;
        id.WriteUInt16(Id);
        datas.Set("Id", id.TakeBytes());
        datas.Set("Name", StringParseUtility::GetUTF8StringBytes(Name));
        if constexpr (Columns > 2)
            datas.Set("Level", Int(Level));
        if constexpr (Columns > 3)
            datas.Set("Weight", Int(Weight));
    }
    void FromBinaryEx(const BinaryExData& datas) override
    {
        if (const auto* id = datas.Find("Id"))
        {
            BinaryReader reader(*id);
            Id = reader.ReadUInt16();
        }
        if (const auto* name = datas.Find("Name"))
            Name = StringParseUtility::GetUTF8String(*name);
        if (const auto* level = datas.Find("Level"); level != nullptr && Columns > 2)
            Level = FromInt(*level);
        if (const auto* weight = datas.Find("Weight"); weight != nullptr && Columns > 3)
            Weight = FromInt(*weight);
    }
    int32_t FromString(std::string_view text) override
    {
        if (text.empty())
            return 0;
        const std::vector<std::string> items = DataSerializeUtil::Split(text);
        if (items.empty())
        {
            *this = GearRow();
            return 0;
        }
        Id = static_cast<uint16_t>(StringParseUtility::IntParseListString(items, 0, Id));
        if (items.size() > 1)
            Name = items[1];
        if constexpr (Columns > 2)
            Level = StringParseUtility::IntParseListString(items, 2, Level);
        if constexpr (Columns > 3)
            Weight = StringParseUtility::IntParseListString(items, 3, Weight);
        return Columns;
    }
    std::string ToString() const override
    {
        std::string text = Platform::Runtime::ToString(Id) + ",(" + Name + ")";
        if constexpr (Columns > 2)
            text += "," + Platform::Runtime::ToString(Level);
        if constexpr (Columns > 3)
            text += "," + Platform::Runtime::ToString(Weight);
        return text;
    }

private:
    static std::vector<uint8_t> Int(int32_t value)
    {
        BinaryWriter writer;
        writer.WriteInt32(value);
        return writer.TakeBytes();
    }
    static int32_t FromInt(const std::vector<uint8_t>& bytes)
    {
        BinaryReader reader(bytes);
        return reader.ReadInt32();
    }
};

using Gear = GearRow<3>;
using GearOld = GearRow<2>;
using GearNew = GearRow<4>;
using PlainGear = GearRow<3, false>;

inline void Register()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       DataSerializeUtil::Ready();
                       DefineDataRow<GearOld>("CorvaTest.GearOld").Register();
                       DefineDataRow<Gear>("CorvaTest.Gear").Register();
                       DefineDataRow<GearNew>("CorvaTest.GearNew").Register();
                       DefineDataRow<PlainGear>("CorvaTest.PlainGear").Register();
                   });
}

template <class Row>
std::shared_ptr<Row> MakeGear(uint16_t id, std::string name, int32_t level, int32_t weight = 0)
{
    auto row = std::make_shared<Row>();
    row->Id = id;
    row->Name = std::move(name);
    row->Level = level;
    row->Weight = weight;
    return row;
}

// What a table declares, set by each test; the defaults are a DB table's.
struct Identity
{
    std::string path = "../../Config/DB/item_enhance.xml";
    std::string hash = "-861505057";
    const TextEncoding* encoding = &TextEncoding::UTF8();
    PathType type = PathType::DB;
    std::string itemName = "root/content";
};

// A pool kind with a test identity that counts its load hooks.
template <class Kind> class TestPool : public Kind
{
public:
    Identity identity;
    int loadDone = 0;
    std::vector<std::string> itemsDone; // the text form of each row given to OnItemLoadDone

    std::string Path() const override { return identity.path; }
    std::string HashName() const override { return identity.hash; }
    const TextEncoding& Encoding() const override { return *identity.encoding; }
    std::string ItemName() const override { return identity.itemName; }
    PathType CfgPathType() const override { return identity.type; }

protected:
    void OnLoadDone() override { ++loadDone; }
    void OnItemLoadDone(const typename Kind::Row& row) override { itemsDone.push_back(row->ToString()); }
};

template <class Row = Gear> class GearPool : public TestPool<DictionaryDataPool<uint16_t, Row>>
{
protected:
    uint16_t GetKey(const Row& row) const override { return row.Id; }
};

template <class Row = Gear> class GearListPool : public TestPool<ListDataPool<Row>>
{
};

template <class Row = Gear>
class GearLevelPool : public TestPool<DictionaryDataPoolEx<uint16_t, uint32_t, Row>>
{
protected:
    uint16_t GetKey1(const Row& row) const override { return row.Id; }
    uint32_t GetKey2(const Row& row) const override { return static_cast<uint32_t>(row.Level); }
};

// ---- Expected bytes, built by hand -------------------------------------------------------------------

// A row's binary frame: presence byte 1, Id, Name (7-bit length), then Level and Weight when given.
inline CorvaTest::Bytes GearFrame(uint16_t id, std::string_view name, std::optional<int32_t> level,
                                  std::optional<int32_t> weight = std::nullopt)
{
    CorvaTest::ByteBuilder b;
    b.U8(1).LE(id, 2).Str(name);
    if (level)
        b.I32(*level);
    if (weight)
        b.I32(*weight);
    return b.bytes();
}

// A row record: the frame, after its 64-bit length when the table's records carry lengths.
inline CorvaTest::Bytes Record(const CorvaTest::Bytes& frame, bool withLength)
{
    CorvaTest::ByteBuilder b;
    if (withLength)
        b.I64(static_cast<int64_t>(frame.size()));
    return b.Raw(frame).bytes();
}

// The version header of the binary form: its byte count, then "CLIENTCONFIGVER=" and the version.
inline CorvaTest::Bytes VersionHeader(std::string_view version = "1")
{
    const std::string text = "CLIENTCONFIGVER=" + std::string(version);
    return CorvaTest::ByteBuilder().I32(static_cast<int32_t>(text.size())).Raw(text).bytes();
}

} // namespace TableTestRows
