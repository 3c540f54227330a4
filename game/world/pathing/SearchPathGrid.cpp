/*
 * Copies a scene's tile flags and guild stand points into padded arrays that a search can step
 * through by index. Build runs the constructor, which fills the walk bitmap, then SetGuild if
 * there are stand points, and hands the grid out as const. Without tiles or stand points the
 * arrays still exist, but hold border cells alone.
 */
#include "game/world/pathing/SearchPathGrid.h"

#include <algorithm>
#include <cstdlib>

#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneGuildData.h"
#include "game/world/scene/SceneLogicData.h"

namespace CorvaGame
{

using CorvaFramework::Tile;

std::shared_ptr<const SearchPathGrid> SearchPathGrid::Build(std::shared_ptr<const SceneLogicGrid> tiles,
                                                           std::shared_ptr<const SceneGuildData> guild)
{
    std::shared_ptr<SearchPathGrid> grid(new SearchPathGrid(std::move(tiles)));
    if (guild != nullptr)
        grid->SetGuild(*guild);
    // Moved after SetGuild has read through it.
    grid->m_GuildSource = std::move(guild);
    return grid;
}

SearchPathGrid::SearchPathGrid(std::shared_ptr<const SceneLogicGrid> tiles) : m_Source(std::move(tiles))
{
    if (m_Source != nullptr)
    {
        m_TileX = m_Source->TileX();
        m_TileZ = m_Source->TileZ();
    }
    // All cells start as forbidden and the loop writes inner tiles alone, which leaves the border
    // at 0. A 3 by 2 map takes 5 * 4 = 20 bytes, with tile (0, 0) at index 6.
    m_Walk.assign(static_cast<size_t>(m_TileX + 2) * static_cast<size_t>(m_TileZ + 2), 0);
    for (int32_t z = 0; z < m_TileZ; ++z)
    {
        const uint32_t* row = m_Source->Tiles().data() + m_Source->Index(0, z);
        uint8_t* out = m_Walk.data() + WalkCell(0, z);
        // The lowest bit of a tile value forbids the tile; the other bits are ignored here.
        for (int32_t x = 0; x < m_TileX; ++x)
            out[x] = (row[x] & 1u) == 0 ? 1 : 0;
    }
    m_GuildPresent.assign(static_cast<size_t>(m_GuildX + 2) * static_cast<size_t>(m_GuildZ + 2), 0);
    m_GuildPoints.resize(m_GuildPresent.size());
}

void SearchPathGrid::SetGuild(const SceneGuildData& guild)
{
    // The sizes come first because GuildCell computes its stride from m_GuildX.
    m_GuildX = guild.SizeX();
    m_GuildZ = guild.SizeZ();
    const size_t cells = static_cast<size_t>(m_GuildX + 2) * static_cast<size_t>(m_GuildZ + 2);
    m_GuildPresent.assign(cells, 0);
    m_GuildPoints.assign(cells, GuildPoint{});
    for (int32_t z = 0; z < m_GuildZ; ++z)
    {
        for (int32_t x = 0; x < m_GuildX; ++x)
        {
            if (const CorvaGame::GuildPoint* point = guild.GetGuildPoint(x, z))
            {
                const auto cell = static_cast<size_t>(GuildCell(x, z));
                m_GuildPresent[cell] = 1;
                m_GuildPoints[cell] = GuildPoint{point->m_Tile, point->m_LinkDistance};
            }
        }
    }
}

Tile SearchPathGrid::FindNearestLine(Tile tile, Tile start) const
{
    if (m_Source == nullptr || m_TileX < 1)
        return Tile::invalid();
    return GameScene::FindNearestLine(*m_Source, tile, start);
}

} // namespace CorvaGame
