// The role manager: the registry and its lookups on live and cleared roles, puppets, the shown-player
// pass with the stored settings and the own team switched, and the script attribute events.

#include "game/role/core/RoleManager.h"

#include "framework/base/ClassState.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/core/TeamWalkStore.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/pet/PetDataManager.h"
#include "game/settings/SettingsServices.h"
#include "game/settings/SystemSettingManager.h"
#include "game/team/TeamDataManager.h"
#include "tests/game/team/TeamTestSupport.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Role;
using CorvaGame::RoleManager;
using role_attr = CorvaGame::Logic_define::role_attr;

// The GUIDs lie above 32 bits on purpose of the arithmetic: kSelf is 2^32 + 1 and kOther is the
// next number up. The low 32 bits of kGuide are 1, the same as those of kSelf, so a GUID cut to 32
// bits would make the two collide.
constexpr uint64_t kSelf = 4294967297ull;
constexpr uint64_t kOther = 4294967298ull;
constexpr uint64_t kGuide = 3458764513820540929ull;

// Fixture that puts a bare RoleManager on top of real settings, team and pet managers. The manager
// under test is owned here and not by the client, so tests call Update, Start and Release on it
// themselves and may replace it midway.
class RoleManagerTest : public EngineTest
{
protected:
    // The neighbours' answers come from the stored settings, the team manager and the pet manager, as
    // their registrations install them on a started client.
    void SetUp() override
    {
        // The kernel modules come first and the role manager last, since the steps between them
        // install the answers the role manager asks for. The team and pet managers are reset
        // before their services are registered, so no team or pet of an earlier test shows
        // through.
        modules = std::make_unique<StartedKernelModules>(harness);
        CorvaGame::TeamDataManager::ResetInstanceForTests();
        CorvaGame::PetDataManager::ResetInstanceForTests();
        CorvaGame::RegisterArchiveServices();
        CorvaGame::RegisterSettingsServices();
        CorvaGame::RegisterTeamServices();
        CorvaGame::RegisterPetServices();
        CorvaGame::Client::Instance().OnInitialization();
        // Settings are stored through the archiver, so a missing one ends the set-up here. The
        // role manager is then not created, which is why TearDown tests the pointer before it uses
        // it.
        ASSERT_NE(CorvaGame::Managers::Archiver(), nullptr);
        CorvaGame::TeamDataManager::Instance().Initialization();
        roles = std::make_unique<RoleManager>();
        roles->Initialization();
    }
    void TearDown() override
    {
        if (roles != nullptr)
        {
            // Release runs while the client and the neighbours' answers are still in place. The
            // steps below take those away, so the role manager has to be gone before them.
            roles->Release();
            roles.reset();
        }
        CorvaGame::Client::Instance().Release();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.ArchiverManager");
        CorvaGame::TeamDataManager::ResetInstanceForTests();
        CorvaGame::PetDataManager::ResetInstanceForTests();
        // These two hold process-wide state that the registrations filled in. Left as they are,
        // they would carry answers from this test into the next one.
        CorvaGame::RoleNeighbours::Current() = {};
        CorvaGame::TeamWalkStore::Current() = {};
        modules.reset();
        EngineTest::TearDown();
    }

    // The player's choices as the settings window stores them.
    static void StoreBasicSetting(int32_t type, uint8_t value)
    {
        // BasicSetting picks the group, type the entry within it and value the stored choice. The
        // tests read the result back through RoleNeighbours, so a change takes effect without
        // telling the role manager.
        CorvaGame::Managers::Archiver()->Get<CorvaGame::SaveRecordArchiver>()->SaveSyatemSetting(
            static_cast<int32_t>(CorvaGame::SystemSetting::BasicSetting), type, value, false);
    }
    // The stored value is inverted: entry 11 holds 0 when the same-screen limit is on and 1 when
    // it is off. Entry 12 below is direct, with 1 for shielded, so the two must not be written
    // alike.
    static void LimitSameScreen(bool on) { StoreBasicSetting(11, on ? 0 : 1); }
    static void ShieldOtherPlayers(bool on) { StoreBasicSetting(12, on ? 1 : 0); }
    // The own team as the server's notice gives it, the leader first; its updates are delivered by the
    // next frame.
    static void Team(const std::vector<uint64_t>& members)
    {
        std::vector<TeamTest::MemberSpec> specs;
        for (uint64_t guid : members)
        {
            specs.push_back({guid, "member" + std::to_string(guid)});
        }
        // Membership counts as soon as this call returns, which the same-screen test relies on by
        // asking about a teammate without a frame in between. What waits for the next frame is the
        // update message to listeners.
        CorvaGame::TeamDataManager::Instance().OnRecv_TeamNtf(*TeamTest::TeamNotice(specs));
    }

