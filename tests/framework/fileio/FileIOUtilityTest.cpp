#include "framework/fileio/FileIOUtility.h"

#include "framework/settings/DeploymentSettings.h"

#include "framework/log/CDebug.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/config/TableFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

std::string Text(const CorvaTest::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
using namespace CorvaFramework;
namespace fs = std::filesystem;

struct Answer
{
    std::string path;
    std::optional<std::string> text;
    std::string error;
    std::thread::id thread;
};

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

class FileIOUtilityTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override { fs::create_directories(harness.PersistentDataPath()); }

    std::string Persistent(const std::string& name) const
    {
        return (harness.PersistentDataPath() / name).string();
    }
    std::string Streaming(const std::string& name) const
    {
        return (harness.StreamingAssetsPath() / name).string();
    }

    OnLoadDataCall Record()
    {
        return [this](const std::string& path, const LoadedFileBytes& datas, const std::string& error)
        {
            answers.push_back(
                {path,
                 datas ? std::optional<std::string>(std::string(datas->begin(), datas->end())) : std::nullopt,
                 error, std::this_thread::get_id()});
        };
    }
    OnLoadDataCallUnSafe RecordUnSafe()
    {
        return [this](const std::string& path, NativeBytes bytes, int32_t size,
                      const std::string& error)
        {
            answers.push_back(
                {path,
                 bytes ? std::optional<std::string>(std::string(reinterpret_cast<char*>(bytes.get()), size))
                       : std::nullopt,
                 error, std::this_thread::get_id()});
        };
    }

    CorvaTest::CDebugCapture log;
    std::vector<Answer> answers;
};

TEST_F(FileIOUtilityTest, MissingFileIsAnsweredInsideTheCall)
{
    const std::string missing = Persistent("none.bin");
    FileIOUtility::Read(missing, Record());
    FileIOUtility::Read(missing, nullptr, false, std::nullopt, std::nullopt, RecordUnSafe());
    FileIOUtility::Read("", Record());
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].path, missing);
    EXPECT_FALSE(answers[0].text);
    EXPECT_EQ(answers[0].error, "File not found");
    EXPECT_FALSE(answers[1].text);
    EXPECT_EQ(answers[1].error, "File not found");
    EXPECT_TRUE(log.Contains("Read " + missing + " file not found"));
    EXPECT_EQ(FileIOUtility::Current(), nullptr); // nothing was queued, nothing created
}

TEST_F(FileIOUtilityTest, ReadsOnTheMainThreadInRequestOrder)
{
    CorvaTest::WriteFile(Persistent("a.txt"), "alpha");
    CorvaTest::WriteFile(Streaming("Config/b.txt"), "packaged");
    CorvaTest::WriteFile(Persistent("c.bin"),
                         CorvaTest::AesEncrypt(CorvaTest::ToBytes("secret"), FileIOUtility::DefaultKey(),
                                               FileIOUtility::DefaultIV()));
    CorvaTest::WriteFile(
        Persistent("d.bin"),
        CorvaTest::AesEncrypt(CorvaTest::ToBytes("other"), "another key", FileIOUtility::DefaultIV()));

    FileIOUtility::Read(Persistent("a.txt"), Record());
    FileIOUtility::Read(Streaming("Config/b.txt"), Record());
    FileIOUtility::Read(Persistent("c.bin"), Record(), true);
    FileIOUtility::Read(Persistent("d.bin"), Record(), true);
    FileIOUtility::Read(Persistent("c.bin"), nullptr, true, FileIOUtility::DefaultKey(),
                        FileIOUtility::DefaultIV(), RecordUnSafe());
    FileIOUtility::Read(Persistent("d.bin"), nullptr, true, FileIOUtility::DefaultKey(),
                        FileIOUtility::DefaultIV(), RecordUnSafe());
    ASSERT_NE(FileIOUtility::Current(), nullptr);
    EXPECT_EQ(FileIOUtility::Current()->GetSceneObject().Name(), "FileIOUtility");
    EXPECT_TRUE(answers.empty());

    Step();
    struct Expected
    {
        std::string path;
        std::optional<std::string> text;
        std::string error;
    };
    const std::vector<Expected> expected = {
        {Persistent("a.txt"), "alpha", ""},  {Streaming("Config/b.txt"), "packaged", ""},
        {Persistent("c.bin"), "secret", ""}, {Persistent("d.bin"), std::nullopt, "Failed to read file."},
        {Persistent("c.bin"), "secret", ""}, {Persistent("d.bin"), std::nullopt, "Failed to read file."},
    };
    ASSERT_EQ(answers.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(answers[i].path, expected[i].path) << i;
        EXPECT_EQ(answers[i].text, expected[i].text) << i;
        EXPECT_EQ(answers[i].error, expected[i].error) << i;
        EXPECT_EQ(answers[i].thread, std::this_thread::get_id()) << i;
    }
    EXPECT_TRUE(log.Contains("decryptByAES error"));
}

