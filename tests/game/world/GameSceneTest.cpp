// The scene geometry: walkability over the grid, the line walk and the nearest walkable tile on it, the
// map sizes and the camera rectangle.

#include <vector>

#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneDefine.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/game/world/SceneFileBuilder.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::Tile;
using CorvaGame::GameScene;
using CorvaGame::SceneDefine;
using CorvaTest::SceneFileBuilder;
using Platform::Engine::Vector2;

void LoadGrid(GameScene& scene, const std::vector<std::string>& rows)
{
    const auto file = SceneFileBuilder::LogicFile(rows);
    ASSERT_TRUE(scene.Data().LogicData().Load(file.data(), file.size()));
}

std::vector<Tile> Walk(int32_t x0, int32_t z0, int32_t x1, int32_t z1, bool& stopped, Tile& out)
{
    std::vector<Tile> tested;
    stopped = GameScene::BresenhamTest(
        x0, z0, x1, z1,
        [&](int32_t x, int32_t z) {
            tested.push_back({x, z});
            return false;
        },
        out.x, out.z);
    return tested;
}

TEST(GameScene, ForbiddenTilesAndTheBorderAreNotWalkableAndNothingIsLogged)
{
    CorvaTest::EngineHarness harness;
    GameScene scene;
    LoadGrid(scene, {".#", ".."});
    harness.Logs().Clear();
    EXPECT_TRUE(scene.IsForbid(-1, 0));
    EXPECT_TRUE(scene.IsForbid(scene.LogicSizeX(), 0));
    EXPECT_TRUE(scene.IsForbid(Tile{1, 1}));
    EXPECT_FALSE(scene.IsForbid(0, 1));
    EXPECT_TRUE(scene.IsNotForbid(1, 0));
    scene.Data().LogicData().SetTileType(1, 0, 2); // only the second bit
    EXPECT_FALSE(scene.IsForbid(1, 0));
    EXPECT_TRUE(scene.IsTileType(1, 0, 2));
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Error), 0u) << harness.Logs().Text();
}

