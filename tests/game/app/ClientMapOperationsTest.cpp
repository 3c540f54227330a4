// The client kernel's map operations over real model pools, with the world, role and fight registrations
// the client makes and their managers started: what a map change, leaving the game server and leaving the
// in-game state release, what they keep (the player's own models, models both maps place), what changes
// with no scene loaded or no role manager, and what reaching a map queues to create ahead.

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/loading/LoadingModule.h"
#include "framework/model/ModelPool.h"
#include "framework/net/DispatchGuard.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/GlobalFSM.h"
#include "game/app/GlobalStates.h"
#include "game/app/InGameState.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/fight/FightServices.h"
#include "game/role/RoleServices.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleManager.h"
#include "game/world/GameSceneManager.h"
#include "game/world/WorldServices.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/framework/resource/ResourceTestSupport.h"
#include "tests/game/fight/ActionRowsTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::ModelPool;
using CorvaGame::Client;
using CorvaGame::ClientResourceHooks;
using CorvaGame::FightState;
using CorvaGame::Managers;

// Model ids and the resource keys their configuration rows give (key = 100 + model).
constexpr int kShared = 5;   // placed on both maps
constexpr int kLeftOnly = 6; // placed only on the map left
constexpr int kNextOnly = 7; // placed only on the map entered
constexpr int kOwn = 8;      // placed on the map left, but also one of the player's own models
constexpr int Key(int model)
{
    return 100 + model;
}

class ClientMapOperationsTest : public ResourceTest::ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceFixture::SetUp();
        // The registrations the client makes, then its managers, as the client starts them.
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        CorvaGame::RegisterFightServices();
        if (!withRoleManager)
        {
            CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        }
        Client::Instance().OnInitialization();
        ASSERT_NE(Managers::Scene(), nullptr);
        ASSERT_EQ(Managers::Role() != nullptr, withRoleManager);
        Place(1, kShared, "map_a");
        Place(2, kShared, "map_b");
        Place(3, kLeftOnly, "map_a");
        Place(4, kNextOnly, "map_b");
        Place(5, kOwn, "map_a");
        Place(6, 99, "map_a"); // no model configuration: skipped
        for (int model : {kShared, kLeftOnly, kNextOnly, kOwn, 20, 21, 30})
        {
            Pool(Key(model));
        }
        // The lists the role models and the fight's enemy effects fill as they are loaded.
        if (CorvaGame::RoleManager* roles = Managers::Role())
        {
            roles->SelfModelRes.push_back(Key(kOwn));
            roles->NonMajorModelRes.push_back(Key(20));
            roles->NonMajorModelRes.push_back(Key(kOwn));
        }
        FightState::EnemyEffectRes().push_back(Key(21));
        // The player stands on map_a: its row loads and the scene manager takes the row's key name.
        for (auto [id, keyName] : std::vector<std::pair<uint16_t, std::string>>{{1, "map_a"}, {2, "map_b"}})
        {
            auto row = std::make_shared<map>();
            row->Id = id;
            row->KeyName = keyName;
            mapDataPool::Instance().Add(id, row);
        }
        Managers::Scene()->LoadScene("map_a", {});
        ASSERT_EQ(Managers::Scene()->KeyName(), "map_a");
    }

    void TearDown() override
    {
        if (CorvaGame::RoleManager* roles = Managers::Role())
        {
            roles->DeleteAllRole(false);
        }
        Client::Instance().Release();
        for (const char* name : {"CorvaGame.GameSceneManager", "CorvaGame.RoleManager", "CorvaGame.BattleManager"})
        {
            CorvaGame::ManagerFactory::Unregister(name);
        }
        // The fight registration's observer of dropped bodies outlives the client otherwise.
        CorvaFramework::DispatchGuard::SetMalformedObserver(nullptr);
        CorvaFramework::LoadingModule::Instance().Clear();
        ActionRows::ClearRows();
        for (auto* pool : std::initializer_list<CorvaFramework::IDataPool*>{
                 &npc_genDataPool::Instance(), &npcDataPool::Instance(), &AvatarModelConfigDataPool::Instance(),
                 &roleDataPool::Instance(), &RoleAnimConfigDataPool::Instance(), &mapDataPool::Instance(),
                 &skill_spellDataPool::Instance()})
        {
            pool->Clear();
        }
        ResourceFixture::TearDown();
    }

    static void Place(uint16_t npcId, int model, const std::string& map)
    {
        auto placement = std::make_shared<npc_gen>();
        placement->Id = npcId;
        placement->MapKeyName = map;
        npc_genDataPool::Instance().Add(npcId, placement);
        auto npcRow = std::make_shared<npc>();
        npcRow->Id = npcId;
        npcRow->Model = static_cast<uint32_t>(model);
        npcDataPool::Instance().Add(npcId, npcRow);
        if (model != 99)
        {
            auto config = std::make_shared<AvatarModelConfig>();
            config->ID = model;
            config->ResKey = Key(model);
            AvatarModelConfigDataPool::Instance().Add(model, config);
        }
    }

    // A model of that key created, loaded and (unless kept in use) given back: a record in its pool.
    void Pool(int32_t key, bool inUse = false)
    {
        AddBundle(key, "Role/M" + std::to_string(key), "Assets/Role/m.template",
                  {{"template", "m", "m|Transform"}});
        Platform::Engine::SceneObject* made = nullptr;
        ModelPool::Create(key, true, [&](int32_t, Platform::Engine::SceneObject* model, uint64_t) { made = model; },
                          nullptr, 0, CacheType::Normal, false, 60.0f);
        ASSERT_TRUE(StepUntil([&] { return made != nullptr; })) << key;
        if (!inUse)
        {
            ModelPool::Destroy(key, made);
        }
        ASSERT_EQ(ModelPool::RecordCount(key), 1u);
    }

    static bool Pooled(int model) { return ModelPool::RecordCount(Key(model)) != 0; }
    static CorvaGame::RoleManager& Roles() { return *Managers::Role(); }

    bool withRoleManager = true;
};

