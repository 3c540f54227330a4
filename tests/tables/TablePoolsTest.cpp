// Generated pools through the landed file forms: whole tables in every form, damaged and cut bodies.
#include "framework/crypto/TableCipher.h"
#include "tables/presentation.h"
#include "tables/scenes.h"
#include "tables/skills.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using namespace CorvaFramework;

std::shared_ptr<GameColor> Colour(int32_t id, float red)
{
    auto row = std::make_shared<GameColor>();
    row->ID = id;
    row->ColorValue = Platform::Engine::Color(red, 0, 0, 1);
    return row;
}

// The binary body of a colour pool of `count` rows of that red.
Bytes ColourBody(int32_t count, float red)
{
    GameColorDataPool& pool = GameColorDataPool::Instance();
    pool.Clear();
    for (int32_t i = 0; i < count; ++i)
        pool.Add(i, Colour(i, red));
    BinaryWriter writer;
    pool.ToBinary(writer);
    pool.Clear();
    return writer.TakeBytes();
}

class TablePoolsTest : public TablesTest
{
protected:
    TablePoolsTest()
    {
        GameColorDataPool::Instance().Clear();
        LineupDataPool::Instance().Clear();
    }
    ~TablePoolsTest() override
    {
        GameColorDataPool::Instance().Clear();
        LineupDataPool::Instance().Clear();
    }
};

TEST_F(TablePoolsTest, NestedRowsLoadFromTheXmlFile)
{
    LineupDataPool& pool = LineupDataPool::Instance();
    const std::string xml = "<?xml version=\"1.0\"?><Root>"
                            "<Lineup ID=\"1\" Name=\"a\"><Sites><Site ID=\"4\" ROW=\"2\"/><Site ID=\"5\"/></Sites></Lineup>"
                            "<Lineup ID=\"2\" Name=\"b\"/>"
                            "<Lineup ID=\"1\" Name=\"again\"/></Root>";
    const LoadResult result = pool.FromXml(xml, false);
    ASSERT_TRUE(result.Text().has_value());
    EXPECT_NE(result.Text()->find("Key 1 is already exist! by 1,(again),()"), std::string::npos) << result;
    ASSERT_EQ(pool.Count(), 2);
    const auto first = pool.Get(1);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->Sites.size(), 1u);
    ASSERT_EQ(first->Sites[0]->Sites.size(), 2u);
    EXPECT_EQ(first->Sites[0]->Sites[0]->Row, 2);
    EXPECT_EQ(first->Sites[0]->Sites[1]->SiteId, 5);
}

// Rows of one load come from one block; a row kept by a caller outlives a reload and a Clear (the
// sanitizers catch a row freed under its holder).
TEST_F(TablePoolsTest, ARowKeptAcrossAReloadStaysValid)
{
    GameColorDataPool& pool = GameColorDataPool::Instance();
    const Bytes first = ColourBody(20, 0.5f);
    const Bytes second = ColourBody(3, 1.0f);

    BinaryReader reader(first);
    pool.FromBinary(reader, false);
    ASSERT_EQ(pool.Count(), 20);
    const std::shared_ptr<GameColor> kept = pool.Get(7);
    ASSERT_TRUE(kept);
    EXPECT_EQ(pool.Get(8).get(), kept.get() + 1); // one block, in file order

    BinaryReader again(second);
    pool.FromBinary(again, false);
    ASSERT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.Get(2)->ColorValue, Platform::Engine::Color(1, 0, 0, 1));
    pool.Clear();
    EXPECT_EQ(kept->ID, 7);
    EXPECT_EQ(kept->ColorValue, Platform::Engine::Color(0.5f, 0, 0, 1));
}

TEST_F(TablePoolsTest, EveryFormRoundTripsAPool)
{
    GameColorDataPool& pool = GameColorDataPool::Instance();
    for (int i = 0; i < 3; ++i)
        pool.Add(i, Colour(i, 0.25f * static_cast<float>(i)));

    BinaryWriter writer;
    pool.ToBinary(writer);
    ByteBlockList blocks;
    pool.ToBinaryEx(blocks);
    std::vector<std::string> lines;
    pool.ToStringData(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"3", "true", "0,(0,0,0,1)", "true", "1,(0.25,0,0,1)", "true",
                                               "2,(0.5,0,0,1)"}));

    const auto check = [&]
    {
        ASSERT_EQ(pool.Count(), 3);
        EXPECT_EQ(pool.Get(2)->ColorValue, Platform::Engine::Color(0.5f, 0, 0, 1));
        EXPECT_EQ(pool.GetAllKeys(), (std::vector<int32_t>{0, 1, 2}));
    };
    BinaryReader reader(writer.Bytes());
    pool.FromBinary(reader, false);
    check();
    EXPECT_EQ(reader.Remaining(), 0u);
    pool.FromBinaryEx(blocks, false);
    check();
    size_t index = 0;
    pool.FromStringData(lines, index, false);
    check();
}

