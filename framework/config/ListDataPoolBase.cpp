#include "framework/config/ListDataPoolBase.h"

#include <algorithm>

#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

DataRow ListDataPoolBase::RowAt(int32_t index) const
{
    if (index < 0 || index >= Count())
    {
        return nullptr;
    }
    return m_Data[static_cast<size_t>(index)];
}

bool ListDataPoolBase::RemoveRow(const IData* row)
{
    const auto found =
        std::find_if(m_Data.begin(), m_Data.end(), [row](const DataRow& r) { return r.get() == row; });
    if (found == m_Data.end())
    {
        return false;
    }
    m_Data.erase(found);
    return true;
}

bool ListDataPoolBase::HasRow(const IData* row) const
{
    return std::any_of(m_Data.begin(), m_Data.end(), [row](const DataRow& r) { return r.get() == row; });
}

template <class Read> void ListDataPoolBase::LoadBody(bool append, Read read)
{
    const DataPoolRows rows(*this, RowType(), Maker());
    EndBody(rows.ReadBody([&](BodyRead& body, const RowSink& keep) { read(rows, body, keep); }), append);
}

// Loaders append directly, not through the table's Add.
void ListDataPoolBase::CommitRows(std::vector<DataRow>& rows, bool append, RowErrors*)
{
    if (!append)
    {
        Clear();
    }
    m_Data.reserve(m_Data.size() + rows.size());
    for (DataRow& row : rows)
    {
        m_Data.push_back(std::move(row));
        RowLoaded(m_Data.back());
    }
}

void ListDataPoolBase::ToXmlImpl(pugi::xml_node parent, std::string_view itemName) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    for (const DataRow& row : m_Data)
    {
        rows.ToXml(row, parent, itemName);
    }
}

RowErrors ListDataPoolBase::FromXmlImpl(std::span<const pugi::xml_node> xmlItems, bool append)
{
    RowErrors errors;
    LoadBody(append,
             [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             {
                 rows.ReadXmlItems(xmlItems, body, keep, this->XmlRowFailure(errors, false));
             });
    return errors;
}

void ListDataPoolBase::ToBinary(BinaryWriter& writer) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    writer.WriteInt32(Count());
    for (const DataRow& row : m_Data)
    {
        rows.WriteRecord(writer, row);
    }
}

void ListDataPoolBase::FromBinary(BinaryReader& reader, bool append)
{
    LoadBody(append, [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             { rows.ReadRecords(reader, DataPoolRows::Declare(body, reader.ReadInt32()), keep); });
}

void ListDataPoolBase::ToBinaryEx(ByteBlockList& entries) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    for (const DataRow& row : m_Data)
    {
        entries.push_back(rows.ToBlock(row));
    }
}

void ListDataPoolBase::FromBinaryEx(const ByteBlockList& entries, bool append)
{
    LoadBody(append,
             [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             {
                 size_t next = 0;
                 body.declared = static_cast<int64_t>(entries.size());
                 rows.ReadBlocks(entries, next, static_cast<int32_t>(entries.size()), keep);
             });
}

void ListDataPoolBase::ToStringData(std::vector<std::string>& lines) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    lines.push_back(Platform::Runtime::ToString(Count()));
    for (const DataRow& row : m_Data)
    {
        rows.WriteLines(lines, row);
    }
}

void ListDataPoolBase::FromStringData(const std::vector<std::string>& lines, size_t& index, bool append)
{
    LoadBody(append,
             [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             {
                 rows.ReadLineRows(lines, index,
                                   DataPoolRows::Declare(body, DataPoolRows::ParseCount(lines, index)), keep);
             });
}

} // namespace CorvaFramework
