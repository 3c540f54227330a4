// The native-library hot update end to end against the loopback peer: the version list and packages
// of tests/fixtures/update/native, the install into a real native folder, the restart through the
// Android activity, and every hostile package installing nothing: a failed update removes the
// native folder, so the next start runs the packaged pair.

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/download/DownloadModule.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "game/app/GameDataManager.h"
#include "platform/engine/Application.h"
#include "platform/testkit/UiDriver.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/update/NativeUpdateFixture.h"
#include "update/UpdateServices.h"
#include "update/flow/UpdateHost.h"
#include "update/native/SoDownload.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::SoDownload;
using NativeUpdateTest::ReadText;
using NativeUpdateTest::WriteText;
using Platform::Testkit::UiDriver;

constexpr const char* OK = "SystemMessageBox/Back/OK";
constexpr const char* NO = "SystemMessageBox/Back/NO";
constexpr const char* Restarting = "更新成功，游戏将会重启";
constexpr const char* Failed = "更新下载失败。服务器繁忙，是否重新下载？";

const std::filesystem::path kFixtures =
    std::filesystem::path(CORVA_SOURCE_DIR) / "tests/fixtures/update/native";

class RecordingHost final : public CorvaGame::IUpdateHost
{
public:
    bool CallFunction(const std::string& name, const Args& args) override
    {
        calls.push_back(name + (args.empty() ? "" : " " + args.front().ToString()));
        return true;
    }
    void ReRequireScript(const std::string&, std::function<void()> done, bool) override { done(); }
    void CloseWnd(const std::string&) override {}
    void ClearResInMemory() override {}
    void ReLoadGUIDataPool() override {}

    std::vector<std::string> calls;
};

