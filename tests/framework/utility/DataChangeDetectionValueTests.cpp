/*
 * Tests the holder of a single value, with shared pointers to a record and with plain integers. A
 * null pointer counts as empty, and setting onto an empty holder notifies whatever the new value
 * is; integers have no empty state. Pacing, flushing and copying are followed through the journal.
 */
#include "framework/utility/DataChangeDetectionValue.h"
#include "tests/framework/utility/ChangeJournal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace CorvaFramework;

namespace CorvaTest
{
namespace
{

// A record without an equality of its own, as a role's auto-fight settings are.
struct AutoFightData
{
    // Printed by ToString when the listener is called, so an entry shows the object's state at
    // that moment, not at the time it was first set.
    int skill = 0;
    std::string ToString() const { return "skill" + std::to_string(skill); }
};

using Settings = std::shared_ptr<AutoFightData>;
using SettingsValue = DataChangeDetectionValue<Settings>;
using SettingsListener = JournalListener<Settings, Settings>;

class DataChangeDetectionValueTest : public PacedTest
{
protected:
    SettingsListener all{journal, "all"};
};

TEST_F(DataChangeDetectionValueTest, EmptyHolderAlwaysNotifiesAndAnEqualValueNever)
{
    SettingsValue value(100);
    value.Register(&all, &SettingsListener::OnChanged);
    const auto first = std::make_shared<AutoFightData>(AutoFightData{1});
    // Has the same content as the first record but is a separate object, which is enough to count
    // as a change.
    const auto second = std::make_shared<AutoFightData>(AutoFightData{1});
    RunSteps(journal,
             {
                 {"empty holder", [&] { value.Set(first); }, "all(none,skill1)"},
                 {"the same object", [&] { value.Set(first); }, ""},
                 {"changed in place and set again",
                  [&]
                  {
                      // Alters the object the holder already has, so the Set that follows compares
                      // a pointer with itself. The new number first appears as the old value
                      // skill2 in the next step.
                      first->skill = 2;
                      value.Set(first);
                  },
                  ""},
                 {"another object", [&] { value.Set(second); }, "all(skill2,skill1)"},
                 {"none", [&] { value.Set(nullptr); }, "all(skill1,none)"},
                 {"none onto none", [&] { value.Set(nullptr); }, "all(none,none)"},
             });
    EXPECT_EQ(value.Get(), nullptr);
    EXPECT_EQ(value.Key().rfind("DataChangeDetectionValue_", 0), 0u);
}

TEST_F(DataChangeDetectionValueTest, NumbersStartAtZeroAndPaceLikeTheMap)
{
    DataChangeDetectionValue<int> value(100);
    JournalListener<int, int> listener{journal, "v"};
    value.Register(&listener, &decltype(listener)::OnChanged);
    EXPECT_EQ(value.Get(), 0);
    // The same call on an absent map key would notify; here 0 is already held.
    value.Set(0);
    EXPECT_EQ(journal.Take(), "") << "a number is never empty";
    value.SetDelayed(100);
    value.Set(1);
    value.Set(2);
    timer.Advance(100);
    EXPECT_EQ(journal.Take(), "v(0,1)");
    // One of two changes went out on the tick, and going back to immediate delivers the other
    // inside this call.
    value.SetDelayed(0);
    EXPECT_EQ(journal.Take(), "v(1,2)");
    value.ClearData();
    EXPECT_EQ(value.Get(), 0);
    EXPECT_EQ(journal.Take(), "");
}

TEST_F(DataChangeDetectionValueTest, CopyTakesOverTheValueAndDropsQueuedChanges)
{
    SettingsValue source(100);
    const auto settings = std::make_shared<AutoFightData>(AutoFightData{7});
    source.Set(settings);
    SettingsValue copy(100);
    copy.Register(&all, &SettingsListener::OnChanged);
    copy.SetDelayed(100);
    // Queues a change from none to skill0, which Copy must drop: neither the 1000 ms of ticks nor
    // the later SetDelayed(0) may deliver it.
    copy.Set(std::make_shared<AutoFightData>());
    copy.Copy(source);
    timer.Advance(1000);
    EXPECT_EQ(journal.Take(), "");
    EXPECT_EQ(copy.Get(), settings) << "the object is shared, not cloned";
    copy.SetDelayed(0);
    // Sets the very object that Copy took over, so it counts as equal. A cloned record would be
    // reported here.
    copy.Set(settings);
    EXPECT_EQ(journal.Take(), "");
}

} // namespace
} // namespace CorvaTest
