// The sample content's packaged setting and game tables: each binary file is what packing its XML source gives
// now ("corva-pack table"), so a changed source without a fresh pack fails here; the boot entry the
// launcher reads points its operator list at loopback.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/config/DBDataPoolsInfo.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/utility/PathUtility.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::IDataPool;

std::vector<char> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

IDataPool* PoolReading(const std::string& fileName)
{
    for (auto* list : {&CorvaFramework::FrameworkSettingDataPoolsInfo::GetDataPools(),
                       &CorvaGame::GameSettingDataPoolsInfo::GetDataPools(),
                       &CorvaGame::DBDataPoolsInfo::GetDataPools()})
    {
        for (IDataPool* pool : *list)
        {
            if (pool != nullptr && CorvaFramework::PathUtility::GetFileName(pool->Path()) == fileName)
            {
                return pool;
            }
        }
    }
    return nullptr;
}

TEST(SampleContentTest, EveryPackagedTableIsItsSourcePackedAgain)
{
    CorvaTables::RegisterTables();
    CorvaTest::TempFolder scratch("corva-content");
    int checked = 0;
    for (const char* kind : {"FrameworkSetting", "GameSetting", "DB"})
    {
        const std::filesystem::path folder =
            std::filesystem::path(CORVA_SOURCE_DIR) / "content/Config" / kind;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            const std::string name = entry.path().filename().string();
            // The client version is read as XML from the package, never packed.
            if (entry.path().extension() != ".xml" || name == "ClientVersion.xml")
            {
                continue;
            }
            IDataPool* pool = PoolReading(name);
            ASSERT_NE(pool, nullptr) << name << " is read by no table";
            ASSERT_EQ(pool->FromFile(entry.path().string(), false), CorvaFramework::LoadResult::Success())
                << name;
            const std::filesystem::path fresh = scratch.Path() / (pool->HashName() + ".png");
            pool->ToBinaryFile(fresh.string());
            const std::filesystem::path packed = folder / (pool->HashName() + ".png");
            ASSERT_TRUE(std::filesystem::exists(packed)) << name << " is not packed";
            EXPECT_EQ(Bytes(packed), Bytes(fresh)) << name << " is packed stale: run corva-pack table";
            pool->Clear();
            ++checked;
        }
    }
    EXPECT_GE(checked, 13 + 85);
}

TEST(SampleContentTest, TheBootEntryNamesTheOperatorListOnLoopback)
{
    CorvaTables::RegisterTables();
    BootConfigDataPool& pool = BootConfigDataPool::Instance();
    const auto file =
        std::filesystem::path(CORVA_SOURCE_DIR) / "content/Config/GameSetting" / (pool.HashName() + ".png");
    ASSERT_EQ(pool.FromBinaryFile(file.string(), false), CorvaFramework::LoadResult::Success());
    const auto boot = pool.GetBoot(-1, false);
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->OemUrl.rfind("http://127.0.0.1:", 0), 0u) << boot->OemUrl;
    // No native-library list address: the binary form keeps an empty text as one space.
    EXPECT_EQ(boot->SoUrl, " ");
    pool.Clear();
}

} // namespace
