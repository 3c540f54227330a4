// The effect ids collected from skill presentations for preloading: only non-zero MagicId values of
// effect behaviours, nothing for skill 0 or a missing row, the guards' first level, the pet manager's
// lists, the job filter over the skill-spell table, and the hook the first world load calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/app/Client.h"
#include "game/fight/BattleManager.h"
#include "tables/skills.h"
#include "tests/game/fight/ActionRowsTestSupport.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ActionRows;
using CorvaGame::BattleManager;
using P = ::eParameter;
using Ids = std::optional<std::vector<int>>;

// A skill whose presentation for any template is the configuration `config`, and for template 7 `config + 1`.
void AddSkill(uint16_t id, int32_t config)
{
    // Role1 stays at its default, so Role1Effect1 serves the templates that are not 7. With config
    // 100, template 1 reads presentation 100 and template 7 reads 101; a test has to add 101
    // itself if it wants effects for template 7.
    auto row = std::make_shared<skill>();
    row->Id = id;
    row->Role1Effect1 = static_cast<uint32_t>(config);
    row->Role2 = 7;
    row->Role2Effect1 = static_cast<uint32_t>(config + 1);
    skillDataPool::Instance().Add(id, row);
}

// A presentation showing one effect.
void AddEffectConfig(int32_t config, int magicId)
{
    AddSkillConfig(config, {{Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::MagicId, magicId)})}});
}

// In these tests a job of 0 matches whichever job is asked for, and a skill slot of 0 adds nothing
// to the list.
void AddSpell(uint16_t id, uint8_t job, uint16_t skill1, uint16_t skill2)
{
    auto row = std::make_shared<skill_spell>();
    row->Id = id;
    row->Job = job;
    row->Skill1 = skill1;
    row->Skill2 = skill2;
    skill_spellDataPool::Instance().Add(id, row);
}

class BattleEffectIdsTest : public ::testing::Test
{
protected:
    // The pools are singletons that outlive a test, so rows are dropped both before and after each
    // one.
    void SetUp() override { Clear(); }
    void TearDown() override
    {
        Clear();
        // BattleManager is a singleton too. A pet callback left in place would break the
        // expectation that pets yield nothing while no callback is set.
        BattleManager::Instance().GetPetSkillsByPetId = nullptr;
    }
    static void Clear()
    {
        ClearRows();
        skill_spellDataPool::Instance().Clear();
        guardDataPool::Instance().Clear();
    }
};

TEST_F(BattleEffectIdsTest, OnlyNonZeroEffectIdsOfEffectBehavioursAreCollected)
{
    AddSkill(20, 200);
    // Two groups, with one usable id in each. The zero id, the UI behaviour's 900, the behaviour
    // without a MagicId and the text "x" that is no number are all passed over, which leaves 501
    // twice.
    AddSkillConfig(200,
                   {{Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::MagicId, 0)}),
                     Behaviour(ShowActionType::eSAT_UI, {Int(P::MagicId, 900)}),
                     Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::MagicId, 501)})},
                    {Behaviour(ShowActionType::eSAT_MAGIC),
                     Behaviour(ShowActionType::eSAT_MAGIC, {{P::MagicId, eActionParameterType::INT, "x"}}),
                     Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::MagicId, 501)})}});
    AddSkill(21, 210);
    AddSkillConfig(210, {});
    // Skill 22 has a row, but no test row exists for presentation 999, so the lookup stops one
    // step later than for skill 23.
    AddSkill(22, 999);

    EXPECT_EQ(BattleManager::GetAllEffectIdsByTemplateId(1, 20, 0), (Ids{{501, 501}})) << "ids may repeat";
    EXPECT_EQ(BattleManager::GetAllEffectIdsByTemplateId(1, 21, 0), std::nullopt) << "no groups";
    EXPECT_EQ(BattleManager::GetAllEffectIdsByTemplateId(1, 22, 0), std::nullopt) << "no presentation row";
    EXPECT_EQ(BattleManager::GetAllEffectIdsByTemplateId(1, 23, 0), std::nullopt) << "no skill row";

    // The list starts with a 1 to show that AddEffectIds appends and keeps what is already there.
    std::vector<int> effects{1};
    BattleManager::AddEffectIds(&effects, 1, 0, 0);
    EXPECT_EQ(effects, std::vector<int>{1}) << "skill 0";
    BattleManager::AddEffectIds(&effects, 1, 22, 0);
    BattleManager::AddEffectIds(&effects, 1, 20, 5);
    EXPECT_EQ(effects, (std::vector<int>{1, 501, 501}));
    // A null list has to be tolerated; returning from the call is the whole check.
    BattleManager::AddEffectIds(nullptr, 1, 20, 0);
}

