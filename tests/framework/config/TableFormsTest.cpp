// The envelopes of the table file forms: the binary form with its version header, the bundle form, the
// compressed text form and the expanded binary form, their file names and their failures.

#include "tests/framework/config/TableTest.h"

#include <filesystem>
#include <functional>
#include <optional>

#include "framework/log/ReceivedValueLine.h"
#include "framework/settings/DeploymentSettings.h"

namespace
{

using namespace TableTestRows;
using CorvaTest::AesDecrypt;
using CorvaTest::AesEncrypt;
using CorvaTest::ByteBuilder;
using CorvaTest::Bytes;
using CorvaTest::ReadFile;
using CorvaTest::WriteFile;

// Two rows with Chinese names, as the binary body of a DB table (records with lengths) or of a setting
// table (without).
Bytes TwoRowsBody(bool withLength)
{
    // The row count takes four bytes and stands before the records in either layout; only the
    // records differ with `withLength`.
    return ByteBuilder()
        .I32(2)
        .Raw(Record(GearFrame(1, "剑", 3), withLength))
        .Raw(Record(GearFrame(2, "盾", 4), withLength))
        .bytes();
}

// The header takes 21 bytes and the count 4, so the first record's length starts at offset 25.
// These are the bytes before enciphering, which is also what a bundle holds.
Bytes DbPlain()
{
    return ByteBuilder().Raw(VersionHeader()).Raw(TwoRowsBody(true)).bytes();
}

class TableFormsTest : public TableTest
{
protected:
    // Lists the rows in the pool's own iteration order, so comparing the result with a vector
    // checks the order as well as the contents.
    static std::vector<std::string> Rows(const GearPool<>& pool)
    {
        std::vector<std::string> rows;
        for (const auto& [key, row] : pool.Data())
        {
            rows.push_back(row->ToString());
        }
        return rows;
    }
    // The texts of the rows in TwoRowsBody. They must change together with it.
    const std::vector<std::string> m_twoRows{"1,(剑),3", "2,(盾),4"};
};

TEST_F(TableFormsTest, DbBinaryFormRoundTripsByteForByteWithItsVersionHeader)
{
    const Bytes plain = DbPlain();
    // 0x11 is 17, the length of "CLIENTCONFIGVER=1" as a four-byte little-endian number; the 17
    // characters follow, which makes 21 bytes. Spelling them out pins the header apart from
    // VersionHeader, which the other tests rely on.
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 21),
              (Bytes{0x11, 0,    0,    0,    0x43, 0x4C, 0x49, 0x45, 0x4E, 0x54, 0x43,
                     0x4F, 0x4E, 0x46, 0x49, 0x47, 0x56, 0x45, 0x52, 0x3D, 0x31}));
    const auto file = Work("in.png");
    WriteFile(file, AesEncrypt(plain));

    GearPool<> pool;
    EXPECT_EQ(pool.FromBinaryFile(file.string(), false), LoadResult::Success());
    EXPECT_EQ(Rows(pool), m_twoRows);
    EXPECT_EQ(pool.DataVersion(), 1);
    EXPECT_EQ(pool.loadDone, 1);
    EXPECT_EQ(EngineLines("Data Version 1 at GearPool"), 1u);
    EXPECT_TRUE(m_log.Errors().empty());

    const auto out = Work("out.png");
    pool.ToBinaryFile(out.string());
    // The key and IV are fixed, so the cipher is repeatable and the two files can be compared as
    // they stand. A change in the header, the record lengths or the padding would show up here.
    EXPECT_EQ(ReadFile(out), ReadFile(file));
}