// A body cut inside a row keeps the rows before the cut, in the binary and the text forms.
TEST_F(TablePoolsTest, TruncatedBodiesKeepTheRowsBeforeTheCut)
{
    GameColorDataPool& pool = GameColorDataPool::Instance();
    for (int i = 0; i < 3; ++i)
        pool.Add(i, Colour(i, 1));
    BinaryWriter writer;
    pool.ToBinary(writer);
    std::vector<std::string> lines;
    pool.ToStringData(lines);
    const Bytes whole = writer.TakeBytes();
    ASSERT_EQ(whole.size(), 4u + 3 * 22); // count, then presence byte, ID and colour per row

    for (size_t cut : {size_t{4 + 22 + 22 + 1}, size_t{4 + 22 + 22 + 10}, whole.size() - 1})
    {
        SCOPED_TRACE(cut);
        const Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
        // A first load answers the error and keeps the rows before the cut.
        pool.Clear();
        const auto answer = pool.FromBytesDecrypt(part, "", false);
        ASSERT_TRUE(answer.Text().has_value());
        EXPECT_NE(answer.Text()->find("(2 of 3 rows read)"), std::string::npos) << answer;
        EXPECT_EQ(answer.Kind(), CorvaFramework::LoadKind::DamagedRow) << answer;
        EXPECT_EQ(answer.Row(), 2) << answer;
        // The read stopped inside the third row, at the column that was cut.
        ASSERT_TRUE(answer.Offset()) << answer;
        EXPECT_GE(*answer.Offset(), 4 + 2 * 22) << answer;
        EXPECT_LE(*answer.Offset(), static_cast<int64_t>(cut)) << answer;
        EXPECT_EQ(pool.Count(), 2);
        EXPECT_TRUE(pool.Get(1));
    }
    const std::vector<std::string> cutLines(lines.begin(), lines.begin() + 5);
    size_t index = 0;
    pool.Clear();
    pool.FromStringData(cutLines, index, false);
    EXPECT_EQ(pool.Count(), 2);
}

TEST_F(TablePoolsTest, HostileCountsAreRefusedBeforeAllocating)
{
    // A lineup row announcing 2^31-1 site groups in a body of a few bytes.
    Lineup row;
    const Bytes bytes = {0x01, 0, 0, 0, 0x01, 0x20, 0xFF, 0xFF, 0xFF, 0x7F, 0x01};
    BinaryReader reader(bytes);
    EXPECT_THROW(row.FromBinary(reader), InvalidDataError);
    BinaryExData datas;
    datas.Set("Sites_len", Bytes{0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_THROW(row.FromBinaryEx(datas), InvalidDataError);
    datas.Set("Sites_len", Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_THROW(row.FromBinaryEx(datas), InvalidDataError);
}

TEST_F(TablePoolsTest, EncipheredBinaryFileOfATwoKeyTable)
{
    skill_extraDataPool& pool = skill_extraDataPool::Instance();
    pool.Clear();
    auto row = std::make_shared<skill_extra>();
    row->Level = 3;
    row->Type = 1;
    row->Exp = 1000;
    pool.Add(3, 1, row);
    BinaryWriter writer;
    pool.ToBinary(writer);
    // First keys, then per first key its rows: count 1, count 1, presence 1, the 19 bytes of the row.
    EXPECT_EQ(writer.Bytes().size(), 4u + 4 + 1 + 19);
    const auto sealed = TableCipher::Encrypt(writer.Bytes());
    pool.Clear();
    pool.FromBytes(sealed, "", false);
    // A DB table without the version header does not load: the data version decides.
    EXPECT_EQ(pool.Count(), 0);
    pool.Clear();
}

} // namespace
} // namespace TablesTest
