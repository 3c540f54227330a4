#pragma once
// The client's rendering layers and the conversions between a layer and a layer mask (bit n for layer
// n), used to set what cameras draw.

#include <cstdint>
#include <span>

namespace CorvaFramework
{

// Layers 0 to 7 are the engine's built-in layers; 8 and above are the client's own.
enum class eLayer : int32_t
{
    Default = 0,
    TransparentFX = 1,
    IgnoreRaycast = 2,
    Water = 4,
    UI = 5,
    Movie = 9,
    PlayerSelf = 16,
    Player = 18,
    Role = 20,
    Scene = 22,
    RoleImage = 24,
    RoleImage2 = 26,
    RoleImage3 = 28,
    RoleImage4 = 30,
};

class LayerModule
{
public:
    static constexpr int32_t DEFAULT_MASK = 1;
    static constexpr int32_t UI_MASK = 32;

    // 1 shifted left by the layer modulo 32 (layer 31 gives the sign bit).
    static int32_t LayerToMask(eLayer layer);
    // The union of the layers' masks; 0 for none.
    static int32_t LayerToMask(std::span<const eLayer> layers);
    // The layer 0..30 whose mask is exactly `mask`; Default for any other mask.
    static eLayer MaskToLayer(int32_t mask);
    static bool IsUserLayer(eLayer layer) { return static_cast<int32_t>(layer) > 7; }

    LayerModule() = delete;
};

} // namespace CorvaFramework