TEST_F(TableFormsTest, SettingTablesHaveNeitherHeaderNorRowLengths)
{
    for (PathType type : {PathType::GameSetting, PathType::FrameworkSetting})
    {
        const auto file = Work("setting.png");
        WriteFile(file, AesEncrypt(TwoRowsBody(false)));
        GearPool<> pool;
        // The type has to be set before the load, because it decides whether the reader expects a
        // version header and row lengths. The default pool in the test above reads the same two
        // rows only with both.
        pool.identity.type = type;
        EXPECT_EQ(pool.FromBinaryFile(file.string(), false), LoadResult::Success());
        EXPECT_EQ(Rows(pool), m_twoRows);
        // Nothing in the file states a version, so the pool reports 0, and this does not count as
        // an old file: the load succeeds and no version line is logged.
        EXPECT_EQ(pool.DataVersion(), 0);
        pool.ToBinaryFile(Work("setting-out.png").string());
        // Deciphering the output shows the bare layout: the count comes first, with neither the 21
        // header bytes nor the record lengths.
        EXPECT_EQ(AesDecrypt(ReadFile(Work("setting-out.png"))), TwoRowsBody(false));
    }
    EXPECT_EQ(EngineLines("Data Version"), 0u);
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(TableFormsTest, VersionRulesOfTheBinaryForm)
{
    // The part shared by the lines for refused files. The version and the pool name follow it, in
    // one of two endings: the case of version -3 also names the supported version 1, while version
    // 0 does not.
    const std::string oldFile =
        "新的客户端试图读取老的配置文件, 不能继续, 将尝试继续, 但可能会有缺陷. ver : ";
    struct Case
    {
        const char* name;
        Bytes plain;
        std::optional<std::string> error; // the logged line, none when nothing is logged
        bool loads;
    };
    // Version 1 loads silently, and 2 loads but logs a line, so a logged error does not by itself
    // mean a failed load. An unreadable version counts as 0, as does a missing header: in the body
    // without one, the count 2 stands where the header's length would be. A header that claims 100
    // bytes with only 17 behind it is refused in the same way.
    const Case cases[] = {
        {"version 1", DbPlain(), std::nullopt, true},
        {"version 2", ByteBuilder().Raw(VersionHeader("2")).Raw(TwoRowsBody(true)).bytes(),
         "老的客户端试图读取新的配置文件, 将尝试继续, 但可能会有缺陷. ver : 2 , 1 : GearPool", true},
        {"version 0", ByteBuilder().Raw(VersionHeader("0")).Raw(TwoRowsBody(true)).bytes(),
         oldFile + "0 : GearPool", false},
        {"unreadable version", ByteBuilder().Raw(VersionHeader("x")).Raw(TwoRowsBody(true)).bytes(),
         oldFile + "0 : GearPool", false},
        {"negative version", ByteBuilder().Raw(VersionHeader("-3")).Raw(TwoRowsBody(true)).bytes(),
         oldFile + "-3 , 1 : GearPool", false},
        {"no header", TwoRowsBody(true), oldFile + "0 : GearPool", false},
        {"header longer than the file", ByteBuilder().I32(100).Raw("CLIENTCONFIGVER=1").bytes(),
         oldFile + "0 : GearPool", false},
    };
    for (const Case& c : cases)
    {
        GearPool<> pool;
        // The row held beforehand shows that a refused file leaves the table alone, while an
        // accepted one replaces it: row 9 is gone after versions 1 and 2.
        pool.Add(9, MakeGear<Gear>(9, "kept", 1));
        m_log.Clear();
        // Despite its name, this call takes bytes that are already plain; the cases are not
        // enciphered.
        const LoadResult result = pool.FromBytesDecrypt(c.plain, "", false);
        EXPECT_EQ(result.Succeeded(), c.loads) << c.name << ": " << result;
        // Success answers an empty text, which is not the same as no text at all: the text form's
        // failures below answer std::nullopt.
        EXPECT_EQ(result.Text(), c.loads ? "" : "Data Version Error!") << c.name;
        EXPECT_EQ(Rows(pool), c.loads ? m_twoRows : std::vector<std::string>{"9,(kept),1"}) << c.name;
        EXPECT_EQ(m_log.Errors(), c.error ? std::vector<std::string>{*c.error} : std::vector<std::string>{})
            << c.name;
    }

    // Fewer than four bytes: the failed read is logged, then the version check refuses.
    GearPool<> pool;
    m_log.Clear();
    EXPECT_EQ(pool.FromBytesDecrypt(Bytes{1, 0}, "", false).Text(), "Data Version Error!");
    // Asserted rather than expected, since the next line indexes the second entry. The wording of
    // the first entry, from the failed read, is left open.
    ASSERT_EQ(m_log.Errors().size(), 2u);
    EXPECT_EQ(m_log.Errors()[1], oldFile + "0 : GearPool");
    EXPECT_EQ(pool.loadDone, 0);
}

// A pool that needs the version header finds none in bytes that do not decipher: the version-0 line and
// "Data Version Error!"; an exempt pool has no header to check, and the read fails as such.
TEST_F(TableFormsTest, BytesThatDoNotDecipherAreALoadErrorForEveryPool)
{
    const auto file = Work("broken.png");
    // Forty bytes are two and a half cipher blocks, so they cannot be a complete CBC ciphertext
    // under any key.
    WriteFile(file, Bytes(40, 0x5A));
    for (PathType type : {PathType::DB, PathType::GameSetting})
    {
        SCOPED_TRACE(static_cast<int>(type));
        GearPool<> pool;
        pool.identity.type = type;
        pool.Add(9, MakeGear<Gear>(9, "kept", 1));
        m_log.Clear();
        const bool needsHeader = type == PathType::DB;
        EXPECT_EQ(pool.FromBinaryFile(file.string(), false).Text(),
                  needsHeader ? "Data Version Error!"
                              : "Load ../../Config/DB/item_enhance.xml error, decrypt failed!");
        // The pool that needs a header logs the failed deciphering and then the version line; the
        // exempt one logs only the first.
        ASSERT_EQ(m_log.Errors().size(), needsHeader ? 2u : 1u);
        if (needsHeader)
        {
            EXPECT_EQ(m_log.Errors()[1],
                      "新的客户端试图读取老的配置文件, 不能继续, 将尝试继续, 但可能会有缺陷. ver : 0 : GearPool");
        }
        m_log.Clear();
        // The expanded form has no version check, so here both types give the same answer and log
        // a single line.
        EXPECT_EQ(pool.FromBytesEx(Bytes(40, 0x5A), "", false).Text(),
                  "Load ../../Config/DB/item_enhance.xml error, decrypt failed!");
        EXPECT_EQ(pool.Count(), 1);
        EXPECT_EQ(m_log.Errors().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the line open.
        EXPECT_EQ(m_log.Errors()[0].rfind("decryptByAES error ", 0), 0u);
    }
}

TEST_F(TableFormsTest, BundleFormIsThePlainBinaryUnderItsLowerCasedAssetName)
{
    GearPool<> pool;
    // The asset name is the table's path in lower case behind "assets/runtime/" and with ".bytes"
    // added. Its ".." parts are kept as they are, so the lookup goes by the exact text and not by
    // a resolved path.
    const auto bundle = Bundle("assets/runtime/../../config/db/item_enhance.xml.bytes", DbPlain());
    // An empty path argument stands for the pool's own path, as the error texts below show.
    EXPECT_EQ(pool.FromBundle(bundle, "", false), LoadResult::Success());
    EXPECT_EQ(Rows(pool), m_twoRows);

    // What the bundle holds is what the binary form enciphers.
    pool.ToBinaryFile(Work("out.png").string());
    EXPECT_EQ(AesDecrypt(ReadFile(Work("out.png"))), DbPlain());

    EXPECT_EQ(pool.FromBundle(bundle, "Other/Table.xml", false).Text(),
              "Load Other/Table.xml error, asset not exist");
    // No bundle at all is answered like a bundle without the asset, so callers need no separate
    // check for null.
    EXPECT_EQ(pool.FromBundle(nullptr, "", false).Text(),
              "Load ../../Config/DB/item_enhance.xml error, asset not exist");
    EXPECT_EQ(Rows(pool), m_twoRows);
}

TEST_F(TableFormsTest, TextFormRoundTripsByteForByteInBothEncodings)
{
    struct Case
    {
        const TextEncoding* encoding;
        Bytes text;
    };
    // The version line and the count come first, then two lines for each row: whether there is
    // one, and its columns. Only the names differ between the encodings: two bytes each in GB2312,
    // three in UTF-8.
    const Case cases[] = {
        {&TextEncoding::UTF8(), CorvaTest::ToBytes("CLIENTCONFIGVER=1\n2\ntrue\n1,(剑),3\ntrue\n2,(盾),4\n")},
        {&TextEncoding::GB2312(), ByteBuilder()
                                      .Raw("CLIENTCONFIGVER=1\n2\ntrue\n1,(")
                                      .Raw(Bytes{0xBD, 0xA3})
                                      .Raw("),3\ntrue\n2,(")
                                      .Raw(Bytes{0xB6, 0xDC})
                                      .Raw("),4\n")
                                      .bytes()},
    };
    for (const Case& c : cases)
    {
        GearPool<> pool;
        pool.identity = LocalIdentity();
        // The encoding belongs to the identity and is used for reading and writing alike, so it
        // must be set before the load.
        pool.identity.encoding = c.encoding;
        const auto file = Work("Config/DB/item_enhance.mcs");
        // The zip envelope goes inside the cipher. Enciphering first and zipping afterwards would
        // give a file the reader cannot open.
        WriteFile(file, AesEncrypt(CorvaTest::ZipEnvelope(c.text)));
        EXPECT_EQ(pool.FromStringFile("", false), LoadResult::Success());
        EXPECT_EQ(Rows(pool), m_twoRows);

        const auto out = Work("out.mcs");
        pool.ToStringFile(out.string());
        // This equality also covers the compressed stream. RawDeflate's level, window and strategy
        // have to give the same bytes as the pool's writer, and changing either side alone breaks
        // the test though both files would still unpack.
        EXPECT_EQ(ReadFile(out), ReadFile(file));
        // Loading again into the filled pool still gives two rows, so a load replaces the table
        // and does not add to it.
        EXPECT_EQ(pool.FromStringFileByDatas(ReadFile(out), false), LoadResult::Success());
        EXPECT_EQ(Rows(pool), m_twoRows);
    }
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(TableFormsTest, TextFormTakesTheFirstVersionLineWhereverItStands)
{
    GearPool<> pool;
    // With the version line taken out, the rest is an ordinary body: count 1, the presence line
    // and the row. The version line may therefore even stand between a presence line and its row.
    const Bytes text = CorvaTest::ToBytes("1\ntrue\nCLIENTCONFIGVER=1\n5,(a),6\n");
    EXPECT_EQ(pool.FromStringFileByDatas(AesEncrypt(CorvaTest::ZipEnvelope(text)), false),
              LoadResult::Success());
    EXPECT_EQ(Rows(pool), std::vector<std::string>{"5,(a),6"});
    EXPECT_EQ(pool.DataVersion(), 1);
    EXPECT_TRUE(m_log.Errors().empty());

    // A second version line is a line after the rows.
    const Bytes twice = CorvaTest::ToBytes("CLIENTCONFIGVER=1\n1\ntrue\n6,(b),7\nCLIENTCONFIGVER=7\n");
    EXPECT_EQ(pool.FromStringFileByDatas(AesEncrypt(CorvaTest::ZipEnvelope(twice)), false).Text(),
              "Load ../../Config/DB/item_enhance.xml error: 1 lines after the last row (1 of 1 rows read)");
    // Row 6 was read before the surplus line was found, yet the table still holds row 5: a damaged
    // file does not touch rows that are already loaded.
    EXPECT_EQ(Rows(pool), std::vector<std::string>{"5,(a),6"});
}

TEST_F(TableFormsTest, TextFormFailuresAreLoggedAndAnswerNone)
{
    GearPool<> pool;
    const auto file = Work("bad.mcs");
    const std::string path = file.string();
    struct Case
    {
        Bytes fileBytes;
        std::string fileError;  // FromStringFileRealPath
        std::string bytesError; // FromStringFileByDatas
    };
    // Each case fails at a later step. The 32 bytes were never enciphered, though they fill two
    // whole blocks. The twelve zero bytes decipher, but after the two four-byte lengths only four
    // bytes are left, too few for an archive. The last archive is well formed, but its entry is
    // empty, so unpacking works and reading finds nothing.
    const Case cases[] = {
        {Bytes(32, 1), "GearPool : unzip " + path + "  failed!", "GearPool : unzip  failed!"},
        {AesEncrypt(Bytes(12, 0)), "GearPool : unzip " + path + "  failed!", "GearPool : unzip  failed!"},
        {AesEncrypt(CorvaTest::ZipEnvelope({})), "GearPool : io read " + path + "  failed!",
         "GearPool : io read failed!"},
    };
    for (const Case& c : cases)
    {
        WriteFile(file, c.fileBytes);
        m_log.Clear();
        // No text is answered, because the reason has already been logged; a caller that wants it
        // has to look in the log.
        EXPECT_EQ(pool.FromStringFileRealPath(path, false).Text(), std::nullopt);
        // Only the last line is compared, since earlier steps may log lines of their own before
        // it.
        EXPECT_EQ(m_log.Errors().back(), c.fileError);
        m_log.Clear();
        EXPECT_EQ(pool.FromStringFileByDatas(c.fileBytes, false).Text(), std::nullopt);
        EXPECT_EQ(m_log.Errors().back(), c.bytesError);
    }
    // A missing file is a result of its own and differs from the failures above, which also carry
    // no text.
    EXPECT_EQ(pool.FromStringFile(Work("missing.mcs").string(), false), LoadResult::Missing());
    EXPECT_EQ(pool.loadDone, 0);
}

TEST_F(TableFormsTest, ExpandedBinaryFormReadsBackItsOwnOutput)
{
    GearPool<> pool;
    pool.identity = LocalIdentity();
    pool.Add(1, MakeGear<Gear>(1, "剑", 3));
    // The empty name checks that a text of length 0 survives the round trip and does not turn into
    // a missing row.
    pool.Add(2, MakeGear<Gear>(2, "", 4));
    pool.ToBinaryExFile("");
    // This is the same name that ToBinaryFile uses for the same identity, so the binary and the
    // expanded form of one table overwrite each other in a shared directory.
    EXPECT_TRUE(std::filesystem::exists(Work("Config/DB/-861505057.png")));

    GearPool<> read;
    read.identity = pool.identity;
    EXPECT_EQ(read.FromBinaryExFile("", false), LoadResult::Success());
    EXPECT_EQ(Rows(read), (std::vector<std::string>{"1,(剑),3", "2,(),4"}));
    // The expanded form brings no version to the reader, even for a table whose plain binary form
    // has the header.
    EXPECT_EQ(read.DataVersion(), 0);
    EXPECT_EQ(read.FromBinaryExFile(Work("missing.png").string(), false), LoadResult::Missing());
    // A deciphered graph that is not a list of byte blocks.
    EXPECT_EQ(read.FromBytesEx(AesEncrypt(Bytes(20, 0)), "", false).Text(),
              "Load " + pool.identity.path +
                  " error, the expanded binary data is not a list of byte blocks!");
    // The failed read leaves both rows from the earlier load in place.
    EXPECT_EQ(read.Count(), 2);
}

TEST_F(TableFormsTest, FileNamesAndPersistentCopies)
{
    GearPool<> pool;
    pool.identity = LocalIdentity();
    pool.Add(1, MakeGear<Gear>(1, "a", 1));
    pool.ToBinaryFile("");
    pool.ToStringFile("");
    EXPECT_TRUE(std::filesystem::exists(Work("Config/DB/-861505057.png")));
    EXPECT_TRUE(std::filesystem::exists(Work("Config/DB/item_enhance.mcs")));

    // A second write replaces the file through a temporary that does not stay behind.
    pool.Add(2, MakeGear<Gear>(2, "b", 2));
    pool.ToBinaryFile("");
    GearPool<> read;
    read.identity = pool.identity;
    EXPECT_EQ(read.FromBinaryFile("", false), LoadResult::Success());
    EXPECT_EQ(read.Count(), 2);
    // Two entries, the .png and the .mcs: a temporary file left by the second write would make it
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work("Config/DB")), {}), 2);

    // The generic form uses forward slashes on every platform, like the paths compared below.
    const std::string persistent = m_harness.PersistentDataPath().generic_string();
    GearPool<> db; // Path "../../Config/DB/item_enhance.xml"
    // The leading "../../" of the table's path is dropped, so the copy lands inside the persistent
    // directory and not two levels above it.
    EXPECT_EQ(db.GetToPersistentBinaryFilePath(), persistent + "/Config/DB/-861505057.png");
    EXPECT_EQ(db.GetToPersistentBinaryExtraFilePath(), persistent + "/extra/0/Config/DB/-861505057.png");
    // The source is static and asked at each call: `db` existed before it was set, and its extra
    // path still moves from 0 to 7.
    IDataPool::SetAreaIdSource([] { return int64_t{7}; });
    EXPECT_EQ(db.GetToPersistentBinaryExtraFilePath(), persistent + "/extra/7/Config/DB/-861505057.png");
    // Asking for the path has also created its directory, although no file has been written there.
    EXPECT_TRUE(std::filesystem::is_directory(persistent + "/extra/7/Config/DB"));
    db.Add(3, MakeGear<Gear>(3, "c", 3));
    db.ToPersistentBinaryFile();
    EXPECT_TRUE(std::filesystem::exists(persistent + "/Config/DB/-861505057.png"));

    // Backslashes become slashes and a closing slash is added. An empty path stays empty, since
    // adding a slash would turn it into the file system's root.
    EXPECT_EQ(IDataPool::FixedPathSeparatorsForPlatform("a\\b/c", true), "a/b/c/");
    EXPECT_EQ(IDataPool::FixedPathSeparatorsForPlatform("", true), "");
}

