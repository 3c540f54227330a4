// The two text forms of a tile: the plain "(x,z)" of the grid, and the log form "x:…,z:…" whose row is
// the server's, as the scene layer above numbers it.

#include "framework/base/ClassState.h"
#include "framework/utility/Tile.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace CorvaFramework;

namespace CorvaTest
{
namespace
{

class TileTextTest : public ::testing::Test
{
protected:
    void SetUp() override { ClassState::ResetAll(); }
    void TearDown() override { ClassState::ResetAll(); }
};

TEST_F(TileTextTest, TheLogFormPrintsTheServerRowAndThePlainFormTheGridRow)
{
    struct Case
    {
        Tile tile;
        const char* plain;
        const char* unconverted;
        const char* server;
    };
    // A map of 100 rows: server row = 99 - grid row.
    const Case cases[] = {
        {{3, 4}, "(3,4)", "x:3,z:4", "x:3,z:95"},
        {Tile::zero(), "(0,0)", "x:0,z:0", "x:0,z:99"},
        {Tile::invalid(), "(-1,-1)", "x:-1,z:-1", "x:-1,z:100"},
        {{INT32_MIN, INT32_MAX},
         "(-2147483648,2147483647)",
         "x:-2147483648,z:2147483647",
         "x:-2147483648,z:-2147483548"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.tile.ToString(), c.plain);
        EXPECT_EQ(c.tile.toString(), c.unconverted) << "a fresh slot keeps the row";
    }
    TileServices::Current().ChangeLogicPosZ = [](std::int32_t z)
    { return static_cast<std::int32_t>(std::int64_t{100} - 1 - z); };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.tile.ToString(), c.plain) << "the plain form never converts";
        EXPECT_EQ(c.tile.toString(), c.server);
    }
    TileServices::Current().ChangeLogicPosZ = nullptr;
    EXPECT_EQ(Tile(5, 6).toString(), "x:5,z:6") << "an emptied slot keeps the row too";
}

} // namespace
} // namespace CorvaTest
