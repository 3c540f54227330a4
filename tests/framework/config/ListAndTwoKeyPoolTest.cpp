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
    EXPECT_EQ(old.FromPlainBytes(plain, "", false), LoadResult::Success());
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

    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_TRUE(pool.GetAllKey2s().empty());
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
    EXPECT_EQ(pool.FromPlainBytes(plain, "", false), LoadResult::Success());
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
    const LoadResult cutAnswer = pool.FromPlainBytes(cut, "", false);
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
    EXPECT_EQ(fromText.FromPlainBytes(ByteBuilder().Raw(VersionHeader()).I32(0).bytes(), "", true),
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

} // namespace
