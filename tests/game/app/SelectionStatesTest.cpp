// The server list and agency list states: the operator list's result, the window, the log level it
// sets, the debug marker, the update chain after the player's choice, and the agency road against the
// real loopback HTTP peer.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/crypto/CryptoUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/DebugMode.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetworkUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GlobalFSM.h"
#include "game/app/GlobalStates.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/IntegerTextCases.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::AppServices;
using CorvaFramework::BaseMessage;

// The update flow as the test drives it: the operator list and the resource update answer when told.
class ScriptedUpdate final : public CorvaFramework::IUpdateManager
{
public:
    void MoveTempFolderFile() override {}
    void SaveHasDownloadResourceInfo(bool) override { ++saves; }
    // Nothing is answered here: the callback is kept until the test calls it, so a test can look
    // at the state between request and reply. A second request replaces the kept callback.
    void StartOEMServerList(std::function<void(bool)> result) override { oem = std::move(result); }
    // Counts each start and keeps the end callback. The update counts as running until the test
    // calls it, which is how a second choice during a running update can be tried out.
    void Start(std::function<void()> endCall) override
    {
        ++starts;
        end = std::move(endCall);
    }

    std::function<void(bool)> oem;
    std::function<void()> end;
    int starts = 0;
    int saves = 0;
};

// Reads in binary, so line ends stay as stored and texts can be compared byte for byte. A file
// that cannot be opened gives an empty string rather than an error.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::filesystem::path& Site()
{
    static const std::filesystem::path site =
        std::filesystem::path(CORVA_SOURCE_DIR) / "tests/fixtures/httppeer/site";
    return site;
}

// The id is both the row's own field and its key in the pool. The pool is process-wide, so a row
// stays until the fixture or a test clears it.
void AddConfig(const std::string& id, const std::string& value)
{
    auto row = std::make_shared<FrameworkGlobalConfig>();
    row->ID = id;
    row->Value = value;
    FrameworkGlobalConfigDataPool::Instance().Add(id, row);
}

// Drives the real state machine and message bus with a scripted update service. A test enters the
// first state, answers its download through update->oem, and steps frames so that queued window
// notices reach the windows list.
class SelectionStatesTest : public CorvaTest::EngineTest
{
protected:
    SelectionStatesTest() : modules(harness)
    {
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        // These pools outlive a single test, so they are emptied here as well as in TearDown: a
        // row left by another suite in the same process would otherwise decide which road the
        // states take.
        BootConfigDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        CorvaFramework::LoomUtility::Initialize();
        // The pointer is converted to the interface type, so Install is given an IUpdateManager
        // and not a ScriptedUpdate. The fixture keeps shared ownership and reads the counters and
        // callbacks through update.
        AppServices::Install(std::shared_ptr<CorvaFramework::IUpdateManager>(update));
        bus = CorvaFramework::Modules::Message();
        // Both notices go into one list, with the kind as prefix, so a test can check the order of
        // closing and opening as well as the names.
        for (NOTIFY id : {NOTIFY::OpenWnd, NOTIFY::CloseWnd})
        {
            bus->Register(id, CorvaFramework::OnMessage(this,
                                                        [this, id](const BaseMessage& m) {
                                                            windows.push_back(
                                                                (id == NOTIFY::OpenWnd ? "open " : "close ") +
                                                                m.Get<std::string>(0));
                                                        }));
        }
        bus->Register(GM::OnLoadAgencyInfo,
                      CorvaFramework::OnMessage(this, [this](const BaseMessage&) { ++agencyNotices; }));
        // Comes last, when tables, update service and listeners are in place. No state is entered
        // yet; each test does that itself with EnterCurrent, after it has set its area or
        // configuration.
        fsm.Initialization();
    }
    void TearDown() override
    {
        // The tables are the process's: the area set here would reach later cases' boot entry.
        BootConfigDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        EngineTest::TearDown();
    }

    // The result of GetBoot is dropped; the call is made for its effect on the pool before the
    // area is set. An area such as 5 keeps the flow in the server list, while area 0 sends it on
    // to the agency list.
    void SetArea(int64_t area)
    {
        BootConfigDataPool::Instance().GetBoot(0, true);
        BootConfigDataPool::Instance().SetAreaID(area);
    }