// A DB binary file's plain bytes: the header, the count, then the records.
Bytes DbFile(int32_t count, std::initializer_list<Bytes> records)
{
    // The count is passed separately and is not taken from the records, so a test can state a
    // count that is too high, too low or negative.
    ByteBuilder b;
    b.Raw(VersionHeader()).I32(count);
    for (const Bytes& record : records)
        b.Raw(record);
    return b.bytes();
}

// Adds one check for the damaged forms: the same damage is loaded twice, into an empty pool and
// into a filled one, and has to give equal answers with different effects on the table.
class DamagedFormsTest : public TableFormsTest
{
protected:
    // Loads the file once into an empty pool, which keeps the rows read before the damage, and once into
    // a pool holding a row, which keeps that row; both answer the same damaged row: the rows read, the
    // byte offset the binary read stopped at (none for a text form; any for `anyOffset`) and the text.
    void ExpectDamaged(const std::string& name, const std::function<LoadResult(GearPool<>&)>& load,
                       PathType type, const std::vector<std::string>& rows, const std::string& tail,
                       std::optional<size_t> offset, bool anyOffset = false)
    {
        const std::string head = "Load ../../Config/DB/item_enhance.xml error: ";
        GearPool<> first;
        first.identity.type = type;
        const LoadResult answer = load(first);
        // Stops this check when there is no text, because the lines below dereference it.
        ASSERT_TRUE(answer.Text().has_value()) << name;
        EXPECT_EQ(answer.Kind(), LoadKind::DamagedRow) << name << ": " << answer;
        // The row number equals the count of rows read before the damage: after two good rows it
        // is 2, the zero-based place of the row that failed.
        EXPECT_EQ(answer.Row(), static_cast<int64_t>(rows.size())) << name << ": " << answer;
        if (anyOffset)
        {
            EXPECT_TRUE(answer.Offset().has_value()) << name << ": " << answer;
        }
        else
        {
            EXPECT_EQ(answer.Offset(), offset ? std::optional(static_cast<int64_t>(*offset)) : std::nullopt)
                << name << ": " << answer;
        }
        EXPECT_EQ(answer.Text()->rfind(head, 0), 0u) << name << ": " << answer;
        // Only the start and the end of the text are compared. What lies between, such as how many
        // bytes were left, may change without failing the test.
        EXPECT_TRUE(answer.Text()->ends_with(tail)) << name << ": " << answer;
        EXPECT_EQ(Rows(first), rows) << name;
        // A first load that ends in damage still runs the pool's completion hook, since the rows
        // before the damage are taken.
        EXPECT_EQ(first.loadDone, 1) << name;

        GearPool<> loaded;
        loaded.identity.type = type;
        const auto kept = MakeGear<Gear>(9, "kept", 1);
        loaded.Add(9, kept);
        // Compares the entire answer, with kind, row and offset, so keeping the old table does not
        // hide how far the read got.
        EXPECT_EQ(load(loaded), answer) << name;
        EXPECT_EQ(Rows(loaded), std::vector<std::string>{"9,(kept),1"}) << name;
        EXPECT_EQ(loaded.Get(9), kept) << name; // the very row object
        // The table did not change, so the completion hook must not run for it.
        EXPECT_EQ(loaded.loadDone, 0) << name;
    }
};