TEST(GameScene, TheLineWalkTestsFromTheStartUpToTheEnd)
{
    bool stopped = true;
    Tile out;
    EXPECT_EQ(Walk(0, 0, 5, 2, stopped, out), (std::vector<Tile>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    EXPECT_FALSE(stopped);
    EXPECT_EQ(out, (Tile{5, 2}));
    EXPECT_EQ(Walk(0, 0, 2, 2, stopped, out), (std::vector<Tile>{{0, 0}, {1, 1}}));
    EXPECT_TRUE(Walk(3, 3, 3, 3, stopped, out).empty());
    EXPECT_FALSE(stopped);
    // z-major, backwards.
    EXPECT_EQ(Walk(0, 0, -1, -3, stopped, out), (std::vector<Tile>{{0, 0}, {0, -1}, {-1, -2}}));

    int32_t x = 0;
    int32_t z = 0;
    EXPECT_TRUE(GameScene::BresenhamTest(0, 0, 5, 2, [](int32_t tx, int32_t) { return tx == 2; }, x, z));
    EXPECT_EQ((Tile{x, z}), (Tile{2, 1}));
}

TEST(GameScene, TheNearestWalkableTileOnTheLineTowardsTheStart)
{
    GameScene scene;
    // Top row first: row z = 2 is "#..#.", row 1 "###..", row 0 ".....".
    LoadGrid(scene, {"#..#.", "###..", "....."});
    // A walkable tile answers itself.
    EXPECT_EQ(scene.FindNearestLine({1, 2}, {4, 0}), (Tile{1, 2}));
    // From the wall at (0, 2) towards (0, 0): (0, 1) is walled too, (0, 0) is the start, never tested.
    EXPECT_EQ(scene.FindNearestLine({0, 2}, {0, 0}), Tile::invalid());
    EXPECT_EQ(scene.FindNearestLine({0, 2}, {3, 2}), (Tile{1, 2}));
    // Outside the grid: from the nearest border tile, (4, 2) here.
    EXPECT_EQ(scene.FindNearestLine({9, 9}, {4, 0}), (Tile{4, 2}));
    EXPECT_EQ(scene.FindNearestLine({-5, 1}, {4, 1}), (Tile{3, 1}));
    // A clamped tile equal to the start: invalid at once.
    EXPECT_EQ(scene.FindNearestLine({4, 5}, {4, 2}), Tile::invalid());
    // A start far outside costs no more than the grid's length.
    EXPECT_EQ(scene.FindNearestLine({0, 1}, {INT32_MIN, INT32_MIN}), Tile::invalid());
    EXPECT_EQ(GameScene::FindNearestLine(*scene.Data().LogicData().Snapshot(), {0, 2}, {3, 2}), (Tile{1, 2}));
}

TEST(GameScene, TheCameraRectangleKeepsTheViewOverTheGrid)
{
    CorvaTest::EngineHarness harness;
    GameScene scene;
    scene.Data().LogicData().SetTileXZ(100, 50);
    scene.Data().LogicData().SetMapTileXZ(4, 3);
    scene.InitMapData(SceneDefine::CAMERA_SIZE);
    EXPECT_FLOAT_EQ(scene.RealSize().x, 16.0f);
    EXPECT_FLOAT_EQ(scene.RealSize().y, 8.0f);
    EXPECT_FLOAT_EQ(scene.PixSize().x, 64.0f);
    EXPECT_FLOAT_EQ(scene.RealMapSize().y, 0.48f);
    const auto rect = scene.CameraRect();
    EXPECT_FLOAT_EQ(rect.xMin(), 6.4f);
    EXPECT_FLOAT_EQ(rect.xMax(), 9.6f);
    EXPECT_FLOAT_EQ(rect.yMin(), 3.6f);
    EXPECT_FLOAT_EQ(rect.yMax(), 4.4f);
    EXPECT_FLOAT_EQ(scene.ScreenHalfPixSize().x, 6.4f);
    EXPECT_FLOAT_EQ(scene.ScreenHalfPixSize().y, 3.6f);

    Vector2 inside{8, 4}, low{1, 1}, high{20, 20};
    scene.ClampPos(inside);
    scene.ClampPos(low);
    scene.ClampPos(high);
    EXPECT_EQ(inside, (Vector2{8, 4}));
    EXPECT_FLOAT_EQ(low.x, 6.4f);
    EXPECT_FLOAT_EQ(low.y, 3.6f);
    EXPECT_FLOAT_EQ(high.x, 9.6f);
    EXPECT_FLOAT_EQ(high.y, 4.4f);

    // A grid narrower than the view inverts the rectangle: the maximum wins.
    scene.Data().LogicData().SetTileXZ(10, 10);
    scene.UpdateCamera(SceneDefine::CAMERA_SIZE);
    EXPECT_LT(scene.CameraRect().xMax(), scene.CameraRect().xMin());
    Vector2 far{-10, 0};
    scene.ClampPos(far);
    EXPECT_FLOAT_EQ(far.x, scene.CameraRect().xMin()); // left of both edges
    Vector2 between{0, 5};
    scene.ClampPos(between);
    EXPECT_FLOAT_EQ(between.x, scene.CameraRect().xMax()); // right of xMax, though left of xMin
}

TEST(SceneDefine, DerivedConstants)
{
    EXPECT_FLOAT_EQ(SceneDefine::GRID_SIZE_DISTANCE, 0.16f);
    EXPECT_FLOAT_EQ(SceneDefine::GRID_SIZE_DISTANCE_X, 6.25f);
    EXPECT_FLOAT_EQ(SceneDefine::LIT_PIC_PIX_X, 0.390625f);
    EXPECT_FLOAT_EQ(SceneDefine::SCALE_Z, 0.5f);
    EXPECT_FLOAT_EQ(SceneDefine::SCALE_Y, 0.8660254f);
    EXPECT_EQ(SceneDefine::ONE_HALF_SCREEN_LOGIC_SIZE, 16);
    EXPECT_FLOAT_EQ(SceneDefine::FIGHT_SCENE_CENTER_POS.x, -999.78f);
    EXPECT_FLOAT_EQ(SceneDefine::OUR_CENTER_POS.z, -1003.19f);
}

} // namespace
