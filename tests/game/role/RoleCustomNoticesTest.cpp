// Objects' custom notices on the role manager: effect lists and their tables, the change notice, posture
// animations, pasture count-downs and the cloth and wing collections, with the bag script in real Lua.

#include "game/role/core/RoleCustomNotices.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/core/TeamWalkStore.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"
#include "tables/settings_framework.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleType;
using CorvaGame::GM;
using CorvaGame::Role;
using CorvaGame::RoleEffectTable;
using CorvaGame::RoleManager;

// The three GUIDs are 2^32 plus 1, 2 and 3, so a path that cut them to 32 bits would turn them
// into 1, 2 and 3 and miss the roles and texts expected below. No test creates a role under
// kAbsent.
constexpr uint64_t kSelf = 4294967297ull;
constexpr uint64_t kOther = 4294967298ull;
constexpr uint64_t kAbsent = 4294967299ull;

// Each callback appends a line such as "cloth 15" to one shared table, so a test sees the kind,
// the id and the order of what the bag was told.
constexpr const char* kBag = R"lua(
BagUI = { unlocked = {} }
function BagUI.OnNewClothUnlocked(id) table.insert(BagUI.unlocked, "cloth " .. id) end
function BagUI.OnNewWingUnlocked(id) table.insert(BagUI.unlocked, "wing " .. id) end
function Main() end
)lua";

TEST(RoleEffectListTest, AcceptsKindOneEntriesAndDropsANoticeWithAFormatError)
{
    struct Case
    {
        std::string info;
        bool reads;
        RoleEffectTable table;
        std::string archive;
    };
    // An entry reads as kind, count, id, and kind 1 goes into the table as id to count. For a
    // repeated id the last count wins in the table while the archive keeps both entries. A
    // separator stands before a kept entry that is not the first in the notice, hence the leading
    // one in ";7001,2". Entries that are empty or lack a field are skipped. An id that is no
    // number becomes 0, but a kind or count that is no number fails the whole notice.
    const std::vector<Case> cases = {
        {"1,2,7001;0,5,7002", true, {{7001, 2}}, "7001,2"},
        {"0,5,7002;1,2,7001", true, {{7001, 2}}, ";7001,2"},
        {"1,2,7001;;1,3,7001;1,4", true, {{7001, 3}}, "7001,2;7001,3"},
        {"1,2,x", true, {{0, 2}}, "0,2"},
        {"1,2,7001;x,1,2", false, {}, ""},
        {"1,y,7001", false, {}, ""},
        {"", true, {}, ""},
    };
    for (const Case& c : cases)
    {
        CorvaGame::RoleEffectList list;
        EXPECT_EQ(CorvaGame::ReadRoleEffectList(c.info, list), c.reads) << c.info;
        // After a failed read the contents of the list are left open, so the table and archive of
        // such a case are not compared.
        if (c.reads)
        {
            EXPECT_EQ(list.table, c.table) << c.info;
            EXPECT_EQ(list.archive, c.archive) << c.info;
        }
    }
}

