#pragma once
// What scripts call on a row or record: a new one, and the eight row operations in forms a script can
// hold. The XML form is the text of one row element; the binary form a list of bytes; the keyed byte form
// the name-to-bytes map itself. A row a script reaches through a pool is the pool's own object, so these
// change it for every reader.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/serialization/IData.h"

namespace CorvaFramework::RowScript
{

// The keyed byte form as scripts hold it: a table of column name to a list of bytes.
struct ByteEntries
{
    BinaryExData data;
};

// The row element as text, named as the pools name their rows ("content").
std::string ToXmlText(const IData& row);
// Reads the columns from the root element of the text; raises for text that is no XML element.
void FromXmlText(IData& row, const std::string& xml);
std::vector<uint8_t> ToBinaryBytes(const IData& row);
// Raises when the bytes end inside a column, as the row's own read does; bytes after the row are left.
void FromBinaryBytes(IData& row, const std::vector<uint8_t>& bytes);
// Raises for a row nil was passed for, so a script error names the call instead of crashing.
void RequireRow(const void* row);

template <class R> std::shared_ptr<R> New()
{
    return std::make_shared<R>();
}
template <class R> std::string ToXml(const std::shared_ptr<R>& row)
{
    RequireRow(row.get());
    return ToXmlText(*row);
}
template <class R> void FromXml(const std::shared_ptr<R>& row, const std::string& xml)
{
    RequireRow(row.get());
    FromXmlText(*row, xml);
}
template <class R> std::vector<uint8_t> ToBinary(const std::shared_ptr<R>& row)
{
    RequireRow(row.get());
    return ToBinaryBytes(*row);
}
template <class R> void FromBinary(const std::shared_ptr<R>& row, const std::vector<uint8_t>& bytes)
{
    RequireRow(row.get());
    FromBinaryBytes(*row, bytes);
}
template <class R> ByteEntries ToBinaryEx(const std::shared_ptr<R>& row)
{
    RequireRow(row.get());
    ByteEntries entries;
    row->ToBinaryEx(entries.data);
    return entries;
}
template <class R> void FromBinaryEx(const std::shared_ptr<R>& row, const ByteEntries& entries)
{
    RequireRow(row.get());
    row->FromBinaryEx(entries.data);
}
template <class R> std::string ToString(const std::shared_ptr<R>& row)
{
    RequireRow(row.get());
    return row->ToString();
}
template <class R> int32_t FromString(const std::shared_ptr<R>& row, const std::string& line)
{
    RequireRow(row.get());
    return row->FromString(line);
}

} // namespace CorvaFramework::RowScript
