// The quest list from the server's notices, the tracking panel's coalesced rebuild and order, the NPC quest
// marks and the windows' quest operations, over a loopback game server.

#include "tests/game/quest/QuestTestSupport.h"

#include "framework/gui/UIElement.h"
#include "framework/kernel/MessageModule.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "game/role/base/RoleNameManager.h"
#include "game/role/core/RolePathfinding.h"
#include "protocol/messages/LogicDefine.h"

#include <gtest/gtest.h>

namespace QuestTest
{
namespace
{

using role_attr = CorvaGame::Logic_define::role_attr;

class QuestListTest : public QuestFixture
{
protected:
    // The ids are returned in the order of the manager's list, because the tests check positions
    // as well as content. This is the full quest list; the tracking panel has an order of its own,
    // read through TrackedIds.
    std::vector<uint32_t> ListedIds() const
    {
        std::vector<uint32_t> ids;
        for (const auto& quest : Quests().GetAllQuestLst())
        {
            ids.push_back(quest->task_id);
        }
        return ids;
    }
    // Adds and tracks `count` quests with ids first, first + 1, ... whose stamps fall with the id.
    void AddTracked(uint32_t first, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            // With seven quests from id 1 the stamps run from 1000 down to 994, so the lowest id
            // is the newest change and heads the panel.
            AddQuest(Q(first + i).Stamp(1000 - i));
        }
    }
    // The first argument picks the operation and the second is its value: 0 sets the choice of
    // direct transfer, 1 abandons the quest with that id, and 2 is the walk that can be refused.
    // The step delivers the message before the caller looks at the outcome.
    void Operate(std::vector<CorvaFramework::Boxed> args)
    {
        Bus().Send(static_cast<int32_t>(NOTIFY::QuestOpeUpdate), std::move(args));
        Step();
    }
};

// Notices arrive in one frame on the stopped clock; time then moves 10 ms a frame.
TEST_F(QuestListTest, ABurstOfNoticesGivesOneUpdateThreeHundredMillisecondsAfterItsFirst)
{
    struct Case
    {
        const char* name;
        bool addFirst;
        bool addLast;
        const char* kind;
    };
    const Case cases[] = {
        {"state changes only", false, false, "0"},
        {"an add, then changes", true, false, "1"},
        {"changes, then an add", false, true, "1"},
    };
    harness.Clock().SetFrameDelta(0.01);
    uint32_t id = 100;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Fifty frames of 10 ms are 500 ms, more than the delay of 300, so no update of the
        // previous case can fall into this one.
        Step(50); // whatever the last case left pending fires
        raisedMessages.clear();
        const int64_t first = Tick();
        if (c.addFirst)
        {
            AddQuest(Q(++id));
        }
        // In the first case no quest 100 has been added, and the state change still has to bring
        // an update. The later cases change a quest that is in the list.
        SetState(id, 3, 1);
        // The pauses put the later notices behind the first. If each notice restarted the delay,
        // the update would come after the upper bound that is checked below.
        Advance(40);
        SetState(id, 4, 2);
        Advance(40);
        SetState(id, 3, 3);
        if (c.addLast)
        {
            AddQuest(Q(++id));
        }
        while (Tick() < first + 290)
        {
            Step();
        }
        EXPECT_EQ(RaisedOf(GM::QuestInfoUpdate), 0u) << "nothing before the delay";
        FlushUpdate();
        EXPECT_GE(Tick() - first, QuestDataManager::QUEST_UPDATE_DELAY);
        EXPECT_LE(Tick() - first, QuestDataManager::QUEST_UPDATE_DELAY + 30);
        // Another 300 ms pass, long enough for a second update to show itself if a later notice
        // had started its own delay.
        Step(30);
        ASSERT_EQ(RaisedOf(GM::QuestInfoUpdate), 1u) << "one update for the burst";
        // The argument is "1" as soon as one notice of the burst was an add, whether it came first
        // or last, and "0" when there were only state changes.
        EXPECT_EQ(raisedMessages.back().args, std::vector<std::string>{c.kind});
    }
}