    // Creating on a GUID that already holds a live player gives that same role back, so a second
    // call with the same GUID would rename it and not add another.
    Role* Player(uint64_t guid, const std::string& name)
    {
        Role* role = roles->CreateRole(eRoleType::Player, guid);
        role->Data()->SetNickName(name);
        return role;
    }
    // The false lets the own role be found too. The result is used without a null check, so the
    // GUID must belong to a live registered role.
    bool LimitVisible(uint64_t guid) const { return roles->GetRole(guid, false)->Data()->IsLimitVisible(); }
    // Runs the frame update once a second has passed, so the shown-player pass is due.
    void RunPass()
    {
        // 1100 ms is just over the one-second spacing of the pass. A bare Update without this step
        // leaves the flags as they were, which the cap test uses as its counter-check.
        Advance(1100);
        roles->Update();
    }
    // Matches on any part of a line, so a count covers every line holding the text. A GUID at the
    // end of the text would also match a longer number that begins with the same digits; the GUIDs
    // used here have equal length within a test.
    std::vector<std::string> LinesWith(const std::string& part) const
    {
        std::vector<std::string> found;
        for (const auto& line : log.Lines())
        {
            if (line.text.find(part) != std::string::npos)
            {
                found.push_back(line.text);
            }
        }
        return found;
    }

    // Members are destroyed in reverse order, so the role manager would go first, then the
    // modules, and the log capture last, even where TearDown did not reset them.
    CDebugCapture log;
    std::unique_ptr<StartedKernelModules> modules;
    std::unique_ptr<RoleManager> roles;
};

// Runs the same table of lookups twice, before and after Clear, so a lookup added to the manager
// needs just one more row here to be held to both rules.
TEST_F(RoleManagerTest, EveryLookupFindsALiveRoleAndNoneOnceItIsCleared)
{
    struct Lookup
    {
        const char* name;
        std::function<bool(const RoleManager&)> finds;
    };
    // Each row turns one lookup into a yes or no for the guide. The guide is not the own role, so
    // the flag that leaves out the own role makes no difference to the answers. The last row
    // ignores its argument and goes through the static registry instead.
    const std::vector<Lookup> lookups = {
        {"GetRole", [](const RoleManager& m) { return m.GetRole(kGuide, true) != nullptr; }},
        {"TryGetRole", [](const RoleManager& m) { Role* r = nullptr; return m.TryGetRole(kGuide, false, r); }},
        {"HasRole", [](const RoleManager& m) { return m.HasRole(kGuide); }},
        {"GetRoleByName", [](const RoleManager& m) { return m.GetRoleByName("Guide") != nullptr; }},
        {"FindRole by type and template",
         [](const RoleManager& m) { RoleManager::RoleList l; return m.FindRole(eRoleType::Npc, 7, l, true); }},
        {"FindRole by type",
         [](const RoleManager& m) { RoleManager::RoleList l; return m.FindRole(eRoleType::Npc, l, true); }},
        {"FindRoleOnceUnSafe by type and template",
         [](const RoleManager& m) { Role* r = nullptr; return m.FindRoleOnceUnSafe(eRoleType::Npc, 7, r, true); }},
        {"FindRoleOnceUnSafe by type",
         [](const RoleManager& m) { Role* r = nullptr; return m.FindRoleOnceUnSafe(eRoleType::Npc, r, true); }},
        {"the registry seen by the elements", [](const RoleManager&)
         { return CorvaGame::IRoleRegistry::Find(kGuide) != nullptr; }},
    };
    Role* guide = roles->CreateRole(eRoleType::Npc, kGuide);
    guide->SetTemplateID(7);
    guide->Data()->SetNickName("Guide");
    for (const Lookup& lookup : lookups)
    {
        EXPECT_TRUE(lookup.finds(*roles)) << lookup.name << " on the live role";
    }
    // Cleared but still registered: no lookup answers it, and its GUID can be taken again.
    guide->Clear();
    for (const Lookup& lookup : lookups)
    {
        EXPECT_FALSE(lookup.finds(*roles)) << lookup.name << " on the cleared role";
    }
    // Clear leaves the entry in the registry, so the pointer held in guide stays valid. That also
    // makes the comparison below sound: with both roles alive, the new one cannot have been given
    // the old one's address.
    EXPECT_EQ(roles->Roles().size(), 1u);
    Role* again = roles->CreateRole(eRoleType::Npc, kGuide);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, guide);
    EXPECT_EQ(roles->Roles().size(), 2u);
}

// Creating on a taken GUID answers with the registered role, so callers can go on with the result.
// Asking through GetOrCreateRole for a different type answers null, because the role found would
// not be of the kind asked for.
TEST_F(RoleManagerTest, ADuplicateGuidKeepsTheRegisteredRoleAndDeletesTheNewOne)
{
    Role* first = roles->CreateRole(eRoleType::Player, kOther);
    first->Data()->SetNickName("Wanderer");
    // A raw pointer alone could not show that the first role survived, since a replacement might
    // land on the same address. The weak pointer expires if the registered object is ever
    // destroyed.
    std::weak_ptr<Role> registered = roles->Roles().front();
    EXPECT_EQ(roles->CreateRole(eRoleType::Player, kOther), first);
    EXPECT_EQ(roles->Roles().size(), 1u);
    EXPECT_EQ(first->Data()->NickName(), "Wanderer");
    // One add line for two CreateRole calls: the rejected duplicate is not reported as added.
    EXPECT_EQ(LinesWith("RoleManager: add").size(), 1u);
    // Another type on the taken GUID: nothing, with its test line.
    EXPECT_EQ(roles->GetOrCreateRole(eRoleType::Npc, kOther), nullptr);
    EXPECT_EQ(roles->GetOrCreateRole(eRoleType::Player, kOther), first);
    EXPECT_FALSE(registered.expired());
}

