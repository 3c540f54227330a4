// The ladder on a client connected to a loopback game server: the copied opponents, the challenges left,
// the records, the reward band and the refresh, challenge and shop requests.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/activity/LadderDataManager.h"
#include "game/activity/LadderServices.h"
#include "game/role/core/Role.h"
#include "game/shop/ShopDataManager.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"
#include "tests/game/activity/LadderTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::LadderDataManager;
using NetManagerSupport::Id;

// Every number is worked out from tid, so a field copied from the wrong role shows at once: tid 8
// gives level 9, weapon level 10 and colours 80 and 800. The dye is an object of its own, which
// makes it a check that nested parts are copied too.
LADDER_ROLE_INFO::Ptr Snapshot(int32_t tid)
{
    auto role = LADDER_ROLE_INFO::Create();
    role->tid = tid;
    role->level = tid + 1;
    role->role_weapon_enhance_lv = tid + 2;
    role->dye = DYE_INFO::Create();
    role->dye->color_plan1 = static_cast<uint32_t>(tid) * 10;
    role->dye->color_plan2 = static_cast<uint32_t>(tid) * 100;
    return role;
}

// Five opponents of places 11 to 15; the one of place 12 has two guards.
LadderBeatPlayersNtf::Ptr Opponents(uint32_t myrank)
{
    auto notice = LadderBeatPlayersNtf::Create();
    // The index drives the values: opponent i has guid 100 + i and place 11 + i, so index 1 is
    // guid 101 at place 12, and its role has tid 1 and level 2.
    for (uint32_t i = 0; i < LadderBeatPlayersNtf::palyer_arrayLength; ++i)
    {
        auto player = LADDER_PLAYER_INFO::Create();
        player->guid = 100 + i;
        player->rank = 11 + i;
        player->name = "对手" + std::to_string(i);
        player->petname = "宠物";
        player->seat_id = 3;
        player->playerinfo = Snapshot(static_cast<int32_t>(i));
        // All pets share tid 50, far from the players' 0 to 4, so a swap of player and pet cannot
        // go unnoticed.
        player->petinfo = Snapshot(50);
        if (i == 1)
        {
            player->guardsinfo.push_back(Snapshot(7));
            player->guardsinfo.push_back(Snapshot(8));
            // The count travels beside the list, so it is set by hand to match the two entries
            // pushed above.
            player->guard_num = 2;
        }
        notice->palyer_array.push_back(std::move(player));
    }
    notice->myindex = 2;
    notice->myrank = myrank;
    notice->rest_cnt = 5;
    return notice;
}

// The guid also serves as the place, narrowed to 32 bits; the tests use small guids, so nothing is
// lost.
LADDER_RECORD_INFO::Ptr Record(uint64_t guid)
{
    auto record = LADDER_RECORD_INFO::Create();
    record->record_guid = guid;
    record->challenger_name = "甲";
    record->challenged_name = "乙";
    record->is_win = 1;
    record->rank = static_cast<uint32_t>(guid);
    return record;
}

// The bounds are signed 16-bit values, so a band may start below zero, while the place compared
// with them is an unsigned 32-bit number.
void AddAward(uint16_t id, int16_t min, int16_t max)
{
    auto row = std::make_shared<rank_award>();
    row->Id = id;
    row->RangeMin = min;
    row->RangeMax = max;
    rank_awardDataPool::Instance().Add(id, row);
}

class LadderTest : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        LadderDataManager::ResetInstanceForTests();
        // The ladder's shop call leaves its chosen item in the shop manager, another singleton, so
        // that one is reset along with the ladder.
        CorvaGame::ShopDataManager::ResetInstanceForTests();
        Bus().Register(Id(GM::LadderRefreshPlayers), CorvaFramework::OnMessage(this, &LadderTest::OnRaised));
        CorvaGame::RegisterLadderServices();
        Ladder().Initialization();
        Step();
        // Taken after a step, so that start-up traffic counts neither as a request nor as a
        // refresh.
        seen = server.Frames().size();
        raisedMessages.clear();
    }
    void TearDown() override
    {
        LadderDataManager::ResetInstanceForTests();
        CorvaGame::ShopDataManager::ResetInstanceForTests();
        rank_awardDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
    }

    static LadderDataManager& Ladder() { return LadderDataManager::Instance(); }

    // Ladder messages go out under module 2. As the wait ends on the condition alone, pick one
    // that is false until this message has been handled.
    template <class Message> void Receive(const Message& message, const std::function<bool()>& handled)
    {
        ASSERT_TRUE(server.SendFrame(2, Message::protocolid, NetManagerSupport::Body(message)));
        ASSERT_TRUE(PumpNetwork(handled));
    }

    // The count of refresh messages since the last call, after one more frame.
    size_t TakeRefreshes()
    {
        Step();
        // Counts entries without looking at their ids. Another message registered with OnRaised in
        // this fixture would be counted as a refresh as well.
        const size_t count = raisedMessages.size();
        raisedMessages.clear();
        return count;
    }

    // The requests the server took since the last call; a shop request for the largest guid marks the end.
    std::vector<std::string> Sent()
    {
        CorvaTest::LadderSupport::SendMarker(*Net());
        // The ladder's own requests belong to module 2, but the shop request and the marker to
        // module 3, so frames of both have to be read.
        return RequestsBeforeMarker("marker", seen, &CorvaTest::LadderSupport::LadderRequestText, kAnyModule);
    }

    size_t seen = 0;
};

