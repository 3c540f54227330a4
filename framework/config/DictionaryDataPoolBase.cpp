/*
 * Keeps the rows of a keyed table and its key list, and moves them to and from four file forms.
 * Loads collect their rows through LoadBody before any is filed; CommitRows then files a list of
 * rows one by one through FileLoaded, and AddRow enters a new key in both map and list. Saves
 * write one row per map entry, after a row count in all forms but XML.
 */
#include "framework/config/DictionaryDataPoolBase.h"

#include <algorithm>

#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

template <class K> bool DictionaryDataPoolBase<K>::Remove(const K& key)
{
    if (!m_Data.Remove(key))
    {
        return false;
    }
    // Rows brought in by SetRows have no entry in this list, so for them the answer is false
    // although the row has left the map.
    const auto listed = std::find(m_DataAllKeys->begin(), m_DataAllKeys->end(), key);
    if (listed == m_DataAllKeys->end())
    {
        return false;
    }
    m_DataAllKeys->erase(listed);
    return true;
}

template <class K> void DictionaryDataPoolBase<K>::Clear()
{
    m_Data.Clear();
    m_DataAllKeys->clear();
}

template <class K> bool DictionaryDataPoolBase<K>::AddRow(const K& key, DataRow row)
{
    // The map is replaced here, so this must come before the first row is stored; SetRows sets the
    // flag as well, which keeps the map it was given.
    if (!m_ComparerAsked)
    {
        m_Data = MakeComparedDictionary<K, DataRow>(Comparer());
        m_ComparerAsked = true;
    }
    if (!m_Data.TryAdd(key, std::move(row)))
    {
        return false;
    }
    m_DataAllKeys->push_back(key);
    return true;
}

template <class K> template <class Read> void DictionaryDataPoolBase<K>::LoadBody(bool append, Read read)
{
    const DataPoolRows rows(*this, RowType(), Maker());
    // ReadBody catches an error raised inside the lambda, so EndBody runs after a failed read too
    // and gets the rows read before it.
    EndBody(rows.ReadBody([&](BodyRead& body, const RowSink& keep) { read(rows, body, keep); }), append);
}

// Duplicates of the stored forms are dropped without a word.
template <class K>
void DictionaryDataPoolBase<K>::CommitRows(std::vector<DataRow>& rows, bool append, RowErrors* xmlErrors)
{
    if (!append)
    {
        Clear();
        // A fresh map, not just an emptied one, since the comparer is fixed when the map is made.
        SetRows(MakeComparedDictionary<K, DataRow>(Comparer()));
    }
    // Room for one key per row: 100 held and 20 read reserve 120. Rows filed under several keys
    // may need more.
    const size_t expected = static_cast<size_t>(m_Data.Count()) + rows.size();
    m_Data.Reserve(expected);
    m_DataAllKeys->reserve(expected);
    for (DataRow& row : rows)
    {
        // With keys 1 and 2, of which 2 is taken, the row stays under 1 and refused holds 2,
        // giving one message.
        const std::vector<K> refused = FileLoaded(row);
        if (xmlErrors != nullptr)
        {
            for (const K& key : refused)
            {
                this->PushError(*xmlErrors, "Key {0} is already exist! by {1}", key,
                                DataPoolRows::RowText(row));
            }
        }
        row.reset();
    }
}

template <class K>
void DictionaryDataPoolBase<K>::ToXmlImpl(pugi::xml_node parent, std::string_view itemName) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    // A row filed under two keys is written twice, as the map has two entries for it.
    for (const auto& entry : m_Data)
    {
        rows.ToXml(entry.second, parent, itemName);
    }
}

template <class K>
RowErrors DictionaryDataPoolBase<K>::FromXmlImpl(std::span<const pugi::xml_node> xmlItems, bool append)
{
    RowErrors errors;
    LoadBody(append,
             [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             {
                 rows.ReadXmlItems(xmlItems, body, keep, this->XmlRowFailure(errors, true));
             });
    return errors;
}

template <class K> void DictionaryDataPoolBase<K>::ToBinary(BinaryWriter& writer) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    writer.WriteInt32(m_Data.Count());
    for (const auto& entry : m_Data)
    {
        rows.WriteRecord(writer, entry.second);
    }
}

template <class K> void DictionaryDataPoolBase<K>::FromBinary(BinaryReader& reader, bool append)
{
    // The count is read inside the lambda so that a failure there is handled like one in a row.
    LoadBody(append, [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             { rows.ReadRecords(reader, DataPoolRows::Declare(body, reader.ReadInt32()), keep); });
}

template <class K> void DictionaryDataPoolBase<K>::ToBinaryEx(ByteBlockList& entries) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    entries.emplace_back(DataPoolRows::CountBlock(m_Data.Count()));
    for (const auto& entry : m_Data)
    {
        // A row that cannot be serialised still takes an entry, an empty one, so the entries keep
        // matching the count.
        entries.push_back(rows.ToBlock(entry.second));
    }
}

template <class K> void DictionaryDataPoolBase<K>::FromBinaryEx(const ByteBlockList& entries, bool append)
{
    LoadBody(append,
             [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             {
                 // Entry 0 is the count: with a count of 2, entries 1 and 2 are read.
                 size_t next = 1;
                 // Entries after the counted rows are left unread, as the two-key pool leaves them.
                 rows.ReadBlocks(entries, next,
                                 DataPoolRows::Declare(body, DataPoolRows::CountAt(entries, 0)), keep);
             });
}

template <class K> void DictionaryDataPoolBase<K>::ToStringData(std::vector<std::string>& lines) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    lines.push_back(Platform::Runtime::ToString(m_Data.Count()));
    for (const auto& entry : m_Data)
    {
        rows.WriteLines(lines, entry.second);
    }
}

template <class K>
void DictionaryDataPoolBase<K>::FromStringData(const std::vector<std::string>& lines, size_t& index,
                                               bool append)
{
    LoadBody(append,
             [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             {
                 rows.ReadLineRows(lines, index,
                                   DataPoolRows::Declare(body, DataPoolRows::ParseCount(lines, index)), keep);
             });
}

// The member bodies are visible only here, so a key type without a line below fails at link time.
template class DictionaryDataPoolBase<uint8_t>;
template class DictionaryDataPoolBase<uint16_t>;
template class DictionaryDataPoolBase<uint32_t>;
template class DictionaryDataPoolBase<uint64_t>;
template class DictionaryDataPoolBase<int32_t>;
template class DictionaryDataPoolBase<std::string>;

} // namespace CorvaFramework
