// The keyed pool: its lookups and edits, and the row loops of its binary, expanded binary and text
// bodies against hostile and old or new bodies.

#include "framework/log/ReceivedValueLine.h"
#include "tests/framework/config/TableTest.h"

namespace
{

using namespace TableTestRows;
using CorvaTest::ByteBuilder;
using CorvaTest::Bytes;

class KeyedPoolTest : public TableTest
{
protected:
    // A DB file's plain bytes: the header, the count, then the records.
    static Bytes Plain(int32_t count, std::initializer_list<Bytes> records)
    {
        ByteBuilder b;
        b.Raw(VersionHeader()).I32(count);
        for (const Bytes& record : records)
            b.Raw(record);
        return b.bytes();
    }
    template <class Row> static std::vector<std::string> Texts(const GearPool<Row>& pool)
    {
        std::vector<std::string> rows;
        for (const auto& [key, row] : pool.Data())
            rows.push_back(row->ToString());
        return rows;
    }
};

TEST_F(KeyedPoolTest, LookupsAndEditsKeepTheKeyListInOrder)
{
    GearPool<> pool;
    const auto first = MakeGear<Gear>(3, "c", 1);
    EXPECT_TRUE(pool.Add(3, first));
    EXPECT_TRUE(pool.Add(1, MakeGear<Gear>(1, "a", 1)));
    EXPECT_FALSE(pool.Add(3, MakeGear<Gear>(3, "other", 1)));
    EXPECT_EQ(pool.Get(3), first); // the very row object, and the first one stays
    EXPECT_EQ(pool.Get(7), nullptr);
    GearPool<>::Row row;
    EXPECT_FALSE(pool.TryGetValue(7, row));
    EXPECT_TRUE(pool.TryGetValue(1, row));
    EXPECT_EQ(row->Name, "a");
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<uint16_t>{3, 1}));

    EXPECT_TRUE(pool.Remove(3));
    EXPECT_FALSE(pool.Remove(3));
    EXPECT_FALSE(pool.Has(3));
    EXPECT_TRUE(pool.Add(5, MakeGear<Gear>(5, "e", 1)));
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<uint16_t>{1, 5}));
    EXPECT_EQ(first.use_count(), 1); // the pool let go of the removed row; the caller still holds it

    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_TRUE(pool.GetAllKeys().empty());
}

