#pragma once

// One sprite of an atlas, as the atlas tables store it. It sits beside the serialisation hub, which
// serves it, so that the GUI layer and the tables share this one definition.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector4.h"

namespace CorvaFramework
{

struct SpriteData
{
    int32_t atlasKey = 0;
    int32_t alignment = 0;
    Platform::Engine::Vector4 border;
    std::optional<std::string> name;
    Platform::Engine::Vector2 pivot;
    Platform::Engine::Rect rect;

    bool operator==(const SpriteData&) const = default;
};

} // namespace CorvaFramework