class SoDownloadTest : public NativeUpdateTest::DeviceTest
{
protected:
    void SetUp() override
    {
        NativeUpdateTest::DeviceTest::SetUp();
        CorvaGame::IUpdateHost::Install(m_Host);
        CorvaFramework::DownloadModule::StartUp();
    }
    void TearDown() override
    {
        CorvaFramework::DownloadModule::End();
        CorvaGame::IUpdateHost::Install(nullptr);
        NativeUpdateTest::DeviceTest::TearDown();
    }
    // Serves a fixture folder under its own name, with the peer's address put into its list, and
    // points the boot entry's version-list address at it.
    void Serve(const std::string& name)
    {
        for (const auto& entry : std::filesystem::directory_iterator(kFixtures / name))
        {
            const std::string bytes =
                entry.path().filename() == "SoVersion.xml" ? ListText(name) : ReadText(entry.path());
            m_Served.Put(name + "/" + entry.path().filename().string(),
                         std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
        BootConfigDataPool::Instance().GetBoot(-1, true)->SoUrl =
            m_Served.Https() + "missing/;" + m_Served.Https() + name + "/";
    }
    // The fixture's version list as served.
    std::string ListText(const std::string& name) const
    {
        std::string text = ReadText(kFixtures / name / "SoVersion.xml");
        for (size_t at = text.find("@BASE@"); at != std::string::npos; at = text.find("@BASE@"))
        {
            text.replace(at, 6, m_Served.Https());
        }
        return text;
    }
    // Drives frames until a message box shows or the hot update has ended; the box's text.
    std::string RunToBox()
    {
        DriveUntil([] { return !BoxText().empty() || !SoDownload::Instance().IsRun(); });
        return BoxText();
    }
    void OldFiles()
    {
        WriteText(Native() / "libgame.so", "native game-code library, build 1\n");
        WriteText(Native() / "global-metadata.dat", "game-code metadata, build 1\n");
    }
    // The library the fixture packages carry.
    static std::string NewLibrary()
    {
        std::string library;
        for (int i = 0; i < 64; ++i)
        {
            library += "native game-code library, build 2\n";
        }
        return library;
    }
    // Drives frames, waiting on the download threads' hand-overs, until `done` holds.
    bool DriveUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 2000 && !done(); ++frame)
        {
            const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
            Step();
            if (!done() && CorvaFramework::MainThreadHandOver::Count() == seen)
            {
                CorvaFramework::MainThreadHandOver::WaitBeyond(seen, std::chrono::minutes(1));
            }
        }
        return done();
    }
    // Fetches of a served file (over https each is one whole request, without a length query).
    size_t Requests(const std::string& file)
    {
        size_t count = 0;
        for (const std::string& line : m_Served.Peer().RequestLog())
        {
            count += line.find("GET /" + file) == 0 ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<RecordingHost> m_Host = std::make_shared<RecordingHost>();
    DownloadTest::Settings m_Settings{DownloadTest::TrustPeer()};
    DownloadTest::Served m_Served;
};

TEST_F(SoDownloadTest, ThroughTheServiceTheListAndBothPackagesAreInstalledThenTheClientRestarts)
{
    CorvaGame::RegisterUpdateServices();
    Serve("good");
    OldFiles();
    int ends = 0;
    CorvaFramework::AppServices::UpdateManager().Start([&] { ++ends; });
    // A second start while the hot update runs is dropped with its end call.
    SoDownload::Instance().Start([&] { ends += 100; });
    ASSERT_EQ(RunToBox(), Restarting);

    EXPECT_EQ(ReadText(Native() / "libgame.so"), NewLibrary());
    EXPECT_EQ(ReadText(Native() / "global-metadata.dat").substr(0, 28), "game-code metadata, build 2\n");
    // Nothing but the two installed files is left: no temporary folder, package or marker.
    EXPECT_EQ(FilesOnDevice(), (std::set<std::string>{"jniLibs/libgame.so", "jniLibs/global-metadata.dat"}));
    EXPECT_EQ(Requests("good/SoVersion.xml"), 1u);
    EXPECT_EQ(Requests("good/arm.zip"), 1u);
    EXPECT_EQ(Requests("good/metadata.zip"), 1u);
    const auto tip = std::find(m_Host->calls.begin(), m_Host->calls.end(),
                               "UpdateUI.OnTaskTipChange 正在根据差异列表下载文件");
    ASSERT_NE(tip, m_Host->calls.end());
    ASSERT_NE(tip + 1, m_Host->calls.end());
    EXPECT_EQ(*(tip + 1), "UpdateUI.OnStateTipChange 更新阶段：更新库文件");
    // The packages' progress goes to the update window under their display names: the list's own report,
    // made before the window opened, was shown nowhere, so the first package's 100 is a new value.
    EXPECT_NE(std::find(m_Host->calls.begin(), m_Host->calls.end(), "UpdateUI.OnTaskValueChange 99"),
              m_Host->calls.end());
    EXPECT_FALSE(Restarted());

    UiDriver::Click(NO);
    Step();
    EXPECT_TRUE(Restarted()) << "either answer restarts";
    EXPECT_EQ(ends, 0) << "the pass does not start before the restart";
    EXPECT_TRUE(SoDownload::Instance().IsRun());
    EXPECT_FALSE(m_Log.Contains("is refused"));
}

TEST_F(SoDownloadTest, OnlyTheMetadataPackageIsFetchedWhenTheLibraryIsCurrent)
{
    Serve("good");
    OldFiles();
    WriteText(Native() / "libgame.so", NewLibrary());
    SoDownload::Instance().Start([] {});
    ASSERT_EQ(RunToBox(), Restarting);
    const std::vector<SoDownload::DownLoadTask> tasks = SoDownload::Instance().Tasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].id, 2);
    EXPECT_TRUE(tasks[0].isDone);
    EXPECT_EQ(tasks[1].id, 3);
    EXPECT_EQ(tasks[1].filesInZip, std::vector<std::string>{(Native() / "global-metadata.dat").string()});
    EXPECT_TRUE(m_Log.Contains("不需要更新"));
    EXPECT_EQ(Requests("arm.zip"), 0u);
    EXPECT_EQ(Requests("good/metadata.zip"), 1u);
    UiDriver::Click(OK);
    Step();
    EXPECT_TRUE(Restarted());
}

