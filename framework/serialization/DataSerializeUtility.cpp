#include "framework/serialization/DataSerializeUtility.h"

#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>

#include "framework/log/CDebug.h"
#include "framework/serialization/BuiltinSerializers.h"
#include "framework/serialization/DataSerializeTypes.h"
#include "framework/serialization/IData.h"
#include "framework/serialization/RuntimeValueTypes.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/engine/EngineLog.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeRegistry;

namespace
{

constexpr std::string_view kRealTypeKey = "BinaryEx_RealType";

struct Registry
{
    std::shared_mutex lock;
    std::unordered_map<const TypeInfo*, std::unique_ptr<IDataSerialize>> entries;
};

Registry& Serializers()
{
    static Registry registry;
    return registry;
}

void Insert(const TypeInfo& t, std::unique_ptr<IDataSerialize> serialize)
{
    Registry& registry = Serializers();
    std::unique_lock lock(registry.lock);
    if (!registry.entries.emplace(&t, std::move(serialize)).second)
    {
        throw std::logic_error("a serializer is registered already for " + t.FullName());
    }
}

void LogReadError(const TypeInfo& t, const std::exception& e)
{
    CDebug::LogError("{0} : {1}", t.Name(), std::string(e.what()));
}

// A serializer answers a value of its own type, except the one of any enumeration, whose text names
// the type. A stored value of another type than the one read is a format error, not a value.
Boxed Checked(const TypeInfo& t, Boxed value)
{
    const TypeInfo* type = value.Type();
    if (type == nullptr || type == &t || type->IsAssignableTo(t) ||
        (t.IsNullable() && t.ElementType() == type) ||
        (&t == &DataSerializeTypes::AnyEnum() && type->IsEnum()))
    {
        return value;
    }
    throw std::invalid_argument("the stored value is a " + type->FullName() + ", not a " + t.FullName());
}

void LogUnknownType(std::string_view name)
{
    Platform::Engine::EngineLog::LogError("type " + std::string(name) + "  not exist!");
}

// A new row of the type, through its registered constructor.
Boxed NewRow(const TypeInfo& t)
{
    return t.CreateInstance();
}

IData& RowOf(Boxed& row)
{
    IData* data = AsDataRow(row);
    if (data == nullptr)
    {
        throw std::logic_error(row.Type()->FullName() + " is not a row");
    }
    return *data;
}

// A value of `type`, read by a new row of it or by its serializer; none (logged) when it has neither.
template <class ReadRow, class ReadValue>
std::optional<Boxed> ReadAs(const TypeInfo& type, ReadRow&& readRow, ReadValue&& readValue)
{
    if (IsDataRowType(type))
    {
        Boxed row = NewRow(type);
        readRow(RowOf(row));
        return row;
    }
    if (const IDataSerialize* serialize = DataSerializeUtil::CheckSerialize(type))
    {
        return Checked(type, readValue(*serialize));
    }
    return std::nullopt;
}

const std::string& ItemAt(const std::vector<std::string>& datas, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= datas.size())
    {
        throw std::out_of_range("item " + std::to_string(index) + " is outside the " +
                                std::to_string(datas.size()) + " items");
    }
    return datas[static_cast<size_t>(index)];
}

// The announcing item of the string data: only a text that reads as the boolean false means no value.
bool AnnouncesValue(std::string_view item)
{
    bool value = false;
    return !Platform::Runtime::TryParse(item, value) || value;
}

} // namespace

// ---- Registry --------------------------------------------------------------------------------

// Stands in for the conversion helpers' type lookup: a name read from a file resolves only to a type
// that the registry lists.
const TypeInfo* DataSerializeUtil::GetType(std::string_view name)
{
    return TypeRegistry::Instance().Find(name);
}

// Stands in for the conversion helpers' default of a type.
Boxed DataSerializeUtil::GetDefault(const TypeInfo& t)
{
    return t.CreateDefault();
}

