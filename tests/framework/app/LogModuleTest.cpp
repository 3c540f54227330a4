#include "framework/app/LogModule.h"
#include "framework/device/DeviceUtility.h"
#include "framework/log/CDebug.h"
#include "framework/settings/DeploymentSettings.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::DeviceUtility;
using CorvaFramework::LogFileHandle;
using CorvaFramework::LogModule;
using Platform::Engine::LogType;
using testing::EndsWith;
using testing::HasSubstr;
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

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::filesystem::path Rotated() const { return harness.PersistentDataPath() / "log_content.log.1"; }
    void Settings(const std::string& text)
    {
        std::ofstream(harness.StreamingAssetsPath() / "deployment.settings", std::ios::binary) << text;
        CorvaFramework::DeploymentSettings::Load(harness.StreamingAssetsPath().string(), "");
        std::string loadLines;
        CDebug::Save(loadLines);
    }
    void TearDown() override
    {
        LogModule::Instance().Close();
        LogFileHandle::SetWriteCallForTests(nullptr);
        CorvaFramework::DeploymentSettings::Load((harness.PersistentDataPath() / "none").string(), "");
        EngineTest::TearDown();
    }
    size_t ConsoleErrors(const std::string& text) { return harness.Logs().Count(LogType::Error, text); }
    // The current and the rotated file each within the cap, in whole lines, together the tail of `all`;
    // true when the rotated file changed since `rotatedBefore`.
    bool ExpectRotationHolds(const std::string& all, size_t cap, const std::string& rotatedBefore,
                             const std::string& where, bool wholeLines = true)
    {
        const std::string current = FileText();
        const std::string rotated = std::filesystem::exists(Rotated()) ? Read(Rotated()) : std::string();
        EXPECT_LE(current.size(), cap) << where;
        EXPECT_LE(rotated.size(), cap) << where;
        EXPECT_TRUE(all.ends_with(rotated + current)) << where;
        if (wholeLines)
        {
            EXPECT_TRUE(rotated.empty() || rotated.ends_with("\n")) << where << ": whole lines";
            EXPECT_TRUE(current.empty() || current.ends_with("\n")) << where << ": whole lines";
        }
        return rotated != rotatedBefore;
    }
    // Writes take at most `room` more bytes, then fail as a full disk does.
    static void LimitDisk(size_t& room)
    {
        LogFileHandle::SetWriteCallForTests(
            [&room](int fd, const void* data, size_t size) -> std::ptrdiff_t
            {
                if (room == 0)
                {
                    errno = ENOSPC;
                    return -1;
                }
                const size_t n = std::min(size, room);
                room -= n;
                return ::write(fd, data, n);
            });
    }
    std::string RotatedText() const
    {
        return std::filesystem::exists(Rotated()) ? Read(Rotated()) : std::string();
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

// A player named with a line feed, a fake stamp and terminal controls: in the file on disk every line
// after the header is a line the log stamped or an indented line of its own stack, and the boot
// table's version cannot add a line either.
TEST_F(LogModuleTest, ANameWithALineFeedAndAnEscapeForgesNoLineInTheFile)
{
    const std::string name = "Fox\n[Error --- 2027.01.04 - 08:00:00.000-1] : forged\r\n\x1b]0;owned\x07";
    LogModule::SetClientVersionProvider([&] { return "1.0.0\n[Error --- 2027.01.04 - 08:00:00.000-1] : v"; });
    CDebug::IsEditorUse = false;
    log.Start();
    log.SetClientVersion("ignored");
    CDebug::Log("RoleName: {0} plate {1}", std::string("7"), name);
    CDebug::LogError("点击人物：{0}, ID：{1}", name, 7);
    log.Flush();
    log.Close();
    LogModule::SetClientVersionProvider(nullptr);

    const std::string text = FileText();
    ASSERT_TRUE(text.starts_with(Header())) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::istringstream rest(text.substr(Header().size()));
    std::vector<std::string> stamped;
    for (std::string line; std::getline(rest, line);)
    {
        if (line.starts_with("\t CLIENT VERSION : "))
        {
            EXPECT_EQ(line, "\t CLIENT VERSION : 1.0.0\\n[Error --- 2027.01.04 - 08:00:00.000-1] : v");
        }
        else if (line.starts_with("["))
        {
            stamped.push_back(line);
        }
        else
        {
            EXPECT_TRUE(line.empty() || line.starts_with("  ")) << "a forged line: " << line;
        }
    }
    ASSERT_EQ(stamped.size(), 2u) << text;
    const std::string shown =
        "Fox\\n[Error --- 2027.01.04 - 08:00:00.000-1] : forged\\r\\n\\x1B]0;owned\\x07";
    EXPECT_THAT(stamped[0], StartsWith("[Log --- "));
    EXPECT_THAT(stamped[0], EndsWith("] : RoleName: 7 plate " + shown));
    EXPECT_THAT(stamped[1], StartsWith("[Error --- "));
    EXPECT_THAT(stamped[1], EndsWith("] : 点击人物：" + shown + ", ID：7"));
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

// The caller's argument is never used: the line carries the provider's version, and nothing without one
// (or with one that knows no version yet).
TEST_F(LogModuleTest, TheClientVersionLineIgnoresTheGivenVersion)
{
    const std::pair<std::function<std::string()>, std::string> cases[] = {
        {std::function<std::string()>(), ""},
        {[] { return std::string(); }, ""},
        {[] { return std::string("2018.7.30.1501"); }, "2018.7.30.1501"},
    };
    for (const auto& [provider, written] : cases)
    {
        SCOPED_TRACE(written);
        LogModule::SetClientVersionProvider(provider);
        log.Start();
        log.SetClientVersion("1.0.7.2");
        EXPECT_EQ(FileText(), Header() + "\t CLIENT VERSION : " + written + "\n");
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
}

// At the cap the file becomes "log_content.log.1" and a new one begins with the next whole line; the two
// files hold the newest text in order, each within the cap.
TEST_F(LogModuleTest, TheFileRotatesOnceAtItsCap)
{
    constexpr size_t kCap = 4096;
    struct Case
    {
        const char* what;
        size_t lineBytes;
        int linesPerFlush;
        int flushes;
    };
    const Case cases[] = {
        {"short lines, a flush each", 90, 1, 120},
        {"a flush of more than the cap", 150, 60, 4},
        {"a line longer than the whole file", 9000, 1, 4},
    };
    for (const Case& c : cases)
    {
        Settings("log.file.max.bytes = " + std::to_string(kCap) + "\nlog.line.max.bytes = 20000\n");
        std::ofstream(Rotated()) << "an older run's rotated file";
        log.Start();
        EXPECT_FALSE(std::filesystem::exists(Rotated())) << c.what << ": a new run starts without it";
        std::string all = FileText();
        int rotations = 0;
        for (int flush = 0; flush < c.flushes; ++flush)
        {
            for (int i = 0; i < c.linesPerFlush; ++i)
            {
                const std::string line = std::to_string(flush) + "/" + std::to_string(i) + " " +
                                         std::string(c.lineBytes, static_cast<char>('a' + flush % 26));
                CDebug::Log(line);
                all += line + "\n";
            }
            const std::string before = RotatedText();
            log.Flush();
            rotations += ExpectRotationHolds(all, kCap, before,
                                             std::string(c.what) + ", flush " + std::to_string(flush),
                                             c.lineBytes < kCap);
            ASSERT_FALSE(HasFailure()) << c.what;
        }
        EXPECT_GE(rotations, 2) << c.what << ": the rotated file is replaced by the next one";
        log.Close();
        EXPECT_EQ(log.Outcome(), "log written to " + LogModule::LogFilePath()) << c.what;
    }
}

// A file that already has content when it is opened again (after Save, after a failed write that
// recovered) is counted from its real size: the cap holds for it and for the files after it. A saved
// report beyond the cap rotates as a flush would.
TEST_F(LogModuleTest, TheCapHoldsForAFileReopenedWithContent)
{
    constexpr size_t kCap = 4096;
    size_t room = 1000000; // bytes the disk still takes
    LimitDisk(room);
    struct Case
    {
        const char* what;
        std::function<void()> reopen;
    };
    const Case cases[] = {
        {"after Save",
         [&]
         {
             CDebug::Log("to report " + std::string(1500, 'r'));
             log.Save();
         }},
        {"after a Save of more than the cap",
         [&]
         {
             CDebug::Log("to report " + std::string(3000, 'r'));
             log.Save();
         }},
        {"after a failed write that recovers",
         [&]
         {
             room = 700; // the line is torn part way, the rest waits
             CDebug::Log("during the outage " + std::string(1500, 'o'));
             log.Flush();
             room = 0;
             log.Flush();
             room = 1000000;
             log.Flush();
         }},
    };
    DeviceUtility::GetMACInfo(); // found once; its own log line would join the saved report
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Settings("log.file.max.bytes = " + std::to_string(kCap) + "\nlog.line.max.bytes = 20000\n");
        log.Start();
        CDebug::Log("before " + std::string(1000, 'b'));
        log.Flush();
        c.reopen();
        ASSERT_GT(FileText().size(), kCap / 2) << "the reopened file has content";
        std::string all = RotatedText() + FileText();
        ExpectRotationHolds(all, kCap, "", "reopened");
        int rotations = 0;
        for (int i = 0; i < 100; ++i)
        {
            const std::string line =
                std::to_string(i) + " " + std::string(90, static_cast<char>('a' + i % 26));
            CDebug::Log(line);
            all += line + "\n";
            const std::string before = RotatedText();
            log.Flush();
            rotations += ExpectRotationHolds(all, kCap, before, "line " + std::to_string(i));
            ASSERT_FALSE(HasFailure());
        }
        EXPECT_GE(rotations, 2);
        log.Close();
        EXPECT_EQ(log.Outcome(), "log written to " + LogModule::LogFilePath());
    }
}

// A gap after a torn line: the write stopped inside a line whose rest was then dropped with the oldest
// held lines. The mark starts its own line rather than running on from the torn one.
TEST_F(LogModuleTest, TheGapMarkStartsItsOwnLineAfterATornLine)
{
    Settings("log.cache.max.bytes = 2048\n");
    log.Start();
    log.Flush();
    const std::string before = FileText();
    size_t room = 10;
    LimitDisk(room);
    for (int i = 0; i < 100; ++i)
    {
        CDebug::Log("while full " + std::to_string(i) + std::string(40, '.'));
        log.Flush();
    }
    room = 1000000;
    CDebug::Log("after the recovery");
    log.Flush();
    const std::string file = FileText();
    EXPECT_THAT(file, StartsWith(before + std::string("while full 0").substr(0, 10) + "\n[the log lost " +
                                 std::to_string(log.LostBytes()) + " bytes of lines here"));
    EXPECT_THAT(file, EndsWith("while full 99" + std::string(40, '.') + "\nafter the recovery\n"));
}

// A full disk: the writes go to /dev/full, then the file comes back. One console line tells of the
// failure; the newest lines wait in memory within the cache cap and are written once the file takes
// them; the exit tells whether lines were lost.
TEST_F(LogModuleTest, AFullDiskKeepsTheNewestLinesAndWritesThemOnceItCan)
{
    if (!std::filesystem::exists("/dev/full"))
    {
        GTEST_SKIP() << "no /dev/full on this machine";
    }
    struct Case
    {
        const char* what;
        int linesWhileFull;
        bool complete;
    };
    const Case cases[] = {
        {"a short outage loses nothing", 3, true},
        {"a long one loses the oldest lines", 200, false},
    };
    for (const Case& c : cases)
    {
        Settings("log.cache.max.bytes = 2048\n");
        std::filesystem::remove(Path());
        std::filesystem::create_symlink("/dev/full", Path());
        harness.Logs().Clear();
        log.Start();
        EXPECT_TRUE(log.IsOpen()) << c.what;
        std::string held;
        for (int i = 0; i < c.linesWhileFull; ++i)
        {
            const std::string line = "while full " + std::to_string(i) + std::string(40, '.');
            CDebug::Log(line);
            held += line + "\n";
            log.Flush();
        }
        EXPECT_EQ(ConsoleErrors("cannot write the log file " + LogModule::LogFilePath() +
                                ": No space left on device"),
                  1u)
            << c.what << ": " << harness.Logs().Text();
        EXPECT_EQ(harness.Logs().Count(LogType::Error), 1u) << c.what << ": one line for the whole outage";

        // Space comes back: the next flush opens a file at the path again.
        std::filesystem::remove(Path());
        CDebug::Log("after the recovery");
        log.Flush();
        const std::string file = FileText();
        EXPECT_THAT(file, EndsWith("while full " + std::to_string(c.linesWhileFull - 1) +
                                   std::string(40, '.') + "\nafter the recovery\n"))
            << c.what;
        EXPECT_EQ(harness.Logs().Count(LogType::Log,
                                       "the log file " + LogModule::LogFilePath() + " is written again"),
                  1u)
            << c.what;
        CDebug::Log("later");
        log.Close();
        EXPECT_THAT(FileText(), EndsWith("after the recovery\nlater\n")) << c.what;
        if (c.complete)
        {
            EXPECT_EQ(file, Header() + held + "after the recovery\n") << c.what;
            EXPECT_EQ(log.Outcome(), "log written to " + LogModule::LogFilePath()) << c.what;
            continue;
        }
        EXPECT_LE(file.size(), 2048u + 100u) << c.what << ": no more than the cap was kept";
        EXPECT_THAT(file,
                    StartsWith("[the log lost " + std::to_string(log.LostBytes()) + " bytes of lines here"))
            << c.what;
        EXPECT_GT(log.LostBytes(), held.size() - 2048) << c.what;
        EXPECT_EQ(log.Outcome(), "log incomplete: " + std::to_string(log.LostBytes()) +
                                     " bytes of its lines could not be written; the rest is in " +
                                     LogModule::LogFilePath())
            << c.what;
    }
}

// A write that stops part way (the disk filled during it) goes on from the first unwritten byte: the file
// ends up with every line once, none torn or doubled. Lines still held at exit count as lost.
TEST_F(LogModuleTest, AWriteThatStopsPartWayGoesOnWhereItStopped)
{
    log.Start();
    log.Flush();
    size_t room = 10; // bytes the disk still takes
    LimitDisk(room);
    const std::string before = FileText();
    std::string expected = before;
    for (const char* line : {"first line of the outage", "second", "third"})
    {
        CDebug::Log(line);
        expected += std::string(line) + "\n";
        log.Flush();
    }
    EXPECT_EQ(FileText(), expected.substr(0, before.size() + 10)) << "only what the disk took";
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "No space left on device"), 1u);
    room = 1000000;
    log.Flush(); // nothing new: the held lines are retried anyway
    EXPECT_EQ(FileText(), expected);
    EXPECT_EQ(log.LostBytes(), 0u);

    room = 0;
    CDebug::Log("never written");
    log.Close();
    EXPECT_EQ(FileText(), expected);
    EXPECT_EQ(log.LostBytes(), std::string("never written\n").size());
    EXPECT_THAT(log.Outcome(), StartsWith("log incomplete: 14 bytes"));
}

