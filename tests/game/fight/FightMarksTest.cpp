// What the player sees of the fight while choosing: which fight roles may be picked for the command
// being chosen, the selection marker under a clicked fighter, the command tips on the plates, whether the
// team is still choosing, and the cached pet and guard effects on their fight roles.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/gui/UIElement.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/kernel/Framework.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/model/ParticleCGameObject.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/BattleManager.h"
#include "game/fight/CAction.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/FightServices.h"
#include "game/growth/GuardDataManager.h"
#include "game/pet/PetDataManager.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleName.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tables/settings_framework.h"
#include "tables/skills.h"
#include "tests/fixtures/GuiPictures.h"
#include "tests/game/fight/FightSessionTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::Boxed;
using CorvaGame::BattleManager;
using CorvaGame::eRoleEleInternalMessage;
using CorvaGame::FightDataManager;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::Role;
using CorvaGame::TopName;
using namespace NetworkProtocol;

// Enter gives this guid to fighter 1 and guid 0 to the other five, so fighter 1 alone stands for
// the own player.
constexpr uint64_t kSelf = FightSessionTesting::SelfGuid;

using FightSessionTesting::PlainAction;
using Ids = std::set<uint16_t>;
// Fighters 1 (the own player), 2 (the own pet) and 3 on the own side; 101 to 103 on the other.
const Ids kAll = {1, 2, 3, 101, 102, 103};
// This set and the next split kAll without overlap, so a rule that picks one side can be compared
// with a whole set.
const Ids kOurs = {1, 2, 3};
const Ids kTheirs = {101, 102, 103};

// A fighter on the site of its id.
FIGHTER_INFO::Ptr Fighter(uint64_t guid, uint16_t id, const std::string& name, uint8_t type = 0)
{
    // The id is passed twice, once as the site and once as the fighter id, so fighters with
    // different ids never share a site.
    auto fighter = FightSessionTesting::Fighter(guid, id, id, name);
    // The tests below use type 1 for pets, 2 for the wanderer and 3 for guards, and leave 0 for
    // the rest.
    fighter->type = type;
    return fighter;
}

