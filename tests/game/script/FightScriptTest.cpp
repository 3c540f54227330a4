// Fight windows read the running fight and send the player's commands through "CL" and
// "GameGeneralScriptUtility", with real LuaJIT over the fight session on a loopback game server.

#include "framework/message/GameMessageIds.h"
#include "game/activity/PVPDataManager.h"
#include "game/fight/BattleManager.h"
#include "game/fight/ClientPetInfo.h"
#include "game/fight/RoleLineupManager.h"
#include "game/pet/PetDataManager.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleData.h"
#include "game/script/GameBindings.h"
#include "game/script/TableScriptsBindings.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/lua/LuaState.h"
#include "tables/skills.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using CorvaGame::BattleManager;
using CorvaGame::PetDataManager;
using namespace NetworkProtocol;

// Puts the fight session, the pet manager or the battlefield manager into a known state, by server
// notices or direct calls, then runs Lua chunks and compares the one text each returns. Enter
// builds the fight that most queries need, and SentSettled tells whether a command reached the
// server. Its counts run on through a test, so an unchanged number means that nothing more was
// sent. The pet guid has its top bit set, 9223372036854775813 in decimal, so it fits only an
// unsigned 64-bit number and is passed to Lua as text or uint64.
constexpr uint64_t kPet = 0x8000000000000005ull;

class FightScriptTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        // The fight reads its pets through this replaceable source, here tied to the pet manager;
        // the third entry stays empty. TearDown puts an empty source back, so the next test
        // doesn't inherit these functions.
        CorvaGame::FightPetSource::Current() = {[] { return PetDataManager::Instance().GetPetData(); },
                                                [] { return PetDataManager::Instance().GetCurFightPet(); },
                                                {}};
        // These two calls put the tables and functions the chunks name into the Lua state, so they
        // come before the first Run.
        CorvaGame::BindTableDescription(lua);
        CorvaGame::BindGameDescription(lua);
    }
    void TearDown() override
    {
        // The source is emptied before the pets it reads are cleared, and the base fixture, which
        // holds the session, goes last.
        CorvaGame::FightPetSource::Current() = {};
        PetDataManager::Instance().Clear();
        FightSessionFixture::TearDown();
    }
    // The own fighter 1 at site 1, a mate 3 at site 55, the enemy 4 at site 101 and a viewer 300 at 205.
    bool Enter()
    {
        auto fighters = FightFighterNtf::Create();
        fighters->fighters.push_back(
            FightSessionTesting::Fighter(FightSessionTesting::SelfGuid, 1, 1, "Self"));
        fighters->fighters.push_back(FightSessionTesting::Fighter(4294967298ull, 3, 55, "Mate"));
        fighters->fighters.push_back(FightSessionTesting::Fighter(4294967299ull, 4, 101, "Foe"));
        fighters->size = static_cast<uint16_t>(fighters->fighters.size());
        // The fight must have begun before the fighters arrive, and the wait ends once all three
        // are in the session. A false result stops the calling test through its ASSERT_TRUE.
        if (!Begin(1) || !Receive(*fighters, [] { return Session().FightersData().Count() == 3; }))
        {
            return false;
        }
        auto viewer = FightViewerEnterNtf::Create();
        viewer->viewer_info = FightSessionTesting::Fighter(4294967300ull, 300, 5, "Watcher");
        viewer->viewer_info->group_index = 3;
        // The notice goes straight to the session, not through the server, so the viewer can be
        // looked up on the next line without waiting.
        Session().OnRecv_FightViewerEnterNtf(*viewer);
        return Session().TryGetFightInfo(300) != nullptr;
    }
    std::string Run(const std::string& chunk)
    {
        const auto result = lua.DoStringAndReturn<std::string>(chunk, "fight");
        // A chunk that fails reads as "<error>", which matches no expected text. Chunks that only
        // send a command end in return '', so comparing with "" also shows that they raised no
        // error.
        return result.value_or("<error>");
    }

    // One state lasts for the whole test, so globals such as kept, held and heldPets set in one
    // Run can be read in a later one.
    Platform::Lua::LuaState lua;
};

