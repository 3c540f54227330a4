// The scene tool: the row flip between the two tile numberings, conversions at the map edges, the view
// zones and their orders, the positions around tiles, the terrain picture read from real files, and the
// clocks on the injected clock.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/crypto/TableCipher.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "framework/model/CGameObject.h"
#include "game/role/core/RoleCamera.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/GameSceneSlot.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneTool.h"
#include "game/world/WorldServices.h"
#include "platform/engine/Screen.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PackedFiles.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/world/OwnRoleSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::Tile;
using CorvaGame::eDirection8;
using CorvaGame::SceneDefine;
using CorvaGame::SceneTool;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Bytes = std::vector<uint8_t>;
using State = CorvaTest::OwnRole::State;

// Not 0, because the tool's functions take a target of 0 as the current map.
constexpr uint16_t kMap = 7;

// Sets up a started client with a loaded map, an open grid and a placed own role. Tests change the
// grid, the camera or the role from there.
class SceneToolTest : public CorvaTest::EngineTest
{
protected:
    explicit SceneToolTest(CorvaTest::EngineHarnessOptions options = {}) : EngineTest(std::move(options)) {}

    void SetUp() override
    {
        // The modules are built on the harness, so TearDown releases them before the base class
        // takes the harness down.
        modules = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        CorvaGame::RegisterWorldServices();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(CorvaGame::Managers::Scene(), nullptr);
        // The map id comes from the map row of the map being loaded; the load itself goes no further here.
        auto row = std::make_shared<map>();
        // The name in the row matches the one given to LoadScene, which is how MapID() comes to be
        // 7.
        row->Id = kMap;
        row->KeyName = "map_tool";
        mapDataPool::Instance().Add(kMap, row);
        CorvaGame::Managers::Scene()->LoadScene("map_tool", {});
        ASSERT_EQ(CorvaGame::Managers::Scene()->MapID(), kMap);
        // Drops what the set-up logged, so the tests see their own messages.
        log.Clear();
        Platform::Engine::Screen::SetResolution(1280, 720);
        // 160 by 128 tiles: 25.6 by 20.48 world units, a picture grid of 10 by 8 zones.
        SetGrid(160, 128);
        // The tool reads the grid through this slot. TearDown empties it again, because the scene
        // is a member and is destroyed with the fixture.
        CorvaGame::GameSceneSlot::SetCurrent(&scene);
        // A placed own role is the starting state. Without one, the row flip and the own view
        // answer differently.
        ASSERT_NE(CorvaTest::OwnRole::Into(State::Placed), nullptr);
    }
    void TearDown() override
    {
        // SetCameraPixels leaves manual control switched on, and this setting is static, so it has
        // to be undone here.
        CorvaGame::RoleCamera::SetManualControl(false);
        CorvaGame::GameSceneSlot::SetCurrent(nullptr);
        CorvaTest::OwnRole::DeleteRoles();
        mapDataPool::Instance().Clear();
        CorvaGame::Client::Instance().Release();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        CorvaTest::OwnRole::Forget();
        modules.reset();
        EngineTest::TearDown();
    }

    // Grid size and map size are made equal, and InitMapData comes last because it works from
    // them. Since SetTileXZ clears the words, a call also removes the forbidden tiles of an
    // earlier case.
    void SetGrid(int32_t tileX, int32_t tileZ, float cameraSize = SceneDefine::CAMERA_SIZE)
    {
        scene.Data().LogicData().SetTileXZ(tileX, tileZ);
        scene.Data().LogicData().SetMapTileXZ(tileX, tileZ);
        scene.InitMapData(cameraSize);
    }
    // The word 1 sets bit 0, the bit that forbids a tile.
    void Forbid(int32_t x, int32_t z) { scene.Data().LogicData().SetTileType(x, z, 1); }
    // Sets the manager's camera size, which is separate from the one SetGrid passes to the scene.
    // The view zone tests set both to 0.5.
    static void SetCameraSize(float size) { CorvaGame::Managers::Scene()->SetCameraSize(size); }
    // The own role camera's scene camera stands at a local position (pixels), where the follow step
    // leaves it.
    static void SetCameraPixels(Vector3 pixels)
    {
        CorvaGame::RoleCamera::SetManualControl(true);
        const auto& camera = CorvaGame::RoleCamera::SceneCameraObject();
        ASSERT_NE(camera, nullptr);
        camera->LocalPosition(pixels);
    }

    CorvaTest::OwnRole ownRole;
    CorvaTest::CDebugCapture log;
    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
    CorvaGame::GameScene scene;
};