TEST_F(KeyedPoolTest, OlderAndNewerRowClassesReadEachOthersRecords)
{
    // Written by a client whose rows have four columns, read by one that knows three: every record's
    // trailing Weight is skipped with one line naming the jump.
    const Bytes a = GearFrame(1, "a", 10, 100);
    const Bytes b = GearFrame(2, "bb", 20, 200);
    GearPool<> pool;
    EXPECT_EQ(pool.FromBytesDecrypt(Plain(2, {Record(a, true), Record(b, true)}), "", false),
              LoadResult::Success());
    EXPECT_EQ(Texts(pool), (std::vector<std::string>{"1,(a),10", "2,(bb),20"}));
    EXPECT_EQ(m_log.Texts(),
              (std::vector<std::string>{
                  "GearPool : old client read new file. jump len = 4! count = 0 , len=13  len2=42 len1=33",
                  "GearPool : old client read new file. jump len = 4! count = 1 , len=14  len2=64 len1=54"}));

    // Read by one that knows four columns where three were written: the row that reads past its record is
    // rejected and reading goes on at the record's end, so the rows after it are unharmed.
    m_log.Clear();
    GearPool<GearNew> newer;
    const Bytes old = GearFrame(1, "a", 10);
    EXPECT_EQ(newer.FromBytesDecrypt(Plain(2, {Record(old, true), Record(b, true)}), "", false).Text(),
              "Load ../../Config/DB/item_enhance.xml error: 1 rows could not be read (1 of 2 rows read)");
    EXPECT_EQ(Texts(newer), std::vector<std::string>{"2,(bb),20,200"});
    const auto errors = m_log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("GearNew : ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "GearPool load item error. 1");
    EXPECT_EQ(newer.loadDone, 1);
}

TEST_F(KeyedPoolTest, HostileBodiesStopOrSkipWithOneClearErrorAndAnswerIt)
{
    const Bytes one = Record(GearFrame(1, "a", 1), true);
    const Bytes two = Record(GearFrame(2, "b", 2), true);
    struct Case
    {
        const char* name;
        Bytes plain;
        std::vector<std::string> rows;
        std::string error; // the last error line, as a prefix
    };
    const Case cases[] = {
        {"no row in a record",
         Plain(2, {Record(Bytes{0}, true), two}),
         {"2,(b),2"},
         "GearPool load item error. 1"},
        {"count beyond the records", Plain(10, {one, two}), {"1,(a),1", "2,(b),2"}, "GearPool : "},
        {"huge count", Plain(0x7FFFFFFF, {one}), {"1,(a),1"}, "GearPool : "},
        {"length beyond the data",
         Plain(2, {one, ByteBuilder().I64(1000).U8(1).bytes()}),
         {"1,(a),1"},
         "GearPool : "},
        {"negative length",
         Plain(2, {one, ByteBuilder().I64(-5).Raw(two).bytes()}),
         {"1,(a),1"},
         "GearPool : "},
        {"text length beyond its record",
         Plain(2, {Record(ByteBuilder().U8(1).LE(5, 2).U8(120).bytes(), true), two}),
         {"2,(b),2"},
         "GearPool load item error. 1"},
    };
    for (const Case& c : cases)
    {
        GearPool<> pool;
        m_log.Clear();
        // Each case is a file of its own; the row lines are bounded per call site.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        const LoadResult answer = pool.FromBytesDecrypt(c.plain, "", false);
        ASSERT_TRUE(answer.Text().has_value()) << c.name;
        EXPECT_EQ(answer.Text()->rfind("Load ../../Config/DB/item_enhance.xml error: ", 0), 0u)
            << c.name << ": " << answer;
        EXPECT_EQ(answer.Kind(), LoadKind::DamagedRow) << c.name << ": " << answer;
        EXPECT_EQ(answer.Row(), static_cast<int64_t>(c.rows.size())) << c.name << ": " << answer;
        ASSERT_TRUE(answer.Offset()) << c.name << ": " << answer;
        EXPECT_LE(*answer.Offset(), static_cast<int64_t>(c.plain.size())) << c.name << ": " << answer;
        EXPECT_EQ(Texts(pool), c.rows) << c.name;
        EXPECT_EQ(pool.loadDone, 1) << c.name;
        ASSERT_FALSE(m_log.Errors().empty()) << c.name;
        EXPECT_EQ(m_log.Errors().back().rfind(c.error, 0), 0u) << c.name << ": " << m_log.Errors().back();
        EXPECT_LE(m_log.Errors().size(), 2u) << c.name;
    }

    // A negative count or none at all is answered, also when appending; the rows stay.
    GearPool<> pool;
    pool.Add(9, MakeGear<Gear>(9, "x", 1));
    for (bool append : {false, true})
    {
        EXPECT_EQ(
            pool.FromBytesDecrypt(Plain(-1, {}), "", append).Text(),
            "Load ../../Config/DB/item_enhance.xml error: std.out_of_range: row count -1 is negative (0 "
            "of 0 rows read)");
        EXPECT_EQ(
            pool.FromBytesDecrypt(VersionHeader(), "", append)
                .Text()
                .value_or("")
                .rfind("Load ../../Config/DB/item_enhance.xml error: CorvaFramework.EndOfStreamError: ", 0),
            0u);
    }
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.loadDone, 2); // the appending reads, which lose nothing
}

TEST_F(KeyedPoolTest, DuplicatesOfTheStoredFormsAreDroppedSilentlyAndAppendKeepsRows)
{
    GearPool<> pool;
    const Bytes plain = Plain(3, {Record(GearFrame(1, "a", 1), true), Record(GearFrame(1, "b", 2), true),
                                  Record(GearFrame(2, "c", 3), true)});
    EXPECT_EQ(pool.FromBytesDecrypt(plain, "", false), LoadResult::Success());
    EXPECT_EQ(Texts(pool), (std::vector<std::string>{"1,(a),1", "2,(c),3"}));
    EXPECT_EQ(pool.itemsDone.size(), 3u);
    EXPECT_TRUE(m_log.Lines().empty());

    EXPECT_EQ(pool.FromBytesDecrypt(Plain(1, {Record(GearFrame(7, "g", 7), true)}), "", true),
              LoadResult::Success());
    EXPECT_EQ(pool.FromBytesDecrypt(Plain(0, {}), "", true), LoadResult::Success());
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<uint16_t>{1, 2, 7}));
    EXPECT_EQ(pool.loadDone, 3);
    EXPECT_EQ(pool.FromBytesDecrypt(Plain(0, {}), "", false), LoadResult::Success());
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(KeyedPoolTest, TextAndExpandedBodiesWithTheirCounts)
{
    GearPool<> pool;
    size_t index = 0;
    const std::vector<std::string> lines{"3", "true", "1,(a),1", "false", "true", "(2),(b)", "next"};
    pool.FromStringData(lines, index, false);
    EXPECT_EQ(Texts(pool), (std::vector<std::string>{"1,(a),1", "2,(b),0"}));
    EXPECT_EQ(index, 6u);
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{"GearPool load item error. 0"});

    // Lines that end before the count: one error, the rows so far stay in an empty pool.
    m_log.Clear();
    pool.Clear();
    index = 0;
    pool.FromStringData({"5", "true", "4,(d),4"}, index, false);
    EXPECT_EQ(Texts(pool), std::vector<std::string>{"4,(d),4"});
    EXPECT_EQ(m_log.Errors().size(), 1u);
    index = 0;
    EXPECT_NO_THROW(pool.FromStringData({"x"}, index, false));
    EXPECT_EQ(pool.Count(), 1); // an unreadable count changes nothing

    ByteBlockList entries;
    pool.Add(6, MakeGear<Gear>(6, "f", 6));
    pool.ToBinaryEx(entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], DataPoolRows::CountBlock(2));
    GearPool<> read;
    read.FromBinaryEx(entries, false);
    EXPECT_EQ(Texts(read), (std::vector<std::string>{"4,(d),4", "6,(f),6"}));

    m_log.Clear();
    entries.resize(2); // the count says two rows, one is left: the loaded rows stay
    read.FromBinaryEx(entries, false);
    EXPECT_EQ(read.Count(), 2);
    EXPECT_EQ(m_log.Errors().size(), 1u);
    EXPECT_NO_THROW(read.FromBinaryEx({}, false));
    EXPECT_EQ(read.Count(), 2);
}

