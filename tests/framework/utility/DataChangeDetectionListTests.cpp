/*
 * Covers a list of strings whose Set either appends or replaces an element, where replacing with a
 * different value is what notifies. Listeners get the index, the old value and the new value, at
 * once or on timer ticks. The tests also check removal, clearing and the timer key.
 */
#include "framework/utility/DataChangeDetectionList.h"
#include "tests/framework/utility/ChangeJournal.h"

#include <gtest/gtest.h>

#include <string>

using namespace CorvaFramework;

namespace CorvaTest
{
namespace
{

using TextList = DataChangeDetectionList<std::string>;
using TextListener = JournalListener<int, std::string, std::string>;

class DataChangeDetectionListTest : public PacedTest
{
protected:
    TextListener all{journal, "all"};
};

TEST_F(DataChangeDetectionListTest, ChangesOfElementsNotifyAndAppendsDoNot)
{
    TextList list(100);
    list.Register(&all, &TextListener::OnChanged);
    // The rows run in order on one list, each on what the earlier ones left. Index -1 appends and
    // answers the new count; any other index is answered as given, and 5 and -2 change nothing.
    const struct
    {
        const char* what;
        std::string value;
        int index;
        int answer;
        const char* expected;
    } cases[] = {
        {"append to the empty list answers the new count", "a", -1, 1, ""},
        {"append", "b", -1, 2, ""},
        {"append", "c", -1, 3, ""},
        {"position past the end", "x", 5, 5, ""},
        {"negative position", "x", -2, -2, ""},
        {"equal value", "b", 1, 1, ""},
        {"new value", "B", 1, 1, "all(1,b,B)"},
        {"first element", "A", 0, 0, "all(0,a,A)"},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(list.Set(test.value, test.index), test.answer) << test.what;
        EXPECT_EQ(journal.Take(), test.expected) << test.what;
    }
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(5), "");
    EXPECT_EQ(list.Get(-1), "");
    EXPECT_EQ(list[1], "B");
    list.Set("C", 2);
    EXPECT_EQ(journal.Take(), "all(2,c,C)");
    EXPECT_TRUE(list.Has(2));
    EXPECT_FALSE(list.Has(3));

    list.Remove(5);
    EXPECT_EQ(list.Count(), 3);
    // The list is A, B, C here. Removing the first element moves the others down, so B is then
    // found at index 0.
    list.Remove(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), "B");
    EXPECT_EQ(journal.Take(), "") << "removing notifies nobody";
}

TEST_F(DataChangeDetectionListTest, ChangesWithoutListenersAndPacedChanges)
{
    TextList list(100);
    list.Set("a", -1);
    list.Set("b", 0);
    EXPECT_EQ(list.Get(0), "b");

    list.Register(&all, &TextListener::OnChanged);
    list.SetDelayed(100);
    list.Set("c", 0);
    list.Set("d", 0);
    timer.Advance(100);
    // One tick delivers one change, so c to d is still queued when ClearData runs.
    EXPECT_EQ(journal.Take(), "all(0,b,c)");
    list.ClearData();
    EXPECT_EQ(list.Count(), 0);
    timer.Advance(500);
    EXPECT_EQ(journal.Take(), "") << "ClearData drops the queued change";
    list.Clear();
    EXPECT_FALSE(timer.Has(list.Key()));
    EXPECT_EQ(list.Key().rfind("DataChangeDetectionList_", 0), 0u);
}

} // namespace
} // namespace CorvaTest
