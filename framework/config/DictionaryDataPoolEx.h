#pragma once
// The two-key pool: a table whose rows are found by a pair of keys (typically an id and a level), by
// the first key alone (the group) and by the second key alone. A table pool derives from it, fixes the
// key types and V, names its files and overrides GetKey1 and GetKey2. V is a row class implementing
// IData, registered with the type registry (DefineDataRow).
//
// Lookups hand out the pool's own row objects as shared pointers; the list lookups make new lists.

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "framework/config/DictionaryDataPoolExBase.h"
#include "framework/config/RowMapView.h"

namespace CorvaFramework
{

template <class K1, class K2, class V> class DictionaryDataPoolEx : public DictionaryDataPoolExBase<K1, K2>
{
    static_assert(std::is_base_of_v<IData, V> && std::is_default_constructible_v<V>,
                  "a row class implements IData and has a default constructor");

public:
    using Row = std::shared_ptr<V>;
    using GroupView = RowMapView<K2, V>;

    // The groups by first key, in the map's order.
    GroupMapView<K1, K2, V> Data() const { return GroupMapView<K1, K2, V>(this->Groups()); }
    // Replaces the rows by those of another map of this row type (another pool's Data(), whose groups
    // the two then share); the key lists stay as they are.
    void SetData(const GroupMapView<K1, K2, V>& data) { this->SetGroups(data.Source()); }

    // The group of the first key (the pool's own), or none.
    virtual std::optional<GroupView> Get(const K1& key1) const
    {
        const auto* group = this->FindGroup(key1);
        return group != nullptr ? std::optional<GroupView>(GroupView(*group)) : std::nullopt;
    }
    virtual Row Get(const K1& key1, const K2& key2) const
    {
        const DataRow* row = this->FindRow(key1, key2);
        return row != nullptr ? std::static_pointer_cast<V>(*row) : nullptr;
    }
    // A new list of the group's rows in order; empty when there is no group or it is empty.
    virtual std::vector<Row> GetByKey1(const K1& key1) const { return RowsOf(this->FindGroup(key1)); }
    // The rows of the first group that holds the second key; empty when none does.
    virtual std::vector<Row> GetByKey2(const K2& key2) const { return RowsOf(this->FirstGroupHolding(key2)); }
    // The group's first row, or null.
    virtual Row GetOnce(const K1& key1) const
    {
        const auto* group = this->FindGroup(key1);
        return group != nullptr && group->Count() > 0 ? std::static_pointer_cast<V>(group->begin()->second)
                                                      : nullptr;
    }
    virtual bool TryGetValues(const K1& key1, std::optional<GroupView>& group) const
    {
        group = Get(key1);
        return group.has_value();
    }
    virtual bool TryGetValue(const K1& key1, const K2& key2, Row& row) const
    {
        row = Get(key1, key2);
        return row != nullptr;
    }
    // False, changing nothing, when the pair is present: the first row stays.
    virtual bool Add(const K1& key1, const K2& key2, Row row)
    {
        return this->AddRow(key1, key2, std::move(row));
    }

protected:
    virtual K1 GetKey1(const V& row) const
    {
        (void)row;
        return K1{};
    }
    virtual K2 GetKey2(const V& row) const
    {
        (void)row;
        return K2{};
    }
    // Consulted by the XML form only: when both give lists, the row is filed under each pair.
    virtual std::optional<std::vector<K1>> GetKeys1(const V& row) const
    {
        (void)row;
        return std::nullopt;
    }
    virtual std::optional<std::vector<K2>> GetKeys2(const V& row) const
    {
        (void)row;
        return std::nullopt;
    }
    // After each loaded row was filed, also when its pair was refused.
    virtual void OnItemLoadDone(const Row& row) { (void)row; }

private:
    using Group = typename DictionaryDataPoolExBase<K1, K2>::Group;

    static std::vector<Row> RowsOf(const Group* group)
    {
        std::vector<Row> rows;
        if (group != nullptr)
        {
            rows.reserve(static_cast<size_t>(group->Count()));
            for (const auto& entry : *group)
            {
                rows.push_back(std::static_pointer_cast<V>(entry.second));
            }
        }
        return rows;
    }

    const Platform::Runtime::TypeInfo& RowType() const final { return Platform::Runtime::TypeOf<V>(); }
    RowMaker Maker() const final { return RowMakerOf<V>(); }
    K1 RowKey1(const IData& row) const final { return GetKey1(static_cast<const V&>(row)); }
    K2 RowKey2(const IData& row) const final { return GetKey2(static_cast<const V&>(row)); }
    std::optional<std::vector<K1>> RowKeys1(const IData& row) const final
    {
        return GetKeys1(static_cast<const V&>(row));
    }
    std::optional<std::vector<K2>> RowKeys2(const IData& row) const final
    {
        return GetKeys2(static_cast<const V&>(row));
    }
    bool AddLoaded(const K1& key1, const K2& key2, const DataRow& row) final
    {
        return Add(key1, key2, std::static_pointer_cast<V>(row));
    }
    void RowLoaded(const DataRow& row) final { OnItemLoadDone(std::static_pointer_cast<V>(row)); }
};

} // namespace CorvaFramework
