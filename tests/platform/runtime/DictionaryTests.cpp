/*
 * Drives an ordered map through its public calls and compares the order it enumerates, the values
 * it returns and its failures with what is expected. The order tests share one model: entries sit
 * in numbered slots, a removal leaves a hole, and the next new key fills the hole made last before
 * anything is appended. Short scripts of operations build most of the order cases, and a long
 * random run checks the same model against a second implementation kept in the test. The later
 * tests cover copies, custom key equality, views and changes made while a loop is running.
 */
#include "platform/runtime/OrderedDictionary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>

using Platform::Runtime::ArgumentException;
using Platform::Runtime::KeyNotFoundException;
using Platform::Runtime::OrderedDictionary;

namespace
{

// Every key lands in one bucket, so removal works through the middle of long chains.
struct CollidingHash
{
    // Equal keys still hash alike, so this is a valid hash; the number itself plays no part.
    std::size_t operator()(const std::string&) const { return 7; }
};

// Has to agree with CaseInsensitiveEqual: keys it calls equal must hash alike, or a lookup could
// search the wrong bucket. "Key" and "KEY" are both hashed as "key".
struct CaseInsensitiveHash
{
    std::size_t operator()(const std::string& s) const
    {
        std::string lower;
        for (char c : s)
        {
            // std::tolower is undefined for negative values other than EOF, and a plain char may
            // be negative, hence the cast through unsigned char.
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return std::hash<std::string>()(lower);
    }
};

struct CaseInsensitiveEqual
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        // The sizes are compared first because this form of std::equal reads as many characters
        // from b as a has, and would run past the end of a shorter b.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                  [](char x, char y) {
                                                      return std::tolower(static_cast<unsigned char>(x)) ==
                                                             std::tolower(static_cast<unsigned char>(y));
                                                  });
    }
};

// Runs a script of "+k" (Add), "=k" (Set), "-k" (Remove) and "!" (Clear); values count the operations.
template <class Map> std::string RunScript(Map& map, const std::string& script)
{
    std::istringstream in(script);
    std::string op;
    int step = 0;
    while (in >> op)
    {
        // Removals and clears are counted as well, so after "+a -a +b" the value of b is 3.
        ++step;
        // For "!" this is substr(1) on a string of length 1, which is allowed and gives an empty
        // key that the Clear branch ignores.
        const std::string key = op.substr(1);
        switch (op[0])
        {
        case '+':
            map.Add(key, step);
            break;
        case '=':
            map.Set(key, step);
            break;
        case '-':
            map.Remove(key);
            break;
        default:
            map.Clear();
            break;
        }
    }
    std::string order;
    for (const auto& [key, value] : map)
    {
        order += (order.empty() ? "" : " ") + key;
    }
    // The map keeps the state the script left, so a caller can run a second script on it; the
    // count of operations then starts again at 1.
    return order;
}

// The script starts from an empty map, and the order lists the surviving keys by slot. With "+a +b
// +c +d -b -d +e +f" slots 1 and 3 are freed in that order, e takes 3, f takes 1, and the result
// is "a f c e". The last case shows that Clear forgets the holes: if slot 1 were still listed as
// free, c would go there and the order would be "d c".
struct OrderCase
{
    const char* script;
    const char* order;
};

// The C# runtime's Dictionary enumerates in these orders (a freed slot is reused, last freed first).
const OrderCase kOrderCases[] = {
    {"+a +b +c", "a b c"},
    {"+a +b +c +d -b +e", "a e c d"},
    {"+a +b +c +d -b -d +e +f", "a f c e"},
    {"+a +b +c -a -b -c +x +y", "y x"},
    {"+a +b -a +c +d", "c b d"},
    {"+a +b +c =b", "a b c"},
    {"+a +b +c -b =x", "a x c"},
    {"+a +b -a =a", "a b"},
    {"+a +b -a -a +c", "c b"},
    {"+a +b -zz +c", "a b c"},
    {"+a +b -a ! +c +d", "c d"},
    {"+a +b -b ! +c +d", "c d"},
};

} // namespace

TEST(OrderedDictionaryTest, EnumeratesAsTheRuntimeDictionaryAfterRemovals)
{
    for (const auto& c : kOrderCases)
    {
        // Both maps are new for each case. Their orders must match, since the hash may decide
        // where a key is looked up but not which slot it gets.
        OrderedDictionary<std::string, int> plain;
        OrderedDictionary<std::string, int, CollidingHash> colliding;
        EXPECT_EQ(RunScript(plain, c.script), c.order) << c.script;
        EXPECT_EQ(RunScript(colliding, c.script), c.order) << c.script << " (one bucket)";
    }
}

