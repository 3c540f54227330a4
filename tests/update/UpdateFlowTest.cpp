// The update flow as the launcher reaches it through the installed service: the area server list from
// the loopback peer, then an update pass that has nothing to update and ends once.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/download/DownloadModule.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "update/UpdateServices.h"
#include "update/flow/UpdateManager.h"

#include <gtest/gtest.h>

namespace
{

// The tests here reach the orchestrator through the registered service, so what SetUp prepares has
// to cover a whole pass: utilities, both table registrations, empty pools, the served list and the
// service registration.
class UpdateFlowTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::LoomUtility::Initialize();
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        // The pools are reached through Instance() and do not belong to the fixture, so rows left
        // by another test would pass for a fresh download. They are emptied before the test and
        // again after it.
        ClearPools();
        // Binary mode keeps the bytes on the peer equal to those on disk. A file that cannot be
        // opened yields an empty document without an error here, and the test then fails later, at
        // the list itself.
        std::ifstream in(std::filesystem::path(CORVA_SOURCE_DIR) /
                             "tests/fixtures/httppeer/site/area/OEMServerList.xml",
                         std::ios::binary);
        const std::string document{std::istreambuf_iterator<char>(in), {}};
        m_Served.Put("area/OEMServerList.xml", std::vector<uint8_t>(document.begin(), document.end()));
        CorvaGame::RegisterUpdateServices();
    }
    void TearDown() override
    {
        ClearPools();
        CorvaTest::EngineTest::TearDown();
    }
    static void ClearPools()
    {
        BootConfigDataPool::Instance().Clear();
        SoVersionDataPool::Instance().Clear();
        ServerListDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
    }
    // Drives frames, waiting on the workers' hand-overs, until `done` holds.
    void DriveUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 1000 && !done(); ++frame)
        {
            // The count is read before the frame runs. A hand-over that arrives during Step then
            // makes the two counts differ and the wait is skipped; read after Step, it would be
            // taken as already seen and the loop could wait for another.
            const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
            Step();
            if (!done() && CorvaFramework::MainThreadHandOver::Count() == seen)
            {
                CorvaFramework::MainThreadHandOver::WaitBeyond(seen, std::chrono::minutes(1));
            }
        }
        EXPECT_TRUE(done());
    }

    CorvaTest::CDebugCapture m_Log;
    DownloadTest::Settings m_Settings{DownloadTest::TrustPeer()};
    DownloadTest::Served m_Served;
};

TEST_F(UpdateFlowTest, TheServerListComesThenAnEmptyPassEndsOnceAndASecondStartIsIgnored)
{
    // Two addresses separated by a semicolon: the first asks the peer for a 503, the second for
    // the real list. The results must hold a single true, so the first address may not report a
    // failure of its own.
    BootConfigDataPool::Instance().GetBoot(-1, true)->OemUrl =
        m_Served.Https() + "status/503;" + m_Served.Https() + "stflag/area/OEMServerList.xml";
    auto& service = CorvaFramework::AppServices::UpdateManager();
    std::vector<bool> results;
    service.StartOEMServerList([&](bool taken) { results.push_back(taken); });
    DriveUntil([&] { return !results.empty(); });
    EXPECT_EQ(results, std::vector<bool>{true});
    ASSERT_TRUE(OEMServerListDataPool::Instance().Oem());
    EXPECT_FALSE(CorvaFramework::DownloadModule::Urls().empty());

    int first = 0;
    int second = 0;
    service.Start([&] { ++first; });
    // The second start comes before any frame has run, while the first pass is still open. Its
    // callback is dropped, not queued, which is why second stays 0.
    service.Start([&] { ++second; });
    DriveUntil([&] { return first > 0; });
    // Five more frames give a repeated end call the chance to show up before the counts are
    // compared.
    Step(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(CorvaGame::UpdateManager::Instance().IsRunning());
    EXPECT_FALSE(service.HasDBUpdate());
    EXPECT_TRUE(m_Log.Contains("Update end"));
    // The configuration loading clears the flag of replaced tables through the service.
    CorvaGame::UpdateManager::Instance().SetHasDBUpdate(true);
    EXPECT_TRUE(service.HasDBUpdate());
    service.ClearDBUpdate();
    EXPECT_FALSE(service.HasDBUpdate());
}

} // namespace