    // Enters the server list and answers its operator list download.
    void EnterServerList(bool downloaded)
    {
        fsm.EnterCurrent(GlobalAction::None);
        ASSERT_TRUE(update->oem);
        // The callback is moved out before it runs. If the answer led to a new request, storing
        // that one would otherwise replace the function that is still executing.
        auto answer = std::move(update->oem);
        answer(downloaded);
        // The window notices are queued on the bus, so a frame has to pass before the windows list
        // shows them.
        Step();
    }

    // Loads the site's operator list with another log level, put in as raw text: "3" turns
    // <loglevel>2</loglevel> into <loglevel>3</loglevel>. The fixture must contain exactly that
    // element, because replace throws when find returns npos.
    void LoadOperatorList(const std::string& loglevel)
    {
        std::string xml = ReadText(Site() / "area/OEMServerList.xml");
        const std::string from = "<loglevel>2</loglevel>";
        xml.replace(xml.find(from), from.size(), "<loglevel>" + loglevel + "</loglevel>");
        const std::vector<uint8_t> bytes(xml.begin(), xml.end());
        ASSERT_EQ(OEMServerListDataPool::Instance().FromDocumentBytes(bytes),
                  CorvaFramework::LoadResult::Success());
    }

    // Members are destroyed in reverse order, so the state machine goes before the update service
    // and the kernel modules that its states use. Keep modules first and fsm after them.
    CorvaTest::StartedKernelModules modules;
    std::shared_ptr<ScriptedUpdate> update = std::make_shared<ScriptedUpdate>();
    CorvaFramework::MessageModule* bus = nullptr;
    GlobalFSM fsm;
    std::vector<std::string> windows;
    int agencyNotices = 0;
};

TEST_F(SelectionStatesTest, WithoutAnAreaTheAgencyListFollowsTheDownloadAndNoServerWindowOpens)
{
    CorvaTest::CDebugCapture log;
    fsm.EnterCurrent(GlobalAction::None);
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::SelectServer);
    EXPECT_TRUE(log.Contains("SelectServerState OnEnter"));
    update->oem(false);
    Step();
    EXPECT_TRUE(log.Contains("OEM 下载返回：False"));
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::SelectAgency);
    // The close notice for the server window is sent on leaving even though that window was not
    // opened in this run, so listeners have to accept a close without an open.
    EXPECT_EQ(windows, (std::vector<std::string>{"close SelectServer", "open SelectAgency"}));
}

TEST_F(SelectionStatesTest, ServerListOpensItsWindowAndMarksTheResourceInformationFourFramesLater)
{
    SetArea(5);
    bool selectServerSent = false;
    bus->Register(GM::SelectServer,
                  CorvaFramework::OnMessage(this, [&](const BaseMessage&) { selectServerSent = true; }));
    std::vector<std::string> joins;
    // Both hooks write to the same list, which pins their order: the connection flag is reset
    // first, then the jump point bundles are destroyed.
    GameStateHooks::Current().SetConnectServerSuccess = [&](bool connected)
    { joins.push_back(connected ? "connected" : "not connected"); };
    GameStateHooks::Current().DestroyJumpPointBundles = [&] { joins.push_back("jump points destroyed"); };
    // Set to true beforehand, so that the later check for false proves that the state resets it.
    GameDataManager::Instance().IsLogicEnterGS = true;
    EnterServerList(true);
    EXPECT_EQ(windows, std::vector<std::string>{"open SelectServer"});
    EXPECT_TRUE(selectServerSent);
    EXPECT_FALSE(GameDataManager::Instance().IsLogicEnterGS);
    EXPECT_EQ(joins, (std::vector<std::string>{"not connected", "jump points destroyed"}));
    // EnterServerList has already run one frame, so these two make three since the answer, still
    // without a save. The next two reach frame five, which leaves the save to frame four or five.
    Step(2);
    EXPECT_EQ(update->saves, 0);
    Step(2);
    EXPECT_EQ(update->saves, 1);

    // Leaving closes the window through Exit and drops only the debug-mode handler.
    fsm.Transition(GameState::Login);
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::Login);
    Step();
    EXPECT_EQ(windows, (std::vector<std::string>{"open SelectServer", "close SelectServer"}));
    auto* login = fsm.GetState<RecordingGameState>(GlobalAction::Login);
    EXPECT_EQ(login->EnteredFrom(), std::vector<GlobalAction>{GlobalAction::SelectServer});
    // SendImmediate runs the handlers inside the call, so the file can be checked without a frame.
    // No marker appears because the handler that would create it went with the state.
    bus->SendImmediate(NOTIFY::OpenDebugMode);
    EXPECT_FALSE(std::filesystem::exists(harness.PersistentDataPath() / "qv_dbg.cert"));
}

