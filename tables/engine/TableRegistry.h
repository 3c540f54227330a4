#pragma once
// The generated tables as a whole: their column metadata, and the one registration that puts every row
// class into the type registry and every pool on its registry slot (called once at start-up).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace CorvaTables
{

struct ColumnInfo
{
    const char* name;    // the field and keyed-form entry name
    const char* xmlName; // the attribute or child element name
    const char* kind;    // the schema's type word
    int32_t binaryWidth; // bytes in the binary form, -1 when it varies
    bool absentText;     // a text a file may leave out, read as the empty text
};

// A table, or a record nested in rows (no slot, folder, path or hash).
struct TableInfo
{
    const char* name;
    const char* slot;
    const char* folder;
    const char* path;
    const char* hashName;
    int32_t firstColumn;
    int32_t columnCount;
    int32_t binaryWidth; // of a row's columns, -1 when any column varies

    std::span<const ColumnInfo> Columns() const;
};

std::span<const TableInfo> GeneratedTables();

// Idempotent; answers the pools whose slot the registry did not know (none when the schemas agree with
// the registries).
std::vector<std::string> RegisterTables();

} // namespace CorvaTables