TEST_F(SceneToolTest, TheRowFlipsOnlyForTheCurrentMapWithAnOwnRole)
{
    // With 100 rows the flip is 99 - z: 0 becomes 99, 40 becomes 59 and 12 becomes 87.
    SetGrid(10, 100);
    // Two things decide the flip: the target must be 0 or the current map's id, and an own role
    // must exist. Where either is missing, the row comes back unchanged.
    struct Case
    {
        const char* name;
        State self;
        uint16_t target;
        int32_t z;
        int32_t expected;
    };
    const Case cases[] = {
        {"bottom row, current map by 0", State::Placed, 0, 0, 99},
        {"top row, current map by id", State::Placed, kMap, 99, 0},
        {"middle row", State::Placed, 0, 40, 59},
        {"another map", State::Placed, kMap + 1, 0, 0},
        {"not placed yet, current map", State::NotPlaced, kMap, 12, 87},
        {"no own role", State::None, 0, 0, 0},
        {"no own role, current map", State::None, kMap, 12, 12},
        {"own role deleted", State::Deleted, 0, 40, 40},
    };
    for (const Case& c : cases)
    {
        CorvaTest::OwnRole::Into(c.self);
        EXPECT_EQ(SceneTool::ChangeLogicPosZ(c.z, c.target), c.expected) << c.name;
        // The flip undoes itself, as 99 - 59 is 40 again, so the way there and back must give the
        // row it started from, also where nothing flips.
        EXPECT_EQ(SceneTool::ChangeLogicZToMapZ(SceneTool::ChangeLogicPosZ(c.z, c.target), c.target), c.z)
            << c.name;
        EXPECT_EQ(SceneTool::ChangeTile(Tile{3, c.z}, c.target), (Tile{3, c.expected})) << c.name;
    }
}

TEST_F(SceneToolTest, TheRowFlipsFromTheMomentTheOwnRoleExistsBeforeItsModelIsPlaced)
{
    SetGrid(10, 100);
    // Takes away the role that SetUp placed, to start as before the entry into the world.
    CorvaTest::OwnRole::Into(State::None);
    EXPECT_EQ(SceneTool::ChangeLogicPosZ(0, 0), 0) << "before the role has entered the world";
    EXPECT_FALSE(SceneTool::IsInMySceneView(0.0f, 0.0f));
    // Made by the enter-game answer, not yet placed by its appear notice.
    ASSERT_NE(CorvaTest::OwnRole::Make(), nullptr);
    // Existing is enough for the flip. A condition on being placed would leave this row at 0
    // instead of 99.
    EXPECT_EQ(SceneTool::ChangeLogicPosZ(0, 0), 99);
    EXPECT_EQ(SceneTool::ChangeLogicPosZ(0, kMap + 1), 0) << "another map";
    EXPECT_EQ(SceneTool::ChangeTile(Tile{3, 40}), (Tile{3, 59}));
    CorvaTest::OwnRole::DeleteRoles();
    EXPECT_EQ(SceneTool::ChangeLogicPosZ(0, 0), 0);
}

TEST_F(SceneToolTest, ConversionsAtTheMapEdges)
{
    // One tile is 0.16 world units wide, since 160 tiles make 25.6.
    const float gsd = SceneDefine::GRID_SIZE_DISTANCE;
    // A role position is in world units with z divided by SCALE_Z. A scene position is in pixels,
    // 100 to the unit, without that division. A height of -1 gives y = 0, other heights are taken
    // as they are.
    struct Case
    {
        Tile tile;
        int32_t height;
        Vector3 role;
        Vector3 pixels;
    };
    const Case cases[] = {
        {{0, 0}, -1, {0, 0, 0}, {0, 0, 0}},
        {{159, 127},
         -1,
         {159 * gsd, 0, 127 * gsd / SceneDefine::SCALE_Z},
         {159 * gsd * 100, 0, 127 * gsd * 100}},
        {{159, 0}, 5, {159 * gsd, 5, 0}, {159 * gsd * 100, 5, 0}},
        {{-1, -1}, 0, {-gsd, 0, -gsd / SceneDefine::SCALE_Z}, {-gsd * 100, 0, -gsd * 100}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SceneTool::ChangeLogicToRolePos(c.tile, c.height), c.role) << c.tile.x << "," << c.tile.z;
        EXPECT_EQ(SceneTool::ChangeLogicToScenePos(c.tile, static_cast<float>(c.height)), c.pixels)
            << c.tile.x << "," << c.tile.z;
        // These two functions take no height, so they can be compared just with the rows that
        // leave it at -1.
        if (c.height == -1)
        {
            EXPECT_EQ(SceneTool::ConvertFromGridToPos3(c.tile.x, c.tile.z), c.role);
            EXPECT_EQ(SceneTool::PosZ(c.tile.z), c.role.z);
        }
    }
    Vector2 ground;
    // The flat position keeps z undivided, unlike the role position of the same tile.
    SceneTool::ConvertFromGridToPos2({159, 127}, ground);
    EXPECT_EQ(ground, (Vector2{159 * gsd, 127 * gsd}));

    // A footprint of 0.5 by 0.3 around (1.0, _, 2.0): corners cut toward zero in grid units.
    const Vector3 pos{1.0f, 0, 2.0f};
    const Vector3 scale{0.5f, 0.3f, 1};
    // The lower corner is the position less half the scale: 1.0 - 0.25 = 0.75 is 4.69 tiles and
    // gives 4, and 2.0 - 0.15 = 1.85 is 11.56 tiles and gives 11.
    EXPECT_EQ(SceneTool::GetItemRefPoint(pos, scale), (Vector2{4, 11}));
    EXPECT_EQ(SceneTool::GetItemRefPoint({0.1f, 0, 0.1f}, scale), (Vector2{0, 0})) << "-0.9 cuts to 0";
    // The opposite corner, half the scale added: 1.0 + 0.25 and 2.0 + 0.15. Together with (0.75,
    // 1.85) it spans the footprint tested below.
    const Vector2 corner = SceneTool::ConvertFromPosScale(pos, scale);
    EXPECT_EQ(corner, (Vector2{1.25f, 2.15f}));
    // The height of 9 has no influence: x and z are what is compared with the rectangle.
    EXPECT_TRUE(SceneTool::IsInRect({0.75f, 9, 1.85f}, {0.75f, 1.85f}, corner)) << "bounds included";
    EXPECT_TRUE(SceneTool::IsInRect(Vector3{corner.x, 0, corner.y}, {0.75f, 1.85f}, corner));
    EXPECT_FALSE(SceneTool::IsInRect({1.26f, 0, 2.0f}, {0.75f, 1.85f}, corner));
}