TEST(RoleEffectListTest, PastureCountDownIsTheOwnerAndTheSecondsLeftAndRunsOutOnOverflow)
{
    CorvaGame::PasturePetInfo info;
    info.place_time = 1'700'000'000;
    info.max_place_time = 3600;
    info.player_guid = kSelf;
    // 1,700,000,000 + 3600 is the end, and 600 seconds after placing 3000 of them are left.
    EXPECT_EQ(CorvaGame::PastureCountDownText(info, 1'700'000'600), "4294967297_3000");
    info.max_place_time = std::numeric_limits<int64_t>::max();
    // Here the sum of place time and longest stay leaves the int64 range, which counts as run out
    // and gives 0.
    EXPECT_EQ(CorvaGame::PastureCountDownText(info, 0), "4294967297_0");
    info.place_time = 0;
    // Now the sum just fits, but subtracting a clock of -10 from the largest int64 overflows in
    // turn. Both steps need their own guard.
    EXPECT_EQ(CorvaGame::PastureCountDownText(info, -10), "4294967297_0");
}

class RoleCustomNoticesTest : public ScriptPackTest
{
protected:
    // The order matters: the script pack and the Lua module's factory have to be in place before
    // the kernel starts, and the manager is built once the script runs. An ASSERT that fails
    // leaves this method early, with the later members still null.
    void SetUp() override
    {
        ScriptPackTest::SetUp();
        ASSERT_EQ(Pack({{"Script/Script/Main.lua", kBag}}), 0);
        CorvaFramework::LuaModule::RegisterFactory();
        kernel = std::make_unique<StartedKernelModules>(harness);
        ASSERT_NE(CorvaFramework::Modules::Script(), nullptr);
        ASSERT_TRUE(RunUntil([] { return CorvaFramework::Modules::Script()->IsRuning(); }, 30));
        roles = std::make_unique<RoleManager>();
        roles->Initialization();
        self = roles->CreateSelf(eRoleType::Player, kSelf);
        other = roles->CreateRole(eRoleType::Player, kOther);
        // One listener per change message writes its short name and first parameter as text. For
        // the own role that parameter is 0, for another role its GUID.
        for (GM id : {GM::RoleEffectChange, GM::RoleClothChange, GM::RoleWingChange})
        {
            Bus().Register(
                id, CorvaFramework::OnMessage(this, [this, id](const CorvaFramework::BaseMessage& m)
                                              { heard.push_back(Name(id) + " " + m.Get<std::string>(0)); }));
        }
    }
    void TearDown() override
    {
        // A set-up that stopped early (its pack failed) made no manager.
        if (roles)
        {
            // The manager is released and destroyed while the kernel still stands, since the bus
            // and the script belong to the kernel.
            roles->Release();
        }
        roles.reset();
        // Neighbours, team and fight state are reached through static calls and outlive the
        // fixture, so they are put back by hand or they would leak into the next test.
        CorvaGame::RoleNeighbours::Current() = {};
        CorvaGame::TeamWalkStore::Current() = {};
        CorvaGame::FightState::SetFighting(false);
        CorvaGame::FightState::SetFighterHandlers({});
        kernel.reset();
        // Undoes the RegisterFactory call of SetUp, after the kernel that used the module is gone.
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
        ScriptPackTest::TearDown();
    }

    static std::string Name(GM id)
    {
        // Whatever is not an effect or cloth change is named "wing", so listening to a fourth
        // message needs a branch of its own here.
        return id == GM::RoleEffectChange ? "effect" : id == GM::RoleClothChange ? "cloth" : "wing";
    }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }
    // What was raised once the bus delivered it.
    std::vector<std::string> Heard()
    {
        Step(2);
        // Taking the list also empties it, so each call reports just what arrived since the call
        // before.
        return std::exchange(heard, {});
    }
    std::string Unlocked()
    {
        return CorvaFramework::Modules::Script()
            ->LoadStringAndReturn<std::string>("return table.concat(BagUI.unlocked, '|')", "probe")
            .value_or("<none>");
    }
    // All entries share one lastTime. hasAll keeps its default; a test that wants a collection
    // without a list clears it itself.
    static CorvaGame::RoleAllClothInfo Clothes(int32_t dressed, std::vector<int32_t> ids,
                                               int32_t lastTime = 0)
    {
        CorvaGame::RoleAllClothInfo info;
        info.dressed_id = dressed;
        for (int32_t id : ids)
        {
            info.all.push_back({id, lastTime});
        }
        return info;
    }

    std::unique_ptr<StartedKernelModules> kernel;
    std::unique_ptr<RoleManager> roles;
    Role* self = nullptr;
    Role* other = nullptr;
    std::vector<std::string> heard;
};

TEST_F(RoleCustomNoticesTest, EffectTablesAreStoredAndTheirChangeIsToldOnce)
{
    roles->OnObjCustomNtf(kSelf, "1,2,7001;0,5,7002");
    ASSERT_NE(roles->GetRoleEffectData(kSelf), nullptr);
    EXPECT_EQ(*roles->GetRoleEffectData(kSelf), (RoleEffectTable{{7001, 2}}));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"effect 0"}));
    // The same text again gives an equal table, and an unchanged table raises no message.
    roles->OnObjCustomNtf(kSelf, "1,2,7001;0,5,7002");
    EXPECT_TRUE(Heard().empty());

    // A stranger outside a team is nobody's business; in the own full team, only its members are.
    roles->OnObjCustomNtf(kOther, "1,1,9001");
    EXPECT_TRUE(Heard().empty());
    // The team counts only with both halves set: the own role's attribute and the member list of
    // the store.
    self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_has_team, 1);
    CorvaGame::TeamWalkStore::Current().Members = {{kSelf, true}, {kAbsent, true}};
    // The count differs in each of these notices, so the table really changes. The silence
    // therefore comes from the missing membership and not from an equal table, and the table is
    // stored all the same.
    roles->OnObjCustomNtf(kOther, "1,2,9001");
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(*roles->GetRoleEffectData(kOther), (RoleEffectTable{{9001, 2}}));
    CorvaGame::TeamWalkStore::Current().Members.push_back({kOther, true});
    roles->OnObjCustomNtf(kOther, "1,3,9001");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"effect 4294967298"}));

    // A notice that does not read stores nothing.
    roles->OnObjCustomNtf(kOther, "1,4,9001;z");
    EXPECT_EQ(*roles->GetRoleEffectData(kOther), (RoleEffectTable{{9001, 3}}));
    // Without a role the table is still kept under the GUID; the log tells that there was nothing
    // to attach the effect to.
    roles->OnObjCustomNtf(kAbsent, "1,4,9001");
    EXPECT_EQ(*roles->GetRoleEffectData(kAbsent), (RoleEffectTable{{9001, 4}}));
    EXPECT_TRUE(log.Contains("无法找到目标特效挂载对象：4294967299"));
}