// The tests call the session's handlers directly instead of sending server frames, so a handler's
// effect on the session can be checked right after the call. Enter has to run before any helper
// that looks up a fight role, and ModelsArrive before Marked, since the markers come with the
// models. What shows on the plates needs a Frame as well.
class FightMarksTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void SetUp() override
    {
        // A failed base set-up ends this one here, so the rows below are not added to a half-built
        // session.
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        pictures.emplace();
        // Both markers get a particle row whose resource key follows from the particle id, which
        // makes the text of the failed load predictable. An id of 7 would give key 907 and the
        // line "Model Object 907 load failed."
        for (const uint64_t particle : {RoleFightMarker(), FightDataManager::SelectEffectId})
        {
            auto row = std::make_shared<ParticleCfg>();
            row->Id = particle;
            row->ResKey = 900 + static_cast<int32_t>(particle);
            row->Material = "/";
            ParticleCfgDataPool::Instance().Add(particle, row);
        }
    }
    void TearDown() override
    {
        // The plates' pictures and the grey material are in place. The session loads no models (it has no
        // resource module), so the markers' effect models are the only loads reported as failed.
        const std::set<std::string> markerLoads = {MarkerLoadFailed(RoleFightMarker()),
                                                   MarkerLoadFailed(FightDataManager::SelectEffectId)};
        for (const std::string& line : ErrorLines())
        {
            // The set only says which lines are allowed. A marker's line may come several times or
            // not at all, but any other error fails the test that logged it.
            EXPECT_EQ(markerLoads.count(line), 1u) << line;
        }
        // The caches and pools are singletons that outlive the fixture, so entries left here would
        // be seen by the next test.
        BattleManager::Instance().PetEffectCache.clear();
        BattleManager::Instance().GuardQualityEffectCache.clear();
        skillDataPool::Instance().Clear();
        item_consumableDataPool::Instance().Clear();
        ParticleCfgDataPool::Instance().Clear();
        FightSessionFixture::TearDown();
        // The pictures are held in an optional so that they can be released by hand after the base
        // tear-down, while the session's plates may still refer to them.
        pictures.reset();
    }

    static uint64_t RoleFightMarker() { return CorvaGame::RoleFight::KeZhiEffectId; }
    // The effect rows' resource keys are 900 and the particle id.
    static std::string MarkerLoadFailed(uint64_t particle)
    {
        // This has to use the same sum as the ResKey in SetUp, or TearDown would report the
        // expected load failures as errors.
        return "Model Object " + std::to_string(900 + particle) + " load failed.";
    }

    std::optional<CorvaTest::PicturesInPlace> pictures;
    static BattleManager& Battle() { return BattleManager::Instance(); }
    // The helpers below use the result without a null check, so the id must belong to a fighter
    // that has already entered.
    static Role* FightRole(uint16_t id) { return Battle().GetRoleByBattleID(id); }

    // The begin notice goes first and names fighter 1 as the own one and fighter 2 as its pet; the
    // fighters themselves follow in a second notice. Both sides get three fighters, with ids from
    // 101 up on the other side.
    void Enter()
    {
        auto begin = FightBeginNtf::Create();
        begin->fighter_pos = 1;
        begin->fighter_id = 1;
        begin->selfpetid = 2;
        begin->attlineup = 1;
        begin->viclineup = 2;
        begin->bout = 1;
        Session().OnEnterFight(*begin);
        auto fighters = FightFighterNtf::Create();
        fighters->fighters.push_back(Fighter(kSelf, 1, "Self"));
        fighters->fighters.push_back(Fighter(0, 2, "Pet", 1));
        fighters->fighters.push_back(Fighter(0, 3, "Mate"));
        fighters->fighters.push_back(Fighter(0, 101, "Wanderer", 2));
        fighters->fighters.push_back(Fighter(0, 102, "Spouse"));
        // This name has the same bytes as the spouse name in the "unmarried" case of the command
        // test. That case therefore shows that the name picks nobody even when a fighter bears it.
        fighters->fighters.push_back(Fighter(0, 103, "\xE6\x9C\xAA\xE5\xA9\x9A"));
        // The count is taken from the list, here 6, so that the two agree when a fighter is added
        // above.
        fighters->size = static_cast<uint16_t>(fighters->fighters.size());
        Session().OnEnterFightMember(*fighters);
    }

    // Every fight role's model arrives, and with it its marker.
    void ModelsArrive()
    {
        for (const uint16_t id : kAll)
        {
            // No model loads in this session, so the message that a finished load would send is
            // sent by hand.
            FightRole(id)->SendInternalMessage(eRoleEleInternalMessage::ModelLoadCompleted, "");
        }
    }

    // The answer depends on the command, its parameter, the pet flag and the spouse name set
    // beforehand. It asks the rule itself and needs no markers.
    static Ids Selectable()
    {
        Ids ids;
        for (const uint16_t id : kAll)
        {
            if (Session().CheckSelectableFighter(id))
            {
                ids.insert(id);
            }
        }
        return ids;
    }

    static Ids Marked()
    {
        Ids ids;
        for (const uint16_t id : kAll)
        {
            const auto& marker = FightRole(id)->Fight()->keZhiEffect;
            // A missing marker fails the test but does not stop the loop, so the returned set
            // still covers the other fighters.
            EXPECT_NE(marker, nullptr) << id;
            if (marker != nullptr && marker->Active())
            {
                ids.insert(id);
            }
        }
        return ids;
    }

    // The fight roles apply their plates' queues, then the engine's frame.
    void Frame()
    {
        for (const uint16_t id : kAll)
        {
            // The roles are updated before the engine's step, so what they put on their plates is
            // part of the same frame.
            FightRole(id)->Update();
        }
        Step();
    }

    // The result is null when the plate has no in-fight block yet, when the block has no such
    // child, or when the child is not a sprite.
    static std::shared_ptr<CorvaFramework::GUISprite> Tip(uint16_t id)
    {
        const auto block = FightRole(id)->Name()->TopElement(TopName::InFight);
        return block != nullptr
                   ? std::dynamic_pointer_cast<CorvaFramework::GUISprite>(block->FindChild("inPrepare", true))
                   : nullptr;
    }

    // In these tests 0 means the fighter has chosen, 1 that it is still choosing and 2 that it is
    // offline. The session takes the state at once, but the tip changes only with the next Frame.
    static void State(uint16_t fighter, uint8_t value)
    {
        auto notice = FightCmdStateNtf::Create();
        notice->fighter_id = fighter;
        notice->state = value;
        Session().OnRecv_FightCmdStateNtf(*notice);
    }
};

