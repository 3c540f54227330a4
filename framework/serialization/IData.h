#pragma once

// The row contract as the serialisation hub sees it: every table row, and every nested record of a
// row, implements IData and is registered with DefineDataRow, so that the hub can tell a row from
// other values and reach the interface inside a boxed row. Errors inside the operations are
// exceptions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "platform/runtime/OrderedDictionary.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CorvaFramework
{

// The keyed byte form of a row: one byte block per column, under the column's name.
using BinaryExData = Platform::Runtime::OrderedDictionary<std::string, std::vector<uint8_t>>;

class IData
{
public:
    virtual ~IData() = default;

    virtual void ToXml(pugi::xml_node xml) const = 0;
    virtual void FromXml(pugi::xml_node xml) = 0;
    virtual void ToBinary(BinaryWriter& bw) const = 0;
    virtual void FromBinary(BinaryReader& br) = 0;
    virtual void ToBinaryEx(BinaryExData& datas) const = 0;
    virtual void FromBinaryEx(const BinaryExData& datas) = 0;
    // Reads the one-line text form; answers the number of columns (the hub ignores it).
    virtual int32_t FromString(std::string_view text) = 0;
    // The one-line text form.
    virtual std::string ToString() const = 0;

protected:
    IData() = default;
    IData(const IData&) = default;
    IData& operator=(const IData&) = default;
};

// The registry's entry of the interface, the base of every row class's entry.
const Platform::Runtime::TypeInfo& DataRowInterface();

// A row class's registration: DefineDataRow<Weapon>("CorvaFramework.Weapon").Field(...)...Register().
template <class Row> Platform::Runtime::RecordBuilder<Row> DefineDataRow(std::string fullName)
{
    static_assert(std::is_base_of_v<IData, Row> && std::is_default_constructible_v<Row>);
    DataRowInterface();
    auto builder = Platform::Runtime::DefineClass<Row>(std::move(fullName));
    builder.template Base<IData>().Interface("CorvaFramework.IData");
    return builder;
}

// Whether values of the type are rows.
bool IsDataRowType(const Platform::Runtime::TypeInfo& type);
// The interface of a boxed row, or null for any other value.
const IData* AsDataRow(const Platform::Runtime::Boxed& value);
IData* AsDataRow(Platform::Runtime::Boxed& value);

// The columns as the object-graph bytes of a dictionary from text to byte array (none when the writer
// fails; it logs why), and back: raises for none and for bytes that hold no such dictionary (a null
// block reads as empty).
std::optional<std::vector<uint8_t>> BinaryExDataToBytes(const BinaryExData& columns);
BinaryExData BinaryExDataFromBytes(const std::vector<uint8_t>* bytes);

} // namespace CorvaFramework
