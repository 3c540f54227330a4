// The battlefield manager against the loopback game server: the entry invitation, the count-downs, the
// reports for the window, the result and the air walls raised after arriving on the battlefield map.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/model/ParticleCGameObject.h"
#include "game/activity/PVPDataManager.h"
#include "game/activity/PVPServices.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/gui/MessageBoxManger.h"
#include "game/gui/MessageBoxServices.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/game/gui/MessageBoxRecords.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::PVPDataManager;
using NetManagerSupport::Id;

// The fixture enters this id as the battlefield in the global table; OtherMap has a map row too
// but is an ordinary place to be or to leave for.
constexpr uint16_t BattleMap = 41;
constexpr uint16_t OtherMap = 42;

// Updates the kernel's modules each frame, the timer module among them.
class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaFramework::Framework::Instance().Update(); }
};

class PVPFixture : public CorvaTest::RoleServerFixture
{
protected:
    // The entry invitation is a message box, so its services have to be registered for Boxes to
    // have anything to read.
    void RegisterManagers() override { CorvaGame::RegisterMessageBoxServices(); }
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        PVPDataManager::ResetInstanceForTests();
        CorvaGame::RegisterPVPServices();
        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
        auto global = std::make_shared<::global>();
        // This row is what makes map 41 the battlefield for the manager.
        global->PVPMap = BattleMap;
        globalDataPool::Instance().Add(1, global);
        for (uint16_t id : {BattleMap, OtherMap})
        {
            auto row = std::make_shared<map>();
            row->Id = id;
            // EnterMap loads by this key, so the name built here and the one built there have to
            // stay alike.
            row->KeyName = "map_" + std::to_string(id);
            mapDataPool::Instance().Add(id, row);
        }
        // The effect the walls are made from. It is entered under the manager's own constant, so
        // the lookup still works if that number changes.
        auto wall = std::make_shared<ParticleCfg>();
        wall->Id = PVPDataManager::AirWallEffect;
        wall->ResKey = 9007;
        ParticleCfgDataPool::Instance().Add(PVPDataManager::AirWallEffect, wall);
        // The place of each wall, as a cell written "x,y". The wall tests swap these rows for
        // others.
        SetWall("AirWall_1", "10,20");
        SetWall("AirWall_2", "30,40");
        for (GM id : {GM::RefreshPvpUI, GM::PVPBattleInfoReport, GM::PVPBattleEnd, GM::PVPBattleTimeState,
                      GM::PVPExitMap})
        {
            // The window's messages need all their arguments compared, so they go to
            // OnEveryArgument; the bubbles and window requests below make do with the shared
            // recorder.
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &PVPFixture::OnEveryArgument));
        }
        Bus().Register(Id(NOTIFY::ShowMessageBubble), CorvaFramework::OnMessage(this, &PVPFixture::OnRaised));
        Bus().Register(Id(NOTIFY::OpenWnd), CorvaFramework::OnMessage(this, &PVPFixture::OnRaised));
        Step();
        raisedMessages.clear();
        log.Clear();
    }
    void TearDown() override
    {
        // Clear comes before the reset, since it stops the wall routine and ends the battle state
        // while the instance still exists.
        PVPDataManager::Instance().Clear();
        PVPDataManager::ResetInstanceForTests();
        // The hook is held outside the manager, so resetting the manager does not remove it. Left
        // set, a later scene entry would still call it.
        CorvaGame::SceneRoleHooks::Current().EnteredMap = nullptr;
        globalDataPool::Instance().Clear();
        mapDataPool::Instance().Clear();
        ParticleCfgDataPool::Instance().Clear();
        GameGlobalConfigDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
        // The factory keeps its registrations by name beyond this fixture, so what
        // RegisterManagers added is taken out again, after the base has shut down.
        CorvaGame::ManagerFactory::Unregister("CorvaGame.MessageBoxManger");
    }

    static PVPDataManager& PVP() { return PVPDataManager::Instance(); }

    // The window's messages carry up to eight arguments.
    void OnEveryArgument(const CorvaFramework::BaseMessage& message)
    {
        NetManagerSupport::Raised raised{message.ID(), {}};
        // Stops at the first null argument or after eight. A null in the middle would therefore
        // cut off the ones behind it.
        for (int32_t i = 0; i < 8 && !message.Get(i).IsNull(); ++i)
        {
            raised.args.push_back(message.Get<std::string>(i));
        }
        raisedMessages.push_back(raised);
    }

    static void SetWall(const std::string& key, const std::string& value)
    {
        auto row = std::make_shared<GameGlobalConfig>();
        row->ID = key;
        row->Value = value;
        GameGlobalConfigDataPool::Instance().Add(key, row);
    }

    // The map change as far as the map id, then the scene entry, which tells the battlefield.
    void EnterMap(uint16_t id)
    {
        // The load of the earlier map goes no further either: nothing to unload first.
        CorvaGame::Managers::Scene()->SetState(CorvaGame::SceneDefine::SceneState::None);
        CorvaGame::Managers::Scene()->LoadScene("map_" + std::to_string(id), {});
        // The manager decides by the map id whether this is the battlefield, so the id has to be
        // in place before the scene entry is announced below.
        ASSERT_EQ(CorvaGame::Managers::Scene()->MapID(), id);
        CorvaGame::Managers::Scene()->OnEnterSceneInvoke();
    }

    template <class Message> void Receive(const Message& message, const std::function<bool()>& handled)
    {
        ASSERT_TRUE(server.SendFrame(3, Message::protocolid, NetManagerSupport::Body(message)));
        ASSERT_TRUE(PumpNetwork(handled));
        // One more frame after the message has been handled, so that what it set going for the
        // next frame is done when the test looks.
        Step();
    }

    void ReceiveTime(uint8_t type, uint32_t end)
    {
        auto time = PVPBattleFiledTimeNtf::Create();
        time->time_type = type;
        time->end_time = end;
        // Waits for the count to grow, not for a fixed number, so the helper can be called
        // repeatedly in one test.
        const size_t before = RaisedCount(Id(GM::PVPBattleTimeState));
        Receive(*time, [&] { return RaisedCount(Id(GM::PVPBattleTimeState)) > before; });
    }

    void ReceiveBrief(uint8_t camp, uint32_t redTotal, uint32_t redRemain, uint32_t blueTotal,
                      uint32_t blueRemain)
    {
        auto brief = PVPBattleFiledBriefReportNtf::Create();
        brief->self_camp = camp;
        brief->red_total = redTotal;
        brief->red_remain = redRemain;
        brief->blue_total = blueTotal;
        brief->blue_remain = blueRemain;
        // Score, remaining count and end time are fixed; they return as "12", "2" and "900" in the
        // middle of each expected refresh.
        brief->self_pvp_score = 12;
        brief->self_remain_count = 2;
        brief->fight_end_time = 900;
        // Like ReceiveTime, this waits for one more refresh than before, so two reports in a row
        // are each waited for.
        const size_t before = RaisedCount(Id(GM::RefreshPvpUI));
        Receive(*brief, [&] { return RaisedCount(Id(GM::RefreshPvpUI)) > before; });
    }

    static std::vector<std::string> Boxes() { return CorvaTest::MessageBoxRecords(); }
};

