#include "framework/message/MessageParams.h"

#include <gtest/gtest.h>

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

} // namespace
