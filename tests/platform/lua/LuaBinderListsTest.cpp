// The binder's forms for functions whose last parameter is a list of values (Lua::Rest) and for data
// members read as properties (a data member given to Pick): what scripts pass and read, and what they
// cannot do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/lua/LuaBinder.h"
#include "tests/platform/lua/LuaTestState.h"

using namespace Platform::Lua;

namespace
{

struct Badge
{
    int level = 0;
};

struct Record
{
    uint8_t small = 200;
    std::string name = "first";
    std::shared_ptr<Badge> badge;
    int Level() const { return badge ? badge->level : -1; }
};

struct ListApi
{
    static inline std::shared_ptr<Record> record;

    static std::string Join(const std::string& separator, const std::vector<int>& values)
    {
        std::string joined;
        for (int value : values)
            joined += (joined.empty() ? "" : separator) + std::to_string(value);
        return "[" + joined + "]";
    }
    static std::string Count(int id) { return std::to_string(id) + ":bare"; }
    static std::string Count(int id, const std::vector<std::string>& values)
    {
        return std::to_string(id) + ":" + std::to_string(values.size());
    }
    static std::shared_ptr<Record> Get() { return record; }
};

// A data member given to Pick reads; a member function still picks the function.
static_assert(std::is_member_function_pointer_v<decltype(Pick<int>::Of(&Record::Level))>);
static_assert(!std::is_member_pointer_v<decltype(Pick<int>::Of(&Record::small))>);

class LuaBinderListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LuaBinder binder(*test.state);
        binder.Class<Badge>("Badge").Property("level", Pick<int>::Of(&Badge::level));
        binder.Class<Record>("Record")
            .Property("small", Pick<int>::Of(&Record::small))
            .Property("name", Pick<std::string>::Of(&Record::name))
            .Property("badge", Pick<std::shared_ptr<Badge>>::Of(&Record::badge));
        binder.Static("ListApi")
            .Function("Join", Rest(&ListApi::Join))
            .Function("Count", Pick<std::string, int>::Of(&ListApi::Count),
                      Rest(Pick<std::string, int, const std::vector<std::string>&>::Of(&ListApi::Count)))
            .Function("CountAll",
                      Rest(Pick<std::string, int, const std::vector<std::string>&>::Of(&ListApi::Count)))
            .Function<&ListApi::Get>("Get");
        ListApi::record = std::make_shared<Record>();
    }
    void TearDown() override { ListApi::record.reset(); }

    std::string Eval(const std::string& expression)
    {
        return test.Eval<std::string>(expression).value_or("<none>");
    }
    std::string ErrorOf(const std::string& chunk)
    {
        return Eval("select(2, pcall(function() " + chunk + " end))");
    }

    Testing::TestState test;
};

TEST_F(LuaBinderListsTest, TheRemainingArgumentsBecomeTheList)
{
    struct Case
    {
        const char* call;
        const char* result;
    };
    const Case cases[] = {
        {"ListApi.Join('-', 1, 2, 3)", "[1-2-3]"},
        {"ListApi.Join('-')", "[]"},
        {"ListApi.Join('', 7)", "[7]"},
        // The form without values comes first in its group and takes the bare call.
        {"ListApi.Count(4)", "4:bare"},
        {"ListApi.Count(4, 'a', 'b')", "4:2"},
        // Alone, the list form takes the bare call too, with an empty list.
        {"ListApi.CountAll(4)", "4:0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
}

TEST_F(LuaBinderListsTest, AListValueOrALeadingArgumentOfAnotherKindFitsNoForm)
{
    for (const char* call : {"ListApi.Join('-', 1, 'two')", "ListApi.Join(1, 2)", "ListApi.Join()",
                             "ListApi.Count('x', 'a')", "ListApi.CountAll()"})
    {
        const std::string name = std::string(call).substr(0, std::string(call).find('('));
        EXPECT_NE(ErrorOf(std::string("return ") + call).find("invalid arguments to method: " + name),
                  std::string::npos)
            << call;
    }
}

TEST_F(LuaBinderListsTest, DataMembersReadAsPropertiesThatScriptsCannotWrite)
{
    ListApi::record->badge = std::make_shared<Badge>();
    ListApi::record->badge->level = 9;
    EXPECT_EQ(Eval("ListApi.Get().small .. ' ' .. type(ListApi.Get().small) .. ' ' .. ListApi.Get().name .. "
                   "' ' .. ListApi.Get().badge.level"),
              "200 number first 9");
    // The live member, not a copy taken at binding time.
    ListApi::record->name = "second";
    EXPECT_EQ(Eval("ListApi.Get().name"), "second");

    EXPECT_NE(ErrorOf("ListApi.Get().name = 'third'"), "<none>");
    EXPECT_NE(ErrorOf("ListApi.Get().badge.level = 1"), "<none>");
    EXPECT_EQ(ListApi::record->name, "second");
    EXPECT_EQ(ListApi::record->badge->level, 9);
    ListApi::record->badge.reset();
    EXPECT_EQ(Eval("tostring(ListApi.Get().badge)"), "nil");
}

} // namespace
