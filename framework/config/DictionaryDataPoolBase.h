#pragma once
// The row-type-free half of the keyed pool: the map from key to row, the list of accepted keys and the
// bodies of every file form. A template over the key only, compiled once in the library for each key
// type of the tables (unsigned 8, 16, 32 and 64 bits, signed 32 bits, text; another key type is one more
// line there), so the table pools above it compile only their typed front (DictionaryDataPool.h).
//
// Keys are never stored: each load derives them from the rows. Saves walk the map in insertion order
// (the runtime dictionary's order after removals).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/config/DataPoolRows.h"
#include "framework/config/IDataPool.h"
#include "framework/config/KeyComparer.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

template <class K> class DictionaryDataPoolBase : public IDataPool
{
public:
    // Keys compare as Comparer says when the map was made.
    using RowMap = ComparedDictionary<K, DataRow>;

    int32_t Count() const override { return m_Data.Count(); }
    // As stored; the typed front's Data() gives them as the row type.
    const RowMap& Rows() const { return m_Data; }
    // Every key Add accepted, in order of acceptance: the pool's own list, one for the pool's life (Clear
    // empties it, a reload refills it), so a holder reads the keys the pool has now.
    virtual const std::vector<K>& GetAllKeys() const { return *m_DataAllKeys; }
    // The same list, shared, for holders that may outlive the pool.
    std::shared_ptr<const std::vector<K>> SharedAllKeys() const { return m_DataAllKeys; }
    virtual bool Has(const K& key) const { return m_Data.ContainsKey(key); }
    // Drops the key from the map and then its first entry from the key list.
    virtual bool Remove(const K& key);
    void Clear() override;

    void ToBinary(BinaryWriter& writer) const override;
    void FromBinary(BinaryReader& reader, bool append) override;
    void ToBinaryEx(ByteBlockList& entries) const override;
    void FromBinaryEx(const ByteBlockList& entries, bool append) override;
    void ToStringData(std::vector<std::string>& lines) const override;
    void FromStringData(const std::vector<std::string>& lines, size_t& index, bool append) override;

protected:
    // Replaces the rows (of the pool's row type only: the typed front casts them); the key lists stay.
    void SetRows(RowMap rows)
    {
        m_Data = std::move(rows);
        m_ComparerAsked = true;
    }
    // The equality of keys, none for the key type's own. Asked when the pool first stores a row (a
    // constructor cannot reach a table's override) and at the start of every load that does not append.
    virtual KeyComparerPtr<K> Comparer() const { return nullptr; }

    void ToXmlImpl(pugi::xml_node parent, std::string_view itemName) const override;
    RowErrors FromXmlImpl(std::span<const pugi::xml_node> xmlItems, bool append) override;
    void CommitRows(std::vector<DataRow>& rows, bool append, RowErrors* xmlErrors) override;

    const DataRow* FindRow(const K& key) const { return m_Data.Find(key); }
    // Stores the row unless the key is present.
    bool AddRow(const K& key, DataRow row);

    // The typed front: the row type and the filing of a loaded row.
    virtual const Platform::Runtime::TypeInfo& RowType() const = 0;
    // Makes the rows without the hub; the typed front gives it.
    virtual RowMaker Maker() const = 0;
    // Files a loaded row under its keys through Add, then runs the per-row hook; answers the keys Add
    // refused. The row is taken from `row`, which holds it again only when a key was refused.
    virtual std::vector<K> FileLoaded(DataRow& row) = 0;

private:
    // Runs the row loop `read` (rows, body read, sink) and ends the body with what it read.
    template <class Read> void LoadBody(bool append, Read read);

    RowMap m_Data;
    bool m_ComparerAsked = false;
    std::shared_ptr<std::vector<K>> m_DataAllKeys = std::make_shared<std::vector<K>>();
};

} // namespace CorvaFramework