TEST_F(FileIOUtilityTest, AFileOverTheReadCapIsOneErrorLineAndAFailedRead)
{
    CorvaTest::WriteFile(Streaming("deployment.settings"), "file.read.max.bytes = 4\n");
    DeploymentSettings::Load(harness.StreamingAssetsPath().string(), "");
    CorvaTest::WriteFile(Persistent("small.txt"), "four");
    CorvaTest::WriteFile(Persistent("large.txt"), "fives");
    FileIOUtility::Read(Persistent("small.txt"), Record());
    FileIOUtility::Read(Persistent("large.txt"), Record());
    Step();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].text, "four");
    EXPECT_FALSE(answers[1].text);
    EXPECT_EQ(answers[1].error, FileIOUtility::ReadError);
    const std::string line = "read file " + Persistent("large.txt") + " error " + Persistent("large.txt") +
                             " is 5 bytes, more than the file.read.max.bytes limit of 4 bytes";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{line});
}

TEST_F(FileIOUtilityTest, ReadRequestedFromACallbackIsServedNextFrame)
{
    CorvaTest::WriteFile(Persistent("a.txt"), "a");
    CorvaTest::WriteFile(Persistent("b.txt"), "b");
    FileIOUtility::Read(
        Persistent("a.txt"),
        [this](const std::string& path, const LoadedFileBytes& datas, const std::string& error)
        {
            Record()(path, datas, error);
            FileIOUtility::Read(Persistent("b.txt"), Record());
        });
    Step();
    ASSERT_EQ(answers.size(), 1u);
    Step();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].text, "b");
}

TEST_F(FileIOUtilityTest, ThreadReadsAreHandedBackOnePerFrame)
{
    FileIOUtility::SetIsReadThread(true);
    CorvaTest::WriteFile(Persistent("a.txt"), "a");
    CorvaTest::WriteFile(Persistent("b.txt"), "b");
    FileIOUtility::Read(Persistent("a.txt"), Record());
    FileIOUtility::Read(Persistent("b.txt"), Record());
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }, 1000000));
    EXPECT_EQ(answers[0].text, "a");
    EXPECT_EQ(answers[1].text, "b");
    for (const Answer& answer : answers)
    {
        EXPECT_EQ(answer.thread, std::this_thread::get_id());
    }
    FileIOUtility::Current()->CloseThread();
}

