#include "framework/serialization/DictionaryExWeaponSerialize.h"

#include <stdexcept>

#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/IData.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;
using Platform::Runtime::TypeInfo;

void DictionaryExWeaponSerialize::Register(const TypeInfo& rowType)
{
    auto& registry = Platform::Runtime::TypeRegistry::Instance();
    DataSerializeUtil::AddSerialize(registry.DictionaryOf(Platform::Runtime::TypeOf<int32_t>(), rowType),
                                    std::make_unique<DictionaryExWeaponSerialize>(rowType));
}

// The entry's key is the dictionary type, but the weapon table's code hands single rows; a whole
// dictionary has no layout of its own in any stored form.
const IData& DictionaryExWeaponSerialize::RowOf(const Boxed& data) const
{
    if (!data.IsNull() && data.Type()->IsDictionary())
    {
        throw std::invalid_argument("DictionaryExWeaponSerialize converts single " + m_Row.FullName() +
                                    " rows; a dictionary of rows has no stored form");
    }
    const IData* row = data.Type() == &m_Row ? AsDataRow(data) : nullptr;
    if (row == nullptr)
    {
        throw Platform::Runtime::BoxedCastError("DictionaryExWeaponSerialize serves " + m_Row.FullName());
    }
    return *row;
}

Boxed DictionaryExWeaponSerialize::NewRow() const
{
    return m_Row.CreateInstance();
}

void DictionaryExWeaponSerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    RowOf(data).ToXml(xml);
}

Boxed DictionaryExWeaponSerialize::FromXml(pugi::xml_node xml) const
{
    Boxed row = NewRow();
    AsDataRow(row)->FromXml(xml);
    return row;
}

void DictionaryExWeaponSerialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    RowOf(data).ToBinary(bw);
}

Boxed DictionaryExWeaponSerialize::FromBinary(BinaryReader& br) const
{
    Boxed row = NewRow();
    AsDataRow(row)->FromBinary(br);
    return row;
}

std::string DictionaryExWeaponSerialize::ToString(const Boxed& data) const
{
    return RowOf(data).ToString();
}

Boxed DictionaryExWeaponSerialize::FromString(std::string_view text) const
{
    Boxed row = NewRow();
    AsDataRow(row)->FromString(text);
    return row;
}

void DictionaryExWeaponSerialize::ToBinaryEx(const Boxed& data,
                                             std::optional<std::vector<uint8_t>>& datas) const
{
    BinaryExData columns;
    RowOf(data).ToBinaryEx(columns);
    datas = BinaryExDataToBytes(columns);
}

Boxed DictionaryExWeaponSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    const BinaryExData columns = BinaryExDataFromBytes(datas);
    Boxed row = NewRow();
    AsDataRow(row)->FromBinaryEx(columns);
    return row;
}

} // namespace CorvaFramework