TEST_F(QuestListTest, AnAddReplacesItsIdInPlaceAndAListAppendsUpToTheSmallerOfItsCountAndArray)
{
    AddQuest(Q(7).Name("first"));
    AddQuest(Q(8));
    AddQuest(Q(7).Name("second"));
    // Quest 7 keeps its first place although it was added again after 8; removing and appending it
    // would have given {8, 7}.
    EXPECT_EQ(ListedIds(), (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(Quests().GetAllQuestLst().front()->task_name, "second");

    AddQuestList({Q(7).Name("third")});
    EXPECT_EQ(ListedIds(), (std::vector<uint32_t>{7, 8, 7})) << "a list adds without looking";
    AddQuestList({Q(20), Q(21)});
    // The wire keeps count and array equal; a record built otherwise is read for the smaller.
    auto uneven = QuestAddListNtf::Create();
    // A count of 200 with one quest in the array must read one, and the count of 0 that follows
    // must read none. Trusting the count alone would run past the end of the array.
    uneven->num = 200;
    uneven->quest.push_back(QuestInfo(Q(30)));
    Quests().OnRecv_QuestAddListNtf(*uneven);
    uneven->num = 0;
    Quests().OnRecv_QuestAddListNtf(*uneven);
    EXPECT_EQ(ListedIds(), (std::vector<uint32_t>{7, 8, 7, 20, 21, 30}));
}

TEST_F(QuestListTest, TheListsGoByTypeInOrderAndATypeOfTwentyIsStoredButNeverListed)
{
    AddQuest(Q(1).Type(3).Received(true));
    AddQuest(2, 20, 1);
    AddQuest(3, 0, 1);
    AddQuest(4, 3, 1);
    FlushUpdate();
    // Type 0 comes before type 3, and within type 3 the order of arrival holds, hence 3, 1, 4.
    // Quest 2 is missing because of its type 20.
    EXPECT_EQ(ListedIds(), (std::vector<uint32_t>{3, 1, 4}));
    EXPECT_EQ(TrackedIds(), (std::vector<int32_t>{3, 1, 4})) << "equal stamps keep the list order";
    const auto received = Quests().GetAllQuest(true);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].front()->task_id, 1u);
    // The result has one group for each type that holds a matching quest. Quest 1 is received and
    // left out here, so quest 4 is the front of the second group.
    const auto open = Quests().GetAllQuest(false);
    ASSERT_EQ(open.size(), 2u) << "types 0 and 3; type 20 is left out";
    EXPECT_EQ(open[1].front()->task_id, 4u);
    EXPECT_TRUE(Quests().GetQuestShowInfo(20, 2).has_value()) << "stored all the same";
    // Type and id have to match together: quest 2 exists, but under type 20 and not under 3.
    EXPECT_FALSE(Quests().GetQuestShowInfo(3, 2).has_value());
}

TEST_F(QuestListTest, ThePanelPutsTheNewestChangeFirstAndKeepsTheListOrderOfEqualStamps)
{
    AddQuest(Q(1).Stamp(10));
    AddQuest(Q(2).Stamp(10));
    AddQuest(Q(3).Stamp(5));
    AddQuest(Q(4).Stamp(20));
    AddQuest(Q(5).Track(false).Stamp(30));
    FlushUpdate();
    // The stamps are 20, 10, 10 and 5; quests 1 and 2 share a stamp and keep their list order.
    // Quest 5 has the highest stamp of 30 but is not tracked, so it does not appear.
    EXPECT_EQ(TrackedIds(), (std::vector<int32_t>{4, 1, 2, 3}));
    raisedMessages.clear();
    SetState(3, 3, 50);
    FlushUpdate();
    EXPECT_EQ(TrackedIds(), (std::vector<int32_t>{3, 4, 1, 2}));
    EXPECT_EQ(Quests().GetQuestExts().front()->State, 3);
    raisedMessages.clear();
    SetState(4, 8, 60);
    FlushUpdate();
    EXPECT_EQ(TrackedIds(), (std::vector<int32_t>{3, 1, 2})) << "state 8 removes";
}

TEST_F(QuestListTest, ThePanelScrollsBackWhenItShrinksFromSixOrMoreToFiveOrLessOrItsFirstChanges)
{
    AddTracked(1, 7);
    FlushUpdate();
    EXPECT_TRUE(Quests().IsNeedInitPos());
    EXPECT_FALSE(Quests().IsNeedInitPos()) << "read once";
    struct Case
    {
        uint32_t deleted;
        bool scrollBack;
    };
    // The newest quest stays first throughout; 7 -> 6 -> 5 -> 4 entries.
    const Case cases[] = {{7, false}, {6, true}, {5, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.deleted);
        raisedMessages.clear();
        SetState(c.deleted, 8, 0);
        FlushUpdate();
        EXPECT_EQ(Quests().IsNeedInitPos(), c.scrollBack);
    }
    EXPECT_EQ(TrackedIds().size(), 4u);
    raisedMessages.clear();
    // Stamp 5000 beats the 1000 of quest 1, so quest 3 takes the first place. The number of
    // entries stays at four, which leaves the new first entry as the one reason to scroll back.
    SetState(3, 3, 5000);
    FlushUpdate();
    EXPECT_TRUE(Quests().IsNeedInitPos()) << "a new first entry";
}

