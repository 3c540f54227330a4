// The XML form of the pools: loading UTF-8 and GB2312 sources, the row element path, the collected
// error texts of every pool kind, and writing the form back.

#include "tests/framework/config/TableTest.h"

namespace
{

using namespace TableTestRows;
using CorvaTest::ByteBuilder;
using CorvaTest::Bytes;
using CorvaTest::ReadFile;
using CorvaTest::WriteFile;

// Equals the default path of Identity, which the pools here leave in place. The error texts quote
// this path even when the load was given a file in the work folder, so the two literals must
// change together.
const std::string kPath = "../../Config/DB/item_enhance.xml";

// Gives the text form of the rows in the order in which the pool's Data() yields them. A row filed
// under several keys appears once per key, and Gear's text leaves Weight out, so a difference in
// Weight would not show here.
template <class Pool> std::vector<std::string> Texts(const Pool& pool)
{
    std::vector<std::string> rows;
    // The pool kind is told by the key getters it offers. Data() nests a map per first key in the
    // two-key pool, maps key to row in the keyed pool and is a plain sequence in the list pool.
    // Because the pool type is a template parameter, the branches not chosen are not instantiated
    // and need not compile for it.
    if constexpr (requires { pool.GetAllKey1s(); })
    {
        for (const auto& [key1, group] : pool.Data())
            for (const auto& [key2, row] : group)
                rows.push_back(row->ToString());
    }
    else if constexpr (requires { pool.GetAllKeys(); })
    {
        for (const auto& [key, row] : pool.Data())
            rows.push_back(row->ToString());
    }
    else
    {
        for (const auto& row : pool.Data())
            rows.push_back(row->ToString());
    }
    return rows;
}

class TableXmlTest : public TableTest
{
};

// The same two rows, once as UTF-8 and once as GB2312, must give the same texts in the three pool
// kinds. The tail adds an element with another name (Id 9) and a content element one level too
// deep (Id 8); either one would show up as an extra row.
TEST_F(TableXmlTest, LoadsUtf8AndGb2312SourcesOfEveryPoolKind)
{
    // Rows directly under the top element only; other names and depths are ignored.
    const std::string rest = "<other Id=\"9\"/><x><content Id=\"8\"/></x></root>";
    // Starts with a UTF-8 byte-order mark, which must not count as text before the root.
    const Bytes utf8 = CorvaTest::ToBytes("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><root>"
                                          "<content Id=\"1\" Name=\"剑\" Level=\"3\"/><content Id=\"2\" "
                                          "Name=\"盾\" Level=\"4\"/>" +
                                          rest);
    // Built from raw bytes because the string literals of this source are UTF-8: BD A3 is 剑 and B6
    // DC is 盾 in GB2312.
    const Bytes gb2312 =
        ByteBuilder()
            .Raw("<?xml version=\"1.0\" encoding=\"gb2312\"?><root><content Id=\"1\" Name=\"")
            .Raw(Bytes{0xBD, 0xA3})
            .Raw("\" Level=\"3\"/><content Id=\"2\" Name=\"")
            .Raw(Bytes{0xB6, 0xDC})
            .Raw("\" Level=\"4\"/>" + rest)
            .bytes();
    const std::vector<std::string> expected{"1,(剑),3", "2,(盾),4"};
    // Only the first entry spells out its pair type; the second brace list is converted to the
    // type deduced from it.
    for (const auto& [encoding, bytes] :
         {std::pair{&TextEncoding::UTF8(), utf8}, {&TextEncoding::GB2312(), gb2312}})
    {
        const auto file = Work("source.xml");
        WriteFile(file, bytes);
        GearPool<> keyed;
        GearListPool<> list;
        GearLevelPool<> twoKey;
        // The encoding comes from the table's identity, so it has to be set before the load.
        keyed.identity.encoding = list.identity.encoding = twoKey.identity.encoding = encoding;
        EXPECT_EQ(keyed.FromFile(file.string(), false), LoadResult::Success());
        EXPECT_EQ(list.FromFile(file.string(), false), LoadResult::Success());
        EXPECT_EQ(twoKey.FromFile(file.string(), false), LoadResult::Success());
        EXPECT_EQ(Texts(keyed), expected);
        EXPECT_EQ(Texts(list), expected);
        EXPECT_EQ(Texts(twoKey), expected);
        EXPECT_EQ(keyed.itemsDone, expected);
        // The pools are created anew in each round, so the sum is one finished load for each of
        // the three.
        EXPECT_EQ(keyed.loadDone + list.loadDone + twoKey.loadDone, 3);
    }
    EXPECT_TRUE(m_log.Errors().empty());
}

// A UTF-8 file's bytes read as their decoding does: valid text as it is, ill-formed bytes as U+FFFD.
TEST_F(TableXmlTest, Utf8SourceBytesReadAsTheirDecodedText)
{
    // E5 89 is the start of the three-byte form of 剑 and gives a single U+FFFD, without swallowing
    // the closing quote after it. In the last case FF, C0 and AF cannot begin a character, so each
    // becomes its own U+FFFD and the "a" between them survives.
    const std::pair<Bytes, std::string> cases[] = {
        {CorvaTest::ToBytes("剑"), "1,(剑),3"},
        {Bytes{0xE5, 0x89}, "1,(\uFFFD),3"},
        {Bytes{0xFF, 'a', 0xC0, 0xAF}, "1,(\uFFFDa\uFFFD\uFFFD),3"},
    };
    for (const auto& [name, expected] : cases)
    {
        // There is no XML declaration, so nothing in the document names an encoding and the
        // identity's default, UTF-8, applies.
        const Bytes bytes =
            ByteBuilder().Raw("<root><content Id=\"1\" Name=\"").Raw(name).Raw("\" Level=\"3\"/></root>").bytes();
        GearPool<> pool;
        EXPECT_EQ(pool.FromXmlBytes(bytes, false), LoadResult::Success());
        EXPECT_EQ(Texts(pool), std::vector<std::string>{expected});
    }
    EXPECT_TRUE(m_log.Errors().empty());
}

// A GB2312 file is decoded even where its bytes would also read as UTF-8; only ASCII reads as it is.
TEST_F(TableXmlTest, Gb2312SourceBytesReadAsTheirDecodedText)
{
    // C3 A9 is valid in both encodings, so a reader that tried UTF-8 first would give "é" where 茅
    // is expected.
    const std::pair<Bytes, std::string> cases[] = {
        {Bytes{0xC3, 0xA9}, "1,(茅),3"}, // "é" in UTF-8
        {CorvaTest::ToBytes("a~b"), "1,(a~b),3"},
    };
    for (const auto& [name, expected] : cases)
    {
        const Bytes bytes =
            ByteBuilder().Raw("<root><content Id=\"1\" Name=\"").Raw(name).Raw("\" Level=\"3\"/></root>").bytes();
        GearPool<> pool;
        pool.identity.encoding = &TextEncoding::GB2312();
        EXPECT_EQ(pool.FromXmlBytes(bytes, false), LoadResult::Success());
        EXPECT_EQ(Texts(pool), std::vector<std::string>{expected});
    }
    EXPECT_TRUE(m_log.Errors().empty());
}

// A row filed beforehand shows whether a failed load touches the pool: after an empty text, a
// missing file and a malformed document it must still be the only row, and the load hook must not
// have run.
TEST_F(TableXmlTest, EmptyMissingAndMalformedSourcesLeaveTheRowsAlone)
{
    GearPool<> pool;
    pool.Add(9, MakeGear<Gear>(9, "kept", 1));
    EXPECT_EQ(pool.FromXml("", false).Text(), "Load " + kPath + " error, xml is empty!");
    EXPECT_EQ(pool.FromFile(Work("missing.xml").string(), false), LoadResult::Missing());

    // The content element is still open when the closing tag of root arrives.
    const LoadResult bad = pool.FromXml("<root><content Id=\"1\"></root>", false);
    // The fatal form of the check ends the test here, since the lines below dereference the
    // optional; the check on the offset does the same for its own.
    ASSERT_TRUE(bad.Text().has_value()) << bad;
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(bad.Text()->rfind("Load " + kPath + " error: ", 0), 0u) << bad;
    EXPECT_EQ(bad.Kind(), LoadKind::DamagedHeader) << bad;
    ASSERT_TRUE(bad.Offset()) << bad;
    EXPECT_TRUE(bad.Text()->ends_with("at offset " + std::to_string(*bad.Offset()))) << bad;
    EXPECT_EQ(EngineLines("读取文件错误，原因为："), 1u);
    // The answer for the empty text reads "error," with a comma, so the colon in this pattern
    // keeps it out of the count and leaves the one line of the malformed document.
    EXPECT_EQ(m_harness.Logs().Count(Platform::Engine::LogType::Error, "Load " + kPath + " error:"), 1u);

    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.loadDone, 0);
    EXPECT_TRUE(m_log.Lines().empty());

