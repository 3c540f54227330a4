/*
 * Checks that rectangles touching at an edge or corner count as intersecting, for a single
 * rectangle and for a list, and that the corner points follow a margin that grows or shrinks the
 * rectangle.
 */
#include "framework/utility/SceneRectExtensions.h"

#include <gtest/gtest.h>

#include <vector>

using Platform::Engine::Rect;
using Platform::Engine::Vector3;

namespace
{

TEST(SceneRectExtensionsTest, EdgesCountAsIntersecting)
{
    const Rect unit{0, 0, 1, 1};
    // The unit rectangle spans 0 to 1 on both axes. A neighbour starting at x = 1 shares an edge
    // and counts, one at 1.01 leaves a gap, and {1, 1, 1, 1} meets it in a single point.
    const struct
    {
        Rect other;
        bool expected;
    } cases[] = {
        {{1, 0, 1, 1}, true},       {{1.01f, 0, 1, 1}, false},
        {{-1, 0, 1, 1}, true},      {{-1.01f, 0, 1, 1}, false},
        {{0, 1, 1, 1}, true},       {{0, 1.01f, 1, 1}, false},
        {{0, -1.01f, 1, 1}, false}, {{0.2f, 0.2f, 0.1f, 0.1f}, true},
        {{-5, -5, 20, 20}, true},   {{1, 1, 1, 1}, true},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(SceneRectExtensions::Intersects(unit, test.other), test.expected) << test.other.ToString();
    }
    const std::vector<Rect> apart{{5, 5, 1, 1}, {-3, 0, 1, 1}};
    EXPECT_FALSE(SceneRectExtensions::Intersects(unit, apart));
    EXPECT_FALSE(SceneRectExtensions::Intersects(unit, std::vector<Rect>{}));
    // One touching rectangle is enough, even after one that is apart.
    const std::vector<Rect> oneTouching{{5, 5, 1, 1}, {1, 1, 1, 1}};
    EXPECT_TRUE(SceneRectExtensions::Intersects(unit, oneTouching));
}

TEST(SceneRectExtensionsTest, VerticesOfAGrownOrShrunkRectangle)
{
    // The margin applies to every side, so x from 0 to 2 becomes -0.5 to 2.5. The corners run
    // clockwise from the bottom-left.
    const auto grown = SceneRectExtensions::Vertices({0, 0, 2, 1}, 0.5f);
    const Vector3 expected[] = {{-0.5f, -0.5f, 0}, {-0.5f, 1.5f, 0}, {2.5f, 1.5f, 0}, {2.5f, -0.5f, 0}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(grown[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(grown[i].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(grown[i].z, 0.0f) << i;
    }
    const auto shrunk = SceneRectExtensions::Vertices({0, 0, 2, 1}, -0.25f);
    EXPECT_FLOAT_EQ(shrunk[0].x, 0.25f);
    EXPECT_FLOAT_EQ(shrunk[2].y, 0.75f);
}

} // namespace