TEST_F(FightScriptTest, FighterQueriesReadTheFightersSitesAndTheRolesFightState)
{
    // The same call is true once the fight is entered, as the table below shows, so the id '0'
    // alone does not decide the answer.
    EXPECT_EQ(Run("return tostring(CL.GetFightState('0'))"), "false") << "before the fight";
    ASSERT_TRUE(Enter());
    struct Case
    {
        const char* call;
        const char* result;
    };
    // Edge cases sit beside the plain ones: ids that are empty, nil or not a number answer false
    // and raise no error, and names match by case, with 0 for no match. CheckIsFightPlayer is true
    // even for 999, an id no fighter has, and false for the viewer 300.
    const Case cases[] = {
        {"CL.CheckIsFriend('3')", "true"},
        {"CL.CheckIsFriend('4')", "false"},
        {"CL.CheckIsFriend('')", "false"},
        {"CL.CheckIsFriend(nil)", "false"},
        {"GameGeneralScriptUtility.CheckIsFriend('x3')", "false"},
        {"CL.CheckIsFightPlayer(999)", "true"},
        {"CL.CheckIsFightPlayer(4)", "true"},
        {"CL.CheckIsFightPlayer(300)", "false"},
        {"CL.GetFighterIdByName('Foe')", "4"},
        {"CL.GetFighterIdByName('foe')", "0"},
        {"CL.GetFightState('0')", "true"},
        {"CL.GetFightState('4294967297')", "true"},
        {"CL.GetFightState('123')", "false"},
        {"CL.GetFightState('-1')", "false"},
        {"GameGeneralScriptUtility.GetFightState(nil)", "false"},
        {"CL.GetSelfOrPetFighterId(true)", "1"},
        {"CL.IsWorldBossFight()", "false"},
        {"CL.GetFightViewState()", "false"},
        {"CL.GetInfightRoleHp(false)", "100"},
        {"CL.GetInfightRoleHpMax(false)", "100"},
        {"CL.GetInfightRoleSp()", "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        // tostring lets booleans, numbers and nil all be compared as text.
        EXPECT_EQ(Run(std::string("return tostring(") + c.call + ")"), c.result);
    }
}

TEST_F(FightScriptTest, BuffReportsAreANewListEmptyForAFighterWithoutBuffsAndNilForNone)
{
    ASSERT_TRUE(Enter());
    // An empty table means the fighter is known but has no buffs; nil, in the loop below, means
    // there is no such fighter or the id can't be read.
    EXPECT_EQ(Run("local t = CL.GetBuffReportReqById('4') return type(t) .. #t"), "table0");
    for (const char* id : {"''", "nil", "'abc'", "'77'"})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(Run(std::string("return tostring(CL.GetBuffReportReqById(") + id + "))"), "nil");
    }
    // The record is written straight into the role's table. Its three values are the buff id, the
    // remaining bouts and the show flag, which come back as "9/2/1".
    BattleManager::Instance().GetRoleByBattleID(4)->Data()->BuffInfoInFight().Set(
        9, std::make_shared<CorvaGame::report_buff_info>(CorvaGame::report_buff_info{9, 2, 1}));
    EXPECT_EQ(
        Run("local b = CL.GetBuffReportReqById('4')[1] return b.buff_id .. '/' .. b.remain_bout .. '/' .. "
            "b.need_show"),
        "9/2/1");
}

