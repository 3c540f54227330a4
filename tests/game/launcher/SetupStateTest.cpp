// The launcher's set-up road against real files and a real HTTP peer on loopback: the operator list
// extension, the client-version merge, the remote description and native-library list, and the failure
// boxes with what each answer does.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/download/DownloadModule.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/DebugMode.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/native/NativeRuntime.h"
#include "game/launcher/LauncherFSM.h"
#include "game/launcher/SetupState.h"
#include "platform/engine/Application.h"
#include "platform/engine/SystemInfo.h"
#include "platform/testkit/UiDriver.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Platform::Testkit::UiDriver;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr const char* OK = "SystemMessageBox/Back/OK";
// Both constants are paths into the box's object tree, as the UI driver takes them for a click.
constexpr const char* NO = "SystemMessageBox/Back/NO";

// The order matters: the expected lists below name the added hosts in this sequence.
const std::vector<std::string> kHosts{"https://a.test", "https://b.test", "https://c.test", "https://d.test"};

TEST(LauncherFSMTest, InitializationLeavesTheSetUpCurrentAndNotEnteredWithItsTransitions)
{
    LauncherFSM fsm;
    fsm.Initialization();
    EXPECT_EQ(fsm.CurrentStateID(), LauncherAction::Setup);
    ASSERT_NE(fsm.CurrentState(), nullptr);
    // Initialization only selects the set-up as current; running it takes a separate Enter.
    EXPECT_FALSE(fsm.CurrentState()->IsRunning());
    const auto* setup = fsm.GetState<SetupState>(LauncherAction::Setup);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->GetStateToTheTransition(LauncherState::DownNewClientState),
              LauncherAction::DownNewClient);
    EXPECT_EQ(setup->GetStateToTheTransition(LauncherState::ValidationClientState),
              LauncherAction::ValidationClient);
    EXPECT_EQ(setup->GetStateToTheTransition(LauncherState::SetupGameState), LauncherAction::SetupGame);
    // A trigger the set-up has no transition for gives None, here even though the first-run state
    // itself is registered.
    EXPECT_EQ(setup->GetStateToTheTransition(LauncherState::FirstRunState), LauncherAction::None);
    EXPECT_EQ(fsm.Invalid_Transition(), LauncherState::None);
    EXPECT_EQ(fsm.Invalid_State(), LauncherAction::None);
    for (const LauncherAction id :
         {LauncherAction::ValidationClient, LauncherAction::SetupGame, LauncherAction::FirstRun})
    {
        EXPECT_NE(fsm.GetState<LauncherFSMState>(id), nullptr);
    }
    // The set-up maps a transition to this id, yet no state is registered under it, so the lookup
    // gives null.
    EXPECT_EQ(fsm.GetState<LauncherFSMState>(LauncherAction::DownNewClient), nullptr);
}

TEST(SetupStateOemList, FallbackHostsFollowTheConfiguredAddressesWithTheFirstPath)
{
    struct Case
    {
        std::string configured;
        // No value means the configured text offers no usable first address, so there is nothing
        // to store.
        std::optional<std::string> stored;
    };
    const std::vector<Case> cases{
        {"http://oem.test/list/oem.txt",
         "http://oem.test/list/oem.txt;https://a.test/list/oem.txt;https://b.test/list/oem.txt;"
         "https://c.test/list/oem.txt;https://d.test/list/oem.txt"},
        // A fallback already configured is not added again; only the first address gives the path.
        {"https://b.test/list/oem.txt;http://x.test/other/p.txt",
         "https://b.test/list/oem.txt;http://x.test/other/p.txt;https://a.test/list/oem.txt;"
         "https://c.test/list/oem.txt;https://d.test/list/oem.txt"},
        // The comparison is exact: another letter case is another address.
        {"https://B.test/l?q=1#f",
         "https://B.test/l?q=1#f;https://a.test/l;https://b.test/l;https://c.test/l;"
         "https://d.test/l"},
        {"http://oem.test:8080",
         "http://oem.test:8080;https://a.test/;https://b.test/;https://c.test/;https://d.test/"},
        {"", std::nullopt},
        {"oem.test/list.txt", std::nullopt},
        {";http://oem.test/l", std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SetupState::ExtendOemList(c.configured, kHosts), c.stored) << c.configured;
    }
}