// The chosen server's update chain: a second choice while it runs starts nothing; its end saves and
// goes on to the configuration loading.
TEST_F(SelectionStatesTest, TheUpdateChainRunsOncePerChoice)
{
    SetArea(5);
    EnterServerList(true);
    bus->SendImmediate(NOTIFY::SelectServerEnd);
    // The first choice's end callback has not been called yet, so this one has to be ignored;
    // starts stays at 1.
    bus->SendImmediate(NOTIFY::SelectServerEnd);
    EXPECT_EQ(update->starts, 1);
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::SelectServer);
    auto end = std::move(update->end);
    end();
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::LoadConfig);
    EXPECT_EQ(update->starts, 1);
}

TEST_F(SelectionStatesTest, OperatorLogLevelAppliesOnlyOutsideDebugModeAndOnlyAsANumber)
{
    struct Case
    {
        std::string level;
        bool debug;
        CorvaFramework::LogLevel expected;
    };
    // Level 1 differs both from the 3 that the cases ask for and from the 2 in the fixture file,
    // so an unchanged level cannot be mistaken for an applied one.
    const CorvaFramework::LogLevel before = static_cast<CorvaFramework::LogLevel>(1);
    // By case: "3" outside debug mode gives level 3, "3" in debug mode leaves 1, and "x" is no
    // number and leaves 1.
    std::vector<Case> cases{Case{"3", false, static_cast<CorvaFramework::LogLevel>(3)}, Case{"3", true, before},
                            Case{"x", false, before}};
    // The number is read as the runtime reads an integer.
    for (const CorvaTest::IntegerTextCase& c : CorvaTest::IntegerTextCases())
    {
        cases.push_back({c.text, false, c.read ? static_cast<CorvaFramework::LogLevel>(c.value) : before});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level + (c.debug ? " debug" : ""));
        // Log level and debug mode are process-wide, so each case sets both again; otherwise the
        // level applied by the case before would be the starting point.
        CorvaFramework::CDebug::LogLv = before;
        CorvaFramework::DebugMode::Set(c.debug);
        SetArea(5);
        LoadOperatorList(c.level);
        // Each case gets its own machine, so the server list is entered afresh and asks for the
        // operator list again. The fixture's fsm is not entered in this test.
        GlobalFSM machine;
        machine.Initialization();
        machine.EnterCurrent(GlobalAction::None);
        ASSERT_TRUE(update->oem);
        auto answer = std::move(update->oem);
        answer(true);
        // No frame is stepped first: the level has to be in force as soon as the download's answer
        // returns.
        EXPECT_EQ(CorvaFramework::CDebug::LogLv.load(), c.expected);
        // Leaves the server list state before the machine goes out of scope, so that its exit work
        // is done while the machine still exists.
        machine.Transition(GameState::ExitClient);
    }
    CorvaFramework::DebugMode::Set(false);
    CorvaFramework::CDebug::LogLv = before;
}

TEST_F(SelectionStatesTest, DebugMarkerIsCreatedOnceAndStaysEmpty)
{
    SetArea(5);
    EnterServerList(true);
    const auto mark = harness.PersistentDataPath() / "qv_dbg.cert";
    bus->SendImmediate(NOTIFY::OpenDebugMode);
    ASSERT_TRUE(std::filesystem::exists(mark));
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the second message. Reading back exactly "kept" shows two things: the marker was empty when
    // created, and the second message neither truncated nor wrote to it.
    std::ofstream(mark, std::ios::binary | std::ios::app) << "kept";
    bus->SendImmediate(NOTIFY::OpenDebugMode);
    EXPECT_EQ(ReadText(mark), "kept"); // not made again
}

