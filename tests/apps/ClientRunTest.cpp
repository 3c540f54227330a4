// Runs the built corva-client as a user would and reads what it leaves behind.

#include "tests/fixtures/ClientProcess.h"
#include "tests/fixtures/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using testing::HasSubstr;
using testing::StartsWith;

using Launch = ClientProcess::Launch;

class ClientRunTest : public testing::Test
{
protected:
    // Runs the client with these arguments until it ends; answers its exit code (-1 when it did not exit
    // normally).
    int Run(const std::vector<std::string>& arguments, const Launch& launch = {})
    {
        ClientProcess client(arguments, folder.Path() / "stderr", launch);
        const int exit = client.Wait();
        m_Output = client.Seen();
        return exit;
    }
    // The debug marker keeps every log line: the launcher's set-up lowers a release run's level to errors.
    static void DebugMarker(const std::filesystem::path& dataFolder)
    {
        std::filesystem::create_directories(dataFolder);
        std::ofstream(dataFolder / "qv_dbg.cert") << "";
    }
    std::string Output() const { return m_Output; }
    std::string Errors() const { return ClientProcess::ReadFile(folder.Path() / "stderr"); }
    std::string Log() const { return ClientProcess::ReadFile(data / "log_content.log"); }

    TempFolder folder{"corva-client"};
    std::filesystem::path data = folder.Path() / "data";

private:
    std::string m_Output;
};

TEST_F(ClientRunTest, AShortRunWritesTheLogWithItsBannerAndReleasesLast)
{
    ASSERT_TRUE(std::filesystem::exists(ClientProcess::Program())) << ClientProcess::Program();
    DebugMarker(data);
    ASSERT_EQ(Run({"--frames", "5", "--data", data.string()}), 0)
        << ClientProcess::ReadFile(folder.Path() / "stderr");
    const std::string log = Log();
    EXPECT_THAT(log,
                StartsWith("\t CLIENT FRAMEWORK VERSION : 1.0.0.0\n\n"
                           "=========================SYSTEM INFORMATION START=========================\n"));
    EXPECT_THAT(log, HasSubstr("=========================SYSTEM INFORMATION END=========================\n"));
    EXPECT_THAT(log, HasSubstr(">>> StartUp\n"));
    EXPECT_THAT(log, HasSubstr(">>> Initialization\n"));
    EXPECT_THAT(log, testing::EndsWith("] : Release End\n"));
    EXPECT_THAT(Output(), HasSubstr("5 frames"));
}

// With the sample content's pictures the splash is still fading when its 9-second guard ends it.
TEST_F(ClientRunTest, TheSplashGuardEndsTheSplashAfterNineSecondsOfFrames)
{
    const std::string content = std::string(CORVA_SOURCE_DIR) + "/content";
    DebugMarker(data);
    ASSERT_EQ(Run({"--frames", "300", "--data", data.string(), "--content", content}), 0)
        << ClientProcess::ReadFile(folder.Path() / "stderr");
    const std::string log = Log();
    const auto end = log.find(">>> OnSplashEnd\n");
    ASSERT_NE(end, std::string::npos) << log;
    EXPECT_NE(log.find("CheckSplashEnd2\n", end), std::string::npos);
    EXPECT_EQ(log.find("EndAutoDestroy CallEnd"), std::string::npos);
    EXPECT_LT(end, log.find("Release End"));
}

// Without its logo the splash ends in its first frame with a warning; the guard later finds it over.
TEST_F(ClientRunTest, WithoutItsLogoTheSplashEndsAtOnce)
{
    ASSERT_EQ(Run({"--frames", "300", "--data", data.string()}), 0)
        << ClientProcess::ReadFile(folder.Path() / "stderr");
    const std::string log = Log();
    const auto warning = log.find("LauncherSplash: no SplashLogo.png to show; the splash ends");
    ASSERT_NE(warning, std::string::npos) << log;
    const auto end = log.find(">>> OnSplashEnd\n");
    EXPECT_LT(warning, end);
    EXPECT_NE(log.find(">>> EndAutoDestroy CallEnd"), std::string::npos);
    EXPECT_EQ(log.find("CheckSplashEnd2"), std::string::npos);
}

