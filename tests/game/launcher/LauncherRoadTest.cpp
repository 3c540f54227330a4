// The whole launcher road as the client runs it, against the sample content's packaged boot table and
// the run command's site served by the loopback HTTP peer: the states in order, the remote description
// merged, the operator list extended with the loopback fallback host, the mark written and the client
// started. Also the deployment settings that point the launcher at the peer.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/app/LogModule.h"
#include "framework/download/DownloadModule.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/DebugMode.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/native/NativeRuntime.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/GameServices.h"
#include "game/app/LauncherMaskBack.h"
#include "game/app/LauncherProgress.h"
#include "game/app/Versions.h"
#include "game/launcher/LauncherFSM.h"
#include "game/launcher/SetupState.h"
#include "platform/engine/SystemInfo.h"
#include "platform/testkit/UiDriver.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/httppeer/HttpPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::AppServices;
using testing::Contains;
using testing::HasSubstr;

const std::filesystem::path kSource = CORVA_SOURCE_DIR;

class LauncherRoadTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::NativeRuntime::SetFolders(harness.StreamingAssetsPath().string(),
                                                  harness.PersistentDataPath().string());
        CorvaFramework::NativeRuntime::Init(false);
        CorvaFramework::InstallSystemMessageBoxServices();
        CorvaFramework::LoomUtility::Initialize();
        // As the application starts it: the set-up fetches the native-library list through it.
        CorvaFramework::DownloadModule::StartUp();
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        RegisterGameServices();
        LauncherFSM::ResetInstanceForTests();
        LauncherProgress::SetListener([this](const std::string& step) { steps.push_back(step); });
        // The sample content's boot table and local client version, as the package holds them.
        const auto settings = harness.StreamingAssetsPath() / "Config/GameSetting";
        std::filesystem::create_directories(settings);
        for (const char* file : {"-126988562.png", "ClientVersion.xml"})
        {
            std::filesystem::copy_file(kSource / "content/Config/GameSetting" / file, settings / file);
        }
    }
    void TearDown() override
    {
        CorvaFramework::DownloadModule::End();
        CorvaFramework::DebugMode::Set(false);
        BootConfigDataPool::Instance().Clear();
        ClientVersionDataPool::Instance().Clear();
        CorvaFramework::DeploymentSettings::Load("", "");
        LauncherFSM::ResetInstanceForTests();
        Platform::Engine::SystemInfo::SimulateReachability(std::nullopt);
        CorvaTest::EngineTest::TearDown();
    }
    // What scripts/run writes for its peer.
    void PointAt(const CorvaTest::HttpPeer& peer)
    {
        std::string host = peer.HttpsBase();
        host.pop_back(); // no path
        std::ofstream(harness.PersistentDataPath() / "deployment.settings")
            << "launcher.clientversion.url = " << peer.HttpsBase() << "ClientVersion.xml\n"
            << "launcher.fallback.host1 = " << host << "\n"
            << "download.ca.file = " << CorvaTest::HttpPeer::CertificateFile() << "\n";
        CorvaFramework::DeploymentSettings::Load(harness.StreamingAssetsPath().string(),
                                                 harness.PersistentDataPath().string());
    }
    void StartLauncher()
    {
        AppServices::Launcher().InitializeFSM();
        AppServices::Launcher().OpenMaskBack("");
        AppServices::Launcher().EnterSetup();
    }
    // Frames until the client starts, waiting for the workers' hand-overs between them; false once a
    // box stops the road.
    bool RunToClientStart()
    {
        const auto started = [this]
        { return !steps.empty() && steps.back() == LauncherProgress::ClientStart; };
        for (int frame = 0; frame < 2000 && !started(); ++frame)
        {
            if (CorvaFramework::BaseSystemMessageBox::Instance().IsOpen())
            {
                return false;
            }
            const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
            Step();
            // Only the set-up waits on a worker (the remote description); later steps move by frames.
            if (!started() && CorvaFramework::MainThreadHandOver::Count() == seen && !steps.empty() &&
                steps.back() == "Setup" && !CorvaFramework::BaseSystemMessageBox::Instance().IsOpen())
            {
                CorvaFramework::MainThreadHandOver::WaitBeyond(seen, CorvaTest::kSoon);
            }
        }
        return started();
    }
    std::string Logged() const
    {
        std::string text;
        for (const std::string& line : logs.Texts())
        {
            text += line + "\n";
        }
        return text;
    }

    std::vector<std::string> steps;
    CorvaTest::CDebugCapture logs;
};

