/*
 * Checks how lists of guild members are ordered and filtered, and the text collation behind the
 * name order. Small lists are built by hand, passed through the static functions of
 * FactionMemberSort, and turned back into names, so each expectation reads as a plain sequence.
 * The collation is checked both as a direct comparison and through its keys, which have to agree.
 * Each test builds its own members and shares no state with the others, but the order in which
 * members are listed matters, because some results depend on it.
 */
#include "game/guild/FactionMemberSort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CorvaGame;

namespace
{

// The record is filled while it is still mutable and handed out as a pointer to const, the form
// the member lists hold. Only the name is set.
std::shared_ptr<const Guild_Member_Info> Member(std::string name)
{
    auto member = std::make_shared<Guild_Member_Info>();
    member->player_name = std::move(name);
    return member;
}

// Keeps the order of the names. The sort uses a member's place among the Chinese names and the
// filter preserves input order, so callers choose that order on purpose.
GuildMemberList Named(const std::vector<std::string>& names)
{
    GuildMemberList members;
    for (const std::string& name : names)
    {
        members.push_back(Member(name));
    }
    return members;
}

// Follows every pointer without a check, so the view must hold no null entry.
std::vector<std::string> NamesOf(const GuildMemberList& view)
{
    std::vector<std::string> names;
    for (const auto& member : view)
    {
        names.push_back(member->player_name);
    }
    return names;
}

using Names = std::vector<std::string>;

TEST(FactionMemberSortTest, NameOrderGroupsByFirstCharacterAndReadsChineseByPinyin)
{
    // The groups run digits, upper case, lower case, Chinese, others. That is why Zed stands
    // before ann here, although the collation on its own puts a before B.
    const GuildMemberList members = Named({"9z", "Bob", "ann", "Zed", "李四", "_x", "王五"});
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(members, GuildMemberOrder::Name)),
              (Names{"9z", "Bob", "Zed", "ann", "李四", "王五", "_x"}));
    // Not the reverse: the Chinese names lead the others both ways.
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(members, GuildMemberOrder::NameOpposite)),
              (Names{"王五", "李四", "_x", "ann", "Zed", "Bob", "9z"}));
}

TEST(FactionMemberSortTest, NamesOfOneReadingStandByTheirPlaceInTheChineseGroup)
{
    // 李甲, 李乙 and 黎丙 all read li: keys li, li2, li3; the rest of the name plays no part.
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(Named({"李甲", "李乙", "黎丙"}), GuildMemberOrder::Name)),
              (Names{"李甲", "李乙", "黎丙"}));
    // The same two names in the other input order come out swapped, which shows that the place
    // decides and not the second character.
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(Named({"李乙", "李甲"}), GuildMemberOrder::Name)),
              (Names{"李乙", "李甲"}));
    EXPECT_EQ(
        NamesOf(FactionMemberSort::Sorted(Named({"李甲", "李乙", "黎丙"}), GuildMemberOrder::NameOpposite)),
        (Names{"黎丙", "李乙", "李甲"}));
    // The tenth member of the group reading li takes li10, which comes before li2 as text.
    const GuildMemberList ten = Named({"李甲", "李乙", "王", "张", "赵", "钱", "孙", "周", "吴", "李丙"});
    // 李丙 is only the third name reading li, but the number counts places in the whole Chinese
    // group, and the names 王 to 吴 take 3 to 9. The keys li, li10, li2 give 李甲, 李丙, 李乙.
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(ten, GuildMemberOrder::Name)),
              (Names{"李甲", "李丙", "李乙", "钱", "孙", "王", "吴", "张", "赵", "周"}));
}

TEST(FactionMemberSortTest, NamesWithoutAKeyGoLastAmongTheChineseAndNoMemberIsLost)
{
    // A real question mark and a character code page 936 lacks give no key; an empty name is "other".
    const GuildMemberList members = Named({"?q", "😀a", "王五", "", "李四", "黎丙"});
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(members, GuildMemberOrder::Name)),
              (Names{"李四", "黎丙", "王五", "?q", "😀a", ""}));
    // The two names without a key follow the keyed ones in both directions and keep their input
    // order; only the keyed part is turned round. The empty name is last both times, as the other
    // groups follow the Chinese one either way.
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(members, GuildMemberOrder::NameOpposite)),
              (Names{"王五", "黎丙", "李四", "?q", "😀a", ""}));
}

