/*
 * Tests two containers and a comparer. BetterList keeps its items in a public buffer that may be
 * longer than size, so the tests look at the spare slots as well as at the items in use.
 * SortedArray keeps its items ordered as they are added and notices changes made while it is
 * enumerated. AscOrderComparer compares integers held in std::any.
 */
#include "framework/utility/AscOrderComparer.h"
#include "framework/utility/BetterList.h"
#include "framework/utility/SortedArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using CorvaFramework::BetterList;
using CorvaFramework::SortedArray;

namespace
{

// Copies only the first size slots, since the buffer behind them may hold spare or old values.
template <class T> std::vector<T> InUse(const BetterList<T>& list)
{
    return std::vector<T>(list.buffer.begin(), list.buffer.begin() + list.size);
}

BetterList<int> ListOf(std::initializer_list<int> values)
{
    BetterList<int> list;
    for (int v : values)
    {
        list.Add(v);
    }
    return list;
}

} // namespace

TEST(BetterListTest, GrowsByDoublingFromThirtyTwoAndTrimsOnToArray)
{
    BetterList<int> list;
    EXPECT_TRUE(list.buffer.empty());
    list.Add(0);
    EXPECT_EQ(list.buffer.size(), 32u);
    // Slot 32 is the first that does not fit, so the buffer doubles once, to 64, and holds all 40
    // items.
    for (int i = 1; i < 40; ++i)
    {
        list.Add(i);
    }
    EXPECT_EQ(list.buffer.size(), 64u);

    const int* storage = list.buffer.data();
    list.Clear();
    list.Add(7);
    EXPECT_EQ(list.buffer.data(), storage); // Clear keeps the storage
    EXPECT_EQ(list.buffer[1], 1);           // and its contents

    for (int i = 1; i < 40; ++i)
    {
        list.Add(i);
    }
    // The result is the list's own buffer cut to 40 items, not a copy, so later changes to the
    // list show in it.
    std::vector<int>& array = list.ToArray();
    EXPECT_EQ(&array, &list.buffer);
    EXPECT_EQ(array.size(), 40u);

    BetterList<int> empty;
    empty.Add(1);
    empty.Clear();
    // With nothing in use the spare slots go too, and the buffer ends up empty.
    EXPECT_TRUE(empty.ToArray().empty());
    EXPECT_TRUE(empty.buffer.empty());
    EXPECT_THROW(empty[0], std::out_of_range);
}

TEST(BetterListTest, InsertRemoveAndPopResetFreedSlots)
{
    // Any index outside the items, such as 5 or -1, appends, as does 3, the size itself.
    const struct
    {
        int index;
        std::vector<int> result;
    } inserts[] = {
        {5, {1, 2, 3, 9}}, {-1, {1, 2, 3, 9}}, {3, {1, 2, 3, 9}}, {0, {9, 1, 2, 3}}, {2, {1, 2, 9, 3}}};
    for (const auto& c : inserts)
    {
        auto list = ListOf({1, 2, 3});
        list.Insert(c.index, 9);
        EXPECT_EQ(InUse(list), c.result) << c.index;
    }

    BetterList<std::shared_ptr<int>> refs;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    refs.Add(a);
    refs.Add(b);
    refs.Add(a);
    // Only the first match goes: a, b, a becomes b, a.
    EXPECT_TRUE(refs.Remove(a));
    EXPECT_EQ(refs.size, 2);
    EXPECT_EQ(refs[0], b);
    EXPECT_EQ(refs[1], a);
    EXPECT_EQ(refs.buffer[2], nullptr); // the list no longer holds the moved-down slot
    EXPECT_EQ(refs.IndexOf(a), 1);
    EXPECT_TRUE(refs.Contains(b));
    EXPECT_EQ(refs.Pop(), a);
    EXPECT_EQ(refs.buffer[1], nullptr);
    // Positions outside the list are ignored, without an exception or a change.
    refs.RemoveAt(5);
    refs.RemoveAt(-1);
    EXPECT_EQ(refs.size, 1);
    refs.RemoveAt(0);
    // Popping an empty list gives a default value, here a null pointer, and size stays at 0.
    EXPECT_EQ(refs.Pop(), nullptr);
    EXPECT_EQ(refs.size, 0);
    // Only the local variable still owns the object, so no freed slot kept a reference.
    EXPECT_EQ(a.use_count(), 1);

    BetterList<int> none;
    EXPECT_FALSE(none.Remove(1));
    EXPECT_FALSE(none.Contains(1));
    EXPECT_EQ(none.IndexOf(1), -1);
    EXPECT_EQ(none.Pop(), 0);
}

