/*
 * Reduces the logic grid to one stand point per cell and measures walking distances between
 * neighbouring points. GenerateGuildPoints works in two passes: CalcBestTile flood-fills each cell
 * through GetArrivableTiles and picks a tile near the middle of the chosen region, then the given
 * path search measures the links. m_Cells maps a cell to an index in m_Points, so the two vectors
 * must be replaced together. Save writes the occupied cells, and Load rebuilds both vectors from
 * them.
 */
#include "game/world/scene/SceneGuildData.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cmath>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "game/world/scene/SceneLogicData.h"
#include "platform/engine/EngineLog.h"
#include "platform/runtime/Format.h"

namespace CorvaGame
{

using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;
using CorvaFramework::EndOfStreamError;
using CorvaFramework::InvalidDataError;
using CorvaFramework::Tile;
using Platform::Runtime::Format;

namespace
{

constexpr int32_t CellSize = SceneGuildData::GUILD_POINT_SIZE;
constexpr int32_t LinkSearchSteps = 3000;
// A region of more tiles (about half a cell) ends a cell's scan at once.
constexpr size_t EnoughTiles = 59;
constexpr int32_t NearestRings = 21;

// Tiles of one cell by their offset in it, row-major.
using CellTiles = std::bitset<CellSize * CellSize>;

// The cell starts at tile (cx * 11, cz * 11); the products are taken in 64 bits so that large cell
// numbers cannot overflow. Tile (25, 13) in cell (2, 1) gives ox 3, oz 2 and offset 3 + 2 * 11 =
// 25. On false, offset keeps its old value.
bool OffsetInCell(int32_t cx, int32_t cz, const Tile& tile, int32_t& offset)
{
    const int64_t ox = int64_t{tile.x} - int64_t{cx} * CellSize;
    const int64_t oz = int64_t{tile.z} - int64_t{cz} * CellSize;
    if (ox < 0 || ox >= CellSize || oz < 0 || oz >= CellSize)
    {
        return false;
    }
    offset = static_cast<int32_t>(ox + oz * CellSize);
    return true;
}

// Rounds up, so a partial cell at the far edge still counts: 23 tiles give (23 + 10) / 11 = 3
// cells, 22 give 2.
int32_t CellsFor(int32_t tiles)
{
    return tiles <= 0 ? 0 : (tiles + CellSize - 1) / CellSize;
}

} // namespace

void GuildPoint::Save(BinaryWriter& writer) const
{
    writer.WriteInt32(m_Tile.x);
    writer.WriteInt32(m_Tile.z);
    for (float distance : m_LinkDistance)
    {
        writer.WriteSingle(distance);
    }
}

// The field order must match Save. Bad distances become 0 because GetLinkedPoint tests for a link
// by comparing with 0, and a NaN would pass that test as a link.
void GuildPoint::Load(BinaryReader& reader)
{
    m_Tile.x = reader.ReadInt32();
    m_Tile.z = reader.ReadInt32();
    for (float& distance : m_LinkDistance)
    {
        const float value = reader.ReadSingle();
        distance = std::isfinite(value) && value > 0.0f ? value : 0.0f;
    }
}

// The pointer leads into m_Points, so it holds only until the next GenerateGuildPoints or Load.
const GuildPoint* SceneGuildData::GetGuildPoint(int32_t x, int32_t z) const noexcept
{
    if (x < 0 || z < 0 || x >= m_SizeX || z >= m_SizeZ)
    {
        return nullptr;
    }
    const size_t cell = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(m_SizeX);
    if (cell >= m_Cells.size() || m_Cells[cell] < 0)
    {
        return nullptr;
    }
    return &m_Points[static_cast<size_t>(m_Cells[cell])];
}

const GuildPoint* SceneGuildData::GetLinkedPoint(int32_t x, int32_t z, eDirection8 d, float& distance) const noexcept
{
    // Cleared first, so a null answer comes with distance 0.
    distance = 0.0f;
    const GuildPoint* from = GetGuildPoint(x, z);
    if (from == nullptr || !Direction8::IsValid(d) || from->m_LinkDistance[static_cast<size_t>(d)] == 0.0f)
    {
        return nullptr;
    }
    const Tile offset = Direction8::GetDirectionOffset(d);
    // Load does not check that a stored link leads to a cell with a point, so the neighbour is
    // looked up again here, with its bounds check.
    const GuildPoint* to = GetGuildPoint(x + offset.x, z + offset.z);
    if (to != nullptr)
    {
        distance = from->m_LinkDistance[static_cast<size_t>(d)];
    }
    return to;
}

// All points are made before the first link is searched, since a link needs the points at both
// ends. With an empty search function the points are still made and the links stay 0.
void SceneGuildData::GenerateGuildPoints(const SceneLogicData& logic, const TilePathSearch& search)
{
    m_SizeX = CellsFor(logic.TileX());
    m_SizeZ = CellsFor(logic.TileZ());
    m_Cells.assign(static_cast<size_t>(m_SizeX) * static_cast<size_t>(m_SizeZ), -1);
    m_Points.clear();
    for (int32_t z = 0; z < m_SizeZ; ++z)
    {
        for (int32_t x = 0; x < m_SizeX; ++x)
        {
            Tile best;
            if (CalcBestTile(logic, x, z, best))
            {
                // The index is taken before the push, so it names the slot the new point is about
                // to fill. The empty braces below start all eight links at 0.
                m_Cells[static_cast<size_t>(x + z * m_SizeX)] = static_cast<int32_t>(m_Points.size());
                m_Points.push_back(GuildPoint{best, {}});
            }
        }
    }
    const int64_t total = int64_t{m_SizeX} * m_SizeZ;
    const int64_t valid = static_cast<int64_t>(m_Points.size());
    Platform::Engine::EngineLog::Log(
        Format("===Total: {0}*{1}={2}, Valid:{3}, Invalid:{4}", m_SizeX, m_SizeZ, total, valid, total - valid));

    std::vector<Tile> path;
    for (int32_t z = 0; z < m_SizeZ; ++z)
    {
        for (int32_t x = 0; x < m_SizeX; ++x)
        {
            const int32_t from = m_Cells[static_cast<size_t>(x + z * m_SizeX)];
            if (from < 0)
            {
                continue;
            }
            for (int32_t d = 0; d < 8; ++d)
            {
                const auto direction = static_cast<eDirection8>(d);
                const Tile offset = Direction8::GetDirectionOffset(direction);
                // Each neighbouring pair once: the four directions towards larger x, or straight up.
                if (!(offset.x > 0 || (offset.x == 0 && offset.z > 0)))
                {
                    continue;
                }
                // Also guards the direct m_Cells lookup below: a neighbour past the edge or
                // without a point stops here, so the index is in range and the value is not -1.
                if (GetGuildPoint(x + offset.x, z + offset.z) == nullptr)
                {
                    continue;
                }
                const int32_t to = m_Cells[static_cast<size_t>(x + offset.x + (z + offset.z) * m_SizeX)];
                path.clear();
                // A failed search leaves the 0 in place at both ends, which reads as no link.
                if (!search || !search(m_Points[static_cast<size_t>(from)].m_Tile,
                                       m_Points[static_cast<size_t>(to)].m_Tile, LinkSearchSteps, path))
                {
                    continue;
                }
                const float length = CalcPathDistance(path);
                // One search serves both directions. From cell (2, 3) with offset (1, 0), the same
                // length goes into (2, 3) and, under the opposite direction, into (3, 3).
                m_Points[static_cast<size_t>(from)].m_LinkDistance[static_cast<size_t>(d)] = length;
                m_Points[static_cast<size_t>(to)]
                    .m_LinkDistance[static_cast<size_t>(Direction8::GetOppositeDirection(direction))] = length;
            }
        }
    }
}

// Starts a flood fill at each tile no earlier fill has reached, keeps the largest region and looks
// for a stand tile near its average position. Of two equal regions the one found first stays.
bool SceneGuildData::CalcBestTile(const SceneLogicData& logic, int32_t x, int32_t z, Tile& best) const
{
    const auto started = std::chrono::steady_clock::now();
    CellTiles visited;
    std::vector<Tile> bestRegion;
    std::vector<Tile> region;
    bool found = false;
    // A region of 60 or more of the cell's 121 tiles ends the scan: the break below leaves the
    // column loop, and this condition then leaves the row loop.
    for (int32_t r = 0; r < CellSize && !(found && bestRegion.size() > EnoughTiles); ++r)
    {
        for (int32_t c = 0; c < CellSize; ++c)
        {
            if (visited.test(static_cast<size_t>(c + r * CellSize)))
            {
                continue;
            }
            region.clear();
            if (!GetArrivableTiles(logic, x, z, Tile{x * CellSize + c, z * CellSize + r}, region))
            {
                continue;
            }
            if (region.size() > EnoughTiles)
            {
                bestRegion = region;
                found = true;
                break;
            }
            // Marking the whole region keeps its other tiles from starting the same fill again.
            // Separate regions never overlap, so no later fill can run into a marked one.
            for (const Tile& tile : region)
            {
                int32_t offset = 0;
                if (OffsetInCell(x, z, tile, offset))
                {
                    visited.set(static_cast<size_t>(offset));
                }
            }
            if (!found || region.size() > bestRegion.size())
            {
                bestRegion = region;
                found = true;
            }
        }
    }
    // A float duration without a ratio counts in seconds, so that is the unit in the log.
    const std::chrono::duration<float> took = std::chrono::steady_clock::now() - started;
    Platform::Engine::EngineLog::Log(Format("item {0}", took.count()));
    if (!found)
    {
        best = Tile::invalid();
        return false;
    }
    // The average can fall on a tile outside the region, such as a hole in it, so it only serves
    // as the start for FindNearstTile. One row over columns 0 to 3 averages 1.5 and rounds to 2;
    // columns 0 to 1 average 0.5 and round to 0.
    int64_t sumX = 0;
    int64_t sumZ = 0;
    for (const Tile& tile : bestRegion)
    {
        sumX += tile.x;
        sumZ += tile.z;
    }
    const double count = static_cast<double>(bestRegion.size());
    // Halves go to the even neighbour.
    const Tile centre{static_cast<int32_t>(std::nearbyint(static_cast<double>(sumX) / count)),
                      static_cast<int32_t>(std::nearbyint(static_cast<double>(sumZ) / count))};
    best = FindNearstTile(bestRegion, centre);
    return true;
}

bool SceneGuildData::GetArrivableTiles(const SceneLogicData& logic, int32_t x, int32_t z, const Tile& tile,
                                       std::vector<Tile>& tiles) const
{
    // Tiles already in the list are closed to the fill, so repeated calls with one list can
    // collect several regions of a cell without duplicates. Listed tiles of other cells are
    // ignored.
    CellTiles listed;
    for (const Tile& t : tiles)
    {
        int32_t offset = 0;
        if (OffsetInCell(x, z, t, offset))
        {
            listed.set(static_cast<size_t>(offset));
        }
    }
    // The order matters: OffsetInCell sets the offset that the listed test uses. CheckXZ must come
    // before IsTileType, which answers false outside the grid; negated, that would admit tiles
    // beyond the edge.
    const auto admits = [&](const Tile& t, int32_t& offset) {
        // Outside the logic grid every tile counts as forbidden.
        return OffsetInCell(x, z, t, offset) && !listed.test(static_cast<size_t>(offset)) && logic.CheckXZ(t.x, t.z) &&
               !logic.IsTileType(t.x, t.z, static_cast<uint32_t>(eTilePropType::TILE_PROP_FORBID));
    };
    int32_t offset = 0;
    if (!admits(tile, offset))
    {
        return false;
    }
    // An explicit stack: the region is at most one cell, and its order carries no meaning.
    std::vector<Tile> pending{tile};
    listed.set(static_cast<size_t>(offset));
    tiles.push_back(tile);
    while (!pending.empty())
    {
        const Tile at = pending.back();
        pending.pop_back();
        for (int32_t d = 0; d < 8; ++d)
        {
            Tile next = at;
            Direction8::AddDirectionOffset(next, static_cast<eDirection8>(d));
            if (admits(next, offset))
            {
                // Marked when queued, not when taken off the stack; otherwise a tile with several
                // open neighbours would be listed more than once.
                listed.set(static_cast<size_t>(offset));
                tiles.push_back(next);
                pending.push_back(next);
            }
        }
    }
    return true;
}

// Ring i holds the tiles whose x and z offsets add up to i: ring 2 tries (0, 2), (1, 1), (2, 0).
// Rings 0 to 20 span the largest offset inside one cell, 10 + 10. Each candidate is a linear
// search of the list.
Tile SceneGuildData::FindNearstTile(const std::vector<Tile>& tiles, const Tile& tile)
{
    for (int32_t i = 0; i < NearestRings; ++i)
    {
        for (int32_t j = 0; j <= i; ++j)
        {
            const Tile candidate{tile.x + j, tile.z + i - j};
            if (std::find(tiles.begin(), tiles.end(), candidate) != tiles.end())
            {
                return candidate;
            }
        }
    }
    return Tile::invalid();
}

// A path of fewer than two tiles has length 0.
float SceneGuildData::CalcPathDistance(const std::vector<Tile>& path)
{
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i)
    {
        length += path[i - 1].RealDistance(path[i]);
    }
    return length;
}

