#pragma once

#include "framework/gui/UIEventType.h"
#include "platform/engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <typeindex>

namespace Platform::Engine
{
class Image;
class RectTransform;
} // namespace Platform::Engine

namespace CorvaFramework
{

// The nine points of a rectangle an element pivots on, top row first.
enum class UIAroundPivot : int32_t
{
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

// The nine points of the parent an element is anchored to (same values as the pivots).
enum class UIAnchor : int32_t
{
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

// Pivot and anchor points of elements as normalised rectangle points (y = 1 at the top), and the
// conversions between script coordinates and the scene's.
class UIUtility
{
public:
    using Vector2 = Platform::Engine::Vector2;

    static constexpr Vector2 LeftAnchor{0.0f, 0.5f};
    static constexpr Vector2 CenterAnchor{0.5f, 0.5f};
    static constexpr Vector2 RightAnchor{1.0f, 0.5f};
    static constexpr Vector2 TopAnchor{0.5f, 1.0f};
    static constexpr Vector2 TopLeftAnchor{0.0f, 1.0f};
    static constexpr Vector2 TopRightAnchor{1.0f, 1.0f};
    static constexpr Vector2 BottomAnchor{0.5f, 0.0f};
    static constexpr Vector2 BottomLeftAnchor{0.0f, 0.0f};
    static constexpr Vector2 BottomRightAnchor{1.0f, 0.0f};

    // (0, 0) for a value outside the nine.
    static Vector2 GetPivot(UIAroundPivot pivot);
    // Both outputs become the point of that name; a value outside the nine leaves them as they are.
    static void GetAnchor(UIAnchor anchor, Vector2& min, Vector2& max);
    // floor(d - screen * (pivot - 0.5)): from a centre-based frame to a pivot-based one.
    static int32_t ScreenToPivot(int32_t d, int32_t screen, float pivot);
    // floor(d + screen * (pivot - 0.5)): back again.
    static int32_t PivotToSceen(int32_t d, int32_t screen, float pivot);
    // The rectangle fills its parent.
    static void SetChildSizeAsParent(Platform::Engine::RectTransform& rect);
    // Sliced when the sprite has a border, else simple.
    static void SetImageDefaultBorder(Platform::Engine::Image& image);

    // Element event triggers (bodies with the trigger components): control event n (1..18) has trigger
    // index n - 1, logic event n (20..25) index n - 2.
    static bool GetTriggerType(UCE evt, int32_t& index);
    static bool GetTriggerType(ULE evt, int32_t& index);
    // The trigger component class of each control event's index; 18 and 19 are empty.
    static const std::array<std::optional<std::type_index>, 20>& EventTriggerTypes();
    // The element handler of each trigger index.
    static const std::array<std::string_view, 24>& EventTriggerInvokeNames();

    UIUtility() = delete;
};

} // namespace CorvaFramework
