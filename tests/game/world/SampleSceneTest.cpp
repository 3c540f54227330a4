// The sample content's harbour and field: their ".map" and ".logic" files are what tools/sample_scene.py writes now,
// they read as the map's scene data and grid, and a wall stands between the own role's start tile and
// the guide's, with a way around it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneLogicData.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kSceneData = fs::path(CORVA_SOURCE_DIR) / "content/Scene/SceneData";

TEST(SampleSceneTest, TheHarbourAndFieldFilesAreWhatTheirGeneratorWritesNow)
{
    CorvaTest::TempFolder scratch("corva-sample-scene");
    const std::string command = "python3 \"" + std::string(CORVA_SOURCE_DIR) + "/tools/sample_scene.py\" \"" +
                                scratch.Path().string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* logic : {"harbour", "field"})
    {
        const std::string hash = CorvaGame::SceneData::FileNameHash(logic);
        for (const char* suffix : {".map", ".logic"})
        {
            SCOPED_TRACE(std::string(logic) + suffix);
            const std::vector<uint8_t> shipped = Bytes(kSceneData / (hash + suffix));
            ASSERT_FALSE(shipped.empty());
            EXPECT_EQ(shipped, Bytes(scratch.Path() / "Scene/SceneData" / (hash + suffix)))
                << "run python3 tools/sample_scene.py";
        }
    }
}

TEST(SampleSceneTest, AWallStandsBetweenTheStartTileAndTheGuide)
{
    const std::string hash = CorvaGame::SceneData::FileNameHash("harbour");
    CorvaGame::SceneData data;
    const std::vector<uint8_t> map = Bytes(kSceneData / (hash + ".map"));
    ASSERT_TRUE(data.Load(map.data(), map.size()));
    EXPECT_EQ(data.SceneName(), "harbour");
    EXPECT_FLOAT_EQ(data.TileSize(), 0.16f);
    const std::vector<uint8_t> logic = Bytes(kSceneData / (hash + ".logic"));
    ASSERT_TRUE(data.LogicData().Load(logic.data(), logic.size()));
    const CorvaGame::SceneLogicGrid& grid = data.LogicData().Grid();
    ASSERT_EQ(grid.TileX(), 48);
    ASSERT_EQ(grid.TileZ(), 32);
    // Server rows count from the top; grid rows from the bottom.
    const auto forbid = [&](int x, int row) { return grid.IsForbid(x, grid.TileZ() - 1 - row); };
    EXPECT_FALSE(forbid(20, 16)) << "the own role's start (the road script's arrival)";
    EXPECT_FALSE(forbid(20, 14)) << "the guide (npc_gen)";
    EXPECT_FALSE(forbid(22, 16)) << "the second player";
    for (int x = 10; x <= 30; ++x)
    {
        EXPECT_TRUE(forbid(x, 15)) << x;
    }
    EXPECT_FALSE(forbid(9, 15)) << "the way around the wall's end";
    EXPECT_TRUE(forbid(0, 15)) << "the border";
}

} // namespace