TEST(BetterListTest, SortIsStableAndEnumerationSeesAppends)
{
    // The letters take no part in the comparison; they show that items with equal numbers keep
    // their order, 'b' before 'e' and 'a' before 'c'.
    BetterList<std::pair<int, char>> list;
    for (auto p : {std::pair{2, 'a'}, {1, 'b'}, {2, 'c'}, {0, 'd'}, {1, 'e'}})
    {
        list.Add(p);
    }
    int calls = 0;
    list.Sort(
        [&](const auto& l, const auto& r)
        {
            ++calls;
            return l.first - r.first;
        });
    EXPECT_EQ(InUse(list),
              (std::vector<std::pair<int, char>>{{0, 'd'}, {1, 'b'}, {1, 'e'}, {2, 'a'}, {2, 'c'}}));

    calls = 0;
    auto sorted = ListOf({1, 2, 3, 4});
    sorted.Sort(
        [&](int l, int r)
        {
            ++calls;
            return l - r;
        });
    // Four items already in order need only the three comparisons between neighbours.
    EXPECT_EQ(calls, 3); // one pass
    BetterList<int> single = ListOf({1});
    single.Sort(nullptr); // makes no call

    auto growing = ListOf({1, 2});
    std::vector<int> seen;
    // The loop must read the current size and buffer at each step, since both change under it. It
    // visits 1 and 2 and then the 40 added values 100 to 139, 42 in all.
    for (int v : growing)
    {
        seen.push_back(v);
        for (int i = 0; v == 1 && i < 40; ++i)
        {
            growing.Add(100 + i); // reallocates past 32 under the running loop
        }
    }
    EXPECT_EQ(seen.size(), 42u);
    EXPECT_EQ(seen[2], 100);
    EXPECT_EQ(seen.back(), 139);
    // Clearing sets the size to 0, so the loop ends after the item it is on.
    auto clearing = ListOf({1, 2, 3});
    int visits = 0;
    for (int v : clearing)
    {
        (void)v;
        ++visits;
        clearing.Clear();
    }
    EXPECT_EQ(visits, 1);
}

TEST(SortedArrayTest, KeepsEqualItemsInInsertionOrder)
{
    // Order depends on depth and equality on name, so the test can tell which of the two each
    // method uses.
    struct Child
    {
        int depth;
        std::string name;
        bool operator==(const Child& other) const { return name == other.name; }
    };
    SortedArray<Child> children([](const Child& x, const Child& y) { return x.depth - y.depth; });
    for (const Child& c : {Child{5, "a"}, Child{3, "b"}, Child{5, "c"}, Child{1, "d"}})
    {
        children.Add(c);
    }
    std::string order;
    for (const auto& child : children)
    {
        order += child.name;
    }
    // The list grows as a, then ba, then bac, then dbac: c goes behind a, which has the same
    // depth.
    EXPECT_EQ(order, "dbac");
    // The depth of 0 does not match the stored 3, yet b is removed, so the search goes by equality
    // and not by sort order. The unknown "zz" changes nothing.
    children.Remove(Child{0, "b"});
    children.Remove(Child{0, "zz"});
    EXPECT_EQ(children.Count(), 3);
    EXPECT_EQ(children.Items()[1].name, "a");

    SortedArray<int> natural;
    for (int v : {5, 3, 5, 1})
    {
        natural.Add(v);
    }
    EXPECT_EQ(natural.Items(), (std::vector<int>{1, 3, 5, 5}));
}

TEST(SortedArrayTest, ChangesDuringEnumerationFailAtTheNextStep)
{
    SortedArray<int> array;
    array.Add(1);
    array.Add(2);
    // The first removal itself succeeds; the exception comes when the loop moves on. So 1 is gone
    // and 2 remains.
    EXPECT_THROW(
        {
            for (int v : array)
            {
                array.Remove(v);
            }
        },
        std::logic_error);
    EXPECT_EQ(array.Items(), std::vector<int>{2});

    // An inconsistent comparer makes a poor order, not a fault.
    SortedArray<int> broken([](int, int) { return -1; });
    for (int i = 0; i < 100; ++i)
    {
        broken.Add(i);
    }
    // Even with this comparer the sort has to finish and keep all 100 items.
    broken.Sort();
    EXPECT_EQ(broken.Count(), 100);
}

TEST(AscOrderComparerTest, ComparesBoxedIntegers)
{
    const CorvaGame::AscOrderComparer comparer;
    EXPECT_EQ(comparer.Compare(7, 7), 0);
    EXPECT_EQ(comparer.Compare(-1, 2), -1);
    EXPECT_EQ(comparer.Compare(2, -1), 1);
    // The difference of these two does not fit in 32 bits, so the sign cannot come from a plain
    // int subtraction.
    EXPECT_EQ(comparer.Compare(INT32_MIN, INT32_MAX), -1);
    EXPECT_THROW(comparer.Compare(std::string("7"), 7), std::bad_any_cast);
    // The held type must match exactly: a long is refused, not converted.
    EXPECT_THROW(comparer.Compare(7, 7L), std::bad_any_cast);
}
