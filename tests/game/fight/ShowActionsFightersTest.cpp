// The show actions on fighters with real fight roles: a play or a walk ends with its movement or arrival
// when it has no life time and by its life otherwise; a missing host is logged and ends at once; a fade
// restores the model on exit; a hidden fighter leaves the fight or only the view; a knocked-away body
// leaves the fight, and the reset after that touches no deleted role.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/fight/ActionGroup.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/BattleManager.h"
#include "game/fight/ShowActions.h"
#include "game/pet/PetDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleActionPlay.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleMoveTo.h"
#include "game/role/core/RoleNeighbours.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Key = CorvaGame::eParameter;
using CorvaFramework::CDebug;

// Each test enters a fight with fighters 1, 2 and 101, then puts actions into a group, sets their
// parameters and starts the control. What is read right after Start, before a Step, is what Start
// itself did; anything later is counted in steps.
class ShowActionsFightersTest : public FightSessionTesting::FightSessionFixture
{
protected:
    // The fight speed is static and outlives the fixture. Left at 2, it would halve the frame
    // counts that a later test expects, so it goes back to 1 before the base tears the session
    // down.
    void TearDown() override
    {
        FightDataManager::SetFightSpeed(1.0f);
        FightSessionFixture::TearDown();
    }
    bool Enter() { return BeginWithThreeFighters(); }
    // Looks the fighter up again at every call, so a null answer means it has left the fight. The
    // tests rely on this instead of keeping a pointer that a removal would leave dangling.
    static Role* Fighter(uint32_t id) { return BattleManager::Instance().GetRoleByBattleID(id); }
    // Frames stepped until the action has ended; -1 when it has not within `limit`.
    int FramesToEnd(const CAction& action, int limit = 200)
    {
        // The state is read before the step, so the result is the number of steps taken, and an
        // action that has already ended gives 0.
        for (int i = 0; i <= limit; ++i)
        {
            // Both completed states count as the end. CompletedStillUpdate has to be included
            // because an action in it still gets updates but no longer holds anything up.
            if (action.State() == eActionState::Completed || action.State() == eActionState::CompletedStillUpdate)
            {
                return i;
            }
            Step();
        }
        return -1;
    }
    // Gives the action its host before the caller starts the control. The concrete type is
    // returned so that a test can reach members which CAction lacks, such as IsRolling.
    template <class T> T* Add(ActionGroup& group, uint32_t host)
    {
        T* action = group.AddAction<T>();
        action->SetHost(Fighter(host));
        return action;
    }
};

TEST_F(ShowActionsFightersTest, AWalkEndsOnArrivalWithoutLifeTimeAndByItsLifeWithOne)
{
    ASSERT_TRUE(Enter());
    Role* host = Fighter(101);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->Model(), nullptr);
    struct Case
    {
        const char* what;
        float speed;
        int lifeTime; // -1 none
        bool toOwnPlace;
        bool ended;
    };
    // Frames are 1/8 s: a life of 500 ms ends on the fourth frame at speed 1 and the second at speed 2.
    for (const Case& c : std::vector<Case>{{"arrives at once on its own place", 1.0f, -1, true, true},
                                           {"arrives at once at speed 2", 2.0f, -1, true, true},
                                           {"a life holds it after arrival", 1.0f, 500, true, false}})
    {
        SCOPED_TRACE(c.what);
        FightDataManager::SetFightSpeed(c.speed);
        Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
        ActionGroup* group = control->AddGroup();
        CAction* walk = Add<ShowActionMove>(*group, 101);
        walk->SetParameter(Key::CoordType, 3);
        // With -1 the parameter stays unset rather than being passed as -1, since the action ends
        // by its arrival just when it has no life time.
        if (c.lifeTime >= 0)
        {
            walk->SetParameter(Key::LifeTime, c.lifeTime);
        }
        control->Start();
        // No step has run yet, so the arrival on the own place falls inside Start. With a life of
        // 500 the walk has arrived as well but must still be Running.
        EXPECT_EQ(walk->State() != eActionState::Running, c.ended);
        // Start swaps the elements of the host: RoleController is gone and RoleMoveTo is there, so
        // that two elements do not both move the model.
        EXPECT_EQ(host->Ele<RoleController>(), nullptr) << "the mover drives the model";
        EXPECT_NE(host->Ele<RoleMoveTo>(), nullptr);
        if (c.lifeTime > 0)
        {
            // 500 ms at speed 1 in frames of 125 ms is 500 / 125 = 4 steps.
            EXPECT_EQ(FramesToEnd(*walk), 4);
        }
        control->Stop();
    }
}