TEST_F(SceneToolTest, TheStandZoneClampsToTheMapEdges)
{
    struct Case
    {
        const char* name;
        Vector3 pos;
        int32_t zone;
    };
    // A zone is 2.56 units wide and numbered row * 10 + column. x = 2.6 is column 1, and z = 2.6
    // is row 1, so zone 10. Beyond the map the last column 9 and the last row 7 are used: 9, 70
    // and, for both, 79.
    const Case cases[] = {
        {"origin", {0, 0, 0}, 0},
        {"left of and below the map", {-5, 3, -5}, 0},
        {"second column", {2.6f, 0, 0}, 1},
        {"second row", {2.5f, 0, 2.6f}, 10},
        {"beyond the right edge", {40, 0, 0}, 9},
        {"beyond the top edge", {0, 0, 40}, 70},
        {"beyond both", {40, 0, 40}, 79},
        {"just inside the top right", {25.5f, 0, 20.4f}, 79},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SceneTool::GetRoleStandZoneIndex(c.pos), c.zone) << c.name;
    }
}

TEST_F(SceneToolTest, AMoveIntoZoneZeroIsToldFromNoMove)
{
    struct Case
    {
        const char* name;
        Vector3 pos;
        int32_t target;
        int32_t expected;
    };
    // The result is the zone stood in, or SameArea if that is the target already. Zone 0 is a
    // valid answer, so callers must compare with SameArea and not with 0. (9, 6.4) is column 3,
    // row 2, hence 23.
    const Case cases[] = {
        {"still in zone 0", {1, 0, 1}, 0, SceneTool::SameArea},
        {"moved into zone 0", {1, 0, 1}, 23, 0},
        {"still in zone 23", {9, 0, 6.4f}, 23, SceneTool::SameArea},
        {"moved into zone 23", {9, 0, 6.4f}, 0, 23},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SceneTool::IsSameAreaZone(c.pos, c.target), c.expected) << c.name;
    }
}

// Camera size 0.5 on 1280 by 720: the view around (9, 6.4), one picture wider, spans columns 2 to 4 and
// rows 1 to 3 of the 10 by 8 zones.
TEST_F(SceneToolTest, ViewZonesInGridAndCentreFirstOrder)
{
    SetCameraSize(0.5f);
    SetGrid(160, 128, 0.5f);
    struct Case
    {
        bool midOrder;
        std::vector<int32_t> zones;
    };
    // The grid order goes column by column, from the lowest row up: 12, 22, 32 are rows 1 to 3 of
    // column 2. The centre-first order moves 23 to the front and leaves the others in sequence.
    const Case cases[] = {
        {false, {12, 22, 32, 13, 23, 33, 14, 24, 34}},
        {true, {23, 12, 22, 32, 13, 33, 14, 24, 34}},
    };
    for (const Case& c : cases)
    {
        // Longer than needed and filled with a marker, so that a write past the nine zones would
        // show. The size starts at -1 to prove that the call sets it.
        std::vector<int32_t> buffer(16, -7);
        int32_t size = -1;
        SceneTool::GetRoleViewZoneIndex({9.0f, 0, 6.4f}, &buffer, size, c.midOrder);
        ASSERT_EQ(size, 9) << c.midOrder;
        EXPECT_EQ(std::vector<int32_t>(buffer.begin(), buffer.begin() + size), c.zones) << c.midOrder;
        EXPECT_EQ(std::vector<int32_t>(buffer.begin() + size, buffer.end()), std::vector<int32_t>(7, -7))
            << "later entries keep their values";
    }
}

