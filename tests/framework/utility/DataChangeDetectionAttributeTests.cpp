/*
 * Checks an attribute map with 32-bit values through a small role type that registers its own
 * handler again before it sets a value. Changes are delivered inside the Set call, first to the
 * key's handler and then to the whole-map listener, and both write into one journal. Removing,
 * copying and reading are checked for leaving that journal empty.
 */
#include "framework/utility/DataChangeDetectionAttribute.h"
#include "tests/framework/utility/ChangeJournal.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace CorvaGame;
using Logic_define::role_attr;

namespace CorvaTest
{
namespace
{

constexpr role_attr role_level = static_cast<role_attr>(0);
constexpr role_attr role_hp = static_cast<role_attr>(51);
constexpr role_attr role_attr_max = static_cast<role_attr>(500);

// What a role's attributes do: their own handler, put in place again before every Set.
struct RoleAttributes
{
    DataChangeDetectionAttribute attributes{100};
    ChangeJournal* journal;

    void OnAttr(role_attr key, std::int32_t oldValue, std::int32_t newValue)
    {
        journal->Add("attr", static_cast<int>(key), oldValue, newValue);
    }
    void Set(role_attr key, std::int32_t value)
    {
        // Unregistering first keeps one registration per key. With Register alone, the second Set
        // of a key would call the handler twice.
        attributes.UnRegister(key, this, &RoleAttributes::OnAttr);
        attributes.Register(key, this, &RoleAttributes::OnAttr);
        attributes.Set(key, value);
    }
};

TEST(DataChangeDetectionAttributeTest, EveryRealChangeCallsTheRolesHandlerOnceAtOnce)
{
    ChangeJournal journal;
    RoleAttributes role{.journal = &journal};
    JournalListener<role_attr, std::int32_t, std::int32_t> whole{journal, "all"};
    // Registered before the key handlers, yet told after them: whole-map listeners follow the
    // key's own.
    role.attributes.Register(&whole, &decltype(whole)::OnChanged);
    EXPECT_EQ(role.attributes.Get(role_hp), 0);
    // An absent key differs from a stored 0, so the first Set to 0 is reported as 0 to 0 and the
    // second is silent. Removing the key brings that state back, which is why 90 is then reported
    // from 0 again.
    RunSteps(
        journal,
        {
            {"never set, set to 0", [&] { role.Set(role_hp, 0); }, "attr(51,0,0) all(51,0,0)"},
            {"0 again", [&] { role.Set(role_hp, 0); }, ""},
            {"a change", [&] { role.Set(role_hp, 90); }, "attr(51,0,90) all(51,0,90)"},
            {"remove tells nobody", [&] { role.attributes.Remove(role_hp); }, ""},
            {"set after remove: old value 0", [&] { role.Set(role_hp, 90); }, "attr(51,0,90) all(51,0,90)"},
            {"highest id", [&] { role.Set(role_attr_max, -1); }, "attr(500,0,-1) all(500,0,-1)"},
        });
    EXPECT_EQ(role.attributes[role_attr_max], -1);
}

TEST(DataChangeDetectionAttributeTest, CopyMovesEveryValueWithoutCallingListeners)
{
    ChangeJournal journal;
    RoleAttributes from{.journal = &journal};
    RoleAttributes to{.journal = &journal};
    from.Set(role_level, 30);
    from.Set(role_hp, 500);
    to.Set(role_attr_max, 1);
    // Throws away the entries of the three Sets above, so the next Take shows what Copy alone
    // caused.
    journal.Take();
    to.attributes.Copy(from.attributes);
    EXPECT_EQ(journal.Take(), "");
    EXPECT_EQ(to.attributes.Get(role_level), 30);
    EXPECT_EQ(to.attributes.Get(role_hp), 500);
    EXPECT_FALSE(to.attributes.Has(role_attr_max));
    EXPECT_EQ(to.attributes.Key().rfind("DataChangeDetection_", 0), 0u);
}

TEST(DataChangeDetectionAttributeTest, IdsCompareAndHashAsTheirIntegers)
{
    constexpr auto comparer = DataChangeDetectionAttribute::equalityComparer;
    EXPECT_TRUE(comparer.Equals(role_hp, static_cast<role_attr>(51)));
    EXPECT_FALSE(comparer.Equals(role_hp, role_level));
    EXPECT_EQ(comparer.GetHashCode(role_attr_max), 500);
}

} // namespace
} // namespace CorvaTest