// Follows the own role from creation to deletion. HasRole takes no flag and finds it, while
// GetRole and FindRole leave it out when their flag is true.
TEST_F(RoleManagerTest, TheOwnRoleIsFoundOnlyWhereSelfIsNotExcludedAndGoesWithItsDeletion)
{
    Role* self = roles->CreateSelf(eRoleType::Player, kSelf);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(roles->Self(), self);
    EXPECT_EQ(roles->SelfID(), kSelf);
    EXPECT_EQ(roles->GetRole(kSelf, true), nullptr);
    EXPECT_TRUE(roles->HasRole(kSelf));
    Player(kOther, "Wanderer");
    RoleManager::RoleList players;
    ASSERT_TRUE(roles->FindRole(eRoleType::Player, players, true));
    EXPECT_EQ(players, RoleManager::RoleList{roles->GetRole(kOther, true)});
    // The same list is passed again without being emptied. It held one role, and two are expected
    // now, not three, so FindRole replaces the content and does not append.
    ASSERT_TRUE(roles->FindRole(eRoleType::Player, players, false));
    EXPECT_EQ(players.size(), 2u);

    roles->CreateRole(eRoleType::Npc, kGuide);
    // With true the own role is kept and the guide goes; the crowd test passes false to empty the
    // registry. Only deleting the own role by GUID then resets SelfID to 0 and Self to null.
    roles->DeleteAllRole(true);
    ASSERT_EQ(roles->Roles().size(), 1u);
    EXPECT_EQ(roles->Roles().front().get(), self);
    roles->DeleteRole(kSelf);
    EXPECT_TRUE(roles->Roles().empty());
    EXPECT_EQ(roles->SelfID(), 0u);
    EXPECT_EQ(roles->Self(), nullptr);
    EXPECT_EQ(LinesWith("RoleManager: add Player 4294967297").size(), 1u);
    EXPECT_EQ(LinesWith("RoleManager: remove Npc 3458764513820540929").size(), 1u);
    EXPECT_EQ(LinesWith("RoleManager: remove Player 4294967297").size(), 1u);
}

// A crowd that comes and goes writes the first lines of each site at once and then a count a second, so
// valid traffic cannot fill the log.
TEST_F(RoleManagerTest, ACrowdComingAndGoingWritesBoundedLinesPerSite)
{
    // Must be larger than the number of lines a site may write at once, or nothing would be left
    // out and the subtraction in the expected text below would wrap around.
    constexpr uint64_t kCrowd = 300;
    for (uint64_t i = 0; i < kCrowd; ++i)
    {
        roles->CreateRole(eRoleType::Player, kOther + i);
    }
    roles->DeleteAllRole(false);
    EXPECT_TRUE(roles->Roles().empty());
    const size_t first = CorvaFramework::ReceivedValueLine::kKeyedLinesPerInterval;
    EXPECT_EQ(LinesWith("RoleManager: add Player").size(), first);
    EXPECT_EQ(LinesWith("RoleManager: remove Player").size(), first);
    // The first of the crowd is among the lines written. The GUIDs run from 4294967298 to
    // 4294967597, all ten digits long, so no other one can match this text.
    EXPECT_EQ(LinesWith("RoleManager: add Player 4294967298").size(), 1u);

    // A second later each site's next line comes at once and tells how many were left out.
    harness.Clock().AdvanceRealTime(1.0);
    // An Npc is used although the crowd were players: its line still carries their count, so lines
    // are limited per site and not per role type. Adding and removing each keep a count of their
    // own, hence one role that does both.
    roles->CreateRole(eRoleType::Npc, kGuide);
    roles->DeleteRole(kGuide);
    const std::string left = " [" + std::to_string(kCrowd - first) + " more like this left out]";
    EXPECT_EQ(LinesWith("RoleManager: add Npc 3458764513820540929" + left).size(), 1u);
    EXPECT_EQ(LinesWith("RoleManager: remove Npc 3458764513820540929" + left).size(), 1u);
}