TEST_F(ClientRunTest, EachRunStartsANewLogFile)
{
    ASSERT_EQ(Run({"--frames", "2", "--data", data.string()}), 0);
    ASSERT_EQ(Run({"--frames", "2", "--data", data.string()}), 0);
    const std::string log = Log();
    EXPECT_EQ(log.find(">>> StartUp"), log.rfind(">>> StartUp"));
}

TEST_F(ClientRunTest, HelpAndBadOptions)
{
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_THAT(Output(), HasSubstr("usage: corva-client"));

    // A data folder that cannot be made, a named content folder that is not there, or a start-up that
    // fails, is one line on stderr and a failed exit; nothing claims a log file was written.
    const std::filesystem::path file = folder.Path() / "a-file";
    const std::filesystem::path logAsFolder = folder.Path() / "log-is-a-folder";
    const std::filesystem::path missing = folder.Path() / "no-content";
    struct Case
    {
        std::vector<std::string> arguments;
        int exit;
        std::string error;
    };
    const Case cases[] = {
        {{"--frames", "many"}, 2, "--frames needs a whole number"},
        {{"--frames", "0"}, 2, "--frames needs a whole number"},
        {{"--what"}, 2, "unknown or incomplete option '--what'"},
        {{"--data"}, 2, "unknown or incomplete option '--data'"},
        {{"--frames", "2", "--data", file.string()},
         1,
         "corva-client: cannot use the data folder " + file.string() + ": Not a directory\n"},
        {{"--frames", "2", "--data", (file / "below").string()},
         1,
         "corva-client: cannot use the data folder " + (file / "below").string() + ": Not a directory\n"},
        {{"--frames", "2", "--data", data.string(), "--content", missing.string()},
         1,
         "corva-client: no content folder " + missing.string() + "\n"},
        {{"--frames", "2", "--data", data.string(), "--content", file.string()},
         1,
         "corva-client: no content folder " + file.string() + "\n"},
        {{"--frames", "2", "--data", logAsFolder.string()},
         1,
         "corva-client: start-up failed: cannot create the log file " +
             (logAsFolder / "log_content.log").string() + ": Is a directory\n"},
    };
    std::ofstream(file) << "not a folder";
    std::filesystem::create_directories(logAsFolder / "log_content.log");
    for (const Case& c : cases)
    {
        const std::string shown = testing::PrintToString(c.arguments);
        EXPECT_EQ(Run(c.arguments), c.exit) << shown;
        EXPECT_THAT(Errors(), HasSubstr(c.error)) << shown;
        EXPECT_THAT(Output(), testing::Not(HasSubstr("log written"))) << shown;
        if (c.exit == 1)
        {
            EXPECT_THAT(Errors(), testing::EndsWith(c.error)) << shown << ": the reason is the last line";
            EXPECT_EQ(Errors().find("corva-client:"), Errors().rfind("corva-client:")) << shown;
        }
    }
    EXPECT_EQ(ClientProcess::ReadFile(file), "not a folder");
}

// The footprint is measured in the game; a run that ends before it says so and fails, and prints
// neither footprint line.
TEST_F(ClientRunTest, AFootprintRunThatNeverReachesTheGameFails)
{
    EXPECT_EQ(Run({"--frames", "5", "--footprint", "--data", data.string()}), 1);
    EXPECT_THAT(Errors(), testing::EndsWith("corva-client: --footprint: the client did not reach the game\n"));
    EXPECT_THAT(Output(), testing::Not(HasSubstr("in game memory:")));
    EXPECT_THAT(Output(), testing::Not(HasSubstr("in game idle frame CPU:")));
}