TEST_F(RoleCustomNoticesTest, GuardQualityAndScriptEffectsWithoutARoleAreLoggedAndOnlyTheTableStays)
{
    roles->OnObjGuardQualityEffectUpdate(kAbsent, "1,1,8001");
    ASSERT_NE(roles->GetRoleEffectData(kAbsent), nullptr);
    EXPECT_EQ(*roles->GetRoleEffectData(kAbsent), (RoleEffectTable{{8001, 1}}));
    EXPECT_TRUE(log.Contains("无法找到目标特效挂载对象：4294967299"));
    // Neither of these two calls touches the stored table, which still holds 8001 with count 1
    // below.
    roles->OnObjGuardQualityEffectUpdate(kAbsent, "");
    roles->OnObjCustomNtf(kAbsent, "");
    EXPECT_TRUE(log.Contains("异常！！！ OnObjCustomNtf数据为空"));
    EXPECT_EQ(*roles->GetRoleEffectData(kAbsent), (RoleEffectTable{{8001, 1}}));

    // One text is a proper GUID without a role, the other no GUID at all. Both end in the same log
    // line.
    for (const char* guid : {"4294967299", "not a guid"})
    {
        roles->OnCreateRoleEffect(guid, "7001", true, "7001;");
    }
    const auto lines = log.Lines();
    // Counting the lines instead of searching for one proves that both calls reported, not just
    // the first.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& line) { return line.text == "角色不存在，无法操作角色特效"; }),
              2);
    EXPECT_TRUE(Heard().empty());
}