TEST_F(PVPFixture, TheEntryNoticeInvitesOnlyOffTheBattlefield)
{
    // "0" means no count-down; otherwise the text is the state, an underscore and the end time.
    EXPECT_EQ(PVP().GetTimeDownStateAndEndtime(), "0");
    EnterMap(OtherMap);
    EXPECT_TRUE(Boxes().empty());
    auto entry = PVPBattleFiledEntryNtf::Create();
    entry->activity_id = 8;
    entry->end_time = 1500;
    // The remaining time is zero until an invitation has been made, so a change from zero shows
    // that the notice was handled.
    Receive(*entry, [] { return PVP().EnterPvpRemainTime() != 0; });
    // The whole box: its text, the two buttons and the window's functions they call, and a count-down of
    // 25 s shown at the top left.
    const std::vector<std::string> shown = Boxes();
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "DonotNeedSure|Activity|"
                         "武道会30秒将开启，是否立刻进入武道会场地？(进入场地时将自动解除组队状态)|"
                         "MainUI|OnEntryPvpBattleYes|OnEntryPvpBattleNo|NoCoverClose|立即进入|"
                         "稍后进入|提示|130|46|178,92,30,255|25||0"}));
    // The end time has arrived but is not reported while the player is elsewhere.
    EXPECT_EQ(PVP().GetTimeDownStateAndEndtime(), "0");

    EnterMap(BattleMap);
    EXPECT_TRUE(PVP().IsInPvpBattle());
    // The notice came before the map change, so entering must keep its end time: state 2 with
    // 1500.
    EXPECT_EQ(PVP().GetTimeDownStateAndEndtime(), "2_1500");
    // On the battlefield a second notice shows no box and leaves the invitation's moment.
    PVP().EnterPvpRemainTime(5);
    entry->end_time = 1600;
    // The count-down text is the thing to wait for here, because the notice raises no box and must
    // leave the remaining time alone.
    Receive(*entry, [] { return PVP().GetTimeDownStateAndEndtime() == "2_1600"; });
    EXPECT_EQ(Boxes(), shown);
    EXPECT_EQ(PVP().EnterPvpRemainTime(), 5);
}