// A window keeps a fighter's buffs it read: the list is new per call, its entries are the fight role's own
// records, so the server's next buff report shows in them.
TEST_F(FightScriptTest, AKeptBuffRecordFollowsTheServersBuffReport)
{
    ASSERT_TRUE(Enter());
    // A reference to the role's own table, so the wait further down sees what the server's report
    // changes.
    auto& table = BattleManager::Instance().GetRoleByBattleID(4)->Data()->BuffInfoInFight();
    table.Set(9, std::make_shared<CorvaGame::report_buff_info>(CorvaGame::report_buff_info{9, 3, 1}));
    ASSERT_EQ(Run("kept = CL.GetBuffReportReqById('4') held = kept[1] return held.remain_bout .. ''"), "3");

    auto report = FightBuffReportAck::Create();
    report->my_group = REPORT_GROUP_INFO::Create();
    report->enemy_group = REPORT_GROUP_INFO::Create();
    auto foe = REPORT_FIGHTER_INFO::Create();
    foe->fight_id = 4;
    // The report lowers the known buff 9 from 3 bouts to 1 and brings in buff 12 with 4, which
    // covers both an update and an addition.
    for (const auto& [id, remain] : {std::pair<uint16_t, uint16_t>{9, 1}, {12, 4}})
    {
        auto buff = REPORT_BUFF_INFO::Create();
        buff->buff_id = id;
        buff->remain_bout = remain;
        foe->buff_list.push_back(std::move(buff));
    }
    // The counts are separate fields of the message and are set by hand to match the lists.
    foe->buff_num = 2;
    report->enemy_group->fighter_list.push_back(std::move(foe));
    report->enemy_group->fighter_num = 1;
    // The table starts with one entry, so a count of 2 can only mean that the report has been
    // handled.
    ASSERT_TRUE(Receive(*report, [&table] { return table.Count() == 2; }));
    // The held record now reads 1 bout and keeps its show flag. The old list still has one entry
    // and the new one two, yet both share the record for buff 9: had the report replaced the
    // record, held would still read 3.
    EXPECT_EQ(Run(R"lua(local now = CL.GetBuffReportReqById('4')
return table.concat({held.remain_bout, held.need_show, #kept, #now, tostring(rawequal(now, kept)),
  tostring(now[1] == held), now[2].remain_bout}, ' '))lua"),
              "1 1 1 2 false true 4");
}

TEST_F(FightScriptTest, ThePetThatLeftTheSceneAnswersThePetManagersRecordAndItsMaximaTheFightCopies)
{
    auto notice = PetInfoNtf::Create();
    notice->info = PET_INFO::Create();
    notice->info->guid = kPet;
    notice->info->role = FightSessionTesting::SelfGuid;
    notice->info->custom = CUSTOM_INFO::Create();
    PetDataManager::Instance().OnRecv_PetInfoNtf(*notice);
    // This is the manager's own record, not a copy, so the values written through it are the ones
    // the queries below can find.
    const PetDataManager::PetPtr record = PetDataManager::Instance().GetPetInfoByGUID(kPet);
    ASSERT_NE(record, nullptr);
    record->role_hp = 77;
    record->role_max_hp = 90;
    record->role_mp = 12;
    // The pet is made the current one before Enter, so the fight starts with it.
    PetDataManager::Instance().SetCurFightPet(kPet);
    ASSERT_TRUE(Enter());
    // With no role for the pet in the scene, the queries can't take its values from a fighter.
    ASSERT_EQ(BattleManager::Instance().GetRoleByBattleID(Session().SelfPetID), nullptr);
    // Changed after the fight began, so 60 shows that the answer comes from the record; a value
    // copied at the start would be 77.
    record->role_hp = 60; // the record, not the fight's copy

    EXPECT_EQ(Run("return CL.GetInfightRoleHp(true) .. ',' .. CL.GetInfightRoleMp(true)"), "60,12");
    EXPECT_EQ(Run("return CL.GetInfightRoleHpMax(true) .. ',' .. CL.GetInfightPetCount()"), "90,1");
    EXPECT_EQ(Run("return CL.GetCurrentFightPetInfo().role_max_hp .. ',' .. CL.GetPetData().Count"), "90,1");
    // The fight's own dictionary behind one view: the same object each call, following the fight.
    EXPECT_EQ(Run("heldPets = CL.GetPetData() return tostring(heldPets == CL.GetPetData()) .. ',' .. "
                  "tostring(heldPets:Get(uint64.new('" + std::to_string(kPet) + "')).role_max_hp)"),
              "true,90");
    // The view held in Lua outlives the fight and must then read as empty, not keep the old pet.
    Session().ExitFight();
    EXPECT_EQ(Run("return heldPets.Count .. ',' .. tostring(heldPets:ContainsKey(uint64.new('" +
                  std::to_string(kPet) + "')))"),
              "0,false")
        << "the fight cleared its dictionary";
    EXPECT_EQ(Run("return CL.GetInfightRoleHp(true) .. ',' .. CL.GetInfightRoleHpMax(false)"), "0,0")
        << "outside a fight";
}

