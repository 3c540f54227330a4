#pragma once
// Guild stand points: a coarse grid of 11 by 11 tile cells over the logic grid. A cell with walkable
// ground has one stand point near the middle of its largest walkable region, and the walking distance
// to the point of each of its eight neighbour cells (0: no link). Long searches take a coarse route
// over these points. Computed when a map is authored, stored at the end of the scene data file and only
// read in the game; read-only once loaded, so the search worker may read it.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/utility/Tile.h"
#include "game/world/scene/Direction8.h"

namespace CorvaFramework
{
class BinaryReader;
class BinaryWriter;
} // namespace CorvaFramework

namespace CorvaGame
{

class SceneLogicData;

struct GuildPoint
{
    // Bytes of one stored point besides its cell index: tile x, tile z, eight distances.
    static constexpr size_t RecordBytes = 4 + 4 + 8 * 4;

    CorvaFramework::Tile m_Tile;
    // Indexed by eDirection8; 0 means no link.
    std::array<float, 8> m_LinkDistance{};

    void Save(CorvaFramework::BinaryWriter& writer) const;
    // A distance that is not finite or is negative reads 0 (no link).
    void Load(CorvaFramework::BinaryReader& reader);
};

class SceneGuildData
{
public:
    static constexpr int32_t GUILD_POINT_SIZE = 11;
    // Cells a side: enough for the longest side of a logic grid.
    static constexpr int32_t MaxCellsPerSide = (9999 + GUILD_POINT_SIZE - 1) / GUILD_POINT_SIZE;

    // Answers a tile path from one tile to another of at most maxStep steps (the path search service).
    using TilePathSearch = std::function<bool(const CorvaFramework::Tile& from, const CorvaFramework::Tile& to,
                                              int32_t maxStep, std::vector<CorvaFramework::Tile>& path)>;

    int32_t SizeX() const noexcept { return m_SizeX; }
    int32_t SizeZ() const noexcept { return m_SizeZ; }
    // The point of a cell, or null outside the cell grid or for a cell without walkable ground.
    const GuildPoint* GetGuildPoint(int32_t x, int32_t z) const noexcept;
    const GuildPoint* GetGuildPoint(const CorvaFramework::Tile& cell) const noexcept
    {
        return GetGuildPoint(cell.x, cell.z);
    }
    // The point a link of the cell leads to, with its distance: null when the link is 0, or the cell or
    // its neighbour lies outside the cell grid or has no point (such a link is not walkable).
    const GuildPoint* GetLinkedPoint(int32_t x, int32_t z, eDirection8 d, float& distance) const noexcept;

    // Builds the whole grid from the logic grid, linking neighbour points joined by a path of at most
    // 3000 steps.
    void GenerateGuildPoints(const SceneLogicData& logic, const TilePathSearch& search);
    // The stand tile of one cell; false (and the invalid tile) when the cell has no walkable tile.
    bool CalcBestTile(const SceneLogicData& logic, int32_t x, int32_t z, CorvaFramework::Tile& best) const;
    // The 8-connected walkable region of `tile` inside the cell, added to `tiles`; false, adding nothing,
    // when the tile is outside the cell, forbidden or already listed.
    bool GetArrivableTiles(const SceneLogicData& logic, int32_t x, int32_t z, const CorvaFramework::Tile& tile,
                           std::vector<CorvaFramework::Tile>& tiles) const;
    // The first tile of the list met in 21 rings towards larger x and z from `tile`; the invalid tile when
    // none is.
    static CorvaFramework::Tile FindNearstTile(const std::vector<CorvaFramework::Tile>& tiles,
                                               const CorvaFramework::Tile& tile);
    // Sum of the straight distances between consecutive tiles.
    static float CalcPathDistance(const std::vector<CorvaFramework::Tile>& path);

    // int32 SizeX, SizeZ, N, then N times the cell index and the point, in ascending index order.
    void Save(CorvaFramework::BinaryWriter& writer) const;
    // Refuses (InvalidDataError, EndOfStreamError) sides outside 0..MaxCellsPerSide, a count above the
    // cells or beyond the bytes left, and a cell index out of range, before allocating anything; the
    // record keeps what it held.
    void Load(CorvaFramework::BinaryReader& reader);

private:
    int32_t m_SizeX = 0;
    int32_t m_SizeZ = 0;
    // Per cell (x + z * SizeX) the index into m_Points, or -1.
    std::vector<int32_t> m_Cells;
    std::vector<GuildPoint> m_Points;
};

} // namespace CorvaGame
