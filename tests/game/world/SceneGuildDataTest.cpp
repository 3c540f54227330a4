// Guild stand points: the cell grid over the logic grid, the stand tile of a cell, the links between
// neighbour points, the stored record and the checks that refuse a malformed one.

#include <cmath>
#include <functional>
#include <limits>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "game/world/scene/SceneGuildData.h"
#include "game/world/scene/SceneLogicData.h"
#include "tests/game/world/SceneFileBuilder.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;
using CorvaFramework::EndOfStreamError;
using CorvaFramework::InvalidDataError;
using CorvaFramework::Tile;
using CorvaGame::eDirection8;
using CorvaGame::GuildPoint;
using CorvaGame::SceneGuildData;
using CorvaGame::SceneLogicData;
using CorvaTest::SceneFileBuilder;

// A walkable grid with the tiles `forbidden` answers true for walled off.
void MakeGrid(SceneLogicData& grid, int32_t tileX, int32_t tileZ, const std::function<bool(int32_t, int32_t)>& forbidden)
{
    grid.SetTileXZ(tileX, tileZ);
    for (int32_t z = 0; z < tileZ; ++z)
    {
        for (int32_t x = 0; x < tileX; ++x)
        {
            if (forbidden(x, z))
            {
                grid.AddTileType(x, z, 1);
            }
        }
    }
}

// A straight search: the tiles from `from` to `to` one diagonal or straight step at a time.
bool StraightSearch(const Tile& from, const Tile& to, int32_t, std::vector<Tile>& path)
{
    Tile at = from;
    path.push_back(at);
    while (at != to)
    {
        at.x += (to.x > at.x) - (to.x < at.x);
        at.z += (to.z > at.z) - (to.z < at.z);
        path.push_back(at);
    }
    return true;
}

SceneGuildData LoadRecord(const std::vector<uint8_t>& bytes)
{
    SceneGuildData data;
    BinaryReader reader(bytes);
    data.Load(reader);
    return data;
}

TEST(SceneGuildData, ThePartlyCoveredLastCellHoldsOnlyTheTilesThatExist)
{
    SceneLogicData grid;
    MakeGrid(grid, 23, 11, [](int32_t, int32_t) { return false; });
    SceneGuildData guild;
    guild.GenerateGuildPoints(grid, StraightSearch);
    EXPECT_EQ(guild.SizeX(), 3);
    EXPECT_EQ(guild.SizeZ(), 1);
    const GuildPoint* last = guild.GetGuildPoint(2, 0);
    ASSERT_NE(last, nullptr);
    // Column 22 alone: its centre (22, 5).
    EXPECT_EQ(last->m_Tile, (Tile{22, 5}));
    // A whole open cell: the centre of 0..10 is 5.
    EXPECT_EQ(guild.GetGuildPoint(0, 0)->m_Tile, (Tile{5, 5}));
    EXPECT_EQ(guild.GetGuildPoint(3, 0), nullptr);
    EXPECT_EQ(guild.GetGuildPoint(-1, 0), nullptr);
    EXPECT_EQ(guild.GetGuildPoint(Tile{0, 1}), nullptr);
}

TEST(SceneGuildData, TheLargestRegionWinsAndAnEqualOneMetLaterDoesNot)
{
    SceneGuildData guild;
    Tile best;
    {
        // Columns 0-4 and 6-10 of an 11 x 6 cell: two regions of 30 tiles split by a wall at column 5.
        SceneLogicData grid;
        MakeGrid(grid, 11, 6, [](int32_t x, int32_t) { return x == 5; });
        ASSERT_TRUE(guild.CalcBestTile(grid, 0, 0, best));
        EXPECT_EQ(best, (Tile{2, 2})) << best.ToString(); // centre (2, 2.5) rounds to the even 2
    }
    {
        // A region of 44 tiles met first (rows 0-3), then a larger one of 66 (rows 5-10) past a wall.
        SceneLogicData grid;
        MakeGrid(grid, 11, 11, [](int32_t, int32_t z) { return z == 4; });
        ASSERT_TRUE(guild.CalcBestTile(grid, 0, 0, best));
        EXPECT_EQ(best, (Tile{5, 8})) << best.ToString(); // centre (5, 7.5) rounds to the even 8
    }
    {
        // No walkable tile: the invalid tile.
        SceneLogicData grid;
        MakeGrid(grid, 11, 11, [](int32_t, int32_t) { return true; });
        EXPECT_FALSE(guild.CalcBestTile(grid, 0, 0, best));
        EXPECT_EQ(best, Tile::invalid());
    }
}

