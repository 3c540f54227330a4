#pragma once
// The fixture of the table tests: a fresh engine (persistent folder, engine log), the leveled log and
// the registered test rows.

#include <filesystem>
#include <optional>
#include <string>

#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/config/TableTestRows.h"

#include <gtest/gtest.h>

namespace TableTestRows
{

class TableTest : public ::testing::Test
{
protected:
    TableTest() { Register(); }

    std::filesystem::path Work(const std::string& name) const
    {
        const auto folder = m_harness.PersistentDataPath().parent_path() / "work";
        std::filesystem::create_directories(folder);
        return folder / name;
    }
    // A DB identity whose files lie in the work folder.
    Identity LocalIdentity(const std::string& base = "item_enhance") const
    {
        Identity identity;
        std::filesystem::create_directories(Work("Config/DB"));
        identity.path = (Work("Config/DB") / (base + ".xml")).string();
        return identity;
    }
    // Loader of a bundle holding one text asset.
    static TextAssetLoader Bundle(std::string name, CorvaTest::Bytes bytes)
    {
        return [name, bytes](const std::string& asked) -> std::optional<std::vector<uint8_t>>
        {
            if (asked == name)
                return bytes;
            return std::nullopt;
        };
    }
    size_t EngineLines(std::string_view text)
    {
        return m_harness.Logs().Count(Platform::Engine::LogType::Log, text);
    }

    CorvaTest::EngineHarness m_harness;
    CorvaTest::CDebugCapture m_log;
};

} // namespace TableTestRows
