// The download module and its processes against the local HTTP and HTTPS peer.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "framework/base/ClassState.h"
#include "framework/download/DownloadModule.h"
#include "framework/log/CDebug.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/download/DownloadTestSupport.h"

using namespace CorvaFramework;
using namespace DownloadTest;

namespace
{

// Runs the started module against a local peer that serves a.bin. The settings are loaded as a
// member, so they are in force before StartUp runs in the constructor body.
class DownloadProcessTest : public ::testing::Test
{
protected:
    DownloadProcessTest()
        : m_Settings(TrustPeer() + kPlainHttp + kPatientLimits + "download.connect.timeout.ms = 2000\n")
    {
        m_Served.Put("a.bin", m_File);
        DownloadModule::StartUp();
    }
    ~DownloadProcessTest() override
    {
        // The destructor body runs before the members are destroyed, so the peer, the save folder
        // and the settings still exist while the module shuts down.
        DownloadModule::End();
        ClassState::ResetAll();
    }

    std::string Folder() const { return m_Save.Path().string() + "/"; }
    // Starts task 7 and blocks until the handler has seen its success or failure, so callers can
    // check files and requests straight away. The defaults mean one pass, an unknown size and no
    // explicit range. The wait uses EXPECT because a fatal assertion cannot be used in a function
    // that returns a value.
    std::shared_ptr<RecordingHandler> Fetch(std::vector<std::string> urls, const std::string& name,
                                            uint32_t retry = 1, int64_t size = 0, int64_t begin = -1, int64_t end = 0)
    {
        auto handler = std::make_shared<RecordingHandler>();
        DownloadModule::Download(7, name, size, std::move(urls), handler, nullptr, Folder(), retry, begin, end, false);
        EXPECT_TRUE(handler->WaitEnded());
        return handler;
    }

    CorvaTest::CDebugCapture m_Log;
    Settings m_Settings;
    Served m_Served;
    CorvaTest::TempFolder m_Save{"corva-download-save"};
    // Tests spell out ranges from this length, so changing it means changing them too. The pattern
    // goes up by one every 256 bytes (byte 0 is 0, byte 256 is 1793 mod 256 = 1), so data shifted
    // by a whole block does not compare equal.
    const std::vector<uint8_t> m_File = Pattern(300000);
};

TEST_F(DownloadProcessTest, AskedSizeRangesTheWholeFileAndRenamesItIntoPlace)
{
    const auto handler = Fetch({m_Served.Http()}, "a.bin");
    EXPECT_EQ(handler->Succeeded(), std::vector<int64_t>{7});
    EXPECT_EQ(handler->Data(), m_File);
    EXPECT_EQ(ReadAll(m_Save.Path() / "a.bin"), m_File);
    // The temporary file (process 0, "0_a.bin.dfile") is gone once moved.
    EXPECT_FALSE(std::filesystem::exists(m_Save.Path() / "0_a.bin.dfile"));
    // No size was passed, so the module had to learn it from the peer. Range ends are inclusive:
    // 300000 bytes are asked for as 0-299999.
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /a.bin bytes=0-299999"), 1u);
    const auto progress = handler->ProgressReports();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().percent, 100);
    // The closing report marks completion and carries no bytes of its own, so adding up the byte
    // counts does not count anything twice.
    EXPECT_EQ(progress.back().bytes, 0);
}

TEST_F(DownloadProcessTest, ARangeFromAnOffsetResumesTheFile)
{
    // Both ends are inclusive, so 200000 to 299999 asks for 100000 bytes. The callback then gets
    // just that tail, not the whole file.
    const auto handler = Fetch({m_Served.Http()}, "a.bin", 1, 300000, 200000, 299999);
    ASSERT_EQ(handler->Succeeded().size(), 1u);
    EXPECT_EQ(handler->Data(), std::vector<uint8_t>(m_File.begin() + 200000, m_File.end()));
    EXPECT_EQ(CountRequests(m_Served.Peer(), "bytes=200000-299999"), 1u);
    EXPECT_EQ(CountRequests(m_Served.Peer(), "bytes=0-"), 0u); // no size query with a size given
}

