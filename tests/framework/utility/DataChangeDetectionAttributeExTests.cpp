/*
 * Drives an attribute map with 64-bit values through immediate changes, a paced change and a copy,
 * and compares what the listeners wrote into the shared journal. A listener for one key is told
 * before the whole-map listener, and the keys appear in the journal as plain integers.
 */
#include "framework/utility/DataChangeDetectionAttributeEx.h"
#include "tests/framework/utility/ChangeJournal.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace CorvaGame;
using Logic_define::role_attr_ext;

namespace CorvaTest
{
namespace
{

constexpr role_attr_ext role_exp = static_cast<role_attr_ext>(0);
constexpr role_attr_ext role_gold_deposit = static_cast<role_attr_ext>(6);

using ExListener = JournalListener<role_attr_ext, std::int64_t, std::int64_t>;

class DataChangeDetectionAttributeExTest : public PacedTest
{
};

TEST_F(DataChangeDetectionAttributeExTest, SixtyFourBitValuesDifferingInTheUpperHalfAreChanges)
{
    DataChangeDetectionAttributeEx attributes(100);
    ExListener gold{journal, "gold"};
    ExListener all{journal, "all"};
    attributes.Register(role_gold_deposit, &gold, &ExListener::OnChanged);
    attributes.Register(&all, &ExListener::OnChanged);
    const std::int64_t low = 5;
    // Equals 4294967301, whose lower 32 bits are again 5, so a comparison cut to 32 bits would
    // miss this change.
    const std::int64_t high = (std::int64_t{1} << 32) + 5;
    RunSteps(journal,
             {
                 {"first", [&] { attributes.Set(role_gold_deposit, low); }, "gold(6,0,5) all(6,0,5)"},
                 {"upper 32 bits differ", [&] { attributes.Set(role_gold_deposit, high); },
                  "gold(6,5,4294967301) all(6,5,4294967301)"},
                 {"experience: whole map only", [&] { attributes.Set(role_exp, INT64_MIN); },
                  "all(0,0,-9223372036854775808)"},
             });
    EXPECT_EQ(attributes.Get(role_gold_deposit), high);

    attributes.SetDelayed(100);
    // The last scripted step left INT64_MIN under this key, so that is the old value the tick at
    // 100 ms delivers.
    attributes.Set(role_exp, 1);
    timer.Advance(100);
    EXPECT_EQ(journal.Take(), "all(0,-9223372036854775808,1)");
    DataChangeDetectionAttributeEx copy(100);
    copy.Copy(attributes);
    EXPECT_EQ(copy.Get(role_exp), 1);
    EXPECT_EQ(DataChangeDetectionAttributeEx::equalityComparer.GetHashCode(role_gold_deposit), 6);
}

} // namespace
} // namespace CorvaTest
