#pragma once
// The row engine: one rule per column kind and form, which the generated rows call column by column
// with the field itself, so a cell goes straight from the file into its field. Kinds:
//   scalars      the integers of every width, float, bool, string;
//   enumerations generated enum classes with a member table (EnumMembers<E>);
//   values       colours, vectors, quaternions, curves and optional values, which the serialisation
//                hub converts (called with the field's static type);
//   arrays       of scalars, and of records (generated classes implementing IData).
// Forms: XML (attributes, or child elements for arrays), binary (little-endian, 7-bit length-prefixed
// UTF-8), keyed bytes (one entry per column under its name) and the comma-list text line.
//
// Readers of the binary and keyed forms raise on data that ends inside a value, and check every count
// against what remains before anything is allocated. The XML and text readers never raise but for an
// enumeration name that is no member (XML) and a record's own failure.

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/IData.h"
#include "framework/serialization/IDataSerialize.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework::Columns
{

// ---- Kinds ------------------------------------------------------------------------------------------

template <class T>
concept Integer = Platform::Runtime::Integer<T>;
template <class T>
concept Scalar = Integer<T> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                 std::is_same_v<T, std::string>;

// A generated enumeration's members in declaration order; the generator specialises it.
template <class E> struct EnumMembers;
template <class E>
concept Enum = std::is_enum_v<E> && requires { EnumMembers<E>::members; };

// A generated record (or row): a class implementing IData.
template <class R>
concept Record = std::is_base_of_v<IData, R>;
template <class T> struct IsRecordArray : std::false_type
{
};
template <Record R> struct IsRecordArray<std::vector<std::shared_ptr<R>>> : std::true_type
{
};
template <class T> struct IsScalarArray : std::false_type
{
};
template <Scalar T> struct IsScalarArray<std::vector<T>> : std::true_type
{
};
// Everything else is a value the hub converts.
template <class T>
concept HubValue = !Scalar<T> && !Enum<T> && !IsRecordArray<T>::value && !IsScalarArray<T>::value;

// ---- Shared pieces ----------------------------------------------------------------------------------

// A row element being read column by column. Files list a row's attributes in column order, so each
// lookup first tries the attribute after the last one found.
class XmlRow
{
public:
    explicit XmlRow(pugi::xml_node element) : m_Element(element), m_Next(element.first_attribute()) {}
    pugi::xml_node Element() const { return m_Element; }
    // `name` is a literal: its text ends with a NUL.
    pugi::xml_attribute Attribute(std::string_view name)
    {
        pugi::xml_attribute found = m_Next;
        if (!found || !Named(found.name(), name))
            found = m_Element.attribute(name.data());
        if (found)
            m_Next = found.next_attribute();
        return found;
    }

private:
    // Compared byte by byte up to the literal's NUL, which the compiler unrolls for a literal.
    static bool Named(const char* actual, std::string_view name)
    {
        for (size_t i = 0; i < name.size(); ++i)
        {
            if (actual[i] != name[i])
            {
                return false;
            }
        }
        return actual[name.size()] == '\0';
    }

    pugi::xml_node m_Element;
    pugi::xml_attribute m_Next;
};

// The located text of an XML value: an attribute, or for "" the element's text and for "+Child" the
// first such child's text (which `scratch` then holds). None when missing.
std::optional<std::string_view> XmlElementText(pugi::xml_node element, const char* name, std::string& scratch);
inline std::optional<std::string_view> XmlText(XmlRow& row, std::string_view name, std::string& scratch)
{
    if (name.empty() || name[0] == '+')
        return XmlElementText(row.Element(), name.data(), scratch);
    const pugi::xml_attribute attribute = row.Attribute(name);
    if (!attribute)
        return std::nullopt;
    return std::string_view(attribute.value());
}
void XmlWrite(pugi::xml_node element, const char* name, std::string_view text);
// The entry under the name, or null.
inline const std::vector<uint8_t>* Entry(const BinaryExData& datas, const char* name)
{
    return datas.Find(std::string(name));
}
// Raises EndOfStreamError when the entry holds fewer than `width` bytes.
void CheckWidth(const std::vector<uint8_t>& entry, size_t width, const char* name);
// A count read from a file, checked against the `available` units left when each entry takes at least
// `smallest`; raises for a negative count or one that cannot fit.
size_t CheckedCount(int64_t count, size_t available, size_t smallest, const char* name);
// "(" + text + ")".
void AppendWrapped(std::string& line, std::string_view text);
// The item of a text line split again into its pieces.
std::vector<std::string> Pieces(const std::string& item);
[[noreturn]] void ThrowNoMember(std::string_view enumName, std::string_view text);

// ---- Scalars ----------------------------------------------------------------------------------------

template <Scalar T> void AppendText(std::string& line, const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        AppendWrapped(line, value);
    else if constexpr (std::is_same_v<T, bool>)
        line += value ? "True" : "False";
    else if constexpr (std::is_same_v<T, float>)
        Platform::Runtime::AppendNumber(line, value);
    else if constexpr (std::is_signed_v<T>)
        Platform::Runtime::AppendInteger(line, static_cast<int64_t>(value), sizeof(T));
    else
        Platform::Runtime::AppendInteger(line, static_cast<uint64_t>(value), sizeof(T));
}

// Plain digits (after a "-" for a signed type) that cannot overflow: the form files hold, read without
// the full parse, which answers the same for them.
template <Integer T> bool PlainDigits(std::string_view text, T& value)
{
    size_t i = 0;
    bool negative = false;
    if constexpr (std::is_signed_v<T>)
    {
        negative = !text.empty() && text[0] == '-';
        i = negative ? 1 : 0;
    }
    if (i >= text.size() || text.size() - i > static_cast<size_t>(std::numeric_limits<T>::digits10))
        return false;
    uint64_t digits = 0;
    for (; i < text.size(); ++i)
    {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit > 9)
            return false;
        digits = digits * 10 + digit;
    }
    value = negative ? static_cast<T>(-static_cast<int64_t>(digits)) : static_cast<T>(digits);
    return true;
}

