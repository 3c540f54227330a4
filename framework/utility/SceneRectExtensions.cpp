/*
 * Compares rectangles by their edges and lists the corners of a grown one.
 */
#include "framework/utility/SceneRectExtensions.h"

#include <algorithm>

bool SceneRectExtensions::Intersects(const Rect& rect, const Rect& other)
{
    // Overlap is the absence of a gap: x ranges 0..2 and 2..4 pass, 0..2 and 3..4 fail because 2 <
    // 3.
    return !(rect.xMax() < other.xMin() || rect.xMin() > other.xMax() || rect.yMax() < other.yMin() ||
             rect.yMin() > other.yMax());
}

bool SceneRectExtensions::Intersects(const Rect& rect, std::span<const Rect> rects)
{
    return std::any_of(rects.begin(), rects.end(),
                       [&](const Rect& other) { return Intersects(rect, other); });
}

std::array<Platform::Engine::Vector3, 4> SceneRectExtensions::Vertices(const Rect& r, float grow)
{
    // Nothing clamps a negative grow: at -3 a rectangle of width 4 ends up with left greater than
    // right.
    const float left = r.xMin() - grow;
    const float right = r.xMax() + grow;
    const float bottom = r.yMin() - grow;
    const float top = r.yMax() + grow;
    return {{{left, bottom, 0.0f}, {left, top, 0.0f}, {right, top, 0.0f}, {right, bottom, 0.0f}}};
}