TEST_F(FileIOUtilityTest, WritesReplaceWholeFilesThroughATemporaryName)
{
    std::vector<std::string> written;
    const std::string target = Persistent("out.bin");
    CorvaTest::WriteFile(target, "a much longer old content");
    FileIOUtility::Write(target, Bytes("new"), [&](const std::string& path) { written.push_back(path); });
    fs::create_directories(harness.PersistentDataPath() / "sub");
    // The callback gets the path as the caller gave it, not the confined one written.
    FileIOUtility::Write("sub/./rel.bin", Bytes("relative"),
                         [&](const std::string& path) { written.push_back(path); });
    ASSERT_TRUE(RunUntil([&] { return written.size() == 2; }, 1000000));
    EXPECT_EQ(written, (std::vector<std::string>{target, "sub/./rel.bin"}));
    EXPECT_EQ(Text(CorvaTest::ReadFile(target)), "new");
    EXPECT_EQ(Text(CorvaTest::ReadFile(Persistent("sub/rel.bin"))), "relative");
    for (const auto& entry : fs::recursive_directory_iterator(harness.PersistentDataPath()))
    {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

TEST_F(FileIOUtilityTest, WritesOutsideThePersistentFolderAreRefused)
{
    const fs::path outside = harness.PersistentDataPath().parent_path() / "outside.bin";
    const std::vector<std::string> refused = {
        "../outside.bin",
        outside.string(),
        Persistent("sub/../../outside.bin"),
        "/etc/corva-test.bin",
        harness.PersistentDataPath().string(),
        std::string("a\0b", 3),
    };
    for (const std::string& path : refused)
    {
        log.Clear();
        FileIOUtility::Write(path, Bytes("x"), [](const std::string&) { FAIL() << "called back"; });
        EXPECT_TRUE(log.Contains("refused: outside the persistent data folder")) << path;
    }
    EXPECT_EQ(FileIOUtility::PersistentWritePath(Persistent("a/../b.bin")), Persistent("b.bin"));
    EXPECT_EQ(FileIOUtility::PersistentWritePath("x/y.bin"), Persistent("x/y.bin"));
    Step(3);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists("/etc/corva-test.bin"));
}

TEST_F(FileIOUtilityTest, FailedWriteLogsAndTheNextOneIsServed)
{
    std::vector<std::string> written;
    FileIOUtility::Write(Persistent("missing/dir/x.bin"), Bytes("x"),
                         [&](const std::string& path) { written.push_back(path); });
    FileIOUtility::Write(Persistent("ok.bin"), Bytes("ok"),
                         [&](const std::string& path) { written.push_back(path); });
    FileIOUtility::Write("", Bytes("x"), [&](const std::string& path) { written.push_back(path); });
    FileIOUtility::Write(Persistent("none.bin"), std::nullopt,
                         [&](const std::string& path) { written.push_back(path); });
    ASSERT_TRUE(RunUntil([&] { return !written.empty(); }, 1000000));
    EXPECT_EQ(written, (std::vector<std::string>{Persistent("ok.bin")}));
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_FALSE(fs::exists(Persistent("none.bin")));
}

TEST_F(FileIOUtilityTest, WriteCallbacksComeOnePerFrameInRequestOrder)
{
    FileIOUtility::SetIsWriteThread(false);
    std::vector<std::string> written;
    for (int i = 0; i < 10; ++i)
    {
        FileIOUtility::Write(Persistent("f" + std::to_string(i)), Bytes("x"),
                             [&](const std::string& path) { written.push_back(path); });
    }
    FileIOUtility::Write(Persistent("silent"), Bytes("x"), nullptr);
    for (int frame = 1; frame <= 10; ++frame)
    {
        Step();
        ASSERT_EQ(written.size(), static_cast<size_t>(frame));
        EXPECT_EQ(written.back(), Persistent("f" + std::to_string(frame - 1)));
    }
    Step(2);
    EXPECT_EQ(written.size(), 10u);
    EXPECT_TRUE(fs::exists(Persistent("silent")));
}

TEST_F(FileIOUtilityTest, CloseAndQuitStopEverything)
{
    CDebug::IsTestState = true;
    FileIOService service;
    service.CloseCurrentThread(); // no instance: nothing
    EXPECT_FALSE(log.Contains("关闭文件读写线程"));

    FileIOUtility::SetIsReadThread(true);
    FileIOUtility::Initialize();
    FileIOUtility* current = FileIOUtility::Current();
    ASSERT_NE(current, nullptr);
    log.Clear();
    service.CloseCurrentThread();
    current->CloseThread();
    size_t closes = 0;
    for (const std::string& line : log.Texts())
    {
        closes += line.find("关闭文件读写线程") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(closes, 2u);

    // Closed: requests are still accepted but nobody serves them, before or after quit.
    CorvaTest::WriteFile(Persistent("a.txt"), "a");
    FileIOUtility::Read(Persistent("a.txt"), Record());
    FileIOUtility::Write(Persistent("w.bin"), Bytes("w"),
                         [&](const std::string&) { FAIL() << "called back"; });
    Step(3);
    harness.Engine().Shutdown();
    EXPECT_EQ(FileIOUtility::Current(), nullptr);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(fs::exists(Persistent("w.bin")));
}

TEST_F(FileIOUtilityTest, QuitDropsPendingResults)
{
    FileIOUtility::SetIsReadThread(true);
    CorvaTest::WriteFile(Persistent("a.txt"), "a");
    FileIOUtility::Read(Persistent("a.txt"), Record());
    FileIOUtility::Write(Persistent("w.bin"), Bytes("w"),
                         [&](const std::string&) { FAIL() << "called back"; });
    harness.Engine().Shutdown();
    EXPECT_EQ(FileIOUtility::Current(), nullptr);
    EXPECT_TRUE(answers.empty());
}

} // namespace
