// The list pool and the two-key pool: their lookups and edits, and their bodies where they differ from the
// keyed pool's (no count entry in the list's expanded form; groups in the two-key bodies).

#include "tests/framework/config/TableTest.h"

namespace
{

using namespace TableTestRows;
using CorvaTest::ByteBuilder;
using CorvaTest::Bytes;

std::vector<std::string> Texts(const std::vector<std::shared_ptr<Gear>>& rows)
{
    std::vector<std::string> texts;
    for (const auto& row : rows)
        texts.push_back(row->ToString());
    return texts;
}

template <class Row> std::vector<std::string> Texts(const GearLevelPool<Row>& pool)
{
    std::vector<std::string> texts;
    for (const auto& [key1, group] : pool.Data())
        for (const auto& [key2, row] : group)
            texts.push_back(row->ToString());
    return texts;
}

class ListPoolTest : public TableTest
{
};
class TwoKeyPoolTest : public TableTest
{
};

// A list pool whose own Add a load must not see.
class CountingListPool : public GearListPool<>
{
public:
    int adds = 0;
    bool Add(Row row) override
    {
        ++adds;
        return GearListPool<>::Add(std::move(row));
    }
};

TEST_F(ListPoolTest, RowsByPositionAndIdentity)
{
    CountingListPool pool;
    EXPECT_EQ(pool.Get(0), nullptr);
    const auto row = MakeGear<Gear>(1, "a", 1);
    EXPECT_TRUE(pool.Add(row));
    EXPECT_TRUE(pool.Add(MakeGear<Gear>(2, "b", 2)));
    EXPECT_TRUE(pool.Add(row));
    EXPECT_TRUE(pool.Add(nullptr));
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.Get(-1), nullptr);
    EXPECT_EQ(pool.Get(4), nullptr);
    EXPECT_EQ(pool.Get(2), row);
    EXPECT_TRUE(pool.Has(row));
    EXPECT_FALSE(pool.Has(MakeGear<Gear>(1, "a", 1))); // an equal row is another row
    EXPECT_TRUE(pool.Remove(row));
    EXPECT_EQ(pool.Get(1), row); // the first occurrence went

    // A missing row is stored as "no row" and comes back as a load error.
    std::vector<std::string> lines;
    pool.ToStringData(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"3", "true", "2,(b),2", "true", "1,(a),1", "false"}));

    CountingListPool read;
    size_t index = 0;
    read.FromStringData(lines, index, false);
    EXPECT_EQ(read.Count(), 2);
    EXPECT_EQ(read.adds, 0);
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{"CountingListPool load item error. 0"});
}

TEST_F(ListPoolTest, TheRowsCanBeReplaced)
{
    GearListPool<> pool;
    pool.Add(MakeGear<Gear>(1, "a", 1));
    GearListPool<> other;
    const auto two = MakeGear<Gear>(2, "b", 2);
    other.Add(two);
    other.Add(nullptr);
    pool.SetData(other.Data());
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Get(0), two);
    const auto three = MakeGear<Gear>(3, "c", 3);
    pool.SetData(std::vector<std::shared_ptr<Gear>>{three, three});
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Get(1), three);
}

TEST_F(ListPoolTest, BinaryAndExpandedBodies)
{
    GearListPool<> pool;
    pool.Add(MakeGear<Gear>(1, "a", 1));
    pool.Add(MakeGear<Gear>(1, "a", 1));
    pool.Add(MakeGear<Gear>(2, "b", 2));
    ByteBlockList entries;
    pool.ToBinaryEx(entries);
    EXPECT_EQ(entries.size(), 3u); // one entry per row, no count
    GearListPool<> read;
    read.FromBinaryEx(entries, false);
    EXPECT_EQ(read.Count(), 3);

    // The binary body is the keyed pool's: old rows skip the columns they do not know.
    const Bytes plain = ByteBuilder()
                            .Raw(VersionHeader())
                            .I32(2)
                            .Raw(Record(GearFrame(1, "a", 1, 9), true))
                            .Raw(Record(GearFrame(1, "a", 1, 9), true))
                            .bytes();
    GearListPool<GearOld> old;
    EXPECT_EQ(old.FromBytesDecrypt(plain, "", false), LoadResult::Success());
    EXPECT_EQ(old.Count(), 2);
    EXPECT_EQ(old.Get(1)->ToString(), "1,(a)");
    EXPECT_EQ(m_log.Lines().size(), 2u);
    EXPECT_EQ(old.loadDone, 1);

    pool.ToBinaryFile(Work("list.png").string());
    GearListPool<> back;
    EXPECT_EQ(back.FromBinaryFile(Work("list.png").string(), true), LoadResult::Success());
    EXPECT_EQ(back.Count(), 3);
}