TEST_F(ShowActionsFightersTest, AMissingHostIsLoggedAndEndsAtOnce)
{
    ASSERT_TRUE(Enter());
    CDebug::IsTestState = true;
    Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
    ActionGroup* group = control->AddGroup();
    // The actions are added directly, not through Add, so that SetHost is not called for them. The
    // walk gets a life of 5000 ms to show that a life does not keep an action without a host
    // running.
    CAction* walk = group->AddAction<ShowActionMove>();
    walk->SetParameter(Key::LifeTime, 5000);
    CAction* play = group->AddAction<ShowActionPlay>();
    CAction* fade = group->AddAction<ShowActionTranslucent>();
    control->Start();
    CDebug::IsTestState = false;
    // The check is for not Running, so either completed state passes.
    for (const CAction* action : {walk, play, fade})
    {
        EXPECT_NE(action->State(), eActionState::Running);
    }
    EXPECT_TRUE(log.Contains("Host is null!  Action: CorvaGame.ShowActionMove"));
    EXPECT_TRUE(log.Contains("Host is null!  Action: CorvaGame.ShowActionPlay"));
    control->Stop();
}

// All three actions share one group and start together, and the fade and the removal act on the
// same fighter 2. The removal is therefore delayed until the fade has ended.
TEST_F(ShowActionsFightersTest, AFadeRestoresTheModelOnExitAndAHiddenFighterLeavesOrOnlyTheView)
{
    ASSERT_TRUE(Enter());
    Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
    ActionGroup* group = control->AddGroup();
    CAction* fade = Add<ShowActionTranslucent>(*group, 2);
    fade->SetParameter(Key::Alpha, 100);
    fade->SetParameter(Key::LifeTime, 250);
    // Without IsHide the model is moved to DisappearPos and the fighter stays in the fight; with
    // IsHide true, as on the next action, the fighter is removed.
    CAction* away = Add<ShowActionHide>(*group, 101);
    CAction* gone = Add<ShowActionHide>(*group, 2);
    gone->SetParameter(Key::IsHide, true);
    gone->SetParameter(Key::StartTime, 500);
    control->Start();
    EXPECT_EQ(away->State(), eActionState::Completed);
    // This is an ASSERT because the next line dereferences the fighter.
    ASSERT_NE(Fighter(101), nullptr) << "moved out of sight, still fighting";
    EXPECT_EQ(Fighter(101)->Model()->LocalPosition(), FightDataManager::DisappearPos);
    // 250 ms in frames of 125 ms is 2 steps. The count for the removal goes on from here: 2 more
    // steps make 4 x 125 = 500 ms, its start time. Swapping the two checks would change both
    // numbers.
    EXPECT_EQ(FramesToEnd(*fade), 2);
    EXPECT_EQ(FramesToEnd(*gone), 2);
    EXPECT_EQ(Fighter(2), nullptr) << "removed from the fight";
    control->Stop();
}

TEST_F(ShowActionsFightersTest, AKnockedAwayBodyLeavesTheFightAndTheResetSkipsTheDeletedRole)
{
    ASSERT_TRUE(Enter());
    for (bool stopEarly : {true, false})
    {
        SCOPED_TRACE(stopEarly ? "the bout ends first" : "three bounces first");
        // The first pass removes 101 from the fight, so the second needs another fighter.
        const uint32_t id = stopEarly ? 101 : 2;
        Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
        ActionGroup* group = control->AddGroup();
        auto* die = Add<ShowActionDie>(*group, id);
        die->SetParameter(Key::DieType, 0);
        control->Start();
        EXPECT_TRUE(die->IsRolling());
        // In the early pass no frame is stepped, so the removal has to come from ending the bout.
        // In the other pass the roll itself takes the body out; the limit of 2000 steps turns a
        // body that stays into a failure instead of an endless loop.
        if (!stopEarly)
        {
            for (int i = 0; i < 2000 && Fighter(id) != nullptr; ++i)
            {
                Step();
            }
            // By now the role is gone, but the action belongs to the control and can still be
            // read. This has to come before the control is released.
            EXPECT_GE(die->RollCount(), 3);
        }
        control->Stop();
        // Releasing the control resets its actions after the role was deleted, which is the step
        // where a kept host pointer would be touched. The check below follows both Stop and the
        // release.
        control = {};
        EXPECT_EQ(Fighter(id), nullptr);
    }
}

