/*
 * Checks that CSV text is split into rows without empty cells or lines, and that rows written to a
 * file read back by the same rules. Quotes have no special meaning to the reader.
 */
#include "framework/config/CSVFile.h"

#include "tests/fixtures/TempFolder.h"
#include "tests/framework/config/TableFixtures.h"

#include <gtest/gtest.h>

namespace
{

std::string Text(const CorvaTest::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
using CorvaFramework::CSVFile;
using Rows = std::vector<CSVFile::Row>;

TEST(CSVFileTest, ReadDropsEmptyCellsAndLines)
{
    struct Case
    {
        const char* text;
        bool ignoreNotes;
        Rows rows;
    };
    // With notes ignored, a cell holding '#' anywhere is dropped: "#id,5" leaves "5", and "x#y"
    // leaves an empty row, which goes too. Spaces are kept, and a lone carriage return ends a
    // line.
    const Case cases[] = {
        {"a,b\na,,c\n,,,", false, {{"a", "b"}, {"a", "c"}}},
        {"a, b\r\n\r\nc\rd", false, {{"a", " b"}, {"c"}, {"d"}}},
        {"#id,5\nx#y", true, {{"5"}}},
        {"#id,5\nx#y", false, {{"#id", "5"}, {"x#y"}}},
        {"\"q,u\"", false, {{"\"q", "u\""}}},
        {"", false, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CSVFile::ReadCSV(c.text, c.ignoreNotes), c.rows) << c.text;
    }
}

TEST(CSVFileTest, WriteThenReadAndAppend)
{
    CorvaTest::TempFolder folder;
    const std::string path = (folder.Path() / "t.csv").string();
    CSVFile::WriteCSV(path, {{"a", " b"}, {"c"}});
    EXPECT_EQ(Text(CorvaTest::ReadFile(path)), "a, b\nc\n");
    // The flag appends to the file instead of replacing it. The empty middle cell is gone when the
    // row is read back.
    CSVFile::WriteCSV(path, true, {{"d", "", "e"}});
    EXPECT_EQ(CSVFile::ReadCSVFile(path, false), (Rows{{"a", " b"}, {"c"}, {"d", "e"}}));
    CSVFile::WriteCSV(path, {{"x"}});
    EXPECT_EQ(CSVFile::ReadCSVFile(path, false), (Rows{{"x"}}));

    CorvaTest::WriteFile(folder.Path() / "bom.csv", "\xEF\xBB\xBFk,v\n");
    // The byte order mark must not become part of the first key.
    EXPECT_EQ(CSVFile::ReadCSVFile((folder.Path() / "bom.csv").string(), false), (Rows{{"k", "v"}}));
    EXPECT_THROW(CSVFile::ReadCSVFile((folder.Path() / "none.csv").string(), false), std::runtime_error);
}

} // namespace
