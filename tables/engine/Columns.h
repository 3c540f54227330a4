#pragma once
// The row engine: one rule per column kind and form, which the generated rows call column by column
// with the field itself, so a cell goes straight from the file into its field. Kinds:
//   scalars      the integers of every width, float, bool, string;
//   enumerations generated enum classes with a member table (EnumMembers<E>);
//   values       colours, vectors, quaternions, curves and optional values, which the serialisation
//                hub converts (called with the field's static type);
//   texts        a text column's field, a ColumnText, which may hold no text; it forms as the string;
//   arrays       of scalars, and of records (generated classes implementing IData), held in a
//                ColumnArray, which may be absent.
// Forms: XML (attributes, or child elements for arrays), binary (little-endian, 7-bit length-prefixed
// UTF-8), keyed bytes (one entry per column under its name) and the comma-list text line.
//
// Readers of the binary and keyed forms raise on data that ends inside a value, and check every count
// against what remains before anything is allocated. The XML and text readers never raise but for an
// enumeration name that is no member (XML) and a record's own failure.

#include <array>
#include <bit>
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
#include "framework/serialization/CommaList.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/IData.h"
#include "framework/serialization/IDataSerialize.h"
#include "framework/utility/Pair.h"
#include "platform/runtime/NumberText.h"
#include "tables/engine/ColumnArray.h"
#include "tables/engine/ColumnText.h"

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
template <class T> struct IsVector : std::false_type
{
};
template <class T> struct IsVector<std::vector<T>> : std::true_type
{
};
template <class T> struct IsVector<ColumnArray<T>> : std::true_type
{
};
template <class T> struct IsScalarArray : std::false_type
{
};
template <Scalar T> struct IsScalarArray<std::vector<T>> : std::true_type
{
};
// A key and value of two texts, each of which a file may leave absent (scripts read it as nil).
using TextPair = Pair<ColumnText, ColumnText>;
template <class T>
concept IsTextPair = std::is_same_v<T, TextPair>;
// Everything else that is no array is a value the hub converts.
template <class T>
concept HubValue =
    !Scalar<T> && !Enum<T> && !IsVector<T>::value && !IsTextPair<T> && !std::is_same_v<T, ColumnText>;
// Arrays of values the hub converts (value records such as sprites) and of enumerations.
template <class T> struct IsValueArray : std::false_type
{
};
template <HubValue T> struct IsValueArray<std::vector<T>> : std::true_type
{
};
template <class T> struct IsEnumArray : std::false_type
{
};
template <class T> struct IsPairArray : std::false_type
{
};
template <> struct IsPairArray<std::vector<TextPair>> : std::true_type
{
};
template <Enum E> struct IsEnumArray<std::vector<E>> : std::true_type
{
};

// ---- Shared pieces ----------------------------------------------------------------------------------

// Whether an attribute handle holds an attribute, without a call into the parser's library: the handle
// is the attribute's pointer alone (what internal_object() answers).
static_assert(sizeof(pugi::xml_attribute) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_attribute>);
inline bool Present(pugi::xml_attribute attribute)
{
    return std::bit_cast<const void*>(attribute) != nullptr;
}

// pugixml keeps an attribute as a record of five pointer-wide fields: a header, the name, the value, the
// previous attribute (cyclic) and the next. The row reader takes the name, value and next in place,
// where each of the library's accessors is a call; the layout is that of the version checked here.
#if PUGIXML_VERSION != 1130 || defined(PUGIXML_COMPACT) || defined(PUGIXML_WCHAR_MODE)
#error "check AttributeFields against this pugixml's attribute record"
#endif
struct AttributeFields
{
    // Null for no attribute.
    const void* record;