// A stored type name: an empty one keeps `type`, a known one replaces it; an unknown one is logged and
// answers false.
bool DataSerializeUtil::StoredType(std::string_view name, const TypeInfo*& type)
{
    if (name.empty())
    {
        return true;
    }
    const TypeInfo* named = GetType(name);
    if (named == nullptr)
    {
        LogUnknownType(name);
        return false;
    }
    type = named;
    return true;
}

void DataSerializeUtil::Ready()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       DataSerializeTypes::Register();
                       RuntimeValueTypes::Register();
                       AddBuiltinSerializers(&Insert);
                   });
}

void DataSerializeUtil::AddSerialize(const TypeInfo& t, std::unique_ptr<IDataSerialize> serialize)
{
    Ready();
    Insert(t, std::move(serialize));
}

const IDataSerialize* DataSerializeUtil::GetSerialize(const TypeInfo& t)
{
    Ready();
    Registry& registry = Serializers();
    std::shared_lock lock(registry.lock);
    auto found = registry.entries.find(&t);
    if (found == registry.entries.end() && t.IsEnum())
    {
        found = registry.entries.find(&DataSerializeTypes::AnyEnum());
    }
    return found != registry.entries.end() ? found->second.get() : nullptr;
}

const IDataSerialize* DataSerializeUtil::CheckSerialize(const TypeInfo& t)
{
    const IDataSerialize* serialize = GetSerialize(t);
    if (serialize == nullptr)
    {
        CDebug::LogError("Type {0} has no serialize", t.FullName());
    }
    return serialize;
}

// ---- XML -------------------------------------------------------------------------------------

void DataSerializeUtil::ToXml(const Boxed& data, pugi::xml_node xml, std::string_view realType)
{
    Ready();
    if (data.IsNull())
    {
        return;
    }
    if (!realType.empty())
    {
        XmlIOUtility::Write(xml, realType, data.Type()->FullName());
    }
    if (const IData* row = AsDataRow(data))
    {
        row->ToXml(xml);
    }
    else if (const IDataSerialize* serialize = CheckSerialize(*data.Type()))
    {
        serialize->ToXml(data, xml);
    }
}

Boxed DataSerializeUtil::FromXml(const TypeInfo& t, pugi::xml_node xml, std::string_view realType)
{
    Ready();
    if (!xml)
    {
        return Boxed();
    }
    const TypeInfo* type = &t;
    if (!realType.empty())
    {
        const std::optional<std::string> name = XmlIOUtility::ReadString(xml, realType);
        if (name && !name->empty())
        {
            type = GetType(*name);
            if (type == nullptr)
            {
                throw std::invalid_argument("type " + *name + "  not exist!");
            }
        }
    }
    const std::optional<Boxed> value = ReadAs(
        *type, [&](IData& row) { row.FromXml(xml); },
        [&](const IDataSerialize& s) { return s.FromXml(xml); });
    return value ? *value : GetDefault(*type);
}

// ---- Binary frame ----------------------------------------------------------------------------

void DataSerializeUtil::ToBinary(const Boxed& data, BinaryWriter& bw, std::string_view realType)
{
    Ready();
    if (data.IsNull())
    {
        bw.WriteByte(0);
        return;
    }
    bw.WriteByte(1);
    if (!realType.empty())
    {
        bw.WriteString(data.Type()->FullName());
    }
    if (const IData* row = AsDataRow(data))
    {
        row->ToBinary(bw);
    }
    else if (const IDataSerialize* serialize = CheckSerialize(*data.Type()))
    {
        serialize->ToBinary(data, bw);
    }
}

Boxed DataSerializeUtil::FromBinary(const TypeInfo& t, BinaryReader& br, std::string_view realType)
{
    Ready();
    const TypeInfo* type = &t;
    try
    {
        if (br.ReadByte() == 0)
        {
            return GetDefault(t);
        }
        if (!realType.empty() && !StoredType(br.ReadString(), type))
        {
            return GetDefault(t);
        }
        const std::optional<Boxed> value = ReadAs(
            *type, [&](IData& row) { row.FromBinary(br); },
            [&](const IDataSerialize& s) { return s.FromBinary(br); });
        return value ? *value : GetDefault(*type);
    }
    catch (const std::exception& e)
    {
        LogReadError(*type, e);
        return GetDefault(*type);
    }
}