void SceneGuildData::Save(BinaryWriter& writer) const
{
    writer.WriteInt32(m_SizeX);
    writer.WriteInt32(m_SizeZ);
    // Counts occupied cells, not m_Points, because the loop below writes one record per occupied
    // cell and Load trusts this number to know how many follow.
    writer.WriteInt32(static_cast<int32_t>(
        std::count_if(m_Cells.begin(), m_Cells.end(), [](int32_t index) { return index >= 0; })));
    for (size_t cell = 0; cell < m_Cells.size(); ++cell)
    {
        if (m_Cells[cell] >= 0)
        {
            writer.WriteInt32(static_cast<int32_t>(cell));
            m_Points[static_cast<size_t>(m_Cells[cell])].Save(writer);
        }
    }
}

// Everything is read into local vectors and moved into the members at the end, so an exception on
// the way leaves the old grid whole.
void SceneGuildData::Load(BinaryReader& reader)
{
    const int32_t sizeX = reader.ReadInt32();
    const int32_t sizeZ = reader.ReadInt32();
    if (sizeX < 0 || sizeZ < 0 || sizeX > MaxCellsPerSide || sizeZ > MaxCellsPerSide)
    {
        throw InvalidDataError(
            Format("the guild grid's size {0} x {1} is outside 0 to {2}", sizeX, sizeZ, MaxCellsPerSide));
    }
    const int64_t cells = int64_t{sizeX} * sizeZ;
    const int32_t count = reader.ReadInt32();
    if (count < 0 || count > cells)
    {
        throw InvalidDataError(Format("the guild grid holds {0} points in {1} cells", count, cells));
    }
    // Each point takes 4 + 40 = 44 bytes, so 100 points need 4400. The 64-bit product cannot wrap,
    // and a false count is refused before it sizes a vector.
    if (static_cast<uint64_t>(count) * (4 + GuildPoint::RecordBytes) > reader.Remaining())
    {
        throw EndOfStreamError(
            Format("the guild grid's {0} points need more than the {1} bytes left", count, reader.Remaining()));
    }
    std::vector<int32_t> indexes(static_cast<size_t>(cells), -1);
    std::vector<GuildPoint> points(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t cell = reader.ReadInt32();
        if (cell < 0 || cell >= cells)
        {
            throw InvalidDataError(Format("a guild point's cell {0} is outside 0 to {1}", cell, cells - 1));
        }
        points[static_cast<size_t>(i)].Load(reader);
        // If a cell index appears twice the later point wins; the earlier one stays in m_Points
        // with no cell leading to it, and Save does not write it.
        indexes[static_cast<size_t>(cell)] = i;
    }
    m_SizeX = sizeX;
    m_SizeZ = sizeZ;
    m_Cells = std::move(indexes);
    m_Points = std::move(points);
}

} // namespace CorvaGame