// Time type 4 with an end of 3 starts a one-second timer that takes the player off the battlefield
// on its fourth tick, not its third.
TEST_F(PVPFixture, AFightEndCountDownOfThreeLeavesOnTheFourthTick)
{
    EnterMap(BattleMap);
    ReceiveTime(4, 3);
    EXPECT_EQ(PVP().GetTimeDownStateAndEndtime(), "4_3");
    // Moves the checks to the middle of a second. Each later step of 1000 ms then takes in one
    // tick, with no check falling right on the edge of one.
    Advance(500);
    EXPECT_TRUE(CorvaFramework::Modules::FrameTimer()->HasTimer(PVPDataManager::COUNT_DOWN_TIMER));
    for (int tick = 1; tick <= 3; ++tick)
    {
        Advance(1000);
        EXPECT_TRUE(PVP().IsInPvpBattle()) << tick;
    }
    Advance(1000);
    EXPECT_FALSE(PVP().IsInPvpBattle());
    Step();
    EXPECT_EQ(RaisedCount(Id(GM::PVPExitMap)), 1u);
    // Three more seconds would bring three more ticks; the count staying at 1 shows that the exit
    // is not raised again.
    Advance(3000);
    EXPECT_EQ(RaisedCount(Id(GM::PVPExitMap)), 1u);
}

// The refresh is told from the player's side: own remaining, other side's remaining, score,
// remaining count, end time, own ratio, other ratio, camp.
TEST_F(PVPFixture, TheShortReportRefreshesTheWindowFromTheOwnSide)
{
    struct Case
    {
        uint8_t camp;
        uint32_t redTotal, redRemain, blueTotal, blueRemain;
        std::vector<std::string> refresh;
        size_t bubbles;
    };
    // Camp 2 is blue: 2 of 8 left gives 0.25 for the own side and red's 5 of 10 gives 0.5. Camp 1
    // sees the same numbers the other way round.
    const std::vector<Case> cases = {
        {2, 10, 5, 8, 2, {"2", "5", "12", "2", "900", "0.25", "0.5", "2"}, 1},
        {1, 10, 5, 8, 2, {"5", "2", "12", "2", "900", "0.5", "0.25", "1"}, 1},
        // A camp total of 0 gives a ratio of 0.
        {1, 0, 0, 8, 2, {"0", "2", "12", "2", "900", "0", "0.25", "1"}, 1},
        // No camp: zero counts and ratios, no bubble.
        {0, 10, 5, 8, 2, {"0", "0", "12", "2", "900", "0", "0", "0"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.camp));
        // Clear makes the next report the first one again, which the bubble depends on. Without it
        // only the first case would show one.
        PVP().Clear();
        raisedMessages.clear();
        ReceiveBrief(c.camp, c.redTotal, c.redRemain, c.blueTotal, c.blueRemain);
        EXPECT_EQ(RaisedCount(Id(GM::RefreshPvpUI), c.refresh), 1u);
        EXPECT_EQ(RaisedCount(Id(NOTIFY::ShowMessageBubble)), c.bubbles);
        // The report itself is kept as received, whatever the camp; even with camp 0, where the
        // refresh shows zeros, blue_remain is still 2.
        EXPECT_EQ(PVP().GetPVPBattleBriefReport().blue_remain, static_cast<int32_t>(c.blueRemain));
    }
    // Only the first short report since arriving tells the camp.
    PVP().Clear();
    raisedMessages.clear();
    ReceiveBrief(2, 10, 5, 8, 2);
    ReceiveBrief(2, 10, 5, 8, 2);
    EXPECT_EQ(RaisedCount(Id(NOTIFY::ShowMessageBubble), {"您被分配到了蓝队"}), 1u);
}