// The role registration made, but no role manager: its hook answers no lists.
class ClientMapOperationsWithoutRolesTest : public ClientMapOperationsTest
{
protected:
    ClientMapOperationsWithoutRolesTest() { withRoleManager = false; }
};

TEST_F(ClientMapOperationsTest, AMapChangeReleasesTheModelsOnlyTheMapLeftPlacedAndTheOtherRolesModels)
{
    Client& client = Client::Instance();
    client.OnExitMap("", "map_b");
    client.OnExitMap("map_a", "");
    EXPECT_TRUE(Pooled(kLeftOnly)) << "an empty name ends the operation at once";
    EXPECT_EQ(Roles().NonMajorModelRes.size(), 2u);

    client.OnExitMap("map_a", "map_b");
    EXPECT_TRUE(Pooled(kShared)) << "both maps place it";
    EXPECT_FALSE(Pooled(kLeftOnly));
    EXPECT_TRUE(Pooled(kNextOnly)) << "the map entered still needs it";
    EXPECT_TRUE(Pooled(kOwn)) << "one of the player's own models";
    // The normal clean-up without the player's own resources.
    EXPECT_FALSE(Pooled(20));
    EXPECT_FALSE(Pooled(21));
    EXPECT_TRUE(Roles().NonMajorModelRes.empty());
    EXPECT_TRUE(FightState::EnemyEffectRes().empty());
    EXPECT_EQ(Roles().SelfModelRes, std::vector<int>{Key(kOwn)});
}

TEST_F(ClientMapOperationsTest, LeavingTheServerReleasesThePreloadsTheScenesNpcsAndTheOwnModels)
{
    Client& client = Client::Instance();
    client.CleanupNpcResPool("");
    EXPECT_TRUE(Pooled(kLeftOnly));

    Roles().TeammateModelRes.push_back(Key(30));
    client.OnExitGS();
    EXPECT_FALSE(Pooled(kShared));
    EXPECT_FALSE(Pooled(kLeftOnly));
    EXPECT_TRUE(Pooled(kNextOnly)) << "placed on another map";
    EXPECT_FALSE(Pooled(kOwn)) << "the own models go too";
    EXPECT_FALSE(Pooled(30));
    EXPECT_TRUE(Roles().SelfModelRes.empty());
    EXPECT_TRUE(Roles().TeammateModelRes.empty());
    EXPECT_TRUE(client.PreLoadRoleSkillRes().empty());
}