// The fight session's side set by hand: the fighter of the other player's GUID is role 7.
TEST_F(RoleCustomNoticesTest, InAFightTheFightersRoleTakesTheNoticesAndOutsideOneTheFightIsNotAsked)
{
    using Effects = CorvaGame::FightState::FighterEffects;
    // The two GUIDs differ in their top four bits, 3 and 4, and no role exists under either here.
    // In a fight the first one's table goes to the pet cache and the second one's to the guard
    // cache.
    constexpr uint64_t kNpc = (3ull << 60) | 1;
    constexpr uint64_t kGuard = (4ull << 60) | 1;
    std::vector<uint64_t> asked;
    std::map<uint64_t, Effects> pets;
    std::map<uint64_t, Effects> guards;
    // The handlers hold references to this test's locals, so the fight must be switched off before
    // the test returns. TearDown then drops the handlers.
    CorvaGame::FightState::SetFighterHandlers(
        {.FighterIdOf = [&](uint64_t guid) -> std::optional<uint16_t>
         {
             asked.push_back(guid);
             // Only the other player has a fighter. For the rest the answer is empty, which sends
             // their tables to the caches.
             return guid == kOther ? std::optional<uint16_t>(7) : std::nullopt;
         },
         .CachePetEffect = [&](uint64_t guid, const Effects& table) { pets[guid] = table; },
         .CacheGuardQualityEffect = [&](uint64_t guid, const Effects& table) { guards[guid] = table; }});
    Role* fighter = roles->CreateRole(eRoleType::Actor, 7);
    ASSERT_NE(fighter, nullptr);
    // The number of live copies of one particle on a role; a particle without a list counts as 0.
    const auto copies = [](const Role& role, int64_t particle)
    {
        const auto* list = role.Model()->ParticleIDMap().Find(particle);
        return list != nullptr ? list->size() : 0u;
    };

    // The first round runs outside a fight. The scene role gets its two copies, and no handler is
    // called, not even to look up a fighter.
    roles->OnObjCustomNtf(kOther, "1,2,7001");
    roles->OnObjCustomNtf(kNpc, "1,1,9004");
    roles->OnObjGuardQualityEffectUpdate(kGuard, "7101");
    roles->OnObjClothInfoUpdate(kAbsent, Clothes(12, {12}));
    EXPECT_EQ(copies(*other, 7001), 2u);
    EXPECT_EQ(copies(*fighter, 7001), 0u);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(pets.empty());
    EXPECT_TRUE(guards.empty());

    CorvaGame::FightState::SetFighting(true);
    // Raising the count from 2 to 3 brings the scene role up to three copies, while the fighter
    // starts from none and gets all three.
    roles->OnObjCustomNtf(kOther, "1,3,7001");
    roles->OnObjCustomNtf(kNpc, "1,1,9004");
    // An entry with nothing but an id counts as one copy, so "7101" is cached as 7101 with count
    // 1.
    roles->OnObjGuardQualityEffectUpdate(kGuard, "7101");
    // Clothes differ from effects: they go to one role, and the fighter's data stays without a
    // collection.
    roles->OnObjClothInfoUpdate(kOther, Clothes(15, {15}));
    CorvaGame::FightState::SetFighting(false);
    EXPECT_EQ(copies(*other, 7001), 3u) << "the scene role keeps its notices";
    EXPECT_EQ(copies(*fighter, 7001), 3u);
    EXPECT_EQ(pets, (std::map<uint64_t, Effects>{{kNpc, {{9004, 1}}}}));
    EXPECT_EQ(guards, (std::map<uint64_t, Effects>{{kGuard, {{7101, 1}}}}));
    EXPECT_EQ(other->Data()->AllClothInfo()->dressed_id, 15) << "the scene role comes before the fighter";
    EXPECT_EQ(fighter->Data()->AllClothInfo(), nullptr);
}

