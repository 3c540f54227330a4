// The ".map" reader on arbitrary bytes: a scene data whose guild record stays within its caps, or a
// std::exception that changed nothing.
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "framework/serialization/BinaryWriter.h"
#include "game/world/scene/SceneData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CorvaGame::SceneData scene;
    try
    {
        if (!scene.Load(data, size))
        {
            return 0;
        }
    }
    catch (const std::exception&)
    {
        if (!scene.SceneName().empty() || scene.TileSize() != CorvaGame::SceneData::DefaultTileSize ||
            scene.GuildData()->SizeX() != 0)
        {
            std::abort(); // a refused file left something behind
        }
        return 0;
    }
    const CorvaGame::SceneGuildData& guild = *scene.GuildData();
    if (guild.SizeX() > CorvaGame::SceneGuildData::MaxCellsPerSide ||
        guild.SizeZ() > CorvaGame::SceneGuildData::MaxCellsPerSide || !(scene.TileSize() > 0.0f))
    {
        std::abort();
    }
    // Every link of the first cells, and the record written back.
    for (int32_t z = 0; z < guild.SizeZ() && z < 64; ++z)
    {
        for (int32_t x = 0; x < guild.SizeX() && x < 64; ++x)
        {
            for (int32_t d = 0; d < 8; ++d)
            {
                float distance = 0;
                (void)guild.GetLinkedPoint(x, z, static_cast<CorvaGame::eDirection8>(d), distance);
                if (!(distance >= 0.0f))
                {
                    std::abort();
                }
            }
        }
    }
    CorvaFramework::BinaryWriter writer;
    guild.Save(writer);
    return 0;
}
