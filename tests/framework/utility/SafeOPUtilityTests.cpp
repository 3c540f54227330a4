/*
 * Checks the container helpers on maps, an ordered dictionary, pair lists and arrays. Most calls
 * take a pointer to the container, and a null one is answered with false, a null pointer or the
 * caller's fallback. Return values are checked together with the container's contents, because
 * true can also mean that nothing had to change. The tests build their own containers and share no
 * state, so their order does not matter.
 */
#include "framework/utility/SafeOPUtility.h"

#include "platform/runtime/OrderedDictionary.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

using CorvaFramework::Pair;
using CorvaFramework::Pair4;
using CorvaFramework::SafeOPUtility;
using Platform::Runtime::OrderedDictionary;

namespace
{

// Holds different map types to one contract; the type needs operator[], at and size. The steps
// build on each other: key 1 goes from 10 to 20, key 2 from 30 to 40, and the size stays at 2.
template <class Map> void ExpectMapOperations()
{
    Map map;
    map[1] = 10;
    // Key 1 already holds 10, so true means "stored", not "newly inserted": the helper overwrites.
    EXPECT_TRUE(SafeOPUtility::SafeAddDictionary(&map, 1, 20));
    EXPECT_TRUE(SafeOPUtility::SafeAddDictionary(&map, 2, 30));
    EXPECT_EQ(map.at(1), 20);
    EXPECT_EQ(map.size(), 2u);
    Map* missing = nullptr;
    EXPECT_FALSE(SafeOPUtility::SafeAddDictionary(missing, 1, 20));
    SafeOPUtility::SafeAddValueDictionary(map, 2, 40);
    EXPECT_EQ(map.at(2), 40);
    EXPECT_EQ(SafeOPUtility::SafeGetValueDictionary(&map, 2, -1), 40);
    EXPECT_EQ(SafeOPUtility::SafeGetValueDictionary(&map, 3, -1), -1);
    EXPECT_EQ(SafeOPUtility::SafeGetValueDictionary(missing, 3, -1), -1);
    // Still two entries after asking for key 3, so a read with a fallback does not insert the key
    // as operator[] would.
    EXPECT_EQ(map.size(), 2u);
}

} // namespace

TEST(SafeOPUtilityTest, MapsStoreAndReadWithDefaults)
{
    ExpectMapOperations<std::map<int, int>>();
    ExpectMapOperations<std::unordered_map<int, int>>();

    OrderedDictionary<int, int> ordered;
    ordered.Add(1, 10);
    ordered.Add(5, 50);
    EXPECT_TRUE(SafeOPUtility::SafeAddDictionary(&ordered, 1, 20));
    EXPECT_TRUE(SafeOPUtility::SafeAddDictionary(&ordered, 2, 30));
    // Overwriting key 1 keeps its first place and the new key 2 goes to the end, giving 1, 5, 2
    // rather than a sorted order.
    EXPECT_EQ(ordered.KeysSnapshot(), (std::vector<int>{1, 5, 2}));
    EXPECT_EQ(ordered.At(1), 20);
    EXPECT_EQ(SafeOPUtility::SafeGetValueDictionary(&ordered, 9, 0), 0);

    std::map<std::shared_ptr<int>, int> byPointer;
    // std::map itself would accept a null shared_ptr as a key, so the refusal comes from the
    // helper, and the map stays empty.
    EXPECT_FALSE(SafeOPUtility::SafeAddDictionary(&byPointer, nullptr, 1));
    EXPECT_EQ(SafeOPUtility::SafeGetValueDictionary(&byPointer, nullptr, 7), 7);
    EXPECT_TRUE(byPointer.empty());
}

TEST(SafeOPUtilityTest, ReadWithCreationAddsOneValueTheCallerFills)
{
    std::map<int, std::vector<int>> lists;
    // Without a fallback argument a missing key is created, and the result points at the value
    // inside the map, so the push_back below changes the stored list.
    auto* created = SafeOPUtility::SafeGetValueDictionary(&lists, 3);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->empty());
    created->push_back(1);
    EXPECT_EQ(SafeOPUtility::SafeGetValueDictionary(&lists, 3), created);
    EXPECT_EQ(lists.at(3), std::vector<int>{1});

    // Values held through shared_ptr get a fresh object, as a reference type would.
    OrderedDictionary<int, std::shared_ptr<std::vector<int>>> shared;
    auto* slot = SafeOPUtility::SafeGetValueDictionary(&shared, 4);
    ASSERT_NE(slot, nullptr);
    // Two levels are checked: the entry exists, and the shared_ptr in it already owns a list. A
    // default-made shared_ptr would be null here.
    ASSERT_NE(*slot, nullptr);
    (*slot)->push_back(2);
    EXPECT_EQ(shared.At(4)->size(), 1u);

    std::map<int, std::vector<int>>* missing = nullptr;
    EXPECT_EQ(SafeOPUtility::SafeGetValueDictionary(missing, 3), nullptr);
}