// Runs every command against the same six fighters and compares the fighters it allows with a
// fixed set.
TEST_F(FightMarksTest, EachCommandMarksTheFightersItMayTarget)
{
    // Each skill id is 10 plus its targeting rule, so skill 12 has rule 2, the own side. Rule 6
    // stands for one that allows nobody.
    for (const auto& [id, choose] :
         std::map<uint16_t, uint8_t>{{10, 0}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}, {16, 6}})
    {
        auto row = std::make_shared<skill>();
        row->Id = id;
        row->ClientChoose = choose;
        skillDataPool::Instance().Add(id, row);
    }
    // Items follow the same pattern from 20, but their rules differ from the skills' from 3 on:
    // item rule 3 is the own player, while skill rule 3 is whoever is choosing.
    for (const auto& [id, target] : std::map<uint16_t, uint8_t>{{20, 0}, {21, 1}, {22, 2}, {23, 3}, {24, 4}})
    {
        auto row = std::make_shared<item_consumable>();
        row->Id = id;
        row->Target = target;
        item_consumableDataPool::Instance().Add(id, row);
    }
    Enter();
    struct Case
    {
        const char* what;
        uint16_t cmd;
        uint64_t param;
        bool forPet;
        std::string spouse;
        Ids expected;
    };
    // The parameter names a row for commands 3, 4 and 8 and is 0 for the others. Only its low 16
    // bits count for a skill: 0x1000B leaves 0x000B, which is 11, the skill for the other side.
    // Attack and protect leave out the chooser, so fighter 1 drops out for the player and fighter
    // 2 for the pet. Skill rule 5 leaves out the pet whoever chooses.
    const std::vector<Case> cases = {
        {"attack", 0, 0, false, "", {2, 3, 101, 102, 103}},
        {"attack for the pet", 0, 0, true, "", {1, 3, 101, 102, 103}},
        {"defend", 1, 0, false, "", {}},
        {"escape", 2, 0, false, "", {}},
        {"summon", 5, 0, false, "", {}},
        {"auto", 9, 0, false, "", {}},
        {"skill: anyone", 3, 10, false, "", kAll},
        {"skill: the other side", 3, 11, false, "", kTheirs},
        {"skill: the own side", 3, 12, false, "", kOurs},
        {"skill: the chooser", 3, 13, false, "", {1}},
        {"skill: the chooser, for the pet", 3, 13, true, "", {2}},
        {"skill: the spouse", 3, 14, false, "Spouse", {102}},
        {"skill: the spouse, unmarried", 3, 14, false, "\xE6\x9C\xAA\xE5\xA9\x9A", {}},
        {"skill: the spouse, none named", 3, 14, false, "", {}},
        {"skill: the own side but its pet", 3, 15, false, "", {1, 3}},
        {"skill: the own side but its pet, for the pet", 3, 15, true, "", {1, 3}},
        {"skill: another rule", 3, 16, false, "", {}},
        {"skill: no row", 3, 99, false, "", {}},
        {"skill: the low 16 bits name the row", 3, 0x1000B, false, "", kTheirs},
        {"fabao: the skill row", 8, 12, false, "", kOurs},
        {"item: anyone", 4, 20, false, "", kAll},
        {"item: the other side", 4, 21, false, "", kTheirs},
        {"item: the own side", 4, 22, false, "", kOurs},
        {"item: the own player", 4, 23, true, "", {1}},
        {"item: another rule", 4, 24, false, "", {}},
        {"item: no row", 4, 99, false, "", {}},
        {"catch", 6, 0, false, "", kTheirs},
        {"protect", 7, 0, false, "", {2, 3}},
        {"protect for the pet", 7, 0, true, "", {1, 3}},
    };
    for (const Case& c : cases)
    {
        // All four inputs are set again for each case, so no case depends on what the one before
        // it left behind.
        Session().judgeCmdType = c.cmd;
        Session().judgeParam = c.param;
        Session().IsPetAction = c.forPet;
        self->Data()->SetSpouseName(c.spouse);
        EXPECT_EQ(Selectable(), c.expected) << c.what;
    }
}