// An empty registry is an ordinary state: lookups answer no, and deleting an unknown GUID or a
// null role does nothing and must not crash.
TEST_F(RoleManagerTest, ALookupOnAnEmptyRegistryAnswersNothing)
{
    // Starts with one null entry so that the emptiness check means something: FindRole has to
    // clear the list even when it finds nothing, otherwise a caller would walk over stale entries.
    RoleManager::RoleList list{nullptr};
    EXPECT_FALSE(roles->FindRole(eRoleType::Player, list, false));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(roles->GetRoleByName(""), nullptr);
    Role* none = nullptr;
    EXPECT_FALSE(roles->FindRoleOnceUnSafe(eRoleType::Npc, none, false));
    roles->DeleteRole(kGuide);
    roles->DelRole(nullptr);
    EXPECT_FALSE(roles->IsRoleInChangeModelBuffState(kGuide));
}

// Puppet GUIDs start at 1001 and are picked by looking for a gap. A GUID worked out from the
// number of puppets would fail here: after 1001 is deleted one puppet is left, and 1001 + 1 is
// 1002, which is still in use.
TEST_F(RoleManagerTest, PuppetsTakeTheSmallestFreeGuidSoANewOneNeverTakesOverAnOldOne)
{
    EXPECT_EQ(roles->CreatePuppetRole(0, eRoleType::Player, -1, -1, -1, false), 1001u);
    EXPECT_EQ(roles->CreatePuppetRole(0, eRoleType::Player, -1, -1, -1, false), 1002u);
    roles->SetPuppetRoleName(1002, "Second");
    roles->DeleteRole(1001);
    // Takes column 4, row 5 and direction 3, with the last flag set. The row is counted back from
    // the far edge, so with that edge at 0 row 5 becomes 0 - 5 - 1 = -6 below. Passing -1 leaves
    // the position alone, as the third puppet shows with its column of 0.
    EXPECT_EQ(roles->CreatePuppetRole(0, eRoleType::Player, 4, 5, 3, true), 1001u);
    EXPECT_EQ(roles->GetRole(1002, true)->Data()->NickName(), "Second");
    const Role* placed = roles->GetRole(1001, true);
    // The type handed in says what the puppet is modelled on. The role itself is registered as
    // Puppet, so a search for players by type is not a way to find it.
    EXPECT_EQ(placed->RoleType(), eRoleType::Puppet);
    // Without a scene the grid row counts from a far edge at 0.
    EXPECT_EQ(placed->Model()->LogicPosX(), 4);
    EXPECT_EQ(placed->Model()->LogicPosZ(), -6);
    EXPECT_EQ(placed->Model()->CurrentDirection(), CorvaGame::eDirection8::RightDown);
    EXPECT_FALSE(placed->Data()->IsShowRole());
    // 1001 and 1002 are both taken again, so the smallest free number is now 1003.
    EXPECT_EQ(roles->CreatePuppetRole(0, eRoleType::Player, -1, -1, -1, false), 1003u);
    // Without an own role there is nothing to copy: no model and no name.
    const Role* bare = roles->GetRole(1003, true);
    EXPECT_EQ(bare->Model()->ModelID(), CorvaGame::RoleModel::NoModel);
    EXPECT_EQ(bare->Data()->NickName(), "");
    EXPECT_EQ(bare->Model()->LogicPosX(), 0);
}

// The first argument names a table row. An unknown row does not stop the creation: the puppet
// still gets a GUID and is registered, but without a model, and one line is logged.
TEST_F(RoleManagerTest, APuppetOfATableRowTakesItsModelAndNameAndAnUnknownRowIsLogged)
{
    auto guide = std::make_shared<npc>();
    guide->Id = 1;
    guide->Model = 3001;
    guide->Name = "Guide";
    npcDataPool::Instance().Add(1, guide);
    const uint64_t known = roles->CreatePuppetRole(1, eRoleType::Npc, -1, -1, -1, false);
    EXPECT_EQ(roles->GetRole(known, true)->Model()->ModelID(), 3001);
    EXPECT_EQ(roles->GetRole(known, true)->Data()->NickName(), "Guide");
    const uint64_t unknown = roles->CreatePuppetRole(9, eRoleType::Npc, -1, -1, -1, false);
    EXPECT_EQ(roles->GetRole(unknown, true)->Model()->ModelID(), CorvaGame::RoleModel::NoModel);
    // Exactly one line for two creations, so the puppet made from the known row logged none.
    EXPECT_EQ(LinesWith("需要创建的Puppet角色非法").size(), 1u);
    // The table is shared by the whole process, so the row is taken out again before another test
    // can look it up.
    npcDataPool::Instance().Clear();
}

// Follows the cap through its sources: 40 without a configuration row, then the configured number
// raised to at least 10, then the same-screen number once that limit is switched on.
TEST_F(RoleManagerTest, TheCapOfShownPlayersComesFromTheSettingsThenTheConfiguration)
{
    EXPECT_EQ(roles->MaxRoleNum(), 40); // no row: not cached
    auto row = std::make_shared<GameGlobalConfig>();
    row->ID = "PlayerLimitNuM";
    row->Value = "5";
    GameGlobalConfigDataPool::Instance().Add(row->ID, row);
    EXPECT_EQ(roles->MaxRoleNum(), 10); // never below the same-screen number, and cached
    // The row is shared with the table, so this changes the configured value in place. The answer
    // stays 10 because the value was cached by the read before it, not because 60 would be
    // refused.
    row->Value = "60";
    EXPECT_EQ(roles->MaxRoleNum(), 10);
    LimitSameScreen(true);
    ASSERT_TRUE(CorvaGame::RoleNeighbours::Current().LimitsSameScreen());
    EXPECT_EQ(roles->MaxRoleNum(), 10);
    GameGlobalConfigDataPool::Instance().Clear();
}