// The same over a NUL-terminated text (an attribute's value), without measuring it first.
template <Integer T> bool PlainDigits(const char* text, T& value)
{
    bool negative = false;
    if constexpr (std::is_signed_v<T>)
    {
        negative = *text == '-';
        text += negative ? 1 : 0;
    }
    uint64_t digits = 0;
    int count = 0;
    for (; *text != '\0'; ++text, ++count)
    {
        const unsigned digit = static_cast<unsigned char>(*text) - unsigned{'0'};
        if (digit > 9 || count == std::numeric_limits<T>::digits10)
            return false;
        digits = digits * 10 + digit;
    }
    if (count == 0)
        return false;
    value = negative ? static_cast<T>(-static_cast<int64_t>(digits)) : static_cast<T>(digits);
    return true;
}

// A scalar from text: the parse of its type, or `fallback` when it does not read.
template <Scalar T> T ParseOr(std::string_view text, const T& fallback)
{
    if constexpr (std::is_same_v<T, std::string>)
        return std::string(text);
    else if constexpr (std::is_same_v<T, bool>)
    {
        bool value = false;
        return DataSerializeUtil::TryBoolParse(text, value) ? value : fallback;
    }
    else
    {
        T value{};
        if constexpr (Integer<T>)
            if (PlainDigits(text, value))
                return value;
        return Platform::Runtime::TryParse(text, value) ? value : fallback;
    }
}

template <Scalar T> void WriteXml(pugi::xml_node element, const char* name, const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        XmlWrite(element, name, value);
    else
    {
        std::string text;
        AppendText(text, value);
        XmlWrite(element, name, text);
    }
}

// A missing value, or a number that does not read, gives the default.
template <Scalar T> void ReadXml(XmlRow& row, std::string_view name, T& field, const T& fallback)
{
    if (!name.empty() && name[0] != '+')
    {
        // An attribute's value straight into the field.
        const pugi::xml_attribute attribute = row.Attribute(name);
        if (!attribute)
        {
            field = fallback;
            return;
        }
        const char* value = attribute.value();
        if constexpr (std::is_same_v<T, std::string>)
            field.assign(value);
        else
        {
            if constexpr (Integer<T>)
                if (PlainDigits(value, field))
                    return;
            field = ParseOr(std::string_view(value), fallback);
        }
        return;
    }
    std::string scratch;
    const std::optional<std::string_view> text = XmlText(row, name, scratch);
    field = text ? ParseOr(*text, fallback) : fallback;
}

template <Scalar T> void WriteBinary(BinaryWriter& writer, const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        writer.WriteString(value.empty() ? std::string_view(" ") : std::string_view(value));
    else if constexpr (std::is_same_v<T, bool>)
        writer.WriteBoolean(value);
    else if constexpr (std::is_same_v<T, float>)
        writer.WriteSingle(value);
    else if constexpr (sizeof(T) == 1)
        writer.WriteByte(static_cast<uint8_t>(value));
    else
    {
        using U = std::make_unsigned_t<T>;
        uint8_t bytes[sizeof(T)];
        const U bits = static_cast<U>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
        writer.WriteBytes(bytes);
    }
}

