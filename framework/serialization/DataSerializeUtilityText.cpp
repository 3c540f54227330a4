// The comma-list text form of values: splitting, booleans, and values to and from text.
#include <stdexcept>
#include <type_traits>

#include "framework/serialization/CommaList.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/EnumValueText.h"
#include "framework/serialization/IData.h"
#include "framework/serialization/RuntimeValueTypes.h"
#include "framework/serialization/StringParseUtility.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;
using Platform::Runtime::BoxedList;
using Platform::Runtime::FormatException;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;
using Platform::Runtime::TypeRegistry;

namespace
{

bool ParseInt32(std::string_view text, int32_t& value)
{
    int64_t wide = 0;
    if (Platform::Runtime::ReadInteger(text, INT32_MIN, INT32_MAX, wide) !=
        Platform::Runtime::ParseResult::Ok)
    {
        return false;
    }
    value = static_cast<int32_t>(wide);
    return true;
}

std::string Wrapped(std::string text)
{
    return text.find(',') != std::string::npos ? "(" + text + ")" : text;
}

// Calls `f` with the type tag of the C++ type of a primitive kind other than Boolean.
template <class F> auto WithPrimitiveType(TypeKind kind, F&& f)
{
    switch (kind)
    {
    case TypeKind::Char:
        return f(std::type_identity<char16_t>{});
    case TypeKind::SByte:
        return f(std::type_identity<int8_t>{});
    case TypeKind::Byte:
        return f(std::type_identity<uint8_t>{});
    case TypeKind::Int16:
        return f(std::type_identity<int16_t>{});
    case TypeKind::UInt16:
        return f(std::type_identity<uint16_t>{});
    case TypeKind::Int32:
        return f(std::type_identity<int32_t>{});
    case TypeKind::UInt32:
        return f(std::type_identity<uint32_t>{});
    case TypeKind::Int64:
        return f(std::type_identity<int64_t>{});
    case TypeKind::UInt64:
        return f(std::type_identity<uint64_t>{});
    case TypeKind::Single:
        return f(std::type_identity<float>{});
    case TypeKind::Double:
        return f(std::type_identity<double>{});
    default:
        throw std::logic_error("not a primitive kind");
    }
}

// The plain text of a primitive or a text.
std::string PlainText(const Boxed& value)
{
    const TypeKind kind = value.Type()->Kind();
    if (kind == TypeKind::String)
    {
        return *value.AsString();
    }
    if (kind == TypeKind::Boolean)
    {
        return Platform::Runtime::ToString(value.Get<bool>());
    }
    return WithPrimitiveType(kind,
                             [&value](auto tag)
                             {
                                 using T = typename decltype(tag)::type;
                                 if constexpr (std::is_same_v<T, char16_t>)
                                 {
                                     return StringParseDetail::CharToString(value.Get<T>());
                                 }
                                 else
                                 {
                                     return Platform::Runtime::ToString(value.Get<T>());
                                 }
                             });
}

Boxed ParsePrimitive(TypeKind kind, std::string_view text)
{
    return WithPrimitiveType(kind,
                             [text](auto tag)
                             {
                                 using T = typename decltype(tag)::type;
                                 if constexpr (std::is_same_v<T, char16_t>)
                                 {
                                     return Boxed(StringParseDetail::ParseChar(text));
                                 }
                                 else
                                 {
                                     return Boxed(Platform::Runtime::Parse<T>(text));
                                 }
                             });
}

[[noreturn]] void CannotChange(std::string_view text, const TypeInfo& t)
{
    throw std::invalid_argument("text " + std::string(text) + " can not change to " + t.FullName());
}

[[noreturn]] void CannotRead(const TypeInfo& t)
{
    throw std::invalid_argument("type " + t.FullName() + " can not from text");
}

// The key's text, ",", the value's text, each wrapped when it holds a comma.
std::string PairText(const Boxed& key, const Boxed& value)
{
    return Wrapped(DataSerializeUtil::ToString(key)) + "," + Wrapped(DataSerializeUtil::ToString(value));
}

Boxed PairFromString(const TypeInfo& t, std::string_view text)
{
    const std::vector<std::string> items = DataSerializeUtil::Split(text);
    if (items.size() != 2)
    {
        CannotChange(text, t);
    }
    return RuntimeValueTypes::MakePair(
        t, DataSerializeUtil::FromString(RuntimeValueTypes::PairKeyType(t), items[0]),
        DataSerializeUtil::FromString(RuntimeValueTypes::PairValueType(t), items[1]));
}

Boxed ArrayFromString(const TypeInfo& t, std::string_view text)
{
    const TypeInfo& element = *t.ElementType();
    const std::vector<std::string> items = DataSerializeUtil::Split(text);
    if (element.Kind() == TypeKind::Byte)
    {
        std::vector<uint8_t> bytes;
        bytes.reserve(items.size());
        for (const std::string& item : items)
        {
            bytes.push_back(DataSerializeUtil::FromString(element, item).Get<uint8_t>());
        }
        return Boxed::Bytes(std::move(bytes));
    }
    std::vector<Boxed> values;
    values.reserve(items.size());
    for (const std::string& item : items)
    {
        values.push_back(DataSerializeUtil::FromString(element, item));
    }
    return Boxed::List(std::make_shared<BoxedList>(t, std::move(values)));
}

Boxed DictionaryFromString(const TypeInfo& t, std::string_view text)
{
    auto dictionary = BoxedDictionary::Create(t);
    for (const std::string& item : DataSerializeUtil::Split(text))
    {
        const std::vector<std::string> parts = DataSerializeUtil::Split(item);
        if (parts.size() != 2)
        {
            CannotChange(text, t);
        }
        dictionary->Add(DataSerializeUtil::FromString(*t.KeyType(), parts[0]),
                        DataSerializeUtil::FromString(*t.ValueType(), parts[1]));
    }
    return Boxed::Dictionary(dictionary);
}

} // namespace

