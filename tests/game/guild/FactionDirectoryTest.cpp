// The guild directory against a loopback game server: its download in pages, paging, the search, the
// applied guilds and the directory's cap.

#include <climits>
#include <fstream>

#include "framework/settings/DeploymentSettings.h"
#include "platform/runtime/FormatException.h"
#include "tests/game/guild/GuildTestSupport.h"

#include <gtest/gtest.h>

namespace GuildTest
{
namespace
{

// Pages are compared as lists of names, which checks content, order and length at once. Range
// builds the expected side and relies on ReceiveDirectory naming its guilds G1, G2 and so on in
// download order.
class FactionDirectoryTest : public GuildFixture
{
protected:
    std::vector<std::string> Page(int32_t page, int32_t size)
    {
        return Names(Guild().GetGuildBriefInfoList(page, size));
    }
    // Both ends are included: Range(21, 25) gives the five names G21 to G25.
    static std::vector<std::string> Range(uint32_t first, uint32_t last)
    {
        std::vector<std::string> names;
        for (uint32_t i = first; i <= last; ++i)
        {
            names.push_back("G" + std::to_string(i));
        }
        return names;
    }
};

TEST_F(FactionDirectoryTest, PagesOf25GuildsAtSize10)
{
    Notify(NOTIFY::GetFactionList);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"list"}));
    ReceiveDirectory(25);

    EXPECT_EQ(Guild().GetGuildCount(), 25);
    EXPECT_EQ(Page(1, 10), Range(1, 10));
    EXPECT_EQ(Page(3, 10), Range(21, 25));
    // Pages count from 1. With 25 guilds at size 10, page 3 holds the last five, page 4 starts
    // past the end, and page 0 or size 0 gives an empty list instead of an error.
    EXPECT_TRUE(Page(4, 10).empty());
    EXPECT_TRUE(Page(0, 10).empty());
    EXPECT_TRUE(Page(1, 0).empty());
    // One line is logged for each of the five Page calls above, the three empty ones included;
    // GetGuildCount adds none.
    EXPECT_EQ(log.Count("isSearchGuild:False"), 5u);
}

TEST_F(FactionDirectoryTest, PagingNearThe32BitLimitsStaysInRange)
{
    ReceiveDirectory(3);
    struct Case
    {
        int32_t page;
        int32_t size;
        size_t count;
    };
    // Page and size are multiplied to find a page's bounds, and the product can leave 32 bits:
    // INT32_MAX times INT32_MAX is about 4.6e18. Page 1 at that size must still be cut to the 3
    // guilds held. For -1 and -1 the product is positive, so its sign alone would not reject the
    // pair.
    for (const Case& c : std::vector<Case>{{1, INT32_MAX, 3},
                                           {2, INT32_MAX, 0},
                                           {INT32_MAX, INT32_MAX, 0},
                                           {INT32_MAX, 1, 0},
                                           {INT32_MIN, 10, 0},
                                           {1, INT32_MIN, 0},
                                           {-1, -1, 0}})
    {
        EXPECT_EQ(Page(c.page, c.size).size(), c.count) << c.page << " " << c.size;
    }
    // All three names contain G, so the search result has the same 3 guilds and the limits are
    // checked again with a search in force.
    Guild().SearchGuildByStr("G");
    EXPECT_EQ(Page(1, INT32_MAX).size(), 3u);
    EXPECT_TRUE(Page(INT32_MAX, INT32_MAX).empty());
}

