// A server that repeats a valid arrange answer (3:184, ten bytes a frame) to a client in game: the item
// manager's dump of its bags is a developer's aid at the test level, so in production the flood adds
// no log text; in the test state every answer adds one line within the line cap; either way the log
// file stays within its cap and its one rotated file.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "framework/app/LogModule.h"
#include "framework/log/CDebug.h"
#include "tests/game/item/ItemServerTestSupport.h"

#include <gtest/gtest.h>

namespace ItemServerTest
{
namespace
{

using namespace std::chrono_literals;
using CorvaFramework::CDebug;
using CorvaFramework::LogModule;

constexpr size_t kFileCap = 65536;
constexpr size_t kLineCap = 2048;
constexpr const char* kDump = "CorvaGame.ItemDataManager：container_type_bag:";
constexpr const char* kMarker = "CorvaGame.ItemDataManager：ItemApplyRecv";

std::string Read(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

size_t Size(const std::filesystem::path& path)
{
    std::error_code missing;
    const auto size = std::filesystem::file_size(path, missing);
    return missing ? 0 : static_cast<size_t>(size);
}

class ItemArrangeFloodTest : public ItemServerFixture
{
protected:
    void SetUp() override
    {
        ItemServerFixture::SetUp();
        for (uint16_t site = 0; site < 60; ++site)
        {
            Arrive(7000 + site, Potion, container_type::container_type_bag, site);
        }
        ASSERT_GT(Items().ToString().size(), 4 * kLineCap) << "a dump that the line cap must cut";
        settings = std::make_unique<NetModuleTest::SettingsFile>(
            "log.file.max.bytes = " + std::to_string(kFileCap) +
            "\nlog.line.max.bytes = " + std::to_string(kLineCap) + "\n");
        LogModule::Instance().Start();
        LogModule::Instance().Flush();
    }
    void TearDown() override
    {
        if (flood.joinable())
        {
            flood.join();
        }
        LogModule::Instance().Close();
        LogModule::ResetInstanceForTests();
        ItemServerFixture::TearDown();
    }

    std::filesystem::path File() const { return LogModule::LogFilePath(); }
    std::filesystem::path Rotated() const { return LogModule::RotatedFilePath(); }

    // The server writes `count` arrange answers as fast as the client takes them, then an apply answer
    // whose line marks the end; frames run (each with the log's flush) until that line, and every frame
    // the log's files are checked against their cap.
    void Flood(size_t count)
    {
        const CorvaTest::WireFrame arrange{3, ItemArrange::protocolid,
                                           NetManagerSupport::Body(*ItemArrange::Create())};
        ASSERT_EQ(arrange.Encode().size(), 10u) << "ten bytes on the wire";
        // Both frames are built here: message objects come from the main thread's pool.
        const CorvaTest::WireFrame apply{3, ItemApply::protocolid,
                                         NetManagerSupport::Body(*ItemApply::Create())};
        flood = std::thread(
            [this, arrange, apply, count]
            {
                server.SendFlood(arrange, count);
                server.SendFrame(apply);
            });
        const size_t most = count / CorvaFramework::NetBudget() + 200;
        for (frames = 0; !log.Contains(kMarker); ++frames)
        {
            ASSERT_LT(frames, most) << "the flood did not end";
            ASSERT_TRUE(Net()->IsConnected());
            if (Net()->RecvPackageQueueCount() == 0)
            {
                ASSERT_TRUE(Net()->WaitForRecvPackages(1, 10s)) << "nothing arrived within 10 s";
            }
            // Frames without game time, so that nothing but the flood goes on.
            const double delta = harness.Clock().FrameDelta();
            harness.Clock().SetFrameDelta(0);
            Step();
            harness.Clock().SetFrameDelta(delta);
            LogModule::Instance().Flush();
            ASSERT_LE(Size(File()), kFileCap) << "frame " << frames;
            ASSERT_LE(Size(Rotated()), kFileCap) << "frame " << frames;
        }
        LogModule::Instance().Flush();
    }

    std::unique_ptr<NetModuleTest::SettingsFile> settings;
    std::thread flood;
    size_t frames = 0;
};

TEST_F(ItemArrangeFloodTest, InProductionAFloodOfArrangeAnswersWritesNoDump)
{
    CDebug::IsTestState = false;
    const size_t before = Size(File());
    Flood(20000);
    EXPECT_EQ(log.Count(kDump), 0u);
    EXPECT_FALSE(std::filesystem::exists(Rotated())) << "the flood never filled a file";
    EXPECT_LT(Size(File()) - before, 4096u) << "20,000 answers add a few lines at most";
    EXPECT_EQ(Read(File()).find(kDump), std::string::npos);
}

TEST_F(ItemArrangeFloodTest, InTheTestStateEachAnswerAddsOneLineWithinTheLineCap)
{
    CDebug::IsTestState = true;
    CDebug::IsEditorUse = false; // stamped lines, as the file has them
    constexpr size_t kFlood = 2000;
    Flood(kFlood);
    EXPECT_EQ(log.Count(kDump), kFlood);
    for (const auto& line : log.Lines())
    {
        if (line.text.find(kDump) != std::string::npos)
        {
            ASSERT_LE(line.text.size(), kLineCap);
            ASSERT_TRUE(line.text.ends_with(" more bytes]")) << line.text.substr(line.text.size() - 80);
        }
    }
    // The newest lines are in the two files, each within the cap, every dump line cut to the line cap.
    const std::string files = Read(Rotated()) + Read(File());
    EXPECT_GT(files.size(), kFileCap) << "the flood rotated the file";
    size_t dumps = 0;
    for (size_t at = files.find(kDump); at != std::string::npos; at = files.find(kDump, at + 1))
    {
        const size_t start = files.rfind('\n', at) + 1;
        const size_t end = files.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        ASSERT_LE(end - start, kLineCap);
        ++dumps;
    }
    EXPECT_GE(dumps, kFileCap / kLineCap - 2) << "the files hold the newest lines";
    EXPECT_LE(dumps, 2 * kFileCap / (kLineCap / 2));
}

} // namespace
} // namespace ItemServerTest
