#pragma once
// What the path search reads of a map, as one immutable snapshot: walkability in a bitmap with a
// forbidden border one tile wide (so a neighbour test needs no bounds check), and the guild stand points
// laid out the same way. Searches on any thread share it; a map change publishes a new one.

#include <array>
#include <cstdint>
#include <vector>

#include <memory>

#include "framework/utility/Tile.h"

namespace CorvaGame
{

class SceneGuildData;
class SceneLogicGrid;

class SearchPathGrid
{
public:
    // The search's view of a published tile snapshot and the map's stand points (none: no detour).
    static std::shared_ptr<const SearchPathGrid> Build(std::shared_ptr<const SceneLogicGrid> tiles,
                                                       std::shared_ptr<const SceneGuildData> guild);
    // The tile snapshot and the stand points it was built from.
    const std::shared_ptr<const SceneLogicGrid>& Source() const { return m_Source; }
    const std::shared_ptr<const SceneGuildData>& GuildSource() const { return m_GuildSource; }

    int32_t TileX() const { return m_TileX; }
    int32_t TileZ() const { return m_TileZ; }
    // Outside the grid every tile is forbidden.
    bool IsForbid(int32_t x, int32_t z) const
    {
        if (x < 0 || z < 0 || x >= m_TileX || z >= m_TileZ)
            return true;
        return m_Walk[WalkCell(x, z)] == 0;
    }
    bool IsForbid(CorvaFramework::Tile t) const { return IsForbid(t.x, t.z); }
    // The walkable tile nearest to `tile` (clamped onto the grid) on the straight line towards `start`,
    // `start` itself never tested; Tile::invalid() when there is none.
    CorvaFramework::Tile FindNearestLine(CorvaFramework::Tile tile, CorvaFramework::Tile start) const;

    // The padded bitmap: 1 walkable, 0 forbidden; tile (x, z) at WalkCell(x, z).
    const uint8_t* Walk() const { return m_Walk.data(); }
    int32_t WalkStride() const { return m_TileX + 2; }
    size_t WalkCells() const { return m_Walk.size(); }
    int32_t WalkCell(int32_t x, int32_t z) const { return (x + 1) + (z + 1) * WalkStride(); }

    struct GuildPoint
    {
        CorvaFramework::Tile m_Tile;
        std::array<float, 8> m_LinkDistance{};
    };
    int32_t GuildSizeX() const { return m_GuildX; }
    int32_t GuildSizeZ() const { return m_GuildZ; }
    // None outside the cells or for a cell without stand point.
    const GuildPoint* GetGuildPoint(int32_t x, int32_t z) const
    {
        if (x < 0 || z < 0 || x >= m_GuildX || z >= m_GuildZ)
            return nullptr;
        size_t cell = static_cast<size_t>(GuildCell(x, z));
        return m_GuildPresent[cell] ? &m_GuildPoints[cell] : nullptr;
    }
    const GuildPoint* GetGuildPoint(CorvaFramework::Tile t) const { return GetGuildPoint(t.x, t.z); }
    // Padded like the walk bitmap.
    const uint8_t* GuildPresent() const { return m_GuildPresent.data(); }
    const GuildPoint* GuildPoints() const { return m_GuildPoints.data(); }
    int32_t GuildStride() const { return m_GuildX + 2; }
    size_t GuildCells() const { return m_GuildPresent.size(); }
    int32_t GuildCell(int32_t x, int32_t z) const { return (x + 1) + (z + 1) * GuildStride(); }

private:
    explicit SearchPathGrid(std::shared_ptr<const SceneLogicGrid> tiles);
    void SetGuild(const SceneGuildData& guild);

    std::shared_ptr<const SceneLogicGrid> m_Source;
    std::shared_ptr<const SceneGuildData> m_GuildSource;
    int32_t m_TileX = 0;
    int32_t m_TileZ = 0;
    std::vector<uint8_t> m_Walk;
    int32_t m_GuildX = 0;
    int32_t m_GuildZ = 0;
    std::vector<uint8_t> m_GuildPresent;
    std::vector<GuildPoint> m_GuildPoints;
};

} // namespace CorvaGame