TEST_F(SceneToolTest, ViewZonesAtTheMapCornersStayInsideTheMap)
{
    SetCameraSize(0.5f);
    SetGrid(160, 128, 0.5f);
    struct Case
    {
        const char* name;
        Vector3 pos;
        std::vector<int32_t> zones;
    };
    // A position outside the map is treated like one at its edge, so a 2 by 2 corner of zones is
    // left. They are listed by column as before: 0 and 10, then 1 and 11.
    const Case cases[] = {
        {"bottom left", {-3, 0, -3}, {0, 10, 1, 11}},
        {"top right", {40, 0, 40}, {68, 78, 69, 79}},
    };
    for (const Case& c : cases)
    {
        // Starts empty and has to grow to exactly the count, which is why the whole vector can be
        // compared.
        std::vector<int32_t> buffer;
        int32_t size = 0;
        SceneTool::GetRoleViewZoneIndex(c.pos, &buffer, size, false);
        EXPECT_EQ(buffer, c.zones) << c.name;
        EXPECT_EQ(size, static_cast<int32_t>(c.zones.size())) << c.name;
        int32_t midSize = 0;
        std::vector<int32_t> mid(c.zones.size());
        SceneTool::GetRoleViewZoneIndex(c.pos, &mid, midSize, true);
        EXPECT_EQ(midSize, size) << c.name;
        // The sequence within the corner is left open here. Sorting both lists compares just which
        // zones they hold.
        std::sort(mid.begin(), mid.end());
        std::vector<int32_t> sorted = c.zones;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(mid, sorted) << c.name << ": the centre-first order holds the same zones";
    }
}

TEST_F(SceneToolTest, AShortZoneBufferGrowsToTheCountAndANullOneIsRefused)
{
    SetCameraSize(0.5f);
    SetGrid(160, 128, 0.5f);
    // Room for four of the nine zones. Growing leaves a message in the log, but not one among the
    // errors.
    std::vector<int32_t> buffer(4);
    int32_t size = 0;
    SceneTool::GetRoleViewZoneIndex({9.0f, 0, 6.4f}, &buffer, size, false);
    EXPECT_EQ(size, 9);
    EXPECT_EQ(buffer.size(), 9u);
    EXPECT_TRUE(log.Contains("容器内存量不足，需要优化：9"));
    EXPECT_TRUE(log.Errors().empty());

    // Starts at 5 to show that a refused call still resets the count to 0, so a caller looping up
    // to it does nothing.
    size = 5;
    SceneTool::GetRoleViewZoneIndex({9.0f, 0, 6.4f}, nullptr, size, true);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"数据容器不能为空！"});
}

TEST(SceneToolZones, ZoneMembershipCountsAreCutToTheArray)
{
    // The size limits how many of these entries are looked at: with 2 just 4 and 9 count, so 12 is
    // not found. One matching target is enough, as 9 is in {3, 9}.
    const std::vector<int32_t> detected{4, 9, 12};
    struct Case
    {
        const char* name;
        std::vector<int32_t> targets;
        int32_t size;
        bool valid;
    };
    const Case cases[] = {
        {"size 0 is the whole array", {12}, 0, true},
        {"beyond the first two", {12}, 2, false},
        {"within the first two", {3, 9}, 2, true},
        {"a size past the array", {12}, 1000, true},
        {"no target", {}, 0, false},
        {"negative size is the whole array", {12}, -3, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SceneTool::HaveValidZone(detected, c.targets, c.size), c.valid) << c.name;
        // The last target decides the outcome in these cases, so the single lookup must agree with
        // the list lookup. An empty target list is replaced by -1, which is not in the array.
        EXPECT_EQ(SceneTool::HaveIndex(detected, c.targets.empty() ? -1 : c.targets.back(), c.size), c.valid)
            << c.name;
    }
    EXPECT_FALSE(SceneTool::HaveIndex({}, 0, 0));
}

TEST(SceneToolZones, SmallPicturesAreNumberedInLShapedShells)
{
    // A shell starts on the diagonal, runs along x to the edge and then along y. For size 3 the
    // first shell has five places, the second three, beginning at (1, 1), and the last is (2, 2)
    // alone.
    const std::vector<std::pair<int32_t, int32_t>> size3 = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2},
                                                            {1, 1}, {2, 1}, {1, 2}, {2, 2}};
    for (int32_t num = 0; num < 9; ++num)
    {
        int32_t x = 0;
        int32_t y = 0;
        SceneTool::GetLitPicNumPos(num, 3, x, y);
        EXPECT_EQ(std::make_pair(x, y), size3[static_cast<size_t>(num)]) << num;
    }
    struct Case
    {
        int32_t num;
        int32_t size;
        int32_t x;
        int32_t y;
    };
    // For size 4 the first shell takes the numbers 0 to 6, so 7 opens the second at (1, 1), and 15
    // is the last place, (3, 3). Numbers outside 0 to size * size - 1 give (-1, -1), and a size of
    // 0 has no valid number.
    const Case cases[] = {{9, 3, -1, -1}, {-1, 3, -1, -1}, {0, 0, -1, -1},
                          {0, 1, 0, 0},   {15, 4, 3, 3},   {7, 4, 1, 1}};
    for (const Case& c : cases)
    {
        int32_t x = 0;
        int32_t y = 0;
        SceneTool::GetLitPicNumPos(c.num, c.size, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.num << " of " << c.size;
    }
}