// With no list held, asking for the opponents sends a request; with one held, the same call only
// raises a refresh. A challenge result drops the list.
TEST_F(LadderTest, TheOpponentsAreCopiedDeepAndAChallengeResultDropsThem)
{
    Ladder().GetPlayersInfo();
    EXPECT_EQ(Sent(), std::vector<std::string>{"fresh"});

    Receive(*Opponents(16), [] { return Ladder().GetLadderData() != nullptr; });
    EXPECT_EQ(TakeRefreshes(), 1u);
    // Keeps its own reference to the list, so the checks at the end can still read it after the
    // manager has let go.
    const auto data = Ladder().GetLadderData();
    ASSERT_EQ(data->palyer_array.size(), 5u);
    EXPECT_EQ(data->myindex, 2);
    EXPECT_EQ(data->myrank, 16u);
    EXPECT_EQ(data->rest_cnt, 5);
    const auto& second = *data->palyer_array[1];
    EXPECT_EQ(second.guid, 101u);
    EXPECT_EQ(second.name, "对手1");
    EXPECT_EQ(second.seat_id, 3);
    ASSERT_EQ(second.guardsinfo.size(), 2u);
    EXPECT_EQ(second.guard_num, 2);
    // The second guard has tid 8, so the second colour must be 800: this reaches through opponent,
    // guard and dye, the deepest path in the message.
    EXPECT_EQ(second.guardsinfo[1]->tid, 8);
    EXPECT_EQ(second.guardsinfo[1]->dye->color_plan2, 800u);
    EXPECT_EQ(second.playerinfo->level, 2);
    EXPECT_EQ(second.playerinfo->role_weapon_enhance_lv, 3);
    EXPECT_EQ(second.petinfo->dye->color_plan1, 500u);
    EXPECT_NE(second.playerinfo, second.petinfo);
    // The guards belong to the opponent at index 1 alone; they must not spill over to a neighbour.
    EXPECT_TRUE(data->palyer_array[0]->guardsinfo.empty());

    // Held: shown again without asking the server.
    Ladder().GetPlayersInfo();
    EXPECT_EQ(TakeRefreshes(), 1u);
    EXPECT_EQ(Sent(), std::vector<std::string>{});

    Receive(LadderChallengeResNtf(), [] { return Ladder().GetLadderData() == nullptr; });
    // Dropping the list does not tell the window to refresh.
    EXPECT_EQ(TakeRefreshes(), 0u);
    // A window still holding the old list keeps it whole.
    EXPECT_EQ(data->palyer_array[4]->rank, 15u);
}

TEST_F(LadderTest, AChallengeGoesOutOnlyForAnOpponentOfTheList)
{
    // Asked before a list has arrived: there is no opponent to look up, so nothing may go out.
    Ladder().SendChallenge(0, 9);
    Receive(*Opponents(16), [] { return Ladder().GetLadderData() != nullptr; });
    // One past the end, one before the start and the lowest possible index; each must be turned
    // down before the list is read.
    for (int32_t index : {5, -1, std::numeric_limits<int32_t>::min()})
    {
        Ladder().SendChallenge(index, 9);
    }
    // The request names the opponent's place, not the index: index 4 becomes place 15 and index 0
    // place 11. The item 65535 must come through whole.
    Ladder().SendChallenge(4, 9);
    Ladder().SendChallenge(0, 65535);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"challenge 15 9", "challenge 11 65535"}));
}