std::vector<std::string> DataSerializeUtil::Split(std::string_view text)
{
    std::vector<std::string> items;
    std::string withoutReturns;
    CommaList::EachItem(text, withoutReturns,
                        [&](std::string_view item)
                        {
                            items.emplace_back(item);
                            return true;
                        });
    return items;
}

std::string DataSerializeUtil::TrimItem(std::string_view item)
{
    return std::string(CommaList::Trimmed(item));
}

bool DataSerializeUtil::TryBoolParse(std::string_view text, bool& result)
{
    int32_t number = 0;
    if (ParseInt32(text, number))
    {
        result = number != 0;
        return true;
    }
    if (Platform::Runtime::ReadBoolean(text, result))
    {
        return true;
    }
    result = false;
    return false;
}

bool DataSerializeUtil::BoolParse(std::string_view text)
{
    bool result = false;
    if (!TryBoolParse(text, result))
    {
        throw FormatException("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
    }
    return result;
}

std::string DataSerializeUtil::ToString(const Boxed& data, std::string_view realType)
{
    Ready();
    if (data.IsNull())
    {
        return {};
    }
    const TypeInfo& t = *data.Type();
    if (t.IsPrimitive() || t.IsString())
    {
        return PlainText(data);
    }
    if (t.IsEnum())
    {
        return EnumValueText::Number(t, *data.AsEnum());
    }
    const auto join = [](const auto& items, const auto& textOf)
    {
        std::string text;
        bool first = true;
        for (const auto& item : items)
        {
            if (!first)
            {
                text += ',';
            }
            first = false;
            text += Wrapped(textOf(item));
        }
        return text;
    };
    if (const std::vector<uint8_t>* bytes = data.AsBytes())
    {
        return join(*bytes, [](uint8_t b) { return Platform::Runtime::ToString(b); });
    }
    if (const auto list = data.AsList())
    {
        return join(list->Items(), [](const Boxed& item) { return ToString(item); });
    }
    if (&t == &RuntimeValueTypes::BitArrayType())
    {
        const auto* bits = static_cast<const BitArray*>(data.Address());
        return join(bits->Bits(), [](bool bit) { return Platform::Runtime::ToString(bit); });
    }
    // A dictionary's elements are its key/value pairs.
    if (const auto dictionary = data.AsDictionary())
    {
        return join(dictionary->Entries(),
                    [](const std::pair<Boxed, Boxed>& entry) { return PairText(entry.first, entry.second); });
    }
    if (RuntimeValueTypes::IsKeyValuePair(t))
    {
        return PairText(RuntimeValueTypes::PairKey(data), RuntimeValueTypes::PairValue(data));
    }
    std::string text = realType.empty() ? std::string() : t.FullName() + ",";
    if (const IData* row = AsDataRow(data))
    {
        return text + row->ToString();
    }
    if (const IDataSerialize* serialize = GetSerialize(t))
    {
        return text + serialize->ToString(data);
    }
    return text + data.ToString();
}

Boxed DataSerializeUtil::FromString(const TypeInfo& t, std::optional<std::string_view> text,
                                    std::string_view realType)
{
    Ready();
    if (!text || text->empty())
    {
        return GetDefault(t);
    }
    std::string_view s = *text;
    if (t.Kind() == TypeKind::Boolean)
    {
        return Boxed(BoolParse(s));
    }
    if (t.IsPrimitive())
    {
        return ParsePrimitive(t.Kind(), s);
    }
    if (t.IsString())
    {
        return Boxed(std::string(s));
    }
    if (t.IsEnum())
    {
        return Boxed::Enum(t, EnumValueText::Parse(t, s));
    }
    if (&t == &RuntimeValueTypes::BitArrayType())
    {
        const Boxed bytes = ArrayFromString(Platform::Runtime::TypeOf<std::vector<uint8_t>>(), s);
        return Boxed::Object(t, std::make_shared<BitArray>(BitArray::FromBytes(*bytes.AsBytes())));
    }
    if (t.IsArray())
    {
        return ArrayFromString(t, s);
    }
    if (t.IsDictionary())
    {
        return DictionaryFromString(t, s);
    }
    if (t.IsList())
    {
        CannotRead(t);
    }
    if (RuntimeValueTypes::IsKeyValuePair(t))
    {
        return PairFromString(t, s);
    }
    const TypeInfo* type = &t;
    if (!realType.empty() && s.find(',') != std::string_view::npos)
    {
        const std::string name(s.substr(0, s.find(',')));
        type = GetType(name);
        if (type == nullptr)
        {
            throw std::invalid_argument("type " + name + "  not exist!");
        }
        s = s.substr(s.find(',') + 1);
    }
    if (IsDataRowType(*type))
    {
        Boxed row = type->CreateInstance();
        AsDataRow(row)->FromString(s);
        return row;
    }
    if (const IDataSerialize* serialize = GetSerialize(*type))
    {
        return serialize->FromString(s);
    }
    CannotRead(*type);
}

Boxed DataSerializeUtil::FromStringOr(const TypeInfo& t, std::optional<std::string_view> text,
                                      const Boxed& defaultValue)
{
    try
    {
        return FromString(t, text, std::string_view());
    }
    catch (const std::exception&)
    {
        return defaultValue;
    }
}

} // namespace CorvaFramework