TEST(SceneToolPositions, FrontPointsAndOppositeDirections)
{
    struct Case
    {
        int32_t dir;
        Tile front;
        int32_t opposite;
    };
    // The front point is 5 tiles away along an axis and 3 tiles on both axes along a diagonal:
    // from (10, 20), direction 0 gives (10, 15) and 1 gives (13, 17). The opposite is four steps
    // round, so 5 turns into 1. Values outside 0 to 7 use the front of direction 4 and the
    // opposite 7.
    const Case cases[] = {
        {0, {10, 15}, 4}, {1, {13, 17}, 5}, {2, {15, 20}, 6}, {3, {13, 23}, 7}, {4, {10, 25}, 0},
        {5, {7, 23}, 1},  {6, {5, 20}, 2},  {7, {7, 17}, 3},  {9, {10, 25}, 7}, {-1, {10, 25}, 7},
    };
    for (const Case& c : cases)
    {
        Tile front;
        SceneTool::GetFrontPos(10, 20, c.dir, front.x, front.z);
        EXPECT_EQ(front, c.front) << c.dir;
        EXPECT_EQ(SceneTool::GetFrontDir(static_cast<eDirection8>(c.dir)),
                  static_cast<eDirection8>(c.opposite))
            << c.dir;
    }
    EXPECT_EQ(SceneTool::GetFrontDir(static_cast<eDirection8>(8)), eDirection8::LeftUp);
}

TEST_F(SceneToolTest, ValidPositionsLieOnTheUpperHalfCircleOrFallBackToTheCentre)
{
    SetGrid(40, 40);
    // With a distance of 0 there is nothing to draw, and the centre comes back.
    EXPECT_EQ(SceneTool::GetValidPos(20, 20, 0), (Tile{20, 20}));
    for (int i = 0; i < 50; ++i)
    {
        // The column is drawn from 15 up to but not including 25, so the test checks the rule for
        // whatever column comes up. The row follows from the circle and is cut to a whole tile: 3
        // columns off gives 20 + 4 = 24, 2 columns off gives 20 + 4.58, also 24.
        const Tile found = SceneTool::GetValidPos(20, 20, 5);
        ASSERT_GE(found.x, 15);
        ASSERT_LT(found.x, 25);
        const float dx = static_cast<float>(found.x - 20);
        EXPECT_EQ(found.z, 20 + static_cast<int32_t>(std::sqrt(25.0f - dx * dx))) << found.x;
    }
    // Near the left edge the draw starts at column 0.
    for (int i = 0; i < 50; ++i)
    {
        const Tile found = SceneTool::GetValidPos(2, 20, 5);
        ASSERT_GE(found.x, 0);
        ASSERT_LT(found.x, 7);
    }
    // Every candidate of the upper half circle forbidden: the centre after the ten draws.
    for (int32_t x = 15; x < 25; ++x)
    {
        // The block covers the rows 20 to 25 for the ten columns that can be drawn, so no draw can
        // succeed. It includes the centre, which is returned although it is forbidden: a caller
        // cannot take the result as walkable.
        for (int32_t z = 20; z <= 25; ++z)
        {
            Forbid(x, z);
        }
    }
    EXPECT_EQ(SceneTool::GetValidPos(20, 20, 5), (Tile{20, 20}));
}

