// Rows registered with a row function are made when a script or C++ first reaches their class or table;
// until then only the global table exists, and whatever reaches it sees what an eager registration gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lua/LuaBinder.h"
#include "tests/platform/lua/LuaTestState.h"

using namespace Platform::Lua;

namespace
{

// The side count tells the two classes apart in results: 3 from a plain Shape, 4 from a Square.
struct Shape
{
    virtual ~Shape() = default;
    int sides = 3;
    int Sides() const { return sides; }
};
struct Square : Shape
{
    // Writes the field inherited from Shape, so a 4 read through Sides or Count shows that the
    // base's members work on a Square object.
    Square() { sides = 4; }
    std::string Name() const { return "square"; }
    // RenamedSquareRows binds this under the script name "Name", so the answer tells which
    // registration an object's class came from.
    std::string Renamed() const { return "renamed"; }
};

// Which row functions ran, in order.
std::vector<std::string> g_made;
// Backs Tools.Level. The fixture sets it to 1 for each test, but the loop over fresh states does
// not, so a value written by one case stays for the later ones.
int g_level = 1;

// Like the other row functions, it logs its name before adding rows, so g_made shows both the
// order of the runs and any second run.
void ShapeRows(LuaTableBinder& t)
{
    g_made.push_back("Shape");
    t.Function("Sides", &Shape::Sides).Property("Count", &Shape::sides);
}

void SquareRows(LuaTableBinder& t)
{
    g_made.push_back("Square");
    t.Function("Name", &Square::Name).Function("New", [] { return std::make_shared<Square>(); });
}

void RenamedSquareRows(LuaTableBinder& t)
{
    g_made.push_back("RenamedSquare");
    t.Function("Name", &Square::Renamed);
}

void ToolsRows(LuaTableBinder& t)
{
    g_made.push_back("Tools");
    t.Function("Twice", [](int value) { return value * 2; })
        .Function("Make", [] { return std::make_shared<Square>(); })
        .Property(
            "Level", [] { return g_level; }, [](int value) { g_level = value; })
        .Constant("Limit", 20);
}

// Binds Twice a second time with a factor of 3 instead of 2, which makes the winning row visible:
// Twice(4) is 12 from here and 8 from ToolsRows.
void MoreToolsRows(LuaTableBinder& t)
{
    g_made.push_back("MoreTools");
    t.Function("Twice", [](int value) { return value * 3; })
        .Function("Half", [](int value) { return value / 2; });
}

class LuaBinderDeferredTest : public ::testing::Test
{
protected:
    // Clears the log before registering, so a row function that ran during registration would be
    // left in g_made for the test to see. The binder is local and gone when the row functions run.
    LuaBinderDeferredTest()
    {
        g_made.clear();
        g_level = 1;
        LuaBinder binder(*test.state);
        binder.Class<Shape>("Shape", &ShapeRows);
        binder.Class<Square, Shape>("Geo.Square", &SquareRows);
        binder.Static("Tools", "Game.Tools", &ToolsRows);
        binder.Static("Tools", "", &MoreToolsRows);
    }

    // Runs the chunk inside a script pcall and keeps its second result, the message. A chunk that
    // succeeds and returns nothing gives "<no error>".
    std::string ErrorOf(const std::string& chunk)
    {
        return test.Eval<std::string>("select(2, pcall(function() " + chunk + " end))")
            .value_or("<no error>");
    }