    // A document type is skipped, never expanded: neither an internal entity nor an external one,
    // whose file is never read.
    const auto secret = Work("secret.txt");
    // The file holds the same word as the internal entity, so expanding either reference would put
    // "boom" into the name.
    WriteFile(secret, std::string_view("boom"));
    // This load succeeds over the kept row 9 and replaces it, which is why only row 3 is expected.
    // Its Level is absent and reads as 0.
    EXPECT_EQ(pool.FromXml("<!DOCTYPE root [<!ENTITY e \"boom\"><!ENTITY f SYSTEM \"file://" +
                               secret.string() + "\">]><root><content Id=\"3\" Name=\"&e;&f;\"/></root>",
                           false),
              LoadResult::Success());
    EXPECT_EQ(Texts(pool), std::vector<std::string>{"3,(&e;&f;),0"}); // left as written
}

// Each document must be refused with an exact description and offset, and the row filed before
// must stay.
TEST_F(TableXmlTest, DocumentsThatAreNotWellFormedAreRefused)
{
    const Bytes bom{0xEF, 0xBB, 0xBF};
    struct Case
    {
        const char* name;
        Bytes file;
        std::string failure; // the parser's description in the answer
    };
    // Offsets count from 0. The root element with its one row takes 30 characters, so trailing
    // text is reported at 30, while a second element is reported at 31, just past its "<". A
    // reference is reported at its "&", and a document without an element at its end, here 16.
    const Case cases[] = {
        {"two top-level elements", CorvaTest::ToBytes("<root><content Id=\"1\"/></root><root/>"),
         "Multiple root elements at offset 31"},
        // Read as GB2312, a UTF-8 byte-order mark is text before the root.
        {"text before the root",
         ByteBuilder().Raw(bom).Raw("<?xml version=\"1.0\"?><root><content Id=\"1\"/></root>").bytes(),
         "Text outside the root element at offset 0"},
        {"text after the root", CorvaTest::ToBytes("<root><content Id=\"1\"/></root>tail"),
         "Text outside the root element at offset 30"},
        {"a reference to NUL", CorvaTest::ToBytes("<root><content Id=\"1\" Name=\"a&#0;b\"/></root>"),
         "Reference to the character NUL at offset 29"},
        {"a hexadecimal reference to NUL", CorvaTest::ToBytes("<root><content Name=\"a&#x00;\"/></root>"),
         "Reference to the character NUL at offset 22"},
        {"no element", CorvaTest::ToBytes("<!-- nothing -->"), "No document element found at offset 16"},
    };
    for (const Case& c : cases)
    {
        const auto file = Work("bad.xml");
        WriteFile(file, c.file);
        GearPool<> pool;
        // Only the byte-order mark case depends on this encoding; the other documents are plain
        // ASCII and read the same either way.
        pool.identity.encoding = &TextEncoding::GB2312();
        pool.Add(9, MakeGear<Gear>(9, "kept", 1));
        EXPECT_EQ(pool.FromFile(file.string(), false).Text(),
                  "Load " + kPath + " error: XmlException: " + c.failure)
            << c.name;
        EXPECT_EQ(Texts(pool), std::vector<std::string>{"9,(kept),1"}) << c.name;
        EXPECT_EQ(pool.loadDone, 0) << c.name;
    }

    // Where "&#0;" is plain text it stays.
    GearPool<> pool;
    // The row reads attributes only and ignores its character data, so the answer and the count
    // show that the document was accepted, not what the CDATA text became.
    EXPECT_EQ(pool.FromXml("<!-- &#0; --><root><content Id=\"1\"><![CDATA[&#0;]]></content></root>", false),
              LoadResult::Success());
    EXPECT_EQ(pool.Count(), 1);
}

