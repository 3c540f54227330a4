// The scene data: file names by the name hash, the ".map" file's versions and the checks that refuse a
// malformed one, and the conversions between world positions and tiles.

#include "framework/serialization/BinaryReader.h"
#include "game/world/scene/SceneData.h"
#include "tests/game/world/SceneFileBuilder.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::EndOfStreamError;
using CorvaFramework::InvalidDataError;
using CorvaFramework::Tile;
using CorvaGame::SceneData;
using CorvaTest::SceneFileBuilder;
using Platform::Engine::Vector3;

// A ".map" file with one guild point in a 1 x 1 cell grid.
SceneFileBuilder MapFile(uint16_t version, const std::string& name, float tileSize, float light)
{
    // The light argument is written for version 2 only. The integers are a 1 x 1 grid, one point
    // and that point's record, which ends in tile (3, 4); its eight distances are all zero.
    SceneFileBuilder file;
    file.UInt16(version).String(name).Float(tileSize);
    if (version == 2)
    {
        file.Float(light);
    }
    file.Int32(1).Int32(1).Int32(1).Int32(0).Int32(3).Int32(4);
    for (int i = 0; i < 8; ++i)
    {
        file.Float(0);
    }
    return file;
}

// Passes on the result of SceneData::Load; its exceptions go through to the test.
bool Load(SceneData& data, const std::vector<uint8_t>& bytes)
{
    return data.Load(bytes.data(), bytes.size());
}

TEST(SceneData, FileNamesComeFromTheNameHashOverUtf16Units)
{
    // Each unit is added to 31 times the hash so far.
    EXPECT_EQ(SceneData::FileNameHash("abc"), "96354");
    EXPECT_EQ(SceneData::FileNameHash(""), "0");
    // Wraps in 32 bits, and a negative hash keeps its sign.
    EXPECT_EQ(SceneData::FileNameHash("zzzzzz"), "-685785664");
    EXPECT_EQ(SceneData::FileNameHash("zzzzzzz"), "215481018");
    // One unit for a Chinese character, two for one beyond the basic plane.
    EXPECT_EQ(SceneData::FileNameHash("\xE5\x9C\xB0"), std::to_string(0x5730));
    // The pair D83D, DE00 gives 55357 * 31 + 56832 = 1772899.
    EXPECT_EQ(SceneData::FileNameHash("\xF0\x9F\x98\x80"), std::to_string(0xD83D * 31 + 0xDE00));
}

TEST(SceneData, VersionsOfTheMapFile)
{
    SceneData data;
    ASSERT_TRUE(Load(data, MapFile(1, "\\Town", 0.32f, 0).Bytes()));
    // Version 1 keeps the leading backslash and has no light height, so 8 applies. Version 2 below
    // drops a leading backslash but leaves a trailing one.
    EXPECT_EQ(data.SceneName(), "\\Town");
    EXPECT_EQ(data.CurSceneName(), "\\Town_TMPSCENE");
    EXPECT_EQ(data.TileSize(), 0.32f);
    EXPECT_EQ(data.RoleLightHeight(), 8.0f);
    ASSERT_NE(data.GuildData()->GetGuildPoint(0, 0), nullptr);
    EXPECT_EQ(data.GuildData()->GetGuildPoint(0, 0)->m_Tile, (Tile{3, 4}));

    ASSERT_TRUE(Load(data, MapFile(2, "\\Town", 0.16f, 5.5f).Bytes()));
    EXPECT_EQ(data.SceneName(), "Town");
    EXPECT_EQ(data.RoleLightHeight(), 5.5f);
    ASSERT_TRUE(Load(data, MapFile(2, "Field\\", 0.16f, 5.5f).Bytes()));
    EXPECT_EQ(data.SceneName(), "Field\\");
    // Another version leaves everything as it was and still counts as read.
    ASSERT_TRUE(Load(data, SceneFileBuilder().UInt16(3).String("Other").Bytes()));
    EXPECT_EQ(data.SceneName(), "Field\\");
    // A null pointer is answered with false, not with an exception.
    EXPECT_FALSE(data.Load(nullptr, 4));
    // Ill-formed UTF-8 reads with replacement characters.
    ASSERT_TRUE(Load(data, MapFile(1, "A\xFF", 0.16f, 0).Bytes()));
    EXPECT_EQ(data.SceneName(), "A\xEF\xBF\xBD");
}

