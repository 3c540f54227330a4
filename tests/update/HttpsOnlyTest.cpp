// Every road by which the client takes a document it trusts (the operator list, the area file list, the
// mirror's file list, and files through each entry of the download layer: listed addresses, one
// address, voice records, on-demand resources through the mirrors, the second download engine and
// whole-file requests) over each scheme: plain http is
// refused with one error line and nothing is asked of the peer, https with the trusted test certificate
// is taken, and https with a certificate the client does not trust fails.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/download/DownloadProcess.h"
#include "framework/download/DownloadThread.h"
#include "framework/download/WWWUtility.h"
#include "tables/engine/TableRegistry.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/flow/UpdateClientDownloader.h"
#include "update/flow/UpdateManager.h"
#include "update/flow/UpdateOemDownloader.h"
#include "update/oem/OEMServerListDownload.h"

namespace
{

using namespace UpdateTest;
using CorvaFramework::DownloadModule;
using DownloadTest::RecordingHandler;

const std::string kDocument = "the trusted document";

class HttpsOnlyTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        served.Put("docs/doc.txt", Bytes(kDocument));
        served.Put("docs/OEMServerList.xml",
                   Bytes(ReadText(fs::path(CORVA_SOURCE_DIR) /
                                  "tests/fixtures/httppeer/site/area/OEMServerList.xml")));
        // Area 12's file list and the mirror's two lists, each naming no file.
        served.Put("docs/12/filelist.txt", Bytes("# area 12\nend,0,0\nchecked\n"));
        served.Put("docs/1206864263.png", Bytes("2026.12.30.1#20261230000000#0#\n"));
        served.Put("docs/-236235311.png", Bytes("none,0,,0,0,0,0\n"));
        CorvaGame::UpdateManager::Instance().SetDownloaders(nullptr, nullptr);
    }

public:
    // Whether a task of the download module brought the document.
    static bool Brought(RecordingHandler& handler)
    {
        EXPECT_TRUE(handler.WaitEnded());
        return !handler.Succeeded().empty() && handler.Data() == Bytes(kDocument);
    }

    bool OperatorList(const std::string& base)
    {
        BootConfigDataPool::Instance().GetBoot(-1, false)->OemUrl = base + "docs/OEMServerList.xml";
        std::optional<bool> result;
        CorvaGame::OEMServerListDownload::Instance().Start([&result](bool taken) { result = taken; });
        EXPECT_TRUE(DriveUntil([&] { return result.has_value(); }));
        return result.value_or(false);
    }

    // One run of an update downloader against the area server list naming `mirror` and `updateServer`
    // on `base`; true unless its list failed (`failed` logged).
    template <class Downloader>
    bool UpdateRun(const std::string& base, const std::string& mirror, const std::string& updateServer,
                   void (Downloader::*fetch)(), const std::string& failed)
    {
        OEMServerListDataPool::Instance().Clear();
        SetOemAt(base, mirror, updateServer);
        auto downloader = std::make_shared<Downloader>();
        bool ended = false;
        downloader->Start([&ended] { ended = true; });
        ((*downloader).*fetch)();
        EXPECT_TRUE(DriveUntil([&] { return ended; }));
        // A run can end before the engine has run every task it was given (the client's reference list
        // after its file list failed); that task's refusal would count for the next road.
        EXPECT_TRUE(CorvaTest::PollUntil(EngineDrained));
        return !logs.Contains(failed);
    }

    // Whether every download process has run all the tasks it was given.
    static bool EngineDrained()
    {
        for (int pid = 0; const CorvaFramework::DownloadProcess* process = DownloadModule::Process(pid);
             ++pid)
        {
            if (process->TaskCount() != 0)
            {
                return false;
            }
        }
        return true;
    }

    bool WholeFileRequest(const std::string& base)
    {
        CorvaFramework::WWWUtility& utility = *CorvaFramework::WWWUtility::Instance();
        std::optional<std::vector<uint8_t>> bytes;
        bool answered = false;
        utility.AddRequest(base + "docs/doc.txt",
                           [&](const std::string&, const std::vector<uint8_t>* data, const std::string&)
                           {
                               answered = true;
                               bytes = data != nullptr ? std::optional(*data) : std::nullopt;
                           });
        RunUntil([&] { return utility.StartedCount() == utility.TaskCount(); }, 60);
        EXPECT_TRUE(utility.WaitForStarted(std::chrono::seconds(60)));
        RunUntil([&] { return answered; }, 60);
        EXPECT_TRUE(answered);
        return bytes == Bytes(kDocument);
    }
};

struct Road
{
    const char* name;
    // The path under the peer's base the road asks for.
    const char* path;
    // Starts the fetch from the peer at `base`, waits for its end and answers whether it was taken.
    std::function<bool(HttpsOnlyTest&, const std::string& base)> fetch;
};