TEST_F(FactionDirectoryTest, TheLastPageRaisesOnceAndAGuildSentTwiceKeepsItsFirstPlace)
{
    // The second argument is is_finish: 0 announces more pages, so nothing is raised yet.
    ReceiveGuilds({{1, 1, "A"}, {2, 2, "B"}}, 0);
    EXPECT_TRUE(RaisedOf(GM::GetFactionList).empty());
    // Guild 1 comes again as A2. Its record is replaced but keeps the first place, so the page
    // reads A2, B, C and not B, C, A2.
    ReceiveGuilds({{3, 3, "C"}, {1, 1, "A2"}}, 1);
    EXPECT_EQ(RaisedOf(GM::GetFactionList).size(), 1u);

    EXPECT_EQ(Page(1, 10), (std::vector<std::string>{"A2", "B", "C"}));
    EXPECT_EQ(Guild().GetGuildInfoByGuid(std::string("1"))->name, "A2");
    // An id given as text is parsed strictly. Text that is no number and 18446744073709551616, one
    // more than 64 bits hold, throw different exceptions, while a well-formed but unknown id gives
    // null.
    EXPECT_THROW(Guild().GetGuildInfoByGuid(std::string("x")), Platform::Runtime::FormatException);
    EXPECT_THROW(Guild().GetGuildInfoByGuid(std::string("18446744073709551616")),
                 Platform::Runtime::OverflowException);
    EXPECT_EQ(Guild().GetGuildInfoByGuid(uint64_t{9}), nullptr);
    EXPECT_EQ(Guild().GetGuildGuid_ByName("B"), 2u);
    // Names are matched with their case, and a name not found gives 0.
    EXPECT_EQ(Guild().GetGuildId_ByName("b"), 0u);

    // A later value of is_finish but 1 means more pages.
    ReceiveGuilds({{4, 4, "D"}}, 2);
    // RaisedOf hands over what was raised since it was last read, so the event counted above does
    // not show here.
    EXPECT_TRUE(RaisedOf(GM::GetFactionList).empty());
}

TEST_F(FactionDirectoryTest, TheSearchFindsByNumberOrNameAndAMissRaisesTheBubble)
{
    ReceiveGuilds({{1, 5, "A12"},
                   {2, 12, "x12x"},
                   {3, 7, "12B"},
                   {4, 8, "a-5b"},
                   {5, 9, "青龙"},
                   {6, 10, "龙门"},
                   {7, 11, "G7"}});
    struct Case
    {
        std::string text;
        std::vector<std::string> found;
    };
    // The text is tried as a number against the second field first, then as part of a name, and no
    // guild is listed twice. For 12, x12x leads because its number is 12; A12 and 12B follow in
    // directory order. " 012" finds the same three, so names are searched for the parsed number's
    // text. "-5" matches only a name, not the guild numbered 5.
    for (const Case& c : std::vector<Case>{{"12", {"x12x", "A12", "12B"}},
                                           {" 012", {"x12x", "A12", "12B"}},
                                           {"-5", {"a-5b"}},
                                           {"7", {"12B", "G7"}},
                                           {"龙", {"青龙", "龙门"}},
                                           {"", {"A12", "x12x", "12B", "a-5b", "青龙", "龙门", "G7"}}})
    {
        Guild().SearchGuildByStr(c.text);
        EXPECT_EQ(Page(1, 10), c.found) << c.text;
        EXPECT_EQ(Guild().GetGuildCount(), static_cast<int32_t>(c.found.size()));
    }
    // Events left from the download and the searches above are taken away, so that the comparison
    // below sees the miss alone.
    TakeRaised();

    Guild().SearchGuildByStr("虎");
    // A search without a hit counts 0; it does not fall back to the 7 guilds of the directory.
    EXPECT_EQ(Guild().GetGuildCount(), 0);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{BubbleOf("您输入的帮派不存在")}));
}

TEST_F(FactionDirectoryTest, TheSearchCountsUntilClearedEvenAcrossADownload)
{
    ReceiveDirectory(12);
    Guild().SearchGuildByStr("G1");
    EXPECT_EQ(Guild().GetGuildCount(), 4); // G1, G10, G11, G12

    Notify(NOTIFY::GetFactionList);
    ReceiveDirectory(2);
    // The directory now has 2 guilds, yet count and pages still come from the 4 found before the
    // download. The search result is a list of its own that a new directory does not touch.
    EXPECT_EQ(Guild().GetGuildCount(), 4);
    EXPECT_EQ(Page(1, 2), (std::vector<std::string>{"G1", "G10"}));
    EXPECT_EQ(log.Count("isSearchGuild:True"), 1u);

    // Clearing the search is what switches the count back to the directory.
    Guild().ClearSearchList();
    EXPECT_EQ(Guild().GetGuildCount(), 2);
}

