/*
 * Holds a map's tile grid, one 32-bit word per tile with the material in the top bits and property
 * flags below, and converts it to and from bytes. Edits go through WriteTile, which copies the
 * grid first if Snapshot has handed it out, so a snapshot keeps its contents. Resizing and Load
 * build a new grid and swap it in through Publish. Snapshot, WriteTile and Publish share m_Lock
 * and the m_Shared flag.
 */
#include "game/world/scene/SceneLogicData.h"

#include <stdexcept>

#include "framework/serialization/BinaryReader.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/FileUtility.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/runtime/Format.h"

namespace CorvaGame
{

using CorvaFramework::EndOfStreamError;
using CorvaFramework::InvalidDataError;

namespace
{

constexpr uint32_t MaterialShift = 32 - SceneLogicData::TILE_MATERIAL_BIT;
// Covers the bits below the material, so the mask and the shift split a word without overlap.
constexpr uint32_t FlagMask = (1u << MaterialShift) - 1u;

// Puts the lowest byte first whatever the machine's byte order or the pointer's alignment: bytes
// 01 02 00 00 give 513. AppendWord is its inverse.
uint32_t ReadWord(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void AppendWord(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(static_cast<uint8_t>(word >> shift));
    }
}

} // namespace

// The grid constructor and Load both take their cap from here, so they refuse the same sizes.
int64_t SceneLogicData::MaxTiles()
{
    return CorvaFramework::DeploymentSettings::GetPositive("scene.grid.max.tiles", DefaultMaxTiles,
                                                          int64_t{MaxTileEdge} * MaxTileEdge);
}

SceneLogicGrid::SceneLogicGrid(int32_t tileX, int32_t tileZ)
{
    // The product is taken in 64 bits: 70000 x 70000 is 4.9 billion and would overflow 32. A zero
    // side passes and gives an empty grid.
    if (tileX < 0 || tileZ < 0 || int64_t{tileX} * tileZ > SceneLogicData::MaxTiles())
    {
        throw std::length_error(Platform::Runtime::Format("a logic grid of {0} x {1} tiles is beyond the cap of {2}",
                                                          tileX, tileZ, SceneLogicData::MaxTiles()));
    }
    m_TileX = tileX;
    m_TileZ = tileZ;
    m_Tiles.assign(static_cast<size_t>(tileX) * static_cast<size_t>(tileZ), 0u);
}

SceneLogicData::SceneLogicData() : m_Grid(std::make_shared<SceneLogicGrid>()) {}

// Marks the grid as shared, so the next edit works on a copy. The flag stays set even after the
// snapshot is dropped, which costs at most one copy.
std::shared_ptr<const SceneLogicGrid> SceneLogicData::Snapshot() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Shared = true;
    return m_Grid;
}

// The new grid has not been handed out yet, so the flag is cleared. Holders of an earlier snapshot
// keep the old grid alive through their pointer.
void SceneLogicData::Publish(std::shared_ptr<SceneLogicGrid> grid)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Grid = std::move(grid);
    m_Shared = false;
}

// Call with m_Lock held. After a snapshot the first of three edits copies the grid and the other
// two write in place.
SceneLogicGrid& SceneLogicData::Writable()
{
    if (m_Shared)
    {
        m_Grid = std::make_shared<SceneLogicGrid>(*m_Grid);
        m_Shared = false;
    }
    return *m_Grid;
}

// An edit outside the grid is dropped. The change function runs under m_Lock, which is not
// recursive, so it must not call Snapshot or another edit on this object.
template <class F> void SceneLogicData::WriteTile(int32_t tx, int32_t tz, F change)
{
    if (!CheckXZError(tx, tz))
    {
        return;
    }
    std::lock_guard<std::mutex> guard(m_Lock);
    // Must come before the word is addressed, since it may replace the grid.
    SceneLogicGrid& grid = Writable();
    uint32_t& word = grid.m_Tiles[grid.Index(tx, tz)];
    word = change(word);
}

bool SceneLogicData::CheckXZError(int32_t tx, int32_t tz) const
{
    if (CheckXZ(tx, tz))
    {
        return true;
    }
    if (Platform::Engine::Application::IsPlaying())
    {
        Platform::Engine::EngineLog::LogError(Platform::Runtime::Format("tile ({0},{1}) is error!", tx, tz));
    }
    return false;
}

uint32_t SceneLogicData::GetTileType(int32_t tx, int32_t tz) const
{
    if (!CheckXZError(tx, tz))
    {
        return SceneLogicGrid::OutsideWord;
    }
    return m_Grid->m_Tiles[m_Grid->Index(tx, tz)];
}

// Outside the grid the answer depends on the forbid bit in OutsideWord, and the lookup is logged
// in play.
bool SceneLogicData::IsForbid(const CorvaFramework::Tile& tile) const
{
    return (GetTileType(tile.x, tile.z) & static_cast<uint32_t>(eTilePropType::TILE_PROP_FORBID)) != 0;
}

// Every bit of type must be set: word 6 with type 3 leaves 2 and fails. Type 0 matches any tile
// inside the grid. Outside it the answer is false, with no log.
bool SceneLogicData::IsTileType(int32_t tx, int32_t tz, uint32_t type) const noexcept
{
    return CheckXZ(tx, tz) && (m_Grid->m_Tiles[m_Grid->Index(tx, tz)] & type) == type;
}

// The factor is 1 << 28, so the material returns to its place only while MaterialShift is 28; a
// change to TILE_MATERIAL_BIT must change the factor too.
void SceneLogicData::SetTileType(int32_t tx, int32_t tz, uint32_t type)
{
    // The material kept as it is; type is meant to leave the top bits clear, and is added, not masked.
    WriteTile(tx, tz, [type](uint32_t word) { return type + (word >> MaterialShift) * 0x10000000u; });
}

