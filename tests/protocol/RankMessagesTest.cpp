// The rank messages against hand-written bytes, and the paging of a list's details, which takes
// pages only of the list last asked for.
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/RankListPaging.h"

#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace Logic_define;
using namespace MessageTest;

namespace
{

// Fills the list with consecutive ids from 1000, so the first id of page i can be computed as 1000
// + 10 * i.
RankListAck::Ptr Answer(uint8_t rankType, uint32_t param, size_t ids)
{
    auto answer = RankListAck::Create();
    answer->rank_type = rankType;
    answer->param = param;
    answer->list_num = static_cast<uint16_t>(ids);
    answer->rank_list.resize(ids);
    std::iota(answer->rank_list.begin(), answer->rank_list.end(), uint64_t{1000});
    return answer;
}

// Sets only the kind and the qualifier, which is enough for RankListPaging::Accept to match a page
// to its list.
RankListDetailAck::Ptr Page(uint8_t rankType, uint32_t param)
{
    auto page = RankListDetailAck::Create();
    page->rank_type = rankType;
    page->param = param;
    return page;
}

} // namespace

TEST(RankMessages, ADetailPageCarriesTheOwnEntryBeforeTheCountedEntries)
{
    // One entry takes 17 bytes: the text "a" behind a two-byte length, an empty text, value_param
    // 7 in four bytes and rank_value 9 in eight.
    const Bytes entry = Concat({B({1, 0, 'a'}), B({0, 0}), B({7, 0, 0, 0}), B({9, 0, 0, 0, 0, 0, 0, 0})});
    // Kind in one byte, qualifier 3 in four, own rank 12 in two, then the own entry. The one-byte
    // count 2 covers only the entries after it, not the own one.
    const Bytes wire =
        Concat({B({rank_list_level}), B({3, 0, 0, 0}), B({12, 0}), entry, B({2}), entry, entry});
    auto page = Decode<RankListDetailAck>(wire);
    EXPECT_EQ(page->self_rank, 12);
    EXPECT_EQ(page->self_info->str_param_1, "a");
    EXPECT_EQ(page->self_info->rank_value, 9u);
    ASSERT_EQ(page->rank_list.size(), 2u);
    EXPECT_EQ(page->rank_list[1]->value_param, 7u);
    EXPECT_EQ(Body(*page), wire);
}

TEST(RankMessages, IdsArePagedInTensAndAtMostTenPages)
{
    struct Case
    {
        size_t ids;
        std::vector<size_t> pages;
    };
    const Case cases[] = {
        {0, {}},
        {1, {1}},
        {10, {10}},
        {25, {10, 10, 5}},
        {100, std::vector<size_t>(10, 10)},
        {150, std::vector<size_t>(10, 10)}, // the ids past the hundredth are never asked for
    };
    for (const Case& c : cases)
    {
        RankListPaging paging;
        auto request = paging.Request(rank_list_fight, 4);
        EXPECT_EQ(Body(*request), B({1, 4, 0, 0, 0}));
        auto pages = paging.Pages(*Answer(rank_list_fight, 4, c.ids));
        // An empty page list is still a value; nullopt is kept for an answer that does not belong
        // to the current request.
        ASSERT_TRUE(pages.has_value());
        ASSERT_EQ(pages->size(), c.pages.size()) << c.ids;
        // Without ids there is no page to wait for, so the answer alone completes the list.
        EXPECT_EQ(paging.IsComplete(), c.ids == 0);
        for (size_t i = 0; i < pages->size(); ++i)
        {
            const RankListDetailReq& page = *(*pages)[i];
            EXPECT_EQ(page.rank_type, rank_list_fight);
            EXPECT_EQ(page.param, 4u);
            EXPECT_EQ(page.request_num, c.pages[i]);
            ASSERT_EQ(page.request_list.size(), c.pages[i]);
            // With 25 ids the third page starts at 1020 and holds the last 5.
            EXPECT_EQ(page.request_list.front(), 1000 + 10 * i);
        }
        // The pages passed in are identical, so acceptance goes by how many are outstanding: 25
        // ids take three, and a fourth is refused.
        for (size_t i = 0; i < pages->size(); ++i)
        {
            EXPECT_FALSE(paging.IsComplete());
            EXPECT_TRUE(paging.Accept(*Page(rank_list_fight, 4)));
        }
        EXPECT_TRUE(paging.IsComplete());
        EXPECT_FALSE(paging.Accept(*Page(rank_list_fight, 4))); // not asked for
    }
}

TEST(RankMessages, AnswersAndPagesOfAnEarlierListAreStale)
{
    RankListPaging paging;
    EXPECT_FALSE(paging.Pages(*Answer(rank_list_level, 0, 5)).has_value()); // nothing asked yet
    EXPECT_FALSE(paging.Accept(*Page(rank_list_level, 0)));

    paging.Request(rank_list_level, 0);
    // 15 ids make two pages and only one is accepted below, so one is still outstanding when the
    // next request replaces this list.
    ASSERT_EQ(paging.Pages(*Answer(rank_list_level, 0, 15))->size(), 2u);
    EXPECT_TRUE(paging.Accept(*Page(rank_list_level, 0)));

    paging.Request(rank_list_level, 1); // the same kind with another qualifier
    EXPECT_FALSE(paging.Accept(*Page(rank_list_level, 0)));
    EXPECT_FALSE(paging.Pages(*Answer(rank_list_level, 0, 5)).has_value());
    // The refused answer leaves the new request waiting, so the matching answer below still yields
    // its page.
    EXPECT_FALSE(paging.IsComplete());
    ASSERT_EQ(paging.Pages(*Answer(rank_list_level, 1, 5))->size(), 1u);
    // Same qualifier but another kind: the page is refused without using up the outstanding one,
    // which the next line accepts.
    EXPECT_FALSE(paging.Accept(*Page(rank_list_pet_fight, 1)));
    EXPECT_TRUE(paging.Accept(*Page(rank_list_level, 1)));
    EXPECT_TRUE(paging.IsComplete());
}