TEST_F(PVPFixture, OnlyAWinOrALossEndsTheBattle)
{
    auto result = PVPBattleFiledResultNtf::Create();
    result->result = 5;
    // Result 5 raises nothing, so there is nothing to wait for and the condition is simply true.
    // The results sent after it on the same connection ensure that it has been handled before the
    // counts are checked.
    Receive(*result, [] { return true; });
    result->result = 3;
    Receive(*result, [&] { return RaisedCount(Id(GM::PVPBattleEnd)) > 0; });
    result->result = 4;
    Receive(*result, [&] { return RaisedCount(Id(GM::PVPBattleEnd)) > 1; });
    EXPECT_EQ(RaisedCount(Id(GM::PVPBattleEnd), {"3"}), 1u);
    EXPECT_EQ(RaisedCount(Id(GM::PVPBattleEnd), {"4"}), 1u);
    // Two bubbles in total, one for each of results 3 and 4, so result 5 brought none.
    EXPECT_EQ(RaisedCount(Id(NOTIFY::ShowMessageBubble)), 2u);
    EXPECT_EQ(RaisedCount(Id(NOTIFY::ShowMessageBubble), {"恭喜您获得胜利"}), 1u);
    EXPECT_EQ(RaisedCount(Id(NOTIFY::ShowMessageBubble), {"胜败乃兵家常事"}), 1u);
}

TEST_F(PVPFixture, TheFullReportKeepsTheCountsTheArraysHold)
{
    auto report = PVPBattleFiledReportNtf::Create();
    report->self_camp = 1;
    report->win_camp = 2;
    report->self_info = PVP_FIGHTER_INFO::Create();
    report->self_info->player_name = "我";
    for (int i = 0; i < 3; ++i)
    {
        auto fighter = PVP_FIGHTER_INFO::Create();
        // Guids 100 to 102 in sending order, so that the last one tells both the length and the
        // order of the kept list.
        fighter->player_guid = 100 + i;
        report->red_list_info.push_back(std::move(fighter));
    }
    report->red_list_num = 3;
    report->red_total_num = 3;
    report->blue_total_num = 0;
    Receive(*report, [&] { return RaisedCount(Id(GM::PVPBattleInfoReport)) > 0; });
    // false asks for the red side and true for the blue. The size is asserted first because the
    // next line reads index 2.
    ASSERT_EQ(PVP().GetPvpFightInfo(false).size(), 3u);
    EXPECT_EQ(PVP().GetPvpFightInfo(false)[2]->player_guid, 102u);
    EXPECT_TRUE(PVP().GetPvpFightInfo(true).empty());
    EXPECT_EQ(PVP().GetPvpSelfFightInfo()->player_name, "我");
    EXPECT_EQ(PVP().SelfCamp(), 1);
}

