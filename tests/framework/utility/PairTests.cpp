/*
 * Pins the text that the Pair records print: the members in order, joined by commas without
 * spaces, each in a form that depends on its type. A class with a ToString member and an enum with
 * a free ToString both print through that function. A second test checks that records built
 * without arguments hold zero, false or empty members.
 */
#include "framework/utility/Pair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using namespace CorvaFramework;

namespace
{

struct Tile
{
    int x = 0;
    int z = 0;
    std::string ToString() const { return "(" + std::to_string(x) + "," + std::to_string(z) + ")"; }
};

enum class Kind
{
    Config,
    Lua
};

// Declared after the header, so a template there can find it only through argument-dependent
// lookup. It must stay in the same namespace as Kind.
std::string ToString(Kind kind)
{
    return kind == Kind::Config ? "Config" : "Lua";
}

} // namespace

TEST(PairTest, PrintsMembersJoinedByCommas)
{
    EXPECT_EQ((Pair<int, int>(3, -7).ToString()), "3,-7");
    EXPECT_EQ((Pair<Tile, Tile>({1, 2}, {3, 4}).ToString()), "(1,2),(3,4)");
    EXPECT_EQ((Pair3<std::uint16_t, std::uint8_t, std::string>(7, 2, "abc").ToString()), "7,2,abc");
    EXPECT_EQ((Pair<std::int64_t, bool>(-5, false).ToString()), "-5,False");
    EXPECT_EQ((Pair<Kind, std::string>(Kind::Config, "tables/").ToString()), "Config,tables/");
    // Eight-bit integers print as numbers and not as characters.
    EXPECT_EQ((Pair4<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>(255, 0, 16, 1).ToString()),
              "255,0,16,1");
    EXPECT_EQ((Pair5<float, float, int, float, float>(0.5f, 1e-05f, 3, 1.1f, 1e8f).ToString()),
              "0.5,1E-05,3,1.1,1E+08");
    EXPECT_EQ((Pair<double, double>(0.1, 1.0 / 3).ToString()), "0.1,0.333333333333333");
    // A null pointer prints as nothing, but its comma stays.
    EXPECT_EQ((Pair<std::shared_ptr<Tile>, std::string>(nullptr, "x").ToString()), ",x");
    EXPECT_EQ((Pair<std::shared_ptr<Tile>, bool>(std::make_shared<Tile>(Tile{5, 6}), true).ToString()),
              "(5,6),True");
}

TEST(PairTest, DefaultRecordsHoldDefaultMembers)
{
    const Pair<std::uint16_t, std::uint32_t> numbers;
    EXPECT_EQ(numbers.Key, 0);
    EXPECT_EQ(numbers.Value, 0u);
    const Pair<std::string, std::string> texts;
    EXPECT_EQ(texts.ToString(), ",");
    const Pair5<bool, int, float, std::string, Kind> five;
    EXPECT_EQ(five.ToString(), "False,0,0,,Config");
}