TEST_F(BattleEffectIdsTest, TheRoleTakesTheSpellsOfItsJobAndOfEveryJobInKeyOrderForItsTemplate)
{
    for (uint16_t skill = 10; skill <= 13; ++skill)
    {
        // Skill 11 gets presentations 110 and 111, showing effects 1100 and 1107, so an id in the
        // result tells both the skill and the template it came from.
        AddSkill(skill, skill * 10);
        AddEffectConfig(skill * 10, skill * 100);
        AddEffectConfig(skill * 10 + 1, skill * 100 + 7);
    }
    // The rows go in as 3, 1, 2, and the expected lists follow that order, not ascending ids: job
    // 2 gets 1100 and 1200 from row 3, then 1000 from row 1.
    AddSpell(3, 2, 11, 12);
    AddSpell(1, 0, 10, 0);
    AddSpell(2, 3, 13, 0);
    std::vector<int> effects;
    BattleManager::GetRoleAllEffectIds(&effects, 2, 1, 0);
    EXPECT_EQ(effects, (std::vector<int>{1100, 1200, 1000}));
    // The call adds to the list without emptying it, so the first result must be cleared.
    effects.clear();
    BattleManager::GetRoleAllEffectIds(&effects, 3, 7, 0);
    EXPECT_EQ(effects, (std::vector<int>{1007, 1307})) << "template 7 has its own presentation";
}

TEST_F(BattleEffectIdsTest, AGuardIsReadAtItsFirstLevelAndAPetThroughThePetManager)
{
    AddSkill(10, 100);
    AddEffectConfig(100, 1000);
    AddSkill(11, 110);
    AddEffectConfig(110, 1100);
    auto guardRow = [](uint16_t id, uint32_t level)
    {
        auto row = std::make_shared<guard>();
        row->Id = id;
        row->Level = level;
        guardDataPool::Instance().Add(id, level, row);
        // The caller fills in the skills after the row was added, which works because the pool and
        // the caller share one object.
        return row;
    };
    guardRow(5, 2)->Skill1 = 10;
    EXPECT_EQ(BattleManager::GetGuardAllEffectIds(5), std::nullopt) << "no row under level 1";
    const auto first = guardRow(6, 1);
    first->Skill1 = 10;
    first->Quality3Skill = 11;
    first->Love1Skill1 = 10;
    // The order is that in which the fields are read, not assigned: Quality3Skill comes last
    // although it was set before Love1Skill1. Repeats are kept.
    EXPECT_EQ(BattleManager::GetGuardAllEffectIds(6), (Ids{{1000, 1000, 1100}}));
    guardRow(8, 1);
    // A row without skills gives a present but empty list, unlike a missing row, which gives no
    // list.
    EXPECT_EQ(BattleManager::GetGuardAllEffectIds(8), (Ids{std::vector<int>{}}));

    // This has to run before the callback is assigned below.
    EXPECT_EQ(BattleManager::GetPetAllEffectIds(3), std::nullopt) << "no pet manager";
    BattleManager::Instance().GetPetSkillsByPetId = [](uint16_t petId) -> std::optional<std::vector<uint16_t>>
    {
        if (petId != 3)
        {
            return std::nullopt;
        }
        return std::vector<uint16_t>{11, 0, 10};
    };
    EXPECT_EQ(BattleManager::GetPetAllEffectIds(3), (Ids{{1100, 1000}}));
    EXPECT_EQ(BattleManager::GetPetAllEffectIds(4), std::nullopt);
}

class BattleEffectIdsHookTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void TearDown() override
    {
        // No guard rows are added under this fixture, so only the other tables are emptied, before
        // the base fixture comes down.
        ClearRows();
        skill_spellDataPool::Instance().Clear();
        FightSessionFixture::TearDown();
    }
};

TEST_F(BattleEffectIdsHookTest, TheFirstWorldLoadAsksTheFightLayerForTheOwnJobsEffects)
{
    AddSkill(10, 100);
    AddEffectConfig(100, 1000);
    // The same skill in both slots yields its effect twice.
    AddSpell(1, 4, 10, 10);
    const auto& hook = CorvaGame::ClientResourceHooks::Current().GetRoleAllEffectIds;
    ASSERT_TRUE(static_cast<bool>(hook));
    std::vector<int> effects;
    hook(effects, 4, 1, 0);
    EXPECT_EQ(effects, (std::vector<int>{1000, 1000}));
    // No row carries job 5 or 0, so nothing is added and the two earlier ids stay.
    hook(effects, 5, 1, 0);
    EXPECT_EQ(effects.size(), 2u);
}

} // namespace