TEST_F(DamagedFormsTest, DamagedBinaryFilesAnswerTheirErrorAndNeverEmptyALoadedTable)
{
    const Bytes one = Record(GearFrame(1, "a", 1), true);
    const Bytes two = Record(GearFrame(2, "b", 2), true);
    const Bytes three = Record(GearFrame(3, "c", 3), true);
    const Bytes whole = DbFile(3, {one, two, three});
    // Written by a client whose rows have a fourth column (Weight 0), for a setting table, whose records
    // carry no lengths: the second row starts inside the first.
    const Bytes newer =
        ByteBuilder().I32(2).Raw(GearFrame(1, "a", 1, 0)).Raw(GearFrame(2, "b", 2, 0)).bytes();
    // The rows start after the version header and the count; a record's own length takes 8 bytes.
    const size_t body = VersionHeader().size() + 4;
    // `offset` counts in the plain bytes and not in the enciphered file, and it is measured from
    // the start of the version header.
    struct Case
    {
        const char* name;
        Bytes plain;
        PathType type;
        std::vector<std::string> rows; // kept by a first load
        std::string tail;              // the answer's end
        size_t offset;                 // where the read stopped
    };
    // In the cut file and the one with the huge length, the reader stops 8 bytes into a record: it
    // has taken the length and finds too few bytes behind it. With a count that is too high it
    // stops where the bytes end, and with one that is too low right after the counted rows. The
    // negative count is reported as read, but its totals are 0 of 0, and the offset is 25, just
    // behind the count.
    const Case cases[] = {
        {"file cut short",
         Bytes(whole.begin(), whole.end() - 5),
         PathType::DB,
         {"1,(a),1", "2,(b),2"},
         "bytes left (2 of 3 rows read)",
         body + one.size() + two.size() + 8},
        {"huge row length",
         DbFile(2, {one, ByteBuilder().I64(int64_t{1} << 40).U8(1).bytes()}),
         PathType::DB,
         {"1,(a),1"},
         "bytes left (1 of 2 rows read)",
         body + one.size() + 8},
        {"count above the rows",
         DbFile(5, {one, two}),
         PathType::DB,
         {"1,(a),1", "2,(b),2"},
         "(2 of 5 rows read)",
         body + one.size() + two.size()},
        {"count below the rows",
         DbFile(1, {one, two}),
         PathType::DB,
         {"1,(a),1"},
         std::to_string(two.size()) + " bytes after the last row (1 of 1 rows read)",
         body + one.size()},
        {"trailing bytes",
         ByteBuilder().Raw(DbFile(2, {one, two})).Raw("xyz").bytes(),
         PathType::DB,
         {"1,(a),1", "2,(b),2"},
         "3 bytes after the last row (2 of 2 rows read)",
         body + one.size() + two.size()},
        {"negative count",
         DbFile(-1, {}),
         PathType::DB,
         {},
         "row count -1 is negative (0 of 0 rows read)",
         body},
        {"newer row class",
         newer,
         PathType::GameSetting,
         {"1,(a),1"},
         "16 bytes after the last row (1 of 2 rows read)",
         newer.size() - 16},
    };
    const auto file = Work("damaged.png");
    for (const Case& c : cases)
    {
        WriteFile(file, AesEncrypt(c.plain));
        ExpectDamaged(
            c.name, [&](GearPool<>& pool) { return pool.FromBinaryFile(file.string(), false); }, c.type,
            c.rows, c.tail, c.offset);
    }

    // A record that holds no row is skipped: a first load and a reload alike take the others.
    const Bytes noRow = Record(Bytes{0}, true);
    // The first record is sound in length and holds one zero byte, the mark for no row. Its length
    // lets the reader step over it and find the next record.
    WriteFile(file, AesEncrypt(DbFile(2, {noRow, two})));
    for (const bool held : {false, true})
    {
        GearPool<> pool;
        if (held)
            pool.Add(9, MakeGear<Gear>(9, "kept", 1));
        const LoadResult answer = pool.FromBinaryFile(file.string(), false);
        EXPECT_EQ(answer.Kind(), LoadKind::DamagedRow) << answer;
        // The row number counts the rows read and does not point at the bad record, which is the
        // first one in the file.
        EXPECT_EQ(answer.Row(), 1) << answer;
        // The offset is the end of the plain bytes, because the read went on past the skipped
        // record to the last one.
        EXPECT_EQ(answer.Offset(), static_cast<int64_t>(body + noRow.size() + two.size())) << answer;
        EXPECT_TRUE(answer.Text().value_or("").ends_with("1 rows could not be read (1 of 2 rows read)"))
            << answer;
        // Unlike a cut body, a skipped record does not protect the held table: row 9 is replaced
        // by what could be read.
        EXPECT_EQ(Rows(pool), std::vector<std::string>{"2,(b),2"}) << held;
        EXPECT_EQ(pool.loadDone, 1) << held;
    }

    // One flipped byte in the middle of the ciphertext garbles that block of the plain bytes (48 to 63):
    // the high bytes of the second record's length and its row. The row before it stays.
    const Bytes rows = DbFile(4, {one, two, three, Record(GearFrame(4, "d", 4), true)});
    Bytes cipher = AesEncrypt(rows);
    // Byte 50 lies in the fourth block, bytes 48 to 63. CBC garbles that block when deciphering
    // and flips the same bit one block later, in plain byte 66. Blocks before it stay as they
    // were, which is why the first row survives.
    cipher[50] ^= 0x01;
    WriteFile(file, cipher);
    // Where the garbled length sends the read is the cipher's affair.
    ExpectDamaged(
        "flipped cipher byte", [&](GearPool<>& pool) { return pool.FromBinaryFile(file.string(), false); },
        PathType::DB, {"1,(a),1"}, "(1 of 4 rows read)", std::nullopt, true);
}