TEST_F(FactionDirectoryTest, AnAppliedGuildIsKnownUntilTheNextDownload)
{
    ReceiveApplied({7, 7, 8});
    EXPECT_EQ(RaisedOf(GM::GetApplicationList).size(), 1u);
    EXPECT_TRUE(Guild().IsApplyFactionByGuid(7u));
    EXPECT_TRUE(Guild().IsApplyFactionByGuid(std::string("8")));
    EXPECT_THROW(Guild().IsApplyFactionByGuid(std::string("x")), Platform::Runtime::FormatException);
    // A guild id has 32 bits.
    EXPECT_THROW(Guild().IsApplyFactionByGuid(std::string("4294967304")),
                 Platform::Runtime::OverflowException);
    // 4294967304 above is 2^32 + 8. Cut to 32 bits it would become 8, which is in the list, so it
    // has to throw and not match.
    EXPECT_FALSE(Guild().IsApplyFactionByGuid(9u));
    EXPECT_TRUE(Guild().showApplyRedPoint());

    // The request alone empties the applied list and puts out the red point; no answer has arrived
    // yet at the checks below.
    Notify(NOTIFY::GetFactionList);
    EXPECT_FALSE(Guild().IsApplyFactionByGuid(7u));
    EXPECT_FALSE(Guild().showApplyRedPoint());
    // An empty list leaves the red point as it was, and is still told.
    ReceiveApplied({});
    EXPECT_FALSE(Guild().showApplyRedPoint());
    EXPECT_EQ(RaisedOf(GM::GetApplicationList).size(), 1u);
    ReceiveApplied({7});
    EXPECT_TRUE(Guild().IsApplyFactionByGuid(7u));
}

class FactionDirectoryCapTest : public FactionDirectoryTest
{
protected:
    void SetUp() override
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when Load reads it. Both steps come before the base SetUp, which then starts
        // with the cap of 3 in place.
        std::ofstream(harness.PersistentDataPath() / "deployment.settings") << "guild.directory.max = 3\n";
        CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
        FactionDirectoryTest::SetUp();
    }
    void TearDown() override
    {
        FactionDirectoryTest::TearDown();
        // Load is static and its settings outlast the fixture, so they are loaded again without
        // this test's path once the base is torn down.
        CorvaFramework::DeploymentSettings::Load("", "");
    }
};

TEST_F(FactionDirectoryCapTest, TheDirectoryHoldsItsCapAndDropsLaterGuildsWithOneLine)
{
    ReceiveGuilds({{1, 1, "A"}, {2, 2, "B"}}, 0);
    // The first page left one free place, which C takes. D and E are dropped, but B2 belongs to
    // guild 2, already held, and still replaces its record in the full directory. Hence 2 dropped
    // in a single line.
    ReceiveGuilds({{3, 3, "C"}, {4, 4, "D"}, {2, 2, "B2"}, {5, 5, "E"}}, 1);

    EXPECT_EQ(Page(1, 10), (std::vector<std::string>{"A", "B2", "C"}));
    EXPECT_EQ(log.Count("guilds; 2 more dropped"), 1u);
    EXPECT_EQ(RaisedOf(GM::GetFactionList).size(), 1u);
}

// Repeated applied lists keep their repeats, but no more entries than the directory holds guilds.
TEST_F(FactionDirectoryCapTest, TheAppliedListHoldsAsManyEntriesAsTheDirectory)
{
    ReceiveApplied({7, 7});
    // The repeated 7 fills two of the three entries, so 8 takes the last and 9 is dropped. The
    // event is raised for both answers, the shortened one included.
    ReceiveApplied({8, 9});
    EXPECT_TRUE(Guild().IsApplyFactionByGuid(8u));
    EXPECT_FALSE(Guild().IsApplyFactionByGuid(9u));
    EXPECT_EQ(log.Count("the applied list holds 3 guilds; 1 more dropped"), 1u);
    EXPECT_EQ(RaisedOf(GM::GetApplicationList).size(), 2u);
}

} // namespace
} // namespace GuildTest
