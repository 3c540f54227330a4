/*
 * Maps pivot and anchor names to normalised points, shifts coordinates between centre-based and
 * pivot-based frames, and applies two layout defaults. The name lookups index constant tables by
 * enum value after a range check, so table order and enum order must stay in step.
 */
#include "framework/gui/UIUtility.h"

#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"

#include <array>
#include <cmath>

namespace CorvaFramework
{

namespace
{

// Indexed by UIAroundPivot: top row first, left to right.
constexpr std::array<Platform::Engine::Vector2, 9> kPivots{{
    {0.0f, 1.0f},
    {0.5f, 1.0f},
    {1.0f, 1.0f},
    {0.0f, 0.5f},
    {0.5f, 0.5f},
    {1.0f, 0.5f},
    {0.0f, 0.0f},
    {0.5f, 0.0f},
    {1.0f, 0.0f},
}};

constexpr std::array<Platform::Engine::Vector2, 9> kAnchors{{
    UIUtility::TopLeftAnchor,
    UIUtility::TopAnchor,
    UIUtility::TopRightAnchor,
    UIUtility::LeftAnchor,
    UIUtility::CenterAnchor,
    UIUtility::RightAnchor,
    UIUtility::BottomLeftAnchor,
    UIUtility::BottomAnchor,
    UIUtility::BottomRightAnchor,
}};

bool InTable(int32_t value)
{
    return value >= 0 && value < 9;
}

} // namespace

UIUtility::Vector2 UIUtility::GetPivot(UIAroundPivot pivot)
{
    const auto index = static_cast<int32_t>(pivot);
    return InTable(index) ? kPivots[static_cast<std::size_t>(index)] : Vector2::zero();
}

void UIUtility::GetAnchor(UIAnchor anchor, Vector2& min, Vector2& max)
{
    const auto index = static_cast<int32_t>(anchor);
    if (InTable(index))
    {
        min = kAnchors[static_cast<std::size_t>(index)];
        max = min;
    }
}

int32_t UIUtility::ScreenToPivot(int32_t d, int32_t screen, float pivot)
{
    // With d = 100, screen = 800 and pivot = 1 this gives 100 - 400 = -300, and PivotToSceen turns
    // -300 back into 100. Flooring both ways can lose one on odd sizes: 0 with screen 5 becomes
    // -3, then -1.
    return static_cast<int32_t>(
        std::floor(static_cast<float>(d) - static_cast<float>(screen) * (pivot - 0.5f)));
}

int32_t UIUtility::PivotToSceen(int32_t d, int32_t screen, float pivot)
{
    return static_cast<int32_t>(
        std::floor(static_cast<float>(d) + static_cast<float>(screen) * (pivot - 0.5f)));
}

void UIUtility::SetChildSizeAsParent(Platform::Engine::RectTransform& rect)
{
    rect.SetAnchorMin(Vector2::zero());
    rect.SetAnchorMax(Vector2::one());
    // With the anchors on opposite corners of the parent, size delta is the difference from the
    // parent's size, so zero means equal size.
    rect.SetSizeDelta(Vector2::zero());
}

void UIUtility::SetImageDefaultBorder(Platform::Engine::Image& image)
{
    image.SetType(image.HasBorder() ? Platform::Engine::Image::Type::Sliced
                                    : Platform::Engine::Image::Type::Simple);
}

} // namespace CorvaFramework