TEST(SetupStateClientVersion, OnlyARealProductOverwritesTheFiveFields)
{
    // An empty product and the literal "#Product#" both count as not filled in; any other text
    // makes the row real.
    for (const std::string product : {"", "#Product#", "Other"})
    {
        BootData boot;
        boot.Product = "Boot";
        // Set beforehand so that a skipped merge can be told from one that copied the row's empty
        // addresses.
        boot.OemUrl = "http://boot/oem";
        boot.SoUrl = "http://boot/so";
        ClientVersion row;
        row.Product = product;
        row.PacakgeName = "pkg";
        row.AppUrl = "http://row/app";
        const bool merged = SetupState::MergeClientVersion(boot, &row);
        EXPECT_EQ(merged, product == "Other") << product;
        EXPECT_EQ(boot.Product, merged ? "Other" : "Boot");
        // Empty fields of the row are copied too.
        EXPECT_EQ(boot.OemUrl, merged ? "" : "http://boot/oem");
        EXPECT_EQ(boot.SoUrl, merged ? "" : "http://boot/so");
        // The boot entry starts without this address, so it stays empty unless the row is merged.
        EXPECT_EQ(boot.AppUrl, merged ? "http://row/app" : "");
    }
    BootData untouched;
    // A missing row is accepted and reported as not merged.
    EXPECT_FALSE(SetupState::MergeClientVersion(untouched, nullptr));
}

// Stands in for the validation: records that the road reached it.
class ValidationStandIn : public LauncherFSMState
{
public:
    // Answering with the real validation's id makes the set-up's own transition land here.
    LauncherAction ID() const override { return LauncherAction::ValidationClient; }
    // Not being empty is the sign of arrival, so a test that runs the road again must clear it
    // first.
    std::vector<LauncherAction> enteredFrom;

protected:
    void OnEnter(LauncherAction last) override { enteredFrom.push_back(last); }
    void OnExit() override {}
};

class SetupStateTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::NativeRuntime::SetFolders(harness.StreamingAssetsPath().string(),
                                                  harness.PersistentDataPath().string());
        CorvaFramework::NativeRuntime::Init(false);
        CorvaFramework::InstallSystemMessageBoxServices();
        // Prepared before any state is entered, because the road depends on workers handing
        // results to the main thread.
        CorvaFramework::LoomUtility::Initialize();
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        // The pools are singletons, and rows left by an earlier test would be taken for this
        // test's configuration.
        ClearPools();
        fsm.AddState(setup);
        fsm.AddState(validation);
    }
    void TearDown() override
    {
        ClearPools();
        CorvaFramework::DebugMode::Set(false);
        // Passing no value drops the simulated network state that the box tests set, so that it
        // does not reach later tests.
        Platform::Engine::SystemInfo::SimulateReachability(std::nullopt);
        CorvaTest::EngineTest::TearDown();
    }
    static void ClearPools()
    {
        BootConfigDataPool::Instance().Clear();
        ClientVersionDataPool::Instance().Clear();
        SoVersionDataPool::Instance().Clear();
    }

    void Write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the bytes as given, without line-end translation on any platform.
        std::ofstream(file, std::ios::binary) << text;
    }
    // The packaged boot table in its binary form.
    void PackBoot(const std::string& attributes)
    {
        // A pool of its own does the conversion, from XML text to a binary file, so the shared
        // pool is not used for writing. The attributes go into the XML unescaped, so callers must
        // pass valid attribute text.
        BootConfigDataPool writer;
        ASSERT_EQ(
            writer.FromXml("<root><content><Boot Version=\"1.0.0.1\" " + attributes + "/></content></root>",
                           false),
            CorvaFramework::LoadResult::Success());
        // The file name comes from the table's hashed name with a .png ending, so it is asked of
        // the pool and not spelled out here.
        const auto file = harness.StreamingAssetsPath() / "Config/GameSetting" / (writer.HashName() + ".png");
        std::filesystem::create_directories(file.parent_path());
        writer.ToBinaryFile(file.string());
        // Leaves the shared pool empty, so the boot entry a test later finds there was loaded from
        // the packed file.
        BootConfigDataPool::Instance().Clear();
    }
    void LocalClientVersion(const std::string& attributes)
    {
        // Unlike the boot table, this one is written as plain XML.
        Write(harness.StreamingAssetsPath() / "Config/GameSetting/ClientVersion.xml",
              "<root><content " + attributes + "/></root>");
    }
    static std::string ClientVersionXml(const std::string& attributes)
    {
        return "<root><content " + attributes + "/></root>";
    }
    void Enter() { setup->Enter(LauncherAction::Setup); }
    // Frames until the validation is entered, waiting for the workers' hand-overs between them.
    bool RunRoad(const std::function<bool()>& reached)
    {
        // The frame limit turns a road that never arrives into a false result instead of an
        // endless loop.
        for (int frame = 0; frame < 1000 && !reached(); ++frame)
        {
            // Read before the step, so a hand-over that arrives during the frame is not missed. If
            // the count is 4 here and still 4 after the step, the loop waits for a fifth; if it is
            // already 5, the next frame runs at once.
            const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
            Step();
            if (!reached() && CorvaFramework::MainThreadHandOver::Count() == seen)
            {
                CorvaFramework::MainThreadHandOver::WaitBeyond(seen, CorvaTest::kSoon);
            }
        }
        // Asked once more, because the last permitted frame may have been the one that arrived.
        return reached();
    }
    bool Reached() const { return !validation->enteredFrom.empty(); }
    static std::string BoxText()
    {
        // Both a missing box and a closed one read as empty text, so a comparison with an expected
        // message fails without touching a null box.
        auto* box = CorvaFramework::BaseSystemMessageBox::Instance().Box();
        return box != nullptr && CorvaFramework::BaseSystemMessageBox::Instance().IsOpen() ? box->Content()
                                                                                           : "";
    }

    CorvaTest::CDebugCapture logs;
    // Held as a member so that the peer's certificate is trusted for the whole test; a test may
    // set up narrower settings of its own.
    DownloadTest::Settings trust{DownloadTest::TrustPeer()};
    // Starts with no current state; tests enter the set-up directly through Enter.
    LauncherFSMSystem fsm{LauncherState::None, LauncherAction::None};
    std::shared_ptr<SetupState> setup = std::make_shared<SetupState>();
    std::shared_ptr<ValidationStandIn> validation = std::make_shared<ValidationStandIn>();
};

