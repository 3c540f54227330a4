#pragma once
// The keyed pool: a table whose rows are found by one key. A table pool derives from it, fixes K and V,
// names its files (Path, HashName, and where needed Encoding, ItemName, CfgPathType) and overrides
// GetKey. V is a row class implementing IData, registered with the type registry (DefineDataRow).
//
// Lookups hand out the pool's own row objects as shared pointers; callers may keep them across a reload.
// Loaders go through the virtual Add and OnItemLoadDone, so a table may keep side indexes there.
//
// Shapes that C++ makes differ: a text key is never null, so the base GetKey's default key is the empty
// text; the row length of a record (CalculateLengthOfLine) is the size of the record's one serialisation,
// which the writer then copies, rather than a second serialisation of the row (DataPoolRows).

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "framework/config/DictionaryDataPoolBase.h"
#include "framework/config/RowMapView.h"

namespace CorvaFramework
{

template <class K, class V> class DictionaryDataPool : public DictionaryDataPoolBase<K>
{
    static_assert(std::is_base_of_v<IData, V> && std::is_default_constructible_v<V>,
                  "a row class implements IData and has a default constructor");

public:
    using Row = std::shared_ptr<V>;

    // The rows by key, in the map's order.
    RowMapView<K, V> Data() const { return RowMapView<K, V>(this->Rows()); }
    // Replaces the rows by those of another map of this row type (another pool's Data()); the key list
    // stays as it is.
    void SetData(const RowMapView<K, V>& data) { this->SetRows(data.Source()); }

    // The row under the key, or null.
    virtual Row Get(const K& key) const
    {
        const DataRow* row = this->FindRow(key);
        return row != nullptr ? std::static_pointer_cast<V>(*row) : nullptr;
    }
    virtual bool TryGetValue(const K& key, Row& row) const
    {
        row = Get(key);
        return row != nullptr;
    }
    // False, changing nothing, when the key is present: the first row stays.
    virtual bool Add(const K& key, Row row) { return this->AddRow(key, std::move(row)); }

protected:
    // The row's key; every table overrides it.
    virtual K GetKey(const V& row) const
    {
        (void)row;
        return K{};
    }
    // When given, the row is filed under every key of the list instead.
    virtual std::optional<std::vector<K>> GetKeys(const V& row) const
    {
        (void)row;
        return std::nullopt;
    }
    // After each loaded row was filed, also when its key was refused.
    virtual void OnItemLoadDone(const Row& row) { (void)row; }

private:
    const Platform::Runtime::TypeInfo& RowType() const final { return Platform::Runtime::TypeOf<V>(); }
    RowMaker Maker() const final { return RowMakerOf<V>(); }
    // One typed handle for the whole filing: Add takes its copy, the hook sees the same handle.
    std::vector<K> FileLoaded(DataRow& stored) final
    {
        const Row row = std::static_pointer_cast<V>(std::move(stored));
        std::vector<K> refused;
        if (auto keys = GetKeys(*row))
        {
            for (const K& key : *keys)
            {
                if (!Add(key, row))
                {
                    refused.push_back(key);
                }
            }
        }
        else if (K key = GetKey(*row); !Add(key, row))
        {
            refused.push_back(std::move(key));
        }
        OnItemLoadDone(row);
        if (!refused.empty())
        {
            stored = row; // for the caller's message
        }
        return refused;
    }
};

} // namespace CorvaFramework