TEST_F(FightScriptTest, CommandsWhileWatchingSendNothingAndAutoFightFollowsThePlayback)
{
    ASSERT_TRUE(Enter());
    ASSERT_EQ(Run("CL.SendCommandReq(1, 4, 'go') return ''"), "");
    // This first send shows that the command works at all; without it, the unchanged count while
    // watching would prove nothing.
    EXPECT_EQ(SentSettled(FightCommandReq::protocolid), 1u);
    // A viewer id other than 0 puts the session into watching, and setting it back to 0 ends that.
    Session().ViewerID = 300;
    EXPECT_EQ(Run("return tostring(CL.GetFightViewState())"), "true");
    ASSERT_EQ(Run("GameGeneralScriptUtility.SendCommandReq(1, 4, 'go') return ''"), "");
    EXPECT_EQ(SentSettled(FightCommandReq::protocolid), 1u) << "nothing while watching";
    Session().ViewerID = 0;

    // The same click sends one of two messages. During playback it is the skill setting, between
    // bouts the fight command, and each count stays at 1 when the other message goes out.
    Session().IsPerforming = true;
    ASSERT_EQ(Run("CL.OnAutoFightBtnClick(1) return ''"), "");
    EXPECT_EQ(SentSettled(AutoFightSkillSetReq::protocolid), 1u) << "during playback";
    EXPECT_EQ(SentSettled(FightCmdReq::protocolid), 0u);
    Session().IsPerforming = false;
    ASSERT_EQ(Run("CL.OnAutoFightBtnClick(1) return ''"), "");
    EXPECT_EQ(SentSettled(FightCmdReq::protocolid), 1u) << "between bouts: command 9";
    EXPECT_EQ(SentSettled(AutoFightSkillSetReq::protocolid), 1u);
}

TEST_F(FightScriptTest, StoredAutoFightSkillsStayLocalAndTheSendingOverloadTakesTheOtherOrder)
{
    // The argument order picks the overload: the flag first stores a skill locally, for the pet or
    // the player, while the number first, as in the later call, sends it to the server.
    ASSERT_EQ(Run("CL.OnSetAutoFightSkill(true, 501) CL.OnSetAutoFightSkill(false, 302) return ''"), "");
    EXPECT_EQ(Run("return CL.OnGetAutoFightSkill(true) .. ',' .. CL.OnGetAutoFightSkill(false) .. ',' .. "
                  "tostring(CL.OnGetAutoFightState())"),
              "501,302,false");
    EXPECT_EQ(SentSettled(AutoFightSkillSetReq::protocolid), 0u);
    ASSERT_EQ(Run("CL.OnSetAutoFightSkill(77, true) return ''"), "");
    EXPECT_EQ(SentSettled(AutoFightSkillSetReq::protocolid), 1u);
    // The stored skill is still 501, not the 77 just sent.
    EXPECT_EQ(Run("return tostring(CL.OnGetAutoFightSkill(true))"), "501") << "the sent one is not stored";
}

TEST_F(FightScriptTest, ALineupSiteAtTheScreenCentreIsTheCanvasOrigin)
{
    FightSessionTesting::AddLineup(1, {{5, 40, 30}});
    ASSERT_NE(self->Camera(), nullptr);
    Platform::Engine::Camera* camera = self->Camera()->RoleCam();
    ASSERT_NE(camera, nullptr);
    // The position is read back from the manager, so the camera is placed by the same numbers the
    // function under test works from.
    const Platform::Engine::Vector3 site = CorvaGame::RoleLineupManager::Instance().GetPosById(1, 5);
    // The camera looks straight at the site from 10 units in front.
    Platform::Engine::Transform& view = camera->GetSceneObject().GetTransform();
    view.SetRotation(Platform::Engine::Quaternion::identity());
    // The site's z is divided by SCALE_Z to get its depth in the scene. With no rotation the
    // camera looks along z, so standing 10 units before that depth puts the site at the centre of
    // the view, and 10 comes back as the third number.
    view.SetPosition({site.x, site.y, site.z / CorvaGame::SceneDefine::SCALE_Z - 10.0f});

    EXPECT_EQ(
        Run("local v = CL.GetLineupScreenPos(1, 5) return string.format('%.2f,%.2f,%.2f', v.x, v.y, v.z)"),
        "0.00,0.00,10.00");
    Roles().DeleteAllRole(false);
    // The role was just deleted, so the fixture's pointer to it must not be used again.
    self = nullptr;
    // The fallback also has 0, 0 on the screen; only the depth of 0 instead of 10 tells it from a
    // site at the centre.
    EXPECT_EQ(
        Run("local v = CL.GetLineupScreenPos(1, 5) return string.format('%.2f,%.2f,%.2f', v.x, v.y, v.z)"),
        "0.00,0.00,0.00")
        << "without an own role";
}

