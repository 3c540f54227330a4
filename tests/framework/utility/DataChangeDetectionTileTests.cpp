/*
 * Tests a holder of one tile whose coordinates can be set together, one at a time or as a whole
 * tile. Every route compares the resulting tile with the held one and gives listeners the old and
 * new tile if they differ. Pacing and clearing are checked with the manual timer, and the tile's
 * text form separately.
 */
#include "framework/utility/DataChangeDetectionTile.h"
#include "tests/framework/utility/ChangeJournal.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;

namespace CorvaTest
{
namespace
{

using TileListener = JournalListener<Tile, Tile>;

class DataChangeDetectionTileTest : public PacedTest
{
};

TEST_F(DataChangeDetectionTileTest, CellChangesNotifyOncePerRealChange)
{
    DataChangeDetectionTile cell(100);
    TileListener monitor{journal, "cell"};
    // Monitors are added by unregistering and registering the same callback: added twice, called once.
    for (int i = 0; i < 2; ++i)
    {
        cell.UnRegister(&monitor, &TileListener::OnChanged);
        cell.Register(&monitor, &TileListener::OnChanged);
    }
    EXPECT_EQ(cell.Get(), Tile::zero());
    // The holder starts with a real value, (0,0), so setting that cell first is no change, unlike
    // the first Set of a key in the map. Moving both coordinates to (3,4) gives one entry, not one
    // per coordinate. After the silent reset, the next move reports (0,0) as its old cell.
    RunSteps(journal,
             {
                 {"the cell it starts on", [&] { cell.SetXZ(0, 0); }, ""},
                 {"a move", [&] { cell.SetXZ(3, 4); }, "cell((0,0),(3,4))"},
                 {"same column", [&] { cell.SetX(3); }, ""},
                 {"new row", [&] { cell.SetZ(5); }, "cell((3,4),(3,5))"},
                 {"new column", [&] { cell.SetX(-1); }, "cell((3,5),(-1,5))"},
                 {"whole tile, equal", [&] { cell.Set(Tile(-1, 5)); }, ""},
                 {"whole tile", [&] { cell.Set(Tile::invalid()); }, "cell((-1,5),(-1,-1))"},
                 {"reset to (0, 0) tells nobody", [&] { cell.ClearData(); }, ""},
                 {"a move after the reset", [&] { cell.SetXZ(3, 5); }, "cell((0,0),(3,5))"},
             });
    EXPECT_EQ(cell.Get(), Tile(3, 5));
    EXPECT_EQ(cell.Key().rfind("DataChangeDetectionValue_", 0), 0u);
}

TEST_F(DataChangeDetectionTileTest, PacedAndClearedLikeTheOtherHolders)
{
    DataChangeDetectionTile cell(100);
    TileListener monitor{journal, "cell"};
    cell.Register(&monitor, &TileListener::OnChanged);
    cell.SetDelayed(100);
    cell.SetX(1);
    // Builds on the x just stored, though that change is still queued. The two entries therefore
    // chain: (0,0) to (1,0), then (1,0) to (1,2).
    cell.SetZ(2);
    timer.Advance(100);
    EXPECT_EQ(journal.Take(), "cell((0,0),(1,0))");
    timer.Advance(100);
    EXPECT_EQ(journal.Take(), "cell((1,0),(1,2))");
    // Also drops the listener and the delay, so the SetXZ below is stored without being journaled.
    cell.Clear();
    EXPECT_EQ(cell.Get(), Tile::zero());
    EXPECT_FALSE(timer.Has(cell.Key()));
    cell.SetXZ(1, 1);
    EXPECT_EQ(journal.Take(), "");
}

TEST(TileTest, TextAndSharedValues)
{
    EXPECT_EQ(Tile(1, 2).ToString(), "(1,2)");
    EXPECT_EQ(Tile::invalid().ToString(), "(-1,-1)");
    EXPECT_NE(Tile::zero(), Tile::invalid());
}

} // namespace
} // namespace CorvaTest