template <Scalar T> void ReadBinary(BinaryReader& reader, T& field)
{
    if constexpr (std::is_same_v<T, std::string>)
        reader.ReadString(field);
    else if constexpr (std::is_same_v<T, bool>)
        field = reader.ReadBoolean();
    else if constexpr (std::is_same_v<T, float>)
        field = reader.ReadSingle();
    else if constexpr (std::is_same_v<T, uint8_t>)
        field = reader.ReadByte();
    else if constexpr (std::is_same_v<T, int8_t>)
        field = reader.ReadSByte();
    else if constexpr (std::is_same_v<T, int16_t>)
        field = reader.ReadInt16();
    else if constexpr (std::is_same_v<T, uint16_t>)
        field = reader.ReadUInt16();
    else if constexpr (std::is_same_v<T, int32_t>)
        field = reader.ReadInt32();
    else if constexpr (std::is_same_v<T, uint32_t>)
        field = reader.ReadUInt32();
    else if constexpr (std::is_same_v<T, int64_t>)
        field = reader.ReadInt64();
    else
        field = reader.ReadUInt64();
}

// The keyed form of a scalar: its little-endian bytes, or a string's UTF-8 bytes alone.
template <Scalar T> std::vector<uint8_t> EntryBytes(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return std::vector<uint8_t>(value.begin(), value.end());
    else
    {
        BinaryWriter writer;
        WriteBinary(writer, value);
        return writer.TakeBytes();
    }
}

template <Scalar T> T FromEntryBytes(const std::vector<uint8_t>& entry, const char* name)
{
    if constexpr (std::is_same_v<T, std::string>)
        return std::string(entry.begin(), entry.end());
    else
    {
        CheckWidth(entry, sizeof(T), name);
        BinaryReader reader(entry);
        T value{};
        ReadBinary(reader, value);
        return value;
    }
}

template <Scalar T> void WriteEx(BinaryExData& datas, const char* name, const T& value)
{
    datas.Set(std::string(name), EntryBytes(value));
}

template <Scalar T> void ReadEx(const BinaryExData& datas, const char* name, T& field)
{
    if (const std::vector<uint8_t>* entry = Entry(datas, name))
        field = FromEntryBytes<T>(*entry, name);
}

template <Scalar T> void ReadText(const std::string& item, T& field)
{
    field = ParseOr(item, T{});
}

// What a text line without items does to a column: scalars are emptied, other kinds keep their value.
template <class T> void ResetText(T& field)
{
    if constexpr (Scalar<T>)
        field = T{};
}

// ---- Enumerations -----------------------------------------------------------------------------------

template <Enum E> const char* MemberName(E value)
{
    for (const auto& member : EnumMembers<E>::members)
        if (member.second == value)
            return member.first;
    return nullptr;
}

template <Enum E> bool MemberOf(std::string_view name, E& value)
{
    for (const auto& member : EnumMembers<E>::members)
        if (name == member.first)
        {
            value = member.second;
            return true;
        }
    return false;
}

// A member's name, or the number of a value that is no member.
template <Enum E> void AppendText(std::string& line, E value)
{
    if (const char* name = MemberName(value))
        line += name;
    else
        Platform::Runtime::AppendInteger(line, static_cast<int64_t>(value), 4);
}

template <Enum E> void WriteXml(pugi::xml_node element, const char* name, E value)
{
    std::string text;
    AppendText(text, value);
    XmlWrite(element, name, text);
}

// A member's name or a decimal number; a missing value reads the default member, and without one (null),
// like any other text, fails the row.
template <Enum E> void ReadXml(XmlRow& row, std::string_view name, E& field, const E* fallback)
{
    std::string scratch;
    const std::optional<std::string_view> text = XmlText(row, name, scratch);
    if (!text)
    {
        if (fallback == nullptr)
            ThrowNoMember(EnumMembers<E>::name, "");
        field = *fallback;
        return;
    }
    if (MemberOf(*text, field))
        return;
    int32_t number = 0;
    if (!Platform::Runtime::TryParse(*text, number))
        ThrowNoMember(EnumMembers<E>::name, *text);
    field = static_cast<E>(number);
}