TEST_F(SetupStateTest, TheRoadMergesTheRemoteDescriptionReadsTheLibraryListAndGoesToValidation)
{
    const auto root = harness.PersistentDataPath().parent_path() / "peer";
    // This product is a real one, so the merge copies its fields, including the empty SoUrl. The
    // operator address is compared only as text in this test.
    Write(root / "ClientVersion.xml",
          ClientVersionXml("Product=\"Remote\" PacakgeName=\"rp\" OemUrl=\"http://127.0.0.1:9/list/oem.txt\" "
                           "AppUrl=\"\" SoUrl=\"\""));
    Write(root / "SoVersion.xml", "<root><content ID=\"lib\" Version=\"3\" Name=\"libgame.so\"/></root>");
    CorvaTest::HttpPeer peer(root.string());
    // Debug mode keeps every log line.
    CorvaFramework::DebugMode::Set(true);
    // The second of these addresses does serve a list. That it is not fetched shows that the
    // remote description's empty SoUrl has taken the place of this value.
    PackBoot("Product=\"Boot\" SoUrl=\"" + peer.HttpsBase() + "missing.xml;" + peer.HttpsBase() +
             "SoVersion.xml\"");
    // The placeholder product keeps the local row from being merged, while its ClientVersionUrl
    // still tells the road where the remote description is.
    LocalClientVersion("Product=\"#Product#\" ClientVersionUrl=\"" + peer.HttpsBase() +
                       "ClientVersion.xml\"");
    Enter();
    ASSERT_TRUE(RunRoad([&] { return Reached(); }));
    EXPECT_EQ(validation->enteredFrom.front(), LauncherAction::Setup);
    const auto boot = BootConfigDataPool::Instance().GetBoot(-1, false);
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->Product, "Remote");
    EXPECT_EQ(boot->PacakgeName, "rp");
    // The remote row replaced the local one.
    ASSERT_EQ(ClientVersionDataPool::Instance().Count(), 1);
    EXPECT_EQ(ClientVersionDataPool::Instance().Get(0)->Product, "Remote");
    // The expected text follows the extension rule: the configured address first, then each
    // built-in host with the path "/list/oem.txt" in the order FallbackHosts gives.
    std::string expected = "http://127.0.0.1:9/list/oem.txt";
    for (const std::string& host : SetupState::FallbackHosts())
    {
        expected += ";" + host + "/list/oem.txt";
    }
    EXPECT_EQ(boot->OemUrl, expected);
    // The merge emptied SoUrl, so no list was fetched.
    EXPECT_THAT(logs.Texts(), Contains(HasSubstr("SoVersion.xml地址为空，跳过下载！")));
}

// The remote description is taken over https with the trusted certificate only; a plain http address
// is refused without a request, and like a failed fetch leaves the local rows while the road goes on.
TEST_F(SetupStateTest, TheRemoteDescriptionIsTakenOnlyOverTrustedHttps)
{
    const auto root = harness.PersistentDataPath().parent_path() / "peer";
    Write(root / "ClientVersion.xml",
          ClientVersionXml("Product=\"Remote\" PacakgeName=\"rp\" OemUrl=\"\" AppUrl=\"\" SoUrl=\"\""));
    CorvaTest::HttpPeer peer(root.string());
    // The packed boot entry's library list address (a blank) fails through the engine.
    CorvaFramework::DownloadModule::StartUp();
    struct Case
    {
        const char* name;
        bool https;
        bool trusted;
    };
    for (const Case& c :
         {Case{"http", false, true}, Case{"https", true, true}, Case{"untrusted https", true, false}})
    {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so each case runs under its own trust; the untrusted
        // case gets settings without the peer's certificate.
        DownloadTest::Settings settings(c.trusted ? DownloadTest::TrustPeer() : std::string());
        ClearPools();
        // An arrival left over from the previous case would end RunRoad before the first frame.
        validation->enteredFrom.clear();
        logs.Clear();
        auto state = std::make_shared<SetupState>();
        LauncherFSMSystem machine{LauncherState::None, LauncherAction::None};
        machine.AddState(state);
        machine.AddState(validation);
        const std::string address = (c.https ? peer.HttpsBase() : peer.HttpBase()) + "ClientVersion.xml";
        PackBoot("Product=\"Boot\"");
        LocalClientVersion("Product=\"#Product#\" ClientVersionUrl=\"" + address + "\"");
        // The peer's record grows over all three cases, so the count before the run is subtracted
        // from the one after it.
        const size_t asked = DownloadTest::CountRequests(peer, "/ClientVersion.xml");
        state->Enter(LauncherAction::Setup);
        ASSERT_TRUE(RunRoad([&] { return Reached(); }));
        const bool taken = c.https && c.trusted;
        EXPECT_EQ(BootConfigDataPool::Instance().GetBoot(-1, false)->Product, taken ? "Remote" : "Boot");
        // The untrusted case also counts no request: the TLS handshake fails before any HTTP is
        // sent.
        EXPECT_EQ(DownloadTest::CountRequests(peer, "/ClientVersion.xml") - asked, taken ? 1u : 0u);
        // The description's address is named once when refused (lines carry their stamp here).
        const std::vector<std::string> errors = logs.Errors();
        // The closing line break pins the end of the address, so a longer address does not match.
        const std::string refused = "refused an address that is not https: " + address + "\n";
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& line)
                                { return line.find(refused) != std::string::npos; }),
                  c.https ? 0 : 1);
    }
    CorvaFramework::DownloadModule::End();
}

