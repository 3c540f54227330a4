#include "framework/utility/DataChangeDetectionVector3.h"
#include "tests/framework/utility/ChangeJournal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace CorvaFramework;
using Platform::Engine::Vector3;

namespace CorvaTest
{
namespace
{

using PositionListener = JournalListener<Vector3, Vector3>;

TEST(DataChangeDetectionVector3Test, ComponentsCompareExactly)
{
    ChangeJournal journal;
    DataChangeDetectionVector3 position(100);
    PositionListener listener{journal, "p"};
    position.Register(&listener, &PositionListener::OnChanged);
    const float aboveOne = std::nextafter(1.0f, 2.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RunSteps(journal,
             {
                 {"from the origin", [&] { position.SetXYZ(1, 2, 3); }, "p((0.0, 0.0, 0.0),(1.0, 2.0, 3.0))"},
                 {"the same", [&] { position.SetXYZ(1, 2, 3); }, ""},
                 {"the next float above 1", [&] { position.SetX(aboveOne); },
                  "p((1.0, 2.0, 3.0),(1.0, 2.0, 3.0))"},
                 {"-0 where 0 is held",
                  [&]
                  {
                      position.Set(Vector3(0, 0, 0));
                      journal.Take();
                      position.SetY(-0.0f);
                      position.Set(Vector3(-0.0f, 0, -0.0f));
                  },
                  ""},
                 {"not-a-number", [&] { position.SetZ(nan); }, "p((0.0, 0.0, 0.0),(0.0, 0.0, NaN))"},
                 {"not-a-number where it is held",
                  [&]
                  {
                      position.SetZ(nan);
                      position.SetXYZ(0, 0, nan);
                  },
                  ""},
                 {"reset to the origin tells nobody", [&] { position.ClearData(); }, ""},
             });
    EXPECT_EQ(position.Get().sqrMagnitude(), 0.0f);
    // Differences far below the engine's approximate equality still count.
    position.SetX(1e-7f);
    EXPECT_EQ(journal.entries.size(), 1u);
}

} // namespace
} // namespace CorvaTest