// The manager ticks from its creation on, while the configuration tables are still being read: a pass
// with no player to place reads no cap, so the cap comes from the table as it stands when the first
// players are placed.
TEST_F(RoleManagerTest, APassOverNoPlayerReadsNoCapSoTheTableAsLaterLoadedHolds)
{
    auto row = std::make_shared<GameGlobalConfig>();
    row->ID = "PlayerLimitNuM";
    row->Value = "60";
    GameGlobalConfigDataPool::Instance().Add(row->ID, row);
    // Both passes run with an empty registry while the row says 60. Had either of them cached the
    // cap, the later change to 20 would go unnoticed and all 30 strangers would be shown.
    RunPass();
    RunPass();
    row->Value = "20";
    for (int i = 0; i < 30; ++i)
    {
        Player(kSelf + 1000 + static_cast<uint64_t>(i), "stranger");
    }
    RunPass();
    int shown = 0;
    for (const Role::Ptr& role : roles->Roles())
    {
        shown += role->Data()->IsLimitVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 20);
    // The cap read by the pass is the one the manager keeps, and it agrees with the number of
    // roles shown.
    EXPECT_EQ(roles->MaxRoleNum(), 20);
    GameGlobalConfigDataPool::Instance().Clear();
}

// One combination of settings for the pass, with the number of roles it should leave shown.
struct CapCase
{
    const char* name;
    const char* configured; // "PlayerLimitNuM", or null for no row
    bool limitSameScreen;
    bool shield;
    // Counts the own role and the four teammates as well as strangers, so 5 means no stranger at
    // all.
    int expectedShown;
};

// The registry holds 70 strangers, four teammates and the own role, 75 in all, so even the cap of
// 60 leaves some out. With a cap of 10 the places go to the own role, four teammates, the stranger
// shown before and four more strangers: 1 + 4 + 1 + 4. Shielding leaves 1 + 4.
TEST_F(RoleManagerTest, ThePassShowsTheOwnRoleTeammatesThenShownPlayersUpToTheCap)
{
    const std::vector<CapCase> cases = {
        {"same screen", "60", true, false, 10},
        {"no configuration", nullptr, false, false, 40},
        {"configured 60", "60", false, false, 60},
        {"shield", "60", false, true, 5},
    };
    constexpr int kStrangers = 70;
    const std::set<uint64_t> team = {kSelf + 100, kSelf + 101, kSelf + 102, kSelf + 103};
    for (const CapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh manager, since the cap is cached once read and the registry must
        // start empty. The assignment builds the new manager before it destroys the old one, so
        // the old one is released first and the new one is initialized after it is gone.
        roles->Release();
        roles = std::make_unique<RoleManager>();
        roles->Initialization();
        GameGlobalConfigDataPool::Instance().Clear();
        if (c.configured != nullptr)
        {
            auto row = std::make_shared<GameGlobalConfig>();
            row->ID = "PlayerLimitNuM";
            row->Value = c.configured;
            GameGlobalConfigDataPool::Instance().Add(row->ID, row);
        }
        LimitSameScreen(c.limitSameScreen);
        ShieldOtherPlayers(c.shield);
        Team({kSelf, kSelf + 100, kSelf + 101, kSelf + 102, kSelf + 103});
        // Strangers first in the registry, an earlier shown one among the last, teammates after them.
        for (int i = 0; i < kStrangers; ++i)
        {
            Player(kSelf + 1000 + static_cast<uint64_t>(i), "stranger");
        }
        // The last stranger of the 70. In plain registry order a cap of 10 would never reach it,
        // so finding it shown proves that players already shown are preferred.
        const uint64_t shownBefore = kSelf + 1000 + kStrangers - 1;
        roles->GetRole(shownBefore, false)->Data()->SetIsLimitVisible(true);
        for (uint64_t member : team)
        {
            Player(member, "mate");
        }
        // Registered last of all, so its place among the shown comes from its rank and not from
        // its position in the registry.
        roles->CreateSelf(eRoleType::Player, kSelf);
        RunPass();

        int shown = 0;
        for (const Role::Ptr& role : roles->Roles())
        {
            shown += role->Data()->IsLimitVisible() ? 1 : 0;
        }
        EXPECT_EQ(shown, c.expectedShown);
        EXPECT_TRUE(LimitVisible(kSelf));
        for (uint64_t member : team)
        {
            EXPECT_TRUE(LimitVisible(member));
        }
        // When shielded, the flag set by hand above is gone again: the pass also clears roles that
        // have no place and does not just add new ones.
        EXPECT_EQ(LimitVisible(shownBefore), !c.shield);
        // The first stranger in the registry is shown only where the cap leaves room after the others.
        EXPECT_EQ(LimitVisible(kSelf + 1000), !c.shield && c.expectedShown > 6);
        // The pass is not due again within the second.
        roles->GetRole(kSelf, false)->Data()->SetIsLimitVisible(false);
        roles->Update();
        // The flag cleared by hand is the probe. A second pass would have set it back to true, and
        // no time has passed since the last one.
        EXPECT_FALSE(LimitVisible(kSelf));
    }
    GameGlobalConfigDataPool::Instance().Clear();
}