// Follows one set of markers through a picked command, auto-fight and a shown bout, each of which
// changes what is visible.
TEST_F(FightMarksTest, TheWindowsPickingShowsTheMarksUnlessAutoFightIsOnOrABoutIsShown)
{
    Enter();
    ModelsArrive();
    EXPECT_EQ(Marked(), (Ids{2, 3, 101, 102, 103})) << "every mark but the own fighter's shows at first";

    // The two values are the command and its parameter, here catch with no parameter.
    Bus().Send(NOTIFY::SetCanSelectEffect, std::vector<Boxed>{Boxed(uint16_t{6}), Boxed(uint64_t{0})});
    Step();
    EXPECT_EQ(Session().judgeCmdType, 6);
    EXPECT_EQ(Marked(), kTheirs) << "catch";

    self->Data()->SetAutoFightData_Switch(true);
    Bus().Send(NOTIFY::SetCanSelectEffect, std::vector<Boxed>{Boxed(uint16_t{0}), Boxed(uint64_t{0})});
    Step();
    EXPECT_EQ(Marked(), Ids{}) << "auto-fight hides every mark";
    self->Data()->SetAutoFightData_Switch(false);
    // The marks come back as attack's and not as catch's, so the command sent during auto-fight
    // was taken although it showed nothing.
    Session().SetCanSelectEffectVisibable(false);
    EXPECT_EQ(Marked(), (Ids{2, 3, 101, 102, 103})) << "attack";

    // A bout whose one tree plays on.
    Session().FightDataParser.TestTrees = [](std::span<const uint8_t>)
    {
        CorvaGame::FightTrees trees;
        auto tree = CorvaGame::ActionsControl::Create<CorvaGame::ActionsControl>();
        // One action that has not finished keeps the bout running, so the checks below happen
        // while it is shown.
        tree->AddGroup()->AddAction<PlainAction>();
        trees.push_back(std::move(tree));
        return trees;
    };
    auto data = FightDataNtf::Create();
    // The bytes have no meaning, because the hook above ignores its input and returns its own
    // tree.
    data->buf = {1, 2, 3};
    data->size = 3;
    Session().OnBoutData(*data);
    ASSERT_TRUE(Session().IsPerforming);
    EXPECT_EQ(Marked(), Ids{}) << "the bout's script hides them all";

    // A model arriving while a bout is shown makes a hidden mark.
    FightRole(101)->SendInternalMessage(eRoleEleInternalMessage::DestroyModel, "");
    // The marker goes with its model, so the load message below has to make a new one and cannot
    // just show the old one.
    EXPECT_EQ(FightRole(101)->Fight()->keZhiEffect, nullptr);
    FightRole(101)->SendInternalMessage(eRoleEleInternalMessage::ModelLoadCompleted, "");
    ASSERT_NE(FightRole(101)->Fight()->keZhiEffect, nullptr);
    EXPECT_FALSE(FightRole(101)->Fight()->keZhiEffect->Active());
}

