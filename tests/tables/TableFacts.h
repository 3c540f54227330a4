#pragma once
// Facts about generated tables written down from their descriptions, and the check of the generated
// metadata against them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tables/engine/TableRegistry.h"

#include <gtest/gtest.h>

namespace TablesTest
{

struct TableFact
{
    const char* table;
    int32_t columns;
    std::optional<int32_t> binaryWidth; // where the description states it
    const char* hashName;               // empty for records
};

inline const CorvaTables::TableInfo* FindTable(std::string_view name)
{
    for (const auto& table : CorvaTables::GeneratedTables())
        if (name == table.name)
            return &table;
    return nullptr;
}

inline void ExpectFacts(std::span<const TableFact> facts)
{
    for (const TableFact& fact : facts)
    {
        SCOPED_TRACE(fact.table);
        const CorvaTables::TableInfo* table = FindTable(fact.table);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->columnCount, fact.columns);
        EXPECT_EQ(static_cast<int32_t>(table->Columns().size()), fact.columns);
        if (fact.binaryWidth)
        {
            EXPECT_EQ(table->binaryWidth, *fact.binaryWidth);
        }
        if (*fact.hashName != '\0')
        {
            EXPECT_STREQ(table->hashName, fact.hashName);
        }
    }
}

} // namespace TablesTest