// A table whose own per-row hook refuses a row.
class PickyPool : public GearPool<>
{
protected:
    // The refusal comes before the base hook, so for row 2 the base part does not run.
    void OnItemLoadDone(const Row& row) override
    {
        if (row->Id == 2)
            throw std::invalid_argument("no row 2");
        GearPool<>::OnItemLoadDone(row);
    }
};

TEST_F(DamagedFormsTest, ATableHookThatFailsEndsTheLoadWithItsError)
{
    PickyPool pool;
    const Bytes plain = DbFile(3, {Record(GearFrame(1, "a", 1), true), Record(GearFrame(2, "b", 2), true),
                                   Record(GearFrame(3, "c", 3), true)});
    // The text says 3 of 3 rows read although only two are filed: reading the body is complete
    // before the hooks run, and the failing hook stops the filing ahead of row 3.
    EXPECT_EQ(
        pool.FromBytesDecrypt(plain, "", false).Text(),
        "Load ../../Config/DB/item_enhance.xml error: std.invalid_argument: no row 2 (3 of 3 rows read)");
    EXPECT_EQ(Rows(pool), (std::vector<std::string>{"1,(a),1", "2,(b),2"})); // filed before its hook ran
    // The completion hook still runs once after the failed row hook.
    EXPECT_EQ(pool.loadDone, 1);
    // The log line names the derived class and gives only the reason, without the path and the row
    // totals of the answer.
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{"PickyPool : std.invalid_argument: no row 2"});
}

