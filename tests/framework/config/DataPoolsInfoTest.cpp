/*
 * Checks the registries that tie config tables to fixed, named slots and hand them out as one
 * list. Tables are registered through functions that return them, and the list is built from these
 * when it is asked for while empty. The caller gets the list itself by reference, so its edits
 * last until it is emptied and built anew.
 */
#include "framework/config/DBDataPoolsInfo.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"

#include "tests/framework/config/ConfigManagerFixture.h"

#include <gtest/gtest.h>

namespace ConfigManagerTest
{
namespace
{
using namespace CorvaFramework;
using CorvaGame::DBDataPoolsInfo;
using CorvaGame::GameSettingDataPoolsInfo;

// A gear table that reports itself as a game setting; path and hash stay those of GearTable. The
// base depends on N, so identity is reachable only through this->.
template <int N> class SettingTable : public GearTable<N>
{
public:
    SettingTable() { this->identity.type = PathType::GameSetting; }
};

using DataPoolsInfoTest = ConfigManagerTest;

TEST_F(DataPoolsInfoTest, SlotsInTheirFixedOrder)
{
    // Pins the sizes and some positions, since the order of the slots decides the order of the
    // pool lists.
    EXPECT_EQ(DBDataPoolsInfo::SlotNames().size(), 85u);
    EXPECT_EQ(GameSettingDataPoolsInfo::SlotNames().size(), 32u);
    EXPECT_EQ(FrameworkSettingDataPoolsInfo::SlotNames().size(), 13u);
    EXPECT_EQ(DBDataPoolsInfo::SlotNames()[60], "ranklistDataPool");
    EXPECT_EQ(DBDataPoolsInfo::SlotNames()[61], "rank_awardDataPool");
    EXPECT_EQ(DBDataPoolsInfo::SlotNames().back(), "npc_genDataPool");
    EXPECT_EQ(GameSettingDataPoolsInfo::SlotNames()[28], "BootConfigDataPool");
    EXPECT_EQ(FrameworkSettingDataPoolsInfo::SlotNames().front(), "FrameworkGlobalConfigDataPool");
    EXPECT_TRUE(DBDataPoolsInfo::GetDataPools().empty()); // nothing registered yet
}

TEST_F(DataPoolsInfoTest, FilledOnceInSlotOrderAndAgainWhenEmptied)
{
    // Static because the lambdas below capture nothing and can therefore name only objects with
    // static storage.
    static SettingTable<1> boot;
    static SettingTable<2> global;
    static SettingTable<3> website;
    static SettingTable<4> soVersion;
    const auto* row = &Platform::Runtime::TypeOf<Gear>();
    // Registered out of order; the list follows the slots.
    EXPECT_TRUE(GameSettingDataPoolsInfo::Register(
        "BootConfigDataPool", [] { return &boot; }, row));
    EXPECT_TRUE(GameSettingDataPoolsInfo::Register(
        "SoVersionDataPool", [] { return &soVersion; }, row));
    EXPECT_TRUE(GameSettingDataPoolsInfo::Register(
        "WebsiteDataPool", [] { return &website; }, row));
    EXPECT_TRUE(GameSettingDataPoolsInfo::Register(
        "GameGlobalConfigDataPool", [] { return &global; }, row));
    // An unknown slot name is refused, and the expected list below shows that global is not added
    // a second time.
    EXPECT_FALSE(GameSettingDataPoolsInfo::Register(
        "NoSuchDataPool", [] { return &global; }, row));

    std::vector<IDataPool*>& pools = GameSettingDataPoolsInfo::GetDataPools();
    // Registered as boot, soVersion, website, global; listed as global, website, boot, soVersion.
    const std::vector<IDataPool*> expected = {&global, &website, &boot, &soVersion};
    EXPECT_EQ(pools, expected);
    EXPECT_EQ(&GameSettingDataPoolsInfo::GetDataPools(), &pools);
    // One entry for each registered table, although all four share the row type Gear.
    EXPECT_EQ(GameSettingDataPoolsInfo::GetDataTypes().size(), 4u);
    for (IDataPool* pool : pools)
    {
        EXPECT_EQ(pool->CfgPathType(), PathType::GameSetting);
    }

    // The client's start-up removes two; the list stays as left.
    std::erase(pools, &boot);
    std::erase(pools, &soVersion);
    EXPECT_EQ(GameSettingDataPoolsInfo::GetDataPools().size(), 2u);
    // Two pools were left, which kept the list from being refilled; emptying it brings back all
    // four, the erased ones included.
    pools.clear();
    EXPECT_EQ(GameSettingDataPoolsInfo::GetDataPools(), expected);
}

} // namespace
} // namespace ConfigManagerTest