const std::vector<Road>& Roads()
{
    static const std::vector<Road> roads{
        {"operator list", "docs/OEMServerList.xml",
         [](HttpsOnlyTest& test, const std::string& base) { return test.OperatorList(base); }},
        {"area file list", "docs/12/filelist.txt",
         [](HttpsOnlyTest& test, const std::string& base)
         {
             return test.UpdateRun(base, "", "docs", &CorvaGame::UpdateOemDownloader::StartDownLoadOemFiles,
                                   "分区文件列表下载失败");
         }},
        {"mirror file list", "docs/1206864263.png",
         [](HttpsOnlyTest& test, const std::string& base)
         {
             return test.UpdateRun(base, "docs", "", &CorvaGame::UpdateClientDownloader::StartClientDownloadFiles,
                                   "OnDownloadFailed，taskID ：-1");
         }},
        // Native-library lists and packages, mirror files, area packages and their retries.
        {"listed addresses", "docs/doc.txt",
         [](HttpsOnlyTest&, const std::string& base)
         {
             auto handler = std::make_shared<RecordingHandler>();
             DownloadModule::Download(1, "doc.txt", 0, {base + "docs/"}, handler, nullptr, "", 1, -1, 0,
                                      false);
             return HttpsOnlyTest::Brought(*handler);
         }},
        {"one address", "docs/doc.txt",
         [](HttpsOnlyTest&, const std::string& base)
         {
             auto handler = std::make_shared<RecordingHandler>();
             DownloadModule::DownloadUrl(2, base + "docs/doc.txt", 0, handler, nullptr, "", 1, -1, 0, false);
             return HttpsOnlyTest::Brought(*handler);
         }},
        {"voice record", "docs/doc.txt",
         [](HttpsOnlyTest&, const std::string& base)
         {
             auto handler = std::make_shared<RecordingHandler>();
             DownloadModule::DownloadRecord(3, "doc.txt", base + "docs/", handler, "", nullptr, 1, 0, -1, 0);
             return HttpsOnlyTest::Brought(*handler);
         }},
        // Bundles fetched when first needed, from the mirrors the operator list named.
        {"on-demand resource", "docs/doc.txt",
         [](HttpsOnlyTest&, const std::string& base)
         {
             DownloadModule::SetUrls({base});
             auto handler = std::make_shared<RecordingHandler>();
             std::string path = "docs/doc.txt";
             DownloadModule::DownloadResourceByPathType(4, "doc.txt", path, handler, nullptr, 0, "", 1, -1,
                                                        0);
             return HttpsOnlyTest::Brought(*handler);
         }},
        {"second download engine", "docs/doc.txt",
         [](HttpsOnlyTest&, const std::string& base)
         {
             CorvaFramework::DownloadThread engine;
             engine.StartUp();
             auto handler = std::make_shared<RecordingHandler>();
             EXPECT_TRUE(engine.Download(5, "doc.txt", 0, {base + "docs/"}, handler, nullptr, "", 1, -1, 0));
             const bool brought = HttpsOnlyTest::Brought(*handler);
             engine.ShutDown();
             return brought;
         }},
        // The game override settings.
        {"whole-file request", "docs/doc.txt",
         [](HttpsOnlyTest& test, const std::string& base) { return test.WholeFileRequest(base); }},
    };
    return roads;
}

size_t Refusals(const CorvaTest::CDebugCapture& logs, const std::string& address = "")
{
    const std::string refused = "refused an address that is not https: " + address;
    size_t count = 0;
    for (const std::string& line : logs.Errors())
    {
        count += (address.empty() ? line.starts_with(refused) : line == refused) ? 1 : 0;
    }
    return count;
}

TEST_F(HttpsOnlyTest, OnlyHttpsWithATrustedCertificateIsTakenOnEveryRoad)
{
    struct Scheme
    {
        const char* name;
        bool https;
        bool trusted;
    };
    const std::vector<Scheme> schemes{
        {"http", false, true}, {"https", true, true}, {"untrusted https", true, false}};
    for (const Road& road : Roads())
    {
        for (const Scheme& scheme : schemes)
        {
            SCOPED_TRACE(std::string(road.name) + " over " + scheme.name);
            DownloadTest::Settings trust(scheme.trusted ? DownloadTest::TrustPeer() : std::string());
            BootConfigDataPool::Instance().GetBoot(-1, true);
            logs.Clear();
            const std::string request = std::string(" /") + road.path;
            const size_t asked = DownloadTest::CountRequests(served.Peer(), request);
            const std::string base = scheme.https ? served.Https() : served.Http();

            const bool taken = road.fetch(*this, base);

            EXPECT_EQ(taken, scheme.https && scheme.trusted);
            // An untrusted certificate ends the exchange in its handshake, before any request.
            const size_t requests = DownloadTest::CountRequests(served.Peer(), request) - asked;
            EXPECT_EQ(requests > 0, scheme.https && scheme.trusted);
            // A refused address is named once.
            EXPECT_EQ(Refusals(logs, base + road.path), scheme.https ? 0u : 1u);
            if (scheme.https)
            {
                EXPECT_EQ(Refusals(logs), 0u);
            }
        }
    }
}

// The development setting lets plain http through on the same roads.
TEST_F(HttpsOnlyTest, TheDevelopmentSettingTakesPlainHttp)
{
    DownloadTest::Settings development(std::string(DownloadTest::kPlainHttp));
    for (const Road& road : Roads())
    {
        SCOPED_TRACE(road.name);
        BootConfigDataPool::Instance().GetBoot(-1, true);
        logs.Clear();
        EXPECT_TRUE(road.fetch(*this, served.Http()));
        EXPECT_EQ(Refusals(logs), 0u);
    }
}

} // namespace