TEST_F(LadderTest, ACountNoticeChangesOnlyAHeldList)
{
    LadderChallengeCntNtf count;
    count.rest_cnt = 3;
    // Sent without a wait, because a notice that is dropped leaves nothing to wait for. The list
    // sent next on the same connection shows when it has been handled.
    ASSERT_TRUE(server.SendFrame(2, LadderChallengeCntNtf::protocolid, NetManagerSupport::Body(count)));
    // The list arrives after: the count before it was dropped, the list's own count stands.
    Receive(*Opponents(16), [] { return Ladder().GetLadderData() != nullptr; });
    // One refresh, from the list; the early count raised none.
    EXPECT_EQ(TakeRefreshes(), 1u);
    EXPECT_EQ(Ladder().GetLadderData()->rest_cnt, 5);

    Receive(count, [] { return Ladder().GetLadderData()->rest_cnt == 3; });
    EXPECT_EQ(TakeRefreshes(), 1u);
}

TEST_F(LadderTest, RecordsOfTwoMessagesKeepTheirOrderUntilLeaving)
{
    LadderRecordNtf first;
    first.records.push_back(Record(1));
    first.records.push_back(Record(2));
    first.cnt = 2;
    LadderRecordNtf second;
    second.records.push_back(Record(3));
    second.cnt = 1;
    ASSERT_TRUE(server.SendFrame(2, LadderRecordNtf::protocolid, NetManagerSupport::Body(first)));
    // Waiting for three records covers both messages, as the second alone would bring just one.
    // The first is therefore sent without a wait of its own.
    Receive(second, [] { return Ladder().GetLadderRecordList().size() == 3; });
    std::vector<uint64_t> guids;
    for (const auto& record : Ladder().GetLadderRecordList())
    {
        guids.push_back(record->record_guid);
    }
    EXPECT_EQ(guids, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(Ladder().GetLadderRecordList()[1]->challenged_name, "乙");

    Ladder().SetLastRefreshTime(77);
    // SendImmediate runs the handlers within the call, so the effect can be checked on the next
    // line. Going back to role selection empties the records but keeps the time of the last
    // refresh.
    Bus().SendImmediate(Id(GM::BackToSelectRole), {});
    EXPECT_TRUE(Ladder().GetLadderRecordList().empty());
    EXPECT_EQ(Ladder().GetLastRefreshTime(), 77u);
}

// The first band that holds the place wins. Bands 1 and 2 overlap from 8 to 10 on purpose, so
// place 9 tells which one is taken.
TEST_F(LadderTest, TheRewardBandOfThePlace)
{
    AddAward(1, -5, 10);
    AddAward(2, 8, 4999);
    AddAward(3, 5000, 6000);
    // No list: place 5000.
    ASSERT_NE(Ladder().GetRankReward(), nullptr);
    EXPECT_EQ(Ladder().GetRankReward()->Id, 3);

    struct Case
    {
        uint32_t place;
        uint16_t id; // 0: none
    };
    // Place 0 falls in band 1 because that starts at -5; 9 is in both and gives 1; 11 is past band
    // 1 and gives 2; 6001 and 4000000000 lie above the last band and give no row.
    for (const Case c : {Case{0, 1}, Case{9, 1}, Case{11, 2}, Case{6001, 0}, Case{4000000000u, 0}})
    {
        SCOPED_TRACE(c.place);
        Receive(*Opponents(c.place),
                [&] { return Ladder().GetLadderData() && Ladder().GetLadderData()->myrank == c.place; });
        const auto row = Ladder().GetRankReward();
        EXPECT_EQ(row != nullptr ? row->Id : 0, c.id);
    }
}

TEST_F(LadderTest, TheLadderShopAsksWithTheNpcOfTheSceneOrGuidZero)
{
    // No NPC is in the scene yet, so the request goes out with guid 0. The item is still set as
    // the shop's preselected one.
    Ladder().OpenShopByID(300, 4, 25);
    EXPECT_EQ(CorvaGame::ShopDataManager::Instance().GetDefaultSelectItem(), 25);
    CorvaGame::Role* npc = Roles().CreateRole(CorvaGame::eRoleType::Npc, 9000);
    ASSERT_NE(npc, nullptr);
    // The NPC is found by its template: the 300 given here matches the first argument of
    // OpenShopByID, and its guid 9000 then goes into the request.
    npc->SetTemplateID(300);
    Ladder().OpenShopByID(300, 4, 26);
    EXPECT_EQ(CorvaGame::ShopDataManager::Instance().GetDefaultSelectItem(), 26);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"shop 0 4 25", "shop 9000 4 26"}));
}

} // namespace
