// The ladder and exam faces of "LD" in real LuaJIT over their managers on a client of the loopback game
// server: the opponents, records and reward band read by field name, the refresh and challenge requests,
// and the exam's start data and rewards.

#include "framework/gui/script/GUIServices.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/activity/ExamDataManager.h"
#include "game/activity/ExamServices.h"
#include "game/activity/LadderDataManager.h"
#include "game/activity/LadderServices.h"
#include "game/chat/ChatDataManager.h"
#include "game/shop/ShopDataManager.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"
#include "tests/game/activity/LadderTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::LadderDataManager;
using NetManagerSupport::Id;

// Derives every field from tid so that a mixed-up record shows in the expected values: tid 1 gives
// level 2 and colours 10 and 11, and tid 7 gives a second colour of 71. The tid must not be
// negative, because it is cast to unsigned before the multiplication.
LADDER_ROLE_INFO::Ptr Snapshot(int32_t tid)
{
    auto role = LADDER_ROLE_INFO::Create();
    role->tid = tid;
    role->level = tid + 1;
    role->dye = DYE_INFO::Create();
    role->dye->color_plan1 = static_cast<uint32_t>(tid) * 10;
    role->dye->color_plan2 = static_cast<uint32_t>(tid) * 10 + 1;
    return role;
}

// Five opponents of places 11 to 15; the one of place 12 has a guard.
LadderBeatPlayersNtf::Ptr Opponents(uint32_t myrank)
{
    auto notice = LadderBeatPlayersNtf::Create();
    // The loop counts from 0 while Lua lists count from 1, so i == 1 is palyer_array[2] in the
    // scripts: guid 101, place 12, name ending in 1.
    for (uint32_t i = 0; i < LadderBeatPlayersNtf::palyer_arrayLength; ++i)
    {
        auto player = LADDER_PLAYER_INFO::Create();
        player->guid = 100 + i;
        player->rank = 11 + i;
        player->name = "对手" + std::to_string(i);
        player->seat_id = 3;
        player->playerinfo = Snapshot(static_cast<int32_t>(i));
        player->petinfo = Snapshot(50);
        if (i == 1)
        {
            player->guardsinfo.push_back(Snapshot(7));
            // The count is a field of its own and does not follow the list, so it is set together
            // with the push.
            player->guard_num = 1;
        }
        notice->palyer_array.push_back(std::move(player));
    }
    notice->myindex = 2;
    // The player's own place decides which reward band GetRankReward picks.
    notice->myrank = myrank;
    notice->rest_cnt = 5;
    return notice;
}

// Adds one reward band. The bounds are signed 16-bit values, so a place above 32767 does not fit.
void AddAward(uint16_t id, int16_t min, int16_t max)
{
    auto row = std::make_shared<rank_award>();
    row->Id = id;
    row->RangeMin = min;
    row->RangeMax = max;
    rank_awardDataPool::Instance().Add(id, row);
}

// Joins the script state to a client of the loopback server. A test can push a server message in
// with Receive, count the refresh messages raised with TakeRefreshes, and list the requests that
// went out with Sent.
class LadderScriptTest : public CorvaTest::ScriptFaceFixture<CorvaTest::RoleServerFixture>
{
protected:
    void RegisterManagers() override { CorvaFramework::InstallGUIServices(); }
    void SetUp() override
    {
        // A fatal failure inside the base SetUp only returns from that function. This wrapper
        // stops here as well, so the code below does not run on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(ScriptFaceFixture::SetUp());
        LadderDataManager::ResetInstanceForTests();
        CorvaGame::ExamDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::ShopDataManager::ResetInstanceForTests();
        // Refresh messages are collected in raisedMessages, whose size TakeRefreshes reports.
        // Registering a further message with the same handler would change those counts.
        Bus().Register(Id(GM::LadderRefreshPlayers),
                       CorvaFramework::OnMessage(this, &LadderScriptTest::OnRaised));
        CorvaGame::RegisterLadderServices();
        CorvaGame::RegisterExamServices();
        LadderDataManager::Instance().Initialization();
        CorvaGame::ExamDataManager::Instance().Initialization();
        // One frame lets what the initialization set off happen before the two baselines below are
        // taken, so tests count only their own messages and requests.
        Step();
        seen = server.Frames().size();
        raisedMessages.clear();
    }
    void TearDown() override
    {
        LadderDataManager::ResetInstanceForTests();
        CorvaGame::ExamDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::ShopDataManager::ResetInstanceForTests();
        // The reward rows sit in a shared pool and would otherwise change the band found by a
        // later test.
        rank_awardDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
    }

    // Sends a message from the server, then pumps the network until handled returns true. The
    // condition must still be false before the call and become true through this message, or the
    // wait proves nothing.
    template <class Message>
    void Receive(uint16_t moduleId, const Message& message, const std::function<bool()>& handled)
    {
        ASSERT_TRUE(server.SendFrame(moduleId, Message::protocolid, NetManagerSupport::Body(message)));
        ASSERT_TRUE(PumpNetwork(handled));
    }
    // The count of refresh messages since the last call, after one more frame.
    size_t TakeRefreshes()
    {
        // The frame gives messages still waiting on the bus the chance to arrive before they are
        // counted.
        Step();
        const size_t count = raisedMessages.size();
        raisedMessages.clear();
        return count;
    }
    // The ladder requests the server took since the last call; a shop request for the largest guid marks
    // the end.
    std::vector<std::string> Sent()
    {
        // The marker travels on the same connection after the requests, so once it arrives,
        // everything sent earlier has arrived too. That makes an empty result meaningful without
        // waiting for a timeout.
        CorvaTest::LadderSupport::SendMarker(*Net());
        return RequestsBeforeMarker("marker", seen, &CorvaTest::LadderSupport::LadderRequestText, kAnyModule);
    }