// Ten places are open to strangers, and teammates are admitted beyond them. Asking again for a
// GUID already on the list answers true without a second entry.
TEST_F(RoleManagerTest, TheSameScreenListAdmitsTenStrangersAndAnyTeammate)
{
    Team({kSelf, 7});
    for (uint64_t guid = 100; guid < 110; ++guid)
    {
        EXPECT_TRUE(roles->AddSameScreenPlayer(guid));
    }
    EXPECT_TRUE(roles->AddSameScreenPlayer(100));
    // The eleventh stranger is refused, while teammate 7 still gets in after it. That makes ten
    // strangers and one teammate, 11 entries.
    EXPECT_FALSE(roles->AddSameScreenPlayer(200));
    EXPECT_TRUE(roles->AddSameScreenPlayer(7));
    EXPECT_EQ(roles->SameScreenPlayers().size(), 11u);
    // A deleted role leaves the list, registered or not.
    roles->DeleteRole(7);
    roles->CreateRole(eRoleType::Player, 105);
    roles->DeleteRole(105);
    // Of the two deletions, the one of the registered 105 takes an entry off, so 11 becomes 10 and
    // 7 is still listed.
    EXPECT_EQ(roles->SameScreenPlayers().size(), 11u - 1u); // 7 was never registered
    EXPECT_EQ(std::count(roles->SameScreenPlayers().begin(), roles->SameScreenPlayers().end(), 105), 0);
}

// A type never switched is visible. Switching one off reaches three places: the manager's own
// answer, the static one that elements ask, and the roles of that type already registered. Release
// puts the types back to shown.
TEST_F(RoleManagerTest, RoleTypesAreShownUntilSwitchedOff)
{
    EXPECT_TRUE(roles->GetRoleVisible(eRoleType::Pet));
    Role* guide = roles->CreateRole(eRoleType::Npc, kGuide);
    roles->SetRoleVisible(eRoleType::Npc, false);
    EXPECT_FALSE(roles->GetRoleVisible(eRoleType::Npc));
    EXPECT_FALSE(CorvaGame::IRoleRegistry::TypeVisible(eRoleType::Npc));
    EXPECT_FALSE(guide->Data()->IsShowRole());
    roles->Release();
    EXPECT_TRUE(roles->GetRoleVisible(eRoleType::Npc));
}

// Subscriptions are keyed by attribute, role name, window and function. Those on the own role move
// with it when it is renamed, so later calls must use the new name. No frame runs here, so the
// pending count adds up over the steps.
TEST_F(RoleManagerTest, AttributeEventsQueueOncePerSubscriptionAndFollowTheOwnRolesNewName)
{
    Role* self = roles->CreateSelf(eRoleType::Player, kSelf);
    self->Data()->SetNickName("A");
    const int level = static_cast<int>(role_attr::role_level);
    roles->RegisterAttributeEvent(level, "A", "BagUI", "OnLevel", false);
    roles->RegisterAttributeEvent(level, "A", "BagUI", "OnLevel", false); // ignored
    roles->RegisterAttributeEvent(level, "A", "InfoUI", "OnLevel", false);
    roles->RegisterAttributeEvent(level, "Nobody", "InfoUI", "OnLevel", false);
    self->Attribute()->Set(role_attr::role_level, 10);
    // Four registrations give two events: the repeated BagUI one is ignored, and no role is called
    // Nobody.
    EXPECT_EQ(roles->PendingAttributeEvents(), 2u);

    self->Data()->SetNickName("B");
    self->Attribute()->Set(role_attr::role_level, 12);
    // Two more events after the rename, 2 + 2 = 4, although both windows subscribed under the old
    // name A.
    EXPECT_EQ(roles->PendingAttributeEvents(), 4u);

    roles->UnRegisterAttributeEvent(level, "B", "BagUI", "OnLevel", false);
    self->Attribute()->Set(role_attr::role_level, 13);
    EXPECT_EQ(roles->PendingAttributeEvents(), 5u);
    roles->UnRegisterAttributeEvent(level, "B", "InfoUI", "OnLevel", false);
    self->Attribute()->Set(role_attr::role_level, 14);
    // With both subscriptions removed the new level adds nothing. The five events queued earlier
    // stay, so unsubscribing does not take back what is already waiting.
    EXPECT_EQ(roles->PendingAttributeEvents(), 5u);
}