TEST_F(DownloadProcessTest, FailedPassesAreRetriedUntilTheRetryCount)
{
    // Two failed passes and a good third one fit exactly into the limit of 3, and the log numbers
    // the two retries 1 and 2.
    const auto handler = Fetch({m_Served.Http() + "fail/2/"}, "a.bin", 3, 300000);
    EXPECT_EQ(handler->Succeeded().size(), 1u);
    EXPECT_EQ(handler->Data(), m_File);
    const std::string log = DownloadModule::DownloadLogText();
    EXPECT_NE(log.find("download retry : 1 ."), std::string::npos) << log;
    EXPECT_NE(log.find("download retry : 2 ."), std::string::npos) << log;
}

TEST_F(DownloadProcessTest, GivingUpAfterTheLastPassCallsTheFailureOnce)
{
    const auto handler = Fetch({m_Served.Http() + "fail/9/"}, "a.bin", 3, 300000);
    EXPECT_EQ(handler->Failed(), std::vector<int64_t>{7});
    EXPECT_TRUE(handler->Succeeded().empty());
    // The retry count is the total number of passes, first one included: a limit of 3 gives three
    // requests, not four.
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /fail/9/a.bin"), 3u);
    bool gaveUp = false;
    for (const std::string& line : m_Log.Errors())
    {
        gaveUp |= line.find("a.bin retry download is still downloaded after 3 count") != std::string::npos;
    }
    EXPECT_TRUE(gaveUp);
    EXPECT_FALSE(std::filesystem::exists(m_Save.Path() / "a.bin"));
}

TEST_F(DownloadProcessTest, ACutBodyOrAStalledServerEndsInTheFailureCallback)
{
    // Loads over the fixture's settings and therefore repeats the certificate and plain http
    // lines. When it goes out of scope the settings are emptied, not put back to the fixture's
    // text, so nothing after it in a test may count on those.
    Settings shortLimits(TrustPeer() + kPlainHttp + kShortLimits + "download.connect.timeout.ms = 2000\n");
    for (const std::string prefix : {"cut/1000/", "stall/", "stallafter/5000/"})
    {
        SCOPED_TRACE(prefix);
        const auto handler = Fetch({m_Served.Http() + prefix}, "a.bin", 1, 300000);
        EXPECT_EQ(handler->Failed().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(m_Save.Path() / "a.bin"));
    }
}

TEST_F(DownloadProcessTest, HttpsFetchesWholeWithoutRangeOrSizeQuery)
{
    const auto handler = Fetch({m_Served.Https()}, "a.bin");
    ASSERT_EQ(handler->Succeeded().size(), 1u);
    EXPECT_EQ(handler->Data(), m_File);
    const auto requests = m_Served.Peer().RequestLog();
    ASSERT_EQ(requests.size(), 1u);
    // A ranged request is logged with its "bytes=" part behind the path. The exact match, together
    // with the single log entry, shows that neither a range nor a size query was sent.
    EXPECT_EQ(requests[0], "GET /a.bin");
    // Without a size, progress stays 0 until the final 100.
    for (const auto& report : handler->ProgressReports())
    {
        EXPECT_TRUE(report.percent == 0 || (report.percent == 100 && report.bytes == 0));
    }
}