TEST_F(TwoKeyPoolTest, LookupsByPairByFirstKeyAndBySecondKey)
{
    GearLevelPool<> pool;
    EXPECT_TRUE(pool.Add(1, 10, MakeGear<Gear>(1, "a", 10)));
    EXPECT_TRUE(pool.Add(1, 20, MakeGear<Gear>(1, "b", 20)));
    EXPECT_TRUE(pool.Add(2, 10, MakeGear<Gear>(2, "c", 10)));
    EXPECT_FALSE(pool.Add(1, 10, MakeGear<Gear>(1, "x", 10)));

    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.GetAllKey1s(), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(pool.GetAllKey2s(), (std::vector<uint32_t>{10, 20, 10}));
    EXPECT_EQ(pool.GetOnce(1)->Name, "a");
    EXPECT_EQ(pool.Get(1, 20)->Name, "b");
    EXPECT_EQ(pool.Get(2, 20), nullptr);
    EXPECT_EQ(pool.Get(1)->Count(), 2);
    EXPECT_FALSE(pool.Get(3).has_value());
    EXPECT_EQ(Texts(pool.GetByKey1(1)), (std::vector<std::string>{"1,(a),10", "1,(b),20"}));
    // The first group that holds the second key answers.
    EXPECT_EQ(Texts(pool.GetByKey2(10)), (std::vector<std::string>{"1,(a),10", "1,(b),20"}));
    EXPECT_EQ(Texts(pool.GetByKey2(20)), (std::vector<std::string>{"1,(a),10", "1,(b),20"}));
    EXPECT_TRUE(pool.GetByKey2(30).empty());
    std::optional<GearLevelPool<>::GroupView> group;
    EXPECT_TRUE(pool.TryGetValues(2, group));
    EXPECT_EQ(group->Get(10)->Name, "c");
    GearLevelPool<>::Row row;
    EXPECT_FALSE(pool.TryGetValue(2, 20, row));
    EXPECT_EQ(row, nullptr);

    // A first key leaves the list only with its group's last row; the emptied group stays.
    EXPECT_TRUE(pool.Remove(1, 10));
    EXPECT_FALSE(pool.Remove(1, 30));
    EXPECT_EQ(pool.GetAllKey1s(), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(pool.GetAllKey2s(), (std::vector<uint32_t>{20, 10}));
    EXPECT_EQ(pool.GetOnce(1)->Name, "b");
    EXPECT_EQ(Texts(pool.GetByKey2(10)), std::vector<std::string>{"2,(c),10"});
    EXPECT_TRUE(pool.Remove(1, 20));
    EXPECT_EQ(pool.GetAllKey1s(), std::vector<uint16_t>{2});
    EXPECT_TRUE(pool.Has(1));
    EXPECT_FALSE(pool.Has(1, 20));
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.GetOnce(1), nullptr);
    EXPECT_TRUE(pool.GetByKey1(1).empty());
    EXPECT_TRUE(pool.Add(1, 30, MakeGear<Gear>(1, "d", 30)));
    EXPECT_EQ(pool.GetAllKey1s(), (std::vector<uint16_t>{2, 1}));

    // The key lists are the pool's own for its life: held across Clear, they read what the pool has now.
    const std::vector<uint16_t>& key1s = pool.GetAllKey1s();
    const auto shared2s = pool.SharedAllKey2s();
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_TRUE(pool.GetAllKey2s().empty());
    EXPECT_TRUE(key1s.empty());
    EXPECT_TRUE(pool.Add(5, 50, MakeGear<Gear>(5, "e", 50)));
    EXPECT_EQ(key1s, std::vector<uint16_t>{5});
    EXPECT_EQ(*shared2s, std::vector<uint32_t>{50});
    EXPECT_EQ(&key1s, &pool.GetAllKey1s());
}

