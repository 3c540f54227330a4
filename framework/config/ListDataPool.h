#pragma once
// The list pool: a table whose rows have no key and are found by position, in file order. A table pool
// derives from it, fixes V and names its files. V is a row class implementing IData, registered with
// the type registry (DefineDataRow). Rows compare by identity.

#include <memory>
#include <type_traits>
#include <vector>

#include "framework/config/ListDataPoolBase.h"
#include "framework/config/RowMapView.h"

namespace CorvaFramework
{

template <class V> class ListDataPool : public ListDataPoolBase
{
    static_assert(std::is_base_of_v<IData, V> && std::is_default_constructible_v<V>,
                  "a row class implements IData and has a default constructor");

public:
    using Row = std::shared_ptr<V>;

    // The rows in order.
    RowListView<V> Data() const { return RowListView<V>(Rows()); }
    // Replaces the rows by those of another list of this row type (another pool's Data()), or by the
    // given rows.
    void SetData(const RowListView<V>& data) { SetRows(data.Source()); }
    void SetData(const std::vector<Row>& rows) { SetRows(std::vector<DataRow>(rows.begin(), rows.end())); }

    // Null for a position outside the list.
    virtual Row Get(int32_t index) const { return std::static_pointer_cast<V>(RowAt(index)); }
    // Removes the first entry that is this very row.
    virtual bool Remove(const Row& row) { return RemoveRow(row.get()); }
    virtual bool Has(const Row& row) const { return HasRow(row.get()); }
    // Appends the row, duplicates and null included.
    virtual bool Add(Row row)
    {
        AddRow(std::move(row));
        return true;
    }

protected:
    // After each loaded row was appended.
    virtual void OnItemLoadDone(const Row& row) { (void)row; }

private:
    const Platform::Runtime::TypeInfo& RowType() const final { return Platform::Runtime::TypeOf<V>(); }
    RowMaker Maker() const final { return RowMakerOf<V>(); }
    void RowLoaded(const DataRow& row) final { OnItemLoadDone(std::static_pointer_cast<V>(row)); }
};

} // namespace CorvaFramework
