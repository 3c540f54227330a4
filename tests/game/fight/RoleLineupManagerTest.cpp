// Lineup sites on the fight field: the layout pixels widened to the screen's aspect, the exact places of the
// lineup-position table, and the origin for what the tables do not hold.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/ClassState.h"
#include "game/fight/RoleLineupManager.h"
#include "platform/engine/Screen.h"
#include "tables/engine/TableRegistry.h"
#include "tables/scenes.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::RoleLineupManager;

// Fills the lineup and exact-position tables, by hand or from the game's own configuration, and
// asks the lineup manager where each site stands on the fight field. The hand-made rows check the
// conversion number by number; the sample configuration is checked only for how the two sides lie
// to each other. Tables, manager and screen resolution are shared state, so the tables are cleared
// around each test and the manager is cleared whenever the resolution changes.
struct SiteRow
{
    int32_t id;
    int32_t x;
    int32_t y;
};

// Each inner list becomes one element of the row, which lets a case give a lineup several
// elements. Row and column are the same for all sites, 2 and 3, and are read back later.
void AddLineup(int32_t id, const std::vector<std::vector<SiteRow>>& elements)
{
    auto lineup = std::make_shared<Lineup>();
    lineup->ID = id;
    for (const auto& element : elements)
    {
        auto data = std::make_shared<SiteData>();
        for (const SiteRow& row : element)
        {
            auto site = std::make_shared<Site>();
            site->SiteId = row.id;
            site->X = row.x;
            site->Y = row.y;
            site->Row = 2;
            site->Col = 3;
            data->Sites.push_back(site);
        }
        lineup->Sites.push_back(data);
    }
    LineupDataPool::Instance().Add(id, lineup);
}

void AddExactPlace(int32_t id, int32_t siteId, float x, float y)
{
    auto positions = std::make_shared<LineupPos>();
    positions->ID = id;
    auto data = std::make_shared<SitePosData>();
    auto site = std::make_shared<SitePos>();
    site->SiteId = siteId;
    site->X = x;
    site->Y = y;
    data->Sites.push_back(site);
    positions->Sites.push_back(data);
    LineupPosDataPool::Instance().Add(id, positions);
}

class RoleLineupManagerTest : public CorvaTest::EngineTest
{
    static void ClearTables()
    {
        LineupDataPool::Instance().Clear();
        LineupPosDataPool::Instance().Clear();
        CorvaFramework::ClassState::ResetAll();
    }

protected:
    void SetUp() override { ClearTables(); }
    void TearDown() override
    {
        ClearTables();
        CorvaTest::EngineTest::TearDown();
    }
};

TEST_F(RoleLineupManagerTest, SitesLandWhereTheLayoutOrTheExactTableSaysAndOtherwiseAtTheOrigin)
{
    AddLineup(1, {{{1, 512, 384}, {2, 612, 384}}});
    AddLineup(2, {{{1, 100, 100}}, {{3, 612, 384}}});
    AddLineup(3, {{{4, 0, 0}}});
    AddExactPlace(3, 4, 2.5f, 4.0f);
    struct Case
    {
        int width;
        int height;
        int lineup;
        int site;
        float x;
        float z;
    };
    // On a 4:3 screen, pixel (512, 384) lies at (-1000, -500) and 100 pixels make one unit, so x
    // 612 gives -999. A 16:9 screen is wider by 16/9 : 4/3 = 4/3, which turns that one unit into
    // 1.333 and leaves the middle where it is. The exact place wins over the layout: for site 4
    // its x of 2.5 gives -1000 + 2.5 = -997.5, whatever the pixels say.
    const Case cases[] = {
        {1920, 1080, 1, 1, -1000.0f, -500.0f},
        {1024, 768, 1, 2, -999.0f, -500.0f},
        {1920, 1080, 1, 2, -1000.0f + 4.0f / 3.0f, -500.0f},
        // A later element of the row replaces the sites of an earlier one.
        {1024, 768, 2, 1, 0.0f, 0.0f},
        {1024, 768, 2, 3, -999.0f, -500.0f},
        {1024, 768, 3, 4, -997.5f, -498.0f},
        {1024, 768, 1, 9, 0.0f, 0.0f},
        {1024, 768, 7, 1, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " lineup " << c.lineup << " site "
                                          << c.site);
        Platform::Engine::Screen::SetResolution(c.width, c.height);
        // Clearing follows the change of resolution, so the places are worked out for this screen
        // and not kept from the case before.
        RoleLineupManager::Instance().Clear();
        const Platform::Engine::Vector3 place = RoleLineupManager::Instance().GetPosById(c.lineup, c.site);
        EXPECT_NEAR(place.x, c.x, 1e-3);
        EXPECT_EQ(place.y, 0.0f);
        EXPECT_NEAR(place.z, c.z, 1e-3);
    }
    const CorvaGame::LineupInfo* info = RoleLineupManager::Instance().GetLineupInfoById(1);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->SiteList.size(), 2u);
    EXPECT_EQ(info->SiteList[1].Row, 2);
    EXPECT_EQ(info->SiteList[1].Col, 3);
    EXPECT_EQ(RoleLineupManager::Instance().GetLineupInfoById(7), nullptr);
}