// The first part runs one play per case on fighter 1. The second starts a play with a wrong
// parameter kind and a walk with speed 0 in one group, and reads both straight after Start.
TEST_F(ShowActionsFightersTest, APlayWithALifeEndsByItAndAWrongKindOrAStillWalkEndsAtOnce)
{
    ASSERT_TRUE(Enter());
    struct Case
    {
        const char* what;
        float speed;
        int lifeTime;
        int frames;
    };
    // Frames are 1/8 s; the life is divided by the fight speed.
    for (const Case& c : std::vector<Case>{{"500 ms at speed 1", 1.0f, 500, 4},
                                           {"500 ms at speed 2", 2.0f, 500, 2},
                                           {"1000 ms at speed 2", 2.0f, 1000, 4}})
    {
        SCOPED_TRACE(c.what);
        // The speed is set before the action starts. For the last case 1000 ms / 2 = 500 ms, which
        // is 4 frames, the same as 500 ms at speed 1.
        FightDataManager::SetFightSpeed(c.speed);
        Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
        ActionGroup* group = control->AddGroup();
        CAction* play = Add<ShowActionPlay>(*group, 1);
        play->SetParameter(Key::ActionId, eRoleMovement::PHYATT_W1);
        play->SetParameter(Key::LifeTime, c.lifeTime);
        control->Start();
        EXPECT_EQ(Fighter(1)->Ele<RoleController>(), nullptr) << "the play element drives the model";
        ASSERT_NE(Fighter(1)->Ele<RoleActionPlay>(), nullptr);
        EXPECT_EQ(Fighter(1)->Ele<RoleActionPlay>()->ActionId, eRoleMovement::PHYATT_W1);
        EXPECT_EQ(FramesToEnd(*play), c.frames);
        control->Stop();
    }
    Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
    ActionGroup* group = control->AddGroup();
    CAction* wrong = Add<ShowActionPlay>(*group, 1);
    // The value is a plain int where the cases above pass an eRoleMovement. The kind is checked,
    // not just the number, and the play ends although its life of 5000 ms has hardly begun.
    wrong->SetParameter(Key::ActionId, 5);
    wrong->SetParameter(Key::LifeTime, 5000);
    CAction* still = Add<ShowActionMove>(*group, 101);
    still->SetParameter(Key::CoordType, 3);
    // A speed of 0 would never arrive, so it is logged and replaced by 1. The walk then ends at
    // once because it is already on its place.
    still->SetParameter(Key::Speed, 0);
    control->Start();
    EXPECT_EQ(wrong->State(), eActionState::Completed) << "a wrong kind does not hold the bout";
    EXPECT_TRUE(log.Contains("is no movement"));
    EXPECT_NE(still->State(), eActionState::Running);
    EXPECT_TRUE(log.Contains("ShowActionMove: walk speed 0 is not above 0, walking at 1"));
    control->Stop();
}

TEST_F(ShowActionsFightersTest, AJoiningFighterTakesItsSiteAndTheReplacedOneLeaves)
{
    ASSERT_TRUE(Enter());
    // The joining fighter is first put out of view, so that finding it on its site later proves
    // that the join moved it there.
    Fighter(101)->Model()->SetLocalPosition(FightDataManager::DisappearPos);
    Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
    ActionGroup* group = control->AddGroup();
    CAction* join = group->AddAction<ShowActionAddFighterToScene>();
    join->SetParameter(Key::Target, 101);
    join->SetParameter(Key::ResID, 2);
    // This action gets no parameters at all. It must complete without removing anyone, which the
    // check on fighter 1 covers.
    CAction* none = group->AddAction<ShowActionAddFighterToScene>();
    control->Start();
    EXPECT_EQ(join->State(), eActionState::Completed);
    EXPECT_EQ(none->State(), eActionState::Completed);
    EXPECT_EQ(Fighter(101)->Model()->LocalPosition(), Session().GetPositionBySitePos(101));
    // Target names the fighter that joins and ResID the one it replaces, so 2 leaves while 101
    // stays.
    EXPECT_EQ(Fighter(2), nullptr);
    EXPECT_NE(Fighter(1), nullptr);
    control->Stop();
}