TEST_F(RoleCustomNoticesTest, PostureAnimationDancesFacingItsDirectionAndStandsAgain)
{
    CorvaGame::RoleAnimation* ani = other->Animation();
    ASSERT_NE(ani, nullptr);
    ASSERT_NE(other->Name(), nullptr);
    const size_t queued = other->Name()->QueuedCount();
    // The first field picks the posture, here the dance, and the second the direction to face, 3
    // being RightDown.
    roles->OnObjPlayAnimNtf(kOther, "6,3");
    // The dance mark goes on the plate's queue, shown or not, and comes off again on standing.
    EXPECT_EQ(other->Name()->QueuedCount(), queued + 1);
    EXPECT_TRUE(other->Data()->IsDancing());
    EXPECT_EQ(ani->DefaultMovementOnInit(), eRoleMovement::DANCE);
    EXPECT_EQ(ani->MovementWhenIdle(), eRoleMovement::DANCE);
    EXPECT_EQ(other->Model()->CurrentDirection(), CorvaGame::eDirection8::RightDown);

    // This value leaves the running dance alone.
    roles->OnObjPlayAnimNtf(kOther, "91");
    EXPECT_TRUE(other->Data()->IsDancing());
    roles->OnObjPlayAnimNtf(kOther, "0");
    // The queue counts requests, not marks on show: one for putting the dance mark up and one for
    // taking it off. The "91" between them added none.
    EXPECT_EQ(other->Name()->QueuedCount(), queued + 2);
    EXPECT_FALSE(other->Data()->IsDancing());
    EXPECT_EQ(ani->MovementWhenIdle(), eRoleMovement::STAND_W1);
    // "0" carries no direction, so the role keeps the one it danced in.
    EXPECT_EQ(other->Model()->CurrentDirection(), CorvaGame::eDirection8::RightDown);
}

TEST_F(RoleCustomNoticesTest, APasturePetsCountDownGoesOnItsPlateButNeverOnTheOwnRoles)
{
    ASSERT_NE(other->Name(), nullptr);
    // Set before the queue is counted, so that whatever this call may queue is not taken for the
    // count-down.
    other->Data()->SetIsLimitVisible(true);
    const size_t queued = other->Name()->QueuedCount();
    const size_t selfQueued = self->Name()->QueuedCount();
    CorvaGame::PasturePetInfo info;
    info.place_time = 0;
    // Zero plus the largest int64 does not overflow and lies beyond any clock reading, so the stay
    // cannot have run out during the test.
    info.max_place_time = std::numeric_limits<int64_t>::max();
    info.player_guid = kSelf;
    // Of the three, only the other player's plate gains an entry. The own role is passed over, and
    // a GUID without a role must simply do nothing.
    for (uint64_t guid : {kOther, kSelf, kAbsent})
    {
        roles->OnPasturePetInfoUpdate(guid, info);
    }
    EXPECT_EQ(other->Name()->QueuedCount(), queued + 1);
    EXPECT_EQ(self->Name()->QueuedCount(), selfQueued);
}