    static AttributeFields Of(pugi::xml_attribute attribute) { return {std::bit_cast<const void*>(attribute)}; }
    // As the accessors answer: a field the record leaves null reads as the empty text.
    const char* Name() const { return TextAt(1); }
    const char* Value() const { return TextAt(2); }
    AttributeFields Next() const { return {PointerAt(4)}; }

private:
    const void* PointerAt(size_t slot) const
    {
        const void* pointer;
        std::memcpy(&pointer, static_cast<const char*>(record) + slot * sizeof(void*), sizeof(pointer));
        return pointer;
    }
    const char* TextAt(size_t slot) const
    {
        const char* text = static_cast<const char*>(PointerAt(slot));
        return text != nullptr ? text : "";
    }
};

// A row element being read column by column. Files list a row's attributes in column order, so each
// lookup first tries the attribute after the last one found.
class XmlRow
{
public:
    // With `guess`, a column that is not the next attribute counts as absent, without a search; the
    // guess holds only for a row Confirmed() afterwards.
    explicit XmlRow(pugi::xml_node element, bool guess = false)
        : m_Element(element), m_Next(AttributeFields::Of(element.first_attribute())), m_Guess(guess)
    {
    }
    pugi::xml_node Element() const { return m_Element; }
    // The value of the attribute `name` (a literal), or null when there is none.
    template <size_t N> [[gnu::always_inline]] const char* Value(const char (&name)[N])
    {
        if (m_Next.record != nullptr && Named(m_Next.Name(), name, std::make_index_sequence<N - 1>()))
        {
            const char* value = m_Next.Value();
            m_Next = m_Next.Next();
            return value;
        }
        const AttributeFields found = Missed(std::string_view(name, N - 1));
        return found.record != nullptr ? found.Value() : nullptr;
    }
    pugi::xml_attribute Attribute(std::string_view name)
    {
        if (m_Next.record != nullptr && Named(m_Next.Name(), name))
        {
            const AttributeFields found = m_Next;
            m_Next = m_Next.Next();
            return HandleOf(found);
        }
        return HandleOf(Missed(name));
    }
    // Whether a column was taken as absent by the guess.
    bool Guessed() const { return m_Guessed; }
    // Whether every read answered what the searches would: nothing was guessed, or every attribute was
    // read in file order. The row's columns have distinct names, so an attribute of a column guessed
    // absent would be left over, as would a repeated one (whose first the search answers).
    bool Confirmed() const { return !m_Guessed || m_Next.record == nullptr; }

private:
    static pugi::xml_attribute HandleOf(AttributeFields fields)
    {
        return std::bit_cast<pugi::xml_attribute>(fields.record);
    }
    // A column that is not the next attribute: with the guess, absent; else out of file order or left
    // out (as empty texts may be), the first attribute of that name as the parser's own lookup answers,
    // after which reading goes on from it. Out of line, so that the usual path stays small in every
    // column's read.
    AttributeFields Missed(std::string_view name);

    // A literal's characters compared one by one, stopping at the first that differs: the attribute's
    // name ends with a NUL, which differs from every character of the literal, so no byte past it is read.
    template <size_t N, size_t... I>
    static bool Named(const char* actual, const char (&name)[N], std::index_sequence<I...>)
    {
        return ((actual[I] == name[I]) && ...) && actual[N - 1] == '\0';
    }
    // The C library's comparison takes a name in a few wide steps where a byte loop takes one per byte
    // and mispredicts its end at every column; it stops at the attribute's NUL, so it reads no further.
    static bool Named(const char* actual, std::string_view name)
    {
        return std::strncmp(actual, name.data(), name.size()) == 0 && actual[name.size()] == '\0';
    }

    pugi::xml_node m_Element;
    AttributeFields m_Next;
    bool m_Guess;
    bool m_Guessed = false;
};

// A row read by `read(XmlRow&)` whose attribute columns have distinct names. Files list attributes in
// column order, so the first reading guesses that a column which is not next is absent; a row the guess
// does not fit (attributes out of order, repeated or unknown) is read again with searches, and so is one
// that fails after a guess, so that it fails as the searching read does.
template <class Read> void ReadXmlRow(pugi::xml_node element, Read read)
{
    {
        XmlRow guessing(element, true);
        try
        {
            read(guessing);
            if (guessing.Confirmed())
                return;
        }
        catch (...)
        {
            if (!guessing.Guessed())
                throw;
        }
    }
    XmlRow searching(element);
    read(searching);
}

