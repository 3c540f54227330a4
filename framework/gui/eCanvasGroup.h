#pragma once

#include <cstdint>

namespace CorvaFramework
{

// The layer of a window. Layers stack in this order; each owns a fixed range of depths.
enum class eCanvasGroup : int32_t
{
    Lowest = -5,
    FrontOfTheScene = -4,
    FrontOfTheScene_Extend = -3,
    Main = -2,
    Main_Extend = -1,
    Normal = 0,
    Normal_Extend = 1,
    Movie = 2,
    Top = 3,
    Tooltip = 4,
    Cursor = 5,
    TopMost = 6,
    Max = 7,
};

// The depth range of a layer: layer x 5000 up to layer x 5000 + 4999.
class CanvasGroupDefine
{
public:
    static constexpr int32_t GetMinDepth(eCanvasGroup group) { return static_cast<int32_t>(group) * 5000; }
    static constexpr int32_t GetMaxDepth(eCanvasGroup group) { return GetMinDepth(group) + 4999; }
};

} // namespace CorvaFramework