TEST(FactionMemberSortTest, LettersCompareByTheAlphabetFirstAndLowerCaseFirstOnATie)
{
    // B and Z differ as letters, so AZ is last whatever the case; Ab and AB differ in case alone,
    // and there lower case wins.
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(Named({"AZ", "AB", "Ab"}), GuildMemberOrder::Name)),
              (Names{"Ab", "AB", "AZ"}));
    // All five start with a capital E and so share one group. The accent does not count at first,
    // which makes Erné a shorter form of the start of Ernest and puts it before that name; the
    // hyphen sorts before letters.
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(Named({"Ezra", "Ernest", "E-Z", "Erné", "Eve"}),
                                                GuildMemberOrder::Name)),
              (Names{"E-Z", "Erné", "Ernest", "Eve", "Ezra"}));
    struct Case
    {
        std::string a;
        std::string b;
        int sign;
    };
    // Letters decide first, then accents, then case. ABC stands before abd by its third letter
    // despite the capitals, and résumé stands after Resume because the accent outweighs the
    // lower-case r. Digits are compared one by one, so li10 precedes li2.
    for (const Case& c : std::vector<Case>{{"Ab", "AB", -1},
                                           {"AB", "AZ", -1},
                                           {"b", "B", -1},
                                           {"a", "B", -1},
                                           {"ab", "abc", -1},
                                           {"ABC", "abd", -1},
                                           {"li10", "li2", -1},
                                           {"li", "Li", -1},
                                           {"_x", "a", -1},
                                           {"zz", "李", -1},
                                           {"Bob", "Bob", 0},
                                           {"", "", 0},
                                           // Accents and signs as the locale's collation sets them,
                                           // not by code point.
                                           {"é", "f", -1},
                                           {"Émile", "Eve", -1},
                                           {"resume", "résumé", -1},
                                           {"résumé", "Resume", 1},
                                           {"ÀB", "àb", 1},
                                           {"Zoë", "Zoe", 1},
                                           {"Łukasz", "Lukas", 1},
                                           {"Ærø", "aero", 1},
                                           {"Strasse", "Straße", -1},
                                           {"a~", "ab", -1},
                                           {"a-b", "a1", -1},
                                           {"a b", "a-b", -1},
                                           {"Ωmega", "zeta", 1},
                                           {"ωmega", "Ωmega", -1},
                                           // One text in its composed and decomposed forms.
                                           {"\xc3\xa1", "a\xcc\x81", 0}})
    {
        // Only the sign of a comparison counts, so each result is reduced to -1, 0 or 1. Swapping
        // the texts must give the opposite sign, since a sort needs a consistent order.
        const int forward = GuildCollationCompare(c.a, c.b);
        const int backward = GuildCollationCompare(c.b, c.a);
        EXPECT_EQ((forward > 0) - (forward < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ((backward > 0) - (backward < 0), -c.sign) << c.b << " vs " << c.a;
        // Comparing the two keys has to give the same sign as the direct comparison, otherwise the
        // order would depend on which of the two is used.
        const int byKeys = GuildCollationKey(c.a).compare(GuildCollationKey(c.b));
        EXPECT_EQ((byKeys > 0) - (byKeys < 0), c.sign) << c.a << " vs " << c.b << " by keys";
    }
}

TEST(FactionMemberSortTest, NumberOrdersRunEachWay)
{
    struct Values
    {
        uint32_t level;
        uint8_t job;
        uint8_t guildJob;
        uint32_t contribution;
        uint32_t joined;
    };
    GuildMemberList members;
    for (const Values& v :
         std::vector<Values>{{30, 2, 1, 500, 300}, {55, 1, 7, 100, 100}, {12, 3, 0, 900, 200}})
    {
        auto member = std::make_shared<Guild_Member_Info>();
        // The level doubles as the name, so 55, 30 and 12 identify the rows in every order below.
        member->player_name = std::to_string(v.level);
        member->level = v.level;
        member->job = v.job;
        member->guild_job = v.guildJob;
        member->total_contrb = v.contribution;
        member->join_time = v.joined;
        members.push_back(member);
    }
    struct Case
    {
        GuildMemberOrder order;
        Names names;
    };
    // The plain orders do not all run the same way. Level, position and contribution start with
    // the highest value, school and join time with the lowest: join times 100, 200, 300 give 55,
    // 12, 30.
    for (const Case& c : std::vector<Case>{
             {GuildMemberOrder::Level, {"55", "30", "12"}},
             {GuildMemberOrder::LevelOpposite, {"12", "30", "55"}},
             {GuildMemberOrder::School, {"55", "30", "12"}},
             {GuildMemberOrder::SchoolOpposite, {"12", "30", "55"}},
             {GuildMemberOrder::Position, {"55", "30", "12"}},
             {GuildMemberOrder::PositionOpposite, {"12", "30", "55"}},
             {GuildMemberOrder::Contribution, {"12", "30", "55"}},
             {GuildMemberOrder::ContributionOpposite, {"55", "30", "12"}},
             {GuildMemberOrder::JoinTime, {"55", "12", "30"}},
             {GuildMemberOrder::JoinTimeOpposite, {"30", "12", "55"}},
         })
    {
        EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(members, c.order)), c.names) << static_cast<int>(c.order);
    }

    // Equal keys both stand before the lower one, in either order.
    const GuildMemberList levels = []
    {
        GuildMemberList list;
        for (const uint32_t level : {30u, 55u, 55u, 12u})
        {
            // These members get no name, so the checks leave open which of the two at level 55
            // comes first.
            auto member = std::make_shared<Guild_Member_Info>();
            member->level = level;
            list.push_back(member);
        }
        return list;
    }();
    const GuildMemberList byLevel = FactionMemberSort::Sorted(levels, GuildMemberOrder::Level);
    EXPECT_EQ(byLevel[0]->level, 55u);
    EXPECT_EQ(byLevel[1]->level, 55u);
    EXPECT_EQ(FactionMemberSort::Sorted(levels, GuildMemberOrder::LevelOpposite)[0]->level, 12u);
}