TEST_F(TwoKeyPoolTest, GroupedBodiesFileRowsUnderTheirOwnKeys)
{
    // Two groups written by a four-column client and read by a three-column one: the jump line's index
    // restarts in each group. The second group's rows name first key 1, so they join group 1.
    const Bytes plain = ByteBuilder()
                            .Raw(VersionHeader())
                            .I32(2)
                            .I32(1)
                            .Raw(Record(GearFrame(1, "a", 10, 0), true))
                            .I32(2)
                            .Raw(Record(GearFrame(1, "b", 20, 0), true))
                            .Raw(Record(GearFrame(1, "a", 10, 0), true))
                            .bytes();
    GearLevelPool<> pool;
    EXPECT_EQ(pool.FromBytesDecrypt(plain, "", false), LoadResult::Success());
    EXPECT_EQ(Texts(pool), (std::vector<std::string>{"1,(a),10", "1,(b),20"}));
    EXPECT_EQ(pool.itemsDone.size(), 3u); // the duplicate pair too, silently
    const auto lines = m_log.Texts();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("count = 0 ,"), std::string::npos);
    EXPECT_NE(lines[1].find("count = 0 ,"), std::string::npos);
    EXPECT_NE(lines[2].find("count = 1 ,"), std::string::npos);

    // Group counts of 2 and 3 in a body that ends inside the second group: a first load keeps the rows
    // read before the end.
    m_log.Clear();
    pool.Clear();
    const Bytes cut = ByteBuilder()
                          .Raw(VersionHeader())
                          .I32(2)
                          .I32(2)
                          .Raw(Record(GearFrame(1, "a", 1), true))
                          .Raw(Record(GearFrame(1, "b", 2), true))
                          .I32(3)
                          .Raw(Record(GearFrame(2, "c", 1), true))
                          .bytes();
    const LoadResult cutAnswer = pool.FromBytesDecrypt(cut, "", false);
    EXPECT_TRUE(cutAnswer.Text().value_or("").ends_with("(3 of 5 rows read)")) << cutAnswer;
    EXPECT_EQ(cutAnswer.Kind(), LoadKind::DamagedRow) << cutAnswer;
    EXPECT_EQ(cutAnswer.Row(), 3) << cutAnswer;
    EXPECT_EQ(cutAnswer.Offset(), static_cast<int64_t>(cut.size())) << cutAnswer; // the fourth row's length
    EXPECT_EQ(Texts(pool), (std::vector<std::string>{"1,(a),1", "1,(b),2", "2,(c),1"}));
    EXPECT_EQ(m_log.Errors().size(), 1u);
    EXPECT_EQ(pool.loadDone, 2);

    // The stored forms of one pool read back in each other pool of the kind.
    ByteBlockList entries;
    pool.ToBinaryEx(entries);
    EXPECT_EQ(entries.size(), 1u + 1u + 2u + 1u + 1u);
    GearLevelPool<> fromEntries;
    fromEntries.FromBinaryEx(entries, false);
    EXPECT_EQ(Texts(fromEntries), Texts(pool));
    std::vector<std::string> text;
    pool.ToStringData(text);
    EXPECT_EQ(text, (std::vector<std::string>{"2", "2", "true", "1,(a),1", "true", "1,(b),2", "1", "true",
                                              "2,(c),1"}));
    GearLevelPool<> fromText;
    size_t index = 0;
    fromText.FromStringData(text, index, false);
    EXPECT_EQ(Texts(fromText), Texts(pool));
    EXPECT_EQ(index, text.size());

    // No groups: an empty pool, one end hook; appending keeps what is there.
    EXPECT_EQ(fromText.FromBytesDecrypt(ByteBuilder().Raw(VersionHeader()).I32(0).bytes(), "", true),
              LoadResult::Success());
    EXPECT_EQ(fromText.Count(), 2);
    EXPECT_EQ(fromText.loadDone, 2);
}

TEST_F(TwoKeyPoolTest, SettingTableRoundTripsItsBinaryFormWithoutLengths)
{
    const Bytes plain =
        ByteBuilder().I32(1).I32(2).Raw(GearFrame(7, "剑", 1)).Raw(GearFrame(7, "盾", 2)).bytes();
    const auto file = Work("weapon.png");
    CorvaTest::WriteFile(file, CorvaTest::AesEncrypt(plain));
    GearLevelPool<> pool;
    pool.identity.type = PathType::GameSetting;
    EXPECT_EQ(pool.FromBinaryFile(file.string(), false), LoadResult::Success());
    EXPECT_EQ(Texts(pool), (std::vector<std::string>{"7,(剑),1", "7,(盾),2"}));
    pool.ToBinaryFile(Work("weapon-out.png").string());
    EXPECT_EQ(CorvaTest::ReadFile(Work("weapon-out.png")), CorvaTest::ReadFile(file));
}

// ---- Unusual and damaged stored forms, read from files ------------------------------------------------