// ---- String data -----------------------------------------------------------------------------

void DataSerializeUtil::ToStringData(const Boxed& data, std::vector<std::string>& datas,
                                     std::string_view realType)
{
    Ready();
    if (data.IsNull())
    {
        datas.emplace_back("false");
        return;
    }
    datas.emplace_back("true");
    if (!realType.empty())
    {
        datas.push_back(data.Type()->FullName());
    }
    if (const IData* row = AsDataRow(data))
    {
        datas.push_back(row->ToString());
    }
    else if (const IDataSerialize* serialize = CheckSerialize(*data.Type()))
    {
        datas.push_back(serialize->ToString(data));
    }
}

Boxed DataSerializeUtil::FromStringData(const TypeInfo& t, const std::vector<std::string>& datas,
                                        int32_t& index, std::string_view realType)
{
    Ready();
    const TypeInfo* type = &t;
    // `index` moves past each item once it has been read, so after an error it stands at the item
    // that failed.
    try
    {
        const bool present = AnnouncesValue(ItemAt(datas, index));
        ++index;
        if (!present)
        {
            return GetDefault(t);
        }
        if (!realType.empty())
        {
            const std::string& name = ItemAt(datas, index);
            ++index;
            if (!StoredType(name, type))
            {
                return GetDefault(t);
            }
        }
        const std::optional<Boxed> value = ReadAs(
            *type, [&](IData& row) { row.FromString(ItemAt(datas, index)); },
            [&](const IDataSerialize& s) { return s.FromString(ItemAt(datas, index)); });
        if (!value)
        {
            return GetDefault(*type);
        }
        ++index;
        return *value;
    }
    catch (const std::exception& e)
    {
        LogReadError(*type, e);
        return GetDefault(*type);
    }
}

// ---- Keyed byte form -------------------------------------------------------------------------

void DataSerializeUtil::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& bytes,
                                   std::string_view realType)
{
    Ready();
    bytes.reset();
    try
    {
        if (const IData* row = AsDataRow(data))
        {
            BinaryExData columns;
            if (!realType.empty())
            {
                columns.Set(std::string(kRealTypeKey),
                            StringParseUtility::GetUTF8StringBytes(data.Type()->FullName()));
            }
            row->ToBinaryEx(columns);
            bytes = BinaryExDataToBytes(columns);
            return;
        }
        BinaryWriter writer;
        ToBinary(data, writer, realType);
        bytes = writer.TakeBytes();
    }
    catch (const std::exception& e)
    {
        bytes.reset();
        CDebug::LogError(std::string(e.what()));
    }
}

Boxed DataSerializeUtil::FromBinaryEx(const TypeInfo& t, const std::vector<uint8_t>* datas,
                                      std::string_view realType)
{
    Ready();
    if (!IsDataRowType(t))
    {
        // Asked first, so a type without a serializer is reported whatever the bytes hold.
        CheckSerialize(t);
        if (datas == nullptr)
        {
            return GetDefault(t);
        }
        BinaryReader reader(*datas);
        return FromBinary(t, reader, realType);
    }
    const TypeInfo* type = &t;
    try
    {
        const BinaryExData columns = BinaryExDataFromBytes(datas);
        if (!realType.empty())
        {
            const std::vector<uint8_t>* stored = columns.Find(std::string(kRealTypeKey));
            if (stored == nullptr)
            {
                throw std::invalid_argument("the bytes hold no entry " + std::string(kRealTypeKey));
            }
            if (!StoredType(StringParseUtility::GetUTF8String(*stored), type))
            {
                return GetDefault(t);
            }
        }
        Boxed row = NewRow(*type);
        RowOf(row).FromBinaryEx(columns);
        return row;
    }
    catch (const std::exception& e)
    {
        LogReadError(*type, e);
        return GetDefault(*type);
    }
}

} // namespace CorvaFramework
