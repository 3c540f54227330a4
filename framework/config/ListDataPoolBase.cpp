#include "framework/config/ListDataPoolBase.h"

#include <algorithm>

#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{
// The smallest record of each form: a presence byte (plus its length), a "false" line, an entry.
constexpr size_t kSmallestRecord = 1;
constexpr size_t kSmallestRecordWithLength = 9;
} // namespace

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

void ListDataPoolBase::BeginLoad(bool append, int64_t count, size_t reserve)
{
    if (!append)
    {
        Clear();
        DataPoolRows::CheckCount(count, append);
    }
    m_Data.reserve(m_Data.size() + reserve);
}

template <class Read> void ListDataPoolBase::LoadBody(bool append, int32_t count, size_t reserve, Read read)
{
    BeginLoad(append, count, reserve);
    const DataPoolRows rows(*this, RowType(), Maker());
    // Loaders append directly, not through the table's Add.
    rows.RunRowLoop(
        [&]
        {
            read(rows, count,
                 [this](const DataRow& row)
                 {
                     m_Data.push_back(row);
                     RowLoaded(row);
                 });
        });
    OnLoadDone();
}

void ListDataPoolBase::ToXmlImpl(pugi::xml_node parent, std::string_view itemName) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    for (const DataRow& row : m_Data)
    {
        rows.ToXml(row, parent, itemName);
    }
}

LoadResult ListDataPoolBase::FromXmlImpl(std::span<const pugi::xml_node> xmlItems, bool append)
{
    BeginLoad(append, static_cast<int64_t>(xmlItems.size()), xmlItems.size());
    const DataPoolRows rows(*this, RowType(), Maker());
    LoadResult errors;
    for (const pugi::xml_node item : xmlItems)
    {
        try
        {
            const DataRow row = rows.FromXml(item);
            m_Data.push_back(row);
            RowLoaded(row);
        }
        catch (const std::exception& e)
        {
            PushError(errors, "{0}\n{1}", DataPoolRows::ElementText(item), std::string(e.what()));
        }
    }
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
    const int32_t count = reader.ReadInt32();
    const size_t smallest = DataVersion() > 0 ? kSmallestRecordWithLength : kSmallestRecord;
    LoadBody(append, count, DataPoolRows::Reserve(count, reader.Remaining(), smallest),
             [&](const DataPoolRows& rows, int32_t rowCount, const RowSink& sink)
             { rows.ReadRecords(reader, rowCount, sink); });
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
    size_t next = 0;
    const auto count = static_cast<int32_t>(entries.size());
    LoadBody(append, count, entries.size(),
             [&](const DataPoolRows& rows, int32_t rowCount, const RowSink& sink)
             { rows.ReadBlocks(entries, next, rowCount, sink); });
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
    const int32_t count = DataPoolRows::ParseCount(lines, index);
    LoadBody(append, count, DataPoolRows::Reserve(count, lines.size() - index, 1),
             [&](const DataPoolRows& rows, int32_t rowCount, const RowSink& sink)
             { rows.ReadLineRows(lines, index, rowCount, sink); });
}

} // namespace CorvaFramework