TEST_F(PVPFixture, TheWallsRiseFiveSecondsAfterArrivingAndHideTheOwnSide)
{
    EnterMap(BattleMap);
    Advance(4000);
    // Four seconds after arriving there is still no wall; the next check comes at 5.5 seconds, so
    // the five-second mark lies between the two.
    EXPECT_EQ(PVP().AirWall(1), nullptr);
    Advance(1500);
    // These assert instead of expect, because the lines below read through both pointers.
    ASSERT_NE(PVP().AirWall(1), nullptr);
    ASSERT_NE(PVP().AirWall(2), nullptr);
    EXPECT_EQ(PVP().AirWall(1)->Layer(), PVPDataManager::AirWallLayer);
    EXPECT_FLOAT_EQ(PVP().AirWall(1)->LocalEulerAngles().y, -50.0f);
    // No report has named the camp yet, so the walls of both sides are up.
    EXPECT_TRUE(PVP().AirWall(2)->Active());
    // The first short report of the blue camp hides wall 1.
    ReceiveBrief(2, 10, 5, 8, 2);
    // Blue is camp 2, yet wall 1 is the one to go; wall 2 stays up.
    EXPECT_FALSE(PVP().AirWall(1)->Active());
    EXPECT_TRUE(PVP().AirWall(2)->Active());
    // Leaving tears them down.
    EnterMap(OtherMap);
    // Entering another map ends the battle without a count-down, and the exit is raised once, just
    // as when the timer ends it.
    EXPECT_FALSE(PVP().IsInPvpBattle());
    EXPECT_EQ(PVP().AirWall(1), nullptr);
    Step();
    EXPECT_EQ(RaisedCount(Id(GM::PVPExitMap)), 1u);
}

TEST_F(PVPFixture, LeavingBeforeFiveSecondsRaisesNoWalls)
{
    EnterMap(BattleMap);
    Advance(2000);
    EnterMap(OtherMap);
    // Eight seconds after arriving in all, well past the five at which the walls would have risen
    // had the routine gone on.
    Advance(6000);
    EXPECT_EQ(PVP().AirWall(1), nullptr);
    EXPECT_EQ(PVP().AirWall(2), nullptr);
    // Clear also stops the routine.
    EnterMap(BattleMap);
    Advance(2000);
    // The player is still on the battlefield map here, so it is Clear and not a map change that
    // stops the walls.
    PVP().Clear();
    Advance(6000);
    EXPECT_EQ(PVP().AirWall(1), nullptr);
}

TEST_F(PVPFixture, AWallSettingThatIsNoCellRaisesNoWall)
{
    // In turn: nothing, one number, a missing second number, a letter, three numbers, a space
    // between digits, hexadecimal and an exponent. Each fails to be exactly two plain integers.
    for (const char* bad : {"", "10", "10,", "a,5", "10,20,30", "10,2 0", "10,0x14", "1e1,20"})
    {
        SCOPED_TRACE(bad);
        // Each round enters the same map again, so the state and any wall of the round before have
        // to go first, and the log is emptied for the count below.
        PVP().Clear();
        log.Clear();
        GameGlobalConfigDataPool::Instance().Clear();
        SetWall("AirWall_1", bad);
        SetWall("AirWall_2", "30,40");
        EnterMap(BattleMap);
        Advance(5500);
        EXPECT_EQ(PVP().AirWall(1), nullptr);
        // The two settings are read independently: a bad first wall does not keep the second from
        // rising.
        EXPECT_NE(PVP().AirWall(2), nullptr);
        // The bad setting is reported once under its key, not again on later frames.
        EXPECT_EQ(log.Count("AirWall_1"), 1u);
    }
    // Each number is read as the runtime reads an integer: white space round it and a sign allowed.
    PVP().Clear();
    GameGlobalConfigDataPool::Instance().Clear();
    // Spaces on both sides of a number and a plus sign are accepted, unlike the "2 0" above with
    // its space between the digits.
    SetWall("AirWall_1", " 10 , +20 ");
    SetWall("AirWall_2", "30,40");
    EnterMap(BattleMap);
    Advance(5500);
    EXPECT_NE(PVP().AirWall(1), nullptr);
}

} // namespace
