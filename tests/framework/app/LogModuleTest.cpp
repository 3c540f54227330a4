#include "framework/app/LogModule.h"
#include "framework/device/DeviceUtility.h"
#include "framework/log/CDebug.h"
#include "framework/settings/DeploymentSettings.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace CorvaTest
{
namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::DeviceUtility;
using CorvaFramework::LogModule;
using testing::EndsWith;
using testing::StartsWith;

class LogModuleTest : public EngineTest
{
protected:
    std::string FileText() const
    {
        std::ifstream file(Path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::filesystem::path Path() const { return harness.PersistentDataPath() / "log_content.log"; }
    static std::string Header()
    {
        return "\t CLIENT FRAMEWORK VERSION : 1.0.0.0\n\n" + DeviceUtility::GetDeviceInfo();
    }

    CDebugCapture lines;
    LogModule& log = LogModule::Instance();
};

TEST_F(LogModuleTest, LinesLoggedBeforeStartFollowTheHeaderAtTheFirstFlush)
{
    CDebug::Log("early line");
    log.Start();
    EXPECT_EQ(FileText(), Header());
    log.Flush();
    EXPECT_EQ(FileText(), Header() + "early line\n");
    EXPECT_EQ(log.CacheLog(), "early line\n");
    EXPECT_EQ(LogModule::LogFilePath(), harness.PersistentDataPath().generic_string() + "/log_content.log");
}

TEST_F(LogModuleTest, AFlushWithoutNewLinesLeavesTheFileAndTheCopyUntouched)
{
    log.Start();
    CDebug::Log("one");
    log.Flush();
    const auto written = std::filesystem::last_write_time(Path());
    const auto size = std::filesystem::file_size(Path());
    log.Flush();
    EXPECT_EQ(std::filesystem::last_write_time(Path()), written);
    EXPECT_EQ(std::filesystem::file_size(Path()), size);
    EXPECT_EQ(log.CacheLog(), "one\n");
}

TEST_F(LogModuleTest, EachRunStartsANewFile)
{
    log.Start();
    CDebug::Log("first run");
    log.Close();
    LogModule::ResetInstanceForTests();
    LogModule::Instance().Start();
    EXPECT_EQ(FileText(), Header());
}

TEST_F(LogModuleTest, CloseWritesThePendingLinesLastAndLaterFlushesWriteNothing)
{
    log.Start();
    CDebug::Log("working");
    log.Flush();
    CDebug::Log("Release End");
    log.Close();
    EXPECT_THAT(FileText(), EndsWith("working\nRelease End\n"));
    EXPECT_EQ(log.CacheLog(), "");
    CDebug::Log("after close");
    log.Flush();
    EXPECT_THAT(FileText(), EndsWith("Release End\n"));
}

TEST_F(LogModuleTest, TheClientVersionComesFromItsProviderWhateverTheArgument)
{
    LogModule::SetClientVersionProvider([] { return std::string("2.3.4"); });
    log.Start();
    log.SetClientVersion("ignored");
    EXPECT_EQ(FileText(), Header() + "\t CLIENT VERSION : 2.3.4\n");
    EXPECT_THAT(log.GetHeader(),
                StartsWith("com.corva.test\nCorvaTest\n\n\t CORVA FRAMEWORK VERSION : 1.0.0.0\n\n"
                           "\t CLIENT VERSION : 2.3.4\n\n" +
                           DeviceUtility::GetDeviceInfo() +
                           "\n\n"
                           "=========================NET INFORMATION START"));
    EXPECT_THAT(log.GetHeader(), EndsWith("NET INFORMATION  END=========================\n\n\n"));
}

// Without a provider (or with one that knows no version yet) the boot record's version the caller
// passes is written, so the line never goes out empty.
TEST_F(LogModuleTest, TheClientVersionFallsBackToTheGivenVersionWithoutAProvider)
{
    for (auto provider : {std::function<std::string()>(), std::function<std::string()>([] { return std::string(); })})
    {
        LogModule::SetClientVersionProvider(provider);
        log.Start();
        log.SetClientVersion("1.0.7.2");
        EXPECT_EQ(FileText(), Header() + "\t CLIENT VERSION : 1.0.7.2\n");
        log.Close();
    }
    LogModule::SetClientVersionProvider(nullptr);
}

TEST_F(LogModuleTest, SaveReplacesTheFileWithTheReportHeaderAndThePendingLines)
{
    log.Start();
    DeviceUtility::GetMACInfo(); // found once; its own log line goes out with this flush
    log.Flush();
    const std::string before = FileText();
    log.Save();
    EXPECT_EQ(FileText(), before) << "nothing pending, nothing saved";
    CDebug::Log("to report");
    log.Save();
    EXPECT_EQ(FileText(), log.GetHeader() + "to report\n");
    EXPECT_EQ(log.CacheLog(), before.substr(Header().size())) << "saved lines do not go into the run's copy";
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Log, "Save log to " + LogModule::LogFilePath()),
              1u);
    CDebug::Log("after save");
    log.Flush();
    EXPECT_EQ(FileText(), log.GetHeader() + "to report\nafter save\n")
        << "flushes go on after the saved text";
}

// The run's copy keeps its newest whole lines within the cap; the file keeps everything.
TEST_F(LogModuleTest, TheRunsCopyKeepsItsNewestWholeLinesWithinItsCap)
{
    std::ofstream(harness.StreamingAssetsPath() / "deployment.settings", std::ios::binary)
        << "log.cache.max.bytes = 100\n";
    CorvaFramework::DeploymentSettings::Load(harness.StreamingAssetsPath().string(), "");
    log.Start();
    log.Flush(); // the settings' own line
    const std::string before = FileText();
    std::string all = log.CacheLog();
    for (int i = 0; i < 40; ++i)
    {
        const std::string line = "line " + std::to_string(100 + i) + (i % 3 == 0 ? " with more words" : "");
        CDebug::Log(line);
        all += line + "\n";
        log.Flush();
        const std::string& copy = log.CacheLog();
        ASSERT_LE(copy.size(), 100u) << "after line " << i;
        ASSERT_TRUE(all.ends_with(copy)) << "after line " << i << ": " << copy;
        ASSERT_TRUE(copy.empty() || copy.size() == all.size() || all[all.size() - copy.size() - 1] == '\n')
            << "a cut line is kept: " << copy;
    }
    EXPECT_GE(log.CacheLog().size(), 75u - 20u) << "the trim keeps about three quarters of the cap";
    EXPECT_EQ(FileText(), before + all.substr(all.find("line 100")));
    // A single line longer than the cap is not kept in part.
    CDebug::Log(std::string(150, 'x'));
    log.Flush();
    EXPECT_EQ(log.CacheLog(), "");
    CorvaFramework::DeploymentSettings::Load((harness.PersistentDataPath() / "none").string(), "");
}

} // namespace
} // namespace CorvaTest