// The located text of an XML value: an attribute, or for "" the element's text and for "+Child" the
// first such child's text (which `scratch` then holds). None when missing.
std::optional<std::string_view> XmlElementText(pugi::xml_node element, const char* name, std::string& scratch);
inline std::optional<std::string_view> XmlText(XmlRow& row, std::string_view name, std::string& scratch)
{
    if (name.empty() || name[0] == '+')
        return XmlElementText(row.Element(), name.data(), scratch);
    const pugi::xml_attribute attribute = row.Attribute(name);
    if (!Present(attribute))
        return std::nullopt;
    return std::string_view(AttributeFields::Of(attribute).Value());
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
std::vector<std::string> Pieces(std::string_view item);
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

// The same over a NUL-terminated text (an attribute's value), without measuring it first. A run of
// more digits than fit may wrap while it is read; its count refuses it afterwards.
template <Integer T> bool PlainDigits(const char* text, T& value)
{
    bool negative = false;
    if constexpr (std::is_signed_v<T>)
    {
        negative = *text == '-';
        text += negative ? 1 : 0;
    }
    const char* const first = text;
    uint64_t digits = 0;
    for (unsigned digit; (digit = static_cast<unsigned char>(*text) - unsigned{'0'}) <= 9; ++text)
        digits = digits * 10 + digit;
    const auto count = text - first;
    if (*text != '\0' || count == 0 || count > std::numeric_limits<T>::digits10)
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

// An attribute's value (null for none) straight into the field: a missing value, or a number that does
// not read, gives the default.
template <Scalar T>
[[gnu::always_inline]] inline void FromAttributeValue(const char* value, T& field, const T& fallback)
{
    if (value == nullptr)
        field = fallback;
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (*value == '\0')
            field.clear();
        else
            field.assign(value);
    }
    else
    {
        if constexpr (Integer<T>)
            if (PlainDigits(value, field))
                return;
        field = ParseOr(std::string_view(value), fallback);
    }
}

// A missing value, or a number that does not read, gives the default.
template <Scalar T> void ReadXml(XmlRow& row, std::string_view name, T& field, const T& fallback)
{
    if (!name.empty() && name[0] != '+')
    {
        const pugi::xml_attribute attribute = row.Attribute(name);
        FromAttributeValue(Present(attribute) ? AttributeFields::Of(attribute).Value() : nullptr, field, fallback);
        return;
    }
    std::string scratch;
    const std::optional<std::string_view> text = XmlText(row, name, scratch);
    field = text ? ParseOr(*text, fallback) : fallback;
}

// The same for an attribute column whose name is a literal, the usual case of a generated row; kept in
// the row's reader, where the name's length and characters are constants.
template <Scalar T, size_t N>
[[gnu::always_inline]] inline void ReadXml(XmlRow& row, const char (&name)[N], T& field, const T& fallback)
{
    if (N == 1 || name[0] == '+')
        ReadXml(row, std::string_view(name, N - 1), field, fallback);
    else
        FromAttributeValue(row.Value(name), field, fallback);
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

// A fixed-width column from bytes already checked to be there, as ReadBinary reads it.
template <class T> void LoadBinary(const uint8_t* at, T& field)
{
    if constexpr (std::is_same_v<T, bool>)
        field = *at != 0;
    else if constexpr (std::is_enum_v<T>)
    {
        int32_t value;
        LoadBinary(at, value);
        field = static_cast<T>(value);
    }
    else
    {
        using Bits = std::conditional_t<sizeof(T) == 1, uint8_t,
                                        std::conditional_t<sizeof(T) == 2, uint16_t,
                                                           std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
        static_assert(sizeof(Bits) == sizeof(T));
        Bits bits = 0;
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&bits, at, sizeof(T));
        else
            for (size_t i = sizeof(T); i-- > 0;)
                bits = static_cast<Bits>((bits << 8) | at[i]);
        field = std::bit_cast<T>(bits);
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

// A text entry decoded as UTF-8, as the binary form reads its texts: ill-formed bytes become U+FFFD.
std::string EntryText(const std::vector<uint8_t>& entry);

template <Scalar T> T FromEntryBytes(const std::vector<uint8_t>& entry, const char* name)
{
    if constexpr (std::is_same_v<T, std::string>)
        return EntryText(entry);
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

template <Scalar T> void ReadText(std::string_view item, T& field)
{
    if constexpr (std::is_same_v<T, std::string>)
        field.assign(item);
    else
        field = ParseOr(item, T{});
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
template <Enum E> void ReadText(std::string_view item, E& field)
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
// An item the value's reader cannot read raises out of the row's read, as the text loader expects.
template <HubValue T> void ReadText(std::string_view item, T& field)
{
    field = DataSerializeUtil::FromString<T>(item);
}

// ---- Arrays -----------------------------------------------------------------------------------------

// "<name>_len" and "<name>_<i>", the keyed form's entries of an array.
std::string LengthKey(const char* name);
std::string ElementKey(const char* name, size_t index);
// The count entry, or none; raises for a count below 0 or above what the map can hold.
std::optional<size_t> ExCount(const BinaryExData& datas, const char* name);

template <class V>
constexpr bool IsArrayVector = IsScalarArray<V>::value || IsRecordArray<V>::value || IsValueArray<V>::value ||
                               IsEnumArray<V>::value || IsPairArray<V>::value;
template <class T>
concept Array = IsArrayVector<typename AsVector<T>::Type>;

// ---- Setting defaults ---------------------------------------------------------------------------------

// The scheme and host of a web-address default: the deployment setting `key`, or `fallback` when unset.
std::string SettingHost(const char* key, const char* fallback);

// ---- Text pairs -------------------------------------------------------------------------------------

// "Key,Value"; an absent text is written as the empty one. Read back cut at the first comma only, so a
// value holding commas (a list of backup hosts) keeps them rather than losing its tail; a text without a
// comma gives two empty texts.
std::string PairText(const TextPair& pair);
TextPair PairOfText(std::string_view text);
// The pair's element: the attributes "Key" and "Value", a missing one leaving its text absent.
void WritePairXml(pugi::xml_node child, const TextPair& pair);
TextPair ReadPairXml(pugi::xml_node child);
// Binary: a presence byte (1), then the pair's text as a string; a pair behind the byte 0 is absent
// and reads as two absent texts.
void WritePairBinary(BinaryWriter& writer, const TextPair& pair);
TextPair ReadPairBinary(BinaryReader& reader);
// Keyed bytes: the object-graph record of the two texts, an absent one kept absent.
std::vector<uint8_t> PairBytes(const TextPair& pair);
TextPair PairOfBytes(const std::vector<uint8_t>& entry);

// ---- Array elements, one rule per element kind ------------------------------------------------------

// XML: a record or a hub value fills the child (its attributes); a scalar or member name is its text.
template <class T> void WriteXmlElement(pugi::xml_node child, const T& value)
{
    if constexpr (IsRecordArray<std::vector<T>>::value)
    {
        if (value)
            value->ToXml(child);
    }
    else if constexpr (IsTextPair<T>)
        WritePairXml(child, value);
    else if constexpr (HubValue<T>)
        DataSerializeUtil::ToXml<T>(value, child);
    else
    {
        std::string text;
        if constexpr (std::is_same_v<T, std::string>)
            text = value;
        else
            AppendText(text, value);
        child.text().set(text.c_str());
    }
}

// A hub value that does not read, or a text that names no member, fails the row.
template <class T> void ReadXmlElement(pugi::xml_node child, T& value)
{
    if constexpr (IsRecordArray<std::vector<T>>::value)
    {
        value = std::make_shared<typename T::element_type>();
        value->FromXml(child);
    }
    else if constexpr (IsTextPair<T>)
        value = ReadPairXml(child);
    else if constexpr (HubValue<T>)
        value = DataSerializeUtil::Unbox<T>(SerializerOf(Platform::Runtime::TypeOf<T>()).FromXml(child));
    else if constexpr (Enum<T>)
    {
        const std::string_view text = child.child_value();
        if (MemberOf(text, value))
            return;
        int32_t number = 0;
        if (!Platform::Runtime::TryParse(text, number))
            ThrowNoMember(EnumMembers<T>::name, text);
        value = static_cast<T>(number);
    }
    else
        value = ParseOr<T>(child.child_value(), T{});
}

// Binary: records behind a presence byte, hub values in the hub's frame, the rest bare.
template <class T> void WriteBinaryElement(BinaryWriter& writer, const T& value)
{
    if constexpr (IsRecordArray<std::vector<T>>::value)
    {
        writer.WriteByte(value ? 1 : 0);
        if (value)
            value->ToBinary(writer);
    }
    else if constexpr (IsTextPair<T>)
        WritePairBinary(writer, value);
    else
        WriteBinary(writer, value);
}
template <class T> void ReadBinaryElement(BinaryReader& reader, T& value)
{
    if constexpr (IsRecordArray<std::vector<T>>::value)
    {
        if (reader.ReadByte() == 0)
            return;
        value = std::make_shared<typename T::element_type>();
        value->FromBinary(reader);
    }
    else if constexpr (IsTextPair<T>)
        value = ReadPairBinary(reader);
    else
        ReadBinary(reader, value);
}
// The fewest bytes an element takes in the binary form.
template <class T> constexpr size_t SmallestElement()
{
    if constexpr (IsRecordArray<std::vector<T>>::value || HubValue<T> || IsTextPair<T> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, bool>)
        return 1;
    else if constexpr (Enum<T>)
        return 4;
    else
        return sizeof(T);
}

// Keyed bytes of an element: a record's own map packed (the byte 0 for none), a hub value's own bytes,
// an enumeration's number, a scalar's entry bytes.
template <class T> std::vector<uint8_t> ElementBytes(const T& value)
{
    if constexpr (IsRecordArray<std::vector<T>>::value)
    {
        if (!value)
            return {0};
        BinaryExData columns;
        value->ToBinaryEx(columns);
        return BinaryExDataToBytes(columns).value_or(std::vector<uint8_t>{0});
    }
    else if constexpr (IsTextPair<T>)
        return PairBytes(value);
    else if constexpr (HubValue<T>)
    {
        std::optional<std::vector<uint8_t>> bytes;
        DataSerializeUtil::ToBinaryEx<T>(value, bytes);
        return bytes ? std::move(*bytes) : std::vector<uint8_t>();
    }
    else if constexpr (Enum<T>)
        return EntryBytes(static_cast<int32_t>(value));
    else
        return EntryBytes(value);
}
template <class T> void FromElementBytes(const std::vector<uint8_t>& entry, const char* key, T& value)
{
    if constexpr (IsRecordArray<std::vector<T>>::value)
    {
        if (entry.size() == 1 && entry.front() == 0)
            return;
        value = std::make_shared<typename T::element_type>();
        value->FromBinaryEx(BinaryExDataFromBytes(&entry));
    }
    else if constexpr (IsTextPair<T>)
        value = PairOfBytes(entry);
    else if constexpr (HubValue<T>)
        value = DataSerializeUtil::FromBinaryEx<T>(&entry);
    else if constexpr (Enum<T>)
        value = static_cast<T>(FromEntryBytes<int32_t>(entry, key));
    else
        value = FromEntryBytes<T>(entry, key);
}

// Text: records in parentheses (none as "()"), everything else as its own text.
template <class T> void AppendTextElement(std::string& line, const T& value)
{
    if constexpr (IsRecordArray<std::vector<T>>::value)
        AppendWrapped(line, value ? value->ToString() : std::string());
    else if constexpr (IsTextPair<T>)
        AppendWrapped(line, PairText(value));
    else
        AppendText(line, value);
}
// An empty piece is an absent record; an enumeration takes only an exact member name.
template <class T> void ReadTextElement(const std::string& piece, T& value)
{
    if constexpr (IsRecordArray<std::vector<T>>::value)
    {
        if (piece.empty())
            return;
        value = std::make_shared<typename T::element_type>();
        value->FromString(piece);
    }
    else if constexpr (IsTextPair<T>)
        value = PairOfText(piece);
    else if constexpr (HubValue<T>)
        value = DataSerializeUtil::FromString<T>(piece);
    else if constexpr (Enum<T>)
        MemberOf(piece, value);
    else
        value = ParseOr<T>(piece, T{});
}

// ---- Arrays -----------------------------------------------------------------------------------------

// One child element per element, named by `name`.
template <Array A> void WriteXml(pugi::xml_node element, const char* name, const A& values)
{
    for (const auto& value : values)
        WriteXmlElement(element.append_child(name), value);
}

// Every child of that name in document order; no such child gives an empty array.
template <Array A> void ReadXml(XmlRow& row, std::string_view name, A& field)
{
    const pugi::xml_node element = row.Element();
    field.clear();
    MakePresent(field);
    for (pugi::xml_node child = element.child(name.data()); child; child = child.next_sibling(name.data()))
        ReadXmlElement(child, field.emplace_back());
}

// An int32 count, then the elements.
template <Array A> void WriteBinary(BinaryWriter& writer, const A& values)
{
    writer.WriteInt32(static_cast<int32_t>(values.size()));
    for (const auto& value : values)
        WriteBinaryElement(writer, value);
}

template <Array A> void ReadBinary(BinaryReader& reader, A& field)
{
    using T = typename A::value_type;
    const int32_t stored = reader.ReadInt32(); // before the bytes left are taken
    const size_t count = CheckedCount(stored, reader.Remaining(), SmallestElement<T>(), "array");
    A values(count);
    for (T& value : values)
        ReadBinaryElement(reader, value);
    field = std::move(values);
}

// The count under "<name>_len", element i under "<name>_<i>".
template <Array A> void WriteEx(BinaryExData& datas, const char* name, const A& values)
{
    WriteEx(datas, LengthKey(name).c_str(), static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        datas.Set(ElementKey(name, i), ElementBytes(values[i]));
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
        if (const std::vector<uint8_t>* entry = datas.Find(key))
            FromElementBytes(*entry, key.c_str(), values[i]);
    }
    field = std::move(values);
}

// "(" + the elements joined by "," + ")".
template <Array A> void AppendText(std::string& line, const A& values)
{
    line += '(';
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            line += ',';
        AppendTextElement(line, values[i]);
    }
    line += ')';
}

// The item split again; without pieces the column keeps its value.
template <Array A> void ReadText(std::string_view item, A& field)
{
    const std::vector<std::string> pieces = Pieces(item);
    if (pieces.empty())
        return;
    A values(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        ReadTextElement(pieces[i], values[i]);
    field = std::move(values);
}

// ---- Plain text lines -------------------------------------------------------------------------------

// A column in a line without parentheses (the tables whose text form joins bare values).
template <class T> void AppendPlainText(std::string& line, const T& value)
{
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, ColumnText>)
        line += value;
    else
        AppendText(line, value);
}

// The keyed form of a row that has none.
[[noreturn]] void ThrowNoKeyedForm(const char* row);
// A text line of fewer items than a row that needs them all.
[[noreturn]] void ThrowShortLine(const char* row, size_t items, size_t needed);

} // namespace CorvaFramework::Columns

// After the string's forms: a text column forms as its string.
#include "tables/engine/ColumnTextForms.h"
