#pragma once
// The row-type-free half of the list pool: the rows in load order, found by position, and the bodies
// of every file form. Not a template: every list table shares this code, and its typed front
// (ListDataPool.h) only casts. There is no key and no duplicate check; rows compare by identity.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/config/DataPoolRows.h"
#include "framework/config/IDataPool.h"

namespace CorvaFramework
{

class ListDataPoolBase : public IDataPool
{
public:
    int32_t Count() const override { return static_cast<int32_t>(m_Data.size()); }
    // As stored; the typed front's Data() gives them as the row type.
    const std::vector<DataRow>& Rows() const { return m_Data; }
    void Clear() override { m_Data.clear(); }

    void ToBinary(BinaryWriter& writer) const override;
    void FromBinary(BinaryReader& reader, bool append) override;
    // One entry per row and nothing else.
    void ToBinaryEx(ByteBlockList& entries) const override;
    void FromBinaryEx(const ByteBlockList& entries, bool append) override;
    void ToStringData(std::vector<std::string>& lines) const override;
    void FromStringData(const std::vector<std::string>& lines, size_t& index, bool append) override;

protected:
    // Replaces the rows (of the pool's row type only: the typed front casts them).
    void SetRows(std::vector<DataRow> rows) { m_Data = std::move(rows); }

    void ToXmlImpl(pugi::xml_node parent, std::string_view itemName) const override;
    RowErrors FromXmlImpl(std::span<const pugi::xml_node> xmlItems, bool append) override;
    void CommitRows(std::vector<DataRow>& rows, bool append, RowErrors* xmlErrors) override;

    // Null for a position outside the list.
    DataRow RowAt(int32_t index) const;
    bool RemoveRow(const IData* row);
    bool HasRow(const IData* row) const;
    void AddRow(DataRow row) { m_Data.push_back(std::move(row)); }

    // The typed front: the row type and its per-row hook.
    virtual const Platform::Runtime::TypeInfo& RowType() const = 0;
    // Makes the rows without the hub; the typed front gives it.
    virtual RowMaker Maker() const = 0;
    virtual void RowLoaded(const DataRow& row) = 0;

private:
    // Runs the row loop `read` (rows, body read, sink) and ends the body with what it read.
    template <class Read> void LoadBody(bool append, Read read);

    std::vector<DataRow> m_Data;
};

} // namespace CorvaFramework
