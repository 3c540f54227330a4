#pragma once
// Marks a loaded map's terrain node and holds which terrain pictures the map has; the current one is
// published class-wide so the terrain load actions can find the node.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace CorvaGame
{

class SceneTerrainFlag : public Platform::Engine::Behaviour
{
public:
    SceneTerrainFlag();
    ~SceneTerrainFlag() override;

    // The flag of the loaded terrain; none when there is none.
    static SceneTerrainFlag* Instance();

    // Publishes this flag and resets the node's local placement.
    void Init();
    // The map's picture keys from its terrain picture row, in row order; false (pictures unchanged) when
    // the scene has no row.
    bool Read(const std::string& SceneName);

    // Resource keys of the map's pictures, indexed by picture file; none until a Read succeeds.
    std::optional<std::vector<std::string>> TerrainPics;

protected:
    void OnDestroy() override;
};

} // namespace CorvaGame
