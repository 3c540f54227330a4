#pragma once
// Script packs for the script module's tests: writes a folder of plain scripts, packs it with the
// packer's script command into the packaged-content folder, and loads the load list it writes.

#include "framework/fileio/FileIOUtility.h"
#include "framework/utility/FileUtility.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"

#include "tables/engine/TableRegistry.h"
#include "tables/settings_framework.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace CorvaTest
{

class ScriptPackTest : public EngineTest
{
protected:
    using Scripts = std::vector<std::pair<std::string, std::string>>; // logical path, text, in load order

    void SetUp() override
    {
        CorvaTables::RegisterTables();
        std::filesystem::create_directories(harness.PersistentDataPath());
        std::filesystem::create_directories(harness.StreamingAssetsPath());
        CorvaFramework::FileIOUtility::Initialize();
    }

    // Packs the scripts (in their order) into `out` (default: the packaged-content folder) and loads
    // the load list; answers the packer's exit code.
    int Pack(const Scripts& scripts, std::filesystem::path out = {})
    {
        if (out.empty())
        {
            out = harness.StreamingAssetsPath();
        }
        const std::filesystem::path source = m_temp.Path() / ("src" + std::to_string(m_packs++));
        std::filesystem::create_directories(source);
        std::ofstream order(source / "load.list");
        for (const auto& [path, text] : scripts)
        {
            std::filesystem::create_directories((source / path).parent_path());
            std::ofstream(source / path, std::ios::binary) << text;
            order << path << "\n";
        }
        order.close();
        const std::string command = std::string(CORVA_PACK_PROGRAM) + " --settings " +
                                    m_temp.Path().string() + " script " + source.string() + " " +
                                    out.string() + " 2>/dev/null";
        const int rc = std::system(command.c_str());
        if (rc == 0)
        {
            LoadTable(out);
        }
        return rc;
    }

    void LoadTable(const std::filesystem::path& out)
    {
        const auto xml = CorvaFramework::FileUtility::ReadAllBytes(
            (out / "Config" / "FrameworkSetting" / "LuaFiles.xml").string());
        ASSERT_TRUE(xml.has_value());
        const auto result =
            ::LuaFileDataPool::Instance().FromXml(std::string(xml->begin(), xml->end()), false);
        ASSERT_EQ(result, CorvaFramework::LoadResult::Success());
    }

    // The stored file of a packed script, below `root`.
    std::filesystem::path Stored(const std::string& logical, const std::filesystem::path& root) const
    {
        const auto row = ::LuaFileDataPool::Instance().Get(logical);
        EXPECT_NE(row, nullptr) << logical;
        return root / std::filesystem::path(logical).parent_path() / ((row ? row->HashName : "") + ".png");
    }

    CDebugCapture log;

private:
    TempFolder m_temp{"corva-scripts"};
    int m_packs = 0;
};

} // namespace CorvaTest
