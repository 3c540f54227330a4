/*
 * Ties the row interface to the type registry and turns a row's column blocks into bytes and back.
 * Rows are recognised by their registry entry, and AsDataRow uses that entry to reach the
 * interface inside a box. The column functions go through a boxed dictionary whose exact type is
 * checked again on reading.
 */
#include "framework/serialization/IData.h"

#include <stdexcept>
#include <utility>

#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/SerializeUtility.h"
#include "platform/runtime/BoxedDictionary.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;
using Platform::Runtime::DefineClass;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;
using Platform::Runtime::TypeOf;
using Platform::Runtime::TypeRegistry;

namespace
{

const TypeInfo& ColumnDictionaryType()
{
    TypeRegistry& registry = TypeRegistry::Instance();
    return registry.DictionaryOf(TypeOf<std::string>(), registry.ArrayOf(TypeOf<uint8_t>()));
}

} // namespace

const TypeInfo& DataRowInterface()
{
    static const TypeInfo& type = []() -> const TypeInfo&
    {
        // An entry that exists already is reused, so the interface is not registered a second
        // time; the static keeps the result after the first call.
        if (const TypeInfo* known = TypeRegistry::Instance().Find(typeid(IData)))
        {
            return *known;
        }
        return DefineClass<IData>("CorvaFramework.IData").Register();
    }();
    return type;
}

bool IsDataRowType(const TypeInfo& type)
{
    // The interface itself is excluded, as are assignable types of any kind other than a class
    // record.
    return &type != &DataRowInterface() && type.IsAssignableTo(DataRowInterface()) &&
           type.Kind() == TypeKind::ClassRecord;
}

const IData* AsDataRow(const Boxed& value)
{
    if (value.IsNull() || !IsDataRowType(*value.Type()))
    {
        return nullptr;
    }
    // The IData part need not lie at the start of a row object, so the address is converted
    // through the registry before the cast.
    return static_cast<const IData*>(value.Type()->UpcastTo(value.Address(), DataRowInterface()));
}

IData* AsDataRow(Boxed& value)
{
    // std::as_const selects the const overload; without it this function would call itself without
    // end.
    return const_cast<IData*>(AsDataRow(std::as_const(value)));
}

std::optional<std::vector<uint8_t>> BinaryExDataToBytes(const BinaryExData& columns)
{
    auto dictionary = BoxedDictionary::Create(ColumnDictionaryType());
    for (const auto& [key, bytes] : columns)
    {
        dictionary->Add(Boxed(key), Boxed::Bytes(bytes));
    }
    return SerializeUtility::SerializeObjectToBytes(Boxed::Dictionary(dictionary));
}

BinaryExData BinaryExDataFromBytes(const std::vector<uint8_t>* bytes)
{
    const auto dictionary = BinaryExRecords::ObjectOf(bytes).AsDictionary();
    // Types are compared by address, so a dictionary with other key or value types is refused even
    // when it is empty.
    if (!dictionary || &dictionary->Type() != &ColumnDictionaryType())
    {
        throw std::invalid_argument("the bytes do not hold a dictionary of column blocks");
    }
    BinaryExData columns;
    for (const auto& [key, bytes] : dictionary->Entries())
    {
        const std::vector<uint8_t>* block = bytes.AsBytes();
        columns.Add(key.Get<std::string>(), block != nullptr ? *block : std::vector<uint8_t>());
    }
    return columns;
}

} // namespace CorvaFramework
