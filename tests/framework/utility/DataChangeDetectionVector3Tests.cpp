/*
 * Tests a holder of one vector whose components are compared exactly, and the way its listeners
 * are called as their number changes. The journal shows vectors with one decimal, so some real
 * changes print the same text on both sides. The later tests follow one holder through registering
 * and unregistering, first between changes and then from inside a listener's own call.
 */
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
    // The smallest step up from 1. It prints as 1.0, so the entry looks unchanged on both sides,
    // but an approximate comparison would give no entry at all.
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
                      // Moving back to the origin is itself a change and is journaled. Its entry
                      // is removed here so that the step shows only what the two Sets with -0
                      // cause.
                      journal.Take();
                      position.SetY(-0.0f);
                      position.Set(Vector3(-0.0f, 0, -0.0f));
                  },
                  ""},
                 {"not-a-number", [&] { position.SetZ(nan); }, "p((0.0, 0.0, 0.0),(0.0, 0.0, NaN))"},
                 {"not-a-number where it is held",
                  [&]
                  {
                      // By ordinary float comparison not-a-number differs from itself, and both
                      // Sets in this step would notify. The holder treats the held one as equal.
                      position.SetZ(nan);
                      position.SetXYZ(0, 0, nan);
                  },
                  ""},
                 {"reset to the origin tells nobody", [&] { position.ClearData(); }, ""},
             });
    // A not-a-number left in z would make this sum not-a-number and the comparison false, so it
    // also proves that the reset reached that component.
    EXPECT_EQ(position.Get().sqrMagnitude(), 0.0f);
    // Differences far below the engine's approximate equality still count.
    position.SetX(1e-7f);
    // Counted, because the entry's text would show 0.0 for both values.
    EXPECT_EQ(journal.entries.size(), 1u);
}

// The holder calls a lone listener straight and two or more through its event: as listeners come and
// go, every real change still reaches each registration once, in registration order.
TEST(DataChangeDetectionVector3Test, EachRegistrationHearsEachChangeOnceAsListenersComeAndGo)
{
    ChangeJournal journal;
    DataChangeDetectionVector3 position(100);
    PositionListener a{journal, "a"};
    PositionListener b{journal, "b"};
    // Static so that the lambda below can use it without a capture; a lambda with captures does
    // not convert to a plain function pointer. It is assigned separately because a static is
    // initialized just once, while the journal is new for each run of the test.
    static ChangeJournal* plainJournal = nullptr;
    plainJournal = &journal;
    using OnChanged = void (*)(Vector3, Vector3);
    const OnChanged plain = [](Vector3 oldValue, Vector3 newValue)
    { plainJournal->Add("f", oldValue, newValue); };
    float x = 0.0f;
    // Raises x by one per call, so each move is a real change and the values run on from step to
    // step. The first move, from 0 to 1, has no listener, which is why the first entry starts at
    // 1.0.
    const auto move = [&] { position.SetX(x += 1.0f); };
    RunSteps(journal,
             {
                 {"no listener", move, ""},
                 {"one",
                  [&]
                  {
                      position.Register(&a, &PositionListener::OnChanged);
                      move();
                  },
                  "a((1.0, 0.0, 0.0),(2.0, 0.0, 0.0))"},
                 {"an equal value", [&] { position.SetX(x); }, ""},
                 {"a second, heard after the first",
                  [&]
                  {
                      position.Register(&b, &PositionListener::OnChanged);
                      move();
                  },
                  "a((2.0, 0.0, 0.0),(3.0, 0.0, 0.0)) b((2.0, 0.0, 0.0),(3.0, 0.0, 0.0))"},
                 {"the first gone, the second alone",
                  [&]
                  {
                      // Takes the holder from two listeners back to one; the remaining one must
                      // still be called, and once.
                      position.UnRegister(&a, &PositionListener::OnChanged);
                      move();
                  },
                  "b((3.0, 0.0, 0.0),(4.0, 0.0, 0.0))"},
                 {"removing one never registered changes nothing",
                  [&]
                  {
                      // The same removal a second time. With a single listener left, the holder
                      // must check that it is the one named before it lets go of it.
                      position.UnRegister(&a, &PositionListener::OnChanged);
                      move();
                  },
                  "b((4.0, 0.0, 0.0),(5.0, 0.0, 0.0))"},
                 {"the same twice is heard twice",
                  [&]
                  {
                      // Equal registrations are not merged: two entries per change until one of
                      // them is unregistered.
                      position.Register(&b, &PositionListener::OnChanged);
                      move();
                  },
                  "b((5.0, 0.0, 0.0),(6.0, 0.0, 0.0)) b((5.0, 0.0, 0.0),(6.0, 0.0, 0.0))"},
                 {"one of the two taken away",
                  [&]
                  {
                      position.UnRegister(&b, &PositionListener::OnChanged);
                      move();
                  },
                  "b((6.0, 0.0, 0.0),(7.0, 0.0, 0.0))"},
                 {"a plain function alone",
                  [&]
                  {
                      // Removes the last registration of b, so the plain function starts as the
                      // lone listener.
                      position.UnRegister(&b, &PositionListener::OnChanged);
                      position.Register(plain);
                      move();
                  },
                  "f((7.0, 0.0, 0.0),(8.0, 0.0, 0.0))"},
                 {"cleared: nobody",
                  [&]
                  {
                      position.Clear();
                      move();
                  },
                  ""},
             });
}

// A lone listener that changes the listeners or the value while it is told: the calls are the event's.
TEST(DataChangeDetectionVector3Test, ALoneListenerChangingTheListenersInItsCallIsToldAsTheEventWould)
{
    struct Reentrant
    {
        ChangeJournal& journal;
        DataChangeDetectionVector3& position;
        PositionListener& other;
        int calls = 0;
        void OnChanged(Vector3 oldValue, Vector3 newValue)
        {
            journal.Add("r", oldValue, newValue);
            // Only the first call changes the listeners, so other can never be registered a second
            // time from here.
            if (++calls == 1)
            {
                // Registered during the call: heard from the next change, which this one makes.
                position.Register(&other, &PositionListener::OnChanged);
                // Has to come before the SetX below, or this listener would be told about its own
                // change in a nested call.
                position.UnRegister(this, &Reentrant::OnChanged);
                // Nested inside the delivery of 0 to 1. The holder already has x = 1, so other
                // hears 1 to 9, and it is not told of the outer change when the delivery resumes.
                position.SetX(9.0f);
            }
        }
    };
    ChangeJournal journal;
    DataChangeDetectionVector3 position(100);
    PositionListener other{journal, "o"};
    Reentrant reentrant{journal, position, other};
    position.Register(&reentrant, &Reentrant::OnChanged);
    position.SetX(1.0f);
    EXPECT_EQ(journal.Take(), "r((0.0, 0.0, 0.0),(1.0, 0.0, 0.0)) o((1.0, 0.0, 0.0),(9.0, 0.0, 0.0))");
    // Shows that the changes made during the call last: the reentrant listener is silent, and
    // other is registered once.
    position.SetX(2.0f);
    EXPECT_EQ(journal.Take(), "o((9.0, 0.0, 0.0),(2.0, 0.0, 0.0))");
}

} // namespace
} // namespace CorvaTest