// Each bad file is loaded over a good one, and every value checked afterwards must still be the
// good one's.
TEST(SceneData, AMalformedMapFileChangesNothing)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // Picks the expected exception: true where the bytes run out, false where a value is there
        // but refused.
        bool endOfData;
    };
    auto full = MapFile(2, "Cave", 0.16f, 3.0f).Bytes();
    auto cut = full;
    cut.resize(full.size() - 1);
    // The first case lacks just the last byte, after all other fields were readable, so it shows
    // that nothing is taken over before the whole file is read. In the fourth, five groups of 7
    // bits already cover a 32-bit length, so a sixth byte is refused.
    const Case cases[] = {
        {"cut in the last distance", cut, true},
        {"cut in the version", {2}, true},
        {"a name longer than the bytes", SceneFileBuilder().UInt16(1).Length(1000).Raw({'a'}).Bytes(), true},
        {"a length of six bytes", SceneFileBuilder().UInt16(1).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).Bytes(), false},
        {"a zero tile size", MapFile(1, "Cave", 0.0f, 0).Bytes(), false},
        {"a negative tile size", MapFile(1, "Cave", -0.16f, 0).Bytes(), false},
        {"a tile size not a number", MapFile(1, "Cave", std::numeric_limits<float>::quiet_NaN(), 0).Bytes(), false},
        {"an infinite tile size", MapFile(1, "Cave", std::numeric_limits<float>::infinity(), 0).Bytes(), false},
        {"a guild grid above the cap", SceneFileBuilder().UInt16(1).String("Cave").Float(0.16f).Int32(5000).Int32(1).Int32(0).Bytes(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneData data;
        // Name, tile size and light height differ from those in the bad files, so a partly applied
        // load would show.
        ASSERT_TRUE(Load(data, MapFile(2, "Town", 0.32f, 6.0f).Bytes()));
        if (c.endOfData)
        {
            EXPECT_THROW(data.Load(c.bytes.data(), c.bytes.size()), EndOfStreamError);
        }
        else
        {
            EXPECT_THROW(data.Load(c.bytes.data(), c.bytes.size()), InvalidDataError);
        }
        EXPECT_EQ(data.SceneName(), "Town");
        EXPECT_EQ(data.TileSize(), 0.32f);
        EXPECT_EQ(data.RoleLightHeight(), 6.0f);
        EXPECT_NE(data.GuildData()->GetGuildPoint(0, 0), nullptr);
    }
}

TEST(SceneData, WorldPositionsAndTiles)
{
    SceneData data;
    // With the default tile size of 0.16, 0.33 / 0.16 = 2.06 gives 2 and 0.5 / 0.16 = 3.13 gives
    // 3; the height plays no part.
    EXPECT_EQ(data.WorldPosToTile({0.33f, 7.0f, 0.5f}), (Tile{2, 3}));
    // -0.1 / 0.16 = -0.63 becomes 0, not -1, so positions just below zero share tile 0; -0.17 /
    // 0.16 = -1.06 becomes -1.
    EXPECT_EQ(data.WorldPosToTile({-0.1f, 0, -0.17f}), (Tile{0, -1})); // truncated toward zero
    // The result is the middle of the tile: 2.5 * 0.16 = 0.4 and 3.5 * 0.16 = 0.56. The height is
    // passed through and is 0 when left out.
    const Vector3 centre = data.TileToWorldPos(2, 3, 1.5f);
    EXPECT_FLOAT_EQ(centre.x, 0.4f);
    EXPECT_FLOAT_EQ(centre.y, 1.5f);
    EXPECT_FLOAT_EQ(centre.z, 0.56f);
    EXPECT_EQ(data.TileToWorldPos(2, 3).y, 0.0f);
    EXPECT_FLOAT_EQ(data.TileToWorldPos(Tile{0, 0}, 0).x, 0.08f);

    // A size in world units gives whole tiles only: 1.0 / 0.16 = 6.25 makes 6 and 0.5 / 0.16 =
    // 3.13 makes 3.
    SceneData sized(Vector3{1.0f, 0, 0.5f});
    EXPECT_EQ(sized.LogicData().TileX(), 6);
    EXPECT_EQ(sized.LogicData().TileZ(), 3);
}

} // namespace
