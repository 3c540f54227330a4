#pragma once

// The asset kinds of the resource layer. The serialisation hub serves the type with a serializer of
// its own, so it is defined here, below the resource layer.

#include <cstdint>

namespace CorvaFramework
{

enum class AssetType : int32_t
{
    Unknown = 0,
    Script = 1,
    Data = 2,
    Prefab = 3,
    Material = 4,
    Shader = 5,
    Picture = 6,
    Audio = 7,
    Video = 8,
    Scene = 9,
    Model = 10,
    AnimationController = 11,
    AnimationClip = 12,
    Font = 13,
    Count = 14,
};

} // namespace CorvaFramework