TEST_F(SceneToolTest, AForbiddenTileMovesToItsFirstFreeNeighbour)
{
    SetGrid(5, 5);
    struct Case
    {
        const char* name;
        std::vector<Tile> forbidden;
        Tile start;
        Tile expected;
        bool logged;
    };
    // Up means z + 1 and is tried first, then down. At (4, 4) up is outside the 5 by 5 grid and
    // counts as forbidden, so the tile below is taken. With the other seven neighbours forbidden,
    // (3, 1) is what remains.
    const Case cases[] = {
        {"free tile stays", {}, {2, 2}, {2, 2}, false},
        {"up first", {{2, 2}}, {2, 2}, {2, 3}, false},
        {"then down", {{2, 2}, {2, 3}}, {2, 2}, {2, 1}, false},
        {"the map edge is a wall", {{4, 4}, {3, 4}}, {4, 4}, {4, 3}, false},
        {"diagonal last",
         {{2, 2}, {2, 3}, {2, 1}, {1, 2}, {3, 2}, {1, 3}, {3, 3}, {1, 1}},
         {2, 2},
         {3, 1},
         false},
        {"all nine forbidden",
         {{2, 2}, {2, 3}, {2, 1}, {1, 2}, {3, 2}, {1, 3}, {3, 3}, {1, 1}, {3, 1}},
         {2, 2},
         {2, 2},
         true},
    };
    for (const Case& c : cases)
    {
        // A fresh grid clears the tiles forbidden by the case before.
        SetGrid(5, 5);
        for (const Tile& t : c.forbidden)
        {
            Forbid(t.x, t.z);
        }
        log.Clear();
        Tile pos = c.start;
        // The coordinates are changed in place. If all nine tiles are forbidden they stay as they
        // were, and the log message is the one sign of it.
        SceneTool::OnTryModifyForbidPos(pos.x, pos.z);
        EXPECT_EQ(pos, c.expected) << c.name;
        EXPECT_EQ(log.Contains("目标点：2,2 异常，周围及其自身9个点均为不可寻路点！"), c.logged) << c.name;
    }
}

TEST_F(SceneToolTest, ScreenPointsTurnIntoGridTilesAroundTheSceneCamera)
{
    // The scene camera over grid (10, 20): 1.6 and 3.2 world units, in pixels.
    SetCameraPixels({160, 999, 320});
    // The size is half the visible height in world units, so 3.6 shows 7.2.
    SetCameraSize(3.6f);
    struct Case
    {
        int32_t x;
        int32_t y;
        Tile tile;
    };
    // 720 rows show 7.2 world units: one screen pixel is 0.01 world units here, a tile 16 pixels.
    const Case cases[] = {
        {640, 360, {10, 20}}, {656, 376, {11, 21}}, {640 - 16 * 10, 360 - 16 * 20, {0, 0}},
        {647, 360, {10, 20}}, {649, 369, {11, 21}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SceneTool::ScreenPos2LogicPos(c.x, c.y), c.tile) << c.x << "," << c.y;
    }
    // This variant keeps the fraction: 8 pixels right of the centre are half a tile.
    EXPECT_FLOAT_EQ(SceneTool::ScreenPos2LogicPos_X(648), 10.5f);

    struct Area
    {
        int32_t x;
        int32_t y;
        bool valid;
    };
    // Both borders are excluded: x runs from 1 to 1279 and y from 1 to 719 on this screen.
    const Area areas[] = {{0, 10, false},    {10, 0, false},    {1, 1, true},
                          {1279, 719, true}, {1280, 10, false}, {10, 720, false}};
    for (const Area& a : areas)
    {
        EXPECT_EQ(SceneTool::IsValidScreenArea(a.x, a.y), a.valid) << a.x << "," << a.y;
    }
}

TEST_F(SceneToolTest, TheOwnViewIsAroundTheSceneCamera)
{
    // At 100 pixels to the unit the camera stands over (5, 4) in world units. The height of 999
    // plays no part in the checks.
    SetCameraPixels({500, 999, 400});
    SetCameraSize(3.6f);
    // The config action hands the scene's half screen to the manager.
    CorvaGame::Managers::Scene()->SetScreenHalfPixSize(scene.ScreenHalfPixSize());
    const float c = scene.ScreenHalfPixSize().x;
    // A width of 0 would turn the edge checks below into checks of the centre, so it is ruled out
    // first.
    ASSERT_GT(c, 0.0f);
    EXPECT_TRUE(SceneTool::IsInMySceneView(5.0f, 4.0f));
    // The corner lies exactly half a screen away on both axes and still counts as inside. The two
    // checks after it go 0.01 beyond on one axis at a time.
    EXPECT_TRUE(SceneTool::IsInMySceneView(5.0f - c, 4.0f + 3.6f));
    EXPECT_FALSE(SceneTool::IsInMySceneView(5.0f + c + 0.01f, 4.0f));
    EXPECT_FALSE(SceneTool::IsInMySceneView(5.0f, 4.0f - 3.61f));
    // The view needs the own role, not its place.
    for (const auto& [state, inView] :
         std::vector<std::pair<State, bool>>{{State::NotPlaced, true}, {State::None, false}, {State::Deleted, false}})
    {
        // Changing the state may replace the role and its camera, so the camera is placed again.
        // Without a role there is no camera to place.
        if (CorvaTest::OwnRole::Into(state) != nullptr)
        {
            SetCameraPixels({500, 999, 400});
        }
        EXPECT_EQ(SceneTool::IsInMySceneView(5.0f, 4.0f), inView) << CorvaTest::Name(state);
    }
}

// A terrain picture file: the packed layout over the deflated ciphertext.
Bytes PictureFile(const Bytes& plain, const std::string& key, const std::string& iv)
{
    // Encrypting comes first, then deflating, then packing. Reading has to undo these in the
    // opposite order.
    return CorvaTest::Packed(CorvaTest::Deflate(CorvaFramework::TableCipher::Encrypt(plain, key, iv)));
}

