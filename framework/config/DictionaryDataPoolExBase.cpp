#include "framework/config/DictionaryDataPoolExBase.h"

#include <algorithm>

#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{
template <class T> void RemoveFirst(std::vector<T>& list, const T& value)
{
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
    {
        list.erase(found);
    }
}
} // namespace

template <class K1, class K2>
auto DictionaryDataPoolExBase<K1, K2>::FindGroup(const K1& key1) const -> const Group*
{
    const auto* group = m_Data.Find(key1);
    return group != nullptr ? group->get() : nullptr;
}

template <class K1, class K2>
const DataRow* DictionaryDataPoolExBase<K1, K2>::FindRow(const K1& key1, const K2& key2) const
{
    const Group* group = FindGroup(key1);
    return group != nullptr ? group->Find(key2) : nullptr;
}

// By content, not by pairing the two key lists by position: they grow at different rates (one entry per
// group, one per row), so a positional pairing can answer a group that does not hold the key.
template <class K1, class K2>
auto DictionaryDataPoolExBase<K1, K2>::FirstGroupHolding(const K2& key2) const -> const Group*
{
    for (const auto& entry : m_Data)
    {
        if (entry.second->ContainsKey(key2))
        {
            return entry.second.get();
        }
    }
    return nullptr;
}

template <class K1, class K2>
bool DictionaryDataPoolExBase<K1, K2>::AddRow(const K1& key1, const K2& key2, DataRow row)
{
    if (!m_ComparerAsked)
    {
        m_Data = MakeComparedDictionary<K1, std::shared_ptr<Group>>(Comparer());
        m_ComparerAsked = true;
    }
    std::shared_ptr<Group>* group = m_Data.Find(key1);
    if (group == nullptr)
    {
        auto made = std::make_shared<Group>();
        made->Add(key2, std::move(row));
        m_Data.Add(key1, std::move(made));
        m_DataAllKeys->push_back(key1);
        m_DataAllKey2s->push_back(key2);
        return true;
    }
    if ((*group)->ContainsKey(key2))
    {
        return false;
    }
    if ((*group)->Count() == 0)
    {
        m_DataAllKeys->push_back(key1); // an emptied group holds rows again
    }
    (*group)->Add(key2, std::move(row));
    m_DataAllKey2s->push_back(key2);
    return true;
}

// GetAllKey1s stays the list of the groups that hold rows, which the walks over it rely on: a first key
// leaves it with its group's last row, not with any row.
template <class K1, class K2> bool DictionaryDataPoolExBase<K1, K2>::Remove(const K1& key1, const K2& key2)
{
    std::shared_ptr<Group>* group = m_Data.Find(key1);
    if (group == nullptr || !(*group)->Remove(key2))
    {
        return false;
    }
    RemoveFirst(*m_DataAllKey2s, key2);
    if ((*group)->Count() == 0)
    {
        RemoveFirst(*m_DataAllKeys, key1);
    }
    return true;
}

template <class K1, class K2> void DictionaryDataPoolExBase<K1, K2>::Clear()
{
    m_Data.Clear();
    // The pool's own lists, emptied: a holder of either reads the keys the pool has now.
    m_DataAllKeys->clear();
    m_DataAllKey2s->clear();
}

template <class K1, class K2>
template <class Read>
void DictionaryDataPoolExBase<K1, K2>::LoadBody(bool append, Read read)
{
    const DataPoolRows rows(*this, RowType(), Maker());
    EndBody(rows.ReadBody([&](BodyRead& body, const RowSink& keep) { read(rows, body, keep); }), append);
}

// The stored forms file each row under its single key pair, wherever the file grouped it, and drop a
// duplicate pair without a word.
template <class K1, class K2>
void DictionaryDataPoolExBase<K1, K2>::CommitRows(std::vector<DataRow>& rows, bool append,
                                                  RowErrors* xmlErrors)
{
    if (!append)
    {
        Clear();
        SetGroups(MakeComparedDictionary<K1, std::shared_ptr<Group>>(Comparer()));
    }
    for (const DataRow& row : rows)
    {
        if (xmlErrors != nullptr)
        {
            LoadXmlRow(row, *xmlErrors);
            continue;
        }
        AddLoaded(RowKey1(*row), RowKey2(*row), row);
        RowLoaded(row);
    }
}