TEST_F(QuestListTest, ACountMeetsTheTrackedPatrolOnceItReachesTheRequiredCount)
{
    struct Case
    {
        const char* name;
        std::optional<uint32_t> required;
        uint32_t count;
        bool met;
    };
    const Case cases[] = {
        {"never set: met at once", std::nullopt, 0, true},
        {"below", 5, 3, false},
        {"reached", 5, 5, true},
    };
    uint32_t quest = 70;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh id for each case keeps counts and required numbers of the earlier ones out of
        // the result.
        ++quest;
        CorvaGame::RolePathfinding* path = self->Pathfinding();
        ASSERT_NE(path, nullptr);
        // The last two arguments are the quest and the track id. The notice below must carry the
        // same pair to meet this patrol, and a met count shows as the path finder no longer
        // tracking the quest.
        path->StartAutoPatrol(0, 480, 360, 10, 10, static_cast<int>(quest), 9);
        ASSERT_EQ(path->TrackQuestID(), static_cast<int32_t>(quest));
        // When no required count is set, it reads as 0, and a count of 0 already reaches it. That
        // is why the first case is met at once.
        if (c.required)
        {
            Quests().SetQuestTrackNumMax(quest, 9, *c.required);
        }
        auto notice = QuestTrackCountNtf::Create();
        notice->quest_id = quest;
        notice->track_id = 9;
        notice->track_count = c.count;
        Receive(*notice);
        EXPECT_EQ(Quests().FindQuestTrackNum(quest, 9, 99), c.count);
        EXPECT_EQ(Quests().FindQuestTrackMaxNum(quest, 9), c.required.value_or(0))
            << "the required count stays";
        EXPECT_EQ(path->TrackQuestID() != static_cast<int32_t>(quest), c.met);
    }
}

TEST_F(QuestListTest, TheDetailViewSumsTheRewardsAndListsTheItemTables)
{
    // Gold is 5 + 7 = 12 and pet experience 3 + 4 = 7. Experience would be 100 + 2147483647,
    // beyond a 32-bit integer, and is held at the maximum. In the item list the bare 7 is skipped,
    // and item 32 without a number gets 0 so that both vectors keep the same length.
    AddQuest(Q(9).Type(2).Award(
        R"({"reward_money_":5,"reward_store_money_":7,"reward_bmoney_":1,"reward_exp_":100,)"
        R"("pet_exp_":3,"reward_store_bexp_":4,"reward_store_exp_":2147483647,)"
        R"("item_rewards_":[{"item_id_":31,"item_num_":2},7,{"item_id_":32}]})"));
    AddQuest(Q(10).Award("not json"));
    const auto info = Quests().GetQuestShowInfo(9);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->TaskID, 9u);
    EXPECT_EQ(info->Name, "Q9");
    EXPECT_EQ(info->Gold, 12);
    EXPECT_EQ(info->BindGold, 1);
    EXPECT_EQ(info->Exp, INT32_MAX) << "held at the limit, not wrapped";
    EXPECT_EQ(info->PetExp, 7);
    EXPECT_EQ(info->ItemID, (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(info->ItemNum, (std::vector<int32_t>{2, 0}));
    const auto plain = Quests().GetQuestShowInfo(10);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->Gold, 0);
    EXPECT_TRUE(plain->ItemID.empty());
    EXPECT_FALSE(Quests().GetQuestShowInfo(11).has_value());
}