TEST(OrderedDictionaryTest, AddRefusesDuplicatesWhileSetReplacesInPlace)
{
    OrderedDictionary<std::string, int> map;
    map.Add("a", 1);
    map.Add("b", 2);
    EXPECT_THROW(map.Add("a", 9), ArgumentException);
    // The refused Add must have changed nothing: neither the value nor the count.
    EXPECT_EQ(map.At("a"), 1);
    EXPECT_EQ(map.Count(), 2);

    map.Set("a", 3);
    EXPECT_EQ(map.At("a"), 3);
    EXPECT_EQ(map.KeysSnapshot(), (std::vector<std::string>{"a", "b"}));

    EXPECT_THROW(map.At("zz"), KeyNotFoundException);
    // A value no entry holds, so that a failed TryGetValue is seen to leave the output as it was.
    int value = 42;
    EXPECT_FALSE(map.TryGetValue("zz", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(map.TryGetValue("b", value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(map.Find("zz"), nullptr);
    EXPECT_FALSE(map.Remove("zz"));
    EXPECT_TRUE(map.Remove("a"));
    EXPECT_FALSE(map.ContainsKey("a"));
    EXPECT_EQ(map.Count(), 1);
}

TEST(OrderedDictionaryTest, EmptyMapAnswersEverythingWithoutStorage)
{
    // Being const, the map also proves that these calls are available without write access.
    const OrderedDictionary<int, int> map;
    EXPECT_EQ(map.Count(), 0);
    EXPECT_FALSE(map.ContainsKey(1));
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_EQ(map.begin(), map.end());
    // The two iterators come from two separate temporary views and must still compare equal.
    EXPECT_EQ(map.Keys().begin(), map.Keys().end());
}

// Random operations against std::unordered_map for content, and against a plain slot list for order.
TEST(OrderedDictionaryTest, StaysConsistentThroughGrowthAndChurn)
{
    // The seed is fixed and the standard defines this generator's output, so a failure can be
    // repeated.
    std::mt19937 random(12345);
    OrderedDictionary<int, int> map;
    std::unordered_map<int, int> contents;
    std::vector<std::optional<int>> slots; // keys by slot
    std::vector<std::size_t> freeSlots;
    for (int step = 0; step < 20000; ++step)
    {
        // At most 600 different keys exist, so the run keeps meeting present keys as well as
        // absent ones. They are multiples of 1024, from 0 to 599 * 1024.
        const int key = static_cast<int>(random() % 600) * 1024; // strided keys
        // Taken before the operation, because both branches below change contents.
        const bool present = contents.count(key) != 0;
        if (random() % 3 == 0)
        {
            EXPECT_EQ(map.Remove(key), present);
            if (present)
            {
                contents.erase(key);
                const auto slot = std::find(slots.begin(), slots.end(), std::optional<int>(key));
                // The slot is emptied but not erased from the vector: erasing would shift later
                // keys and break the indexes in freeSlots.
                slot->reset();
                freeSlots.push_back(static_cast<std::size_t>(slot - slots.begin()));
            }
        }
        else
        {
            map.Set(key, step);
            if (!present)
            {
                // A key that is already present keeps its slot and gets a new value; a new key
                // alone takes a slot, the last freed one if there is one.
                if (freeSlots.empty())
                {
                    slots.emplace_back(key);
                }
                else
                {
                    slots[freeSlots.back()] = key;
                    freeSlots.pop_back();
                }
            }
            contents[key] = step;
        }
    }
    // Order is compared once, after all steps, so a slot wrongly chosen early on shows up only if
    // it still affects the final order.
    ASSERT_EQ(map.Count(), static_cast<int>(contents.size()));
    std::vector<int> expectedOrder;
    for (const auto& slot : slots)
    {
        if (slot)
        {
            expectedOrder.push_back(*slot);
        }
    }
    EXPECT_EQ(map.KeysSnapshot(), expectedOrder);
    for (const auto& [key, value] : contents)
    {
        // Stops the test on a missing key, since the next line dereferences the result.
        ASSERT_NE(map.Find(key), nullptr) << key;
        EXPECT_EQ(*map.Find(key), value);
    }
}

TEST(OrderedDictionaryTest, CopiesKeepOrderAndFreeSlots)
{
    OrderedDictionary<std::string, int> original;
    // Leaves a in slot 0, a hole in slot 1 and c in slot 2.
    RunScript(original, "+a +b +c -b");
    OrderedDictionary<std::string, int> assigned;
    // The target starts with more entries than the source, so leftovers of its old content would
    // show in the order.
    RunScript(assigned, "+x +y +z +w");
    assigned = original;
    OrderedDictionary<std::string, int> constructed(original);
    OrderedDictionary<std::string, int> moved;
    moved = OrderedDictionary<std::string, int>(original);
    for (auto* copy : {&assigned, &constructed, &moved})
    {
        // A copy that lost the hole would append d and give "a c d".
        EXPECT_EQ(RunScript(*copy, "+d"), "a d c"); // the freed slot came along
        EXPECT_EQ(copy->At("c"), 3);
    }
    // An empty script just reads the order. The original has no d, so adding to the copies did not
    // reach it.
    EXPECT_EQ(RunScript(original, ""), "a c");
}

TEST(OrderedDictionaryTest, CustomEqualityFoldsKeys)
{
    OrderedDictionary<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> map;
    map.Add("Key", 1);
    EXPECT_THROW(map.Add("KEY", 2), ArgumentException);
    // Finds the entry stored as "Key" and replaces its value, not its key.
    map.Set("kEy", 3);
    EXPECT_EQ(map.Count(), 1);
    EXPECT_EQ(map.begin()->first, "Key"); // the first spelling stays
    EXPECT_EQ(map.At("key"), 3);
}

TEST(OrderedDictionaryTest, KeyAndValueViewsFollowEnumerationOrder)
{
    OrderedDictionary<std::string, int> map;
    map.Add("x", 1);
    map.Add("y", 2);
    map.Add("z", 3);
    // Frees slot 0, which w then takes, so w comes before y and z.
    map.Remove("x");
    map.Add("w", 4);

    std::vector<std::string> keys(map.Keys().begin(), map.Keys().end());
    EXPECT_EQ(keys, (std::vector<std::string>{"w", "y", "z"}));
    EXPECT_EQ(map.Keys().Count(), 3);
    // Values() of a non-const map hands out references, so the loop writes into the map itself.
    for (int& value : map.Values())
    {
        value *= 10;
    }
    const auto& constMap = map;
    std::vector<int> values(constMap.Values().begin(), constMap.Values().end());
    EXPECT_EQ(values, (std::vector<int>{40, 20, 30}));
}

// Handlers change the maps their callers enumerate: the loop must not crash, skip or repeat survivors.
TEST(OrderedDictionaryTest, LiveEnumerationToleratesChangesAndSnapshotsIsolateThem)
{
    OrderedDictionary<int, std::string> map;
    for (int i = 0; i < 6; ++i)
    {
        map.Add(i, std::to_string(i));
    }
    std::vector<int> seen;
    // end() is asked for on each pass, so the comparison is made against the map as it is after
    // the body's changes.
    for (auto it = map.begin(); it != map.end(); ++it)
    {
        // A copy, because the entry it comes from is removed just below.
        const int key = it->first;
        seen.push_back(key);
        map.Remove(key);     // the current entry
        map.Remove(key + 1); // a later one
        // By now 0 to 3 are gone and the iterator stands on slot 2. The new key 101 lands in that
        // slot, so it is not visited; it goes when 100 is visited and removes key + 1.
        if (key == 2)
        {
            for (int i = 100; i < 164; ++i) // forces reallocation
            {
                map.Add(i, "new");
            }
        }
    }
    // The additions take the freed slots 3, 2, 1, 0 (last freed first), then append: the loop goes on
    // from its slot, meets 100 and the appended keys, and never meets 102 and 103 behind it.
    std::vector<int> expected{0, 2, 100, 4};
    // Steps by two because each visited key removes the one after it: 104 takes 105 along.
    for (int i = 104; i < 164; i += 2)
    {
        expected.push_back(i);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(map.KeysSnapshot(), (std::vector<int>{103, 102}));

    OrderedDictionary<int, int> cleared;
    cleared.Add(1, 1);
    cleared.Add(2, 2);
    int visits = 0;
    for (auto it = cleared.begin(); it != cleared.end(); ++it)
    {
        ++visits;
        // The iterator now stands on an entry that no longer exists; the next comparison with
        // end() must finish the loop.
        cleared.Clear();
    }
    EXPECT_EQ(visits, 1);

    OrderedDictionary<int, int> snapshotted;
    snapshotted.Add(1, 1);
    snapshotted.Add(2, 2);
    std::vector<int> snapshotKeys;
    // The snapshot lives as long as the loop, so clearing the map does not disturb it. The first
    // pass leaves key 11, the second clears that and leaves 12.
    for (const auto& [key, value] : snapshotted.Snapshot())
    {
        snapshotKeys.push_back(key);
        snapshotted.Clear();
        snapshotted.Add(value + 10, 0);
    }
    EXPECT_EQ(snapshotKeys, (std::vector<int>{1, 2}));
    EXPECT_EQ(snapshotted.KeysSnapshot(), (std::vector<int>{12}));
}