TEST_F(SoDownloadTest, CurrentFilesEndAtOnceAndThePackagesOwnDigestOnlyAsksForTheRestart)
{
    Serve("good");
    // A list already read skips the version-list fetch.
    const std::string list = ListText("good");
    ASSERT_EQ(SoVersionDataPool::Instance().FromXml(list, false), CorvaFramework::LoadResult::Success());
    const std::string librarySign = SoVersionDataPool::Instance().Get("arm")->data.front()->Sign;
    const std::string metadataSign = SoVersionDataPool::Instance().Get("global_metadata")->data.front()->Sign;
    BootConfigDataPool::Instance().GetBoot(-1, true)->NetVerificationCodes = {
        "armlibgame.so#" + librarySign, "armglobal-metadata.dat#" + metadataSign};
    int ends = 0;
    SoDownload::Instance().Start([&] { ++ends; });
    EXPECT_EQ(ends, 1) << "the packaged copies pass, nothing outside to remove";
    EXPECT_FALSE(SoDownload::Instance().IsRun());

    OldFiles();
    SoDownload::Instance().Start([&] { ++ends; });
    Step();
    EXPECT_EQ(BoxText(), Restarting);
    EXPECT_FALSE(std::filesystem::exists(Native() / "libgame.so"))
        << "the outside copy gave way to the packaged one";
    UiDriver::Click(OK);
    Step();
    EXPECT_TRUE(Restarted());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(m_Served.Peer().RequestLog().empty());
}

TEST_F(SoDownloadTest, ATestServerInstallsTheTestPackagesByTheirOwnList)
{
    Serve("good");
    OldFiles();
    ASSERT_EQ(SoVersionDataPool::Instance().FromXml(ListText("good"), false),
              CorvaFramework::LoadResult::Success());
    SoVersionDataPool& pool = SoVersionDataPool::Instance();
    // The test row carries the published package; the production row points nowhere and lists
    // another digest, so only the test row can install and prove it.
    auto test = std::make_shared<SoVersion>(*pool.Get("arm"));
    test->ID = "test_arm";
    test->Url = m_Served.Https() + "good/";
    pool.Add(test->ID, test);
    auto production = pool.Get("arm");
    production->Url = m_Served.Https() + "missing/";
    auto other = std::make_shared<SoData>(*production->data.front());
    other->Sign = "00000000000000000000000000000000";
    production->data = {other};
    auto group = std::make_shared<ServerList>();
    group->GroupID = 7;
    auto server = std::make_shared<ServerData>();
    server->ServerName = "test realm";
    server->TestMode = true;
    group->ServerInfo.push_back(server);
    ServerListDataPool::Instance().Add(7, group);
    CorvaGame::GameDataManager::Instance().GroupID = 7;
    CorvaGame::GameDataManager::Instance().ServerName = "test realm";

    SoDownload::Instance().Start([] {});
    ASSERT_EQ(RunToBox(), Restarting);
    EXPECT_TRUE(m_Log.Contains("服务器 test realm，True"));
    EXPECT_EQ(ReadText(Native() / "libgame.so"), NewLibrary());
    EXPECT_EQ(Requests("missing/arm.zip"), 0u);
    EXPECT_EQ(FilesOnDevice(), (std::set<std::string>{"jniLibs/libgame.so", "jniLibs/global-metadata.dat"}));
}

struct HostileCase
{
    const char* folder;
    const char* reason; // a part of the logged refusal
};

class SoDownloadHostileTest : public SoDownloadTest, public testing::WithParamInterface<HostileCase>
{
};

TEST_P(SoDownloadHostileTest, NothingIsInstalledAndTheNativeFolderIsRemoved)
{
    const HostileCase& c = GetParam();
    Serve(c.folder);
    OldFiles();
    int ends = 0;
    SoDownload::Instance().Start([&] { ++ends; });
    ASSERT_EQ(RunToBox(), Failed);
    EXPECT_TRUE(m_Log.Contains(c.reason)) << c.folder;
    // Nothing of the package, inside or outside the native folder, and no old copy either: the
    // failure removes the temporary and the native folder before it asks.
    EXPECT_EQ(FilesOnDevice(), std::set<std::string>{}) << c.folder;
    EXPECT_FALSE(std::filesystem::exists(Native())) << c.folder;
    // Both packages were fetched, the second after the first failed.
    EXPECT_EQ(Requests(std::string(c.folder) + "/metadata.zip"), 1u);
    EXPECT_TRUE(m_Log.Contains("更新文件下载失败"));

    UiDriver::Click(NO);
    Step();
    EXPECT_TRUE(Platform::Engine::Application::IsQuitRequested());
    EXPECT_FALSE(Restarted());
    EXPECT_EQ(ends, 0);
}