TEST_F(QuestListTest, ARewardThatIsNoNumberEndsTheReadingWithWhatWasRead)
{
    // The text "many" stops the reading after the first 5 gold. The bound money and the items
    // behind it are valid but are no longer read.
    AddQuest(Q(9).Award(R"({"reward_money_":5,"reward_store_money_":"many","reward_bmoney_":1,)"
                        R"("item_rewards_":[{"item_id_":31,"item_num_":2}]})"));
    // The null experience counts as 0 and reading goes on. Item 32 fails on its number, so its id
    // is not kept either, and item 33 is not reached.
    AddQuest(Q(10).Award(R"({"reward_bmoney_":4,"reward_exp_":null,"item_rewards_":[{"item_id_":31,"item_num_":2},)"
                         R"({"item_id_":32,"item_num_":"x"},{"item_id_":33,"item_num_":1}]})"));
    const auto money = Quests().GetQuestShowInfo(9);
    ASSERT_TRUE(money.has_value());
    EXPECT_EQ(money->Gold, 5) << "the amount read before the failure stays";
    EXPECT_EQ(money->BindGold, 0);
    EXPECT_TRUE(money->ItemID.empty());
    const auto items = Quests().GetQuestShowInfo(10);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->BindGold, 4);
    EXPECT_EQ(items->ItemID, (std::vector<int32_t>{31})) << "a null reads 0; the item lists stay parallel";
    EXPECT_EQ(items->ItemNum, (std::vector<int32_t>{2}));
}

TEST_F(QuestListTest, AKillFlagThatIsNoNumberEndsTheSearch)
{
    const auto flag = [](const char* json)
    { return QuestDataManager::GetSpecialValueINT("kill_flag", QuestDataManager::ParseJsonString(json)); };
    // The "x" ends the search with 0 although the next entry holds a 1. In the line after it, null
    // and 0 are merely passed over and the 2 is found.
    EXPECT_EQ(flag(R"([{"kill_flag":"x"},{"kill_flag":1}])"), 0);
    EXPECT_EQ(flag(R"([{"kill_flag":null},{"kill_flag":0},{"kill_flag":2}])"), 2);
    EXPECT_EQ(flag(R"({"kill_flag":1})"), 0) << "only a list is searched";
}

TEST_F(QuestListTest, TheFightFlagNeedsARunningQuestWithAKillFlag)
{
    const std::string kill = R"([{"other":1},{"kill_flag":1}])";
    // Quest 1 meets both conditions, quest 2 has the flag but state 4, and quest 3 has state 3 but
    // a flag of 0. The falling stamps keep the panel in id order, so the flags can be compared by
    // position.
    AddQuest(Q(1).State(3).Stamp(3).TrackTarget(kill));
    AddQuest(Q(2).State(4).Stamp(2).TrackTarget(kill));
    AddQuest(Q(3).State(3).Stamp(1).TrackTarget(R"([{"kill_flag":0}])"));
    FlushUpdate();
    std::vector<bool> flags;
    for (const auto& entry : Quests().GetQuestExts())
    {
        flags.push_back(entry->FightFlag);
    }
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(QuestDataManager::GetSpecialValueINT("kill_flag", {}), 0);
}

TEST_F(QuestListTest, TheNpcMarkImageComesFromTheImageTheQuestTypeOrTheNpcsFunctionLogo)
{
    AddNpcRow(5, "Plain", 0);
    AddNpcRow(6, "Smith", 77);
    AddGlobalConfig("QuestType2", "55");
    Quests().OnInitNpcState(0x3000000000000005ull, 5);
    Quests().OnInitNpcState(0x3000000000000006ull, 6);
    struct Case
    {
        uint8_t state;
        uint64_t image;
        uint16_t npc;
        const char* expected;
    };
    // A given image wins, as 99 does over the configured 55. Without one, state 0 falls back to
    // the NPC's logo, and another state uses the "QuestType" entry ending in its number. State 3
    // has no such entry and gives "0", although NPC 6 has a logo.
    const Case cases[] = {
        {0, 0, 5, "0"}, {0, 0, 6, "77"}, {0, 0, 8, "0"}, {2, 0, 6, "55"}, {3, 0, 6, "0"}, {2, 99, 6, "99"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Quests().GetNpcStateImg(c.state, c.image, c.npc), c.expected)
            << int(c.state) << " " << c.image << " " << c.npc;
    }
}

