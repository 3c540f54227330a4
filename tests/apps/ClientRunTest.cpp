// Runs the built corva-client as a user would and reads what it leaves behind.

#include "tests/fixtures/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace CorvaTest
{
namespace
{

using testing::HasSubstr;
using testing::StartsWith;

// Beside the test programs: <build>/tests/<this> and <build>/apps/client/corva-client.
std::filesystem::path ClientPath()
{
    if (const char* given = std::getenv("CORVA_CLIENT"))
    {
        return given;
    }
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path() / "apps" / "client" / "corva-client";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ClientRunTest : public testing::Test
{
protected:
    // Runs the client with these arguments; answers its exit code (-1 when it did not exit normally).
    int Run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words = {ClientPath().string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words)
        {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (folder.Path() / "stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (folder.Path() / "stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
        {
            ADD_FAILURE() << "cannot start " << argv[0];
            return -1;
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const { return ReadFile(folder.Path() / "stdout"); }
    std::string Log() const { return ReadFile(data / "log_content.log"); }

    TempFolder folder{"corva-client"};
    std::filesystem::path data = folder.Path() / "data";
};

TEST_F(ClientRunTest, AShortRunWritesTheLogWithItsBannerAndReleasesLast)
{
    ASSERT_TRUE(std::filesystem::exists(ClientPath())) << ClientPath();
    ASSERT_EQ(Run({"--frames", "5", "--data", data.string()}), 0) << ReadFile(folder.Path() / "stderr");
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

TEST_F(ClientRunTest, TheSplashGuardEndsTheSplashAfterNineSecondsOfFrames)
{
    ASSERT_EQ(Run({"--frames", "300", "--data", data.string()}), 0) << ReadFile(folder.Path() / "stderr");
    const std::string log = Log();
    const auto end = log.find(">>> OnSplashEnd\n");
    ASSERT_NE(end, std::string::npos) << log;
    EXPECT_NE(log.find("CheckSplashEnd2\n", end), std::string::npos);
    EXPECT_LT(end, log.find("Release End"));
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
    EXPECT_EQ(Run({"--frames", "many"}), 2);
    EXPECT_EQ(Run({"--frames", "0"}), 2);
    EXPECT_EQ(Run({"--what"}), 2);
    EXPECT_EQ(Run({"--data"}), 2);
}

} // namespace
} // namespace CorvaTest
