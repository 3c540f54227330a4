/*
 * Converts between rows of cells and plain comma-separated bytes. Both writers end in the one that
 * builds the whole content in memory before replacing the file. ReadCSVFile loads and decodes a
 * file, then leaves the splitting to ReadCSV, which works on text alone.
 */
#include "framework/config/CSVFile.h"

#include <cstdint>
#include <stdexcept>

#include "framework/serialization/ObjectBytesFile.h"

namespace CorvaFramework
{

void CSVFile::WriteCSV(const std::string& filePathName, const std::vector<Row>& rows)
{
    WriteCSV(filePathName, false, rows);
}

void CSVFile::WriteCSV(const std::string& filePathName, bool append, const std::vector<Row>& rows)
{
    std::vector<uint8_t> bytes;
    if (append)
    {
        // Appending reads the old content first and writes it back with the new rows behind it; no
        // content read counts as empty.
        bytes = ObjectBytes::ReadWholeFile(filePathName).value_or(std::vector<uint8_t>());
    }
    for (const Row& row : rows)
    {
        for (size_t i = 0; i < row.size(); ++i)
        {
            if (i > 0)
            {
                bytes.push_back(',');
            }
            bytes.insert(bytes.end(), row[i].begin(), row[i].end());
        }
        bytes.push_back('\n');
    }
    // The whole text is written beside the file and renamed over it, so a failure keeps the old one.
    ObjectBytes::ReplaceFile(filePathName, bytes);
}

std::vector<CSVFile::Row> CSVFile::ReadCSVFile(const std::string& filePathName, bool ignoreNotes)
{
    const std::optional<std::vector<uint8_t>> bytes = ObjectBytes::ReadWholeFile(filePathName);
    if (!bytes)
    {
        throw std::runtime_error("file not found: " + filePathName);
    }
    return ReadCSV(ObjectBytes::FileText(*bytes), ignoreNotes);
}

std::vector<CSVFile::Row> CSVFile::ReadCSV(std::string_view text, bool ignoreNotes)
{
    std::vector<Row> rows;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // CR LF counts as one line end: in "a", CR, LF, "b", end is 1 and start moves from 2 on to
        // 3.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
        {
            ++start;
        }
        Row row;
        size_t cellStart = 0;
        // For "a,,b" cellStart runs 0, 2, 3 and the loop ends at 5, past the length 4; the empty
        // middle cell is dropped, leaving "a" and "b".
        while (cellStart <= line.size())
        {
            size_t comma = line.find(',', cellStart);
            if (comma == std::string_view::npos)
            {
                comma = line.size();
            }
            const std::string_view cell = line.substr(cellStart, comma - cellStart);
            if (!cell.empty() && !(ignoreNotes && cell.find('#') != std::string_view::npos))
            {
                row.emplace_back(cell);
            }
            cellStart = comma + 1;
        }
        // A blank line, or one with only dropped cells, adds no row, so row indexes need not match
        // line numbers.
        if (!row.empty())
        {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace CorvaFramework
