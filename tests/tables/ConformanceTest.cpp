// The generated metadata against facts written down here from the table descriptions, independently
// of the schemas: column counts, the binary width of a row where it is stated, and the hash names.
#include <map>
#include <optional>

#include "framework/config/DBDataPoolsInfo.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "tables/items.h"
#include "tables/scenes.h"
#include "tables/world.h"
#include "tests/tables/TableFacts.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

const TableFact kFacts[] = {
    // Items, crafting and trade
    {"item_enhance", 23, std::nullopt, "-861505057"},
    {"item_enhance_extra", 6, std::nullopt, "508766519"},
    {"item_add_att", 8, std::nullopt, "-1472867273"},
    {"item_add_rate", 3, 6, "728940152"},
    // Companions, skills and buffs
    {"skill_component", 12, 44, "726727398"},
    {"skill_extra", 4, 19, "-668775194"},
    {"skill_practice_levelmax", 2, 4, "1568282752"},
    {"pet_extra", 2, 12, "-1072711172"},
    {"bag_pet", 5, 8, "-749887223"},
    {"robot_team", 8, 16, "1291147066"},
    {"ai_text", 2, std::nullopt, "-501008102"},
    // World and global rules
    {"function_open", 8, std::nullopt, "-1459476024"},
    {"group", 2, std::nullopt, ""},
    {"effect", 6, std::nullopt, ""},
    {"exp_auto", 12, std::nullopt, ""},
    // Presentation, UI and launcher settings
    {"GameColor", 2, std::nullopt, "246133192"},
    {"SensitiveConfig", 1, std::nullopt, "1734436761"},
    {"GUITweenInfo", 2, std::nullopt, "566615448"},
    {"TweenData", 6, std::nullopt, ""},
    {"BootConfig", 1, std::nullopt, "-126988562"},
    {"BootData", 12, std::nullopt, ""}, // AppUrl is stored in no form
    {"ClientVersion", 9, std::nullopt, "-290357680"},
    {"ClientVersionData", 5, std::nullopt, ""},
    {"SoData", 3, std::nullopt, ""},     // savePath is stored in no form
    {"ServerData", 6, std::nullopt, ""}, // nor Flag
    {"GUIAtlas", 9, std::nullopt, "-871345126"},
    // Role, scene and fight settings
    {"RoleAnimConfig", 2, std::nullopt, "730403952"},
    {"RoleAnimData", 3, std::nullopt, ""},
    {"SceneDynamicItemConfig", 2, std::nullopt, "-700132202"},
    {"SceneDynamicItemData", 13, std::nullopt, ""},
    {"RoleMovementWeaponChoice", 4, std::nullopt, "-51979646"},
    {"Lineup", 3, std::nullopt, "1811702347"},
    {"LineupPos", 3, std::nullopt, "-593534243"},
    {"SiteData", 1, std::nullopt, ""},
    {"Site", 7, 28, ""},
    {"SitePosData", 1, std::nullopt, ""},
    {"SitePos", 3, 12, ""},
    {"Weapon", 7, std::nullopt, "-917499734"},
};

using ConformanceTest = TablesTest;

TEST_F(ConformanceTest, ColumnCountsWidthsAndHashNames)
{
    ExpectFacts(kFacts);
}

TEST_F(ConformanceTest, ColumnsInTheirOrderUnderTheirNames)
{
    const auto enhance = FindTable("item_enhance")->Columns();
    EXPECT_STREQ(enhance[3].name, "Att1Up1");
    EXPECT_STREQ(enhance[22].name, "Att2Up10"); // position 22 of the text line
    const auto site = FindTable("Site")->Columns();
    EXPECT_STREQ(site[3].name, "MinX");
    EXPECT_STREQ(site[3].xmlName, "MIN_X");
    // The row classes agree with the metadata, and their text reads report the count.
    EXPECT_EQ(item_enhance::ColumnCount, 23);
    EXPECT_EQ(item_enhance{}.FromString("1"), 23);
    EXPECT_EQ(Lineup{}.FromString("1"), 3);
}

