#pragma once
// The forms of a text column (ColumnText.h), which Columns.h includes after the string's: as the string,
// no text writing as the empty text; and what a text line without items does to every column. Every read
// gives a text, but the XML read of a column whose files may leave it out (NoText in place of a default),
// where a missing value gives none.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/engine/Columns.h"

namespace CorvaFramework::Columns
{

// What a text line without items does to a column: scalars are emptied (a text column holds the empty
// text), other kinds keep their value.
template <class T> void ResetText(T& field)
{
    if constexpr (Scalar<T>)
        field = T{};
    else if constexpr (std::is_same_v<T, ColumnText>)
        field.Set().clear();
}

// In place of a default: a missing value gives no text.
struct NoText
{
};

inline void AppendText(std::string& line, const ColumnText& value)
{
    AppendWrapped(line, value);
}
inline void WriteXml(pugi::xml_node element, const char* name, const ColumnText& value)
{
    XmlWrite(element, name, value);
}
inline void ReadXml(XmlRow& row, std::string_view name, ColumnText& field, const std::string& fallback)
{
    ReadXml<std::string>(row, name, field.Set(), fallback);
}
template <size_t N>
[[gnu::always_inline]] inline void ReadXml(XmlRow& row, const char (&name)[N], ColumnText& field,
                                           const std::string& fallback)
{
    ReadXml<std::string, N>(row, name, field.Set(), fallback);
}
inline void ReadXml(XmlRow& row, std::string_view name, ColumnText& field, NoText)
{
    std::string scratch;
    const std::optional<std::string_view> text = XmlText(row, name, scratch);
    if (text)
        field = *text;
    else
        field.MakeAbsent();
}
template <size_t N>
[[gnu::always_inline]] inline void ReadXml(XmlRow& row, const char (&name)[N], ColumnText& field, NoText none)
{
    if constexpr (N == 1)
        ReadXml(row, std::string_view(name, N - 1), field, none);
    else if (name[0] == '+')
        ReadXml(row, std::string_view(name, N - 1), field, none);
    else if (const char* value = row.Value(name))
        field = value;
    else
        field.MakeAbsent();
}
inline void WriteBinary(BinaryWriter& writer, const ColumnText& value)
{
    WriteBinary<std::string>(writer, value);
}
inline void ReadBinary(BinaryReader& reader, ColumnText& field)
{
    reader.ReadString(field.Set());
}
inline void WriteEx(BinaryExData& datas, const char* name, const ColumnText& value)
{
    WriteEx<std::string>(datas, name, value);
}
inline void ReadEx(const BinaryExData& datas, const char* name, ColumnText& field)
{
    if (const std::vector<uint8_t>* entry = Entry(datas, name))
        field = FromEntryBytes<std::string>(*entry, name);
}
inline void ReadText(std::string_view item, ColumnText& field)
{
    field = item;
}

} // namespace CorvaFramework::Columns
