// What the role manager does with the server's notices while a fight against the loopback server runs:
// custom notices and cloth and wing updates of a fighter's GUID reach its fight role, the effects of pets,
// NPCs and guards without one are kept in the battle manager's caches, and an NPC talk is not sent.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightDataManager.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::BattleManager;
using CorvaGame::Role;
using namespace NetworkProtocol;
using Effects = std::map<int64_t, int32_t>;

constexpr uint64_t kSelf = FightSessionTesting::SelfGuid;
// This is 2^32 + 2: a GUID cut to 32 bits would become 2 and miss the wanderer. Its top four bits
// are 0, so it is none of the kinds below.
constexpr uint64_t kWanderer = 4294967298ull;
// Pets, NPCs and guards by the type in their GUID's top four bits; the first of each kind fights.
constexpr uint64_t kPetFighter = (1ull << 60) | 1;
constexpr uint64_t kPetAway = (1ull << 60) | 2;
constexpr uint64_t kNpcFighter = (3ull << 60) | 1;
constexpr uint64_t kNpcAway = (3ull << 60) | 2;
constexpr uint64_t kGuardFighter = (4ull << 60) | 1;
constexpr uint64_t kGuardAway = (4ull << 60) | 2;
constexpr uint16_t kNpcSelectId = 95;

// The fixture puts one fighter of each kind into the fight and leaves a second pet, NPC and guard
// out of it. The tests hand notices straight to the role manager, then look at the fight role, the
// battle manager's caches or the log to see which way each one went. Exit ends the fight so that
// the same calls can be repeated outside it.
class FightRoleBranchesTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        // The battle manager is a singleton, so entries kept by an earlier test would count as
        // this one's.
        Battle().PetEffectCache.clear();
        Battle().GuardQualityEffectCache.clear();
    }
    static BattleManager& Battle() { return BattleManager::Instance(); }

    // The own player (1), a wanderer (101), a pet (2), an NPC (102) and a guard (3) fight.
    bool Enter()
    {
        auto fighters = FightFighterNtf::Create();
        for (const auto& [guid, id] : std::vector<std::pair<uint64_t, uint16_t>>{
                 {kSelf, 1}, {kWanderer, 101}, {kPetFighter, 2}, {kNpcFighter, 102}, {kGuardFighter, 3}})
        {
            fighters->fighters.push_back(FightSessionTesting::Fighter(guid, id, id, ""));
        }
        fighters->size = static_cast<uint16_t>(fighters->fighters.size());
        return Begin(1) && Receive(*fighters, [] { return Session().FightersData().Count() == 5; });
    }
    // Returns once the session no longer reports a fight, so calls made after it meet the role
    // manager outside one.
    bool Exit()
    {
        auto end = FightEndNtf::Create();
        end->result = 1;
        return Receive(*end, [] { return !Session().IsFighting(); });
    }
};

TEST_F(FightRoleBranchesTest, CustomNoticesReachTheFightRolesAndKeepTheEffectsOfThoseWithoutOne)
{
    ASSERT_TRUE(Enter());
    Role* wanderer = Battle().GetRoleByBattleID(101);
    ASSERT_NE(wanderer, nullptr);
    ASSERT_EQ(wanderer->RoleType(), CorvaGame::eRoleType::Actor);
    // The last number is the effect and the one before it the number of copies, so two copies of
    // 7001 are expected on the wanderer's model.
    Roles().OnObjCustomNtf(kWanderer, "1,2,7001");
    const auto* copies = wanderer->Model()->ParticleIDMap().Find(7001);
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies->size(), 2u);
    EXPECT_FALSE(log.Contains("无法找到目标特效挂载对象：4294967298"));

    // One custom notice: whether the GUID must have an entry in the cache afterwards and, if so,
    // the exact table kept for it.
    struct Case
    {
        const char* what;
        uint64_t guid;
        const char* info;
        bool cached;
        Effects table;
    };
    // "1,3,9003" is kept as effect 9003 with count 3, and a count of 0 is kept too. An NPC is
    // cached even when it has a fight role, while a pet is cached only without one. The rows with
    // two entries or a bad key use GUIDs of their own, because kPetAway already has an entry from
    // the first row.
    const std::vector<Case> cases = {
        {"a pet without a fight role", kPetAway, "1,3,9003", true, {{9003, 3}}},
        {"an NPC without a fight role", kNpcAway, "1,1,9004", true, {{9004, 1}}},
        {"an NPC with a fight role", kNpcFighter, "1,0,9005", true, {{9005, 0}}},
        {"a pet with a fight role", kPetFighter, "1,1,9006", false, {}},
        {"two entries", kPetAway + 10, "1,1,9007;1,1,9008", false, {}},
        {"a key that does not parse", kPetAway + 11, "1,1,x", false, {}},
        {"a player", kWanderer, "1,1,9009", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Roles().OnObjCustomNtf(c.guid, c.info);
        const auto cached = Battle().PetEffectCache.find(c.guid);
        // Must be a fatal check: with a missing entry the comparison below would dereference the
        // end iterator.
        ASSERT_EQ(cached != Battle().PetEffectCache.end(), c.cached);
        if (c.cached)
        {
            EXPECT_EQ(cached->second, c.table);
        }
    }
    EXPECT_TRUE(log.Contains("无法找到目标特效挂载对象：" + std::to_string(kPetAway)));
    EXPECT_FALSE(log.Contains("无法找到目标特效挂载对象：" + std::to_string(kPetFighter)));

    // A guard's quality effect: kept for a guard without a fight role, logged for every GUID without one.
    Roles().OnObjGuardQualityEffectUpdate(kGuardAway, "7101");
    Roles().OnObjGuardQualityEffectUpdate(kGuardFighter, "7102");
    Roles().OnObjGuardQualityEffectUpdate(kPetAway, "7103");
    // Two effects in one notice are not cached, though the missing target is still logged.
    Roles().OnObjGuardQualityEffectUpdate(kGuardAway + 10, "7104;7105");
    // The whole map is compared, so an entry for the fighting guard, the pet or the two-effect
    // notice would fail here. A single effect is kept with the count 1.
    EXPECT_EQ(Battle().GuardQualityEffectCache, (std::map<uint64_t, Effects>{{kGuardAway, {{7101, 1}}}}));
    for (const uint64_t guid : {kGuardAway, kPetAway, kGuardAway + 10})
    {
        EXPECT_TRUE(log.Contains("无法找到目标特效挂载对象：" + std::to_string(guid))) << guid;
    }
    EXPECT_FALSE(log.Contains("无法找到目标特效挂载对象：" + std::to_string(kGuardFighter)));

    // Outside the fight the caches are left alone.
    ASSERT_TRUE(Exit());
    // Emptied after the exit, so that empty caches at the end show that the two calls below added
    // nothing.
    Battle().PetEffectCache.clear();
    Battle().GuardQualityEffectCache.clear();
    Roles().OnObjCustomNtf(kNpcAway, "1,1,9004");
    Roles().OnObjGuardQualityEffectUpdate(kGuardAway, "7101");
    EXPECT_TRUE(Battle().PetEffectCache.empty());
    EXPECT_TRUE(Battle().GuardQualityEffectCache.empty());
}