class TerrainPictureTest : public SceneToolTest
{
protected:
    void SetUp() override
    {
        SceneToolTest::SetUp();
        // The stream is a temporary and closes at the end of the statement, so the settings are on
        // disk before the load on the next line.
        std::ofstream(harness.PersistentDataPath() / "deployment.settings")
            << "table.cipher.key = " << key << "\ntable.cipher.iv = " << iv << "\n";
        CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    }
    void TearDown() override
    {
        // Takes the key out of the shared settings before the base fixture goes down, so later
        // tests do not decipher with it.
        CorvaFramework::DeploymentSettings::Load("", "");
        SceneToolTest::TearDown();
    }

    // Writes in binary mode, so no byte is translated, and returns the full path for the load. The
    // temporary stream is closed before the return.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path path = harness.PersistentDataPath() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Used twice, for the settings and for building the files. The two must agree, or no picture
    // can be deciphered.
    const std::string key = "deployedpicturekey123456";
    const std::string iv = "AAECAwQFBgcICQoLDA0ODw==";
};

TEST_F(TerrainPictureTest, APictureIsReadIntoTheSharedBufferWithItsLength)
{
    const Bytes small(1000, 0x5a);
    const std::string path = Write("a.jpg", PictureFile(small, key, iv));
    std::span<const uint8_t> first;
    ASSERT_TRUE(SceneTool::LoadTerrainPic(path, first));
    // The span points into the shared buffer and not to a copy, so its bytes hold until the next
    // picture is loaded. They are compared here, before the second load writes over them.
    EXPECT_EQ(Bytes(first.begin(), first.end()), small);
    EXPECT_EQ(SceneTool::CacheImgCapacity(), SceneTool::CacheImgSize);

    const Bytes other(300, 0x11);
    std::span<const uint8_t> second;
    ASSERT_TRUE(SceneTool::LoadTerrainPic(Write("b.jpg", PictureFile(other, key, iv)), second));
    EXPECT_EQ(second.data(), first.data()) << "the buffer is reused";
    EXPECT_EQ(Bytes(second.begin(), second.end()), other);
    EXPECT_FALSE(log.Contains("图片长度超过限制"));
    // The key from the settings must not turn up in a logged line.
    for (const auto& line : log.Texts())
    {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
    }
}

TEST_F(TerrainPictureTest, APictureLargerThanTheBufferReplacesIt)
{
    // One hundred bytes more than the buffer takes, so a larger one has to be made.
    Bytes large(SceneTool::CacheImgSize + 100);
    for (size_t i = 0; i < large.size(); ++i)
    {
        // A changing pattern, so that a cut or shifted copy cannot pass as the original.
        large[i] = static_cast<uint8_t>(i * 7);
    }
    std::span<const uint8_t> data;
    ASSERT_TRUE(SceneTool::LoadTerrainPic(Write("big.jpg", PictureFile(large, key, iv)), data));
    EXPECT_EQ(Bytes(data.begin(), data.end()), large);
    EXPECT_TRUE(log.Contains("图片长度超过限制"));
    EXPECT_EQ(SceneTool::CacheImgCapacity(), large.size()) << "the larger buffer stays";
}

// The shared buffer is made at the first picture, without zeroing: each picture, the first and every
// later one, longer or shorter than the last, up to the full buffer, gives exactly its own bytes in the
// same storage, and so does a picture after a failed one.
TEST_F(TerrainPictureTest, ThePictureBufferIsMadeAtTheFirstPictureAndEachPictureGivesItsOwnBytes)
{
    EXPECT_EQ(SceneTool::CacheImgCapacity(), 0u) << "no buffer before the first picture";
    struct Picture
    {
        size_t length;
        uint8_t seed;
        bool readable;
    };
    // The lengths go up and down so that a shorter picture follows a longer one, whose leftover
    // bytes must not show. The last but one fills the buffer exactly and must not replace it.
    const Picture pictures[] = {
        {1000, 0x21, true}, {70000, 0x43, true}, {300, 0x65, true},
        {64, 0x07, false},  {4096, 0x87, true},  {SceneTool::CacheImgSize, 0xa9, true},
        {1, 0xcb, true},
    };
    // Set by the first readable picture. Later ones must report the same address.
    const uint8_t* storage = nullptr;
    int n = 0;
    for (const Picture& p : pictures)
    {
        Bytes plain(p.length);
        for (size_t i = 0; i < plain.size(); ++i)
        {
            // The seed differs per picture, so bytes left over from an earlier one would not
            // match.
            plain[i] = static_cast<uint8_t>(p.seed + i * 13);
        }
        Bytes file = PictureFile(plain, key, iv);
        if (!p.readable)
        {
            // Half a file cannot be unpacked. The picture after it shows that the failure left the
            // buffer usable.
            file.resize(file.size() / 2);
        }
        std::span<const uint8_t> data;
        const std::string name = "p" + std::to_string(n++) + ".jpg";
        ASSERT_EQ(SceneTool::LoadTerrainPic(Write(name, file), data), p.readable) << name;
        if (!p.readable)
        {
            continue;
        }
        EXPECT_EQ(Bytes(data.begin(), data.end()), plain) << name;
        if (storage == nullptr)
        {
            storage = data.data();
        }
        EXPECT_EQ(data.data(), storage) << name << ": the buffer is reused";
        EXPECT_EQ(SceneTool::CacheImgCapacity(), SceneTool::CacheImgSize) << name;
    }
    EXPECT_FALSE(log.Contains("图片长度超过限制"));
}