// The agency road against the loopback peer: the signed list request, the merged list, a choice that
// is unknown or has no address, and the chosen agency's server list, after which the server list
// state comes back.
class AgencyRoadTest : public SelectionStatesTest
{
protected:
    AgencyRoadTest()
    {
        // The fixtures name the run command's peer; this test's peer listens elsewhere.
        const std::string base = peer.HttpsBase();
        std::filesystem::create_directories(site.Path() / "agency");
        for (const char* name : {"list.json", "refused.json", "oem7.xml", "broken.xml"})
        {
            std::string text = ReadText(Site() / "agency" / name);
            // The search resumes at the replaced spot, not behind it. This still ends, because the
            // new text starts with "https%3A" and so cannot match the "http%3A" of kRunBase.
            for (size_t at = text.find(kRunBase); at != std::string::npos; at = text.find(kRunBase, at))
            {
                text.replace(at, std::strlen(kRunBase), Escaped(base));
            }
            std::ofstream(site.Path() / "agency" / name, std::ios::binary) << text;
        }
        // The template separates its parameters with '#', which becomes '&' in the request: here
        // gameid=42&time=1700000000&sign= followed by the hash.
        AddConfig("AgencyWebParam", "gameid={0}#time={1}#sign={2}");
        AddConfig("AgencyWebGameID", "42");
        CorvaFramework::NetworkUtility::SetUtcClock(&FixedTicks);
    }
    // The clock is a process-wide setting, so the fixed one is taken out again before other tests
    // run.
    ~AgencyRoadTest() override { CorvaFramework::NetworkUtility::SetUtcClock(nullptr); }