// The key list is the pool's own for its life: a list taken before a reload reads the reloaded keys.
// Replacing the rows leaves the key list as it is.
TEST_F(KeyedPoolTest, TheKeyListIsThePoolsOwnForItsLifeAndTheRowsCanBeReplaced)
{
    GearPool<> pool;
    pool.Add(3, MakeGear<Gear>(3, "c", 1));
    const std::vector<uint16_t>& keys = pool.GetAllKeys();
    EXPECT_EQ(pool.FromBytesDecrypt(
                  Plain(2, {Record(GearFrame(5, "e", 1), true), Record(GearFrame(4, "d", 1), true)}), "", false),
              LoadResult::Success());
    EXPECT_EQ(keys, (std::vector<uint16_t>{5, 4}));
    EXPECT_EQ(&keys, &pool.GetAllKeys());
    pool.Clear();
    EXPECT_TRUE(keys.empty());

    GearPool<> other;
    const auto eight = MakeGear<Gear>(8, "h", 8);
    other.Add(8, eight);
    pool.Add(1, MakeGear<Gear>(1, "a", 1));
    pool.SetData(other.Data());
    EXPECT_EQ(pool.Get(8), eight);
    EXPECT_FALSE(pool.Has(1));
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(keys, std::vector<uint16_t>{1});
}

// Entries after the rows the count announces (a newer writer's) are left unread: the rows load as usual.
TEST_F(KeyedPoolTest, EntriesAfterTheCountedRowsOfTheExpandedFormAreLeftUnread)
{
    GearPool<> source;
    source.Add(1, MakeGear<Gear>(1, "a", 1));
    source.Add(2, MakeGear<Gear>(2, "b", 2));
    ByteBlockList entries;
    source.ToBinaryEx(entries);
    entries.push_back(entries[1]);
    entries.push_back(std::nullopt);
    GearPool<> read;
    read.Add(9, MakeGear<Gear>(9, "i", 9));
    read.FromBinaryEx(entries, false);
    EXPECT_EQ(Texts(read), (std::vector<std::string>{"1,(a),1", "2,(b),2"}));
    EXPECT_EQ(read.loadDone, 1);
    EXPECT_TRUE(m_log.Errors().empty());
}

// A row whose expanded form cannot be made: its own entry is empty, logged, and the others are written.
class UnwritableRow final : public IData
{
public:
    uint16_t Id = 0;
    void ToXml(pugi::xml_node) const override {}
    void FromXml(pugi::xml_node) override {}
    void ToBinary(BinaryWriter& bw) const override { bw.WriteUInt16(Id); }
    void FromBinary(BinaryReader& br) override { Id = br.ReadUInt16(); }
    void ToBinaryEx(BinaryExData& datas) const override
    {
        if (Id == 0)
            throw std::invalid_argument("row 0 cannot be written");
        BinaryWriter id;
        id.WriteUInt16(Id);
        datas.Set("Id", id.TakeBytes());
    }
    void FromBinaryEx(const BinaryExData&) override {}
    int32_t FromString(std::string_view) override { return 1; }
    std::string ToString() const override { return Platform::Runtime::ToString(Id); }
};

class UnwritablePool : public TestPool<DictionaryDataPool<uint16_t, UnwritableRow>>
{
protected:
    uint16_t GetKey(const UnwritableRow& row) const override { return row.Id; }
};