// The keyed pool skips a row it cannot read and goes on, so a reload takes the rows it could read.
TEST_F(TableXmlTest, AReloadWithARowThatCannotBeReadTakesTheOtherRows)
{
    const std::string xml = "<root><content Id=\"1\" Name=\"new\"/><content Id=\"2\" Broken=\"1\"/></root>";
    // One entry of the collected text is the path and the markup of the row, then the exception's
    // message, then the path again on its own line.
    const std::string broken = kPath + " <content Id=\"2\" Broken=\"1\"/>\nbroken row\n" + kPath;
    GearPool<> loaded;
    loaded.Add(9, MakeGear<Gear>(9, "kept", 1));
    EXPECT_EQ(loaded.FromXml(xml, false).Text(), broken);
    // Row 9 is gone: although the answer carries an error, the keyed pool has taken over the new
    // rows and run both hooks for what it could read.
    EXPECT_EQ(Texts(loaded), std::vector<std::string>{"1,(new),0"});
    EXPECT_EQ(loaded.loadDone, 1);
    EXPECT_EQ(loaded.itemsDone, std::vector<std::string>{"1,(new),0"});

    // A first load keeps the rows it could read.
    GearPool<> first;
    EXPECT_EQ(first.FromXml(xml, false).Text(), broken);
    EXPECT_EQ(Texts(first), std::vector<std::string>{"1,(new),0"});
    EXPECT_EQ(first.loadDone, 1);
}