// With no operator list anywhere the launcher's system box says so; the player reads it, presses OK,
// and the client quits on its own long before its frame budget.
TEST_F(ClientRunTest, TheSystemBoxIsPrintedAndThePlayerAnswersItAfterAPause)
{
    std::filesystem::create_directories(data);
    {
        std::ofstream settings(data / "deployment.settings");
        for (int host = 1; host <= 4; ++host)
        {
            settings << "launcher.fallback.host" << host << " = http://127.0.0.1:9\n";
        }
    }
    const std::string content = std::string(CORVA_SOURCE_DIR) + "/content";
    ASSERT_EQ(Run({"--frames", "30000000", "--data", data.string(), "--content", content}), 0) << Errors();
    const std::string output = Output();
    const auto box = output.find("box: 所有OEM均下载失败，无法进入游戏，请重试！ (frame ");
    ASSERT_NE(box, std::string::npos) << output;
    const auto answer = output.find("box answered: SystemMessageBox (frame ", box);
    ASSERT_NE(answer, std::string::npos) << output;
    const long long shown = std::atoll(output.c_str() + output.find("(frame ", box) + 7);
    const long long answered = std::atoll(output.c_str() + output.find("(frame ", answer) + 7);
    // Two game seconds on the fixed 1/30 s step.
    EXPECT_GE(answered - shown, 60);
    EXPECT_THAT(output, testing::Not(HasSubstr("30000000 frames")));
}

// A log file on a full disk: the client runs on, says once that the file cannot be written, and its exit
// line says the log is incomplete instead of "log written to".
TEST_F(ClientRunTest, OnAFullDiskTheExitLineSaysTheLogIsIncomplete)
{
    if (!std::filesystem::exists("/dev/full"))
    {
        GTEST_SKIP() << "no /dev/full on this machine";
    }
    std::filesystem::create_directories(data);
    std::filesystem::create_symlink("/dev/full", data / "log_content.log");
    ASSERT_EQ(Run({"--frames", "5", "--data", data.string()}), 0) << Errors();
    const std::string path = (data / "log_content.log").string();
    EXPECT_THAT(Output(), HasSubstr("corva-client: 5 frames; log incomplete: "));
    EXPECT_THAT(Output(),
                HasSubstr(" bytes of its lines could not be written; the rest is in " + path + "\n"));
    EXPECT_THAT(Output(), testing::Not(HasSubstr("log written to")));
    const std::string errors = Errors();
    const std::string failure = "cannot write the log file " + path + ": No space left on device";
    EXPECT_NE(errors.find(failure), std::string::npos) << errors;
    EXPECT_EQ(errors.find(failure), errors.rfind(failure)) << "one line for the whole run";
}

// Without --data the log goes to the per-user data folder of the XDG base directories, never into the
// working folder.
TEST_F(ClientRunTest, WithoutADataFolderTheLogGoesToThePerUserDataFolder)
{
    const std::filesystem::path home = folder.Path() / "home";
    const std::filesystem::path xdg = folder.Path() / "xdg";
    const std::filesystem::path work = folder.Path() / "work";
    std::filesystem::create_directories(work);
    struct Case
    {
        std::optional<std::string> xdgDataHome;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {xdg.string(), xdg / "corva-client"},
        {std::nullopt, home / ".local" / "share" / "corva-client"},
        {"", home / ".local" / "share" / "corva-client"},
        {"relative/data", home / ".local" / "share" / "corva-client"}, // relative paths are ignored
    };
    for (const Case& c : cases)
    {
        const std::string shown = c.xdgDataHome.value_or("(unset)");
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(xdg);
        Launch launch;
        launch.environment = {{"HOME", home.string()}, {"XDG_DATA_HOME", c.xdgDataHome}};
        launch.workingFolder = work;
        DebugMarker(c.expected);
        ASSERT_EQ(Run({"--frames", "2"}, launch), 0) << shown << Errors();
        EXPECT_THAT(ClientProcess::ReadFile(c.expected / "log_content.log"), HasSubstr("] : Release End\n"))
            << shown;
        EXPECT_THAT(Output(), HasSubstr("log written to " + (c.expected / "log_content.log").string()))
            << shown;
        EXPECT_TRUE(std::filesystem::is_empty(work)) << shown;
        EXPECT_THAT(Output(), HasSubstr("launcher: Splash (frame 1)\nlauncher: Setup (frame 2)\n")) << shown;
    }
}

} // namespace
} // namespace CorvaTest