TEST_F(DownloadProcessTest, HttpsAnywhereInThePlainAddressFetchesWholeAndEachReadIsReported)
{
    // The scheme here is plain http, but "https" in the path is enough to select the whole-file
    // route. That is why no range shows up in the log although the size is given.
    m_Served.Put("https/a.bin", m_File);
    const auto handler = Fetch({m_Served.Http() + "https/"}, "a.bin", 1, 300000);
    ASSERT_EQ(handler->Succeeded().size(), 1u);
    EXPECT_EQ(handler->Data(), m_File);
    const auto requests = m_Served.Peer().RequestLog();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], "GET /https/a.bin");
    // One report per read of at most 8192 bytes (a read may bring less), then the final 100 with 0.
    const auto progress = handler->ProgressReports();
    // The division rounds up: 300000 bytes need at least 37 reads of 8192 (36 reads bring 294912),
    // and the closing report makes it 38. Shorter reads can only raise the number, hence a lower
    // bound.
    ASSERT_GE(progress.size(), (m_File.size() + 8191) / 8192 + 1);
    int64_t total = 0;
    // Stops before the last entry, since the closing report has 0 bytes and would fail the check
    // for a positive count.
    for (size_t i = 0; i + 1 < progress.size(); ++i)
    {
        EXPECT_GT(progress[i].bytes, 0);
        EXPECT_LE(progress[i].bytes, 8192);
        total += progress[i].bytes;
        // The percentage is cut off, not rounded: a first full read gives 8192 / 300000 = 2.73,
        // reported as 2. The last read already reaches 100, so that value comes once with bytes
        // and once more in the closing report.
        EXPECT_EQ(progress[i].percent, static_cast<int>(static_cast<double>(total) / 300000.0 * 100.0));
    }
    EXPECT_EQ(total, static_cast<int64_t>(m_File.size()));
    EXPECT_EQ(progress.back().percent, 100);
    EXPECT_EQ(progress.back().bytes, 0);
}

TEST_F(DownloadProcessTest, ACertificateThatDoesNotVerifyIsRefused)
{
    // Leaves out the certificate line, and the test relies on this load dropping the one from the
    // fixture. The peer's certificate then has nothing to verify against.
    Settings untrusted("download.stall.timeout.ms = 200\n");
    const auto handler = Fetch({m_Served.Https()}, "a.bin");
    EXPECT_EQ(handler->Failed().size(), 1u);
    // The connection is given up before any request is sent, so the peer has nothing to log.
    EXPECT_TRUE(m_Served.Peer().RequestLog().empty());
}

TEST_F(DownloadProcessTest, TheSecondAddressCarriesTheVersionAndLogsLeaveItOut)
{
    // With a single pass allowed, success means that the second address was tried within the same
    // pass after the first answered 404.
    const auto handler = Fetch({m_Served.Http() + "status/404/", m_Served.Http()}, "a.bin", 1, 300000);
    ASSERT_EQ(handler->Succeeded().size(), 1u);
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /a.bin?0625 bytes=0-299999"), 1u);
    // The blank right after a.bin matters: it shows that the first address was requested without a
    // query, unlike the second.
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /status/404/a.bin bytes"), 1u);
    const std::string log = DownloadModule::DownloadLogText();
    EXPECT_NE(log.find("a.bin download successfully"), std::string::npos) << log;
    EXPECT_EQ(log.find("0625"), std::string::npos) << log;
}

TEST_F(DownloadProcessTest, AFailedMoveFailsThePassWithoutFetchingAgain)
{
    // A folder in the way of the final name: the rename fails after the data arrived.
    std::filesystem::create_directories(m_Save.Path() / "a.bin" / "inside");
    // The same address is given twice so that a second fetch would show in the count. A 404 moves
    // on to the next address, but a failed move ends the pass, and the temporary file is removed
    // all the same.
    const auto handler = Fetch({m_Served.Http(), m_Served.Http()}, "a.bin", 1, 300000);
    EXPECT_EQ(handler->Failed().size(), 1u);
    EXPECT_TRUE(handler->Succeeded().empty());
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /a.bin"), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_Save.Path() / "0_a.bin.dfile"));
}