TEST_F(FightScriptTest, TheBattlefieldFacesSendItsRequestsAndReadItsState)
{
    ASSERT_EQ(Run("CL.PVPBattleFiledEntryReq(pvp_entry_type.pvp_entry_at_once) CL.PVPBattleFiledReportReq() "
                  "return ''"),
              "");
    EXPECT_EQ(SentSettled(PVPBattleFiledEntryReq::protocolid), 1u);
    EXPECT_EQ(SentSettled(PVPBattleFiledReportReq::protocolid), 1u);
    // Camp and time are set directly in the manager, without a server answer, so the next chunk
    // tests only the reading.
    CorvaGame::PVPDataManager::Instance().SelfCamp(2);
    CorvaGame::PVPDataManager::Instance().EnterPvpRemainTime(40);
    EXPECT_EQ(Run("return CL.PVPSelfCamp() .. ',' .. CL.PVPEnterRemainTime() .. ',' .. "
                  "tostring(CL.PVPBattleState())"),
              "2,40,false");
    ASSERT_EQ(Run("GameGeneralScriptUtility.PVPBattleFiledExitReq() return ''"), "");
    EXPECT_EQ(SentSettled(PVPBattleFiledExitReq::protocolid), 1u);
    // The camp is back to 0 as soon as the exit is requested, with no answer from the server
    // needed.
    EXPECT_EQ(Run("return tostring(CL.PVPSelfCamp())"), "0") << "left at once";
    // The manager is shared by the whole process, so its battlefield state is cleared before the
    // next test.
    CorvaGame::PVPDataManager::Instance().Clear();
}

TEST_F(FightScriptTest, TheSeatOfALineupIsTheFirstRowInKeyOrderAndPetsThatFoughtAreNamedByGuid)
{
    // Lineup 2 has the rows 3 and 7, so 3 is expected; lineup 4 has only row 5, and lineup 9 has
    // none and gives nil.
    for (const auto& [id, lineup] : std::vector<std::pair<uint16_t, uint8_t>>{{3, 2}, {7, 2}, {5, 4}})
    {
        auto row = std::make_shared<seat>();
        row->Id = id;
        row->LineupId = lineup;
        seatDataPool::Instance().Add(id, row);
    }
    EXPECT_EQ(Run("return CL.GetSeatByLineUpId(2).Id .. ',' .. CL.GetSeatByLineUpId(4).Id .. ',' .. "
                  "tostring(CL.GetSeatByLineUpId(9))"),
              "3,5,nil");
    // The pool is emptied before the next ASSERT, which could leave the test early and keep these
    // rows for later tests.
    seatDataPool::Instance().Clear();

    ASSERT_TRUE(Enter());
    auto already = FightAlreadyPetNtf::Create();
    already->pet_guids.push_back(kPet);
    already->num = 1;
    Session().OnRecv_FightAlreadyPetNtf(*already);
    // The two long ids differ by 1 and lie far above 2^53, so they would become the same Lua
    // number; passed as text they stay apart, and only the first is kPet. A text that is no number
    // answers false.
    EXPECT_EQ(Run("return tostring(CL.CheckIsPetAlreadyFight('9223372036854775813')) .. ',' .. "
                  "tostring(CL.CheckIsPetAlreadyFight('9223372036854775812')) .. ',' .. "
                  "tostring(CL.CheckIsPetAlreadyFight('pet'))"),
              "true,false,false");
}

} // namespace