TEST_F(DamagedFormsTest, DamagedTextFormsAnswerTheirErrorInsteadOfRaising)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
        std::string tail;
    };
    // A count of 1 over two rows leaves two lines, the second row's presence line and its columns,
    // so the text form reports lines where the binary form reports bytes. A count that cannot be
    // read as a number gives 0 of 0 rows, like a negative one.
    const Case cases[] = {
        {"count above the rows",
         "CLIENTCONFIGVER=1\n3\ntrue\n1,(a),1\ntrue\n2,(b),2\n",
         {"1,(a),1", "2,(b),2"},
         "(2 of 3 rows read)"},
        {"count below the rows",
         "CLIENTCONFIGVER=1\n1\ntrue\n1,(a),1\ntrue\n2,(b),2\n",
         {"1,(a),1"},
         "2 lines after the last row (1 of 1 rows read)"},
        {"negative count", "CLIENTCONFIGVER=1\n-1\n", {}, "row count -1 is negative (0 of 0 rows read)"},
        {"unreadable count", "CLIENTCONFIGVER=1\nx\ntrue\n1,(a),1\n", {}, "(0 of 0 rows read)"},
    };
    for (const Case& c : cases)
    {
        const Bytes file = AesEncrypt(CorvaTest::ZipEnvelope(CorvaTest::ToBytes(c.text)));
        WriteFile(Work("damaged.mcs"), file);
        // The same bytes go through the file and the in-memory reader, and both must give the same
        // rows and ending. Neither states an offset, since the text is read by lines.
        ExpectDamaged(
            c.name,
            [&](GearPool<>& pool)
            { return pool.FromStringFileRealPath(Work("damaged.mcs").string(), false); },
            PathType::DB, c.rows, c.tail, std::nullopt);
        ExpectDamaged(
            c.name, [&](GearPool<>& pool) { return pool.FromStringFileByDatas(file, false); }, PathType::DB,
            c.rows, c.tail, std::nullopt);
    }
}

// Works for both pool shapes. Where an entry is itself a row its text is taken; otherwise the
// entry is a group of rows and is walked one level deeper. The choice is made at compile time, so
// the branch that does not fit a pool is not compiled for it.
template <class Pool> std::vector<std::string> PoolTexts(const Pool& pool)
{
    std::vector<std::string> texts;
    for (const auto& [key, entry] : pool.Data())
    {
        if constexpr (requires { entry->ToString(); })
            texts.push_back(entry->ToString());
        else
            for (const auto& [key2, row] : entry)
                texts.push_back(row->ToString());
    }
    return texts;
}

// Loads one file from disk into an empty pool and into one that holds a row: a body that holds a row
// that cannot be read loads the others either way; a body cut short keeps the held row (an empty pool
// takes the rows before the cut). Either answers the damaged row, and the log tells why.
template <class Pool>
void ExpectReload(const std::string& name, const std::function<LoadResult(Pool&)>& load,
                  const std::function<void(Pool&)>& hold, PathType type, bool cut,
                  const std::vector<std::string>& rows, const std::string& logged,
                  const CorvaTest::CDebugCapture& log)
{
    for (const bool held : {false, true})
    {
        SCOPED_TRACE(name + (held ? ", over held rows" : ", into an empty pool"));
        // Each pass starts from the same ReceivedValueLine state, so what the pass into the empty
        // pool logged cannot influence the pass over held rows.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        Pool pool;
        pool.identity.type = type;
        if (held)
            hold(pool);
        // The log is passed as const and is not cleared here, so new lines are recognised by the
        // growth of the list.
        const size_t before = log.Errors().size();
        const LoadResult answer = load(pool);
        EXPECT_EQ(answer.Kind(), LoadKind::DamagedRow) << answer;
        EXPECT_EQ(answer.Row(), static_cast<int64_t>(rows.size())) << answer;
        // A second pool filled by the same `hold` supplies the expected texts, which keeps this
        // function independent of the row type and the keys.
        Pool kept;
        hold(kept);
        // The held rows are expected only when both conditions are true. After a skipped record,
        // or in a pool that was empty, the rows read from the file are expected.
        EXPECT_EQ(PoolTexts(pool), held && cut ? PoolTexts(kept) : rows);
        const auto errors = log.Errors();
        ASSERT_GT(errors.size(), before);
        EXPECT_EQ(errors.back().rfind(logged, 0), 0u) << errors.back();
    }
}