TEST(FactionMemberSortTest, OfflineTimeOrderPutsOnlineMembersFirstAndItsOppositeIsTheReverse)
{
    GuildMemberList members;
    // (login, logout): online while the logout is before the login; 100/100 is offline.
    for (const auto& [login, logout] :
         std::vector<std::pair<uint32_t, uint32_t>>{{150, 100}, {40, 50}, {400, 300}, {100, 200}, {100, 100}})
    {
        auto member = std::make_shared<Guild_Member_Info>();
        // The logout time serves as the name, so two members are called 100: the online one (150,
        // 100) and the offline one (100, 100).
        member->player_name = std::to_string(logout);
        member->last_login_time = login;
        member->last_logout_time = logout;
        members.push_back(member);
    }
    // The online pair comes first with the later times leading, 300 then 100. The offline ones
    // follow with the logout time rising: 50, 100, 200.
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(members, GuildMemberOrder::OutLineTime)),
              (Names{"300", "100", "50", "100", "200"}));
    // The names cannot tell the two called 100 apart, so the online state shows which of them
    // stands second.
    EXPECT_TRUE(FactionMemberSort::Sorted(members, GuildMemberOrder::OutLineTime)[1]->IsOnline());
    EXPECT_EQ(NamesOf(FactionMemberSort::Sorted(members, GuildMemberOrder::OutLineTimeOpposite)),
              (Names{"200", "100", "50", "100", "300"}));
    EXPECT_FALSE(FactionMemberSort::Sorted(members, GuildMemberOrder::OutLineTimeOpposite)[1]->IsOnline());
}

TEST(FactionMemberSortTest, FilterKeepsMapOrderAndIsCaseSensitive)
{
    const GuildMemberList members = Named({"Bob", "bob", "Bo", "aBoa", "李四"});
    // The text may stand anywhere in the name, so aBoa matches while bob does not.
    EXPECT_EQ(NamesOf(FactionMemberSort::Filtered(members, "Bo")), (Names{"Bob", "Bo", "aBoa"}));
    // An empty filter text keeps every member.
    EXPECT_EQ(NamesOf(FactionMemberSort::Filtered(members, "")), (Names{"Bob", "bob", "Bo", "aBoa", "李四"}));
    EXPECT_EQ(NamesOf(FactionMemberSort::Filtered(members, "四")), (Names{"李四"}));
    EXPECT_TRUE(FactionMemberSort::Filtered(members, "x").empty());
}

} // namespace