// A two-key pool whose expanded form is the test's entries, or its own followed by the test's.
class EntriesPool : public GearLevelPool<>
{
public:
    std::optional<ByteBlockList> entries;
    ByteBlockList extra;
    void ToBinaryEx(ByteBlockList& out) const override
    {
        if (entries)
        {
            out = *entries;
            return;
        }
        GearLevelPool<>::ToBinaryEx(out);
        out.insert(out.end(), extra.begin(), extra.end());
    }
};

class TwoKeyFilesTest : public TableTest
{
protected:
    // The file of a plain binary body of the DB kind (version header, records with lengths).
    std::string BinaryFile(const std::string& name, const Bytes& body)
    {
        const auto file = Work(name);
        CorvaTest::WriteFile(file,
                             CorvaTest::AesEncrypt(ByteBuilder().Raw(VersionHeader()).Raw(body).bytes()));
        return file.string();
    }
    std::string TextFile(const std::string& name, const std::string& text)
    {
        const auto file = Work(name);
        CorvaTest::WriteFile(file, CorvaTest::AesEncrypt(CorvaTest::ZipEnvelope(CorvaTest::ToBytes(text))));
        return file.string();
    }
    static Bytes Row(uint16_t id, std::string_view name, int32_t level)
    {
        return Record(GearFrame(id, name, level), true);
    }
};

// A group of no rows or of a negative count holds nothing and the groups after it still load, in each
// stored form.
TEST_F(TwoKeyFilesTest, EmptyAndNegativeGroupsArePassedOver)
{
    const std::vector<std::string> both{"1,(a),10", "2,(b),20"};
    const Bytes body =
        ByteBuilder().I32(4).I32(1).Raw(Row(1, "a", 10)).I32(0).I32(-2).I32(1).Raw(Row(2, "b", 20)).bytes();
    GearLevelPool<> binary;
    EXPECT_EQ(binary.FromBinaryFile(BinaryFile("groups.png", body), false), LoadResult::Success());
    EXPECT_EQ(Texts(binary), both);
    EXPECT_EQ(binary.loadDone, 1);

    GearLevelPool<> text;
    EXPECT_EQ(
        text.FromStringFileRealPath(
            TextFile("groups.mcs", "CLIENTCONFIGVER=1\n4\n1\ntrue\n1,(a),10\n0\n-2\n1\ntrue\n2,(b),20\n"),
            false),
        LoadResult::Success());
    EXPECT_EQ(Texts(text), both);

    ByteBlockList rows;
    binary.ToBinaryEx(rows); // 2, 1, a, 1, b
    ASSERT_EQ(rows.size(), 5u);
    EntriesPool writer;
    writer.identity = LocalIdentity();
    writer.entries = ByteBlockList{
        DataPoolRows::CountBlock(4),  DataPoolRows::CountBlock(1), rows[2], DataPoolRows::CountBlock(0),
        DataPoolRows::CountBlock(-2), DataPoolRows::CountBlock(1), rows[4]};
    writer.ToBinaryExFile("");
    GearLevelPool<> expanded;
    expanded.identity = writer.identity;
    EXPECT_EQ(expanded.FromBinaryExFile("", false), LoadResult::Success());
    EXPECT_EQ(Texts(expanded), both);
    EXPECT_EQ(expanded.loadDone, 1);
    EXPECT_TRUE(m_log.Errors().empty());
}

// Entries after the last group's rows (a newer writer's) are left unread.
TEST_F(TwoKeyFilesTest, EntriesAfterTheLastRowOfTheExpandedFormAreLeftUnread)
{
    EntriesPool writer;
    writer.identity = LocalIdentity();
    writer.Add(1, 10, MakeGear<Gear>(1, "a", 10));
    writer.Add(1, 20, MakeGear<Gear>(1, "b", 20));
    writer.extra = {Bytes{1, 2, 3}, std::nullopt, DataPoolRows::CountBlock(9)};
    writer.ToBinaryExFile("");
    GearLevelPool<> read;
    read.identity = writer.identity;
    EXPECT_EQ(read.FromBinaryExFile("", false), LoadResult::Success());
    EXPECT_EQ(Texts(read), (std::vector<std::string>{"1,(a),10", "1,(b),20"}));
    EXPECT_EQ(read.loadDone, 1);
    EXPECT_TRUE(m_log.Errors().empty());
}