// Checks both the fighter's ready flag and the tip on its plate, since an offline fighter counts
// as ready but still shows a tip.
TEST_F(FightMarksTest, CommandStatesShowTheirTipsAndTheBoutsScriptClearsThem)
{
    Enter();
    Frame();
    Frame();
    for (const uint16_t id : kAll)
    {
        // The tips are used without a null check from here on, so the test stops if a plate has no
        // block after the two frames.
        ASSERT_NE(Tip(id), nullptr) << id << ": the plate's in-fight block";
    }
    State(1, 2);
    State(101, 1);
    Frame();
    EXPECT_TRUE(FightRole(1)->Fight()->isReady);
    EXPECT_FALSE(Session().IsWaitForPerforming) << "offline does not complete the own choice";
    EXPECT_TRUE(Tip(1)->Visible());
    EXPECT_EQ(Tip(1)->SpriteName(), "1800304030");
    EXPECT_FALSE(FightRole(101)->Fight()->isReady);
    EXPECT_TRUE(Tip(101)->Visible());
    EXPECT_EQ(Tip(101)->SpriteName(), "1800304010");
    State(102, 7);
    Frame();
    EXPECT_FALSE(Tip(102)->Visible()) << "an unknown state shows nothing";

    auto data = FightDataNtf::Create();
    // The notice carries no script at all, yet its arrival is enough to clear the tips.
    Session().OnBoutData(*data);
    Frame();
    EXPECT_FALSE(Tip(1)->Visible());
    EXPECT_FALSE(Tip(101)->Visible());

    // The pet reports first, so the own player's choice is the last one the session waits for.
    State(2, 0);
    State(1, 0);
    EXPECT_TRUE(Session().IsWaitForPerforming) << "the own player and the ready pet";
    Frame();
    EXPECT_FALSE(Tip(1)->Visible()) << "finished";
}

TEST_F(FightMarksTest, ATeamWaitsForTheOwnSidesFightersThatHaveNotChosen)
{
    Enter();
    const auto guard = Fighter(0, 4, "Guard", 3);
    // A fighter who joins later needs both calls: the first records its data and the second puts
    // its role into the scene.
    Session().AddFighter(*guard);
    Session().AddFighterToScene(*guard);
    EXPECT_FALSE(Session().ShowWait()) << "without a team";

    self->Attribute()->Set(CorvaGame::RoleAttribute::role_attr::role_has_team, 1);
    EXPECT_TRUE(Session().ShowWait()) << "the mate has not chosen";
    // Only the mate reports. Fighters 1, 2, 4 and the other side have sent no state, so the false
    // below shows that they are not waited for.
    State(3, 0);
    EXPECT_FALSE(Session().ShowWait())
        << "the own player, the own pet, the guard and the other side do not count";
    // A fighter can go back to choosing, and the team then waits again.
    State(3, 1);
    EXPECT_TRUE(Session().ShowWait());
}