TEST_F(DamagedFormsTest, AReloadSkipsABadRowRecordButKeepsItsRowsWhenTheBodyIsCutShort)
{
    const Bytes one = Record(GearFrame(1, "a", 1), true);
    const Bytes three = Record(GearFrame(3, "c", 3), true);
    // The name's length runs past its record: the row reader fails, the record's length moves on.
    const Bytes badRecord = Record(ByteBuilder().U8(1).LE(2, 2).U8(120).bytes(), true);
    // The bad record stands between two good ones, so a reader that stopped there would miss row
    // 3, and one that ignored the record's length would lose its place.
    const Bytes whole = DbFile(3, {one, badRecord, three});
    // Without lengths (a setting table) nothing but the end of the body can end a row early.
    const Bytes setting = ByteBuilder()
                              .I32(3)
                              .Raw(GearFrame(1, "a", 1))
                              .Raw(GearFrame(2, "b", 2))
                              .Raw(GearFrame(3, "c", 3))
                              .bytes();
    // Gives the bytes as they are on disk, zipped and then enciphered, so that text and binary
    // cases can share one table.
    const auto text = [](const std::string& body)
    { return AesEncrypt(CorvaTest::ZipEnvelope(CorvaTest::ToBytes(body))); };
    struct Case
    {
        const char* name;
        std::string file;
        Bytes bytes; // as on disk
        PathType type;
        bool cut;
        std::vector<std::string> rows; // an empty pool's
        std::string logged;            // the last error line, as a prefix
    };
    const Case keyed[] = {
        {"a binary record that cannot be read",
         "bad.png",
         AesEncrypt(whole),
         PathType::DB,
         false,
         {"1,(a),1", "3,(c),3"},
         "GearPool load item error. 1"},
        {"a binary body cut inside its last record",
         "cut.png",
         AesEncrypt(Bytes(whole.begin(), whole.end() - 3)),
         PathType::DB,
         true,
         {"1,(a),1"},
         "GearPool : CorvaFramework.EndOfStreamError: "},
        {"a setting body cut inside its last row",
         "cut.png",
         AesEncrypt(Bytes(setting.begin(), setting.end() - 2)),
         PathType::GameSetting,
         true,
         {"1,(a),1", "2,(b),2"},
         "GearPool : CorvaFramework.EndOfStreamError: "},
        {"a text record without a row",
         "bad.mcs",
         text("CLIENTCONFIGVER=1\n3\ntrue\n1,(a),1\nfalse\ntrue\n3,(c),3\n"),
         PathType::DB,
         false,
         {"1,(a),1", "3,(c),3"},
         "GearPool load item error. 1"},
        {"a text body cut after a row's presence line",
         "cut.mcs",
         text("CLIENTCONFIGVER=1\n3\ntrue\n1,(a),1\ntrue\n2,(b),2\ntrue"),
         PathType::DB,
         true,
         {"1,(a),1", "2,(b),2"},
         "GearPool : std.out_of_range: the row at line 5 runs past the 6 lines"},
    };
    for (const Case& c : keyed)
    {
        const auto file = Work(c.file);
        WriteFile(file, c.bytes);
        // The file's ending selects the reader, so a new case has to be named .png for binary
        // bytes and .mcs for text.
        const bool binary = c.file.ends_with(".png");
        ExpectReload<GearPool<>>(
            c.name,
            [&](GearPool<>& pool)
            {
                return binary ? pool.FromBinaryFile(file.string(), false)
                              : pool.FromStringFileRealPath(file.string(), false);
            },
            [](GearPool<>& pool) { pool.Add(9, MakeGear<Gear>(9, "kept", 1)); }, c.type, c.cut, c.rows,
            c.logged, m_log);
    }

    // The two-key pool's groups: the same two ways in its binary and text bodies.
    const Bytes groups =
        ByteBuilder().Raw(VersionHeader()).I32(2).I32(2).Raw(one).Raw(badRecord).I32(1).Raw(three).bytes();
    const Case twoKey[] = {
        {"a grouped record that cannot be read",
         "bad.png",
         AesEncrypt(groups),
         PathType::DB,
         false,
         {"1,(a),1", "3,(c),3"},
         "GearLevelPool load item error. 1"},
        {"a grouped body cut inside its last group",
         "cut.png",
         AesEncrypt(Bytes(groups.begin(), groups.end() - 3)),
         PathType::DB,
         true,
         {"1,(a),1"},
         "GearLevelPool : CorvaFramework.EndOfStreamError: "},
        {"a grouped text record without a row",
         "bad.mcs",
         text("CLIENTCONFIGVER=1\n2\n2\ntrue\n1,(a),1\nfalse\n1\ntrue\n3,(c),3\n"),
         PathType::DB,
         false,
         {"1,(a),1", "3,(c),3"},
         "GearLevelPool load item error. 1"},
        {"a grouped text body cut after a row's presence line",
         "cut.mcs",
         text("CLIENTCONFIGVER=1\n2\n2\ntrue\n1,(a),1\nfalse\n1\ntrue"),
         PathType::DB,
         true,
         {"1,(a),1"},
         "GearLevelPool : std.out_of_range: the row at line 6 runs past the 7 lines"},
    };
    for (const Case& c : twoKey)
    {
        const auto file = Work(c.file);
        // The cases reuse the file names, and each write replaces the previous case's bytes before
        // the load.
        WriteFile(file, c.bytes);
        const bool binary = c.file.ends_with(".png");
        ExpectReload<GearLevelPool<>>(
            c.name,
            [&](GearLevelPool<>& pool)
            {
                return binary ? pool.FromBinaryFile(file.string(), false)
                              : pool.FromStringFileRealPath(file.string(), false);
            },
            [](GearLevelPool<>& pool) { pool.Add(9, 9, MakeGear<Gear>(9, "kept", 9)); }, c.type, c.cut,
            c.rows, c.logged, m_log);
    }
}

TEST_F(DamagedFormsTest, ABundleReadOnItsOwnKeepsALoadedTableAndABodyReadsOnlyItsCountedRows)
{
    // The count promises three rows but only one record follows, so the read stops exactly at the
    // end of the bytes and the expected offset is the size of the whole body.
    const Bytes cut = DbFile(3, {Record(GearFrame(1, "a", 1), true)});
    ExpectDamaged(
        "bundle",
        [&](GearPool<>& pool) {
            return pool.FromBundle(Bundle("assets/runtime/../../config/db/item_enhance.xml.bytes", cut), "",
                                   false);
        },
        PathType::DB, {"1,(a),1"}, "(1 of 3 rows read)", cut.size());

    // The expanded body: a count of one with two row entries behind it. Entries past the count are left
    // unread; the load replaces the table with the one counted row.
    GearPool<> source;
    source.Add(1, MakeGear<Gear>(1, "a", 1));
    source.Add(2, MakeGear<Gear>(2, "b", 2));
    ByteBlockList entries;
    source.ToBinaryEx(entries);
    // Entry 0 holds the row count and the rows follow it. Replacing only that entry leaves the
    // second row in the list, but uncounted.
    entries[0] = DataPoolRows::CountBlock(1);
    GearPool<> loaded;
    loaded.Add(9, MakeGear<Gear>(9, "kept", 1));
    loaded.FromBinaryEx(entries, false);
    // A surplus entry does not count as damage here: row 9 is replaced, whereas the plain binary
    // form keeps a loaded table when bytes follow the last counted row.
    EXPECT_EQ(Rows(loaded), std::vector<std::string>{"1,(a),1"});
    GearPool<> empty;
    empty.FromBinaryEx(entries, false);
    EXPECT_EQ(Rows(empty), std::vector<std::string>{"1,(a),1"});
    // With the true count back, the same list gives both rows, which shows that the second entry
    // was intact and only left unread.
    entries[0] = DataPoolRows::CountBlock(2);
    loaded.FromBinaryEx(entries, false);
    EXPECT_EQ(Rows(loaded), (std::vector<std::string>{"1,(a),1", "2,(b),2"})); // a sound read replaces
}