    Testing::TestState test;
};

TEST_F(LuaBinderDeferredTest, NothingIsMadeUntilReachedThenOnceWithItsBaseFirst)
{
    // Asking for the type of a global must not count as reaching it, or the log checked next would
    // not be empty.
    EXPECT_EQ(test.Eval<std::string>("type(Shape) .. type(Geo.Square) .. type(Tools)"),
              "userdatauserdatatable");
    EXPECT_TRUE(g_made.empty());
    // An object C++ hands out makes its class and, before it, the base.
    test.state->SetGlobal("S", std::make_shared<Square>());
    EXPECT_EQ((std::vector<std::string>{"Shape", "Square"}), g_made);
    EXPECT_EQ(test.Eval<std::string>("S:Name() .. S:Sides() .. S.Count"), "square44");
    EXPECT_EQ(test.Eval<int>("Tools.Twice(4)"), 12); // the later rows of a table win, as they did at once
    // The factor 3 row gives 15 and Half gives 4, so 19 needs both rows of the second function.
    EXPECT_EQ(test.Eval<int>("Tools.Twice(5) + Tools.Half(8)"), 19);
    EXPECT_EQ((std::vector<std::string>{"Shape", "Square", "Tools", "MoreTools"}), g_made);
}

TEST_F(LuaBinderDeferredTest, AFirstReachSeesWhatAnEagerRegistrationGave)
{
    // Each chunk runs in a fresh state as the first thing that reaches the bindings.
    const struct
    {
        const char* chunk;
        const char* answer;
    } cases[] = {
        {"return tostring(Geo.Square.New():Name())", "square"},
        {"return tostring(Shape.Sides(Tools.Make()))", "4"},
        {"return tostring(Tools.Level + Tools.Limit)", "21"},
        {"Tools.Level = 7; return tostring(Tools.Level)", "7"},
        {"Tools.Twice = 'mine'; return Tools.Twice", "mine"},
        {"Tools.Extra = 3; return tostring(Tools.Extra)", "3"},
        // A class table is read only to scripts, before its rows are made as after.
        {"local _, e = pcall(function() Shape.Extra = 'x' end) return e .. tostring(Geo.Square.Extra)",
         "test:1: class Shape is read-onlynil"},
        {"return select(2, pcall(rawset, Geo.Square, 'New', 1)):match('table expected') .. "
         "Geo.Square.New():Name()",
         "table expectedsquare"},
        {"return tostring(Tools.Missing) .. tostring(Shape.Missing) .. tostring(Geo.Square.Missing)",
         "nilnilnil"},
    };
    // The order of the cases matters: Level + Limit expects 1 + 20 = 21 and so must come before
    // the case that writes 7 to Level.
    for (const auto& c : cases)
    {
        Testing::TestState fresh;
        g_made.clear();
        LuaBinder binder(*fresh.state);
        binder.Class<Shape>("Shape", &ShapeRows);
        binder.Class<Square, Shape>("Geo.Square", &SquareRows);
        binder.Static("Tools", "Game.Tools", &ToolsRows);
        binder.Static("Tools", "", &MoreToolsRows);
        // The chunk name "=test" is what puts "test:1:" in front of the expected read-only
        // message.
        EXPECT_EQ(fresh.state->DoStringAndReturn<std::string>(c.chunk, "=test"), c.answer) << c.chunk;
        EXPECT_TRUE(fresh.reports.empty()) << c.chunk;
    }
    // The write in the fourth case went through the property's setter into C++, although it was
    // the first thing to reach the table.
    EXPECT_EQ(g_level, 7);
}

TEST_F(LuaBinderDeferredTest, UnknownNamesAndWrongCallsFailAsBefore)
{
    EXPECT_NE(ErrorOf("Tools.Twice('a')").find("invalid arguments to method: Tools.Twice"),
              std::string::npos);
    // A name without a row reads as nil, so this error is Lua's own for calling nil, not the
    // binder's mismatch text.
    EXPECT_NE(ErrorOf("Tools.Nothing()").find("attempt to call field 'Nothing'"), std::string::npos);
    ASSERT_TRUE(test.Run("Q = Geo.Square.New()"));
    EXPECT_NE(ErrorOf("Q.Missing = 1").find("field or property 'Missing' does not exist"), std::string::npos);
    // The dot call passes no object, so the argument check refuses it and names the method with
    // its full dotted class name.
    EXPECT_NE(ErrorOf("Q.Name()").find("invalid arguments to method: Geo.Square.Name"), std::string::npos);
}

TEST_F(LuaBinderDeferredTest, ReachedFromCppByNameOrByTheListOfNames)
{
    EXPECT_EQ(test.state->CallAndReturn<int>("Tools.Half", 10), 5);
    EXPECT_TRUE(AcceptsArguments(*test.state, "Tools", "Twice", "2"));
    const auto names = ListBoundNames(*test.state);
    EXPECT_NE(
        std::find(names.begin(), names.end(), std::make_pair(std::string("Geo.Square"), std::string("Name"))),
        names.end());
    // Two classes and two sets of rows for Tools: listing the names made what was still waiting,
    // and what the earlier calls had made did not run again.
    EXPECT_EQ(g_made.size(), 4u);
}

TEST_F(LuaBinderDeferredTest, AScriptsOwnGlobalStaysWhenTheClassIsMadeLater)
{
    ASSERT_TRUE(test.Run("Shape = 'replaced'"));
    // Handing out a Square also makes its base Shape, whose global the script has already
    // overwritten; making the class must not put that global back.
    test.state->SetGlobal("S", std::make_shared<Square>());
    EXPECT_EQ(test.Eval<std::string>("Shape .. S:Sides()"), "replaced4");
}

TEST_F(LuaBinderDeferredTest, RowsAddedAtOnceComeAfterTheWaitingOnes)
{
    LuaBinder binder(*test.state);
    // No row function is given, so this row is added at once. The result is 10 + 2 = 12; if the
    // waiting rows were made afterwards, Twice(1) would be 3 and the sum 5.
    binder.Static("Tools").Function("Twice", [](int value) { return value * 10; });
    EXPECT_EQ(test.Eval<int>("Tools.Twice(1) + Tools.Half(4)"), 12);
}

// An object takes the class its own state made last: the one a second registration there made, not
// the one its objects had before, and not what another state made of the same class.
TEST_F(LuaBinderDeferredTest, ObjectsTakeTheClassTheirStateMadeLast)
{
    test.state->SetGlobal("A", std::make_shared<Square>());
    // Makes sure the first rows of the class are in use before the second registration, so the
    // change seen on B is a real replacement.
    ASSERT_EQ(test.Eval<std::string>("A:Name()"), "square");
    {
        LuaBinder binder(*test.state);
        binder.Class<Square, Shape>("Geo.Square", &RenamedSquareRows);
    }
    test.state->SetGlobal("B", std::make_shared<Square>());
    EXPECT_EQ(test.Eval<std::string>("B:Name() .. B:Sides()"), "renamed4");

    Testing::TestState other;
    {
        LuaBinder binder(*other.state);
        binder.Class<Shape>("Shape", &ShapeRows);
        binder.Class<Square, Shape>("Geo.Square", &SquareRows);
    }
    other.state->SetGlobal("C", std::make_shared<Square>());
    EXPECT_EQ(other.state->DoStringAndReturn<std::string>("return C:Name()", "=test"), "square");
    // Pushed after the other state made its own Square class; a record of the last made class
    // shared between states would answer "square" here.
    test.state->SetGlobal("D", std::make_shared<Square>());
    EXPECT_EQ(test.Eval<std::string>("D:Name()"), "renamed");
    EXPECT_TRUE(other.reports.empty());
}

} // namespace