TEST_F(SetupStateTest, TheLibraryListIsFetchedFromTheSecondAddressWhateverItHolds)
{
    const auto root = harness.PersistentDataPath().parent_path() / "peer";
    // The addresses are folders that hold "SoVersion.xml".
    Write(root / "good/SoVersion.xml",
          "<root><content ID=\"lib\" Version=\"3\" Name=\"libgame.so\"/></root>");
    // Cut off in the middle of a tag, so the download succeeds and the parse fails.
    Write(root / "bad/SoVersion.xml", "<root><content");
    CorvaTest::HttpPeer peer(root.string());
    CorvaFramework::DebugMode::Set(true);
    CorvaFramework::DownloadModule::StartUp();
    struct Case
    {
        std::string file;
        // The state's result for the list: 1 when it was read, 2 when it arrived but could not be
        // parsed, 0 when no address delivered it.
        uint8_t status;
    };
    for (const Case& c : {Case{"good/", 1}, Case{"bad/", 2}, Case{"absent/", 0}})
    {
        ClearPools();
        validation->enteredFrom.clear();
        auto state = std::make_shared<SetupState>();
        LauncherFSMSystem machine{LauncherState::None, LauncherAction::None};
        machine.AddState(state);
        machine.AddState(validation);
        // The first folder does not exist on the peer, so in each case the road must move on to
        // the second. For "good/" the file fetched is good/SoVersion.xml.
        PackBoot("SoUrl=\"" + peer.HttpsBase() + "nothing-here/;" + peer.HttpsBase() + c.file + "\"");
        LocalClientVersion("Product=\"#Product#\"");
        state->Enter(LauncherAction::Setup);
        ASSERT_TRUE(RunRoad([&] { return Reached(); })) << c.file;
        EXPECT_EQ(state->DownStatus(), c.status) << c.file;
        EXPECT_EQ(SoVersionDataPool::Instance().Count(), c.status == 1 ? 1 : 0) << c.file;
    }
    CorvaFramework::DownloadModule::End();
    // A list that cannot be had is reported in the log and does not hold the road back, since
    // every case above reached the validation.
    EXPECT_THAT(logs.Texts(), Contains(HasSubstr("0 无法下载 SoVersion.xml , 不安全的进入游戏.")));
}

