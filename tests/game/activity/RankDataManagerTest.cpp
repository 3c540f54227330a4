// The rank list manager against the loopback game server: the id list paged into detail requests, the
// pages collected into one list, and stale pages dropped.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "framework/net/WireReader.h"
#include "game/activity/RankDataManager.h"
#include "game/activity/RankServices.h"
#include "protocol/messages/ClientCSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::RankDataManager;
using NetManagerSupport::Id;

// No test asks for this rank type, so a list request that carries it can only be the marker
// `Pages()` sends.
constexpr uint8_t MarkerType = 255;

class RankFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        // The manager is one shared instance: without the reset here and in `TearDown`, pages
        // still awaited or lines collected by one test would carry over into the next.
        RankDataManager::ResetInstanceForTests();
        CorvaGame::RegisterRankServices();
        Bus().Register(Id(GM::RankListUpdate), CorvaFramework::OnMessage(this, &RankFixture::OnRaised));
        Step();
        // Taken after the step, so that frames sent during the set-up are not searched by
        // `Pages()`; the raised messages are cleared for the same reason.
        seen = server.Frames().size();
        raisedMessages.clear();
    }
    void TearDown() override
    {
        RankDataManager::ResetInstanceForTests();
        RoleServerFixture::TearDown();
    }

    static RankDataManager& Rank() { return RankDataManager::Instance(); }

    // A failed assertion in here ends only this helper: the test goes on with its next line, so
    // later failures may merely follow from the first.
    template <class Message> void Receive(const Message& message, const std::function<bool()>& handled)
    {
        ASSERT_TRUE(server.SendFrame(2, Message::protocolid, NetManagerSupport::Body(message)));
        ASSERT_TRUE(PumpNetwork(handled));
    }

    // Handled once `handled` holds; a stale answer is sent without a wait and shown handled by the next.
    void ReceiveIds(uint8_t type, uint32_t param, uint16_t listNum, size_t ids,
                    const std::function<bool()>& handled)
    {
        auto ack = RankListAck::Create();
        ack->rank_type = type;
        ack->param = param;
        ack->list_num = listNum;
        for (size_t i = 0; i < ids; ++i)
        {
            // Ids run upwards from 1000, so 25 of them are 1000 to 1024 and a test can check their
            // order across pages.
            ack->rank_list.push_back(1000 + i);
        }
        Receive(*ack, handled);
    }

    void ReceivePage(uint8_t type, uint32_t param, uint16_t selfRank, size_t lines,
                     const std::function<bool()>& handled)
    {
        auto page = RankListDetailAck::Create();
        page->rank_type = type;
        page->param = param;
        page->self_rank = selfRank;
        page->self_info = RANK_LIST_INFO::Create();
        page->self_info->str_param_1 = "自己";
        // The count goes into one byte: 256 lines would announce 0 while the list still held them
        // all.
        page->rank_num = static_cast<uint8_t>(lines);
        for (size_t i = 0; i < lines; ++i)
        {
            auto line = RANK_LIST_INFO::Create();
            // Names start again at "p0" on each page, which lets a test find where a page begins
            // in the collected list.
            line->str_param_1 = "p" + std::to_string(i);
            line->rank_value = i;
            page->rank_list.push_back(std::move(line));
        }
        Receive(*page, handled);
    }

    static std::function<bool()> Sent()
    {
        // True from the start, so nothing about the manager may be concluded until a later answer
        // has been waited for.
        return [] { return true; };
    }
    std::function<bool()> ListHas(size_t lines)
    {
        return [lines] { return Rank().GetCurrentRankListInfo().size() == lines; };
    }
    static std::function<bool()> Pending(int32_t pages)
    {
        // Useful as a wait only for a count above 0, since a new request already sets the pending
        // pages to 0 before its answer comes.
        return [pages] { return Rank().PendingPages() == pages; };
    }

    // The detail requests taken since the last call, each as its count and ids, up to a marker list request.
    std::vector<std::vector<uint64_t>> Pages()
    {
        // The marker follows the detail requests already sent, so reaching it means none is still
        // on its way and an empty result really means none was sent. The caller must first wait
        // until the ids are handled, or their requests would come after the marker.
        auto marker = RankListReq::Create();
        marker->rank_type = MarkerType;
        CorvaFramework::Modules::Net()->Send(marker);
        std::vector<std::vector<uint64_t>> pages;
        for (;;)
        {
            const std::optional<CorvaTest::ClientFrame> frame = NextFrameOf(2, seen);
            if (!frame)
            {
                ADD_FAILURE() << "the marker request never came";
                return pages;
            }
            CorvaFramework::WireReader reader(frame->body);
            // The protocol id is tested first, so a body is decoded only as its own type. An
            // ordinary list request is read here, fails the type check and is passed over.
            if (frame->protocolId == RankListReq::protocolid &&
                RankListReq::FromStream(reader)->rank_type == MarkerType)
            {
                return pages;
            }
            if (frame->protocolId == RankListDetailReq::protocolid)
            {
                const auto request = RankListDetailReq::FromStream(reader);
                EXPECT_EQ(request->request_num, request->request_list.size());
                pages.push_back(request->request_list);
            }
        }
    }

    size_t Updates() const { return RaisedCount(Id(GM::RankListUpdate)); }

    size_t seen = 0;
};