// A two-key source whose third row cannot be read gives the first two; loaded over a table that holds
// rows, the load that ended early keeps them.
TEST_F(TableXmlTest, ATwoKeyLoadEndsAtTheFirstRowThatCannotBeRead)
{
    // The fourth row is well formed but lies behind the broken one, so it must appear in no
    // result; it counts only in the "of 4" of the message.
    const auto file = Work("levels.xml");
    WriteFile(file, CorvaTest::ToBytes("<root><content Id=\"1\" Name=\"a\" Level=\"1\"/><content Id=\"1\" "
                                       "Name=\"b\" Level=\"2\"/><content Id=\"2\" Broken=\"1\"/><content "
                                       "Id=\"3\" Name=\"d\" Level=\"1\"/></root>"));
    // Describe is given an equal exception so that the expected text follows the pool's own
    // wording of exceptions.
    const std::string failure = "Load " + kPath +
                                " error: " + DataPoolRows::Describe(std::invalid_argument("broken row")) +
                                " (2 of 4 rows read)";

    GearLevelPool<> first;
    const LoadResult answer = first.FromFile(file.string(), false);
    EXPECT_EQ(answer.Kind(), LoadKind::DamagedRow) << answer;
    EXPECT_EQ(answer.Text(), failure);
    EXPECT_EQ(Texts(first), (std::vector<std::string>{"1,(a),1", "1,(b),2"}));
    EXPECT_EQ(first.itemsDone, (std::vector<std::string>{"1,(a),1", "1,(b),2"}));
    EXPECT_EQ(first.loadDone, 1);

    GearLevelPool<> loaded;
    // With a row already filed, the same source gives the same failure text, but the two rows read
    // are dropped and the item hook does not run for them.
    loaded.Add(9, 9, MakeGear<Gear>(9, "kept", 9));
    EXPECT_EQ(loaded.FromFile(file.string(), false).Text(), failure);
    EXPECT_EQ(Texts(loaded), std::vector<std::string>{"9,(kept),9"});
    EXPECT_TRUE(loaded.itemsDone.empty());
    EXPECT_EQ(loaded.loadDone, 1); // the two-key pool ends every load with its hook
    EXPECT_TRUE(m_log.Lines().empty());
}

