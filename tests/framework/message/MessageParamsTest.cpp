#include "framework/message/MessageParams.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

using namespace CorvaFramework;

namespace
{

struct Labelled
{
    std::string ToString() const { return "labelled"; }
};
struct Other
{
};
enum class Shade : uint8_t
{
    Dark = 3,
};

// Types the registry does not list travel on the bus with their C++ type and the usual text forms.
TEST(MessageParamsTest, UnlistedTypesKeepTheirTypeAndText)
{
    auto labelled = std::make_shared<Labelled>();
    const Boxed object = BoxParam(labelled);
    EXPECT_EQ(DescribeParam(object), "labelled");
    EXPECT_EQ(CastParam<std::shared_ptr<Labelled>>(object), labelled);
    EXPECT_THROW(CastParam<std::shared_ptr<Other>>(object), BoxedCastError);
    EXPECT_EQ(object, BoxParam(labelled)); // the same object is the same key
    EXPECT_FALSE(object == BoxParam(std::make_shared<Labelled>()));
    EXPECT_TRUE(BoxParam(std::shared_ptr<Labelled>()).IsNull());

    const Boxed shade = BoxParam(Shade::Dark);
    EXPECT_EQ(DescribeParam(shade), "3");
    EXPECT_EQ(CastParam<Shade>(shade), Shade::Dark);
    EXPECT_EQ(ConvertParam<Shade>(shade), Shade::Dark);
    EXPECT_THROW(ConvertParam<int32_t>(shade), BoxedCastError);
    EXPECT_THROW(CastParam<Shade>(Boxed(3)), BoxedCastError);

    EXPECT_EQ(BoxParam('x'), Boxed(u'x'));
    EXPECT_EQ(DescribeParam(Boxed()), "null");
    EXPECT_THROW(ConvertParam<std::string>(object), BoxedCastError);
}

// A cleared table keeps its storage and nothing else: its old keys are gone for every reader, its texts
// and objects are let go of at once, and a new fill starts from the first key.
TEST(MessageParamsTest, AClearedTableHoldsNothingOfItsLastFill)
{
    auto labelled = std::make_shared<Labelled>();
    std::weak_ptr<Labelled> watched = labelled;
    MessageParams table;
    table.AppendIndex(0, 1);
    table.AppendIndex(1, BoxParam(labelled));
    labelled.reset(); // only the table holds it now
    table.AppendIndex(2, std::string("text"));
    table.Set(Boxed("key"), Boxed(2.5));
    table.Clear();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.begin(), table.end());
    EXPECT_EQ(table.FindIndex(0), nullptr);
    EXPECT_EQ(table.Find(Boxed("key")), nullptr);

    table.AppendIndex(0, 7);
    table.Set(Boxed(int32_t{1}), Boxed("one"));
    table.Set(Boxed(int32_t{0}), Boxed(8)); // replaces the new fill's entry
    const MessageParams copy = table;
    const MessageParams* both[] = {&table, &copy};
    for (const MessageParams* t : both)
    {
        ASSERT_EQ(t->Count(), 2u);
        EXPECT_EQ(*t->FindIndex(0), Boxed(8));
        EXPECT_EQ(t->FindIndex(1)->Get<std::string>(), "one");
        EXPECT_EQ(t->FindIndex(2), nullptr);
        EXPECT_EQ(t->Find(Boxed("key")), nullptr);
        EXPECT_EQ(std::distance(t->begin(), t->end()), 2);
    }

    MessageParams moved = std::move(table);
    EXPECT_EQ(moved.Count(), 2u);
    EXPECT_TRUE(table.Empty()); // NOLINT(bugprone-use-after-move): a table moved from is empty
    EXPECT_EQ(table.begin(), table.end());
    table.AppendIndex(0, 5);
    EXPECT_EQ(*table.FindIndex(0), Boxed(5));
}

} // namespace
