#pragma once
// Comma-separated text in its simplest form: one row a line, cells split at every ",", no quoting or
// escapes. Reading drops empty cells (so later cells move left) and lines without cells. Files are
// UTF-8. No state.

#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

class CSVFile
{
public:
    using Row = std::vector<std::string>;

    static void WriteCSV(const std::string& filePathName, const std::vector<Row>& rows);
    // Each row's cells joined with "," and a line end; failures are std::runtime_error.
    static void WriteCSV(const std::string& filePathName, bool append, const std::vector<Row>& rows);
    // A byte-order mark, when present, decides the encoding; a missing file is std::runtime_error.
    static std::vector<Row> ReadCSVFile(const std::string& filePathName, bool ignoreNotes);
    // Lines end at LF, CR or CR LF. With ignoreNotes, cells containing "#" are dropped too.
    static std::vector<Row> ReadCSV(std::string_view text, bool ignoreNotes);

    CSVFile() = delete;
};

} // namespace CorvaFramework