TEST_F(ClientMapOperationsTest, TheFullCleanUpFollowsItsSwitchAndLeavingTheGameStateOnlyTheMapsNpcs)
{
    Client& client = Client::Instance();
    client.SetIsClearResAndBundleOnExit(false);
    client.ClearPreRes();
    client.ClearResInMemory();
    Step(4);
    EXPECT_TRUE(Pooled(kOwn));
    EXPECT_EQ(Roles().NonMajorModelRes.size(), 2u);

    client.CleanResBySceneKeyName("map_b");
    EXPECT_FALSE(client.FristEntered());
    EXPECT_FALSE(Pooled(kShared)) << "map_b places it too";
    EXPECT_FALSE(Pooled(kNextOnly));
    EXPECT_TRUE(Pooled(kLeftOnly)) << "placed on another map";
    EXPECT_TRUE(Pooled(20));

    client.SetIsClearResAndBundleOnExit(true);
    client.ClearPreRes();
    EXPECT_FALSE(Pooled(kOwn));
    EXPECT_FALSE(Pooled(20));
    EXPECT_TRUE(Pooled(kLeftOnly)) << "NPC models stay with their map";
}

// The scene manager forgets its key name when it unloads, so the map's NPCs go before the unload.
TEST_F(ClientMapOperationsTest, LeavingTheGameReleasesTheNpcsOfTheMapItShowed)
{
    using CorvaGame::GameState;
    using CorvaGame::GlobalAction;
    (void)Client::Instance();
    CorvaGame::GlobalStateMakers::Current().Makers[GlobalAction::SelectServer] = []
    {
        return std::shared_ptr<CorvaGame::GameStateBase>(std::make_shared<CorvaGame::SuppliedStateStandIn>(
            GlobalAction::SelectServer, std::vector<GameState>{GameState::InGame}));
    };
    CorvaGame::GlobalFSM fsm;
    fsm.Initialization();
    fsm.Transition(GameState::InGame);
    ASSERT_EQ(fsm.CurrentStateID(), GlobalAction::InGame);

    fsm.Transition(GameState::SelectServer);
    EXPECT_TRUE(Managers::Scene()->KeyName().empty()) << "the scene was unloaded";
    EXPECT_FALSE(Pooled(kShared));
    EXPECT_FALSE(Pooled(kLeftOnly));
    EXPECT_TRUE(Pooled(kNextOnly)) << "placed on another map";
    EXPECT_TRUE(Pooled(kOwn)) << "one of the player's own models";
}