template <Enum E> void WriteBinary(BinaryWriter& writer, E value)
{
    WriteBinary(writer, static_cast<int32_t>(value));
}
template <Enum E> void ReadBinary(BinaryReader& reader, E& field)
{
    field = static_cast<E>(reader.ReadInt32());
}
template <Enum E> void WriteEx(BinaryExData& datas, const char* name, E value)
{
    WriteEx(datas, name, static_cast<int32_t>(value));
}
template <Enum E> void ReadEx(const BinaryExData& datas, const char* name, E& field)
{
    if (const std::vector<uint8_t>* entry = Entry(datas, name))
        field = static_cast<E>(FromEntryBytes<int32_t>(*entry, name));
}
// Only an exact member name changes the column.
template <Enum E> void ReadText(const std::string& item, E& field)
{
    MemberOf(item, field);
}

// ---- Values the hub converts ------------------------------------------------------------------------

template <HubValue T> void AppendText(std::string& line, const T& value)
{
    AppendWrapped(line, DataSerializeUtil::ToString<T>(value));
}
template <HubValue T> void WriteXml(pugi::xml_node element, const char* name, const T& value)
{
    XmlWrite(element, name, DataSerializeUtil::ToString<T>(value));
}
// A missing or empty text, or one that does not convert, gives the default.
template <HubValue T> void ReadXml(XmlRow& row, std::string_view name, T& field, const T& fallback)
{
    std::string scratch;
    const std::optional<std::string_view> text = XmlText(row, name, scratch);
    field = text && !text->empty() ? DataSerializeUtil::FromString<T>(*text, fallback) : fallback;
}
// The hub's frame: a presence byte, then the value.
template <HubValue T> void WriteBinary(BinaryWriter& writer, const T& value)
{
    DataSerializeUtil::ToBinary<T>(value, writer);
}
// The value's serializer itself, so that data ending inside the value fails the row (the hub would
// answer the default and read the rest of the row from the wrong place).
template <class T> struct Optional : std::false_type
{
};
template <class U> struct Optional<std::optional<U>> : std::true_type
{
    using Value = U;
};
const IDataSerialize& SerializerOf(const Platform::Runtime::TypeInfo& type);
template <HubValue T> void ReadBinary(BinaryReader& reader, T& field)
{
    if (reader.ReadByte() == 0)
    {
        field = T{};
        return;
    }
    const IDataSerialize& serializer = SerializerOf(Platform::Runtime::TypeOf<T>());
    if constexpr (Optional<T>::value)
        field = DataSerializeUtil::Unbox<typename Optional<T>::Value>(serializer.FromBinary(reader));
    else
        field = DataSerializeUtil::Unbox<T>(serializer.FromBinary(reader));
}
template <HubValue T> void WriteEx(BinaryExData& datas, const char* name, const T& value)
{
    std::optional<std::vector<uint8_t>> bytes;
    DataSerializeUtil::ToBinaryEx<T>(value, bytes);
    datas.Set(std::string(name), bytes ? std::move(*bytes) : std::vector<uint8_t>());
}
template <HubValue T> void ReadEx(const BinaryExData& datas, const char* name, T& field)
{
    if (const std::vector<uint8_t>* entry = Entry(datas, name))
        field = DataSerializeUtil::FromBinaryEx<T>(entry);
}
template <HubValue T> void ReadText(const std::string& item, T& field)
{
    field = DataSerializeUtil::FromString<T>(item, T{});
}

// ---- Arrays -----------------------------------------------------------------------------------------

// "<name>_len" and "<name>_<i>", the keyed form's entries of an array.
std::string LengthKey(const char* name);
std::string ElementKey(const char* name, size_t index);
// The count entry, or none; raises for a count below 0 or above what the map can hold.
std::optional<size_t> ExCount(const BinaryExData& datas, const char* name);

template <class T>
concept Array = IsScalarArray<T>::value || IsRecordArray<T>::value;

// One child element per element, named by `name`.
template <Array A> void WriteXml(pugi::xml_node element, const char* name, const A& values)
{
    for (const auto& value : values)
    {
        pugi::xml_node child = element.append_child(name);
        if constexpr (IsRecordArray<A>::value)
        {
            if (value)
                value->ToXml(child);
        }
        else
        {
            std::string text;
            if constexpr (std::is_same_v<typename A::value_type, std::string>)
                text = value;
            else
                AppendText(text, value);
            child.text().set(text.c_str());
        }
    }
}

// Every child of that name in document order; no such child gives an empty array.
template <Array A> void ReadXml(XmlRow& row, std::string_view name, A& field)
{
    const pugi::xml_node element = row.Element();
    field.clear();
    for (pugi::xml_node child = element.child(name.data()); child; child = child.next_sibling(name.data()))
    {
        if constexpr (IsRecordArray<A>::value)
        {
            auto record = std::make_shared<typename A::value_type::element_type>();
            record->FromXml(child);
            field.push_back(std::move(record));
        }
        else
        {
            using T = typename A::value_type;
            field.push_back(ParseOr<T>(child.child_value(), T{}));
        }
    }
}