TEST(SceneGuildData, TheFloodFillStaysInItsCellAndSkipsListedTiles)
{
    SceneLogicData grid;
    MakeGrid(grid, 22, 11, [](int32_t x, int32_t z) { return x == 3 && z < 10; });
    SceneGuildData guild;
    std::vector<Tile> tiles;
    ASSERT_TRUE(guild.GetArrivableTiles(grid, 0, 0, Tile{0, 0}, tiles));
    // Everything of the cell but the wall of 10 tiles; around the wall's top, never into cell 1.
    EXPECT_EQ(tiles.size(), 121u - 10u);
    for (const Tile& t : tiles)
    {
        EXPECT_LT(t.x, 11);
    }
    EXPECT_FALSE(guild.GetArrivableTiles(grid, 0, 0, Tile{0, 0}, tiles)); // already listed
    EXPECT_FALSE(guild.GetArrivableTiles(grid, 0, 0, Tile{3, 0}, tiles)); // forbidden
    EXPECT_FALSE(guild.GetArrivableTiles(grid, 0, 0, Tile{11, 0}, tiles)); // another cell
    EXPECT_EQ(tiles.size(), 111u);
}

TEST(SceneGuildData, TheNearestTileLooksOnlyTowardsLargerCoordinates)
{
    const std::vector<Tile> region = {{4, 4}, {6, 5}, {5, 7}};
    EXPECT_EQ(SceneGuildData::FindNearstTile(region, {5, 5}), (Tile{6, 5}));
    EXPECT_EQ(SceneGuildData::FindNearstTile(region, {4, 4}), (Tile{4, 4}));
    // Only tiles below and left of the centre: none is a candidate.
    EXPECT_EQ(SceneGuildData::FindNearstTile({{1, 1}}, {2, 2}), Tile::invalid());
    // Ring 20 is the last one looked at.
    EXPECT_EQ(SceneGuildData::FindNearstTile({{20, 0}}, {0, 0}), (Tile{20, 0}));
    EXPECT_EQ(SceneGuildData::FindNearstTile({{21, 0}}, {0, 0}), Tile::invalid());
}

