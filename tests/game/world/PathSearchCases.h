#pragma once
// The generated cases in the two forms the comparison needs: the client's grid snapshot and the
// reference search's own grid.

#include <memory>
#include <vector>

#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneGuildData.h"
#include "game/world/scene/SceneLogicData.h"
#include "game/world/pathing/SearchPathGrid.h"
#include "tests/game/world/PathSearchGrids.h"
#include "tests/game/world/oracle/PathOracle.h"

namespace PathSearchCases
{

// The case read through the client's own readers: its logic file and its stand point record.
struct Scene
{
    explicit Scene(const PathSearchGrids::GridCase& c);
    CorvaGame::SceneLogicData logic;
    std::shared_ptr<CorvaGame::SceneGuildData> guild;
};
// A scene holding the case: its data reads the logic file and takes the stand points.
std::unique_ptr<CorvaGame::GameScene> MakeGameScene(const PathSearchGrids::GridCase& c);

std::shared_ptr<const CorvaGame::SearchPathGrid> ToGrid(const PathSearchGrids::GridCase& c);

struct OracleScene
{
    PathOracle::OGrid grid;
    PathOracle::OGuild guild;
    PathOracle::OScene Scene() const { return {&grid, &guild}; }
};
std::unique_ptr<OracleScene> ToOracle(const PathSearchGrids::GridCase& c);

inline CorvaFramework::Tile T(PathSearchGrids::Cell c)
{
    return {c.x, c.z};
}
inline PathOracle::OTile O(PathSearchGrids::Cell c)
{
    return {c.x, c.z};
}
// The reference path as client tiles, empty for none.
std::vector<CorvaFramework::Tile> FromOracle(const PathOracle::OPath& path);

} // namespace PathSearchCases