TEST_F(ShowActionsFightersTest, AnOwnPetJoiningBecomesThePetManagersFightingPet)
{
    // The pet manager's real source; its pets are carried before the fight, so the fight copies them.
    constexpr uint64_t kOldPet = (uint64_t{1} << 60) | 7;
    constexpr uint64_t kNewPet = (uint64_t{1} << 60) | 8;
    // The manager is a singleton, so pets from an earlier test are dropped before this one adds
    // its two.
    PetDataManager::ResetInstanceForTests();
    RegisterPetServices();
    PetDataManager& pets = PetDataManager::Instance();
    for (const uint64_t guid : {kOldPet, kNewPet})
    {
        auto notice = NetworkProtocol::PetInfoNtf::Create();
        notice->info = NetworkProtocol::PET_INFO::Create();
        notice->info->guid = guid;
        notice->info->role = FightSessionTesting::SelfGuid;
        notice->info->container_type = static_cast<uint8_t>(Logic_define::pet_container_type::pet_panel);
        notice->info->custom = NetworkProtocol::CUSTOM_INFO::Create();
        // The pets go in through the manager's own message handler, with the own role as their
        // owner, and not by writing to its data.
        pets.OnRecv_PetInfoNtf(*notice);
    }
    pets.SetCurFightPet(kOldPet);
    auto fighters = NetworkProtocol::FightFighterNtf::Create();
    for (const auto& [guid, id] : std::vector<std::pair<uint64_t, uint16_t>>{
             {FightSessionTesting::SelfGuid, 1}, {kOldPet, 2}, {kNewPet, 3}, {4294967299ull, 101}})
    {
        fighters->fighters.push_back(FightSessionTesting::Fighter(guid, id, id, ""));
    }
    // The count is a separate field of the message and has to match the vector filled above.
    fighters->size = static_cast<uint16_t>(fighters->fighters.size());
    ASSERT_TRUE(Begin(1));
    ASSERT_TRUE(Receive(*fighters, [] { return Session().FightersData().Count() == 4; }));
    Session().SelfPetID = 2;
    // The status is set for kOldPet, the pet fighting before the join; the check afterwards finds
    // it as 1 on kNewPet.
    Session().SetInFightPetInfo(RoleAttribute::role_attr::role_fight_status, 1, kOldPet);

    Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
    CAction* join = control->AddGroup()->AddAction<ShowActionAddFighterToScene>();
    join->SetParameter(Key::Target, 3);
    join->SetParameter(Key::ResID, 2);
    control->Start();
    // The join has to switch the manager's pet, the session's SelfPetID and the pet info that the
    // fight reads. If one of them stayed on the old pet, later updates would go to the wrong
    // record.
    EXPECT_EQ(pets.GetCurFightPet(), kNewPet);
    EXPECT_EQ(Session().SelfPetID, 3u);
    const std::shared_ptr<ClientPetInfo> current = Session().GetCurrentFightPetInfo();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->guid, kNewPet) << "the fight reads the pet that joined";
    EXPECT_EQ(current->role_fight_status, 1);
    // With guid 0 the write goes to the current fighting pet. It shows through the pointer taken
    // before, so the session hands out the shared record and not a copy.
    Session().SetInFightPetInfo(RoleAttribute::role_attr::role_hp, 40, 0);
    EXPECT_EQ(current->role_hp, 40) << "and writes it";
    control->Stop();
    // The manager, the pet source, the role hooks and the neighbour callback are shared by the
    // whole process, so they are cleared here or the next test would run with them.
    PetDataManager::ResetInstanceForTests();
    FightPetSource::Current() = {};
    RoleCustomHooks::Current() = {};
    RoleNeighbours::Current().GetPetDisplayGUID = nullptr;
}

// This is the counterpart of the knocked-away body: with DieType 1 nothing rolls, Start already
// ends the action, and neither Stop nor releasing the control removes the fighter.
TEST_F(ShowActionsFightersTest, ALyingDeathEndsAtOnceAndKeepsTheFighter)
{
    ASSERT_TRUE(Enter());
    Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
    ActionGroup* group = control->AddGroup();
    auto* die = Add<ShowActionDie>(*group, 2);
    die->SetParameter(Key::DieType, 1);
    control->Start();
    EXPECT_EQ(die->State(), eActionState::CompletedStillUpdate);
    EXPECT_FALSE(die->IsRolling());
    control->Stop();
    control = {};
    EXPECT_NE(Fighter(2), nullptr) << "a body lying down stays";
}

} // namespace
