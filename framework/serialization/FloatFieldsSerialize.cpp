#include "framework/serialization/FloatFieldsSerialize.h"

#include <stdexcept>

#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework::FloatFields
{

using Platform::Runtime::Boxed;

void ToXml(std::span<const float> values, std::span<const char* const> names, pugi::xml_node xml)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        XmlIOUtility::Write(xml, names[i], values[i]);
    }
}

void FromXml(std::span<float> values, std::span<const char* const> names, pugi::xml_node xml)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        values[i] = XmlIOUtility::ReadSingle(xml, names[i], 0.0f);
    }
}

void ToBinary(std::span<const float> values, BinaryWriter& bw)
{
    for (const float value : values)
    {
        bw.WriteSingle(value);
    }
}

void FromBinary(std::span<float> values, BinaryReader& br)
{
    for (float& value : values)
    {
        value = br.ReadSingle();
    }
}

std::string ToString(std::span<const float> values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i != 0)
        {
            text += ',';
        }
        Platform::Runtime::AppendNumber(text, values[i]);
    }
    return text;
}

void FromString(std::span<float> values, std::string_view text)
{
    const std::vector<std::string> items = DataSerializeUtil::Split(text);
    for (size_t i = 0; i < values.size(); ++i)
    {
        values[i] = StringParseUtility::FloatParseListString(items, static_cast<int32_t>(i), 0.0f);
    }
}

std::optional<std::vector<uint8_t>> ToBinaryEx(std::span<const float> values)
{
    switch (values.size())
    {
    case 2:
    {
        auto record = std::make_shared<CVector2>();
        record->Key = values[0];
        record->Value = values[1];
        return BinaryExRecords::ToBytes(Boxed::From(record));
    }
    case 3:
    {
        auto record = std::make_shared<CVector3>();
        record->Value1 = values[0];
        record->Value2 = values[1];
        record->Value3 = values[2];
        return BinaryExRecords::ToBytes(Boxed::From(record));
    }
    case 4:
    {
        auto record = std::make_shared<CVector4>();
        record->Value1 = values[0];
        record->Value2 = values[1];
        record->Value3 = values[2];
        record->Value4 = values[3];
        return BinaryExRecords::ToBytes(Boxed::From(record));
    }
    default:
        throw std::logic_error("no wrapper record of that many floats");
    }
}

void FromBinaryEx(std::span<float> values, const std::vector<uint8_t>* datas)
{
    switch (values.size())
    {
    case 2:
    {
        const auto record = BinaryExRecords::FromBytes<CVector2>(datas);
        values[0] = record->Key;
        values[1] = record->Value;
        break;
    }
    case 3:
    {
        const auto record = BinaryExRecords::FromBytes<CVector3>(datas);
        values[0] = record->Value1;
        values[1] = record->Value2;
        values[2] = record->Value3;
        break;
    }
    case 4:
    {
        const auto record = BinaryExRecords::FromBytes<CVector4>(datas);
        values[0] = record->Value1;
        values[1] = record->Value2;
        values[2] = record->Value3;
        values[3] = record->Value4;
        break;
    }
    default:
        throw std::logic_error("no wrapper record of that many floats");
    }
}

} // namespace CorvaFramework::FloatFields
