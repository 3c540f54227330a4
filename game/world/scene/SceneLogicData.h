#pragma once
// The logic grid of a map: one 32-bit word per tile (property flags in bits 0-27, the ground material in
// 28-31), row-major with row z = 0 at the bottom. The tiles live in an immutable snapshot that the grid
// publishes: Load and every write make (or, while nobody else holds it, reuse) a snapshot, and the search
// workers hold the one they started with, so a map change never changes a grid under a running search.
// Main thread, except Snapshot, which any thread may call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/utility/Tile.h"

namespace CorvaGame
{

enum class eTilePropType : uint32_t
{
    TILE_PROP_FORBID = 1,
    TILE_PROP_MFORBID = 2,
    TILE_PROP_PENETRABLE = 8,
    TILE_PROP_JUMPPOINT = 16,
    TILE_PROP_RELIVEZONE = 32,
    TILE_PROP_BAITAIZONE = 64,
    TILE_PROP_SAFEZONE = 256,
    TILE_PROP_FISHPRO = 2048,
    TILE_PROP_DICKPRO = 1024,
    TILE_PROP_WOODPRO = 4096,
    TILE_PROP_DRUGPRO = 8192,
    TILE_PROP_GUIDEPOINT = 16384,
    TILE_PROP_NPCPOINT = 1048576,
    TILE_PROP_GHOST = 2097152,
    TILE_PROP_ROUTINE = 4194304,
};

constexpr uint32_t operator|(eTilePropType a, eTilePropType b)
{
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}

enum class eTileMaterial : uint32_t
{
    None = 0,
    Stone = 1,
    Grass = 2,
    Snow = 3,
    Land = 4,
    Water = 5,
    Wood = 6,
    Sand = 7,
    Swamp = 8,
};

// One published state of the tiles. Never changes once another thread may see it.
class SceneLogicGrid
{
public:
    // The word of a tile outside the grid: forbidden, so the border behaves as a wall.
    static constexpr uint32_t OutsideWord = 3;

    SceneLogicGrid() = default;
    // tileX by tileZ zero words; std::length_error for a negative side or more tiles than the cap.
    SceneLogicGrid(int32_t tileX, int32_t tileZ);

    int32_t TileX() const noexcept { return m_TileX; }
    int32_t TileZ() const noexcept { return m_TileZ; }
    // Element x + z * TileX is the word of (x, z).
    const std::vector<uint32_t>& Tiles() const noexcept { return m_Tiles; }

    bool CheckXZ(int32_t tx, int32_t tz) const noexcept { return tx >= 0 && tx < m_TileX && tz >= 0 && tz < m_TileZ; }
    // OutsideWord outside the grid; reports nothing.
    uint32_t Word(int32_t tx, int32_t tz) const noexcept
    {
        return CheckXZ(tx, tz) ? m_Tiles[Index(tx, tz)] : OutsideWord;
    }
    // Bit 0; true outside the grid.
    bool IsForbid(int32_t tx, int32_t tz) const noexcept { return (Word(tx, tz) & 1u) != 0; }
    size_t Index(int32_t tx, int32_t tz) const noexcept
    {
        return static_cast<size_t>(tx) + static_cast<size_t>(tz) * static_cast<size_t>(m_TileX);
    }

private:
    friend class SceneLogicData;

    int32_t m_TileX = 0;
    int32_t m_TileZ = 0;
    std::vector<uint32_t> m_Tiles;
};

class SceneLogicData
{
public:
    // Material bits at the top of a tile word.
    static constexpr int32_t TILE_MATERIAL_BIT = 4;
    // The longest side a logic file may give.
    static constexpr int32_t MaxTileEdge = 9999;
    // The most tiles a grid may hold: the setting "scene.grid.max.tiles" (default 16,777,216).
    static constexpr int64_t DefaultMaxTiles = 16777216;
    static int64_t MaxTiles();

