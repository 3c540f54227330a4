#pragma once
// Marks a loaded map's terrain node and holds which terrain pictures the map has; the current one is
// published class-wide so the terrain load actions can find the node.

#include <string>

#include "game/world/scene/ScenePictureFlag.h"

namespace CorvaGame
{

class SceneTerrainFlag : public ScenePictureFlag<SceneTerrainFlag>
{
public:
    // Publishes this flag and resets the node's local placement.
    void Init();
    // The map's picture keys from its terrain picture row, in row order; false (pictures unchanged) when
    // the scene has no row.
    bool Read(const std::string& SceneName);
};

} // namespace CorvaGame
