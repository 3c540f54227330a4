/*
 * Exercises the key-value map on which changes are detected: Set stores the value, then tells the
 * key's listeners and after them the whole-map listeners. With a delay set, changes wait in a
 * queue and a timer hands out one per tick. The tests move the fixture's manual timer by hand and
 * read the journal after it, so no real time passes. They also cover equality rules, clearing,
 * copying, and listeners that throw or destroy the map.
 */
#include "framework/utility/DataChangeDetection.h"
#include "tests/framework/utility/ChangeJournal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>

using namespace CorvaFramework;

namespace CorvaTest
{
namespace
{

using IntMap = DataChangeDetection<int, int>;
using IntListener = JournalListener<int, int, int>;

class DataChangeDetectionTest : public PacedTest
{
protected:
    IntListener key7{journal, "key7"};
    IntListener all{journal, "all"};
};

TEST_F(DataChangeDetectionTest, KeyAndWholeMapListenersHearRealChanges)
{
    IntMap map(100);
    map.Register(7, &key7, &IntListener::OnChanged);
    map.Register(&all, &IntListener::OnChanged);
    // The steps share one map, so the old value in a row is what an earlier row stored. A key that
    // is absent counts as changed even when set to 0, and its old value is reported as 0; this
    // holds again after Remove.
    RunSteps(journal,
             {
                 {"first set of the default value", [&] { map.Set(7, 0); }, "key7(7,0,0) all(7,0,0)"},
                 {"equal value", [&] { map.Set(7, 0); }, ""},
                 {"new value", [&] { map.Set(7, 5); }, "key7(7,0,5) all(7,0,5)"},
                 {"key without listeners", [&] { map.Set(8, 1); }, "all(8,0,1)"},
                 {"second change", [&] { map.Set(8, 2); }, "all(8,1,2)"},
                 {"remove", [&] { EXPECT_TRUE(map.Remove(8)); }, ""},
                 {"remove of an absent key", [&] { EXPECT_FALSE(map.Remove(8)); }, ""},
                 {"set after remove", [&] { map.Set(8, 3); }, "all(8,0,3)"},
                 {"key's only listener removed",
                  [&]
                  {
                      map.UnRegister(7, &key7, &IntListener::OnChanged);
                      map.Set(7, 6);
                  },
                  "all(7,5,6)"},
                 {"unregister of one never registered",
                  [&]
                  {
                      // The listener is registered neither under key 9 nor for the whole map by
                      // now; both calls must leave the registration of the other listener alone.
                      map.UnRegister(9, &key7, &IntListener::OnChanged);
                      map.UnRegister(&key7, &IntListener::OnChanged);
                      map.Set(7, 7);
                  },
                  "all(7,6,7)"},
                 {"registered twice",
                  [&]
                  {
                      map.Register(&all, &IntListener::OnChanged);
                      map.Set(7, 8);
                  },
                  "all(7,7,8) all(7,7,8)"},
                 {"unregistered once",
                  [&]
                  {
                      // Takes away one of the two equal registrations, so the next change is heard
                      // once and not zero times.
                      map.UnRegister(&all, &IntListener::OnChanged);
                      map.Set(7, 9);
                  },
                  "all(7,8,9)"},
             });
    EXPECT_EQ(map.Get(7), 9);
    EXPECT_EQ(map[7], 9);
    // Reading an absent key gives the default and does not insert it, as the Has check on 42 below
    // confirms.
    EXPECT_EQ(map.Get(42), 0);
    EXPECT_TRUE(map.Has(8));
    EXPECT_FALSE(map.Has(42));
}

// A listener that reads the map while it is told about a change.
struct Reader
{
    IntMap* map;
    ChangeJournal* journal;
    // Journals what the map holds during the call, not the new value it was passed. Notifying
    // before storing would give read(0) instead of read(4).
    void OnChanged(int key, int, int) { journal->Add("read", map->Get(key)); }
};

TEST_F(DataChangeDetectionTest, StoresBeforeNotifying)
{
    IntMap map(100);
    Reader reader{&map, &journal};
    map.Register(1, &reader, &Reader::OnChanged);
    map.Set(1, 4);
    EXPECT_EQ(journal.Take(), "read(4)");
}

TEST_F(DataChangeDetectionTest, ClassValuesCompareByTheirOwnEqualityElseIdentity)
{
    using Title = Pair3<std::uint16_t, std::uint8_t, std::string>;
    DataChangeDetection<std::uint16_t, std::shared_ptr<Title>> titles(100);
    JournalListener<std::uint16_t, std::shared_ptr<Title>, std::shared_ptr<Title>> titleListener{journal,
                                                                                                 "t"};
    titles.Register(&titleListener, &decltype(titleListener)::OnChanged);
    auto title = std::make_shared<Title>(1, 2, "a");
    titles.Set(1, title);
    EXPECT_EQ(journal.Take(), "t(1,none,1,2,a)");
    // The map holds the same pointer, so this also alters the stored value. Old and new are then
    // one object, and no change can be seen.
    title->Value3 = "b";
    titles.Set(1, title);
    EXPECT_EQ(journal.Take(), "") << "the same object changed in place is no change";
    // Both sides print as 1,2,b because the held object was altered above; the change is reported
    // since the two pointers differ.
    titles.Set(1, std::make_shared<Title>(1, 2, "b"));
    EXPECT_EQ(journal.Take(), "t(1,1,2,b,1,2,b)") << "an equal-looking other object is a change";
    // The first call finds the key absent and the second finds a stored null, and both are
    // reported.
    titles.Set(2, nullptr);
    titles.Set(2, nullptr);
    EXPECT_EQ(journal.Take(), "t(2,none,none) t(2,none,none)") << "a stored none is never compared";

    DataChangeDetection<int, std::shared_ptr<std::string>> texts(100);
    JournalListener<int, std::shared_ptr<std::string>, std::shared_ptr<std::string>> textListener{journal,
                                                                                                  "s"};
    texts.Register(&textListener, &decltype(textListener)::OnChanged);
    texts.Set(1, std::make_shared<std::string>("x"));
    texts.Set(1, std::make_shared<std::string>("x"));
    // Counts entries instead of comparing text, because a pointer to a string is journaled as its
    // address, which differs between runs.
    EXPECT_EQ(journal.entries.size(), 1u) << "a class with its own equality compares by it";
}

TEST_F(DataChangeDetectionTest, FloatValuesCompareExactlyWithNotANumberEqualToItself)
{
    DataChangeDetection<int, float> map(100);
    JournalListener<int, float, float> listener{journal, "f"};
    map.Register(&listener, &decltype(listener)::OnChanged);
    map.Set(1, std::numeric_limits<float>::quiet_NaN());
    map.Set(1, std::numeric_limits<float>::quiet_NaN());
    map.Set(1, 0.0f);
    map.Set(1, -0.0f);
    map.Set(1, 1e-7f);
    // Five Sets give three entries: the second not-a-number equals the first, and -0 equals 0. The
    // last entry shows 0 as the old value, not -0, so the equal value was not stored either.
    EXPECT_EQ(journal.Take(), "f(1,0,nan) f(1,nan,0) f(1,0,1e-07)");
}

TEST_F(DataChangeDetectionTest, PacedChangesArriveOnePerTickOldestFirst)
{
    IntMap map(100);
    map.Register(&all, &IntListener::OnChanged);
    map.SetDelayed(200);
    EXPECT_EQ(timer.IntervalOf(map.Key()), 200);
    // Setting key 1 to 10 and then 11 is not merged into one change; both are kept with their own
    // old values, 0 and 10. The interval is 200, so 199 ms delivers nothing and one more delivers
    // the first.
    RunSteps(journal,
             {
                 {"three changes queue",
                  [&]
                  {
                      map.Set(1, 10);
                      map.Set(1, 11);
                      map.Set(2, 20);
                  },
                  ""},
                 {"before the first tick", [&] { timer.Advance(199); }, ""},
                 {"first tick", [&] { timer.Advance(1); }, "all(1,0,10)"},
                 {"second tick", [&] { timer.Advance(200); }, "all(1,10,11)"},
                 {"third tick", [&] { timer.Advance(200); }, "all(2,0,20)"},
                 {"ticks with nothing queued", [&] { timer.Advance(1000); }, ""},
             });
}

TEST_F(DataChangeDetectionTest, SwitchingBackToImmediateDeliversTheQueueAndKeepsTheTimer)
{
    IntMap map(100);
    map.Register(&all, &IntListener::OnChanged);
    // After the first tick two changes are left, and SetDelayed(0) delivers both inside the call,
    // in order. The timer stays registered and ticks on an empty queue. A later SetDelayed(500)
    // therefore changes only the reported delay, and the change to key 3 arrives after 200 ms.
    RunSteps(journal,
             {
                 {"paced at 200",
                  [&]
                  {
                      map.SetDelayed(200);
                      map.Set(1, 10);
                      map.Set(1, 11);
                      map.Set(2, 20);
                  },
                  ""},
                 {"first tick", [&] { timer.Advance(200); }, "all(1,0,10)"},
                 {"immediate again", [&] { map.SetDelayed(0); }, "all(1,10,11) all(2,0,20)"},
                 {"changes at once", [&] { map.Set(2, 21); }, "all(2,20,21)"},
                 {"idle ticks", [&] { timer.Advance(600); }, ""},
                 {"paced at 500 reuses the 200 ms timer",
                  [&]
                  {
                      map.SetDelayed(500);
                      map.Set(3, 1);
                      timer.Advance(200);
                  },
                  "all(3,0,1)"},
             });
    EXPECT_EQ(map.GetDelayed(), 500);
    EXPECT_EQ(timer.IntervalOf(map.Key()), 200);
}

TEST_F(DataChangeDetectionTest, ListenersAreLookedUpWhenTheTickDelivers)
{
    IntMap map(100);
    map.SetDelayed(100);
    // Queued while nobody listens, but still delivered, since the listener is registered before
    // the tick.
    map.Set(1, 1);
    map.Register(&all, &IntListener::OnChanged);
    map.Set(1, 2);
    timer.Advance(100);
    EXPECT_EQ(journal.Take(), "all(1,0,1)");
    // The change from 1 to 2 was queued while this listener was registered. It is gone by the
    // second tick, so that change is dropped unheard.
    map.UnRegister(&all, &IntListener::OnChanged);
    timer.Advance(100);
    EXPECT_EQ(journal.Take(), "");
}

TEST_F(DataChangeDetectionTest, ClearDataDropsQueuedChangesAndKeepsListenersAndPace)
{
    IntMap map(100);
    map.Register(&all, &IntListener::OnChanged);
    map.SetDelayed(200);
    map.Set(1, 1);
    map.ClearData();
    EXPECT_FALSE(map.Has(1));
    // Two ticks pass on the emptied queue. The timer itself goes on, so the next change needs one
    // further 200 ms, and its old value is 0 because the key was removed.
    timer.Advance(400);
    EXPECT_EQ(journal.Take(), "");
    map.Set(1, 2);
    timer.Advance(200);
    EXPECT_EQ(journal.Take(), "all(1,0,2)");
    EXPECT_EQ(map.GetDelayed(), 200);
}

TEST_F(DataChangeDetectionTest, ClearResetsEverythingAndANewPaceStartsANewTimer)
{
    IntMap map(100);
    map.Register(1, &key7, &IntListener::OnChanged);
    map.Register(&all, &IntListener::OnChanged);
    map.SetDelayed(200);
    map.Set(1, 1);
    // Goes further than ClearData: the timer, the delay and the listeners go too, along with the
    // values.
    map.Clear();
    EXPECT_FALSE(timer.Has(map.Key()));
    EXPECT_EQ(map.GetDelayed(), 0);
    EXPECT_FALSE(map.Has(1));
    // The delay is 0 again, so this would be delivered at once if a listener were left. The stored
    // 2 turns up below as the old value.
    map.Set(1, 2);
    EXPECT_EQ(journal.Take(), "") << "listeners are gone";

    map.Register(&all, &IntListener::OnChanged);
    map.SetDelayed(300);
    // Clear removed the 200 ms timer, so the new interval takes effect here, unlike after
    // SetDelayed(0), which keeps the old timer.
    EXPECT_EQ(timer.IntervalOf(map.Key()), 300);
    map.Set(1, 3);
    timer.Advance(299);
    EXPECT_EQ(journal.Take(), "");
    timer.Advance(1);
    EXPECT_EQ(journal.Take(), "all(1,2,3)");
}

TEST_F(DataChangeDetectionTest, RefusedIntervalKeepsChangesQueuedUntilImmediate)
{
    // For both values no timer is registered, yet the map still counts as paced: the change waits
    // however far time advances, until SetDelayed(0) delivers it.
    for (const int refused : {-5, 2147483647})
    {
        IntMap map(100);
        map.Register(&all, &IntListener::OnChanged);
        map.SetDelayed(refused);
        map.Set(1, 1);
        EXPECT_FALSE(timer.Has(map.Key()));
        timer.Advance(10000);
        EXPECT_EQ(journal.Take(), "") << refused;
        map.SetDelayed(0);
        EXPECT_EQ(journal.Take(), "all(1,0,1)") << refused;
    }
}

TEST_F(DataChangeDetectionTest, DestroyingAPacedMapRemovesItsTimer)
{
    auto map = std::make_unique<IntMap>(100);
    map->SetDelayed(100);
    map->Set(1, 1);
    // Copied first, because the map can no longer be asked for its key once it is destroyed.
    const std::string key = map->Key();
    ASSERT_TRUE(timer.Has(key));
    map.reset();
    EXPECT_FALSE(timer.Has(key));
    // Ticks after the map's end must not reach it; a timer entry left behind would call into a
    // destroyed object.
    timer.Advance(1000);
}

// Destroys the map it listens to, as an owner reset from inside a notification does.
struct Destroyer
{
    // Points at the test's own unique_ptr, so the reset destroys the map in the middle of its
    // delivery and leaves the test's pointer null.
    std::unique_ptr<IntMap>* owner;
    void OnChanged(int, int, int) { owner->reset(); }
};

TEST_F(DataChangeDetectionTest, AListenerMayDestroyTheMapItListensTo)
{
    // With delay 0 the map dies inside Set, with 100 inside the timer's Advance. The key listener
    // runs first in both cases, so the whole-map listener must stay silent, and delivery may not
    // touch the map's members after the call.
    for (const int delay : {0, 100})
    {
        auto map = std::make_unique<IntMap>(100);
        Destroyer destroyer{&map};
        map->Register(1, &destroyer, &Destroyer::OnChanged);
        map->Register(&all, &IntListener::OnChanged);
        map->SetDelayed(delay);
        map->Set(1, 1);
        timer.Advance(100);
        EXPECT_EQ(map, nullptr);
        EXPECT_EQ(journal.Take(), "") << "the whole-map listeners of a destroyed map are not called";
        timer.Advance(1000);
    }
}

struct Thrower
{
    void OnChanged(int, int, int) { throw std::runtime_error("listener failed"); }
};

TEST_F(DataChangeDetectionTest, AListenerExceptionLeavesTheDeliveringCall)
{
    IntMap map(100);
    Thrower thrower;
    map.Register(&thrower, &Thrower::OnChanged);
    // Registered after the thrower, so it is next in line when the exception ends the delivery.
    map.Register(&all, &IntListener::OnChanged);
    EXPECT_THROW(map.Set(1, 1), std::runtime_error);
    // The value is stored before listeners run, so it stays although Set itself threw.
    EXPECT_EQ(map.Get(1), 1);
    EXPECT_EQ(journal.Take(), "") << "later listeners of that delivery are skipped";

    map.SetDelayed(100);
    map.Set(1, 2);
    EXPECT_THROW(timer.Advance(100), std::runtime_error);
    // With the thrower gone, a second delivery of the change would show up as an entry in the
    // journal.
    map.UnRegister(&thrower, &Thrower::OnChanged);
    timer.Advance(100);
    EXPECT_EQ(journal.Take(), "") << "a change that left the queue is not delivered again";
}

TEST_F(DataChangeDetectionTest, CopyTakesOverEntriesWithoutNotifying)
{
    IntMap source(100);
    source.Set(1, 10);
    source.Set(2, 20);
    IntMap copy(100);
    copy.Register(&all, &IntListener::OnChanged);
    copy.Set(3, 30);
    // Drops the entry for key 3, which was reported when it was set.
    journal.Take();
    copy.Copy(source);
    EXPECT_EQ(journal.Take(), "");
    EXPECT_FALSE(copy.Has(3));
    EXPECT_EQ(copy.Get(1), 10);
    EXPECT_EQ(copy.Get(2), 20);
    EXPECT_EQ(source.Get(1), 10);
    // Copy replaces the old entries instead of merging into them. When source and target are one
    // map, nothing is left to take over.
    copy.Copy(copy);
    EXPECT_FALSE(copy.Has(1)) << "copying a map onto itself empties it";
}

TEST_F(DataChangeDetectionTest, KeysAreUniqueNames)
{
    IntMap first(100);
    IntMap second(100);
    // The prefix is followed by one to sixteen lowercase hex digits. The key names the map's timer
    // entry, so two maps with one key would get in each other's way.
    const std::regex form("DataChangeDetection_[0-9a-f]{1,16}");
    EXPECT_TRUE(std::regex_match(first.Key(), form)) << first.Key();
    EXPECT_NE(first.Key(), second.Key());
}

TEST(DataChangeDetectionDefaultTimerTest, PacesThroughTheManualTimerUntilAnotherIsInstalled)
{
    // With no timer installed, the map paces through the one that PaceTimer::Manual() returns, so
    // the test advances that one. The fixture is not used here, since it would install its own.
    PaceTimer::Install(nullptr);
    ChangeJournal journal;
    IntListener all{journal, "all"};
    IntMap map(100);
    map.Register(&all, &IntListener::OnChanged);
    map.SetDelayed(100);
    map.Set(1, 1);
    ASSERT_TRUE(PaceTimer::Manual().Has(map.Key()));
    PaceTimer::Manual().Advance(100);
    EXPECT_EQ(journal.Take(), "all(1,0,1)");
}

} // namespace
} // namespace CorvaTest