TEST_F(RoleManagerTest, QueuedAttributeEventsGoOutAtMostTheLimitAFrame)
{
    Role* self = roles->CreateSelf(eRoleType::Player, kSelf);
    self->Data()->SetNickName("A");
    for (int window = 0; window < 12; ++window)
    {
        roles->RegisterAttributeEvent(0, "A", "Wnd" + std::to_string(window), "OnLevel", false);
    }
    self->Attribute()->Set(role_attr::role_level, 3);
    std::vector<size_t> left;
    // Ends only because each delivery takes events off the queue. With 12 windows subscribed and a
    // limit of 5 the queue goes 12, 7, 2, 0, the last round sending the two that are left.
    while (roles->PendingAttributeEvents() > 0)
    {
        roles->DeliverAttributeEvents(5);
        left.push_back(roles->PendingAttributeEvents());
    }
    EXPECT_EQ(left, (std::vector<size_t>{7, 2, 0}));
}

// Drives the team update both by a direct call and through the message system. Grouping is done in
// all the cases of kind 0, while admission to the same-screen list also needs the limit on and
// shielding off.
TEST_F(RoleManagerTest, ATeamUpdateOfKindZeroGroupsTheTeamOnTheOwnRoleAndAdmitsItToTheSameScreen)
{
    // Started, the manager hears the team manager's updates.
    bool started = false;
    CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
        [this, &started]() -> Platform::Routine
        {
            co_await roles->Start();
            started = true;
        });
    ASSERT_TRUE(harness.RunUntil([&] { return started; }, 10));
    LimitSameScreen(true);
    roles->CreateSelf(eRoleType::Player, kSelf);
    Role* mate = Player(kOther, "mate");
    Role* second = Player(kOther + 1, "second");
    // Each player starts in a group of its own GUID, and the second one is hidden by the setting,
    // so the changes made by the update can be told from the starting values.
    mate->Data()->SetGroupID(kOther);
    second->Data()->SetGroupID(kOther + 1);
    second->Data()->SetSystemSettingRoleVisible(false);

    // The team's notice: the own role leads, the last member is out of sight.
    Team({kSelf, kOther, kOther + 1, kOther + 50});
    const auto id = static_cast<int32_t>(CorvaGame::GM::TeamInfoUpdate);
    // A direct call with kind 1, made while the team is already known. Groups and list must stay
    // as they were, which shows that it is the kind and not the team data that sets off the
    // grouping.
    roles->OnTeamInfoUpdate(*CorvaFramework::BaseMessage::CreateByValues(id, 1));
    EXPECT_EQ(mate->Data()->GroupID(), kOther);
    EXPECT_TRUE(roles->SameScreenPlayers().empty());

    Step(); // the notice's own update of kind 0
    EXPECT_EQ(mate->Data()->GroupID(), kSelf);
    EXPECT_EQ(second->Data()->GroupID(), kSelf);
    // The own role is left out although it leads, and kOther + 50 is left out because no role is
    // registered for it. The rest follow in the order of the team.
    EXPECT_EQ(roles->SameScreenPlayers(), (std::vector<uint64_t>{kOther, kOther + 1}))
        << "every other member in sight";
    EXPECT_TRUE(second->Data()->SystemSettingRoleVisible());

    // Without the same-screen limit, or with other players shielded, the team is grouped but not admitted.
    for (const auto& [limit, shield] : {std::pair{false, false}, std::pair{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "limit " << limit << ", shield " << shield);
        // Deleting the second player takes it off the list, and the new one starts without the
        // team's group. The first mate stays listed from before, so a list of kOther alone means
        // that nobody was admitted and nobody removed.
        roles->DeleteRole(kOther + 1);
        second = Player(kOther + 1, "second");
        LimitSameScreen(limit);
        ShieldOtherPlayers(shield);
        Team({kSelf, kOther, kOther + 1});
        Step();
        EXPECT_EQ(second->Data()->GroupID(), kSelf);
        EXPECT_EQ(roles->SameScreenPlayers(), (std::vector<uint64_t>{kOther}));
    }
}

