#pragma once
// The row-type-free half of the two-key pool: rows in two levels, a map from the first key to a group
// and in each group a map from the second key to the row; the list of first keys whose groups hold rows
// and the list of the second key of every stored row; the bodies of every file form. A template over
// the keys only, compiled once in the library for each key pair of the tables (16/32, 16/16 and 16/8
// unsigned bits, 32/32 signed bits; another pair is one more line there), so the table pools above it
// compile only their typed front (DictionaryDataPoolEx.h).
//
// Keys are never stored: each load files every row under its own keys, wherever the file grouped it.
// A group stays in the map once made, also when its last row is removed.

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

template <class K1, class K2> class DictionaryDataPoolExBase : public IDataPool
{
public:
    // Made with no comparer: second keys compare by their own equality.
    using Group = ComparedDictionary<K2, DataRow>;
    // First keys compare as Comparer says when the map was made.
    using GroupMap = ComparedDictionary<K1, std::shared_ptr<Group>>;

    // The number of groups, not of rows.
    int32_t Count() const override { return m_Data.Count(); }
    // As stored; the typed front's Data() gives them as the row type.
    const GroupMap& Groups() const { return m_Data; }
    virtual const std::vector<K1>& GetAllKey1s() const { return *m_DataAllKeys; }
    virtual const std::vector<K2>& GetAllKey2s() const { return *m_DataAllKey2s; }
    // The pool's own lists, one each for the pool's life (Clear empties them, a reload refills them),
    // shared for holders that may outlive the pool.
    std::shared_ptr<const std::vector<K1>> SharedAllKey1s() const { return m_DataAllKeys; }
    std::shared_ptr<const std::vector<K2>> SharedAllKey2s() const { return m_DataAllKey2s; }
    // Whether a group exists (an emptied one too).
    virtual bool Has(const K1& key1) const { return m_Data.ContainsKey(key1); }
    virtual bool Has(const K1& key1, const K2& key2) const { return FindRow(key1, key2) != nullptr; }
    // Takes the row out of its group and its second key out of GetAllKey2s; the first key leaves
    // GetAllKey1s when the group is then empty. The group itself stays.
    virtual bool Remove(const K1& key1, const K2& key2);
    void Clear() override;

    void ToBinary(BinaryWriter& writer) const override;
    void FromBinary(BinaryReader& reader, bool append) override;
    void ToBinaryEx(ByteBlockList& entries) const override;
    void FromBinaryEx(const ByteBlockList& entries, bool append) override;
    void ToStringData(std::vector<std::string>& lines) const override;
    void FromStringData(const std::vector<std::string>& lines, size_t& index, bool append) override;

protected:
    // Replaces the rows (of the pool's row type only: the typed front casts them); the key lists stay.
    void SetGroups(GroupMap groups)
    {
        m_Data = std::move(groups);
        m_ComparerAsked = true;
    }
    // The equality of first keys, none for KEY1's own. Asked when the pool first stores a row (a
    // constructor cannot reach a table's override) and at the start of every load that does not append.
    virtual KeyComparerPtr<K1> Comparer() const { return nullptr; }

    // A two-key load ends with OnLoadDone in every outcome of its rows, also when a failed reload left
    // the rows held in place.
    void OnLoadKept() override { OnLoadDone(); }

    void ToXmlImpl(pugi::xml_node parent, std::string_view itemName) const override;
    RowErrors FromXmlImpl(std::span<const pugi::xml_node> xmlItems, bool append) override;
    void CommitRows(std::vector<DataRow>& rows, bool append, RowErrors* xmlErrors) override;

    const Group* FindGroup(const K1& key1) const;
    const DataRow* FindRow(const K1& key1, const K2& key2) const;
    // The first group, in the map's order, that holds the second key.
    const Group* FirstGroupHolding(const K2& key2) const;
    // Stores the row unless its group holds the second key already.
    bool AddRow(const K1& key1, const K2& key2, DataRow row);

    // The typed front: the row type, the keys of a row, its Add and its per-row hook.
    virtual const Platform::Runtime::TypeInfo& RowType() const = 0;
    // Makes the rows without the hub; the typed front gives it.
    virtual RowMaker Maker() const = 0;
    virtual K1 RowKey1(const IData& row) const = 0;
    virtual K2 RowKey2(const IData& row) const = 0;
    virtual std::optional<std::vector<K1>> RowKeys1(const IData& row) const = 0;
    virtual std::optional<std::vector<K2>> RowKeys2(const IData& row) const = 0;
    virtual bool AddLoaded(const K1& key1, const K2& key2, const DataRow& row) = 0;
    virtual void RowLoaded(const DataRow& row) = 0;

private:
    // Runs the row loop `read` (rows, body read, sink) and ends the body with what it read.
    template <class Read> void LoadBody(bool append, Read read);
    template <class ReadCount, class ReadRows>
    void LoadGroups(bool append, ReadCount count, ReadRows readRows);
    void LoadXmlRow(const DataRow& row, RowErrors& errors);

    GroupMap m_Data;
    bool m_ComparerAsked = false;
    std::shared_ptr<std::vector<K1>> m_DataAllKeys = std::make_shared<std::vector<K1>>();
    std::shared_ptr<std::vector<K2>> m_DataAllKey2s = std::make_shared<std::vector<K2>>();
};

} // namespace CorvaFramework