// An int32 count, then the elements: scalars bare, records each behind a presence byte.
template <Array A> void WriteBinary(BinaryWriter& writer, const A& values)
{
    writer.WriteInt32(static_cast<int32_t>(values.size()));
    for (const auto& value : values)
    {
        if constexpr (IsRecordArray<A>::value)
        {
            writer.WriteByte(value ? 1 : 0);
            if (value)
                value->ToBinary(writer);
        }
        else
            WriteBinary(writer, value);
    }
}

template <Array A> void ReadBinary(BinaryReader& reader, A& field)
{
    using T = typename A::value_type;
    constexpr size_t smallest = IsRecordArray<A>::value                 ? 1
                                : std::is_same_v<T, std::string>        ? 1
                                : std::is_same_v<T, bool>               ? 1
                                                                        : sizeof(T);
    const size_t count = CheckedCount(reader.ReadInt32(), reader.Remaining(), smallest, "array");
    A values;
    values.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        if constexpr (IsRecordArray<A>::value)
        {
            if (reader.ReadByte() == 0)
            {
                values.emplace_back();
                continue;
            }
            auto record = std::make_shared<typename T::element_type>();
            record->FromBinary(reader);
            values.push_back(std::move(record));
        }
        else
        {
            T value{};
            ReadBinary(reader, value);
            values.push_back(std::move(value));
        }
    }
    field = std::move(values);
}

// The count under "<name>_len", element i under "<name>_<i>": a scalar's keyed bytes, a record's own map
// packed into bytes, or the single byte 0 for an absent record.
template <Array A> void WriteEx(BinaryExData& datas, const char* name, const A& values)
{
    WriteEx(datas, LengthKey(name).c_str(), static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
    {
        std::vector<uint8_t> bytes;
        if constexpr (IsRecordArray<A>::value)
        {
            if (values[i])
            {
                BinaryExData columns;
                values[i]->ToBinaryEx(columns);
                bytes = BinaryExDataToBytes(columns).value_or(std::vector<uint8_t>{0});
            }
            else
                bytes = {0};
        }
        else
            bytes = EntryBytes(values[i]);
        datas.Set(ElementKey(name, i), std::move(bytes));
    }
}

// Without a count entry the column keeps its value; an element without entry stays absent (records) or
// its type's zero.
template <Array A> void ReadEx(const BinaryExData& datas, const char* name, A& field)
{
    const std::optional<size_t> count = ExCount(datas, name);
    if (!count)
        return;
    A values(*count);
    for (size_t i = 0; i < *count; ++i)
    {
        const std::string key = ElementKey(name, i);
        const std::vector<uint8_t>* entry = datas.Find(key);
        if (entry == nullptr)
            continue;
        if constexpr (IsRecordArray<A>::value)
        {
            if (entry->size() == 1 && entry->front() == 0)
                continue;
            auto record = std::make_shared<typename A::value_type::element_type>();
            record->FromBinaryEx(BinaryExDataFromBytes(entry));
            values[i] = std::move(record);
        }
        else
            values[i] = FromEntryBytes<typename A::value_type>(*entry, key.c_str());
    }
    field = std::move(values);
}

// "(" + the elements joined by "," + ")": numbers bare, strings and records each in parentheses.
template <Array A> void AppendText(std::string& line, const A& values)
{
    line += '(';
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            line += ',';
        if constexpr (IsRecordArray<A>::value)
            AppendWrapped(line, values[i] ? values[i]->ToString() : std::string());
        else
            AppendText(line, values[i]);
    }
    line += ')';
}

// The item split again; without pieces the column keeps its value. An empty piece is an absent record.
template <Array A> void ReadText(const std::string& item, A& field)
{
    std::vector<std::string> pieces = Pieces(item);
    if (pieces.empty())
        return;
    A values;
    values.reserve(pieces.size());
    for (std::string& piece : pieces)
    {
        if constexpr (IsRecordArray<A>::value)
        {
            if (piece.empty())
            {
                values.emplace_back();
                continue;
            }
            auto record = std::make_shared<typename A::value_type::element_type>();
            record->FromString(piece);
            values.push_back(std::move(record));
        }
        else
        {
            using T = typename A::value_type;
            values.push_back(ParseOr<T>(piece, T{}));
        }
    }
    field = std::move(values);
}

} // namespace CorvaFramework::Columns
