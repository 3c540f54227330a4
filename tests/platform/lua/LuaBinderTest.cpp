/*
 * Binds a set of small C++ classes, enumerations and static functions to a Lua state and checks
 * what scripts get from them: results, out values, errors, equality and object lifetime. The
 * fixture's Bind registers everything in one place, and the tests then evaluate Lua expressions
 * and compare the returned text or number with what the C++ targets compute. Those targets answer
 * with strings that reveal which form ran and which arguments it received. Api's static members
 * carry objects, a callback and a number between C++ and the script, and are put back after each
 * test. The last test binds a single instance by itself, without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/lua/LuaBinder.h"
#include "tests/platform/lua/LuaTestState.h"

using namespace Platform::Lua;

namespace
{

// The values leave a gap, so a number such as 9 has no name and the text of an unnamed value can
// be checked.
enum class Anchor
{
    TopLeft = 0,
    Center = 4,
};
// A has the same number as Anchor::TopLeft, so only the type can keep the two apart in comparisons
// and argument checks.
enum class Other
{
    A = 0,
};

class Element
{
public:
    virtual ~Element() = default;
    virtual std::string Kind() const { return "element"; }
    int GetWidth() const { return m_Width; }
    void SetWidth(int width) { m_Width = width; }
    // Both parameters are plain references, which the binder treats as out values: the script
    // passes just the object and receives the width and the unit as two results.
    void Bounds(int& width, std::string& unit) const
    {
        width = m_Width;
        unit = "px";
    }
    // Writes all three numbers into the text, so a result such as 0x4x2 shows which parameters
    // were passed and which came from defaults.
    std::string Size(int height, int depth) const
    {
        return std::to_string(m_Width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    }
    std::string name;

private:
    int m_Width = 0;
};

// Overrides Kind, so a call through an Element pointer still tells that the object is a Button.
class Button : public Element
{
public:
    std::string Kind() const override { return "button"; }
    void Click() { ++clicks; }
    int clicks = 0;
};

// Has no virtual function, so C++ cannot find out from a PlainBase pointer that the object behind
// it is a PlainDerived. Element has virtual functions and is the opposite case.
struct PlainBase
{
    int tag = 1;
};
struct PlainDerived : PlainBase
{
};

// The functions and the state behind the script table of the same name. The static members outlive
// a single test, so the fixture's TearDown has to reset them.
struct Api
{
    static inline std::shared_ptr<Element> found;
    static inline std::function<int(int)> callback;
    static inline int level = 1;

    // Hands out the stored object for one key and a null pointer for every other key; the null
    // reaches the script as nil.
    static std::shared_ptr<Element> Find(const std::string& key) { return key == "button" ? found : nullptr; }
    static std::string DescribeNumber(int) { return "number"; }
    static std::string DescribeText(const std::string&) { return "text"; }
    static std::string DescribeElement(const std::shared_ptr<Element>&) { return "element"; }
    static std::string DescribeTwo(int, int) { return "two"; }
    // Leaves value untouched when the text is empty or holds anything but digits, so after a false
    // the script sees whatever the binder initialised the out value with.
    static bool TryParse(const std::string& text, int& value)
    {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoi(text);
        return true;
    }
    // Has no return value, so its script results are the two out values alone. It throws before
    // writing either of them when b is zero.
    static void Divide(int a, int b, int& quotient, int& remainder)
    {
        if (b == 0)
            throw LuaException("divide by zero in Divide");
        quotient = a / b;
        remainder = a % b;
    }
    // Unsigned arithmetic wraps, so the largest 64-bit value plus one gives 0; the script must see
    // the same.
    static std::uint64_t NextGuid(std::uint64_t guid) { return guid + 1; }
    static std::int64_t Negate(std::int64_t value) { return -value; }
    static Anchor Flip(Anchor anchor) { return anchor == Anchor::TopLeft ? Anchor::Center : Anchor::TopLeft; }
    // Throws a standard exception rather than a LuaException, to check that both kinds turn into
    // script errors.
    static int FailStandard() { throw std::out_of_range("index 9 out of range"); }
    // The separator goes in front of each part but the first, so an empty list gives an empty text
    // and a single part comes back unchanged.
    static std::string Join(const std::string& separator, LuaVarargs<std::string> parts)
    {
        std::string joined;
        for (size_t i = 0; i < parts.values.size(); ++i)
            joined += (i == 0 ? "" : separator) + parts.values[i];
        return joined;
    }
    // Keeps the function after the call has returned, so C++ can call into the script later, even
    // after the state has been replaced.
    static void OnDone(std::function<int(int)> function) { callback = std::move(function); }
    static std::optional<std::string> MaybeName(bool give)
    {
        return give ? std::optional<std::string>("n") : std::nullopt;
    }
    // Prints each argument it received, with "null" for a missing label, so that filled-in
    // defaults can be read off the result.
    static std::string Place(const std::string& key, int x, int y, const std::optional<std::string>& label,
                             Anchor anchor)
    {
        return key + "," + std::to_string(x) + "," + std::to_string(y) + "," + label.value_or("null") + "," +
               std::to_string(static_cast<int>(anchor));
    }
    // An out value before a defaulted parameter.
    static bool Scale(int value, int& scaled, int factor)
    {
        // The out value is written even when the function answers false: a value of 3 with factor
        // 0 gives false and 0.
        scaled = value * factor;
        return factor != 0;
    }
    // With two functions of this name, a plain &Api::Over does not say which one is meant; the
    // bindings choose by signature through Pick.
    static std::string Over(int) { return "int"; }
    static std::string Over(const std::string&) { return "text"; }
};

class LuaBinderTest : public ::testing::Test
{
protected:
    LuaBinderTest() { Bind(*test.state); }

    // Static and given the state as a parameter, so the reload test can run the same registration
    // on the state that replaces the first one.
    static void Bind(LuaState& state)
    {
        LuaBinder binder(state);
        binder.Enum<Anchor>("Anchor", {{"TopLeft", Anchor::TopLeft}, {"Center", Anchor::Center}});
        binder.Enum<Other>("Other", {{"A", Other::A}});
        binder.Class<Element>("Element")
            .Function("Kind", &Element::Kind)
            .Function("Size", Defaults(&Element::Size, 1, 2))
            .Function("Bounds", &Element::Bounds)
            .Property("Width", &Element::GetWidth, &Element::SetWidth)
            .Property("Name", &Element::name);
        // Names Element as the base, through which buttons get Kind, Width and Name without
        // listing them again. Clicks has a getter and no setter, and the getter answers -1 for a
        // null object.
        binder.Class<Button, Element>("Button")
            .Function("Click", &Button::Click)
            .Function<&Button::Click>("FixedClick")
            .Function<&Button::Kind>("FixedKind")
            .Function("New", [] { return std::make_shared<Button>(); })
            .Property("Clicks", [](const std::shared_ptr<Button>& self) { return self ? self->clicks : -1; });
        binder.Class<PlainBase>("PlainBase").Property("Tag", &PlainBase::tag);
        // Adds no members of its own, so Tag on such an object has to be found through the base.
        binder.Class<PlainDerived, PlainBase>("PlainDerived");
        // The order of the forms within one name matters, because the first that fits is called.
        // Describe lists the text form before the object form, so nil, which both could take, goes
        // to the text. Width puts the nil-guarded member first, so nil gets the fallback there
        // rather than "text".
        binder.Static("Api")
            .Function("Find", &Api::Find)
            .Function("Describe", &Api::DescribeNumber, &Api::DescribeText, &Api::DescribeElement,
                      &Api::DescribeTwo)
            .Function("TryParse", &Api::TryParse)
            .Function("Divide", &Api::Divide)
            .Function<&Api::Divide>("FixedDivide")
            .Function("NextGuid", &Api::NextGuid)
            .Function("Negate", &Api::Negate)
            .Function("Flip", &Api::Flip)
            .Function("Fail", [](const std::string& why) -> int { throw LuaException(why); })
            .Function("Byte", [](std::uint8_t value) { return static_cast<int>(value); })
            .Function("Short", [](std::int16_t value) { return static_cast<int>(value); })
            .Function("Word", [](std::uint32_t value) { return static_cast<double>(value); })
            .Function("FailStandard", &Api::FailStandard)
            .Function("Join", &Api::Join)
            .Function("OnDone", &Api::OnDone)
            .Function("MaybeName", &Api::MaybeName)
            .Function("Place", Defaults(&Api::Place, 5, std::nullopt, Anchor::Center))
            // The same function as a ladder of forms, one per count of trailing arguments left out.
            .Function(
                "PlaceLadder",
                [](const std::string& k, int x) { return Api::Place(k, x, 5, std::nullopt, Anchor::Center); },
                [](const std::string& k, int x, int y)
                { return Api::Place(k, x, y, std::nullopt, Anchor::Center); },
                [](const std::string& k, int x, int y, const std::optional<std::string>& l)
                { return Api::Place(k, x, y, l, Anchor::Center); },
                &Api::Place)
            .Function("Scale", Defaults(&Api::Scale, 2))
            .Function("DescribeOr", Defaults(&Api::DescribeTwo, 0), &Api::DescribeText)
            .Function<Pick<std::string, int>::Of(&Api::Over)>("OverInt")
            .Function("Over", Pick<std::string, const std::string&>::Of(&Api::Over),
                      Pick<std::string, int>::Of(&Api::Over))
            .Function("Width", NilGuard<int>(&Element::GetWidth), &Api::DescribeText)
            .Function("WidthOr", NilGuard<int>(&Element::GetWidth, -1))
            // A member of the base, for buttons only.
            .Function("ButtonWidth", NilGuard<int, Button>(&Element::GetWidth))
            .Function("SetWidth", NilGuard<void>(&Element::SetWidth))
            .Function("Bounds", NilGuard<void>(&Element::Bounds))
            .Function("Size", Defaults(NilGuard<std::string>(&Element::Size, "none"), 3, 3))
            .Property(
                "Level", [] { return Api::level; }, [](int value) { Api::level = value; })
            .Property("Version", [] { return std::string("1.0"); })
            .Constant("Limit", 20);
    }

    // Runs while the fixture's state still exists, since members are destroyed after TearDown. The
    // callback may hold a script function and found may hold an object, and neither should reach
    // the next test; level must be 1 again for the test that reads it first.
    void TearDown() override
    {
        Api::found.reset();
        Api::callback = nullptr;
        Api::level = 1;
    }

    template <class R> std::optional<R> Eval(const std::string& expression)
    {
        return test.Eval<R>(expression);
    }
    // The error text of a chunk that must fail in a script pcall.
    std::string ErrorOf(const std::string& chunk)
    {
        // pcall gives false and the message, and select drops the first. A chunk that succeeds
        // without returning anything yields "<no error>"; one that returns a text would have that
        // text taken for the message, so checks for the mere presence of an error use chunks
        // without a return.
        auto message = Eval<std::string>("select(2, pcall(function() " + chunk + " end))");
        return message.value_or("<no error>");
    }

    Testing::TestState test;
};

TEST_F(LuaBinderTest, OverloadsAreChosenByCountAndTypeInOrder)
{
    // Both the count and the kinds decide: one number, one text and one object each find their own
    // form, and two numbers skip all forms with one parameter.
    const std::pair<const char*, const char*> cases[] = {
        {"Api.Describe(5)", "number"}, {"Api.Describe('x')", "text"},
        {"Api.Describe(nil)", "text"}, {"Api.Describe(Button.New())", "element"},
        {"Api.Describe(1, 2)", "two"},
    };
    for (const auto& [call, form] : cases)
        EXPECT_EQ(Eval<std::string>(call), form) << call;
    // Overloads go by the strict Lua type; a one-form function takes a numeric text as the C API does.
    EXPECT_EQ(Eval<std::string>("Api.Describe('5')"), "text");
    // Here '17' is read as a number because Divide has a single form; 17 / 5 gives quotient 3 and
    // remainder 2.
    EXPECT_EQ(Eval<std::string>("(function() local q, r = Api.Divide('17', 5); return q .. ',' .. r end)()"),
              "3,2");
    EXPECT_NE(ErrorOf("Api.Divide('x', 5)").find("invalid arguments to method: Api.Divide"),
              std::string::npos);
    // Covers each way to miss: too few arguments, a kind no form takes, a right count with one
    // wrong kind, and too many.
    for (const char* bad :
         {"Api.Describe()", "Api.Describe(true)", "Api.Describe(1, 'x')", "Api.Describe(1, 2, 3)"})
        EXPECT_NE(ErrorOf(std::string("return ") + bad).find("invalid arguments to method: Api.Describe"),
                  std::string::npos)
            << bad;
}

TEST_F(LuaBinderTest, OutValuesComeBackAsExtraResults)
{
    EXPECT_EQ(Eval<std::string>("table.concat({ tostring(select(1, Api.TryParse('42'))), "
                                "tostring(select(2, Api.TryParse('42'))) }, ',')"),
              "true,42");
    // 'x4' is refused before value is written, so the second result is the 0 the out value started
    // with.
    EXPECT_EQ(Eval<std::string>(
                  "(function() local ok, v = Api.TryParse('x4'); return tostring(ok) .. ',' .. v end)()"),
              "false,0");
    EXPECT_EQ(Eval<std::string>("(function() local q, r = Api.Divide(17, 5); return q .. ',' .. r end)()"),
              "3,2");
    // A void function adds no nil in front of its out values, so the count is exactly two.
    EXPECT_EQ(Eval<int>("select('#', Api.Divide(1, 1))"), 2);
    // The out value is not an argument.
    EXPECT_NE(ErrorOf("Api.TryParse('1', 0)").find("invalid arguments to method: Api.TryParse"),
              std::string::npos);
}

TEST_F(LuaBinderTest, TrailingDefaultsTakeAnyCountFromTheRequiredOnesToAll)
{
    // Place has the defaults 5, no label and Center. One number after the key therefore gives
    // "k,1,5,null,4", and each further argument replaces the next default from the left. An
    // explicit nil counts as a passed argument and means no label.
    const std::pair<const char*, const char*> cases[] = {
        {"Api.Place('k', 1)", "k,1,5,null,4"},
        {"Api.Place('k', 1, 2)", "k,1,2,null,4"},
        {"Api.Place('k', 1, 2, 'l')", "k,1,2,l,4"},
        {"Api.Place('k', 1, 2, nil)", "k,1,2,null,4"},
        {"Api.Place('k', 1, 2, 'l', Anchor.TopLeft)", "k,1,2,l,0"},
        {"E:Size()", "0x1x2"},
        {"E:Size(4)", "0x4x2"},
        {"E:Size(4, 6)", "0x4x6"},
        {"Api.DescribeOr(1)", "two"},
        {"Api.DescribeOr(1, 2)", "two"},
        {"Api.DescribeOr('x')", "text"},
    };
    // A new Element has width 0, which is the leading 0 in the Size results.
    test.state->SetGlobal("E", std::make_shared<Element>());
    for (const auto& [call, result] : cases)
        EXPECT_EQ(Eval<std::string>(call), result) << call;
    // An out value is no argument, whether the defaulted one is passed or not.
    EXPECT_EQ(
        Eval<std::string>("(function() local ok, v = Api.Scale(3); return tostring(ok) .. ',' .. v end)()"),
        "true,6");
    // The passed 0 must win over the default of 2: 3 * 0 is 0, and the function answers false for
    // a zero factor.
    EXPECT_EQ(Eval<std::string>(
                  "(function() local ok, v = Api.Scale(3, 0); return tostring(ok) .. ',' .. v end)()"),
              "false,0");
    // Scale has three C++ parameters, but scripts may pass two at most because the middle one is
    // an out value.
    EXPECT_NE(ErrorOf("Api.Scale(1, 2, 3)").find("invalid arguments to method: Api.Scale"),
              std::string::npos);
    // Out values of a member, called on the object and, nil-guarded, on nil (the values left as made).
    ASSERT_TRUE(test.Run("E.Width = 8"));
    EXPECT_EQ(Eval<std::string>("(function() local w, u = E:Bounds(); return w .. u end)()"), "8px");
    // The member is not called on nil, so the script gets the initial out values: 0 and an empty
    // text, shown between brackets to make the emptiness visible.
    EXPECT_EQ(
        Eval<std::string>("(function() local w, u = Api.Bounds(nil); return w .. '[' .. u .. ']' end)()"),
        "0[]");
    // The guarded form gives the same two results for a real object, with none added for the void
    // return.
    EXPECT_EQ(Eval<int>("select('#', Api.Bounds(E))"), 2);
}

TEST_F(LuaBinderTest, ADefaultedFormAnswersWhatTheLadderOfFormsItReplacesAnswers)
{
    // Results and errors alike, the name aside: counts, the strict kinds of an overload, nil for a text.
    for (const std::string args : {"'k', 1", "'k', 1, 2", "'k', 1, 2, 'l'", "'k', 1, 2, 'l', Anchor.TopLeft",
                                   "'k'", "", "'k', 1, 2, 'l', Anchor.TopLeft, 9", "'k', '1'", "'k', 1, '2'",
                                   "'k', 1, 2, 3", "'k', 1, 2, nil, 4", "1, 1"})
    {
        // Calls the named function under pcall and returns the success flag and the result or
        // message as one text, so that successes and failures are compared in the same way.
        auto run = [&](const std::string& name)
        {
            std::string result =
                test.state
                    ->DoStringAndReturn<std::string>("local ok, r = pcall(Api." + name + ", " + args +
                                                         ") return tostring(ok) .. ',' .. tostring(r)",
                                                     "=test")
                    .value_or("<none>");
            // A mismatch message contains the name of the called function, which differs between
            // the two. Both names are replaced by Api.NAME, so any difference that remains is one
            // of behaviour.
            const std::string qualified = "Api." + name;
            if (size_t at = result.find(qualified); at != std::string::npos)
                result.replace(at, qualified.size(), "Api.NAME");
            return result;
        };
        EXPECT_EQ(run("Place"), run("PlaceLadder")) << args;
    }
}

TEST_F(LuaBinderTest, NilGuardedMembersDoNothingOnNilAndAnswerTheirFallback)
{
    auto element = std::make_shared<Element>();
    test.state->SetGlobal("E", element);
    // The second call has nil for its object and must leave the first one's width alone, so 12
    // remains and not 99.
    ASSERT_TRUE(test.Run("Api.SetWidth(E, 12); Api.SetWidth(nil, 99)"));
    EXPECT_EQ(element->GetWidth(), 12);
    // Width has no fallback given and answers 0 on nil, while WidthOr answers its own -1. Size
    // combines both helpers: 12x3x3 takes two defaults for a real object, and nil answers "none"
    // however many of the defaults are passed.
    const std::pair<const char*, const char*> cases[] = {
        {"tostring(Api.Width(E))", "12"},
        {"tostring(Api.Width(nil))", "0"},
        {"tostring(Api.WidthOr(nil))", "-1"},
        {"Api.Size(E)", "12x3x3"},
        {"Api.Size(nil)", "none"},
        {"Api.Size(nil, 1)", "none"},
        // The next form of the group still takes what is no object.
        {"Api.Width('x')", "text"},
        {"tostring(select('#', Api.SetWidth(nil, 1)))", "0"},
    };
    for (const auto& [call, result] : cases)
        EXPECT_EQ(Eval<std::string>(call), result) << call;
    test.state->SetGlobal("B", std::make_shared<Button>());
    // A new button has width 0 and the nil fallback is 0, so the sum is 0; what matters is that
    // both calls are accepted.
    EXPECT_EQ(Eval<int>("Api.ButtonWidth(B) + Api.ButtonWidth(nil)"), 0);
    // The guard lets nil stand in for the object and nothing else: numbers, tables and objects of
    // a class that is not a Button are refused, and the count and kinds of the other arguments are
    // still checked.
    for (const char* bad : {"Api.WidthOr(5)", "Api.WidthOr(Api)", "Api.SetWidth(nil)", "Api.SetWidth(E, 'x')",
                            "Api.ButtonWidth(E)"})
        EXPECT_NE(ErrorOf(bad).find("invalid arguments to method: Api."), std::string::npos) << bad;
}

TEST_F(LuaBinderTest, PickNamesOneFunctionOfAnOverloadSet)
{
    EXPECT_EQ(Eval<std::string>("Api.OverInt(1)"), "int");
    // Over lists the text form first, yet 1 reaches the int form, because a number does not pass
    // as a text where there are several forms.
    EXPECT_EQ(Eval<std::string>("Api.Over(1) .. Api.Over('x')"), "inttext");
    // Checked by the compiler: Pick gives back the very member pointer that was named, so it can
    // also serve as a template argument.
    static_assert(Pick<int>::Of(&Element::GetWidth) == &Element::GetWidth);
    static_assert(Pick<void, int>::Of(&Element::SetWidth) == &Element::SetWidth);
    // The result is checked against the description: a convertible one passes.
    static_assert(Pick<std::optional<std::string>, int>::Of(&Api::Over) != nullptr);
}

TEST_F(LuaBinderTest, ArgumentsAreProbedAgainstEveryFormWithoutACall)
{
    // The arguments are Lua source text, so the probe has to evaluate them before it compares them
    // with the forms. An unknown function name and a text that does not parse both give false
    // rather than an error.
    const struct
    {
        std::string name, arguments;
        bool accepted;
    } cases[] = {
        {"Describe", "1", true},     {"Describe", "'a'", true},      {"Describe", "1, 2", true},
        {"Describe", "true", false}, {"Describe", "1, 2, 3", false}, {"Place", "'k', 1", true},
        {"Place", "'k'", false},     {"Find", "'x'", true},          {"Missing", "1", false},
        {"Describe", "1 +", false}, // an argument list that does not parse
        {"Fail", "'why'", true},    // it would raise if it were called
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(AcceptsArguments(*test.state, "Api", c.name, c.arguments), c.accepted)
            << c.name << "(" << c.arguments << ")";
    }
    EXPECT_FALSE(AcceptsArguments(*test.state, "NoSuchTable", "Describe", "1"));
}

TEST_F(LuaBinderTest, TheBoundNamesOfAStateListEveryOwnerAndItsOwnNames)
{
    // A second registration under a table's name adds to that table.
    LuaBinder(*test.state)
        .Static("Api")
        .Function("Later", [] { return 1; })
        .Function("IntToEnum", [] { return 2; });
    // Later gives 1 and the joined text "a" has length 1. The sum of 2 needs the new function and
    // an old one in the same table, so the second registration did not replace the first.
    EXPECT_EQ(Eval<int>("Api.Later() + #Api.Join(',', 'a')"), 2);

    auto listed = ListBoundNames(*test.state);
    // A set drops repeated pairs, so equal sizes mean that no name was listed twice.
    std::set<std::pair<std::string, std::string>> names(listed.begin(), listed.end());
    EXPECT_EQ(names.size(), listed.size()) << "a name is listed twice";
    for (const auto& name : std::vector<std::pair<std::string, std::string>>{{"Api", ""},
                                                                             {"Api", "Find"},
                                                                             {"Api", "Later"},
                                                                             {"Api", "Level"},
                                                                             {"Api", "Version"},
                                                                             {"Api", "Limit"},
                                                                             {"Element", ""},
                                                                             {"Element", "Kind"},
                                                                             {"Element", "Width"},
                                                                             {"Element", "Name"},
                                                                             {"Button", "Click"},
                                                                             {"Button", "Clicks"},
                                                                             {"Anchor", ""},
                                                                             {"Anchor", "Center"},
                                                                             {"Other", "A"},
                                                                             {"PlainDerived", ""},
                                                                             {"Api", "IntToEnum"}})
        EXPECT_TRUE(names.count(name)) << name.first << "." << name.second;
    // Inherited members belong to the base only; an enumeration's IntToEnum is the binder's own, a
    // table's function of that name is not.
    EXPECT_FALSE(names.count({"Button", "Kind"}));
    EXPECT_FALSE(names.count({"Anchor", "IntToEnum"}));
    // Other has a single value; were the binder's own IntToEnum listed for it, the count would
    // rise above two.
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const auto& n) { return n.first == "Other"; }),
              2);
}

TEST_F(LuaBinderTest, SixtyFourBitValuesAreUserdataWithArithmetic)
{
    // Large values are written as texts because a double cannot hold each of them:
    // 9007199254740993 is 2^53 + 1, the first whole number that it loses. Arithmetic follows C++
    // rather than Lua: -7 / 2 is -3 and -7 % 2 is -1, where Lua's own % would give 1. Halving the
    // largest uint64 and comparing it with 1 give these answers only if the value is treated as
    // unsigned.
    const std::pair<const char*, const char*> cases[] = {
        {"tostring(Api.NextGuid(uint64.new('18446744073709551614')))", "18446744073709551615"},
        {"tostring(Api.NextGuid(uint64.new('18446744073709551615')))", "0"},
        {"tostring(Api.NextGuid(41))", "42"},
        {"tostring(Api.NextGuid(uint64.new('9007199254740993')))", "9007199254740994"},
        {"type(Api.NextGuid(1))", "userdata"},
        {"tostring(Api.Negate(int64.new('9223372036854775807')))", "-9223372036854775807"},
        {"tostring(int64.new('-9223372036854775808') - 1)", "9223372036854775807"},
        {"tostring(int64.new(7) * 6 + 1 - 1)", "42"},
        {"tostring(int64.new(-7) / 2) .. ',' .. tostring(int64.new(-7) % 2)", "-3,-1"},
        {"tostring(uint64.new('18446744073709551615') / 2)", "9223372036854775807"},
        {"tostring(-int64.new(5))", "-5"},
        {"'id:' .. uint64.new(12)", "id:12"},
        {"tostring(int64.new(1) < int64.new(2)) .. tostring(int64.new(2) <= int64.new(2))", "truetrue"},
        {"tostring(int64.new(-1) < int64.new(0)) .. tostring(uint64.new(1) < "
         "uint64.new('18446744073709551615'))",
         "truetrue"},
        {"tostring(uint64.new(5) == Api.NextGuid(4)) .. tostring(uint64.new(5) == uint64.new(6))",
         "truefalse"},
        {"tostring(uint64.new(5):tonumber() + 1)", "6"},
    };
    for (const auto& [expression, text] : cases)
        EXPECT_EQ(Eval<std::string>(expression), text) << expression;
    // Dividing by zero must be caught before the C++ division, where it is undefined, and raised
    // as an ordinary script error.
    EXPECT_NE(ErrorOf("return int64.new(1) / 0").find("divide by zero"), std::string::npos);
    EXPECT_NE(ErrorOf("return int64.new('12x')").find("is not a int64"), std::string::npos);
    EXPECT_NE(ErrorOf("return Api.NextGuid(1e300)").find("number out of range"), std::string::npos);
    // A text has to go through uint64.new first; a 64-bit parameter does not take it directly,
    // unlike the numeric text accepted by Divide.
    EXPECT_NE(ErrorOf("return Api.NextGuid('5')").find("invalid arguments"), std::string::npos);
    // C++ reads the exact value back.
    EXPECT_EQ(Eval<std::uint64_t>("uint64.new('18446744073709551615')"), 18446744073709551615ull);
    // The lowest int64 needs all 64 bits, so a detour through a double or an unsigned type that
    // changed the value would show at this end of the range.
    EXPECT_EQ(Eval<std::int64_t>("int64.new('-9223372036854775808')"), INT64_MIN);
}

// A number inside the parameter's range is taken (fractions cut off); one outside is refused, not wrapped.
TEST_F(LuaBinderTest, SmallIntegerParametersRefuseNumbersOutsideTheirRange)
{
    // Both ends of the ranges are taken exactly, and 7.9 is cut to 7 rather than rounded to 8.
    const std::pair<const char*, double> taken[] = {
        {"Api.Byte(255)", 255},        {"Api.Byte(0)", 0},          {"Api.Byte(7.9)", 7},
        {"Api.Short(-32768)", -32768}, {"Api.Short(32767)", 32767}, {"Api.Word(4294967295)", 4294967295.0},
    };
    for (const auto& [expression, value] : taken)
        EXPECT_EQ(Eval<double>(expression), value) << expression;
    // Mostly the first number past each end. Wrapping would hide the mistake: 300 would reach an
    // 8-bit parameter as 300 - 256 = 44.
    for (const char* call :
         {"return Api.Byte(256)", "return Api.Byte(300)", "return Api.Byte(-1)", "return Api.Short(32768)",
          "return Api.Short(-32769)", "return Api.Word(4294967296)", "return Api.Word(-1)"})
        EXPECT_NE(ErrorOf(call).find("number out of range"), std::string::npos) << call;
}

TEST_F(LuaBinderTest, EnumerationsAreTypedValuesThatCompareWithEquals)
{
    EXPECT_EQ(Eval<bool>("Api.Flip(Anchor.TopLeft) == Anchor.Center"), true);
    EXPECT_EQ(Eval<bool>("Api.Flip(Anchor.Center) == Anchor.Center"), false);
    // rawequal skips the __eq metamethod, so the value pushed by C++ and the one in the Anchor
    // table must be the same userdata, not two equal ones.
    EXPECT_EQ(Eval<bool>("rawequal(Api.Flip(Anchor.TopLeft), Anchor.Center)"), true);
    EXPECT_EQ(Eval<bool>("Anchor.IntToEnum(4) == Anchor.Center"), true);
    EXPECT_EQ(Eval<std::string>("tostring(Anchor.Center) .. ',' .. Anchor.Center:ToInt()"), "Center,4");
    // IntToEnum takes a number that has no name in the enumeration, and the text of such a value
    // is the number itself.
    EXPECT_EQ(Eval<std::string>("tostring(Anchor.IntToEnum(9))"), "9");
    EXPECT_EQ(Eval<Anchor>("Anchor.Center"), Anchor::Center);
    // Both are 0 underneath; the comparison must also look at which enumeration they belong to.
    EXPECT_EQ(Eval<bool>("Other.A == Anchor.TopLeft"), false);
    // A bare number is refused even though 0 is TopLeft's value, and so are a value of another
    // enumeration and nil.
    for (const char* bad : {"Api.Flip(0)", "Api.Flip(Other.A)", "Api.Flip(nil)"})
        EXPECT_NE(ErrorOf(std::string("return ") + bad).find("invalid arguments to method: Api.Flip"),
                  std::string::npos)
            << bad;
}

TEST_F(LuaBinderTest, ObjectsAreSharedWithTheirClassAndBases)
{
    auto button = std::make_shared<Button>();
    button->SetWidth(30);
    Api::found = button;
    ASSERT_TRUE(
        test.Run("B = Api.Find('button'); B.Width = B.Width + 12; B.Name = 'ok'; B:Click(); B:Click()"));
    // The script read 30 through the getter, added 12 and wrote 42 through the setter, on the same
    // object C++ holds.
    EXPECT_EQ(button->GetWidth(), 42);
    EXPECT_EQ(button->name, "ok");
    EXPECT_EQ(button->clicks, 2);
    // Pushed as its base class, the object still shows its own class.
    EXPECT_EQ(Eval<std::string>("B:Kind() .. ',' .. B.Clicks"), "button,2");
    // Find pushes the object again, and the result must equal the value stored earlier.
    EXPECT_EQ(Eval<bool>("Api.Find('button') == B"), true);
    // The same object seen as two classes is still equal.
    auto plain = std::make_shared<PlainDerived>();
    // Cast on purpose: the same object goes out once as its base and once as its own class, and
    // the two must still compare equal. Tag then comes from the base's registration.
    test.state->SetGlobal("AsBase", std::static_pointer_cast<PlainBase>(plain));
    test.state->SetGlobal("AsDerived", plain);
    EXPECT_EQ(Eval<std::string>("tostring(AsBase == AsDerived) .. AsDerived.Tag"), "true1");
    EXPECT_EQ(Eval<bool>("Button.New() ~= B"), true);
    EXPECT_EQ(Eval<bool>("Api.Find('none') == nil"), true);
    EXPECT_EQ(Eval<bool>("Api.MaybeName(false) == nil and Api.MaybeName(true) == 'n'"), true);
    // Reading the object back gives a pointer to the original Button, not to a copy.
    EXPECT_EQ(Eval<std::shared_ptr<Element>>("B"), button);

    EXPECT_NE(ErrorOf("B.Missing = 1").find("field or property 'Missing' does not exist"), std::string::npos);
    EXPECT_NE(ErrorOf("B.Click()").find("invalid arguments to method: Button.Click"), std::string::npos);
    // A null object arrives as nil, and the argument check turns it away before Click could run on
    // it.
    EXPECT_NE(ErrorOf("local e = Api.Find('none'); return Button.Click(e)").find("invalid arguments"),
              std::string::npos);
    // Reading an unknown name gives nil, while writing one raises an error as checked above.
    EXPECT_EQ(Eval<bool>("B.Missing == nil"), true);
    // Enumeration values and 64-bit integers are userdata of an object's size: none passes for an
    // object, not even to the collector of the object's class (scripts cannot reach it; C++ can).
    lua_State* L = test.state->L();
    for (const char* other : {"Anchor.Center", "int64.new(5)"})
    {
        // First the script's way in: a userdata that is not an object must fail the check of the
        // self argument.
        EXPECT_NE(ErrorOf(std::string("return Button.Click(") + other + ")").find("invalid arguments"),
                  std::string::npos)
            << other;
        // Overwrites the global of the Other enumeration in this state, so nothing further down in
        // this test may use Other.A.
        ASSERT_TRUE(test.Run(std::string("Other = ") + other)) << other;
        lua_getglobal(L, "B");
        // The C API reads the metafield directly and so gets past the protection that hides the
        // metatable from scripts. The collector function is left on top of the stack, ready to be
        // called.
        ASSERT_NE(luaL_getmetafield(L, -1, "__gc"), 0);
        lua_getglobal(L, "Other");
        // Calls the Button class's collector with the foreign userdata as its one argument. It
        // must return without an error and leave the value alone.
        EXPECT_EQ(lua_pcall(L, 1, 0, 0), 0) << other;
        // B is still on the stack below the finished call; emptying it gives the next round a
        // fresh start.
        lua_settop(L, 0);
    }
    // Scripts share one userdata for Anchor.Center, so damage done by the collector call above
    // would show here.
    EXPECT_EQ(Eval<std::string>("tostring(Anchor.Center) .. ',' .. tostring(int64.new(5) + 1)"), "Center,6");
    EXPECT_EQ(Eval<std::string>("tostring(B):match('^%a+')"), "Button");

    // Members named at compile time: the same object check, the same mismatch text.
    ASSERT_TRUE(test.Run("B:FixedClick()"));
    EXPECT_EQ(button->clicks, 3);
    EXPECT_EQ(Eval<std::string>("B:FixedKind()"), "button");
    EXPECT_NE(ErrorOf("B.FixedClick()").find("invalid arguments to method: Button.FixedClick"),
              std::string::npos);
    // The form named at compile time must refuse a null object too, rather than call the member on
    // it.
    EXPECT_NE(ErrorOf("B.FixedKind(Api.Find('none'))").find("invalid arguments"), std::string::npos);

    // The script keeps the object alive after C++ lets it go, and frees it when collected.
    std::weak_ptr<Button> watch = button;
    // found holds a second reference to the button; both it and the local one must go before the
    // script is the sole owner.
    Api::found.reset();
    button.reset();
    EXPECT_FALSE(watch.expired());
    ASSERT_TRUE(test.Run("B = nil"));
    // Clearing the global just makes the object unreachable. Its C++ reference is released when
    // the collector runs, so the collection has to be forced before the pointer is checked.
    test.state->Collect();
    EXPECT_TRUE(watch.expired());
}

// Every script of a state reads an object's members through the same tables (its class's metatable,
// functions, getters and setters, and its bases'): no script can change them for the others, neither
// through the object's metatable nor through the class's global, not even with rawset.
TEST_F(LuaBinderTest, NoScriptCanChangeTheTablesEveryObjectOfAClassReadsThrough)
{
    // A fixed width and no clicks give the text below known numbers to show.
    auto button = std::make_shared<Button>();
    button->SetWidth(30);
    Api::found = button;
    ASSERT_TRUE(test.Run("B = Api.Find('button') Planted = function() return 'planted' end"));
    // Reads once through each kind of shared table: a base method, a getter with a setter, a
    // getter alone, a class function, enumeration names and methods, 64-bit arithmetic and a
    // static property. A planted function in any of them would change this text.
    const std::string shown =
        "B:Kind() .. B.Width .. B.Clicks .. Button.New():Kind() .. tostring(Anchor.Center) .. "
        "Anchor.Center:ToInt() .. tostring(int64.new(1) + 1) .. Api.Version";
    const std::string before = Eval<std::string>(shown).value_or("?");
    // In order: "button", width 30, 0 clicks, "button", "Center", 4, 1 + 1 = 2 and version "1.0".
    ASSERT_EQ(before, "button300buttonCenter421.0");
    for (const char* write : {
             "rawset(getmetatable(B).__getters, 'Width', Planted)",
             "getmetatable(B).__getters.Width = Planted",
             "rawset(getmetatable(B).__members, 'Kind', Planted)",
             "rawset(getmetatable(B).__setters, 'Width', Planted)",
             "rawset(getmetatable(B), '__index', Planted)",
             "setmetatable(B, {})",
             "rawset(Button, 'Kind', Planted)",
             "rawset(Element, 'Kind', Planted)",
             "Button.Kind = Planted",
             "Element.Kind = Planted",
             "Button.Extra = 1",
             "setmetatable(Button, {})",
             "rawset(getmetatable(Button).__index, 'Kind', Planted)",
             "rawset(getmetatable(Anchor.Center).__index, 'ToInt', Planted)",
             "rawset(getmetatable(Anchor.Center).__names, 4, 'Planted')",
             "rawset(getmetatable(Anchor.Center).__values, 4, 'Planted')",
             "rawset(getmetatable(int64.new(1)), '__add', Planted)",
             "rawset(getmetatable(Api).__getters, 'Version', Planted)",
             "setmetatable(Api, nil)",
         })
    {
        // Each write has to raise, not just be ignored. Where the script goes through getmetatable
        // it gets a text instead of the table, so the field read from it is nil and the write
        // fails. The class globals are no plain tables, so rawset refuses them as well.
        EXPECT_NE(ErrorOf(write), "<no error>") << write;
    }
    // Evaluated again, because a write could raise an error and still have changed something
    // first.
    EXPECT_EQ(Eval<std::string>(shown), before);
    EXPECT_NE(ErrorOf("Button.Kind = Planted").find("class Button is read-only"), std::string::npos);
    // What getmetatable answers for each of them: a text.
    EXPECT_EQ(Eval<std::string>("getmetatable(B) .. getmetatable(Button) .. getmetatable(Anchor.Center) .. "
                                "getmetatable(int64.new(1)) .. getmetatable(Api)"),
              "protectedprotectedprotectedprotectedprotected");
    // The class's global still reads its functions, its bases' and its constants, and C++ finds them by name.
    EXPECT_EQ(Eval<std::string>("Button.Kind(B) .. Element.Kind(B) .. tostring(Button.Missing)"),
              "buttonbuttonnil");
    // C++ finds the function through the dotted name, and the virtual call still answers for the
    // Button behind the Element function.
    EXPECT_EQ(test.state->CallAndReturn<std::string>("Element.Kind", button), "button");
    // Properties are still written through their setters; the object's own writes stay refused.
    ASSERT_TRUE(test.Run("B.Width = 12"));
    EXPECT_EQ(button->GetWidth(), 12);
    EXPECT_NE(ErrorOf("B.Missing = 1").find("does not exist"), std::string::npos);
}

TEST_F(LuaBinderTest, StaticPropertiesAndConstants)
{
    EXPECT_EQ(Eval<int>("Api.Level"), 1);
    ASSERT_TRUE(test.Run("Api.Level = 5"));
    EXPECT_EQ(Api::level, 5);
    EXPECT_EQ(Eval<std::string>("Api.Version .. ',' .. Api.Limit"), "1.0,20");
    // A static table accepts new fields from scripts, unlike the global of a class, which is
    // read-only.
    ASSERT_TRUE(test.Run("Api.Extra = 3"));
    EXPECT_EQ(Eval<int>("Api.Extra"), 3);
}

TEST_F(LuaBinderTest, TrailingValueListsTakeTheRemainingArguments)
{
    EXPECT_EQ(Eval<std::string>("Api.Join(',', 'a', 'b', 'c')"), "a,b,c");
    EXPECT_EQ(Eval<std::string>("Api.Join(',')"), "");
    // One value of the wrong kind in the list fails the whole call; the good values before it are
    // not passed on alone.
    EXPECT_NE(ErrorOf("return Api.Join(',', 'a', {})").find("invalid arguments"), std::string::npos);
}

TEST_F(LuaBinderTest, ExceptionsBecomeLuaErrorsKeepingTheirText)
{
    EXPECT_NE(ErrorOf("Api.Fail('no such role 12')").find("no such role 12"), std::string::npos);
    EXPECT_NE(ErrorOf("Api.FailStandard()").find("index 9 out of range"), std::string::npos);
    // The message of a LuaException gets the script position in front, here the chunk name and
    // line of the calling code.
    EXPECT_NE(ErrorOf("Api.Divide(1, 0)").find("test:1: divide by zero in Divide"), std::string::npos)
        << ErrorOf("Api.Divide(1, 0)");
    // From C++, the error is reported with its traceback and the caller goes on.
    ASSERT_TRUE(test.Run("function CallsFail() Api.Fail('deliberate') end"));
    EXPECT_FALSE(test.state->Call("CallsFail"));
    // An assertion that stops the test, because the checks below read the last report and need one
    // to exist.
    ASSERT_FALSE(test.reports.empty());
    EXPECT_NE(test.reports.back().find("deliberate"), std::string::npos);
    EXPECT_NE(test.reports.back().find("stack traceback:"), std::string::npos);
    // The failed call must leave nothing on the Lua stack, or repeated failures would make it
    // grow.
    EXPECT_EQ(lua_gettop(test.state->L()), 0);
}

TEST_F(LuaBinderTest, DelegatesFromLuaFunctionsGoInertAfterAReload)
{
    ASSERT_TRUE(test.Run("Seen = 0; Api.OnDone(function(n) Seen = Seen + n; return Seen * 10 end)"));
    ASSERT_TRUE(Api::callback);
    // The delegate runs the Lua function from C++: Seen goes from 0 to 4 and 4 * 10 comes back.
    // Seen is then read from the script to show that the call took place in this state.
    EXPECT_EQ(Api::callback(4), 40);
    EXPECT_EQ(Eval<int>("Seen"), 4);

    // A Lua error inside the delegate is reported; the delegate answers the default.
    ASSERT_TRUE(test.Run("Api.OnDone(function(n) error('inside delegate') end)"));
    // The Lua error does not reach the C++ caller as an exception; the caller gets 0, the default
    // of the int result, and the text goes to the reports.
    EXPECT_EQ(Api::callback(1), 0);
    EXPECT_NE(test.reports.back().find("inside delegate"), std::string::npos);

    ASSERT_TRUE(test.Run("Api.OnDone(function(n) return n + 1 end)"));
    // The copy outlives the state its function was made in, while Api::callback is given a new
    // function further down.
    auto old = Api::callback;
    // The order matters: the old state is closed first, then replaced, then the new one is
    // attached to the test helper and given its bindings, because the Run below needs all of that.
    test.state->Dispose();
    test.state = std::make_unique<LuaState>();
    test.Attach(*test.state);
    Bind(*test.state);
    // A live function would answer 2; the 0 shows that the delegate no longer calls into the
    // closed state.
    EXPECT_EQ(old(1), 0);
    ASSERT_TRUE(test.Run("Api.OnDone(function(n) return n + 2 end)"));
    EXPECT_EQ(Api::callback(1), 3);
    // Asked again now that a new state has a delegate of its own: the old one stays inert and is
    // not carried over to the new function.
    EXPECT_EQ(old(1), 0);
}

TEST_F(LuaBinderTest, ObjectsOfClassesAStateDoesNotKnowShowTheirDeclaredClass)
{
    // A state of its own without the fixture's Bind, so Button is unknown to it.
    LuaState other;
    LuaBinder(other).Class<Element>("Element").Function("Kind", &Element::Kind);
    other.SetGlobal("E", std::static_pointer_cast<Element>(std::make_shared<Button>()));
    // Kind is virtual in C++ and still answers "button", but Click belongs to the unregistered
    // class and reads as nil.
    EXPECT_EQ(other.DoStringAndReturn<std::string>("return E:Kind() .. tostring(E.Click)", "t"), "buttonnil");
}

TEST_F(LuaBinderTest, UnregisteredTypesFailAsScriptErrors)
{
    struct Stray
    {
    };
    LuaBinder binder(*test.state);
    // Registering a function with an unknown result type works; the error comes when the script
    // calls it and the object has to be pushed.
    binder.Static("Loose").Function("Get", [] { return std::make_shared<Stray>(); });
    EXPECT_NE(ErrorOf("return Loose.Get()").find("is not registered"), std::string::npos);
    // The push failed halfway through a call, and the stack must be empty all the same.
    EXPECT_EQ(lua_gettop(test.state->L()), 0);
}

} // namespace

namespace
{

TEST_F(LuaBinderTest, AFunctionNamedAtCompileTimeBehavesLikeItsRunTimeForm)
{
    // Results, out values, conversions, mismatches and exceptions: the same text, the name aside.
    for (const std::string call : {", 17, 5", ", '17', 5", ", 1, 0", ", 'x', 5", ", 1", ", 1, 2, 3", ""})
    {
        // Each call text brings its own leading comma, so the empty one becomes pcall(Api.Name)
        // without arguments. Both results are printed, and the second shows as nil when there is
        // just an error message.
        const std::string chunk = "local ok, q, r = pcall(Api.%s" + call +
                                  ") return tostring(ok) .. ',' .. "
                                  "tostring(q) .. ',' .. tostring(r)";
        auto run = [&](const std::string& name)
        {
            std::string text = chunk;
            text.replace(text.find("%s"), 2, name);
            std::string result = test.state->DoStringAndReturn<std::string>(text, "=test").value_or("<none>");
            const std::string qualified = "Api." + name;
            // Replaces each occurrence of the name, not just the first. The loop ends because
            // Api.NAME contains neither of the two names.
            for (size_t at = result.find(qualified); at != std::string::npos; at = result.find(qualified))
                result.replace(at, qualified.size(), "Api.NAME");
            return result;
        };
        EXPECT_EQ(run("FixedDivide"), run("Divide")) << call;
    }
    EXPECT_EQ(
        Eval<std::string>("(function() local q, r = Api.FixedDivide(17, 5); return q .. ',' .. r end)()"),
        "3,2");
    EXPECT_NE(ErrorOf("Api.FixedDivide(1)").find("invalid arguments to method: Api.FixedDivide"),
              std::string::npos);
}

// A single instance, as the feature managers are.
class Store
{
public:
    // The instance is created on the first call and lives until the program ends, so its total and
    // limit are kept between calls and do not depend on a Lua state.
    static Store& Instance()
    {
        static Store store;
        return store;
    }
    int Add(int amount) { return total += amount; }
    int Total() const { return total; }
    int m_Limit = 3;

private:
    int total = 0;
};

TEST(LuaBinderInstance, AnInstancesOperationsAndDataMembersAreBoundWithoutForwarders)
{
    Testing::TestState test;
    // The instance is named in the template arguments, so scripts call these functions with a dot
    // and pass no object. A data member gets one function to read it and one to write it.
    LuaBinder(*test.state)
        .Static("Store")
        .Function<&OnInstance<&Store::Instance, &Store::Add>::Call>("Add")
        .Function("Total", &OnInstance<&Store::Instance, &Store::Total>::Call)
        .Function<&InstanceMember<&Store::Instance, &Store::m_Limit>::Get>("GetLimit")
        .Function<&InstanceMember<&Store::Instance, &Store::m_Limit>::Set>("SetLimit");
    // The total starts at 0 and is kept by the one instance: 2, then 2 + 5 = 7. The C++ check that
    // follows reads the same object.
    EXPECT_EQ(test.Eval<int>("(function() Store.Add(2); return Store.Add(5) end)()"), 7);
    EXPECT_EQ(Store::Instance().Total(), 7);
    EXPECT_EQ(test.Eval<int>("Store.Total()"), 7);
    EXPECT_EQ(test.Eval<int>("(function() Store.SetLimit(9); return Store.GetLimit() end)()"), 9);
    EXPECT_EQ(Store::Instance().m_Limit, 9);
    // Holds the first result of pcall, its success flag; false means that the text was refused as
    // an amount.
    auto failed = test.Eval<bool>("pcall(Store.Add, 'x')");
    EXPECT_EQ(failed, false);
}

} // namespace