    // Number of server frames already accounted for; Sent starts looking from here.
    size_t seen = 0;
};

// Follows the ladder from no data, through an opponents list, to the records. Each stage checks
// what scripts read, how many refresh messages were raised and which requests left the client.
TEST_F(LadderScriptTest, OpponentsRecordsAndTheRewardBandAreReadByFieldNameAndRequestsSent)
{
    AddAward(1, 1, 100);
    AddAward(2, 101, 500);
    AddAward(3, 5000, 6000);
    // With no ladder data yet, the reward is row 3, the band of the lowest places, and asking for
    // the players sends a "fresh" request instead of raising a refresh.
    EXPECT_EQ(Lua(R"lua(LD.GetPlayersInfo()
return Show(LD.GetLadderData(), LD.GetRankReward().Id, #LD.GetLadderRecordList()))lua"),
              "nil 3 0");
    EXPECT_EQ(TakeRefreshes(), 0u);
    EXPECT_EQ(Sent(), std::vector<std::string>{"fresh"});

    // Place 120 lies between 101 and 500, so the reward changes from row 3 to row 2.
    Receive(2, *Opponents(120), [] { return LadderDataManager::Instance().GetLadderData() != nullptr; });
    EXPECT_EQ(TakeRefreshes(), 1u) << "the new list is shown";
    // The expressions can use the chunk's locals. SendChallenge counts opponents from 0, unlike
    // the Lua list: index 1 is the opponent of place 12, and the valid indexes are 0 to 4.
    ExpectValues(R"lua(local data = LD.GetLadderData()
local second = data.palyer_array[2]
LD.GetPlayersInfo()
LD.SendChallenge(1, 9)
LD.SendChallenge(5, 9)
LD.SetLastRefreshTime(77))lua",
                 {{"#data.palyer_array", "5"},
                  {"data.myindex", "2"},
                  {"data.myrank", "120"},
                  {"data.rest_cnt", "5"},
                  {"second.guid", "101"},
                  {"second.rank", "12"},
                  {"second.name", "对手1"},
                  {"second.seat_id", "3"},
                  {"second.playerinfo.level", "2"},
                  {"second.petinfo.tid", "50"},
                  {"second.guard_num", "1"},
                  {"#second.guardsinfo", "1"},
                  {"second.guardsinfo[1].tid", "7"},
                  {"second.playerinfo.dye.color_plan1", "10"},
                  {"second.guardsinfo[1].dye.color_plan2", "71"},
                  {"LD.GetRankReward().Id", "2"},
                  {"LD.GetLastRefreshTime()", "77"}});
    // The chunk called GetPlayersInfo again, but now that a list is present there is one refresh
    // message and no second "fresh" request.
    EXPECT_EQ(TakeRefreshes(), 1u);
    EXPECT_EQ(Sent(), std::vector<std::string>{"challenge 12 9"}) << "an index past the list sends nothing";

    // The manager's own record list: one taken before the records arrive shows them.
    EXPECT_EQ(Lua("KeptRecords = LD.GetLadderRecordList() return Show(#KeptRecords)"), "0");
    auto records = LadderRecordNtf::Create();
    auto record = LADDER_RECORD_INFO::Create();
    record->record_guid = 5;
    record->challenger_name = "甲";
    record->challenged_name = "乙";
    record->is_win = 1;
    record->rank = 30;
    records->records.push_back(std::move(record));
    records->cnt = 1;
    Receive(2, *records, [] { return !LadderDataManager::Instance().GetLadderRecordList().empty(); });
    // KeptRecords was taken while the list was empty and now has one entry. The rawequal check
    // shows that both calls hand out the same object, so a script may keep it.
    EXPECT_EQ(Lua(R"lua(local r = LD.GetLadderRecordList()[1]
return Show(r.record_guid, r.challenger_name, r.challenged_name, r.is_win, r.rank, #KeptRecords,
  rawequal(KeptRecords, LD.GetLadderRecordList()), KeptRecords[1].challenger_name))lua"),
              "5 甲 乙 1 30 1 true 甲");
}

// Before any exam message the start data is an empty text, but the rewards already have two
// entries, both 0, so a script can index them at once.
TEST_F(LadderScriptTest, TheExamsStartDataAndRewardsAreReadAsTexts)
{
    EXPECT_EQ(Lua(R"lua(local rewards = LD.GetExamQuestionData()
return Show("[" .. LD.GetExamBeginData() .. "]", #rewards, rewards[1], rewards[2]))lua"),
              "[] 2 0 0");
    ExamBeginNtf begin;
    begin.type = 1;
    begin.exam_begin_time = 100;
    begin.active_stop_time = 200;
    // This is more than 4294967295, the largest unsigned 32-bit value, so a narrowing anywhere on
    // the way to the script would change the text.
    begin.total_reward_exp = 5000000000;
    begin.total_reward_gold = 30;
    Receive(3, begin, [] { return !CorvaGame::ExamDataManager::Instance().GetExamBeginData().empty(); });
    // The first ten characters are "100,200,1,": begin time, stop time, then type, each followed
    // by a comma. Only this much of the text is checked.
    EXPECT_EQ(Lua(R"lua(local rewards = LD.GetExamQuestionData()
return Show(LD.GetExamBeginData():sub(1, 10), rewards[1], rewards[2]))lua"),
              "100,200,1, 5000000000 30");
}

} // namespace