// Type is not masked, so bits from MaterialShift upwards would alter the material; the same holds
// for DelTileType.
void SceneLogicData::AddTileType(int32_t tx, int32_t tz, uint32_t type)
{
    WriteTile(tx, tz, [type](uint32_t word) { return word | type; });
}

void SceneLogicData::DelTileType(int32_t tx, int32_t tz, uint32_t type)
{
    WriteTile(tx, tz, [type](uint32_t word) { return word & ~type; });
}

eTileMaterial SceneLogicData::GetTileMaterial(int32_t tx, int32_t tz) const noexcept
{
    if (!CheckXZ(tx, tz))
    {
        return eTileMaterial::None;
    }
    return static_cast<eTileMaterial>(m_Grid->m_Tiles[m_Grid->Index(tx, tz)] >> MaterialShift);
}

eTileMaterial SceneLogicData::GetTileMaterial(const CorvaFramework::Tile& tile) const noexcept
{
    return GetTileMaterial(tile.x, tile.z);
}

// Material bits too high for the field fall off the top in the unsigned shift, so the flags stay
// as they were.
void SceneLogicData::SetTileMaterial(int32_t tx, int32_t tz, uint32_t material)
{
    WriteTile(tx, tz, [material](uint32_t word) { return (word & FlagMask) | (material << MaterialShift); });
}

void SceneLogicData::SetMapTileXZ(int32_t tx, int32_t tz) noexcept
{
    m_MapTileX = tx;
    m_MapTileZ = tz;
}

// Drops the old tiles: the new grid starts with all words 0. A refused size throws before Publish
// and leaves the old grid in place.
void SceneLogicData::SetTileXZ(int32_t tx, int32_t tz)
{
    Publish(std::make_shared<SceneLogicGrid>(tx, tz));
}

// Keeps the overlap of old and new. Going from 4 x 3 to 6 x 2 keeps x 0 to 3 and z 0 to 1; the
// added columns are 0. Each grid computes its own index because their row lengths can differ.
void SceneLogicData::SetTileXZEditor(int32_t tx, int32_t tz)
{
    auto grid = std::make_shared<SceneLogicGrid>(tx, tz);
    const SceneLogicGrid& old = *m_Grid;
    for (int32_t z = 0; z < tz && z < old.m_TileZ; ++z)
    {
        for (int32_t x = 0; x < tx && x < old.m_TileX; ++x)
        {
            grid->m_Tiles[grid->Index(x, z)] = old.m_Tiles[old.Index(x, z)];
        }
    }
    Publish(std::move(grid));
}

// Null bytes return false, while a bad size or too few tile bytes throw. Publish comes last, so a
// refused load leaves the current grid untouched. Bytes after the last tile are not read.
bool SceneLogicData::Load(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr)
    {
        return false;
    }
    CorvaFramework::BinaryReader reader({bytes, length});
    const int32_t tileX = reader.ReadInt32();
    const int32_t tileZ = reader.ReadInt32();
    if (tileX < 1 || tileX > MaxTileEdge || tileZ < 1 || tileZ > MaxTileEdge)
    {
        throw InvalidDataError(Platform::Runtime::Format("the logic grid's size {0} x {1} is outside 1 to {2}", tileX,
                                                         tileZ, MaxTileEdge));
    }
    const int64_t count = int64_t{tileX} * tileZ;
    if (count > MaxTiles())
    {
        throw InvalidDataError(
            Platform::Runtime::Format("the logic grid's {0} tiles are more than the cap of {1}", count, MaxTiles()));
    }
    // Checked before anything is allocated: the header must not size more than the bytes hold.
    if (static_cast<uint64_t>(count) * 4u > reader.Remaining())
    {
        throw EndOfStreamError(Platform::Runtime::Format("the logic grid announces {0} tiles and holds {1} bytes of them",
                                                         count, reader.Remaining()));
    }
    auto grid = std::make_shared<SceneLogicGrid>(tileX, tileZ);
    const uint8_t* word = bytes + reader.Position();
    // File rows run from the top row (z = TileZ - 1) down.
    for (int32_t row = 0; row < tileZ; ++row)
    {
        // With three rows, file row 0 goes to z = 2 and row 2 to z = 0. Save must walk z downwards
        // to match.
        uint32_t* out = grid->m_Tiles.data() + grid->Index(0, tileZ - 1 - row);
        for (int32_t x = 0; x < tileX; ++x, word += 4)
        {
            out[x] = ReadWord(word);
        }
    }
    Publish(std::move(grid));
    return true;
}

// Writes the two sides and then the words, 8 + 4 * tiles bytes: a 2 x 3 grid takes 32. A grid with
// a zero side saves as the header alone, which Load refuses.
void SceneLogicData::Save(const std::string& path) const
{
    const SceneLogicGrid& grid = *m_Grid;
    std::vector<uint8_t> bytes;
    bytes.reserve(8 + grid.m_Tiles.size() * 4);
    AppendWord(bytes, static_cast<uint32_t>(grid.m_TileX));
    AppendWord(bytes, static_cast<uint32_t>(grid.m_TileZ));
    for (int32_t z = grid.m_TileZ - 1; z >= 0; --z)
    {
        for (int32_t x = 0; x < grid.m_TileX; ++x)
        {
            AppendWord(bytes, grid.m_Tiles[grid.Index(x, z)]);
        }
    }
    CorvaFramework::FileUtility::ReplaceFile(path, bytes);
}

} // namespace CorvaGame
