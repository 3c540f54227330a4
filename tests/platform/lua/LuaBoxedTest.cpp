/*
 * Checks how values cross between C++ and Lua in both directions, and that a ScriptValue carries a
 * script value through native code unchanged. Boxed values go in through a script function Show,
 * which renders type and content as text. Script values come out through bound static functions,
 * which park them in static members for the test to inspect. Those statics outlive a single test
 * and its Lua state, so the fixture clears Sink::received after each test and the last test
 * empties Keeper::kept by hand.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "platform/lua/LuaBinder.h"
#include "platform/lua/LuaBoxed.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/platform/lua/LuaTestState.h"

using namespace Platform::Lua;
using Platform::Runtime::Boxed;

namespace
{

// The value is neither 0 nor 1, so a 3 seen in a script or a Boxed comes from the number behind
// Calm and not from its place in the member list.
enum class Mood : int32_t
{
    Calm = 3,
};

struct Record
{
    int32_t value = 0;
};

struct Sink
{
    static inline std::vector<Boxed> received;
    // Each call replaces what the one before it left, so received holds the arguments of the
    // latest call only, in their order.
    static void Take(LuaVarargs<Boxed> values) { received = std::move(values.values); }
};

class LuaBoxedTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The types go into one shared registry rather than into a Lua state, so they are defined
        // once per process, even if the suite is set up again under gtest's repeat option.
        static std::once_flag once;
        std::call_once(
            once,
            []
            {
                Platform::Runtime::DefineEnum<Mood>("LuaTest.Mood").Member("Calm", Mood::Calm).Register();
                Platform::Runtime::DefineClass<Record>("LuaTest.Record")
                    .Field("value", &Record::value)
                    .Register();
            });
    }

    LuaBoxedTest()
    {
        // The binder is needed only while binding: the names it adds stay in the state after it
        // goes out of scope.
        LuaBinder binder(*test.state);
        binder.Class<Record>("Record").Property("Value", &Record::value);
        binder.Enum<Mood>("Mood", {{"Calm", Mood::Calm}});
        binder.Static("Sink").Function("Take", &Sink::Take);
    }

    void TearDown() override { Sink::received.clear(); }

    Testing::TestState test;
};

TEST_F(LuaBoxedTest, BoxedValuesReachScriptsAsTheirLuaForms)
{
    auto record = std::make_shared<Record>();
    record->value = 9;
    auto& registry = Platform::Runtime::TypeRegistry::Instance();
    // With Object as element type one list can hold an int and a string, which Show joins as
    // "1,two".
    auto list = std::make_shared<Platform::Runtime::BoxedList>(
        registry.ArrayOf(registry.Builtin(Platform::Runtime::TypeKind::Object)),
        std::vector<Boxed>{Boxed(1), Boxed("two")});
    // Both 64-bit cases lie outside the range a double holds exactly: 9007199254740993 is 2^53 + 1
    // and would round to 9007199254740992. They therefore arrive as userdata whose tostring gives
    // every digit, while the smaller numbers become plain Lua numbers.
    const std::pair<Boxed, const char*> cases[] = {
        {Boxed(), "nil"},
        {Boxed(true), "boolean true"},
        {Boxed(int32_t{-5}), "number -5"},
        {Boxed(uint8_t{200}), "number 200"},
        {Boxed(2.5f), "number 2.5"},
        {Boxed(std::int64_t{-9007199254740993}), "userdata -9007199254740993"},
        {Boxed(std::uint64_t{18446744073709551615ull}), "userdata 18446744073709551615"},
        {Boxed("text"), "string text"},
        {Boxed::From(Mood::Calm), "number 3"},
        {Boxed::Bytes({'h', 'i'}), "string hi"},
        {Boxed::From(record), "userdata 9"},
        {Boxed::List(list), "table 1,two"},
    };
    // The userdata branch is meant for Record, which has a Value property. For the 64-bit
    // userdata, reading v.Value has to give nil without an error, so that they fall through to
    // tostring.
    ASSERT_TRUE(test.Run("function Show(v) if v == nil then return 'nil' end "
                         "local t = type(v) "
                         "if t == 'table' then return t .. ' ' .. table.concat(v, ',') end "
                         "if t == 'userdata' and v.Value then return t .. ' ' .. v.Value end "
                         "return t .. ' ' .. tostring(v) end"));
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(test.state->CallAndReturn<std::string>("Show", value), shown) << shown;
}

TEST_F(LuaBoxedTest, ScriptValuesBecomeBoxedValues)
{
    auto record = std::make_shared<Record>();
    test.state->SetGlobal("R", record);
    ASSERT_TRUE(test.Run(
        "Sink.Take(nil, true, 4, 'x', uint64.new('18446744073709551615'), Mood.Calm, R, { 1, 'a' })"));
    const auto& got = Sink::received;
    // The indexing below needs all eight elements, so a wrong count ends the test here. The
    // leading nil counts as an argument too.
    ASSERT_EQ(got.size(), 8u);
    EXPECT_TRUE(got[0].IsNull());
    EXPECT_EQ(got[1].Get<bool>(), true);
    EXPECT_EQ(got[2].Get<double>(), 4.0);
    EXPECT_EQ(got[3].Get<std::string>(), "x");
    EXPECT_EQ(got[4].Get<std::uint64_t>(), 18446744073709551615ull);
    EXPECT_EQ(got[5].Get<int32_t>(), 3);
    // Compares the pointers, so the script must hand back the very object stored in R, not a copy
    // with equal fields.
    EXPECT_EQ(got[6].Get<std::shared_ptr<Record>>(), record);
    ASSERT_TRUE(got[7].AsList());
    // At counts from zero: index 1 is the 'a' that Lua keeps at index 2.
    EXPECT_EQ(got[7].AsList()->At(1).Get<std::string>(), "a");

    // A table that contains itself has no finite list form, so converting it must end in an error
    // and not in endless recursion.
    ASSERT_TRUE(test.Run("Cycle = {} Cycle[1] = Cycle"));
    EXPECT_FALSE(test.Run("Sink.Take(Cycle)"));
    EXPECT_FALSE(test.Run("Sink.Take(print)"));
    EXPECT_NE(test.reports.back().find("invalid arguments to method: Sink.Take"), std::string::npos)
        << test.reports.back();
}

// Keeps one script value as it was sent and gives it back.
struct Keeper
{
    static inline ScriptValue kept;
    static void Keep(const ScriptValue& value) { kept = value; }
    static ScriptValue Give() { return kept; }
    // Looks at the kept value on the native side, which tells a stored nil from one produced only
    // on the way back through Give.
    static bool IsNull() { return kept.value.IsNull(); }
};

TEST_F(LuaBoxedTest, AnyScriptValuePassesThroughNativeCodeAsItself)
{
    {
        LuaBinder binder(*test.state);
        binder.Static("Keeper")
            .Function("Keep", &Keeper::Keep)
            .Function("Give", &Keeper::Give)
            .Function("IsNull", &Keeper::IsNull);
    }
    auto record = std::make_shared<Record>();
    test.state->SetGlobal("R", record);
    ASSERT_TRUE(test.Run("F = function() return 7 end T = {page = 2, inner = {list = {1, 'a'}}} "
                         "Cycle = {} Cycle[1] = Cycle Co = coroutine.create(function() end) "
                         "Big = uint64.new('18446744073709551615')"));
    for (const char* value : {"F", "T", "T.inner", "Cycle", "R", "Co", "Big", "print", "true", "2.5", "'x'"})
    {
        SCOPED_TRACE(value);
        ASSERT_TRUE(test.Run(std::string("Keeper.Keep(") + value + ")"));
        // rawequal ignores metamethods and compares tables, functions and userdata by identity, so
        // a copied table or a new userdata around R or Big would fail here.
        EXPECT_EQ(test.Eval<bool>(std::string("rawequal(Keeper.Give(), ") + value + ")"), true);
    }
    ASSERT_TRUE(test.Run("Keeper.Keep(T)"));
    EXPECT_EQ(test.Eval<int32_t>("Keeper.Give().page"), 2);
    EXPECT_EQ(test.Eval<std::string>("Keeper.Give().inner.list[2]"), "a");
    ASSERT_TRUE(test.Run("Keeper.Keep(F)"));
    EXPECT_EQ(test.Eval<int32_t>("Keeper.Give()()"), 7);
    ASSERT_TRUE(test.Run("Keeper.Keep(nil)"));
    EXPECT_EQ(test.Eval<bool>("Keeper.IsNull() and Keeper.Give() == nil"), true);
    // A missing argument is no value at all.
    EXPECT_FALSE(test.Run("Keeper.Keep()"));

    // Once its state is gone, a held value reaches another state as nil.
    ASSERT_TRUE(test.Run("Keeper.Keep(T)"));
    // From here on the fixture has no state, and only other may run scripts.
    test.state.reset();
    Testing::TestState other;
    {
        LuaBinder binder(*other.state);
        binder.Static("Keeper").Function("Give", &Keeper::Give);
    }
    EXPECT_EQ(other.Eval<bool>("Keeper.Give() == nil"), true);
    Keeper::kept = ScriptValue();
}

} // namespace
