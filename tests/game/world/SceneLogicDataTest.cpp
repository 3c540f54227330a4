// The logic grid: the file's row order, reads and writes of flags and materials, resizing, the checks
// that refuse a malformed file before anything is allocated, and the snapshots the search workers hold.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "framework/serialization/BinaryReader.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/world/scene/SceneLogicData.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/game/world/SceneFileBuilder.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::EndOfStreamError;
using CorvaFramework::InvalidDataError;
using CorvaFramework::Tile;
using CorvaGame::eTileMaterial;
using CorvaGame::eTilePropType;
using CorvaGame::SceneLogicData;
using CorvaTest::SceneFileBuilder;

// Four different words, so that a swapped row or column shows up as a wrong value.
constexpr uint32_t A = 0x11, B = 0x22, C = 0x33, D = 0x44;

// Passes the vector's own length as the bound of the read. Exceptions from the load go through to
// the caller, so the tests can wrap this helper in EXPECT_THROW.
bool Load(SceneLogicData& grid, const std::vector<uint8_t>& bytes)
{
    return grid.Load(bytes.data(), bytes.size());
}

TEST(SceneLogicData, TheFileRunsFromTheTopRowDownAndSavesBackTheSame)
{
    SceneLogicData grid;
    // A and B are the file's first row and land in grid row 1, C and D land in row 0. In memory
    // row 0 comes first, so the tile (0, 1) is index 1 * 2 + 0 = 2 and Tiles() reads C, D, A, B.
    const auto file = SceneFileBuilder::LogicFile(2, 2, {A, B, C, D});
    ASSERT_TRUE(Load(grid, file));
    EXPECT_EQ(grid.TileX(), 2);
    EXPECT_EQ(grid.TileZ(), 2);
    EXPECT_EQ(grid.GetTileType(0, 1), A);
    EXPECT_EQ(grid.GetTileType(1, 1), B);
    EXPECT_EQ(grid.GetTileType(0, 0), C);
    EXPECT_EQ(grid.GetTileType(1, 0), D);
    EXPECT_EQ(grid.Tiles(), (std::vector<uint32_t>{C, D, A, B}));

    CorvaTest::TempFolder folder;
    const auto path = (folder.Path() / "grid.logic").string();
    { std::ofstream(path) << "an older file"; }
    // The path already holds a longer-lived text, closed by the block above. Saving must replace
    // it, since any rest of it would break the byte comparison below.
    grid.Save(path);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, file);
}

TEST(SceneLogicData, ANonSquareGridPutsEachFileWordAtItsTile)
{
    SceneLogicData grid;
    // 3 columns, 2 rows: the file's first row is grid row 1.
    ASSERT_TRUE(Load(grid, SceneFileBuilder::LogicFile(3, 2, {1, 2, 3, 4, 5, 6})));
    EXPECT_EQ(grid.GetTileType(2, 1), 3u);
    EXPECT_EQ(grid.GetTileType(0, 0), 4u);
    EXPECT_EQ(grid.GetTileType(2, 0), 6u);
}