// Each role carries just one trait, so its rank can come from nothing else: the leader has no team
// GUID, and the one in a team is no leader. The comparison answers -1 when the first GUID goes
// before the second.
TEST_F(RoleManagerTest, ShowingPriorityRanksTheOwnRoleTeammatesLeadersTeamsThenShownPlayers)
{
    roles->CreateSelf(eRoleType::Player, kSelf);
    const uint64_t mate = kOther + 1;
    const uint64_t leader = kOther + 2;
    const uint64_t inTeam = kOther + 3;
    const uint64_t shown = kOther + 4;
    const uint64_t stranger = kOther + 5;
    const uint64_t absent = kOther + 99;
    Player(mate, "mate");
    Player(leader, "leader")->Data()->SetIsTeamLeader(true);
    Player(inTeam, "in team")->Data()->SetTeamGuid(9);
    Player(shown, "shown")->Data()->SetIsLimitVisible(true);
    Player(stranger, "stranger");
    Team({kSelf, mate});
    const std::vector<uint64_t> ranked = {kSelf, mate, leader, inTeam, shown, stranger};
    // Compares all 36 ordered pairs, so swapping the arguments must flip the sign and a role
    // against itself must give 0. A sort built on this comparison depends on both.
    for (size_t a = 0; a < ranked.size(); ++a)
    {
        for (size_t b = 0; b < ranked.size(); ++b)
        {
            const int expected = a == b ? 0 : (a < b ? -1 : 1);
            EXPECT_EQ(roles->SortPlayerRoleFun(ranked[a], ranked[b]), expected) << a << " against " << b;
        }
        // A GUID without a role goes behind all the others, even the stranger, and two such GUIDs
        // are equal.
        EXPECT_EQ(roles->SortPlayerRoleFun(absent, ranked[a]), 1);
        EXPECT_EQ(roles->SortPlayerRoleFun(ranked[a], absent), -1);
    }
    EXPECT_EQ(roles->SortPlayerRoleFun(absent, absent + 1), 0);
}

// Hiding passes over the own role and the pet now shown in the world. Showing is narrower for
// players: with the same-screen limit on, those not on the list stay hidden.
TEST_F(RoleManagerTest, TheSystemSettingFlagSparesTheOwnRoleAndShownPetAndFollowsTheSameScreenList)
{
    const uint64_t shownPet = 0x1000000000000001ull;
    const uint64_t otherPet = 0x1000000000000002ull;
    Role* self = roles->CreateSelf(eRoleType::Player, kSelf);
    // The own pet carried and shown in the world, as the pet manager hears of it.
    auto carried = NetworkProtocol::PetInfoNtf::Create();
    carried->info = NetworkProtocol::PET_INFO::Create();
    carried->info->guid = shownPet;
    carried->info->role = kSelf;
    carried->info->custom = NetworkProtocol::CUSTOM_INFO::Create();
    // The pet is made known as carried before it appears, and both notices name the same pet and
    // master. The check further down confirms that the pair has made it the displayed one, on
    // which the pet expectations rest.
    CorvaGame::PetDataManager::Instance().OnRecv_PetInfoNtf(*carried);
    auto appear = NetworkProtocol::PetAppearNtf::Create();
    appear->pet_guid = shownPet;
    appear->master_guid = kSelf;
    appear->dye = NetworkProtocol::DYE_INFO::Create();
    CorvaGame::PetDataManager::Instance().OnRecv_PetAppear(*appear);
    ASSERT_EQ(CorvaGame::RoleNeighbours::Current().PetDisplayGUID(), shownPet);
    Role* admitted = Player(kOther, "admitted");
    Role* stranger = Player(kOther + 1, "stranger");
    Role* pet = roles->CreateRole(eRoleType::Pet, shownPet);
    Role* other = roles->CreateRole(eRoleType::Pet, otherPet);
    ASSERT_TRUE(roles->AddSameScreenPlayer(kOther));

    LimitSameScreen(false);
    roles->SetSystemSettingRoleVisible(false, eRoleType::Player);
    roles->SetSystemSettingRoleVisible(false, eRoleType::Pet);
    EXPECT_TRUE(self->Data()->SystemSettingRoleVisible());
    // Being on the same-screen list does not protect a player from being hidden; the list comes
    // into play when players are shown again.
    EXPECT_FALSE(admitted->Data()->SystemSettingRoleVisible());
    EXPECT_FALSE(stranger->Data()->SystemSettingRoleVisible());
    EXPECT_TRUE(pet->Data()->SystemSettingRoleVisible());
    EXPECT_FALSE(other->Data()->SystemSettingRoleVisible());

    LimitSameScreen(true);
    roles->SetSystemSettingRoleVisible(true, eRoleType::Player);
    roles->SetSystemSettingRoleVisible(true, eRoleType::Pet);
    EXPECT_TRUE(admitted->Data()->SystemSettingRoleVisible());
    EXPECT_FALSE(stranger->Data()->SystemSettingRoleVisible()) << "not on the same-screen list";
    EXPECT_TRUE(other->Data()->SystemSettingRoleVisible()) << "the list rules players only";

    // Once the pet has left the world it is no longer the shown one: hidden with the others.
    CorvaGame::PetDataManager::Instance().OnRecv_PetDisappearNtf(shownPet);
    EXPECT_EQ(CorvaGame::RoleNeighbours::Current().PetDisplayGUID(), 0u);
    // The flag was true from the step before, so the false below comes from this call and from the
    // pet having lost its exemption.
    roles->SetSystemSettingRoleVisible(false, eRoleType::Pet);
    EXPECT_FALSE(pet->Data()->SystemSettingRoleVisible());
}

} // namespace
} // namespace CorvaTest