TEST_F(FightRoleBranchesTest, ClothAndWingUpdatesOfAFighterReachItsFightRole)
{
    ASSERT_TRUE(Enter());
    Role* wanderer = Battle().GetRoleByBattleID(101);
    Role* own = Battle().GetRoleByBattleID(1);
    ASSERT_NE(wanderer, nullptr);
    ASSERT_NE(own, nullptr);
    Roles().OnObjClothInfoUpdate(kWanderer, {.dressed_id = 12, .all = {{12, 0}}});
    Roles().OnObjWingInfoUpdate(kWanderer,
                                {.dressed_id = 3, .level = 1, .grade = 2, .exp = 0, .all = {{3, 0}}});
    ASSERT_NE(wanderer->Data()->AllClothInfo(), nullptr);
    EXPECT_EQ(wanderer->Data()->AllClothInfo()->dressed_id, 12);
    ASSERT_NE(wanderer->Data()->AllWingInfo(), nullptr);
    EXPECT_EQ(wanderer->Data()->AllWingInfo()->grade, 2);
    // The role manager must not hold the updates under the GUID as well; they went to the fight
    // role alone.
    EXPECT_EQ(Roles().GetRoleCurDressInfoByGuid(kWanderer), nullptr);
    EXPECT_EQ(Roles().GetRoleCurWingInfoByGuid(kWanderer), nullptr);

    // A GUID with a role in the scene keeps its updates there.
    Roles().OnObjClothInfoUpdate(kSelf, {.dressed_id = 15, .all = {{15, 0}}});
    ASSERT_NE(self->Data()->AllClothInfo(), nullptr);
    EXPECT_EQ(self->Data()->AllClothInfo()->dressed_id, 15);
    // The own fighter shares its GUID with the scene role, so its fight role must not show 15;
    // having no cloth info at all is fine too.
    EXPECT_TRUE(own->Data()->AllClothInfo() == nullptr || own->Data()->AllClothInfo()->dressed_id != 15);

    ASSERT_TRUE(Exit());
    // The same GUID after the fight: with no fight role to take it, the update is found in the
    // role manager.
    Roles().OnObjClothInfoUpdate(kWanderer, {.dressed_id = 13, .all = {{13, 0}}});
    ASSERT_NE(Roles().GetRoleCurDressInfoByGuid(kWanderer), nullptr);
    EXPECT_EQ(Roles().GetRoleCurDressInfoByGuid(kWanderer)->dressed_id, 13);
}

TEST_F(FightRoleBranchesTest, AnNpcTalkIsNotSentWhileFighting)
{
    const auto talk = [](const char* guid)
    {
        CorvaFramework::Modules::Message()->SendImmediate(
            static_cast<int32_t>(CorvaGame::NOTIFY::NpcTalkSelect),
            std::vector<CorvaFramework::Boxed>{CorvaFramework::Boxed(std::string(guid))});
    };
    // The role manager's start subscribes the requests.
    bool started = false;
    // Start is a coroutine, so the test waits for the flag it sets before sending; a request sent
    // earlier would have no subscriber, and the check for 0 sent would pass for the wrong reason.
    CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
        [&started]() -> Platform::Routine
        {
            co_await Roles().Start();
            started = true;
        });
    ASSERT_TRUE(harness.RunUntil([&] { return started; }, 10));
    ASSERT_TRUE(Enter());
    talk("5");
    EXPECT_EQ(SentSettled(kNpcSelectId), 0u);
    EXPECT_FALSE(log.Contains("NpcSelect 5"));
    ASSERT_TRUE(Exit());
    // The counterpart to the blocked talk: it proves that the subscription works and that the
    // fight alone held back the first. The different GUIDs keep the two log lines apart.
    talk("6");
    EXPECT_EQ(SentSettled(kNpcSelectId), 1u);
    EXPECT_TRUE(log.Contains("NpcSelect 6"));
}

} // namespace