TEST(SafeOPUtilityTest, PairListsAddOnceAndRemoveEveryMatch)
{
    using Handler = Pair<std::string, std::string>;
    std::vector<std::shared_ptr<Handler>> handlers;
    const std::string script = "ui";
    EXPECT_TRUE(SafeOPUtility::SafeAddListPair(&handlers, script, std::string("OnClick")));
    // A different string object with the same text is still a duplicate, although the list holds
    // pointers: records are compared by their contents.
    EXPECT_FALSE(SafeOPUtility::SafeAddListPair(&handlers, std::string("ui"), std::string("OnClick")));
    EXPECT_TRUE(SafeOPUtility::SafeAddFreeListPair(&handlers, script, std::string("OnShow")));
    EXPECT_EQ(handlers.size(), 2u);
    handlers.push_back(nullptr); // a missing record matches nothing
    std::vector<std::shared_ptr<Handler>>* missing = nullptr;
    EXPECT_FALSE(SafeOPUtility::SafeAddListPair(missing, script, script));
    EXPECT_FALSE(SafeOPUtility::SafeRemoveListPair(missing, script, script));

    std::vector<Pair<int, int>> pairs{{1, 1}, {2, 2}, {1, 1}, {3, 3}, {1, 1}, {1, 2}};
    // Takes out the copies at indexes 0, 2 and 4 in one call and keeps the survivors in order. {1,
    // 2} stays because both halves must match.
    EXPECT_TRUE(SafeOPUtility::SafeRemoveListPair(&pairs, 1, 1));
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].ToString(), "2,2");
    EXPECT_EQ(pairs[1].ToString(), "3,3");
    EXPECT_EQ(pairs[2].ToString(), "1,2");
    // No pair matches, yet the answer is true: the result does not tell whether something was
    // removed.
    EXPECT_TRUE(SafeOPUtility::SafeRemoveListPair(&pairs, 9, 9));
    EXPECT_TRUE(SafeOPUtility::SafeRemoveFreeListPair(&pairs, 2, 2));
    EXPECT_EQ(pairs.size(), 2u);

    using Listener = Pair4<std::string, std::string, std::string, bool>;
    std::vector<Listener> listeners;
    EXPECT_TRUE(SafeOPUtility::SafeAddListPair4(&listeners, script, script, script, true));
    // Differs from the first record in the bool alone, so the fourth value takes part in the
    // comparison.
    EXPECT_TRUE(SafeOPUtility::SafeAddListPair4(&listeners, script, script, script, false));
    EXPECT_FALSE(SafeOPUtility::SafeAddFreeListPair4(&listeners, script, script, script, false));
    EXPECT_EQ(listeners.size(), 2u);
    EXPECT_TRUE(SafeOPUtility::SafeRemoveListPair4(&listeners, script, script, script, true));
    EXPECT_TRUE(SafeOPUtility::SafeRemoveFreeListPair4(&listeners, script, script, "x", false));
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_FALSE(listeners[0].Value4);
}

TEST(SafeOPUtilityTest, ArraysAnswerTheFallbackOutOfRange)
{
    std::vector<int> values{1, 2, 3};
    const struct
    {
        int index;
        int read;
        bool written;
    } cases[] = {{-1, -9, false}, {0, 1, true}, {2, 3, true}, {3, -9, false}, {INT32_MIN, -9, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(SafeOPUtility::SafeGetArray(&values, c.index, -9), c.read) << c.index;
        // A new copy per case keeps an earlier write from reaching the next one. The written 7
        // occurs nowhere in values, so a successful write must make the two lists differ.
        auto copy = values;
        EXPECT_EQ(SafeOPUtility::SafeSetArray(&copy, c.index, 7), c.written) << c.index;
        EXPECT_EQ(copy == values, !c.written) << c.index;
    }
    std::vector<int>* missing = nullptr;
    EXPECT_EQ(SafeOPUtility::SafeGetArray(missing, 0, 5), 5);
    EXPECT_FALSE(SafeOPUtility::SafeSetArray(missing, 0, 5));
    std::array<std::string, 2> fixed{"a", "b"};
    EXPECT_EQ(SafeOPUtility::SafeGetArray(&fixed, 1, ""), "b");
}