TEST_F(LogModuleTest, AFileThatCannotBeCreatedGivesTheSystemsReason)
{
    std::filesystem::create_directories(Path());
    try
    {
        log.Start();
        FAIL() << "started";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(std::string(error.what()),
                  "cannot create the log file " + LogModule::LogFilePath() + ": Is a directory");
    }
    EXPECT_EQ(log.StartFailure(),
              "cannot create the log file " + LogModule::LogFilePath() + ": Is a directory");
    EXPECT_FALSE(log.IsOpen());
}

// The caps come from the settings; a value too small to use is refused with a warning.
TEST_F(LogModuleTest, TheLogsCapsComeFromTheSettings)
{
    struct Case
    {
        std::string settings;
        size_t lineCap;
        std::string warning;
    };
    const Case cases[] = {
        {"", CDebug::DefaultLineMaxBytes, ""},
        {"log.line.max.bytes = 1000\n", 1000, ""},
        {"log.line.max.bytes = 12\n", CDebug::DefaultLineMaxBytes,
         "deployment.settings: log.line.max.bytes is below 256; 16384 is used"},
        {"log.file.max.bytes = 100\n", CDebug::DefaultLineMaxBytes,
         "deployment.settings: log.file.max.bytes is below 4096; 16777216 is used"},
        {"log.cache.max.bytes = 0\n", CDebug::DefaultLineMaxBytes,
         "deployment.settings: log.cache.max.bytes is below 1; 1048576 is used"},
    };
    for (const Case& c : cases)
    {
        Settings(c.settings);
        lines.Clear();
        log.Start();
        EXPECT_EQ(CDebug::LineMaxBytes(), c.lineCap) << c.settings;
        if (!c.warning.empty())
        {
            EXPECT_TRUE(lines.Contains(c.warning)) << c.settings;
        }
        log.Close();
    }
}

} // namespace
} // namespace CorvaTest
