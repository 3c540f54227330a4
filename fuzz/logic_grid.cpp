// The logic grid reader on arbitrary bytes: a grid within the caps whose every word was in the input, or
// a std::exception with the grid unchanged.
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneLogicData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CorvaGame::SceneLogicData grid;
    try
    {
        if (!grid.Load(data, size))
        {
            return 0;
        }
    }
    catch (const std::exception&)
    {
        if (grid.TileX() != 0 || !grid.Tiles().empty())
        {
            std::abort(); // a refused file left something behind
        }
        return 0;
    }
    const auto snapshot = grid.Snapshot();
    const int64_t tiles = int64_t{snapshot->TileX()} * snapshot->TileZ();
    if (snapshot->TileX() < 1 || snapshot->TileZ() < 1 || tiles > CorvaGame::SceneLogicData::MaxTiles() ||
        static_cast<int64_t>(snapshot->Tiles().size()) != tiles || 8 + 4 * static_cast<uint64_t>(tiles) > size)
    {
        std::abort();
    }
    // The corners and the line walk across the whole grid stay inside it.
    (void)snapshot->Word(snapshot->TileX() - 1, snapshot->TileZ() - 1);
    (void)CorvaGame::GameScene::FindNearestLine(*snapshot, {snapshot->TileX(), snapshot->TileZ()}, {-1, -1});
    return 0;
}