// Appending, a negative group count adds nothing and the load ends as any other. Replacing the rows, it
// is an error of the file's head: the pool keeps the rows it holds (it is not emptied by a damaged file)
// and the load has not begun.
TEST_F(TwoKeyFilesTest, ANegativeGroupCountAddsNothingOrIsRefusedWithTheRowsKept)
{
    GearLevelPool<> pool;
    ASSERT_EQ(pool.FromBinaryFile(
                  BinaryFile("one.png", ByteBuilder().I32(1).I32(1).Raw(Row(1, "a", 10)).bytes()), false),
              LoadResult::Success());
    const std::string negative = BinaryFile("negative.png", ByteBuilder().I32(-1).bytes());

    EXPECT_EQ(pool.FromBinaryFile(negative, true), LoadResult::Success());
    EXPECT_EQ(Texts(pool), std::vector<std::string>{"1,(a),10"});
    EXPECT_EQ(pool.loadDone, 2);

    const LoadResult refused = pool.FromBinaryFile(negative, false);
    EXPECT_EQ(refused.Kind(), LoadKind::DamagedHeader) << refused;
    EXPECT_NE(refused.Text().value_or("").find("row count -1 is negative"), std::string::npos) << refused;
    EXPECT_EQ(Texts(pool), std::vector<std::string>{"1,(a),10"});
    EXPECT_EQ(pool.loadDone, 2);
}

// A reload that fails keeps the rows held, and its end hook runs all the same.
TEST_F(TwoKeyFilesTest, AFailedReloadKeepsTheRowsAndEndsTheLoad)
{
    GearLevelPool<> pool;
    ASSERT_EQ(pool.FromBinaryFile(
                  BinaryFile("one.png", ByteBuilder().I32(1).I32(1).Raw(Row(1, "a", 10)).bytes()), false),
              LoadResult::Success());
    const std::string cut = BinaryFile(
        "cut.png", ByteBuilder().I32(2).I32(2).Raw(Row(2, "b", 20)).I32(3).Raw(Row(3, "c", 30)).bytes());
    const LoadResult answer = pool.FromBinaryFile(cut, false);
    EXPECT_EQ(answer.Kind(), LoadKind::DamagedRow) << answer;
    EXPECT_EQ(Texts(pool), std::vector<std::string>{"1,(a),10"});
    EXPECT_EQ(pool.loadDone, 2);
    EXPECT_EQ(m_log.Errors().size(), 1u);
}

// First keys equal when they are equal modulo 100.
class Modulo100 : public KeyComparer<uint16_t>
{
public:
    size_t Hash(const uint16_t& key) const override { return key % 100; }
    bool Equals(const uint16_t& a, const uint16_t& b) const override { return a % 100 == b % 100; }
};

class FoldedPool : public GearLevelPool<>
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

// The table's comparer files first keys from the first row on, and again in each load that replaces
// the rows; another map of the row type replaces the rows and leaves the key lists.
TEST_F(TwoKeyFilesTest, FirstKeysCompareAsTheComparerSaysAndTheRowsCanBeReplaced)
{
    FoldedPool pool;
    EXPECT_TRUE(pool.Add(1, 10, MakeGear<Gear>(1, "a", 10)));
    EXPECT_TRUE(pool.Add(101, 20, MakeGear<Gear>(101, "b", 20)));
    EXPECT_FALSE(pool.Add(201, 10, MakeGear<Gear>(201, "x", 10)));
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.Get(301, 20)->Name, "b");
    EXPECT_EQ(pool.GetAllKey1s(), std::vector<uint16_t>{1});
    EXPECT_EQ(pool.asked, 1);

    const Bytes body = ByteBuilder().I32(2).I32(1).Raw(Row(7, "c", 1)).I32(1).Raw(Row(107, "d", 2)).bytes();
    EXPECT_EQ(pool.FromBinaryFile(BinaryFile("folded.png", body), false), LoadResult::Success());
    EXPECT_EQ(pool.asked, 2);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(Texts(pool), (std::vector<std::string>{"7,(c),1", "107,(d),2"}));
    EXPECT_EQ(pool.Get(7, 2)->Name, "d");

    GearLevelPool<> other;
    other.Add(5, 50, MakeGear<Gear>(5, "e", 50));
    pool.SetData(other.Data());
    EXPECT_EQ(Texts(pool), std::vector<std::string>{"5,(e),50"});
    EXPECT_EQ(pool.Get(5, 50)->Name, "e");
    EXPECT_FALSE(pool.Has(105)); // the map brought its own equality
    EXPECT_EQ(pool.GetAllKey1s(), std::vector<uint16_t>{7});
}

} // namespace