TEST_F(ClientMapOperationsTest, ReachingAMapQueuesTheOwnRolesModelAndClipsOnceForTheStay)
{
    auto roleRow = std::make_shared<role>();
    roleRow->Id = 1;
    roleRow->Level = 1;
    roleRow->Model = 40;
    roleDataPool::Instance().Add(1, 1, roleRow);
    auto config = std::make_shared<AvatarModelConfig>();
    config->ID = 40;
    config->ResKey = 140;
    AvatarModelConfigDataPool::Instance().Add(40, config);
    auto clips = std::make_shared<RoleAnimConfig>();
    clips->ModelID = 40;
    for (auto [move, key] : std::vector<std::pair<eRoleMovement, int>>{{eRoleMovement::STAND_W1, 201},
                                                                        {eRoleMovement::WAVE, 202},
                                                                        {eRoleMovement::MAGIC_W2, 203},
                                                                        {eRoleMovement::HURT_W1, 204},
                                                                        {eRoleMovement::DIE_W2, 205},
                                                                        {eRoleMovement::KNOCKAWAY, 206}})
    {
        auto clip = std::make_shared<RoleAnimData>();
        clip->MovementType = move;
        clip->ResKey = key;
        clips->AnimData.push_back(clip);
    }
    RoleAnimConfigDataPool::Instance().Add(40, clips);

    Client& client = Client::Instance();
    auto& loading = CorvaFramework::LoadingModule::Instance();
    client.OnAddLoadingEnd();
    EXPECT_FALSE(client.FristEntered()) << "no current role summary: nothing to preload";
    loading.Clear();

    auto brief = std::make_shared<CorvaGame::Role_Brief_Info>();
    brief->roleid = 1;
    brief->job = 2;
    CorvaGame::GameDataManager::Instance().SetCurrentBriefInfo(brief);
    // The skill tables the fight layer reads: a spell of the role's job and one of another job.
    for (auto [spell, job, skill, effect] :
         std::vector<std::tuple<uint16_t, uint8_t, uint16_t, int>>{{1, 2, 10, 777}, {2, 3, 11, 888}})
    {
        auto skillRow = std::make_shared<::skill>();
        skillRow->Id = skill;
        skillRow->Role1Effect1 = static_cast<uint32_t>(skill) * 10;
        skillDataPool::Instance().Add(skill, skillRow);
        ActionRows::AddSkillConfig(
            skill * 10, {{ActionRows::Behaviour(ShowActionType::eSAT_MAGIC,
                                                {ActionRows::Int(::eParameter::MagicId, effect)})}});
        auto spellRow = std::make_shared<skill_spell>();
        spellRow->Id = spell;
        spellRow->Job = job;
        spellRow->Skill1 = skill;
        skill_spellDataPool::Instance().Add(spell, spellRow);
    }
    // Each call recorded, then answered by the fight registration's hook.
    std::vector<std::pair<int, int>> asked;
    auto& effectsHook = ClientResourceHooks::Current().GetRoleAllEffectIds;
    ASSERT_TRUE(static_cast<bool>(effectsHook));
    effectsHook = [&asked, production = effectsHook](std::vector<int>& list, int job, int roleId, int flag)
    {
        asked.emplace_back(job, roleId);
        EXPECT_EQ(flag, 0);
        production(list, job, roleId, flag);
    };
    client.OnAddLoadingEnd();
    EXPECT_TRUE(client.FristEntered());
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 1}}));
    ASSERT_EQ(client.PreLoadRoleSkillRes().size(), 9u) << "the job's skill effects, then the eight guard skills";
    EXPECT_EQ(client.PreLoadRoleSkillRes().front(), 777);
    // 9 effects, the model, the clips of stand, magic, hurt and die, and the load's closing steps.
    const int closing = 2;
    EXPECT_EQ(loading.TotalProcess(), 9 + 1 + 4 + closing);
    EXPECT_TRUE(loading.IsRunning());
    loading.Clear();

    client.OnAddLoadingEnd();
    EXPECT_EQ(asked.size(), 1u) << "the same stay: nothing preloaded again";
    EXPECT_EQ(loading.Count(), 0) << "an empty load ends at once";

    client.CleanResBySceneKeyName("map_a");
    Pool(140, true);
    client.OnAddLoadingEnd();
    EXPECT_EQ(asked.size(), 2u) << "a new stay preloads again";
    EXPECT_EQ(loading.TotalProcess(), 9 + 4 + closing) << "a model in use is not created again";
    loading.Clear();
    CorvaGame::GameDataManager::Instance().SetCurrentBriefInfo(nullptr);
}

// The key name the scene manager answers decides which map's NPC models leaving the server releases.
TEST_F(ClientMapOperationsTest, LeavingTheServerWithNoSceneLoadedKeepsEveryMapsNpcs)
{
    Managers::Scene()->UnLoadScene();
    ASSERT_TRUE(Managers::Scene()->KeyName().empty());
    Client::Instance().OnExitGS();
    for (int model : {kShared, kLeftOnly, kNextOnly})
    {
        EXPECT_TRUE(Pooled(model)) << model << ": no map to release the NPCs of";
    }
    EXPECT_FALSE(Pooled(kOwn)) << "the own models go all the same";
    EXPECT_FALSE(Pooled(20));
    EXPECT_TRUE(Roles().SelfModelRes.empty());
}

TEST_F(ClientMapOperationsWithoutRolesTest, WithNoRoleManagerNothingKeepsTheOwnModelsAndOnlyTheFightListIsCleared)
{
    Client& client = Client::Instance();
    client.OnExitMap("map_a", "map_b");
    EXPECT_FALSE(Pooled(kLeftOnly));
    EXPECT_FALSE(Pooled(kOwn)) << "no own list protects it";
    EXPECT_TRUE(Pooled(kShared));
    EXPECT_TRUE(Pooled(20)) << "no list of the other roles' models";
    EXPECT_FALSE(Pooled(21));
    EXPECT_TRUE(FightState::EnemyEffectRes().empty());

    client.OnExitGS();
    EXPECT_FALSE(Pooled(kShared)) << "the scene still names map_a";
    EXPECT_TRUE(Pooled(kNextOnly));
    EXPECT_TRUE(Pooled(20));
}

} // namespace