// The downloaded description's texts reach the log escaped, on the line that names them: a line break in
// a product name or an address cannot start a log line of its own.
TEST_F(SetupStateTest, TheDescriptionsTextsAreLoggedEscaped)
{
    const auto root = harness.PersistentDataPath().parent_path() / "peer";
    // The peer's folder is left empty, so the library list request is made and logged but finds no
    // file.
    std::filesystem::create_directories(root);
    CorvaTest::HttpPeer peer(root.string());
    CorvaFramework::DebugMode::Set(true);
    CorvaFramework::DownloadModule::StartUp();
    PackBoot("");
    // In XML, &#10; is a character reference that the parser turns into a real line feed. A raw
    // line break in an attribute would be normalised to a space and test nothing.
    const std::string soUrl = peer.HttpsBase() + "none&#10;[Error] so.xml";
    // The product is neither empty nor the placeholder, so the row is merged and its texts take
    // the place of the packed ones.
    LocalClientVersion(
        "Product=\"P&#10;[Error] forged\" OemUrl=\"https://o.test/list/oem.txt&#10;[Error] oem\" "
        "SoUrl=\"" +
        soUrl + "\"");
    Enter();
    ASSERT_TRUE(RunRoad([&] { return Reached(); }));
    CorvaFramework::DownloadModule::End();
    // Each entry pairs the label that opens a log line with the whole text expected there, where
    // the line feed appears as a backslash and an n.
    const struct
    {
        std::string start;
        std::string escaped;
    } lines[] = {
        {"写入ClientVersion数据 Product:",
         "写入ClientVersion数据 Product:P\\n[Error] forged, ClientVersion: "},
        {"增设了新的OEM URL : ", "增设了新的OEM URL : https://o.test/list/oem.txt\\n[Error] oem;"},
        {"请求下载SoVersion.xml文件 : ",
         "请求下载SoVersion.xml文件 : " + peer.HttpsBase() + "none\\n[Error] so.xml"},
    };
    for (const auto& line : lines)
    {
        EXPECT_THAT(logs.Texts(), Contains(HasSubstr(line.escaped))) << line.start;
        // The check above only proves that an escaped line exists; this one makes sure that no
        // line with the same label carries a raw break.
        for (const std::string& text : logs.Texts())
        {
            if (text.starts_with(line.start))
            {
                EXPECT_EQ(text.find('\n'), std::string::npos) << text;
            }
        }
    }
}

// The set-up asks for the high frame rate, 40 frames a second.
TEST_F(SetupStateTest, TheSetUpAsksForTheHighFrameRate)
{
    PackBoot("");
    LocalClientVersion("Product=\"#Product#\"");
    // Confirms that no rate is set yet, so the 40 below can only come from entering the state.
    ASSERT_EQ(Platform::Engine::Application::TargetFrameRate(), -1);
    Enter();
    // Read without stepping a frame, so the rate must be set during Enter itself.
    EXPECT_EQ(Platform::Engine::Application::TargetFrameRate(), 40);
}

// The packed boot table keeps an empty address as a blank: no list is requested, nothing fails.
TEST_F(SetupStateTest, ABlankLibraryListAddressIsSkippedLikeAnEmptyOne)
{
    CorvaFramework::DebugMode::Set(true);
    CorvaFramework::DownloadModule::StartUp();
    // The second text splits at the semicolon into two parts, each of them a blank.
    for (const char* address : {" ", " ; "})
    {
        ClearPools();
        validation->enteredFrom.clear();
        // Without this, the skip message of the first address would satisfy the check for the
        // second.
        logs.Clear();
        auto state = std::make_shared<SetupState>();
        LauncherFSMSystem machine{LauncherState::None, LauncherAction::None};
        machine.AddState(state);
        machine.AddState(validation);
        PackBoot(std::string("SoUrl=\"") + address + "\"");
        LocalClientVersion("Product=\"#Product#\"");
        state->Enter(LauncherAction::Setup);
        ASSERT_TRUE(RunRoad([&] { return Reached(); })) << "'" << address << "'";
        EXPECT_THAT(logs.Texts(), Contains(HasSubstr("SoVersion.xml地址为空，跳过下载！"))) << address;
        // The blank after the file name matters: the skip message runs straight on after
        // "SoVersion.xml", while the failure message has a blank there.
        EXPECT_THAT(logs.Texts(), Not(Contains(HasSubstr("SoVersion.xml ")))) << address;
        // The streamed text is evaluated only when the check fails, and then the list has a first
        // element.
        EXPECT_TRUE(logs.Errors().empty()) << logs.Errors().front();
    }
    CorvaFramework::DownloadModule::End();
}