TEST_F(RoleCustomNoticesTest, ClothCollectionsTellTheBagOfTheLastNewOneAndReDressOnChange)
{
    // The first collection has no earlier one to compare with, so cloth 3 is not reported as new.
    roles->OnObjClothInfoUpdate(kSelf, Clothes(3, {3}));
    EXPECT_EQ(Unlocked(), "");
    // 12 and 15 are both new, but the bag hears of the last one only. The own role's change is
    // announced again although the dressed cloth is still 3.
    roles->OnObjClothInfoUpdate(kSelf, Clothes(3, {3, 12, 15}));
    EXPECT_EQ(Unlocked(), "cloth 15");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"cloth 0", "cloth 0"}));

    roles->OnObjClothInfoUpdate(kOther, Clothes(5, {5}));
    // Only the time differs, so no second message is raised, but the new time of 99 must still be
    // stored.
    roles->OnObjClothInfoUpdate(kOther, Clothes(5, {5}, 99));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"cloth 4294967298"}));
    EXPECT_EQ(other->Data()->AllClothInfo()->all.front().last_time, 99);
    EXPECT_EQ(Unlocked(), "cloth 15");

    // With no role to hold it, the collection goes into the manager's own table.
    // GetRoleCurDressInfoByGuid answers from there, which is why it gives null for the other
    // player, whose clothes sit on the role's data.
    roles->OnObjClothInfoUpdate(kAbsent, Clothes(7, {7}));
    ASSERT_NE(roles->GetRoleCurDressInfoByGuid(kAbsent), nullptr);
    EXPECT_EQ(roles->GetRoleCurDressInfoByGuid(kAbsent)->dressed_id, 7);
    EXPECT_EQ(roles->GetRoleCurDressInfoByGuid(kOther), nullptr);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(RoleCustomNoticesTest, AWingGradeRaisedOnTheSameWingIsAChange)
{
    CorvaGame::RoleAllWingInfo wing;
    wing.dressed_id = 4;
    wing.grade = 1;
    wing.all = {{4, 0}};
    roles->OnObjWingInfoUpdate(kOther, wing);
    // An equal collection is silent. Of the three updates the first and the one with the raised
    // grade are heard, which makes two messages.
    roles->OnObjWingInfoUpdate(kOther, wing);
    wing.grade = 2;
    roles->OnObjWingInfoUpdate(kOther, wing);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"wing 4294967298", "wing 4294967298"}));
    EXPECT_EQ(Unlocked(), "");
}

// Expiry is the scene clock's whole seconds, rounded, plus the entry's time; an entry without time has none.
TEST_F(RoleCustomNoticesTest, ClothAndWingExpiryCountFromTheSceneClocksRoundedSeconds)
{
    constexpr int64_t kSecond = Platform::Engine::TicksPerSecond;
    const int64_t epoch = Platform::Engine::LocalDateTime{1970, 1, 1, 0, 0, 0, 0}.ToTicks();
    // Ticks since 1970, read anew at each call because the clock is moved in between.
    const auto sinceEpoch = [epoch] { return Platform::Engine::Time::UtcNowTicks() - epoch; };
    // Three quarters into a second, where rounding and truncation part.
    harness.Clock().AdvanceRealTime(
        static_cast<double>((kSecond * 7 / 4 - sinceEpoch() % kSecond) % kSecond) /
        static_cast<double>(kSecond));
    // The division cuts off the 0.75, and adding 1 gives what rounding yields. Code that truncated
    // would be one second short.
    const int64_t rounded = sinceEpoch() / kSecond + 1;
    ASSERT_EQ(CorvaGame::SceneTool::GetTickCount(), rounded);

    roles->OnObjClothInfoUpdate(kOther, Clothes(5, {5}, 100));
    CorvaGame::RoleAllWingInfo wing;
    wing.all = {{4, 30}, {6, 0}};
    roles->OnObjWingInfoUpdate(kOther, wing);
    // Copies the map into a plain list so that ids and times compare in one step and a failure
    // prints them.
    const auto entries = [](const CorvaGame::RoleData::ExpireMap& map)
    {
        std::vector<std::pair<int32_t, int64_t>> list;
        for (const auto& [id, at] : map)
        {
            list.emplace_back(id, at);
        }
        return list;
    };
    using Entries = std::vector<std::pair<int32_t, int64_t>>;
    EXPECT_EQ(entries(other->Data()->AllClothExpireData()), (Entries{{5, rounded + 100}}));
    EXPECT_EQ(entries(other->Data()->AllWingExpireData()), (Entries{{4, rounded + 30}, {6, 0}}));
}