TEST_F(DownloadProcessTest, SaveNamesStayInTheFolderAndStBecomesApk)
{
    m_Served.Put("game.st", m_File);
    const auto renamed = Fetch({m_Served.Http()}, "game.st", 1, 300000);
    // The peer is asked for game.st; the new ending applies to the saved file and to the name
    // passed to the callback.
    EXPECT_EQ(renamed->File(), "game.apk");
    EXPECT_TRUE(std::filesystem::exists(m_Save.Path() / "game.apk"));
    EXPECT_FALSE(std::filesystem::exists(m_Save.Path() / "game.st"));

    m_Served.Put("inner/b.bin", m_File);
    // Joined to the save folder, this name would land one level above it, which is where the last
    // check looks.
    const auto escaping = Fetch({m_Served.Http() + "inner/"}, "../b.bin", 1, 300000);
    EXPECT_EQ(escaping->Failed().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_Save.Path().parent_path() / "b.bin"));
}

TEST_F(DownloadProcessTest, FailureLinesJoinTheAddressAndTheReasonWithoutASeparator)
{
    const std::string missing = m_Served.Http() + "status/404/";
    EXPECT_EQ(Fetch({missing}, "a.bin", 1, 300000)->Failed().size(), 1u);
    auto handler = std::make_shared<RecordingHandler>();
    // An exception from the caller's hook must not escape the worker: it becomes an ordinary
    // failure of task 8, with its text kept in the log.
    const DownloadTask::OnThreadHandleData brokenHook =
        [](int64_t, const std::string&, const std::vector<uint8_t>&, std::vector<uint8_t>&) -> bool
    { throw std::runtime_error("hook broke"); };
    DownloadModule::Download(8, "a.bin", 300000, {m_Served.Http()}, handler, brokenHook, Folder(), 1, -1, 0,
                             false);
    ASSERT_TRUE(handler->WaitEnded());
    EXPECT_EQ(handler->Failed(), std::vector<int64_t>{8});
    const std::vector<std::string> lines = m_Log.Texts();
    // Whole lines are compared, not parts of them, so a separator slipped in between "a.bin" and
    // the reason would fail the test.
    for (const std::string& expected : {"WebException : " + missing + "a.binHTTP status 404",
                                        "Exception : " + m_Served.Http() + "a.binhook broke"})
    {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
    const std::string log = DownloadModule::DownloadLogText();
    EXPECT_NE(
        log.find("a.bin .Unknown exception in file download, Try to continue processing .[ hook broke]"),
        std::string::npos)
        << log;
}

TEST_F(DownloadProcessTest, AnImpossibleRangeIsRefusedWithoutACallback)
{
    auto handler = std::make_shared<RecordingHandler>();
    // Calling the process directly gives access to the returned bool, which tells a refused task
    // from an accepted one.
    DownloadProcess* process = DownloadModule::Process(0);
    // A range needs its end above its begin once the size is known, so 50 to 50 is turned down
    // before any transfer starts.
    EXPECT_FALSE(process->Download(1, "a.bin", 100, {m_Served.Http()}, handler, nullptr, Folder(), 1, 50, 50));
    // Without a size the same range is taken (the size query then sets it).
    EXPECT_TRUE(process->Download(2, "a.bin", 0, {m_Served.Http()}, handler, nullptr, Folder(), 1, 50, 50));
    ASSERT_TRUE(handler->WaitEnded());
    // Whether task 2 succeeds or fails is left open; what counts is one callback for two calls, so
    // the refused task made none.
    EXPECT_EQ(handler->Failed().size() + handler->Succeeded().size(), 1u);
    bool refused = false;
    for (const std::string& line : m_Log.Errors())
    {
        refused |= line.find("a.bin . File segment error requested to download!") != std::string::npos;
    }
    EXPECT_TRUE(refused);
}

TEST_F(DownloadProcessTest, TasksGoToTheLeastBusyGeneralProcess)
{
    // A stalled transfer keeps process 0 busy (the stall limit is long here) until End cancels it.
    Settings longStall(std::string(kPlainHttp) + "download.stall.timeout.ms = 60000\n");
    auto handler = std::make_shared<RecordingHandler>();
    DownloadModule::Download(1, "a.bin", 300000, {m_Served.Http() + "stall/"}, handler, nullptr, "", 1, -1, 0, false);
    // With all processes idle the first task goes to process 0. That one then counts 1, so the
    // next task goes to process 1.
    EXPECT_EQ(DownloadModule::Process(0)->TaskCount(), 1);
    DownloadModule::Download(2, "a.bin", 300000, {m_Served.Http() + "stall/"}, handler, nullptr, "", 1, -1, 0, false);
    EXPECT_EQ(DownloadModule::Process(1)->TaskCount(), 1);
    // Process 2 takes no general tasks; it is the one that serves voice records.
    EXPECT_EQ(DownloadModule::Process(2)->TaskCount(), 0);
    EXPECT_FALSE(DownloadModule::IsConnectionLimit(0));
    EXPECT_FALSE(DownloadModule::IsConnectionLimit(1));
    EXPECT_FALSE(DownloadModule::IsConnectionLimit(2));
    // The fixture's destructor calls End again, so a second call has to be harmless.
    DownloadModule::End(); // ends the stalled transfers at once, without callbacks
    EXPECT_TRUE(handler->Succeeded().empty());
    EXPECT_TRUE(handler->Failed().empty());
}

TEST(DownloadRetryDue, IsDueWhenTheMillisecondPartOfTheElapsedTimeIsAbove100)
{
    // One tick is 100 ns, so a millisecond is 10000 ticks.
    constexpr int64_t ms = 10000; // ticks
    struct Case
    {
        int64_t elapsed;
        bool due;
    };
    // Whole seconds are dropped before comparing: 1050 ms leaves 50 and is not due, 1150 ms leaves
    // 150 and is. The limit itself is excluded, so 100 is not due but 101 is.
    for (const Case c : {Case{50 * ms, false}, Case{100 * ms, false}, Case{101 * ms, true}, Case{150 * ms, true},
                         Case{999 * ms, true}, Case{1050 * ms, false}, Case{1150 * ms, true}, Case{2010 * ms, false}})
    {
        EXPECT_EQ(DownloadFaildTask::IsDue(1000 * ms, 1000 * ms + c.elapsed), c.due) << c.elapsed / ms;
    }
}

TEST(DownloadModuleUrls, TheDefaultMirrorAndTheSecureScheme)
{
    // No addresses are set in this test, so the list falls back to the default mirror alone. It
    // depends on earlier suites having reset the module.
    EXPECT_EQ(DownloadModule::Urls(), std::vector<std::string>{DownloadModule::DefaultMirror()});
    EXPECT_NE(DownloadModule::DefaultMirror().find(":9888/download/qvtestfull/0_19_0104_20780/"), std::string::npos);
    // The check ignores case and looks through the whole address, not just its start, as the next
    // line shows.
    EXPECT_TRUE(DownloadProcess::IsUrlStartedByHttps("HTTPS://host/a"));
    EXPECT_TRUE(DownloadProcess::IsUrlStartedByHttps("http://host/https/a"));
    EXPECT_FALSE(DownloadProcess::IsUrlStartedByHttps("http://host/a"));
}

} // namespace