TEST_F(RoleLineupManagerTest, WithoutLineupRowsEveryQueryGivesTheOriginOrNothing)
{
    EXPECT_EQ(RoleLineupManager::Instance().GetPosById(1, 1).x, 0.0f);
    EXPECT_EQ(RoleLineupManager::Instance().GetLineupInfoById(1), nullptr);
    // This conversion is static and needs no rows: 250 hundredths to the right of -1000 give
    // -997.5.
    const Platform::Engine::Vector3 fight = RoleLineupManager::ConvertToFightPos(250, 100);
    EXPECT_FLOAT_EQ(fight.x, -997.5f);
    EXPECT_FLOAT_EQ(fight.z, -998.0f);
}

// The sample fight's lineup: each side's five sites apart from each other, the own side right of and below
// the other on the screen.
TEST_F(RoleLineupManagerTest, TheSampleLineupPutsTheTwoSidesOppositeEachOther)
{
    std::ifstream in(std::filesystem::path(CORVA_SOURCE_DIR) / "content/Config/GameSetting/battle_field_site.xml",
                     std::ios::binary);
    ASSERT_TRUE(in);
    // The extra brackets around the first iterator are needed: without them the line would declare
    // a function instead of a string.
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CorvaTables::RegisterTables();
    ASSERT_EQ(LineupDataPool::Instance().FromXml(xml, false), CorvaFramework::LoadResult::Success());
    Platform::Engine::Screen::SetResolution(1280, 720);
    RoleLineupManager::Instance().Clear();
    // A set drops equal places, so ten entries at the end prove that no two of the five sites on
    // each side coincide.
    std::set<std::pair<float, float>> places;
    for (int site = 1; site <= 5; ++site)
    {
        SCOPED_TRACE(site);
        const Platform::Engine::Vector3 ours = RoleLineupManager::Instance().GetPosById(1, site);
        // The other side's sites have the same numbers raised by 100, so 1 faces 101 and 5 faces
        // 105.
        const Platform::Engine::Vector3 theirs = RoleLineupManager::Instance().GetPosById(1, site + 100);
        EXPECT_GT(ours.x, theirs.x);
        EXPECT_LT(ours.z, theirs.z);
        // An unknown site is answered with the origin, so an x of 0 would mean the lineup does not
        // hold it.
        EXPECT_NE(ours.x, 0.0f);
        places.insert({ours.x, ours.z});
        places.insert({theirs.x, theirs.z});
    }
    EXPECT_EQ(places.size(), 10u);
    ASSERT_NE(RoleLineupManager::Instance().GetLineupInfoById(100), nullptr);
}

} // namespace