// A pet's or NPC's lone entry names its effect by the field as sent; its parameter carries the number.
TEST_F(RoleCustomNoticesTest, APetOrNpcEffectIsNamedByItsFieldsText)
{
    // The same GUID pattern as in the fight test, but this time a role exists under it, so the
    // effect lands on its model.
    constexpr uint64_t kNpc = (3ull << 60) | 1;
    Role* npc = roles->CreateRole(eRoleType::Npc, kNpc);
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(npc->Model(), nullptr);
    // The leading zero is the point: a name rebuilt from the number would be "9004", and creating
    // "09004" below would then succeed instead of returning 0.
    roles->OnObjCustomNtf(kNpc, "1,1,09004");
    EXPECT_EQ(npc->Model()->CreateRoleEffect("09004", true, ""), 0u) << "already there under its text";
    EXPECT_TRUE(log.Contains("特效创建失败，此ID已存在：09004"));
    // A count of 0 removes the effect. That the name can be created again shows that the removal
    // found it.
    roles->OnObjCustomNtf(kNpc, "1,0,09004");
    EXPECT_NE(npc->Model()->CreateRoleEffect("09004", true, ""), 0u) << "removed under the same text";
    EXPECT_FALSE(log.Contains("删除创建失败，此ID不存在：09004"));
}

// The particle form: a row of the particle table on the role with that GUID, the own role included.
TEST_F(RoleCustomNoticesTest, AParticleEffectNeedsItsRowAndTheRole)
{
    auto row = std::make_shared<ParticleCfg>();
    row->Id = 7300;
    // The pool is a singleton shared by all tests in the process, so the row is taken out again at
    // the end by clearing the pool.
    ParticleCfgDataPool::Instance().Add(7300, row);
    const auto copies = [](const Role& role)
    {
        const auto* list = role.Model()->ParticleIDMap().Find(7300);
        return list != nullptr ? list->size() : 0u;
    };
    roles->OnCreateRoleEffect(kOther, true, 7300);
    // Creating the same particle twice stacks a second copy, and one removal takes off a single
    // copy, 2 to 1.
    roles->OnCreateRoleEffect(kOther, true, 7300);
    roles->OnCreateRoleEffect(kSelf, true, 7300);
    EXPECT_EQ(copies(*other), 2u);
    EXPECT_EQ(copies(*self), 1u);
    roles->OnCreateRoleEffect(kOther, false, 7300);
    EXPECT_EQ(copies(*other), 1u);

    roles->OnCreateRoleEffect(kOther, true, 7301);
    EXPECT_TRUE(log.Contains("ParticleCfg 无法找到此ID: 7301"));
    // The row exists this time, so the message comes from the missing role.
    roles->OnCreateRoleEffect(kAbsent, true, 7300);
    EXPECT_TRUE(log.Contains("角色不存在，无法操作角色特效"));
    ParticleCfgDataPool::Instance().Clear();
}

// A collection that came without a list has none to compare with: the next one unlocks nothing, and
// only one with a list again tells the bag of what it adds.
TEST_F(RoleCustomNoticesTest, ACollectionWithoutAListUnlocksNothingNextTime)
{
    // hasAll tells a collection without a list from one whose list is empty; the ids alone would
    // look the same.
    CorvaGame::RoleAllClothInfo bare = Clothes(3, {});
    bare.hasAll = false;
    roles->OnObjClothInfoUpdate(kSelf, Clothes(3, {3}));
    roles->OnObjClothInfoUpdate(kSelf, bare);
    // 12 is missing from the first collection, but the one directly before this had no list, so 12
    // is not reported.
    roles->OnObjClothInfoUpdate(kSelf, Clothes(3, {3, 12}));
    EXPECT_EQ(Unlocked(), "");
    roles->OnObjClothInfoUpdate(kSelf, bare);
    EXPECT_EQ(Unlocked(), "") << "nor does a collection without a list itself";
    // This collection only restores something to compare with; the next one can then show 15 as
    // new.
    roles->OnObjClothInfoUpdate(kSelf, Clothes(3, {3}));
    roles->OnObjClothInfoUpdate(kSelf, Clothes(3, {3, 15}));
    EXPECT_EQ(Unlocked(), "cloth 15");

    // The same rule for wings: after a collection without a list, wing 4 adds nothing to what the
    // bag has heard.
    CorvaGame::RoleAllWingInfo wings;
    wings.hasAll = false;
    roles->OnObjWingInfoUpdate(kSelf, wings);
    wings.hasAll = true;
    wings.all = {{4, 0}};
    roles->OnObjWingInfoUpdate(kSelf, wings);
    EXPECT_EQ(Unlocked(), "cloth 15");
}