TEST_F(TerrainPictureTest, APictureThatCannotBeReadUnpackedOrDecipheredFails)
{
    const Bytes plain(64, 1);
    Bytes truncated = PictureFile(plain, key, iv);
    truncated.resize(truncated.size() / 2);
    // Encrypted but neither deflated nor packed, so the reader fails at the layout.
    Bytes notPacked = CorvaFramework::TableCipher::Encrypt(plain, key, iv);
    struct Case
    {
        const char* name;
        std::string path;
    };
    // The cases fail at different stages: opening the file, unpacking it and deciphering it. The
    // last file is packed correctly, but under a key other than the one in the settings.
    const Case cases[] = {
        {"missing", (harness.PersistentDataPath() / "none.jpg").string()},
        {"empty", Write("empty.jpg", {})},
        {"truncated", Write("cut.jpg", truncated)},
        {"not packed", Write("raw.jpg", notPacked)},
        {"the built-in key, not the deployed one",
         Write("shipped.jpg", PictureFile(plain, "wm3kbnxc#2fs&v8pj+4t!ghd", "Tn8cWq2Lm+Hs5Ve0Xa3KpB=="))},
    };
    for (const Case& c : cases)
    {
        // Starts on real bytes, so that an empty span afterwards proves the failed call cleared
        // it.
        std::span<const uint8_t> data{plain};
        EXPECT_FALSE(SceneTool::LoadTerrainPic(c.path, data)) << c.name;
        EXPECT_TRUE(data.empty()) << c.name;
    }
    // The shared buffer survives the failures.
    std::span<const uint8_t> data;
    ASSERT_TRUE(SceneTool::LoadTerrainPic(Write("ok.jpg", PictureFile(plain, key, iv)), data));
    EXPECT_EQ(Bytes(data.begin(), data.end()), plain);
    EXPECT_EQ(SceneTool::CacheImgCapacity(), SceneTool::CacheImgSize);
}

// A clock time and the three values expected from it: rounded seconds, exact milliseconds and the
// millisecond part alone.
struct ClockCase
{
    Platform::Engine::LocalDateTime now;
    int64_t seconds;
    int64_t milliseconds;
    int32_t millisecond;
};

// The harness takes its clock time at construction, so the time is handed over through the
// options.
CorvaTest::EngineHarnessOptions StartingAt(const Platform::Engine::LocalDateTime& now)
{
    CorvaTest::EngineHarnessOptions options;
    options.start = now;
    return options;
}

// Ticks round halves to even: 10.5 s gives 10, 11.5 s gives 12.
TEST(SceneToolClock, TicksRoundHalvesToEven)
{
    // Just the seconds are rounded: 11.499 s gives 11 and 11.501 s gives 12, while the millisecond
    // count stays exact at 11499 and 11501. The count starts at 0 for 1970-01-01 00:00:00 on the
    // injected clock.
    const ClockCase cases[] = {
        {{1970, 1, 1, 0, 0, 10, 500}, 10, 10500, 500},
        {{1970, 1, 1, 0, 0, 11, 500}, 12, 11500, 500},
        {{1970, 1, 1, 0, 0, 11, 499}, 11, 11499, 499},
        {{1970, 1, 1, 0, 0, 11, 501}, 12, 11501, 501},
        {{1970, 1, 1, 0, 0, 0, 0}, 0, 0, 0},
        {{2024, 1, 1, 0, 0, 0, 250}, 1704067200, 1704067200250, 250},
    };
    for (const ClockCase& c : cases)
    {
        // A new harness per case, since the clock time is fixed when it is made. It is destroyed
        // at the end of the pass, before the next one is built.
        CorvaTest::EngineHarness harness(StartingAt(c.now));
        EXPECT_EQ(SceneTool::GetTickCount(), c.seconds) << c.now.second << "." << c.now.millisecond;
        EXPECT_EQ(SceneTool::GetTickCountM(), c.milliseconds) << c.now.second << "." << c.now.millisecond;
        EXPECT_EQ(SceneTool::GetMillisecond(), c.millisecond);
    }
}

} // namespace
