#pragma once
// Marks a loaded map's shelter node (the pictures drawn over the roles) and holds which shelter
// pictures the map has; the flag made last is published class-wide until it is destroyed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/world/scene/ScenePictureFlag.h"

namespace CorvaGame
{

class SceneShelterFlag : public ScenePictureFlag<SceneShelterFlag>
{
public:
    // Places the node high above the ground.
    void Init();
    // The map's shelter picture keys and empty zones from its shelter row; false (nothing changed) when
    // the scene has no row. An empty-zone entry that is not a decimal int32 is left out with one line.
    bool Read(const std::string& SceneName);

    // TerrainPics: file keys of the non-empty picture groups, ascending by group.
    // Picture zones without a shelter picture; none until a Read succeeds.
    std::optional<std::vector<int32_t>> EmptyPicIndex;
};

} // namespace CorvaGame