// The four rows have the key pairs (1,1), (1,1), a broken row and (1,2). The keyed pool therefore
// refuses the second and the fourth for key 1, the list pool refuses only the broken one, and the
// two-key pool refuses the second and stops at the third.
TEST_F(TableXmlTest, RejectedRowsAreCollectedWithThePath)
{
    const std::string xml = "<root><content Id=\"1\" Name=\"a\" Level=\"1\"/><content Id=\"1\" Name=\"b\" "
                            "Level=\"1\"/><content Id=\"2\" Broken=\"1\"/><content Id=\"1\" Name=\"c\" "
                            "Level=\"2\"/></root>";
    const std::string broken = "<content Id=\"2\" Broken=\"1\"/>";

    // The rows are read before they are filed: the rows that cannot be read come first.
    GearPool<> keyed;
    EXPECT_EQ(keyed.FromXml(xml, false).Text(), kPath + " " + broken + "\nbroken row\n" + kPath +
                                                    "\nKey 1 is already exist! by 1,(b),1\n" + kPath +
                                                    "\nKey 1 is already exist! by 1,(c),2\n" + kPath);
    EXPECT_EQ(Texts(keyed), std::vector<std::string>{"1,(a),1"});
    EXPECT_EQ(keyed.GetAllKeys(), std::vector<uint16_t>{1});
    // The item hook sees the rows that were read, including the two whose key was then refused.
    EXPECT_EQ(keyed.itemsDone, (std::vector<std::string>{"1,(a),1", "1,(b),1", "1,(c),2"}));

    GearListPool<> list;
    // Unlike the keyed pool, the list pool does not put the path in front of the row's markup.
    EXPECT_EQ(list.FromXml(xml, false).Text(), broken + "\nbroken row\n" + kPath);
    EXPECT_EQ(list.Count(), 3); // no duplicate check

    // The two-key pool ends the load at a row it cannot read: the rows before it are filed, and the
    // error joins the refused keys.
    GearLevelPool<> twoKey;
    const LoadResult ended = twoKey.FromXml(xml, false);
    // The count of 2 is of rows read, not filed: it includes the row refused for its duplicate
    // pair.
    EXPECT_EQ(ended.Text(), kPath + "  :  Key 1 1 is already exist! by 1,(b),1\n" + kPath + "\nLoad " +
                                kPath +
                                " error: " + DataPoolRows::Describe(std::invalid_argument("broken row")) +
                                " (2 of 4 rows read)\n" + kPath);
    EXPECT_EQ(Texts(twoKey), (std::vector<std::string>{"1,(a),1"}));
    EXPECT_EQ(twoKey.itemsDone.size(), 2u);
    // The same rows without the broken one, so the load now reaches "c", whose pair (1,2) is free.
    const std::string pairs = "<root><content Id=\"1\" Name=\"a\" Level=\"1\"/><content Id=\"1\" Name=\"b\" "
                              "Level=\"1\"/><content Id=\"1\" Name=\"c\" Level=\"2\"/></root>";
    // The recorder only appends, so it is emptied to count this load alone. The pool still holds
    // "a" from the load before; that "a" is not refused now shows that a load over filed rows
    // starts from an empty table.
    twoKey.itemsDone.clear();
    EXPECT_EQ(twoKey.FromXml(pairs, false).Text(),
              kPath + "  :  Key 1 1 is already exist! by 1,(b),1\n" + kPath);
    EXPECT_EQ(Texts(twoKey), (std::vector<std::string>{"1,(a),1", "1,(c),2"}));
    EXPECT_EQ(twoKey.GetAllKey2s(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(twoKey.itemsDone.size(), 3u);
    EXPECT_TRUE(m_log.Lines().empty()); // no load ended
}

// Several keys per row: the keyed pool files a row under each, the two-key pool under each pair.
template <class Row = Gear> class TwinKeyPool : public GearPool<Row>
{
protected:
    // Row 1 gets the keys 1 and 101. The sum is computed as int, and the cast back wraps above
    // 65535.
    std::optional<std::vector<uint16_t>> GetKeys(const Row& row) const override
    {
        return std::vector<uint16_t>{row.Id, static_cast<uint16_t>(row.Id + 100)};
    }
};
// The two key lists are matched by position. Row 1 with Level 1 gives (1,1) twice, so its second
// pair collides with its first; a row named "odd" gives one first key against two second keys,
// which cannot be paired.
class PairedKeysPool : public GearLevelPool<>
{
protected:
    std::optional<std::vector<uint16_t>> GetKeys1(const Gear& row) const override
    {
        if (row.Name == "odd")
            return std::vector<uint16_t>{row.Id};
        return std::vector<uint16_t>{row.Id, row.Id};
    }
    std::optional<std::vector<uint32_t>> GetKeys2(const Gear& row) const override
    {
        return std::vector<uint32_t>{1, static_cast<uint32_t>(row.Level)};
    }
};

TEST_F(TableXmlTest, RowsWithSeveralKeys)
{
    TwinKeyPool<> keyed;
    EXPECT_EQ(keyed.FromXml("<root><content Id=\"1\"/><content Id=\"101\"/></root>", false).Text(),
              "Key 101 is already exist! by 101,(),0\n" + kPath);
    // The count is of keys, not rows: row 1 holds 1 and 101, and row 101 is refused at 101 but
    // still filed under 201.
    EXPECT_EQ(keyed.Count(), 3);
    EXPECT_EQ(keyed.Get(101)->Id, 1);
    EXPECT_EQ(keyed.Get(201)->Id, 101);
    std::vector<std::string> lines;
    keyed.ToStringData(lines);
    // The entry count comes first, then "true" and the row text for each key, so row 1 is written
    // twice.
    EXPECT_EQ(lines, (std::vector<std::string>{"3", "true", "1,(),0", "true", "1,(),0", "true", "101,(),0"}));

    PairedKeysPool paired;
    EXPECT_EQ(
        paired.FromXml("<root><content Id=\"1\" Level=\"1\"/><content Id=\"2\" Name=\"odd\"/></root>", false)
            .Text(),
        "Key 1 1 is already exist! by 1,(),1\n" + kPath + "\nKeys error! by 2,(odd),0\n" + kPath);
    EXPECT_EQ(paired.GetAllKey1s(), std::vector<uint16_t>{1});
    // The hook runs once per row however many keys it has, and not for the row whose key lists do
    // not match.
    EXPECT_EQ(paired.itemsDone, std::vector<std::string>{"1,(),1"});
}

TEST_F(TableXmlTest, WritesTheSourceBackInItsEncoding)
{
    GearPool<> pool;
    pool.Add(1, MakeGear<Gear>(1, "剑", 3));
    // The name holds markup characters, so the reload below succeeds only if they were escaped on
    // writing.
    pool.Add(2, MakeGear<Gear>(2, "b&<", 4));
    const auto file = Work("out.xml");

    pool.ToXml(file.string());
    const Bytes utf8 = ReadFile(file);
    const std::string text(utf8.begin(), utf8.end());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u); // no byte-order mark
    EXPECT_NE(text.find("<root>"), std::string::npos);

    // The same rows go to the same file again; only the identity changes, and both the declaration
    // and the bytes of the text must follow it.
    pool.identity.encoding = &TextEncoding::GB2312();
    pool.ToXml(file.string());
    const Bytes gb = ReadFile(file);
    EXPECT_EQ(std::string(gb.begin(), gb.end()).rfind("<?xml version=\"1.0\" encoding=\"gb2312\"?>", 0), 0u);
    const Bytes sword{0xBD, 0xA3};
    // Looks for the two GB2312 bytes of 剑 directly, which also shows that the name was not written
    // as a numeric reference.
    EXPECT_NE(std::search(gb.begin(), gb.end(), sword.begin(), sword.end()), gb.end());

    GearPool<> read;
    read.identity.encoding = &TextEncoding::GB2312();
    EXPECT_EQ(read.FromFile(file.string(), false), LoadResult::Success());
    EXPECT_EQ(Texts(read), (std::vector<std::string>{"1,(剑),3", "2,(b&<),4"}));

    // A single-name row path puts the rows directly under the document.
    GearListPool<> list;
    // With no "/" in the path there is no enclosing element, so a single row is itself the
    // top-level element.
    list.identity.itemName = "row";
    list.Add(MakeGear<Gear>(5, "x", 6));
    list.ToXml(file.string());
    const Bytes single = ReadFile(file);
    EXPECT_NE(std::string(single.begin(), single.end()).find("?>\n<row Id=\"5\" Name=\"x\" Level=\"6\" />"),
              std::string::npos);
    GearListPool<> back;
    back.identity.itemName = "row";
    EXPECT_EQ(back.FromFile(file.string(), false), LoadResult::Success());
    EXPECT_EQ(back.Count(), 1);

    // Two such rows would be two top-level elements: refused, and the file written before stays.
    list.Add(MakeGear<Gear>(6, "y", 7));
    // The refusal must come before the existing file is changed, which the byte comparison after
    // it checks.
    EXPECT_THROW(list.ToXml(file.string()), std::invalid_argument);
    EXPECT_EQ(ReadFile(file), single);
}

} // namespace