// The visit functions walk the same columns as the metadata, in order, with the fields themselves.
TEST_F(ConformanceTest, VisitFunctionsFollowTheMetadata)
{
    const auto check = [](const auto& row, std::string_view table)
    {
        SCOPED_TRACE(std::string(table));
        std::vector<std::pair<std::string, std::string>> visited;
        row.VisitColumns([&](const char* name, const char* xmlName, const auto&)
                         { visited.emplace_back(name, xmlName); });
        const auto columns = FindTable(table)->Columns();
        ASSERT_EQ(visited.size(), columns.size());
        for (size_t i = 0; i < columns.size(); ++i)
        {
            EXPECT_EQ(visited[i].first, columns[i].name);
            EXPECT_EQ(visited[i].second, columns[i].xmlName);
        }
    };
    check(item_enhance{}, "item_enhance");
    check(Site{}, "Site");
    check(Lineup{}, "Lineup");

    Lineup row;
    row.VisitColumns(
        [](const char*, const char*, auto& field)
        {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int32_t>)
                field = 9;
        });
    EXPECT_EQ(row.ID, 9);
}

// The registered names are the registries' own slot names: there is no second list.
TEST_F(ConformanceTest, EveryPoolSitsOnItsRegistrySlot)
{
    EXPECT_TRUE(CorvaTables::RegisterTables().empty());
    const std::map<std::string, const std::vector<std::string>*> slots = {
        {"DB", &CorvaGame::DBDataPoolsInfo::SlotNames()},
        {"GameSetting", &CorvaGame::GameSettingDataPoolsInfo::SlotNames()},
        {"FrameworkSetting", &CorvaFramework::FrameworkSettingDataPoolsInfo::SlotNames()}};
    const std::map<std::string, std::vector<CorvaFramework::IDataPool*>*> pools = {
        {"DB", &CorvaGame::DBDataPoolsInfo::GetDataPools()},
        {"GameSetting", &CorvaGame::GameSettingDataPoolsInfo::GetDataPools()},
        {"FrameworkSetting", &CorvaFramework::FrameworkSettingDataPoolsInfo::GetDataPools()}};
    size_t registered = 0;
    for (const auto& table : CorvaTables::GeneratedTables())
    {
        if (*table.slot == '\0')
            continue;
        SCOPED_TRACE(table.slot);
        const auto& names = *slots.at(table.folder);
        EXPECT_NE(std::find(names.begin(), names.end(), table.slot), names.end());
        const auto& list = *pools.at(table.folder);
        const auto pool =
            std::find_if(list.begin(), list.end(),
                         [&](CorvaFramework::IDataPool* p) { return p->ClassName() == table.slot; });
        ASSERT_NE(pool, list.end());
        EXPECT_EQ((*pool)->Path(), table.path);
        EXPECT_EQ((*pool)->HashName(), table.hashName);
        ++registered;
    }
    // Every table but those in no registry (ClientVersion) sits on a slot.
    const auto unslotted =
        std::count_if(CorvaTables::GeneratedTables().begin(), CorvaTables::GeneratedTables().end(),
                      [](const auto& table) { return *table.slot == '\0'; });
    EXPECT_EQ(registered + static_cast<size_t>(unslotted), CorvaTables::GeneratedTables().size());
    EXPECT_GE(registered, 26u);
    // The registry keeps its slot order.
    const auto& db = *pools.at("DB");
    EXPECT_EQ(db.front()->ClassName(), "activityDataPool");
    EXPECT_EQ(&item_add_rateDataPool::Instance(),
              static_cast<void*>(*std::find_if(db.begin(), db.end(),
                                               [](CorvaFramework::IDataPool* p)
                                               { return p->ClassName() == "item_add_rateDataPool"; })));
}

} // namespace
} // namespace TablesTest