// The collections on a role's data, the own role included; none without a role or before any came.
TEST_F(RoleCustomNoticesTest, TheCollectionsOfARolesDataAreReadByGuid)
{
    EXPECT_EQ(roles->GetRoleALlClothData(kOther), nullptr);
    roles->OnObjClothInfoUpdate(kOther, Clothes(5, {5, 6}));
    // Goes to the manager's table for want of a role, so the getter for role data has to return
    // null for this GUID.
    roles->OnObjClothInfoUpdate(kAbsent, Clothes(7, {7}));
    CorvaGame::RoleAllWingInfo wing;
    wing.dressed_id = 4;
    roles->OnObjWingInfoUpdate(kSelf, wing);
    ASSERT_NE(roles->GetRoleALlClothData(kOther), nullptr);
    EXPECT_EQ(roles->GetRoleALlClothData(kOther), other->Data()->AllClothInfo());
    EXPECT_EQ(roles->GetRoleALlClothData(kOther)->all.size(), 2u);
    EXPECT_EQ(roles->GetRoleALlClothData(kAbsent), nullptr) << "the manager's table is not the role's data";
    ASSERT_NE(roles->GetRoleALlWingData(kSelf), nullptr);
    EXPECT_EQ(roles->GetRoleALlWingData(kSelf)->dressed_id, 4);
    EXPECT_EQ(roles->GetRoleALlWingData(kOther), nullptr);
}

// The start step subscribes the GM message of attribute changes; the handler takes any parameters.
TEST_F(RoleCustomNoticesTest, TheAttributeChangeMessageIsSubscribedByTheStartStep)
{
    CorvaFramework::MessageModule& bus = Bus();
    // SetUp ran Initialization but not Start, so the subscription cannot be there yet.
    EXPECT_FALSE(bus.IsRegister(GM::RoleAttributeChange));
    // Shared with the routine by value, so the flag stays alive even if the wait below gives up
    // and the test returns first.
    auto started = std::make_shared<bool>(false);
    CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
        [this, started]() -> Platform::Routine
        {
            co_await roles->Start();
            // A second Start has to finish as well and leave the message subscribed.
            co_await roles->Start();
            *started = true;
        });
    ASSERT_TRUE(RunUntil([started] { return *started; }, 10));
    EXPECT_TRUE(bus.IsRegister(GM::RoleAttributeChange));
    // Two plain integers are sent at once, without waiting for a step; the handler passes if it
    // copes with them.
    bus.SendImmediate(GM::RoleAttributeChange, int32_t{1}, int32_t{2});
}

// The two effect calls in the literal form: an effect name never reaches the particle form's switch.
template <class R>
concept TakesAnEffectNameAsTheSwitch = requires(R& roles) { roles.OnCreateRoleEffect(uint64_t{1}, "7001", uint64_t{2}); };
// The counterpart to the check above: the call with a name, a switch and an archive text must
// still compile with plain literals.
template <class R>
concept TakesANamedEffect = requires(R& roles) { roles.OnCreateRoleEffect("0", "7001", true, "7001;"); };
// A string literal converts to bool by a built-in conversion, so a plain bool parameter would
// accept "7001" as true. The check fails the build as soon as such a call compiles.
static_assert(!TakesAnEffectNameAsTheSwitch<RoleManager>);
static_assert(TakesANamedEffect<RoleManager>);

} // namespace
} // namespace CorvaTest