// Groups of the stored forms: the group count, then each group's count and its rows. The group count is
// read before the guarded loop, so a form too short for it reaches the caller, and so does a negative
// count where the rows are to be replaced: the pool then keeps what it holds rather than being emptied
// by a damaged file. Appending, a negative count adds nothing. A group of no rows, or of a negative
// count, is passed over. What follows the last group is left unread.
template <class K1, class K2>
template <class ReadCount, class ReadRows>
void DictionaryDataPoolExBase<K1, K2>::LoadGroups(bool append, ReadCount count, ReadRows readRows)
{
    const int32_t groups = count();
    if (!append)
    {
        DataPoolRows::CheckCount(groups);
    }
    LoadBody(append,
             [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             {
                 for (int32_t g = 0; g < groups; ++g)
                 {
                     // Each group's count takes input, so the loop ends with the form however large the
                     // group count claims to be.
                     const int32_t n = count();
                     if (n > 0)
                     {
                         readRows(rows, DataPoolRows::Declare(body, n), keep);
                     }
                 }
             });
}

template <class K1, class K2>
void DictionaryDataPoolExBase<K1, K2>::LoadXmlRow(const DataRow& row, RowErrors& errors)
{
    const std::string text = DataPoolRows::RowText(row);
    auto keys1 = RowKeys1(*row);
    auto keys2 = RowKeys2(*row);
    if (keys1 && keys2)
    {
        if (keys1->size() != keys2->size())
        {
            PushError(errors, "Keys error! by {0}", text);
            return; // dropped without its per-row hook
        }
        for (size_t i = 0; i < keys1->size(); ++i)
        {
            if (!AddLoaded((*keys1)[i], (*keys2)[i], row))
            {
                PushError(errors, "Key {0} {1} is already exist! by {2}", (*keys1)[i], (*keys2)[i], text);
            }
        }
    }
    else
    {
        const K1 key1 = RowKey1(*row);
        const K2 key2 = RowKey2(*row);
        if (!AddLoaded(key1, key2, row))
        {
            PushError(errors, "{0}  :  Key {1} {2} is already exist! by {3}", Path(), key1, key2, text);
        }
    }
    RowLoaded(row);
}

template <class K1, class K2>
void DictionaryDataPoolExBase<K1, K2>::ToXmlImpl(pugi::xml_node parent, std::string_view itemName) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    for (const auto& group : m_Data)
    {
        for (const auto& entry : *group.second)
        {
            rows.ToXml(entry.second, parent, itemName);
        }
    }
}

// Unlike the keyed and list pools, a row whose XML cannot be read ends the load there: the rows read
// before it are filed and its error is the load's answer.
template <class K1, class K2>
RowErrors DictionaryDataPoolExBase<K1, K2>::FromXmlImpl(std::span<const pugi::xml_node> xmlItems, bool append)
{
    LoadBody(append,
             [&](const DataPoolRows& rows, BodyRead& body, const RowSink& keep)
             {
                 body.declared = static_cast<int64_t>(xmlItems.size());
                 rows.Expect(xmlItems.size());
                 keep.Expect(xmlItems.size());
                 for (const pugi::xml_node item : xmlItems)
                 {
                     try
                     {
                         keep(rows.FromXml(item));
                     }
                     catch (const std::exception& e)
                     {
                         // Set here rather than raised: the load's answer reports it (with the rows
                         // read before it), the log does not.
                         body.error = DataPoolRows::Describe(e);
                         return;
                     }
                 }
             });
    return std::nullopt;
}

template <class K1, class K2> void DictionaryDataPoolExBase<K1, K2>::ToBinary(BinaryWriter& writer) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    writer.WriteInt32(m_Data.Count());
    for (const auto& group : m_Data)
    {
        writer.WriteInt32(group.second->Count());
        for (const auto& entry : *group.second)
        {
            rows.WriteRecord(writer, entry.second);
        }
    }
}

template <class K1, class K2>
void DictionaryDataPoolExBase<K1, K2>::FromBinary(BinaryReader& reader, bool append)
{
    LoadGroups(
        append, [&] { return reader.ReadInt32(); },
        [&](const DataPoolRows& rows, int32_t count, const RowSink& keep)
        { rows.ReadRecords(reader, count, keep); });
}

template <class K1, class K2> void DictionaryDataPoolExBase<K1, K2>::ToBinaryEx(ByteBlockList& entries) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    entries.emplace_back(DataPoolRows::CountBlock(m_Data.Count()));
    for (const auto& group : m_Data)
    {
        entries.emplace_back(DataPoolRows::CountBlock(group.second->Count()));
        for (const auto& entry : *group.second)
        {
            entries.push_back(rows.ToBlock(entry.second));
        }
    }
}

template <class K1, class K2>
void DictionaryDataPoolExBase<K1, K2>::FromBinaryEx(const ByteBlockList& entries, bool append)
{
    size_t next = 0;
    LoadGroups(
        append, [&] { return DataPoolRows::CountAt(entries, next++); },
        [&](const DataPoolRows& rows, int32_t count, const RowSink& keep)
        { rows.ReadBlocks(entries, next, count, keep); });
}

template <class K1, class K2>
void DictionaryDataPoolExBase<K1, K2>::ToStringData(std::vector<std::string>& lines) const
{
    const DataPoolRows rows(*this, RowType(), Maker());
    lines.push_back(Platform::Runtime::ToString(m_Data.Count()));
    for (const auto& group : m_Data)
    {
        lines.push_back(Platform::Runtime::ToString(group.second->Count()));
        for (const auto& entry : *group.second)
        {
            rows.WriteLines(lines, entry.second);
        }
    }
}

template <class K1, class K2>
void DictionaryDataPoolExBase<K1, K2>::FromStringData(const std::vector<std::string>& lines, size_t& index,
                                                      bool append)
{
    LoadGroups(
        append, [&] { return DataPoolRows::ParseCount(lines, index); },
        [&](const DataPoolRows& rows, int32_t count, const RowSink& keep)
        { rows.ReadLineRows(lines, index, count, keep); });
}

template class DictionaryDataPoolExBase<uint16_t, uint32_t>;
template class DictionaryDataPoolExBase<uint16_t, uint16_t>;
template class DictionaryDataPoolExBase<uint16_t, uint8_t>;
template class DictionaryDataPoolExBase<int32_t, int32_t>;

} // namespace CorvaFramework