INSTANTIATE_TEST_SUITE_P(Packages, SoDownloadHostileTest,
                         testing::Values(HostileCase{"wrong-size", "the list gives 175"},
                                         HostileCase{"wrong-digest", "has the digest"},
                                         HostileCase{"empty-digest",
                                                     "the list gives no digest for libextra.so"},
                                         HostileCase{"escaping-name", "../escape.so is refused"},
                                         HostileCase{"missing-file", "libextra.so is missing"},
                                         HostileCase{"broken-zip", "does not unpack"}),
                         [](const testing::TestParamInfo<HostileCase>& info)
                         {
                             std::string name = info.param.folder;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(SoDownloadTest, ConfirmingTheFailureFetchesTheListAgainAndRunsTheWholeUpdate)
{
    Serve("wrong-digest");
    OldFiles();
    SoDownload::Instance().Start([] {});
    ASSERT_EQ(RunToBox(), Failed);
    // The publisher mends the list; the player asks for another try.
    Serve("good");
    UiDriver::Click(OK);
    ASSERT_EQ(RunToBox(), Restarting);
    EXPECT_EQ(Requests("good/SoVersion.xml"), 1u);
    EXPECT_EQ(FilesOnDevice(), (std::set<std::string>{"jniLibs/libgame.so", "jniLibs/global-metadata.dat"}));
    EXPECT_EQ(ReadText(Native() / "global-metadata.dat").substr(0, 28), "game-code metadata, build 2\n");
}

TEST_F(SoDownloadTest, AnUnreachableListFailsAndRemovesTheNativeFolder)
{
    OldFiles();
    BootConfigDataPool::Instance().GetBoot(-1, true)->SoUrl = m_Served.Https() + "missing/";
    SoDownload::Instance().Start([] {});
    ASSERT_EQ(RunToBox(), Failed);
    EXPECT_TRUE(m_Log.Contains("更新soversion.xml失败"));
    EXPECT_EQ(FilesOnDevice(), std::set<std::string>{});
}

TEST_F(SoDownloadTest, AFailedMetadataPackageTakesTheCurrentLibraryWithIt)
{
    Serve("good");
    m_Served.Put("good/metadata.zip", std::vector<uint8_t>{'P', 'K'});
    OldFiles();
    // The library is current; only the metadata package is fetched, and it fails. Keeping the
    // library would pair it with the old metadata.
    WriteText(Native() / "libgame.so", NewLibrary());
    SoDownload::Instance().Start([] {});
    ASSERT_EQ(RunToBox(), Failed);
    EXPECT_TRUE(m_Log.Contains("so更新下载失败 OnDownloadFailed"));
    EXPECT_FALSE(m_Log.Contains("全部下载完成")) << "a failed last package goes straight to the failure";
    EXPECT_FALSE(std::filesystem::exists(Native()));
}

TEST_F(SoDownloadTest, WithoutAnActivityOrAListAddressTheHotUpdateEndsAtOnce)
{
    int ends = 0;
    BootConfigDataPool::Instance().GetBoot(-1, true);
    SoDownload::Instance().Start([&] { ++ends; });
    EXPECT_EQ(ends, 1) << "no address and no list: the check skips";
    EXPECT_TRUE(m_Log.Contains("没有soversion 不安全的启动"));

    Platform::Android::MainActivity::SetRunning(nullptr);
    SoDownload::Instance().Start([&] { ++ends; });
    EXPECT_EQ(ends, 2);
    // Through the service the pass follows the hot update's end (here it has no operator list).
    CorvaGame::RegisterUpdateServices();
    CorvaFramework::AppServices::UpdateManager().Start([&] { ++ends; });
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(m_Log.Contains("无法获得OEM, 无法执行更新流程..."));
    EXPECT_TRUE(m_Log.Errors().empty());
    EXPECT_FALSE(std::filesystem::exists("tmp"));
}

} // namespace
