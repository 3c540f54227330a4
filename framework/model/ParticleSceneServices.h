#pragma once
// What the particle module asks of the scene layer above it: the map now loaded, the current scene's
// effect container and the grid placement of its map. The scene layer's registration replaces the
// entries; the defaults (no map, id 0, and no container: map effects are ignored) serve unit tests.

#include <cstdint>
#include <functional>

#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaFramework
{

struct ParticleSceneServices
{
    ParticleSceneServices();

    // The id of the map now loaded.
    std::function<uint16_t()> MapID;
    // The engine object of the current scene's effect container; none when the scene has none.
    std::function<Platform::Engine::SceneObject*()> EffectContainer;
    // A logic row of the map `mapId` (0: the current one) as the scene counts rows.
    std::function<int32_t(int32_t row, uint16_t mapId)> ChangeLogicPosZ;
    // The local position of a grid cell on the current map, at role height.
    std::function<Platform::Engine::Vector3(int32_t x, int32_t z)> ConvertFromGridToPos3;

    static ParticleSceneServices& Current();
};

} // namespace CorvaFramework