TEST(SceneLogicData, ReadingOutsideTheGridIsAReportedWallAndTheQuietTestsReportNothing)
{
    CorvaTest::EngineHarness harness;
    SceneLogicData grid;
    ASSERT_TRUE(Load(grid, SceneFileBuilder::LogicFile(2, 2, {0, 0, 0, 0})));
    harness.Logs().Clear();
    // The word read outside the grid is 3, which has bit 0 set. That is why IsForbid answers true
    // for (2, 0) below.
    EXPECT_EQ(grid.GetTileType(-1, 0), 3u);
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Error, "tile (-1,0) is error!"), 1u);
    EXPECT_TRUE(grid.IsForbid(Tile{2, 0}));
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Error, "tile (2,0) is error!"), 1u);
    harness.Logs().Clear();
    // The quiet test answers false here although GetTileType gives 3 for the same tile, so the two
    // are not interchangeable outside the grid.
    EXPECT_FALSE(grid.IsTileType(-1, 0, 1));
    EXPECT_FALSE(grid.CheckXZ(0, 2));
    EXPECT_EQ(grid.GetTileMaterial(5, 5), eTileMaterial::None);
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Error), 0u) << harness.Logs().Text();
    // Writing outside changes nothing and is reported.
    grid.AddTileType(0, -1, 1);
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Error, "tile (0,-1) is error!"), 1u);
    EXPECT_EQ(grid.Tiles(), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST(SceneLogicData, FlagsAndMaterialShareTheWord)
{
    SceneLogicData grid;
    // The top four bits hold the material and the rest the flags: 0x30000001 is material 3 with
    // flag 1, and 0xF0000000 is material 15 without flags.
    ASSERT_TRUE(Load(grid, SceneFileBuilder::LogicFile(2, 1, {0x30000001u, 0xF0000000u})));
    EXPECT_EQ(grid.GetTileMaterial(0, 0), eTileMaterial::Snow);
    EXPECT_EQ(static_cast<uint32_t>(grid.GetTileMaterial(Tile{1, 0})), 15u);

    // Setting replaces the flags and keeps the material: 0x30000001 becomes 0x30000010.
    // SetTileMaterial does the reverse and leaves the flags alone.
    grid.SetTileType(0, 0, 16);
    EXPECT_EQ(grid.GetTileType(0, 0), 0x30000010u);
    grid.SetTileMaterial(0, 0, eTileMaterial::Water);
    EXPECT_EQ(grid.GetTileType(0, 0), 0x50000010u);
    // Adding keeps the flags already there: 0x10 joined with 0x101 gives 0x111. Deleting 16
    // afterwards takes out just that bit.
    grid.AddTileType(0, 0, eTilePropType::TILE_PROP_FORBID | eTilePropType::TILE_PROP_SAFEZONE);
    EXPECT_EQ(grid.GetTileType(0, 0), 0x50000111u);
    grid.DelTileType(0, 0, 16);
    EXPECT_EQ(grid.GetTileType(0, 0), 0x50000101u);
    // The test wants every bit of the mask. The word's flags are 0x101, so the mask 0x111 fails
    // for lack of 0x10, while a mask of 0 asks for nothing and is met.
    EXPECT_TRUE(grid.IsTileType(0, 0, 0x101));
    EXPECT_FALSE(grid.IsTileType(0, 0, 0x111));
    EXPECT_TRUE(grid.IsTileType(1, 0, 0));
    EXPECT_TRUE(grid.IsForbid(Tile{0, 0}));
    // Only bit 0 forbids.
    grid.SetTileType(1, 0, static_cast<uint32_t>(eTilePropType::TILE_PROP_MFORBID));
    EXPECT_FALSE(grid.IsForbid(Tile{1, 0}));
}

TEST(SceneLogicData, ResizingClearsOrKeepsTheWordsInsideBothSizes)
{
    SceneLogicData grid;
    // 3 x 2: bottom row 4 5 6, top row 1 2 3.
    ASSERT_TRUE(Load(grid, SceneFileBuilder::LogicFile(3, 2, {1, 2, 3, 4, 5, 6})));
    // Going from 3 x 2 to 2 x 3 drops column 2 (words 6 and 3), keeps 4 5 and 1 2 in their rows
    // and fills the new row 2 with zeros. SetTileXZ below clears the whole grid instead.
    grid.SetTileXZEditor(2, 3);
    EXPECT_EQ(grid.TileX(), 2);
    EXPECT_EQ(grid.TileZ(), 3);
    EXPECT_EQ(grid.Tiles(), (std::vector<uint32_t>{4, 5, 1, 2, 0, 0}));
    grid.SetTileXZ(4, 1);
    EXPECT_EQ(grid.Tiles(), (std::vector<uint32_t>{0, 0, 0, 0}));
    // The map size is stored apart from the grid size: the grid still has 4 columns at the end of
    // the test.
    grid.SetMapTileXZ(7, 8);
    EXPECT_EQ(grid.MapTileX(), 7);
    EXPECT_EQ(grid.MapTileZ(), 8);
    EXPECT_THROW(grid.SetTileXZ(-1, 5), std::length_error);
    EXPECT_EQ(grid.TileX(), 4);
}

TEST(SceneLogicData, AMalformedFileIsRefusedBeforeAllocationAndLeavesTheGridAsItWas)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool endOfData;
    };
    // Without its last byte the file ends three bytes into the fourth word.
    std::vector<uint8_t> shortByOne = SceneFileBuilder::LogicFile(2, 2, {A, B, C, D});
    shortByOne.pop_back();
    // The flag picks the exception: a file that is too short, or a header that cannot be right.
    // 9999 x 1677 is 16768323 tiles, just under the default cap of 16777216, so that header passes
    // and the missing bytes are what fails. 9999 x 9999 is above the cap.
    const Case cases[] = {
        {"a header cut short", {1, 0, 0, 0, 1, 0}, true},
        {"one byte", {1}, true},
        {"a word short", shortByOne, true},
        {"a huge header on a few bytes", SceneFileBuilder::LogicFile(9999, 1677, {1, 2}), true},
        {"zero columns", SceneFileBuilder::LogicFile(0, 5, {}), false},
        {"negative rows", SceneFileBuilder::LogicFile(5, -1, {}), false},
        {"a side above 9999", SceneFileBuilder::LogicFile(10000, 1, {}), false},
        {"more tiles than the cap", SceneFileBuilder::LogicFile(9999, 9999, {}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneLogicData grid;
        // The grid starts with one known tile, so the checks after the throw can tell an untouched
        // grid from an emptied one.
        ASSERT_TRUE(Load(grid, SceneFileBuilder::LogicFile(1, 1, {A})));
        if (c.endOfData)
        {
            EXPECT_THROW(grid.Load(c.bytes.data(), c.bytes.size()), EndOfStreamError);
        }
        else
        {
            EXPECT_THROW(grid.Load(c.bytes.data(), c.bytes.size()), InvalidDataError);
        }
        EXPECT_EQ(grid.TileX(), 1);
        EXPECT_EQ(grid.Tiles(), (std::vector<uint32_t>{A}));
    }
    SceneLogicData grid;
    // A null pointer is answered with false and not with an exception, even when a length comes
    // with it.
    EXPECT_FALSE(grid.Load(nullptr, 8));
}

TEST(SceneLogicData, TrailingBytesAreIgnoredAndTheLengthBoundsTheRead)
{
    auto file = SceneFileBuilder::LogicFile(1, 1, {A});
    file.insert(file.end(), {9, 9, 9});
    SceneLogicData grid;
    ASSERT_TRUE(Load(grid, file));
    EXPECT_EQ(grid.Tiles(), (std::vector<uint32_t>{A}));
    // A longer file in the same buffer, read with the length of a shorter one, is cut short, never read
    // from the bytes beyond the length.
    const auto longer = SceneFileBuilder::LogicFile(2, 2, {A, B, C, D});
    EXPECT_THROW(grid.Load(longer.data(), longer.size() - 4), EndOfStreamError);
}

TEST(SceneLogicData, TheTileCapIsASetting)
{
    CorvaTest::TempFolder folder;
    { std::ofstream(folder.Path() / "deployment.settings") << "scene.grid.max.tiles = 6\n"; }
    // The cap is inclusive: 3 x 2 is exactly 6 tiles and loads, 7 x 1 is refused both by the file
    // load and by the resize, with different exception types.
    CorvaFramework::DeploymentSettings::Load(folder.Path().string(), "");
    SceneLogicData grid;
    EXPECT_NO_THROW(Load(grid, SceneFileBuilder::LogicFile(3, 2, {1, 2, 3, 4, 5, 6})));
    EXPECT_THROW(Load(grid, SceneFileBuilder::LogicFile(7, 1, {1, 2, 3, 4, 5, 6, 7})), InvalidDataError);
    EXPECT_THROW(grid.SetTileXZ(7, 1), std::length_error);
    // The settings are shared by the whole process, so the cap of 6 has to be taken back before
    // other tests run.
    CorvaFramework::DeploymentSettings::Load("", "");
    EXPECT_EQ(SceneLogicData::MaxTiles(), 16777216);
}

TEST(SceneLogicData, ASnapshotHeldByAnotherThreadNeverChangesUnderIt)
{
    SceneLogicData grid;
    ASSERT_TRUE(Load(grid, SceneFileBuilder::LogicFile(2, 1, {0, 0})));
    auto held = grid.Snapshot();
    // A write after the snapshot was handed out goes into a fresh copy.
    grid.AddTileType(0, 0, 1);
    EXPECT_EQ(held->Tiles(), (std::vector<uint32_t>{0, 0}));
    EXPECT_TRUE(grid.Snapshot()->IsForbid(0, 0));
    // A new load replaces the current snapshot only.
    auto second = grid.Snapshot();
    // The lambda captures its own copy of the snapshot handle. It reads the old words while this
    // thread loads another grid and writes to it. Outside the grid a snapshot answers 3 too, as
    // the grid does.
    std::thread reader([second] {
        for (int i = 0; i < 1000; ++i)
        {
            ASSERT_EQ(second->Word(0, 0), 1u);
            ASSERT_EQ(second->Word(-1, 0), 3u);
        }
    });
    ASSERT_TRUE(Load(grid, SceneFileBuilder::LogicFile(1, 1, {7})));
    grid.AddTileType(0, 0, 8);
    reader.join();
    EXPECT_EQ(second->TileX(), 2);
    // The new grid holds 7 with 8 added, while the snapshot taken before keeps its two columns.
    EXPECT_EQ(grid.GetTileType(0, 0), 15u);
    EXPECT_TRUE(held->IsForbid(5, 0));
}

} // namespace
