#pragma once
// The run-time object of the current map: its scene data, the map's sizes, the rectangle the camera
// centre may move in, and the walkability questions and line walk of the movement code. Main thread;
// the line walk also runs on a grid snapshot, on any thread.
// The scene sits a level below its manager, so InitMapData takes the manager's camera size as an argument
// and keeps the half screen size for the calling load action to hand to the manager.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "framework/utility/Tile.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/TaskAdapter.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"

namespace CorvaGame
{

class GameScene
{
public:
    GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;
    ~GameScene();

    // True outside the grid (nothing logged) or where the forbid bit is set.
    bool IsForbid(int32_t tx, int32_t tz) const;
    bool IsForbid(const CorvaFramework::Tile& tile) const { return IsForbid(tile.x, tile.z); }
    bool IsNotForbid(int32_t x, int32_t z) const { return !IsForbid(x, z); }
    bool IsTileType(int32_t tx, int32_t tz, uint32_t type) const;

    int32_t LogicSizeX() const;
    int32_t LogicSizeZ() const;
    // The terrain picture in pixels, the logic grid and the picture grid in world units.
    Platform::Engine::Vector2 PixSize() const noexcept { return m_MapSize; }
    Platform::Engine::Vector2 RealSize() const noexcept { return m_RealSize; }
    Platform::Engine::Vector2 RealMapSize() const noexcept { return m_RealMapSize; }
    Platform::Engine::Rect CameraRect() const noexcept { return m_CameraRect; }
    // Half the view width in world units at the default camera size, and the camera size: what the
    // scene manager keeps as its half screen size after InitMapData.
    Platform::Engine::Vector2 ScreenHalfPixSize() const noexcept { return m_ScreenHalfPixSize; }

    SceneData& Data() noexcept { return *m_Data; }
    const SceneData& Data() const noexcept { return *m_Data; }
    // The map's load tasks, driven once a frame by the scene manager.
    TaskAdapter& Adapter() noexcept { return m_Adapter; }
    void SetData(std::unique_ptr<SceneData> data);

    // The sizes, once the grid and the picture grid are known, and the camera rectangle for the scene
    // manager's current camera size. Reads the screen size.
    void InitMapData(float cameraSize);
    // The rectangle within which the whole view of that camera size stays over the logic grid; inverted
    // when the grid is narrower or lower than the view.
    void UpdateCamera(float size);
    // Into CameraRect, the maximum tested first.
    void ClampPos(Platform::Engine::Vector2& pos) const;

    // The first walkable tile on the line from `tile` (clamped into the grid) towards `start`, `start`
    // excluded; the invalid tile when there is none.
    CorvaFramework::Tile FindNearestLine(CorvaFramework::Tile tile, const CorvaFramework::Tile& start) const;
    static CorvaFramework::Tile FindNearestLine(const SceneLogicGrid& grid, CorvaFramework::Tile tile,
                                                const CorvaFramework::Tile& start);

    // Walks the tiles of the line from (x0, z0) towards (x1, z1), the start included and the end not,
    // until test(x, z) answers true: then true with that tile in (x, z). False, with (x1, z1), when no
    // tile stopped it. At most maxSteps tiles are tested (then false where the walk stands).
    template <class Test>
    static bool BresenhamTest(int32_t x0, int32_t z0, int32_t x1, int32_t z1, Test&& test, int32_t& x, int32_t& z,
                              int64_t maxSteps = INT64_MAX);

private:
    Platform::Engine::Vector2 m_MapSize;
    Platform::Engine::Vector2 m_RealSize;
    Platform::Engine::Vector2 m_RealMapSize;
    Platform::Engine::Rect m_CameraRect;
    Platform::Engine::Vector2 m_ScreenHalfPixSize;
    std::unique_ptr<SceneData> m_Data;
    TaskAdapter m_Adapter;
};

template <class Test>
bool GameScene::BresenhamTest(int32_t x0, int32_t z0, int32_t x1, int32_t z1, Test&& test, int32_t& x, int32_t& z,
                              int64_t maxSteps)
{
    x = x0;
    z = z0;
    const int32_t sx = (x1 > x0) - (x1 < x0);
    const int32_t sz = (z1 > z0) - (z1 < z0);
    // 64 bits: the difference of two far coordinates does not fit in 32.
    const int64_t dx = std::llabs(int64_t{x1} - x0);
    const int64_t dz = std::llabs(int64_t{z1} - z0);
    const bool xMajor = dx > dz;
    const int64_t longer = xMajor ? dx : dz;
    const int64_t shorter = xMajor ? dz : dx;
    if (longer < 1)
    {
        return false;
    }
    int64_t err = longer / 2;
    for (int64_t i = 0; i < longer && i < maxSteps; ++i)
    {
        if (test(x, z))
        {
            return true;
        }
        err += shorter;
        if (err < longer)
        {
            x += xMajor ? sx : 0;
            z += xMajor ? 0 : sz;
        }
        else
        {
            x += sx;
            z += sz;
            err -= longer;
        }
    }
    return false;
}

} // namespace CorvaGame
