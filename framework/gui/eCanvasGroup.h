#pragma once
// The layers windows sit on, back to front. Each layer owns 5000 depths, layer x 5000 to
// layer x 5000 + 4999, so a window's depth (its canvas sorting order) places it among all windows.

#include <cstdint>
#include <string_view>

namespace CorvaFramework
{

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
    // Bound only: no canvas and no window list.
    Max = 7,
};

class CanvasGroupDefine
{
public:
    static constexpr int32_t DepthsPerLayer = 5000;

    static constexpr int32_t GetMinDepth(eCanvasGroup group) noexcept
    {
        return static_cast<int32_t>(group) * DepthsPerLayer;
    }
    static constexpr int32_t GetMaxDepth(eCanvasGroup group) noexcept
    {
        return static_cast<int32_t>(group) * DepthsPerLayer + DepthsPerLayer - 1;
    }
    // Lowest to TopMost: the layers that have a canvas.
    static constexpr bool HasCanvas(int32_t group) noexcept
    {
        return group >= static_cast<int32_t>(eCanvasGroup::Lowest) &&
               group <= static_cast<int32_t>(eCanvasGroup::TopMost);
    }
    // The member name ("Main_Extend"); "" for a value without one.
    static std::string_view Name(eCanvasGroup group) noexcept;

    CanvasGroupDefine() = delete;
};

} // namespace CorvaFramework
