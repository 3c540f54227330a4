#pragma once

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector3.h"

#include <array>
#include <span>

// Intersection tests of axis-aligned rectangles and the corners of a grown rectangle.
class SceneRectExtensions
{
public:
    using Rect = Platform::Engine::Rect;

    // Edges count: rectangles that only touch intersect.
    static bool Intersects(const Rect& rect, const Rect& other);
    // True at the first of `rects` that intersects `rect`; false for none or an empty sequence.
    static bool Intersects(const Rect& rect, std::span<const Rect> rects);
    // (xMin, yMin), (xMin, yMax), (xMax, yMax), (xMax, yMin), each pushed out by `grow` (in for a negative
    // one), z 0.
    static std::array<Platform::Engine::Vector3, 4> Vertices(const Rect& r, float grow);

    SceneRectExtensions() = delete;
};