    // Ticks are 100 nanoseconds, ten million to the second, so this is second 1700000000, the time
    // the signed request must carry.
    static int64_t FixedTicks() { return 1'700'000'000LL * 10'000'000LL; }
    // The run command's address as it is escaped in the list's data.
    static constexpr const char* kRunBase = "http%3A%2F%2F127.0.0.1%3A9888%2F";
    static std::string Escaped(const std::string& url)
    {
        std::string out;
        for (char c : url)
        {
            if (c == ':' || c == '/')
            {
                out += c == ':' ? "%3A" : "%2F";
            }
            else
            {
                out += c;
            }
        }
        return out;
    }

    // Waits for the worker's reply, then delivers it in a frame.
    void AwaitReply(const std::function<bool()>& done)
    {
        // Several rounds are allowed because a reply can take more than one hand-over or frame to
        // show its effect, for instance when it queues a notice that the bus delivers in the next
        // frame.
        for (int i = 0; i < 3 && !done(); ++i)
        {
            // The count is read before the step. A reply handed over during the step then already
            // lies beyond it, and the wait returns at once instead of running to its time limit.
            const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
            Step();
            if (done())
            {
                return;
            }
            CorvaFramework::MainThreadHandOver::WaitBeyond(seen, CorvaTest::kSoon);
            Step();
        }
        // A failed ASSERT leaves just this helper, not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(done());
    }

    SelectAgencyState& Agency() { return *fsm.GetState<SelectAgencyState>(GlobalAction::SelectAgency); }

    // The order of these members matters: the setting that names the peer's certificate as CA file
    // comes first, and the folder must exist before the peer that serves it. The files are written
    // later, in the constructor body, because they contain the peer's address, known once it
    // listens.
    DownloadTest::Settings trust{"download.ca.file = " + CorvaTest::HttpPeer::CertificateFile() + "\n"};
    CorvaTest::TempFolder folder;
    CorvaTest::TempFolder& site = folder;
    CorvaTest::HttpPeer peer{folder.Path().string()};
};

TEST_F(AgencyRoadTest, ListIsSignedMergedAndTheChosenAgencyServerListLeadsBack)
{
    AddConfig("AgencyWebURL", peer.HttpsBase() + "agency/list.json?");
    CorvaTest::CDebugCapture log;
    fsm.EnterCurrent(GlobalAction::None);
    update->oem(true); // area 0: the agency road
    ASSERT_EQ(fsm.CurrentStateID(), GlobalAction::SelectAgency);
    // The list scripts get: taken before the reply, it is the one the reply fills.
    const std::shared_ptr<const SelectAgencyState::AgencyList> kept = Agency().SharedAgencyInfo();
    AwaitReply([&] { return agencyNotices == 1; });
    EXPECT_EQ(kept->size(), 2u);
    EXPECT_TRUE(log.Contains("成功获取到代理列表！"));
    EXPECT_TRUE(log.Contains("得到代理列表个数：2"));

    // The signature is the MD5 of game id, time and key joined without separators: "42" and
    // "1700000000" give "421700000000", then the key follows. The key is looked up by the same
    // setting and default that the state names, so the test holds no copy of it.
    const std::string sign = CorvaFramework::CryptoUtility::MD5Encrypt(
        "421700000000" +
        CorvaFramework::DeploymentSettings::GetSecret(SelectAgencyState::AgencyListKeySetting,
                                                      SelectAgencyState::AgencyListKeyDefault));
    // Over https the signed parameters go in the body, never in the request line.
    const std::vector<std::string> requests = peer.RequestLog();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].find("sign="), std::string::npos) << requests[0];
    const std::vector<std::string> bodies = peer.BodyLog();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("gameid=42&time=1700000000&sign=" + sign), std::string::npos) << bodies[0];
    // The key takes part in the hash, but its text must not turn up in the log.
    EXPECT_FALSE(log.Contains(CorvaFramework::DeploymentSettings::GetSecret(
        SelectAgencyState::AgencyListKeySetting, SelectAgencyState::AgencyListKeyDefault)));

    const auto& agencies = Agency().GetAgencyInfo();
    ASSERT_EQ(agencies.size(), 2u);
    EXPECT_EQ(agencies[0]->m_GroupID, 7);
    EXPECT_EQ(agencies[0]->m_GroupName, std::optional<std::string>("East again"));
    // The third, empty address is kept in the list, so code that walks m_OEMUrls has to cope with
    // an empty entry.
    EXPECT_EQ(agencies[0]->m_OEMUrls, (std::vector<std::string>{peer.HttpsBase() + "agency/oem7.xml",
                                                                peer.HttpsBase() + "agency/backup7.xml", ""}));
    EXPECT_EQ(agencies[0]->m_IsTest, 1);
    // Without "OEMUrl" the read stopped: the fields before it are set, Byname keeps its old value.
    EXPECT_EQ(agencies[1]->m_GroupID, 8);
    EXPECT_EQ(agencies[1]->m_GroupDir, std::optional<std::string>("west"));
    EXPECT_EQ(agencies[1]->m_Byname, std::optional<std::string>(""));
    EXPECT_EQ(agencies[1]->m_AbleNew, 0);
    // The exception ends the reading of that one entry and is logged; agency 8 nevertheless stays
    // in the list with the fields read so far.
    EXPECT_TRUE(log.Contains("读取代理信息节点发生异常："));

    // Unknown, and without an address: nothing is requested.
    bus->SendImmediate(NOTIFY::SelectAgencyEnd, 99);
    // Agency 8 is in the list, but its read stopped at the address, so choosing it has to end like
    // the unknown 99: the request count stays at 1 and the state does not change.
    bus->SendImmediate(NOTIFY::SelectAgencyEnd, 8);
    Step();
    EXPECT_EQ(peer.RequestLog().size(), 1u);
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::SelectAgency);

    // The chosen agency's list is loaded and the server list comes back (its download waits).
    bus->SendImmediate(NOTIFY::SelectAgencyEnd, 7);
    AwaitReply([&] { return fsm.CurrentStateID() == GlobalAction::SelectServer; });
    EXPECT_TRUE(log.Contains("服务器信息下载完成!"));
    EXPECT_FALSE(OEMServerListDataPool::Instance().Invalid());
    Step();
    // There is no "open SelectServer" at the end: the server list has been entered again, but its
    // new operator list request is still unanswered, and the window opens after that answer.
    EXPECT_EQ(windows,
              (std::vector<std::string>{"close SelectServer", "open SelectAgency", "close SelectAgency"}));
}