TEST_F(LauncherRoadTest, TheSampleContentRunsFromTheSetUpToTheClientStartAgainstThePeer)
{
    CorvaTest::HttpPeer peer((kSource / "tests/fixtures/httppeer/site").string());
    PointAt(peer);
    StartLauncher();
    ASSERT_TRUE(RunToClientStart()) << testing::PrintToString(steps) << Logged();
    EXPECT_EQ(steps, (std::vector<std::string>{"Setup", "ValidationClient", "FirstRun", "SetupGame",
                                               "FrameworkCreated", "ClientCreated", "Client.Start"}));
    // The remote description replaced the local placeholder row and was merged into the boot entry.
    // Over https the web request module posts.
    EXPECT_THAT(peer.RequestLog(), Contains(HasSubstr("POST /ClientVersion.xml")));
    const auto boot = BootConfigDataPool::Instance().GetBoot(-1, false);
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->Product, "Tavrel");
    std::string host = peer.HttpsBase();
    host.pop_back();
    EXPECT_THAT(boot->OemUrl, HasSubstr(";" + host + "/list/oem.txt;"));
    EXPECT_EQ(boot->OemUrl.rfind("http://127.0.0.1:9/list/oem.txt;", 0), 0u);
    // The operator list goes through the update manager; the mask closes when the client starts.
    EXPECT_THAT(AppServices::UpdateCalls(), Contains("StartOEMServerList"));
    EXPECT_FALSE(LauncherMaskBack::Instance().IsWork());
    EXPECT_TRUE(Versions::Instance().HasMark());
    EXPECT_EQ(Versions::Instance().Mark.ClientVersion, boot->Version);
    // The game's registration gave the log its version: the boot configuration's.
    EXPECT_FALSE(BootConfigDataPool::Instance().GetClientVersion().empty());
    EXPECT_EQ(CorvaFramework::LogModule::ClientVersion(), BootConfigDataPool::Instance().GetClientVersion());
}

TEST_F(LauncherRoadTest, WithoutThePeerTheLocalRowsAreUsedAndTheRoadGoesOn)
{
    // Nothing listens on the discard port: the request answers the empty text.
    std::ofstream(harness.PersistentDataPath() / "deployment.settings")
        << "launcher.clientversion.url = https://127.0.0.1:9/ClientVersion.xml\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    // Debug mode keeps every log line.
    CorvaFramework::DebugMode::Set(true);
    StartLauncher();
    ASSERT_TRUE(RunToClientStart()) << testing::PrintToString(steps) << Logged();
    EXPECT_TRUE(logs.Contains("无法下载远程ClientVersion信息！将使用本地信息！"));
    // The packaged entry's blank native-library address is no address: nothing is requested.
    EXPECT_TRUE(logs.Contains("SoVersion.xml地址为空，跳过下载！"));
    EXPECT_FALSE(logs.Contains("无法下载 SoVersion.xml"));
    EXPECT_EQ(ClientVersionDataPool::Instance().Get(0)->Product, "#Product#");
}

TEST_F(LauncherRoadTest, TheDeploymentSettingsNameTheFallbackHostsAndTheRemoteDescription)
{
    ClientVersion row;
    row.ClientVersionUrl = "http://packaged/ClientVersion.xml";
    EXPECT_EQ(SetupState::ClientVersionAddress(row), "http://packaged/ClientVersion.xml");
    EXPECT_EQ(SetupState::FallbackHosts().front(), "https://update1.example.com");
    std::ofstream(harness.PersistentDataPath() / "deployment.settings")
        << "launcher.clientversion.url = http://127.0.0.1:8000/cv.xml\n"
        << "launcher.fallback.host1 = http://127.0.0.1:1\nlauncher.fallback.host2 = http://127.0.0.1:2\n"
        << "launcher.fallback.host3 = http://127.0.0.1:3\nlauncher.fallback.host4 = http://127.0.0.1:4\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    EXPECT_EQ(SetupState::ClientVersionAddress(row), "http://127.0.0.1:8000/cv.xml");
    EXPECT_EQ(SetupState::FallbackHosts(),
              (std::vector<std::string>{"http://127.0.0.1:1", "http://127.0.0.1:2", "http://127.0.0.1:3",
                                        "http://127.0.0.1:4"}));
}

// No network: OK checks again and, once the network is back, the road goes on; NO quits (the box
// table of the set-up's tests).
TEST_F(LauncherRoadTest, OfflineOkChecksAgainUntilTheNetworkIsBack)
{
    Platform::Engine::SystemInfo::SimulateReachability(Platform::Engine::NetworkReachability::NotReachable);
    StartLauncher();
    Step();
    auto& boxes = CorvaFramework::BaseSystemMessageBox::Instance();
    ASSERT_TRUE(boxes.IsOpen());
    EXPECT_EQ(boxes.Box()->Content(), "没有检测到网络, 请联网后继续...");
    // Still offline: the box comes back.
    Platform::Testkit::UiDriver::Click("SystemMessageBox/Back/OK");
    Step();
    ASSERT_TRUE(boxes.IsOpen());
    EXPECT_TRUE(steps == std::vector<std::string>{"Setup"});
    Platform::Engine::SystemInfo::SimulateReachability(
        Platform::Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Platform::Testkit::UiDriver::Click("SystemMessageBox/Back/OK");
    ASSERT_TRUE(RunToClientStart()) << testing::PrintToString(steps) << Logged();
    EXPECT_FALSE(Platform::Engine::Application::IsQuitRequested());
}

} // namespace