// Each way a load ends answers its kind and where it was found, beside the text the log lines write:
// none for a source that is missing or a failure already logged where it was found.
TEST_F(TableFormsTest, EachLoadAnswersItsKindAndWhereItEnded)
{
    const std::string head = "Load ../../Config/DB/item_enhance.xml error";
    WriteFile(Work("garbled.png"), Bytes(40, 0x5A));
    WriteFile(Work("old.png"),
              AesEncrypt(ByteBuilder().Raw(VersionHeader("0")).Raw(TwoRowsBody(true)).bytes()));
    WriteFile(Work("garbled.mcs"), Bytes(40, 0x5A));
    // Enciphered correctly but without the zip envelope, so deciphering works and unpacking fails.
    // That makes it a damaged header and not a cipher failure.
    WriteFile(Work("unzipped.mcs"), AesEncrypt(CorvaTest::ToBytes("CLIENTCONFIGVER=1\n0\n")));
    WriteFile(Work("sound.png"), AesEncrypt(DbPlain()));
    struct Case
    {
        const char* name;
        std::function<LoadResult(GearPool<>&)> load;
        LoadKind kind;
        std::optional<std::string> text;
        std::optional<int64_t> row;
        std::optional<int64_t> offset;
    };
    // Two cases answer "Data Version Error!" and only the kind tells them apart: undecipherable
    // bytes are a cipher failure without a position, while an old version is a damaged header at
    // row 0, offset 0. In "<r/><r/>" the first root takes offsets 0 to 3 and the second opens at
    // 4, so its name is at 5.
    const Case cases[] = {
        {"sound", [&](GearPool<>& p) { return p.FromBinaryFile(Work("sound.png").string(), false); },
         LoadKind::Loaded, "", std::nullopt, std::nullopt},
        {"no binary file", [&](GearPool<>& p) { return p.FromBinaryFile(Work("none.png").string(), false); },
         LoadKind::Missing, std::nullopt, std::nullopt, std::nullopt},
        {"no text file",
         [&](GearPool<>& p) { return p.FromStringFileRealPath(Work("none.mcs").string(), false); },
         LoadKind::Missing, std::nullopt, std::nullopt, std::nullopt},
        {"no bundle asset", [&](GearPool<>& p) { return p.FromBundle(Bundle("other", {}), "", false); },
         LoadKind::Missing, head + ", asset not exist", std::nullopt, std::nullopt},
        {"binary that does not decipher",
         [&](GearPool<>& p) { return p.FromBinaryFile(Work("garbled.png").string(), false); },
         LoadKind::Cipher, "Data Version Error!", std::nullopt, std::nullopt},
        {"expanded binary that does not decipher",
         [&](GearPool<>& p) { return p.FromBytesEx(Bytes(40, 0x5A), "", false); }, LoadKind::Cipher,
         head + ", decrypt failed!", std::nullopt, std::nullopt},
        {"text that does not decipher",
         [&](GearPool<>& p) { return p.FromStringFileRealPath(Work("garbled.mcs").string(), false); },
         LoadKind::Cipher, std::nullopt, std::nullopt, std::nullopt},
        {"text bytes that do not decipher",
         [&](GearPool<>& p) { return p.FromStringFileByDatas(Bytes(40, 0x5A), false); }, LoadKind::Cipher,
         std::nullopt, std::nullopt, std::nullopt},
        {"text that does not unpack",
         [&](GearPool<>& p) { return p.FromStringFileRealPath(Work("unzipped.mcs").string(), false); },
         LoadKind::DamagedHeader, std::nullopt, std::nullopt, std::nullopt},
        {"an old data version",
         [&](GearPool<>& p) { return p.FromBinaryFile(Work("old.png").string(), false); },
         LoadKind::DamagedHeader, "Data Version Error!", 0, 0},
        {"an empty document", [&](GearPool<>& p) { return p.FromXml("", false); }, LoadKind::DamagedHeader,
         head + ", xml is empty!", 0, 0},
        {"two roots", [&](GearPool<>& p) { return p.FromXml("<r/><r/>", false); }, LoadKind::DamagedHeader,
         head + ": XmlException: Multiple root elements at offset 5", 0, 5}, // the second root's name
    };
    for (const Case& c : cases)
    {
        // A new pool for each case, so that no rows or version from an earlier load can affect the
        // answer.
        GearPool<> pool;
        const LoadResult answer = c.load(pool);
        EXPECT_EQ(answer.Kind(), c.kind) << c.name << ": " << answer;
        EXPECT_EQ(answer.Text(), c.text) << c.name << ": " << answer;
        EXPECT_EQ(answer.Row(), c.row) << c.name << ": " << answer;
        EXPECT_EQ(answer.Offset(), c.offset) << c.name << ": " << answer;
        EXPECT_EQ(answer.Succeeded(), c.kind == LoadKind::Loaded) << c.name;
    }
}

// A text form over the deployment's read cap is refused before it is read, as too large.
TEST_F(TableFormsTest, ATextFormOverTheReadCapIsTooLarge)
{
    WriteFile(Work("deployment.settings"), CorvaTest::ToBytes("file.read.max.bytes = 16\n"));
    // The cap must be in force before the load below. It is read from the settings file just
    // written into the work directory.
    CorvaFramework::DeploymentSettings::Load(Work("").string(), "");
    // Seventeen bytes are one more than the cap. They would not decipher either, so the answer
    // TooLarge instead of Cipher shows that the size is checked first.
    WriteFile(Work("large.mcs"), Bytes(17, 0x5A));
    GearPool<> pool;
    const LoadResult answer = pool.FromStringFileRealPath(Work("large.mcs").string(), false);
    EXPECT_EQ(answer.Kind(), LoadKind::TooLarge) << answer;
    EXPECT_EQ(answer.Text(), std::nullopt); // logged where it was found
    ASSERT_FALSE(m_log.Errors().empty());
    // The first logged line must name both the setting and its value, so that whoever reads the
    // log knows which limit to raise.
    EXPECT_NE(m_log.Errors()[0].find("more than the file.read.max.bytes limit of 16 bytes"),
              std::string::npos)
        << m_log.Errors()[0];
}

} // namespace
