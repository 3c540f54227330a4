// The eight directions: offsets, opposites, headings, and the sector rules of offsets and angles.

#include <cmath>
#include <limits>

#include "game/world/scene/Direction8.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::Tile;
using CorvaGame::Direction8;
using CorvaGame::eDirection8;

// Runs every direction function over one table, with Max, None and a value outside the enum as the
// last three rows.
TEST(Direction8, TheTableOfTheEightDirectionsAndTheTwoOthers)
{
    struct Row
    {
        eDirection8 d;
        Tile offset;
        eDirection8 opposite;
        float px, py, heading;
        bool diagonal;
    };
    // Headings run clockwise from Up: Right is 90 and Left 270. Points lie on the unit square,
    // with Up at the middle of the top edge (0.5, 1). The last three rows share zero offsets,
    // points and headings, the opposite Max, and count as diagonal.
    const Row rows[] = {
        {eDirection8::Up, {0, 1}, eDirection8::Down, 0.5f, 1.0f, 0.0f, false},
        {eDirection8::RightUp, {1, 1}, eDirection8::LeftDown, 1.0f, 1.0f, 45.0f, true},
        {eDirection8::Right, {1, 0}, eDirection8::Left, 1.0f, 0.5f, 90.0f, false},
        {eDirection8::RightDown, {1, -1}, eDirection8::LeftUp, 1.0f, 0.0f, 135.0f, true},
        {eDirection8::Down, {0, -1}, eDirection8::Up, 0.5f, 0.0f, 180.0f, false},
        {eDirection8::LeftDown, {-1, -1}, eDirection8::RightUp, 0.0f, 0.0f, 225.0f, true},
        {eDirection8::Left, {-1, 0}, eDirection8::Right, 0.0f, 0.5f, 270.0f, false},
        {eDirection8::LeftUp, {-1, 1}, eDirection8::RightDown, 0.0f, 1.0f, 315.0f, true},
        {eDirection8::Max, {0, 0}, eDirection8::Max, 0.0f, 0.0f, 0.0f, true},
        {eDirection8::None, {0, 0}, eDirection8::Max, 0.0f, 0.0f, 0.0f, true},
        {static_cast<eDirection8>(-1), {0, 0}, eDirection8::Max, 0.0f, 0.0f, 0.0f, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(static_cast<int>(row.d));
        EXPECT_EQ(Direction8::GetDirectionOffset(row.d), row.offset);
        EXPECT_EQ(Direction8::GetOppositeDirection(row.d), row.opposite);
        EXPECT_EQ(Direction8::GetPointByDirection(row.d).x, row.px);
        EXPECT_EQ(Direction8::GetPointByDirection(row.d).y, row.py);
        EXPECT_EQ(Direction8::GetAngleByDirection(row.d), row.heading);
        EXPECT_EQ(Direction8::IsDiagonal(row.d), row.diagonal);
        // Starts away from the origin to show that the offset is added and not assigned: LeftUp
        // turns (5, 7) into (4, 8), and Max leaves it unchanged.
        Tile tile{5, 7};
        Direction8::AddDirectionOffset(tile, row.d);
        EXPECT_EQ(tile, (Tile{5 + row.offset.x, 7 + row.offset.z}));
    }
}

// Each sector reaches 22.5 degrees to both sides of its axis, so an offset need not lie exactly on
// a diagonal to count as one.
TEST(Direction8, AnOffsetFallsInTheSectorCentredOnItsAxisAndABorderGoesCounterClockwise)
{
    struct Case
    {
        float x, z;
        eDirection8 expected;
    };
    // The offset (2, 1) lies 26.6 degrees above +x, past the 22.5 border, and is RightUp. At
    // (1000, -415) the angle is 22.54 degrees below +x, hence RightDown; at -414 it is 22.49,
    // hence Right. A zero offset gives Right and NaN gives RightDown.
    const Case cases[] = {
        {1, 0, eDirection8::Right},     {1, 1, eDirection8::RightUp},   {0, 1, eDirection8::Up},
        {-1, -1, eDirection8::LeftDown}, {1, -1, eDirection8::RightDown}, {2, 1, eDirection8::RightUp},
        {1, 2, eDirection8::RightUp},   {0, 0, eDirection8::Right},     {-1, 0, eDirection8::Left},
        {0, -1, eDirection8::Down},     {-1, 1, eDirection8::LeftUp},
        // Either side of the border between RightDown and Right, 22.5 degrees below +x.
        {1000, -415, eDirection8::RightDown}, {1000, -414, eDirection8::Right},
        {std::numeric_limits<float>::quiet_NaN(), 1, eDirection8::RightDown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.z);
        EXPECT_EQ(Direction8::GetDirectionByOffset(c.x, c.z), c.expected);
    }
    // The Tile form follows the same rule; the length of the offset does not matter.
    EXPECT_EQ(Direction8::GetDirectionByOffset(Tile{-3, 0}), eDirection8::Left);
}

// Here a sector starts at its axis instead of being centred on it: 0 up to but not including 45 is
// Right, 45 begins RightUp and 90 is Up.
TEST(Direction8, AnAngleIsBroughtIntoOneTurnAndIsNotTheInverseOfTheHeading)
{
    struct Case
    {
        float angle;
        eDirection8 expected;
    };
    // Angles are first brought into one turn: -30 becomes 330, which lies in the last sector from
    // 315 on, so RightDown, while 720 and -360 become 0. The tiny -1e-8 is lost in float precision
    // next to 360 and still has to give Right. Infinity gives RightDown.
    const Case cases[] = {
        {-30, eDirection8::RightDown}, {720, eDirection8::Right}, {0, eDirection8::Right},
        {44.999f, eDirection8::Right}, {45, eDirection8::RightUp}, {90, eDirection8::Up},
        {359.99f, eDirection8::RightDown}, {-360, eDirection8::Right}, {-1e-8f, eDirection8::Right},
        {std::numeric_limits<float>::infinity(), eDirection8::RightDown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(Direction8::GetDirectionByAngle(c.angle), c.expected);
    }
    // The heading of Up is 0, but angle 0 means Right: headings run clockwise from Up, angles
    // counter-clockwise from Right. Feeding one function's result into the other therefore changes
    // the direction.
    EXPECT_EQ(Direction8::GetDirectionByAngle(Direction8::GetAngleByDirection(eDirection8::Up)), eDirection8::Right);
}

TEST(Tile, HashLengthsAndDistances)
{
    // The hash is x + z * 65536: 1 + 131072 = 131073, and for (-1, -1) it is -1 - 65536 = -65537.
    // Combining the halves with XOR would give another value for negative x.
    EXPECT_EQ((Tile{1, 2}).GetHashCode(), 131073);
    EXPECT_EQ((Tile{-1, -1}).GetHashCode(), -65537);
    // Distance takes the larger of the two axis differences, here 5 out of 3 and 5. RealDistance
    // is the straight line, the square root of 34.
    EXPECT_EQ((Tile{0, 0}).Distance({3, -5}), 5);
    EXPECT_NEAR((Tile{0, 0}).RealDistance({3, -5}), 5.831f, 0.001f);
    // 9 + 16 = 25 as an unsigned value, with the length 5 as its root.
    EXPECT_EQ((Tile{3, -4}).LengthSq(), 25u);
    EXPECT_EQ((Tile{3, -4}).Length(), 5.0f);
    EXPECT_EQ((Tile{1, 2} + Tile{3, -5}), (Tile{4, -3}));
    EXPECT_EQ((Tile{1, 2} - Tile{3, -5}), (Tile{-2, 7}));
    Tile tile;
    tile.Set(7, 8);
    EXPECT_TRUE(tile.Equals({7, 8}));
    EXPECT_EQ(tile.ToString(), "(7,8)");
    // Far tiles: the difference does not wrap.
    EXPECT_EQ((Tile{INT32_MIN, 0}).Distance({INT32_MAX, 0}), INT32_MAX);
}

} // namespace