    SceneLogicData();
    SceneLogicData(const SceneLogicData&) = delete;
    SceneLogicData& operator=(const SceneLogicData&) = delete;

    int32_t TileX() const noexcept { return m_Grid->m_TileX; }
    int32_t TileZ() const noexcept { return m_Grid->m_TileZ; }
    int32_t MapTileX() const noexcept { return m_MapTileX; }
    int32_t MapTileZ() const noexcept { return m_MapTileZ; }
    const std::vector<uint32_t>& Tiles() const noexcept { return m_Grid->m_Tiles; }
    // The current tiles, for the main thread's own reads (not to be kept).
    const SceneLogicGrid& Grid() const noexcept { return *m_Grid; }
    // The current snapshot; the holder may read it on any thread for as long as it keeps it.
    std::shared_ptr<const SceneLogicGrid> Snapshot() const;

    bool CheckXZ(int32_t tx, int32_t tz) const noexcept { return m_Grid->CheckXZ(tx, tz); }
    // The same test; a failure while the game runs reports "tile (x,z) is error!" to the engine's log.
    bool CheckXZError(int32_t tx, int32_t tz) const;
    // The whole word; 3 (forbidden) outside the grid, reported.
    uint32_t GetTileType(int32_t tx, int32_t tz) const;
    bool IsForbid(const CorvaFramework::Tile& tile) const;
    // Every bit of type set ((word & type) == type); false outside the grid, nothing reported.
    bool IsTileType(int32_t tx, int32_t tz, uint32_t type) const noexcept;
    // Replaces the flags by type, keeping the material.
    void SetTileType(int32_t tx, int32_t tz, uint32_t type);
    void AddTileType(int32_t tx, int32_t tz, uint32_t type);
    void DelTileType(int32_t tx, int32_t tz, uint32_t type);
    eTileMaterial GetTileMaterial(int32_t tx, int32_t tz) const noexcept;
    eTileMaterial GetTileMaterial(const CorvaFramework::Tile& tile) const noexcept;
    // Material values above 15 keep only their low four bits.
    void SetTileMaterial(int32_t tx, int32_t tz, uint32_t material);
    void SetTileMaterial(int32_t tx, int32_t tz, eTileMaterial material)
    {
        SetTileMaterial(tx, tz, static_cast<uint32_t>(material));
    }

    void SetMapTileXZ(int32_t tx, int32_t tz) noexcept;
    // tx by tz zero words; std::length_error for a negative side or beyond the cap, the grid unchanged.
    void SetTileXZ(int32_t tx, int32_t tz);
    // Resizes keeping the words of tiles inside both sizes; the grid grows or shrinks at its right and
    // top edges.
    void SetTileXZEditor(int32_t tx, int32_t tz);

    // A logic file: int32 TileX, int32 TileZ, then TileX * TileZ words from the top row down, little-endian.
    // False for a null buffer. A side outside 1..MaxTileEdge or more tiles than MaxTiles raises
    // InvalidDataError, fewer bytes than the header announces EndOfStreamError; either way the grid keeps
    // what it held. Trailing bytes are ignored.
    bool Load(const uint8_t* bytes, size_t length);
    // The same layout, written through a temporary file and renamed; map tools use it.
    void Save(const std::string& path) const;

private:
    // The grid to write into: the current one while no other thread has seen it, else a fresh copy that
    // becomes current. Called under m_Lock.
    SceneLogicGrid& Writable();
    void Publish(std::shared_ptr<SceneLogicGrid> grid);
    template <class F> void WriteTile(int32_t tx, int32_t tz, F change);

    mutable std::mutex m_Lock;
    std::shared_ptr<SceneLogicGrid> m_Grid;
    // Set once Snapshot handed out m_Grid: from then on it is read-only.
    mutable bool m_Shared = false;
    int32_t m_MapTileX = 0;
    int32_t m_MapTileZ = 0;
};

} // namespace CorvaGame