// Follows one marker object across a click, a blocked click, a second fight and the exit of the
// game.
TEST_F(FightMarksTest, AClickMovesTheSelectionMarkerWhichLivesUntilTheGameExits)
{
    Enter();
    const auto marker = Session().SelectEffect();
    ASSERT_NE(marker, nullptr) << "made on the first fight";
    // The role is moved off its site first, so the marker can match it only by following the
    // role's current position.
    FightRole(101)->Model()->SetLocalPositionXZ(30.0f, 12.0f);
    Bus().Send(GM::ClickRole, std::vector<Boxed>{Boxed(std::string("101"))});
    Step();
    EXPECT_EQ(Battle().RoleSelectedId, 101u);
    const Platform::Engine::Vector3 model = FightRole(101)->Model()->LocalPosition();
    EXPECT_FLOAT_EQ(marker->LocalPosition().x, model.x);
    // The model's z includes the scene's z scale and the marker's does not, so it is divided out
    // before the two are compared.
    EXPECT_FLOAT_EQ(marker->LocalPosition().z, model.z / CorvaGame::SceneDefine::SCALE_Z);

    // The flag is set directly, which blocks clicks without a script having to play.
    Session().IsPerforming = true;
    Bus().Send(GM::ClickRole, std::vector<Boxed>{Boxed(std::string("102"))});
    Step();
    EXPECT_EQ(Battle().RoleSelectedId, 101u) << "no click while a bout is shown";

    Session().ExitFight();
    Enter();
    EXPECT_EQ(Session().SelectEffect(), marker) << "one marker for every fight";
    Bus().Send(GM::ExitGame, std::vector<Boxed>{});
    Step();
    EXPECT_EQ(Session().SelectEffect(), nullptr);
    EXPECT_TRUE(marker->IsDestroy());
}

TEST_F(FightMarksTest, APetsAndAGuardsCachedEffectsGoOnTheirFightRoles)
{
    constexpr uint64_t kPet = 0x2000000000000010ull;
    constexpr uint64_t kGuard = 0x2000000000000011ull;
    // The caches are keyed by guid, so the pet from Enter, whose guid is 0, gets nothing from
    // them. Each entry pairs an effect with a number: 0 switches it off, while 1 and 2 both leave
    // it on.
    Battle().PetEffectCache[kPet] = {{501, 1}, {502, 0}};
    Battle().GuardQualityEffectCache[kGuard] = {{601, 2}};
    // The pet's and the guard's registrations read the nodes from the bone row of the fight role's model.
    CorvaGame::RegisterPetServices();
    CorvaGame::RegisterGuardServices();
    auto bones = std::make_shared<ModelBoneConfig>();
    bones->MathModelID = BattleManager::DefaultModelId;
    for (const auto& [type, path] : {std::pair{eModelBoneType::Spine1, "Bip/Pet"},
                                     std::pair{eModelBoneType::Pelvis, "Bip/Guard"}})
    {
        auto bone = std::make_shared<ModelBone>();
        bone->BoneType = type;
        bone->NodePath = path;
        bones->BoneData.push_back(bone);
    }
    // The bone row must be in the pool before the two fighters enter the scene, because their
    // effects look up their nodes there at that point.
    ModelBoneConfigDataPool::Instance().Add(bones->MathModelID, bones);
    Enter();
    const auto pet = Fighter(kPet, 4, "Cached pet", 1);
    const auto guard = Fighter(kGuard, 5, "Cached guard", 3);
    for (const FIGHTER_INFO* fighter : {pet.get(), guard.get()})
    {
        Session().AddFighter(*fighter);
        Session().AddFighterToScene(*fighter);
    }
    CorvaGame::RoleModel* petModel = FightRole(4)->Model();
    // Creating an effect that the model already has returns 0, so the 0 shows that entering the
    // scene put it on.
    EXPECT_EQ(petModel->CreateRoleEffect("501", true, "501;Bip/Pet"), 0u) << "501 is on already";
    EXPECT_TRUE(log.Contains("删除创建失败，此ID不存在：502")) << "502 is switched off";
    EXPECT_EQ(FightRole(5)->Model()->CreateRoleEffect("601", true, "601;Bip/Guard"), 0u);

    // Deleting the role drops the cache entry under its own guid only; the guard's role is still
    // there and so is its entry.
    Battle().DelRole(FightRole(4));
    EXPECT_EQ(Battle().PetEffectCache.count(kPet), 0u) << "the cache goes with the fight role";
    EXPECT_EQ(Battle().GuardQualityEffectCache.count(kGuard), 1u);
    // TearDown does not clear this pool, so the test that filled it does.
    ModelBoneConfigDataPool::Instance().Clear();
}

} // namespace