TEST_F(KeyedPoolTest, ARowThatCannotBeWrittenLeavesItsExpandedEntryEmpty)
{
    static std::once_flag once;
    std::call_once(once, [] { DefineDataRow<UnwritableRow>("CorvaTest.UnwritableRow").Register(); });
    UnwritablePool pool;
    for (uint16_t id : {1, 0, 2})
    {
        auto row = std::make_shared<UnwritableRow>();
        row->Id = id;
        pool.Add(id, row);
    }
    ByteBlockList entries;
    EXPECT_NO_THROW(pool.ToBinaryEx(entries));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[1].has_value());
    EXPECT_FALSE(entries[2].has_value());
    EXPECT_TRUE(entries[3].has_value());
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{"row 0 cannot be written"});
}

// A table keyed by a text column: a row without that column has the empty key and the load goes on.
// Keys equal when they are equal modulo 100.
class Modulo100 : public KeyComparer<uint16_t>
{
public:
    size_t Hash(const uint16_t& key) const override { return key % 100; }
    bool Equals(const uint16_t& a, const uint16_t& b) const override { return a % 100 == b % 100; }
};

class FoldedGearPool : public GearPool<>
{
public:
    mutable int asked = 0;

protected:
    KeyComparerPtr<uint16_t> Comparer() const override
    {
        ++asked;
        return std::make_shared<Modulo100>();
    }
};

// The table's comparer files keys from the first row on, and again in each load that replaces the rows;
// an appending load keeps the map it has. Without one, keys compare as they are.
TEST_F(KeyedPoolTest, KeysCompareAsTheComparerSaysFromTheFirstRowAndInEachReplacingLoad)
{
    FoldedGearPool pool;
    EXPECT_EQ(pool.asked, 0);
    EXPECT_TRUE(pool.Add(1, MakeGear<Gear>(1, "a", 10)));
    EXPECT_FALSE(pool.Add(101, MakeGear<Gear>(101, "x", 10)));
    EXPECT_EQ(pool.Get(201)->Name, "a");
    EXPECT_TRUE(pool.Has(301));
    EXPECT_EQ(pool.GetAllKeys(), std::vector<uint16_t>{1});
    EXPECT_EQ(pool.asked, 1);

    const Bytes seven = Record(GearFrame(7, "c", 1), true);
    const Bytes folded = Record(GearFrame(107, "d", 2), true);
    EXPECT_EQ(pool.FromBytesDecrypt(Plain(2, {seven, folded}), "", false), LoadResult::Success());
    EXPECT_EQ(pool.asked, 2);
    EXPECT_EQ(Texts(pool), std::vector<std::string>{"7,(c),1"}) << "107 is 7 to this table";
    EXPECT_EQ(pool.Get(207)->Name, "c");
    EXPECT_EQ(pool.FromBytesDecrypt(Plain(1, {Record(GearFrame(307, "e", 3), true)}), "", true),
              LoadResult::Success());
    EXPECT_EQ(pool.asked, 2);
    EXPECT_EQ(Texts(pool), std::vector<std::string>{"7,(c),1"});

    GearPool<> plain;
    EXPECT_TRUE(plain.Add(1, MakeGear<Gear>(1, "a", 10)));
    EXPECT_TRUE(plain.Add(101, MakeGear<Gear>(101, "b", 10)));
    EXPECT_FALSE(plain.Has(201));
}

class NamedGearPool : public TestPool<DictionaryDataPool<std::string, Gear>>
{
protected:
    std::string GetKey(const Gear& row) const override { return row.Name; }
};

TEST_F(KeyedPoolTest, AnAbsentKeyNameReadsAsEmpty)
{
    NamedGearPool pool;
    EXPECT_EQ(pool.FromXml("<root><content Id=\"1\"/><content Id=\"2\" Name=\"b\"/></root>", false),
              LoadResult::Success());
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<std::string>{"", "b"}));

    // The keyed-bytes form of a row without its "Name" entry.
    ByteBlockList entries{DataPoolRows::CountBlock(2)};
    BinaryExData first;
    BinaryWriter id;
    id.WriteUInt16(7);
    first.Set("Id", id.TakeBytes());
    entries.push_back(BinaryExDataToBytes(first));
    NamedGearPool source;
    source.Add("c", MakeGear<Gear>(3, "c", 3));
    ByteBlockList written;
    source.ToBinaryEx(written);
    entries.push_back(written[1]);
    NamedGearPool read;
    read.FromBinaryEx(entries, false);
    EXPECT_EQ(read.GetAllKeys(), (std::vector<std::string>{"", "c"}));
    EXPECT_EQ(read.Get("")->Id, 7);
}

} // namespace