// The plate applies its records once its model is built; the records it was given are counted.
TEST_F(QuestListTest, AnNpcComingIntoViewThroughTheDispatcherGetsItsStoredMark)
{
    constexpr uint64_t marked = 0x3000000000000006ull;
    constexpr uint64_t plain = 0x3000000000000007ull;
    AddNpcRow(6, "Smith", 0);
    auto state = QuestNpcStateNtf::Create();
    state->npc_id = marked;
    state->logo = 42;
    Receive(*state); // before the NPC is in view: only stored
    // Both NPCs share the template and differ only in the stored mark, so any difference in their
    // number of records comes from that mark.
    for (const uint64_t guid : {marked, plain})
    {
        auto appear = NPCAppearNtf::Create();
        appear->npc_guid = guid;
        appear->template_id = 6;
        appear->dst_x = 501;
        appear->dst_y = 376;
        appear->dye = DYE_INFO::Create();
        Receive(*appear);
    }
    CorvaGame::Role* withMark = Roles().GetRole(marked, true);
    CorvaGame::Role* without = Roles().GetRole(plain, true);
    ASSERT_NE(withMark, nullptr);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(withMark->Name()->QueuedCount(), without->Name()->QueuedCount() + 1) << "one mark record";
    const size_t before = without->Name()->QueuedCount();
    // The same notice is sent again for the other NPC, which is in view by now, so its count must
    // grow without a new appearance.
    state->npc_id = plain;
    Receive(*state);
    EXPECT_EQ(without->Name()->QueuedCount(), before + 1) << "a notice for an NPC in view marks it at once";
}

TEST_F(QuestListTest, AnAbandonGoesToTheServerOnlyOutsideAFightAndTheChoiceOfTransferIsKept)
{
    size_t seen = server.Frames().size();
    CorvaGame::FightDataManager::Instance().SetIsFighting(true);
    Operate({CorvaFramework::Boxed(1), CorvaFramework::Boxed(11)});
    CorvaGame::FightDataManager::Instance().SetIsFighting(false);
    Operate({CorvaFramework::Boxed(1), CorvaFramework::Boxed(std::string("12"))});
    // The search starts at the frame count taken before the first operation. An abandon of quest
    // 11 would have been found first, so finding 12 proves that it was held back; the id is
    // accepted as text as well.
    const auto request = NextRequest<QuestAbandonReq>(seen);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->quest_id, 12u) << "the abandon in the fight was never sent";

    Operate({CorvaFramework::Boxed(0), CorvaFramework::Boxed(1)});
    EXPECT_TRUE(Quests().GetIsDirectTransfer());
    Operate({CorvaFramework::Boxed(0), CorvaFramework::Boxed(0)});
    EXPECT_FALSE(Quests().GetIsDirectTransfer());

    // A plain member may not lead the walk; auto-play forbids it to anyone.
    self->Attribute()->Set(role_attr::role_has_team, 1);
    Operate({CorvaFramework::Boxed(2), CorvaFramework::Boxed(1)});
    Step();
    EXPECT_EQ(RaisedCount(Id(NOTIFY::ShowMessageBubble), {"您不是队长，无法进行该操作"}), 1u);
    // The team attribute is still set, so both reasons to refuse now apply. The message expected
    // is the one about auto-play.
    self->Attribute()->Set(role_attr::role_off_active_move, 2);
    Operate({CorvaFramework::Boxed(2), CorvaFramework::Boxed(1)});
    Step();
    EXPECT_EQ(RaisedCount(Id(NOTIFY::ShowMessageBubble), {"正在辅助中，无法自由移动"}), 1u);
}

// The frame routine outlives a manager that a reset destroyed; it must stop rather than touch it.
TEST_F(QuestListTest, AResetManagerWithAnUpdatePendingLeavesNoRoutineBehind)
{
    // The add leaves an update waiting when the manager is destroyed in the next statement, and
    // the steps after it give the frame routine time to run on.
    AddQuest(Q(1));
    QuestDataManager::ResetInstanceForTests();
    Step(40);
    EXPECT_EQ(RaisedOf(GM::QuestInfoUpdate), 0u);
    // The new manager has to be initialised before it can take notices. Its single update lists
    // quest 2 alone, so neither the old quest nor the old pending update has carried over.
    Quests().Initialization();
    AddQuest(Q(2));
    FlushUpdate();
    Step(40);
    EXPECT_EQ(RaisedOf(GM::QuestInfoUpdate), 1u);
    EXPECT_EQ(TrackedIds(), std::vector<int32_t>{2});
}

TEST_F(QuestListTest, LeavingTheGameEmptiesTheListButKeepsThePendingUpdate)
{
    AddQuest(Q(1));
    Bus().Send(static_cast<int32_t>(GM::BackToSelectRole), std::vector<CorvaFramework::Boxed>{});
    Step();
    EXPECT_TRUE(ListedIds().empty());
    EXPECT_TRUE(Quests().IsNeedInitPos());
    // The update started by the add still has to arrive after the list was emptied, because it is
    // what rebuilds the panel and takes quest 1 off it.
    FlushUpdate();
    EXPECT_TRUE(TrackedIds().empty());
}

} // namespace
} // namespace QuestTest