// Every failure box, and what each answer does.
struct BoxCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool online;
    const char* boot; // the packaged boot table's XML, or none
    // Whether the local client version file is written; without it the start fails even with a
    // good boot table.
    bool clientVersion;
    const char* answer;
    // The box's whole text, compared exactly.
    const char* text;
};

// Adds the parameter to the road fixture, so each case gets its own clean pools, folders and
// machine.
class SetupStateBoxTest : public SetupStateTest, public testing::WithParamInterface<BoxCase>
{
};

TEST_P(SetupStateBoxTest, ShowsItsBoxAndQuitsOnTheAnswer)
{
    const BoxCase& c = GetParam();
    // Set before the state is entered, because the set-up checks the network on its way; TearDown
    // removes it.
    Platform::Engine::SystemInfo::SimulateReachability(
        c.online ? Platform::Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                 : Platform::Engine::NetworkReachability::NotReachable);
    if (c.boot != nullptr)
    {
        // Takes the whole XML from the case instead of going through PackBoot, which would supply
        // a boot entry even where the case needs a table without one.
        BootConfigDataPool writer;
        ASSERT_EQ(writer.FromXml(c.boot, false), CorvaFramework::LoadResult::Success());
        const auto file = harness.StreamingAssetsPath() / "Config/GameSetting" / (writer.HashName() + ".png");
        std::filesystem::create_directories(file.parent_path());
        writer.ToBinaryFile(file.string());
    }
    if (c.clientVersion)
    {
        LocalClientVersion("Product=\"#Product#\"");
    }
    Enter();
    // One frame is enough, as these failures show up before any download has to be waited for.
    Step();
    EXPECT_EQ(BoxText(), c.text);
    UiDriver::Click(c.answer);
    Step();
    EXPECT_TRUE(Platform::Engine::Application::IsQuitRequested());
    // Neither answer lets the road continue past a failure.
    EXPECT_FALSE(Reached());
}

// Has one entry with no attributes, which is enough to get past the boot check. The last case's
// table loads as well but has no entry, and that alone brings up the failure box.
constexpr const char* kBoot = "<root><content><Boot/></content></root>";
constexpr const char* kFailed = "启动引导失败。请重新下载安装！";

// Each case breaks one thing and keeps the rest good. The offline case has both files in place, so
// its box can only be due to the network.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupStateBoxTest,
    testing::Values(BoxCase{"OfflineNo", false, kBoot, true, NO, "没有检测到网络, 请联网后继续..."},
                    BoxCase{"NoBootFileOk", true, nullptr, true, OK, kFailed},
                    BoxCase{"NoBootFileNo", true, nullptr, true, NO, kFailed},
                    BoxCase{"NoClientVersionOk", true, kBoot, false, OK, kFailed},
                    BoxCase{"NoBootEntryNo", true, "<root><content/></root>", true, NO, kFailed}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(SetupStateTest, DebugModeLogsEverythingAndReleaseOnlyErrors)
{
    PackBoot("");
    LocalClientVersion("Product=\"#Product#\"");
    for (const bool debug : {false, true})
    {
        CorvaFramework::DebugMode::Set(debug);
        // A new state for each mode, because the level is chosen on entry.
        auto state = std::make_shared<SetupState>();
        LauncherFSMSystem machine{LauncherState::None, LauncherAction::None};
        machine.AddState(state);
        machine.AddState(std::make_shared<ValidationStandIn>());
        state->Enter(LauncherAction::Setup);
        // Checked right after Enter, with no frame between, so the level is in force before the
        // road does its work.
        EXPECT_EQ(CorvaFramework::CDebug::LogLv.load(),
                  debug ? CorvaFramework::LogLevel::All : CorvaFramework::LogLevel::OnlyError);
    }
    // The captured lines stay readable after the switch is turned back, so the debug notice can
    // still be checked.
    CorvaFramework::DebugMode::Set(false);
    EXPECT_THAT(logs.Texts(), Contains(HasSubstr("[警告]=====正在以调试模式运行=====")));
}

} // namespace