TEST(SceneGuildData, NeighbourPointsAreLinkedBothWaysOnceAndAFailedSearchLeavesNoLink)
{
    SceneLogicData grid;
    MakeGrid(grid, 22, 22, [](int32_t, int32_t) { return false; });
    SceneGuildData guild;
    std::vector<std::pair<Tile, Tile>> asked;
    guild.GenerateGuildPoints(grid, [&](const Tile& from, const Tile& to, int32_t steps, std::vector<Tile>& path) {
        EXPECT_EQ(steps, 3000);
        asked.emplace_back(from, to);
        // The pair across the diagonal from cell (0, 1) to (1, 0) is not joined.
        if (from == Tile{5, 16} && to == Tile{16, 5})
        {
            return false;
        }
        return StraightSearch(from, to, steps, path);
    });
    // Four cells: right, up and the two diagonals, each pair once.
    EXPECT_EQ(asked.size(), 6u);
    const GuildPoint* origin = guild.GetGuildPoint(0, 0);
    const GuildPoint* right = guild.GetGuildPoint(1, 0);
    const GuildPoint* up = guild.GetGuildPoint(0, 1);
    ASSERT_TRUE(origin && right && up);
    EXPECT_EQ(origin->m_LinkDistance[static_cast<size_t>(eDirection8::Right)], 11.0f);
    EXPECT_EQ(right->m_LinkDistance[static_cast<size_t>(eDirection8::Left)], 11.0f);
    EXPECT_NEAR(origin->m_LinkDistance[static_cast<size_t>(eDirection8::RightUp)], 11.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(up->m_LinkDistance[static_cast<size_t>(eDirection8::RightDown)], 0.0f);
    EXPECT_EQ(right->m_LinkDistance[static_cast<size_t>(eDirection8::LeftUp)], 0.0f);
    EXPECT_EQ(origin->m_LinkDistance[static_cast<size_t>(eDirection8::Left)], 0.0f);
}

TEST(SceneGuildData, TheRecordRoundTripsAndALinkIntoACellWithoutAPointIsNotWalkable)
{
    SceneFileBuilder file;
    // 2 x 2 cells, points in cells 0 and 3; cell 0 claims links right (to the empty cell 1), up-right
    // (cell 3) and left (outside); a negative and a non-finite distance read as no link.
    file.Int32(2).Int32(2).Int32(2);
    file.Int32(3).Int32(16).Int32(16);
    for (float d : {0.f, 0.f, 0.f, 0.f, 0.f, 15.5f, -2.0f, std::numeric_limits<float>::infinity()})
    {
        file.Float(d);
    }
    file.Int32(0).Int32(5).Int32(5);
    for (float d : {0.f, 15.5f, 11.f, 0.f, 0.f, 0.f, 7.f, std::numeric_limits<float>::quiet_NaN()})
    {
        file.Float(d);
    }
    const SceneGuildData guild = LoadRecord(file.Bytes());
    float distance = -1;
    EXPECT_EQ(guild.GetLinkedPoint(0, 0, eDirection8::RightUp, distance), guild.GetGuildPoint(1, 1));
    EXPECT_EQ(distance, 15.5f);
    EXPECT_EQ(guild.GetLinkedPoint(0, 0, eDirection8::Right, distance), nullptr);
    EXPECT_EQ(distance, 0.0f);
    EXPECT_EQ(guild.GetLinkedPoint(0, 0, eDirection8::Left, distance), nullptr);
    EXPECT_EQ(guild.GetLinkedPoint(0, 0, eDirection8::Up, distance), nullptr);
    EXPECT_EQ(guild.GetLinkedPoint(0, 0, eDirection8::None, distance), nullptr);
    EXPECT_EQ(guild.GetLinkedPoint(1, 0, eDirection8::Up, distance), nullptr);
    EXPECT_EQ(guild.GetGuildPoint(1, 1)->m_LinkDistance[6], 0.0f);
    EXPECT_EQ(guild.GetGuildPoint(1, 1)->m_LinkDistance[7], 0.0f);
    EXPECT_EQ(guild.GetGuildPoint(0, 0)->m_LinkDistance[7], 0.0f);

    // Written back in ascending cell order, the bad distances as 0.
    BinaryWriter writer;
    guild.Save(writer);
    const SceneGuildData again = LoadRecord(writer.Bytes());
    BinaryWriter second;
    again.Save(second);
    EXPECT_EQ(second.Bytes(), writer.Bytes());
    EXPECT_EQ(writer.Bytes().size(), 12u + 2 * 44u);
    EXPECT_EQ(writer.Bytes()[12], 0u); // cell 0 first
}

TEST(SceneGuildData, AMalformedRecordIsRefusedBeforeAllocationAndKeepsWhatWasThere)
{
    auto point = [](SceneFileBuilder& file, int32_t cell) {
        file.Int32(cell).Int32(1).Int32(1);
        for (int i = 0; i < 8; ++i)
        {
            file.Float(0);
        }
    };
    struct Case
    {
        const char* what;
        SceneFileBuilder file;
        bool endOfData;
    };
    std::vector<Case> cases;
    cases.push_back({"a negative side", SceneFileBuilder().Int32(-1).Int32(1).Int32(0), false});
    cases.push_back({"a side above the cap", SceneFileBuilder().Int32(910).Int32(1).Int32(0), false});
    cases.push_back({"more points than cells", SceneFileBuilder().Int32(2).Int32(1).Int32(3), false});
    cases.push_back({"a negative count", SceneFileBuilder().Int32(2).Int32(1).Int32(-1), false});
    cases.push_back({"points beyond the bytes", SceneFileBuilder().Int32(909).Int32(909).Int32(800000), true});
    cases.push_back({"cut inside the header", SceneFileBuilder().Int32(2), true});
    {
        SceneFileBuilder file;
        file.Int32(2).Int32(1).Int32(1);
        point(file, 2);
        cases.push_back({"a cell index out of range", file, false});
    }
    {
        SceneFileBuilder file;
        file.Int32(2).Int32(1).Int32(1);
        point(file, -1);
        cases.push_back({"a negative cell index", file, false});
    }
    {
        SceneFileBuilder file;
        file.Int32(2).Int32(1).Int32(2);
        point(file, 0);
        file.Int32(1).Int32(1);
        cases.push_back({"a point cut short", file, true});
    }
    SceneFileBuilder good;
    good.Int32(1).Int32(1).Int32(1);
    point(good, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneGuildData guild = LoadRecord(good.Bytes());
        BinaryReader reader(c.file.Bytes());
        if (c.endOfData)
        {
            EXPECT_THROW(guild.Load(reader), EndOfStreamError);
        }
        else
        {
            EXPECT_THROW(guild.Load(reader), InvalidDataError);
        }
        EXPECT_EQ(guild.SizeX(), 1);
        ASSERT_NE(guild.GetGuildPoint(0, 0), nullptr);
        EXPECT_EQ(guild.GetGuildPoint(0, 0)->m_Tile, (Tile{1, 1}));
    }
}

} // namespace