namespace
{

class DownloadModuleFolderTest : public CorvaTest::EngineTest
{
protected:
    DownloadModuleFolderTest()
    {
        m_Served.Put("Scene/map/a.bin", Pattern(5000));
        m_Served.Put("voice/r.amr", Pattern(300));
        DownloadModule::StartUp();
        DownloadModule::SetUrls({m_Served.Http()});
        // Both functions ignore the path type they are given, so the 2 passed by the test below
        // could be any number.
        DownloadModule::SetPathTypeSource({[](int) { return std::string("/Sc.ene"); }, [](int) { return std::string("Scene"); }});
    }
    ~DownloadModuleFolderTest() override
    {
        DownloadModule::End();
        // The folder functions are taken out with a call of their own after End, so later tests do
        // not inherit them.
        DownloadModule::SetPathTypeSource({});
        ClassState::ResetAll();
    }

    Settings m_Settings{kPlainHttp};
    Served m_Served;
};

TEST_F(DownloadModuleFolderTest, AResourceIsFetchedUnderItsConfiguredFolderIntoThePersistentFolder)
{
    CorvaTest::CDebugCapture log;
    // This string is both input and output: the call drops everything before the configured folder
    // "Scene", turns backslashes into slashes and puts the persistent folder in front.
    std::string path = "D:\\work\\Scene\\map\\a.bin";
    auto handler = std::make_shared<RecordingHandler>();
    DownloadModule::DownloadResourceByPathType(3, "a.bin", path, handler, nullptr, 2, "", 1, -1, 0);
    const std::string persistent = harness.PersistentDataPath().string();
    // Checked before the wait because the path is rewritten by the time the call returns, not by
    // the worker.
    EXPECT_EQ(path, persistent + "Scene/map/a.bin");
    ASSERT_TRUE(handler->WaitEnded());
    EXPECT_EQ(handler->Succeeded(), std::vector<int64_t>{3});
    EXPECT_EQ(ReadAll(path), Pattern(5000));
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /Scene/map/a.bin bytes=0-4999"), 1u);
    // The capture was created after StartUp, so its first entry is the line from this call and not
    // one from starting the module.
    EXPECT_EQ(log.Texts().front(), "动态去下载 ： a.bin , PathType : Scene ");

    // A folder name that does not occur keeps the whole path.
    std::string other = "x/other/b.bin";
    // There is no handler to wait on, and none is needed: the rewritten path is all that is
    // checked, and the fixture's End deals with the task.
    DownloadModule::DownloadResourceByPathType(4, "b.bin", other, nullptr, nullptr, 2, "", 1, -1, 0);
    EXPECT_EQ(other, persistent + "x/other/b.bin");
}

TEST_F(DownloadModuleFolderTest, AVoiceRecordGoesToTheLastProcessAndTheRecordFolder)
{
    auto handler = std::make_shared<RecordingHandler>();
    DownloadModule::DownloadRecord(5, "r.amr", m_Served.Http() + "voice/", handler, "", nullptr, 1, 0, -1, 0);
    ASSERT_TRUE(handler->WaitEnded());
    EXPECT_EQ(handler->Succeeded(), std::vector<int64_t>{5});
    EXPECT_EQ(ReadAll(harness.PersistentDataPath() / "Record" / "r.amr"), Pattern(300));
    // The last process fetched it (its success line is written before the callback runs); the general
    // processes never saw it.
    const std::string log = DownloadModule::DownloadLogText();
    // Processes are numbered from 0, so PID 2 is the last of the three.
    EXPECT_NE(log.find("[ PID : 2 ] --[Log] :" + m_Served.Http() + "voice/r.amr download successfully"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("[ PID : 0 ]"), std::string::npos);
    EXPECT_EQ(log.find("[ PID : 1 ]"), std::string::npos);
}

TEST_F(DownloadModuleFolderTest, DownloadUrlSplitsTheAddressAfterItsLastSlash)
{
    auto handler = std::make_shared<RecordingHandler>();
    const std::string folder = (harness.PersistentDataPath() / "u").string() + "/";
    // The part up to the last slash becomes the address and the rest, "r.amr", the file name used
    // for both the request and the saved file.
    DownloadModule::DownloadUrl(6, m_Served.Http() + "voice/r.amr", 0, handler, nullptr, folder, 1, -1, 0, false);
    ASSERT_TRUE(handler->WaitEnded());
    EXPECT_EQ(handler->File(), "r.amr");
    EXPECT_EQ(ReadAll(folder + "r.amr"), Pattern(300));
}

} // namespace
