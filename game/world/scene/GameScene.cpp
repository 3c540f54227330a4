/*
 * Answers walkability questions from the current map's scene data and derives the map sizes and
 * the rectangle that holds the camera centre. SetData swaps the data but leaves sizes and
 * rectangle as they were, so InitMapData has to follow once the grids are filled. It calls
 * UpdateCamera, whose rectangle ClampPos then reads.
 */
#include "game/world/scene/GameScene.h"

#include <algorithm>

#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Screen.h"

namespace CorvaGame
{

using CorvaFramework::Tile;
using Platform::Engine::Vector2;

namespace
{

// Rectangle edges set as the engine sets them: each keeps the opposite edge.
void SetMinEdge(float& start, float& size, float value)
{
    // Taken before start moves, since the new size is measured back from the old end.
    const float end = start + size;
    start = value;
    size = end - value;
}
void SetMaxEdge(float start, float& size, float value)
{
    size = value - start;
}

} // namespace

GameScene::GameScene() : m_Data(std::make_unique<SceneData>()) {}

GameScene::~GameScene() = default;

bool GameScene::IsForbid(int32_t tx, int32_t tz) const
{
    const SceneLogicData& grid = m_Data->LogicData();
    // The range test comes first, so a tile outside the grid counts as forbidden without its type
    // being looked up.
    return !grid.CheckXZ(tx, tz) || grid.IsTileType(tx, tz, static_cast<uint32_t>(eTilePropType::TILE_PROP_FORBID));
}

bool GameScene::IsTileType(int32_t tx, int32_t tz, uint32_t type) const
{
    return m_Data->LogicData().IsTileType(tx, tz, type);
}

int32_t GameScene::LogicSizeX() const
{
    return m_Data->LogicData().TileX();
}

int32_t GameScene::LogicSizeZ() const
{
    return m_Data->LogicData().TileZ();
}

void GameScene::SetData(std::unique_ptr<SceneData> data)
{
    // Null becomes empty scene data, because the other methods dereference m_Data unchecked.
    m_Data = data ? std::move(data) : std::make_unique<SceneData>();
}

void GameScene::InitMapData(float cameraSize)
{
    const SceneLogicData& grid = m_Data->LogicData();
    const float tile = m_Data->TileSize();
    const auto f = [](int32_t v) { return static_cast<float>(v); };
    m_MapSize = {f(grid.MapTileX()) * tile * SceneDefine::PIX_MP, f(grid.MapTileZ()) * tile * SceneDefine::PIX_MP};
    m_RealSize = {f(grid.TileX()) * tile, f(grid.TileZ()) * tile};
    m_RealMapSize = {f(grid.MapTileX()) * tile, f(grid.MapTileZ()) * tile};
    UpdateCamera(cameraSize);
    const float width = f(Platform::Engine::Screen::Width());
    const float height = f(Platform::Engine::Screen::Height());
    m_ScreenHalfPixSize = {width * SceneDefine::PIX_MP_X * 0.5f *
                               (SceneDefine::CAMERA_SIZE * SceneDefine::PIX_MP * 2.0f / height),
                           cameraSize};
}

void GameScene::UpdateCamera(float size)
{
    const float width = static_cast<float>(Platform::Engine::Screen::Width());
    const float height = static_cast<float>(Platform::Engine::Screen::Height());
    // PIX_MP and the halves cancel out, leaving size * width / height: size 9 on a 1920 x 1080
    // screen gives 16.
    const float halfWidth = size / (height / SceneDefine::PIX_MP * 0.5f) * (width / SceneDefine::PIX_MP) * 0.5f;
    const float halfHeight = size;
    const SceneLogicData& grid = m_Data->LogicData();
    const float tile = m_Data->TileSize();
    // The old rectangle drops out: with a half width of 16 on a grid 100 units wide, x becomes 16
    // and width 68.
    SetMinEdge(m_CameraRect.x, m_CameraRect.width, halfWidth);
    SetMaxEdge(m_CameraRect.x, m_CameraRect.width, static_cast<float>(grid.TileX()) * tile - halfWidth);
    SetMinEdge(m_CameraRect.y, m_CameraRect.height, halfHeight);
    SetMaxEdge(m_CameraRect.y, m_CameraRect.height, static_cast<float>(grid.TileZ()) * tile - halfHeight);
}

void GameScene::ClampPos(Vector2& pos) const
{
    // Not std::clamp, whose behaviour is undefined when the low bound exceeds the high one, as in
    // an inverted rectangle.
    if (pos.x > m_CameraRect.xMax())
    {
        pos.x = m_CameraRect.xMax();
    }
    else if (pos.x < m_CameraRect.xMin())
    {
        pos.x = m_CameraRect.xMin();
    }
    if (pos.y > m_CameraRect.yMax())
    {
        pos.y = m_CameraRect.yMax();
    }
    else if (pos.y < m_CameraRect.yMin())
    {
        pos.y = m_CameraRect.yMin();
    }
}

Tile GameScene::FindNearestLine(Tile tile, const Tile& start) const
{
    return FindNearestLine(m_Data->LogicData().Grid(), tile, start);
}

Tile GameScene::FindNearestLine(const SceneLogicGrid& grid, Tile tile, const Tile& start)
{
    // The inner max keeps the clamp bounds in order for an empty grid. On a 100 x 100 grid (120,
    // 5) becomes (99, 5); towards start (95, 5) the walk can test x from 99 down to 96.
    tile.x = std::clamp(tile.x, 0, std::max(grid.TileX() - 1, 0));
    tile.z = std::clamp(tile.z, 0, std::max(grid.TileZ() - 1, 0));
    // The walk starts inside the grid and never comes back once it has left it, so a far start costs no
    // more steps than the grid is long.
    const int64_t steps = int64_t{std::max(grid.TileX(), grid.TileZ())} + 1;
    int32_t x = 0;
    int32_t z = 0;
    if (BresenhamTest(
            tile.x, tile.z, start.x, start.z, [&grid](int32_t tx, int32_t tz) { return !grid.IsForbid(tx, tz); }, x,
            z, steps))
    {
        return {x, z};
    }
    // Also reached when the clamped tile equals start, since the walk then tests nothing.
    return Tile::invalid();
}

} // namespace CorvaGame