TEST_F(AgencyRoadTest, RefusedListAndUnreadableServerListStillReportAndReturn)
{
    AddConfig("AgencyWebURL", peer.HttpsBase() + "agency/refused.json?");
    CorvaTest::CDebugCapture log;
    fsm.EnterCurrent(GlobalAction::None);
    update->oem(true);
    // A refused list also raises the notice, so whoever waits for it is released on failure too
    // and finds an empty list.
    AwaitReply([&] { return agencyNotices == 1; });
    EXPECT_TRUE(log.Contains("agency service closed"));
    EXPECT_TRUE(Agency().GetAgencyInfo().empty());

    // The reply handler is called directly, without the peer, to give it text that is not JSON. It
    // logs the failure and still queues a notice.
    Agency().OnRequestAgencyListCallBack("not json");
    EXPECT_TRUE(log.Contains("获取代理数据失败！"));
    EXPECT_EQ(agencyNotices, 1); // the bus delivers it next frame
    Step();
    EXPECT_EQ(agencyNotices, 2);

    // A server list that cannot be parsed is logged, and the machine goes back to the server list
    // all the same, so the player is not left in the agency list.
    Agency().OnRequestAgencyOEMListCallBack(ReadText(Site() / "agency/broken.xml"));
    EXPECT_TRUE(log.Contains("无法解析服务器资料, "));
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::SelectServer);
}

// The agency list names operator-list addresses: a plain http address is asked nothing and ends as a
// failed request does.
TEST_F(AgencyRoadTest, APlainHttpListAddressIsRefusedAndAnswersAsAFailure)
{
    AddConfig("AgencyWebURL", peer.HttpBase() + "agency/list.json?");
    CorvaTest::CDebugCapture log;
    fsm.EnterCurrent(GlobalAction::None);
    update->oem(true);
    // Nothing goes to a worker: the failure is handed over at once and delivered within frames.
    Step(3);
    EXPECT_EQ(agencyNotices, 1);
    // Counts the refusals instead of just looking for one, so a repeated attempt would fail the
    // test as well.
    int refusals = 0;
    for (const std::string& line : log.Errors())
    {
        refusals += line.find("refused an address that is not https") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(log.Contains("得到代理列表个数：0"));
    EXPECT_TRUE(Agency().GetAgencyInfo().empty());
    EXPECT_TRUE(peer.RequestLog().empty());
}

// A template naming a fourth value keeps that placeholder; the three known ones are filled.
TEST_F(AgencyRoadTest, TooFewValuesForTheTemplateKeepThePlaceholder)
{
    CorvaTest::CDebugCapture log;
    // Drops the template and game id that the constructor added, so that the rows below are the
    // ones read.
    FrameworkGlobalConfigDataPool::Instance().Clear();
    AddConfig("AgencyWebParam", "g={0}#t={1}#x={3}#t2={1}");
    AddConfig("AgencyWebGameID", "42");
    // {1} is filled in both places, {3} has no value and stays as written, and each '#' becomes
    // '&'. The call is static and needs neither an entered state nor a request.
    EXPECT_EQ(SelectAgencyState::AgencyListParam(1700000000),
              std::optional<std::string>("g=42&t=1700000000&x={3}&t2=1700000000"));
    EXPECT_TRUE(log.Contains("AgencyWebParam: "));
}

TEST_F(AgencyRoadTest, MissingConfigurationSendsNothing)
{
    // Removes the template and game id set by the constructor; the address alone is put back.
    FrameworkGlobalConfigDataPool::Instance().Clear();
    AddConfig("AgencyWebURL", peer.HttpsBase() + "agency/list.json?");
    fsm.EnterCurrent(GlobalAction::None);
    update->oem(true);
    Step(3);
    EXPECT_TRUE(peer.RequestLog().empty());
    // Unlike a refused or failed request, this case raises no notice. The three frames before give
    // one the time to arrive, so the zero means something.
    EXPECT_EQ(agencyNotices, 0);
}

} // namespace