TEST_F(RankFixture, PagesOfTheIdListFollowTheCount)
{
    struct Case
    {
        uint16_t listNum;
        size_t ids;
        std::vector<size_t> pageSizes;
    };
    // Ids are asked for in tens, so 25 make pages of 10, 10 and 5. At most ten pages are
    // requested: of 250 ids only 1000 to 1099 are asked for.
    const std::vector<Case> cases = {
        {0, 0, {}},
        {25, 25, {10, 10, 5}},
        {250, 250, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.listNum);
        raisedMessages.clear();
        Rank().SendRankListReq(2, 7);
        const size_t before = Updates();
        ReceiveIds(2, 7, c.listNum, c.ids,
                   [&]
                   {
                       // With no ids, 0 pending pages holds even before the answer arrives, so
                       // that case also waits for the update.
                       return Rank().PendingPages() == static_cast<int32_t>(c.pageSizes.size()) &&
                              (!c.pageSizes.empty() || Updates() > before);
                   });
        const auto pages = Pages();
        ASSERT_EQ(pages.size(), c.pageSizes.size());
        // Runs on across the pages, so a gap, a repeat or a swapped page fails.
        uint64_t next = 1000;
        for (size_t i = 0; i < pages.size(); ++i)
        {
            ASSERT_EQ(pages[i].size(), c.pageSizes[i]);
            for (uint64_t id : pages[i])
            {
                EXPECT_EQ(id, next++);
            }
        }
        EXPECT_EQ(Rank().PendingPages(), static_cast<int32_t>(c.pageSizes.size()));
        // An empty list has no page to complete it and raises its update at once; otherwise the
        // update waits for the last page.
        EXPECT_EQ(Updates(), c.pageSizes.empty() ? 1u : 0u);
        EXPECT_TRUE(Rank().GetCurrentRankListInfo().empty());
    }
}

TEST_F(RankFixture, TheListCompletesWithItsLastPage)
{
    Rank().SendRankListReq(2, 7);
    ReceiveIds(2, 7, 25, 25, Pending(3));
    ReceivePage(2, 7, 3, 10, ListHas(10));
    ReceivePage(2, 7, 3, 10, ListHas(20));
    EXPECT_EQ(Updates(), 0u);
    // A page with more lines than asked for adds all of them.
    ReceivePage(2, 7, 4, 12, [&] { return Updates() == 1; });
    // 10 + 10 + 12 lines; index 20 is the first line of the third page.
    ASSERT_EQ(Rank().GetCurrentRankListInfo().size(), 32u);
    EXPECT_EQ(Rank().GetCurrentRankListInfo()[20]->str_param_1, "p0");
    // Each page brings the player's own rank, and the last one's 4 has replaced the earlier 3.
    EXPECT_EQ(Rank().GetSelfRank(), 4);
    ASSERT_NE(Rank().GetSelfRankInfo(), nullptr);
    EXPECT_EQ(Rank().GetSelfRankInfo()->str_param_1, "自己");
    // No page is awaited any more: another is dropped (the next list's answer shows it was handled).
    ReceivePage(2, 7, 9, 1, Sent());
    Rank().SendRankListReq(2, 8);
    ReceiveIds(2, 8, 1, 1, Pending(1));
    EXPECT_TRUE(Rank().GetCurrentRankListInfo().empty());
    EXPECT_EQ(Rank().GetSelfRank(), 0);
    // Still the first list's update: neither the dropped page nor the new list, whose only page is
    // outstanding, has raised another.
    EXPECT_EQ(Updates(), 1u);
}

TEST_F(RankFixture, ANewRequestDropsThePagesOfTheOldOne)
{
    Rank().SendRankListReq(2, 7);
    ReceiveIds(2, 7, 25, 25, Pending(3));
    // Takes the old list's three requests out of the way, so the later count covers only what
    // follows.
    ASSERT_EQ(Pages().size(), 3u);
    ReceivePage(2, 7, 3, 10, ListHas(10));
    Rank().SendRankListReq(1, 0);
    // The request itself empties the list, before any answer to it.
    EXPECT_TRUE(Rank().GetCurrentRankListInfo().empty());
    EXPECT_EQ(Rank().GetSelfRankInfo(), nullptr);
    EXPECT_EQ(Rank().PendingPages(), 0);
    // The old list's pages and answer come late.
    ReceivePage(2, 7, 3, 10, Sent());
    ReceiveIds(2, 7, 25, 25, Sent());
    // The new list's answer shows both were handled and dropped; its one page completes it.
    ReceiveIds(1, 0, 3, 3, Pending(1));
    EXPECT_TRUE(Rank().GetCurrentRankListInfo().empty());
    EXPECT_EQ(Rank().GetSelfRank(), 0);
    // Three ids fit one page; had the late answer been accepted, its 25 ids would have added three
    // more requests.
    ASSERT_EQ(Pages().size(), 1u);
    ReceivePage(1, 0, 1, 3, [&] { return Updates() == 1; });
    EXPECT_EQ(Rank().GetCurrentRankListInfo().size(), 3u);
}

} // namespace
