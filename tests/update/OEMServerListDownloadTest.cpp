// The area server list download against the local HTTP and HTTPS peer: the sample document plain and
// ciphered (the ciphered file made by the fixture tool's own RC4), addresses failing in turn, and the
// mirrors and native-library list address it leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/EnumText.h"
#include "framework/device/DeviceUtility.h"
#include "framework/device/PlatformUtility.h"
#include "framework/download/DownloadModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/log/ReceivedValueLine.h"
#include "game/debug/SceneShowInfoInEditor.h"
#include "platform/engine/Application.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "update/UpdateServices.h"
#include "update/oem/OEMServerListDownload.h"
#include "update/oem/ZRC1.h"

using CorvaGame::OEMServerListDownload;

namespace
{

const std::vector<std::string> kSampleMirrors{
    "http://127.0.0.1:9888/mirror1/", "http://127.0.0.1:9888/mirror2/", "http://127.0.0.1:9888/mirror3/"};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text between `begin` and `end` (both kept out) removed, with them.
std::string Cut(const std::string& text, const std::string& begin, const std::string& end)
{
    const size_t from = text.find(begin);
    const size_t to = text.find(end, from);
    EXPECT_TRUE(from != std::string::npos && to != std::string::npos) << begin;
    return text.substr(0, from) + text.substr(to + end.size());
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

class OEMServerListDownloadTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::LoomUtility::Initialize();
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        ClearPools();
        const std::filesystem::path area =
            std::filesystem::path(CORVA_SOURCE_DIR) / "tests/fixtures/httppeer/site/area";
        m_Plain = ReadFile(area / "OEMServerList.xml");
        m_Ciphered = ReadFile(area / "OEMServerList.zrc1");
        m_Served.Put("area/OEMServerList.xml", Bytes(m_Plain));
        m_Served.Put("area/OEMServerList.zrc1", Bytes(m_Ciphered));
        CorvaFramework::DownloadModule::SetUrls({"http://old.mirror/"});
    }
    void TearDown() override
    {
        ClearPools();
        CorvaTest::EngineTest::TearDown();
    }
    static void ClearPools()
    {
        BootConfigDataPool::Instance().Clear();
        SoVersionDataPool::Instance().Clear();
        ServerListDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
    }

    // The boot entry with these request addresses, a native-library list address and one version row.
    void Boot(const std::vector<std::string>& addresses)
    {
        std::string joined;
        for (const std::string& address : addresses)
        {
            joined += (joined.empty() ? "" : ";") + address;
        }
        const auto boot = BootConfigDataPool::Instance().GetBoot(-1, true);
        boot->OemUrl = joined;
        boot->SoUrl = "http://old.so/";
        auto version = std::make_shared<SoVersion>();
        version->ID = "so0";
        SoVersionDataPool::Instance().Add(version->ID, version);
    }

    // Starts a run and drives frames, waiting for the workers' hand-overs, until its result came.
    std::vector<bool> Run()
    {
        std::vector<bool> results;
        OEMServerListDownload::Instance().Start([&results](bool taken) { results.push_back(taken); });
        for (int frame = 0; frame < 1000 && results.empty(); ++frame)
        {
            const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
            Step();
            if (results.empty() && CorvaFramework::MainThreadHandOver::Count() == seen)
            {
                CorvaFramework::MainThreadHandOver::WaitBeyond(seen, std::chrono::minutes(1));
            }
        }
        Step(3);
        return results;
    }

    size_t LinesWith(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : m_Log.Texts())
        {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    size_t LinesStartingWith(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : m_Log.Texts())
        {
            count += line.starts_with(text) ? 1 : 0;
        }
        return count;
    }

    // The sample document is in the pools and its addresses were applied.
    void ExpectSampleTaken()
    {
        const OEMServerListDownload& download = OEMServerListDownload::Instance();
        EXPECT_EQ(download.DownStatus(), OEMServerListDownload::DownTaken);
        EXPECT_FALSE(download.IsRunning());
        EXPECT_EQ(download.Mirrors(), kSampleMirrors);
        EXPECT_EQ(CorvaFramework::DownloadModule::Urls(), kSampleMirrors);
        EXPECT_EQ(download.SoVersionUrl(), "http://127.0.0.1:9888/so/");
        EXPECT_EQ(BootConfigDataPool::Instance().GetBoot(-1, false)->SoUrl, "http://127.0.0.1:9888/so/");
        EXPECT_EQ(SoVersionDataPool::Instance().Count(), 0) << "the version list is fetched again";
        ServerListDataPool::Row group;
        ASSERT_TRUE(ServerListDataPool::Instance().TryGetValue(1, group));
        EXPECT_EQ(group->GroupName, "推荐服务器") << "read as GB2312";
        ASSERT_EQ(group->ServerInfo.size(), 1u);
        EXPECT_EQ(group->ServerInfo[0]->ServerName, "晨曦");
        EXPECT_EQ(group->ServerInfo[0]->ServerPort, 7000);
    }

    CorvaTest::CDebugCapture m_Log;
    DownloadTest::Settings m_Settings{DownloadTest::TrustPeer()};
    DownloadTest::Served m_Served;
    std::string m_Plain;
    std::string m_Ciphered;
};

// The first address fails; the plain document comes from the second, over https.
TEST_F(OEMServerListDownloadTest, ThePlainDocumentComesFromTheNextAddressWhenTheFirstFails)
{
    const std::string first = m_Served.Https() + "status/503";
    const std::string second = m_Served.Https() + "stflag/area/OEMServerList.xml";
    Boot({first, second});
    EXPECT_EQ(Run(), std::vector<bool>{true});
    ExpectSampleTaken();
    EXPECT_EQ(LinesStartingWith("OEM下载失败！"), 1u);
    EXPECT_EQ(LinesWith("分区[" + first + "]下载失败，继续尝试..."), 1u);
    EXPECT_EQ(LinesWith("请求下载分区信息 : " + second), 1u);
    EXPECT_EQ(LinesWith("分区信息下载完成!"), 1u);
    EXPECT_EQ(DownloadTest::CountRequests(m_Served.Peer(), "/stflag/area/OEMServerList.xml"), 1u);
}

// The ciphered file was made by the fixture tool's own RC4 and Base64 with the shipped key; the client
// deciphers it to the same document. The peer answers only requests that carry the "stflag" header.
TEST_F(OEMServerListDownloadTest, TheCipheredDocumentIsDecipheredAndReadAsGB2312)
{
    ASSERT_TRUE(ZRC::ZRC1::IsCryptZRC1(m_Ciphered));
    EXPECT_EQ(ZRC::ZRC1::DecryptDataZRC1(m_Ciphered), Bytes(m_Plain)) << "the two ciphers agree";
    Boot({m_Served.Https() + "fail/1/stflag/area/OEMServerList.zrc1",
          m_Served.Https() + "fail/1/stflag/area/OEMServerList.zrc1"});
    EXPECT_EQ(Run(), std::vector<bool>{true});
    ExpectSampleTaken();
}

// The scene panel's server-list test takes a reply through the production hook: it logs the deciphered
// document before the load's result, and the document's text comes back from the reply.
TEST_F(OEMServerListDownloadTest, ThePanelsTestLogsTheDecipheredDocumentAndTheLoad)
{
    std::string error;
    std::string document;
    EXPECT_TRUE(OEMServerListDownload::TakeReply(m_Ciphered, error, &document)) << error;
    EXPECT_EQ(document.rfind("<?xml", 0), 0u) << document.substr(0, 40);
    EXPECT_NE(document.find("推荐服务器"), std::string::npos) << "read as GB2312";

    ClearPools();
    CorvaGame::RegisterUpdateServices();
    CorvaGame::SceneShowInfoInEditor::OnOEMReply(m_Ciphered);
    EXPECT_EQ(LinesStartingWith(" >>>>>>>> _OEMStr : <?xml"), 1u);
    EXPECT_EQ(LinesStartingWith(" >>>>>>>> 读取OEM : 成功，"), 1u);
    CorvaGame::SceneShowInfoInEditor::OnOEMReply(m_Ciphered.substr(0, m_Ciphered.size() / 2));
    EXPECT_EQ(LinesStartingWith(" >>>>>>>> loaderror : "), 1u) << "a cut reply";
}

// Each unusable reply fails its address with a logged reason, and the next address is tried.
TEST_F(OEMServerListDownloadTest, AnUnusableReplyMovesToTheNextAddress)
{
    struct Case
    {
        std::string name;
        std::string body;
        std::string logged;
    };
    const std::vector<Case> cases{
        {"noips.xml", Cut(m_Plain, "<ips>", "</ips>"), "lacks base values"},
        {"broken.xml", m_Plain.substr(0, m_Plain.size() / 2), "OEM server list refused"},
        {"badcipher.zrc1", "ZRC1" + m_Ciphered.substr(4, 40) + "{}" + m_Ciphered.substr(46),
         "does not decipher"},
        {"cutcipher.zrc1", m_Ciphered.substr(0, m_Ciphered.size() - 1), "does not decipher"},
        {"long.xml", std::string(OEMServerListDownload::kMaxReplyBytes + 1, ' '), "over the limit"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The refusal line is bounded per call site; each case starts afresh.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        ClearPools();
        m_Log.Clear();
        m_Served.Put("area/" + c.name, Bytes(c.body));
        Boot({m_Served.Https() + "area/" + c.name, m_Served.Https() + "area/OEMServerList.xml"});
        EXPECT_EQ(Run(), std::vector<bool>{true});
        ExpectSampleTaken();
        EXPECT_EQ(LinesWith(c.logged), 1u) << m_Log.Texts().size();
        EXPECT_EQ(LinesWith("无法解析分区资料"), 0u);
    }
}

// The last address failing ends the run with false once; the mirrors and the boot entry stay.
TEST_F(OEMServerListDownloadTest, TheLastAddressFailingEndsTheRunWithFalse)
{
    m_Served.Put("area/noips.xml", Bytes(Cut(m_Plain, "<ips>", "</ips>")));
    Boot({m_Served.Https() + "status/404", m_Served.Https() + "area/noips.xml"});
    EXPECT_EQ(Run(), std::vector<bool>{false});
    EXPECT_EQ(OEMServerListDownload::Instance().DownStatus(), OEMServerListDownload::DownFailed);
    const std::vector<std::string> errors = m_Log.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         "无法解析分区资料, the document lacks base values, groups, addresses or servers"),
              1);
    EXPECT_EQ(CorvaFramework::DownloadModule::Urls(), std::vector<std::string>{"http://old.mirror/"});
    EXPECT_EQ(BootConfigDataPool::Instance().GetBoot(-1, false)->SoUrl, "http://old.so/");
    EXPECT_EQ(OEMServerListDataPool::Instance().Oem(), nullptr);

    m_Log.Clear();
    Boot({m_Served.Https() + "status/500", m_Served.Https() + "status/404"});
    EXPECT_EQ(Run(), std::vector<bool>{false});
    EXPECT_EQ(LinesStartingWith("OEM下载失败！"), 2u);
    EXPECT_EQ(LinesWith("所有OEM下载失败！"), 1u);
}

// A refused plain http address and a failed one each give way to the next, with the same lines; the
// refused one is never asked, and only its refusal line tells it apart.
TEST_F(OEMServerListDownloadTest, ARefusedOrFailedAddressMovesToTheNext)
{
    const std::string refused = m_Served.Http() + "area/OEMServerList.xml";
    const std::string failed = m_Served.Https() + "status/503";
    const std::string taken = m_Served.Https() + "stflag/area/OEMServerList.xml";
    Boot({refused, failed, taken});
    EXPECT_EQ(Run(), std::vector<bool>{true});
    ExpectSampleTaken();
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{"refused an address that is not https: " + refused});
    EXPECT_EQ(LinesStartingWith("OEM下载失败！"), 2u);
    for (const std::string& address : {refused, failed, taken})
    {
        EXPECT_EQ(LinesWith("请求下载分区信息 : " + address), 1u) << address;
    }
    EXPECT_EQ(LinesWith("分区[" + refused + "]下载失败，继续尝试..."), 1u);
    EXPECT_EQ(LinesWith("分区[" + failed + "]下载失败，继续尝试..."), 1u);
    EXPECT_EQ(DownloadTest::CountRequests(m_Served.Peer(), " /area/OEMServerList.xml"), 0u);
    EXPECT_EQ(DownloadTest::CountRequests(m_Served.Peer(), "/stflag/area/OEMServerList.xml"), 1u);

    // Only refused addresses: the run ends with false as when every request failed, nothing asked.
    m_Log.Clear();
    Boot({refused, refused});
    EXPECT_EQ(Run(), std::vector<bool>{false});
    EXPECT_EQ(LinesStartingWith("OEM下载失败！"), 2u);
    EXPECT_EQ(LinesWith("所有OEM下载失败！"), 1u);
    EXPECT_EQ(LinesWith("所有OEMURL都无法正常访问，OEM下载失败！"), 0u);
    EXPECT_EQ(DownloadTest::CountRequests(m_Served.Peer(), " /area/OEMServerList.xml"), 0u);
}

// After a reply the result comes from the main-thread queue: never from inside Start, even when no
// request could be sent.
TEST_F(OEMServerListDownloadTest, TheResultIsQueuedForTheMainThread)
{
    Boot({m_Served.Http() + "area/OEMServerList.xml"});
    std::vector<bool> results;
    OEMServerListDownload::Instance().Start([&results](bool taken) { results.push_back(taken); });
    EXPECT_TRUE(results.empty());
    Step(); // the refusal's empty reply
    Step(); // the result it queued
    EXPECT_EQ(results, std::vector<bool>{false});
    Step(3);
    EXPECT_EQ(results, std::vector<bool>{false});
}

// The download-task form: task 0's bytes are read as GB2312 and taken; bytes that do not take send again
// for the next address; other task ids are ignored. The first request is held by the peer throughout.
TEST_F(OEMServerListDownloadTest, TheDownloadTaskFormTakesTaskZeroAndSendsAgainWhenItDoesNotTake)
{
    const std::string held = m_Served.Https() + "holdbody/area/OEMServerList.xml";
    const std::string next = m_Served.Https() + "stflag/area/OEMServerList.xml";
    Boot({held, next});
    std::vector<bool> results;
    OEMServerListDownload& download = OEMServerListDownload::Instance();
    download.Start([&results](bool taken) { results.push_back(taken); });
    const uint64_t before = CorvaFramework::MainThreadHandOver::Count();
    // As the engine calls: on a download thread.
    std::thread(
        [&download]
        {
            download.OnDownloadProcess(0, "OEMServerList.xml", 50, 10);
            download.OnDownloadSucessed(1, "OEMServerList.xml", Bytes("<root/>"));
            download.OnDownloadSucessed(0, "OEMServerList.xml", Bytes("<root><broken"));
        })
        .join();
    for (int frame = 0; frame < 1000 && results.empty(); ++frame)
    {
        const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
        Step();
        if (results.empty() && CorvaFramework::MainThreadHandOver::Count() == seen)
        {
            CorvaFramework::MainThreadHandOver::WaitBeyond(seen, std::chrono::minutes(1));
        }
    }
    EXPECT_GE(CorvaFramework::MainThreadHandOver::Count() - before, 1u);
    EXPECT_EQ(results, std::vector<bool>{true});
    ExpectSampleTaken();
    EXPECT_EQ(LinesWith("分区[" + held + "]下载失败，继续尝试..."), 1u);
    EXPECT_EQ(LinesWith("请求下载分区信息 : " + next), 1u);
    EXPECT_EQ(DownloadTest::CountRequests(m_Served.Peer(), "/stflag/area/OEMServerList.xml"), 1u);

    m_Served.Peer().ReleaseHeldBodies();

    // What task 0 takes: the file's bytes, read as GB2312.
    ClearPools();
    std::string error;
    EXPECT_TRUE(OEMServerListDownload::TakeReplyBytes(Bytes(m_Plain), error)) << error;
    ServerListDataPool::Row group;
    ASSERT_TRUE(ServerListDataPool::Instance().TryGetValue(1, group));
    EXPECT_EQ(group->GroupName, "推荐服务器");
}

// The download-task form with the download engine fetching from the https peer: task 0's file is taken
// into the pool without ending the run, a file that does not take sends for the next address, and a
// failed download is a failed request. The first request of each run is held by the peer throughout.
TEST_F(OEMServerListDownloadTest, DownloadTasksFromTheHttpsPeerAreTakenOrTriedAgain)
{
    m_Served.Put("area/Broken.xml", Bytes("<root><broken"));
    const std::string held = m_Served.Https() + "holdbody/area/OEMServerList.xml";
    const std::string next = m_Served.Https() + "stflag/area/OEMServerList.xml";
    OEMServerListDownload& download = OEMServerListDownload::Instance();
    // The engine shares its handler; the singleton outlives every task of this case.
    const std::shared_ptr<CorvaFramework::IDownloadEventHandler> handler(std::shared_ptr<void>(), &download);
    CorvaFramework::DownloadModule::StartUp();
    std::vector<bool> results;
    const auto fetch = [&](const std::string& file)
    {
        CorvaFramework::DownloadModule::Download(0, file, 0, {m_Served.Https() + "area/"}, handler, nullptr,
                                                 "", 1, -1, 0, false);
    };
    // Steps frames, waiting for the download threads' hand-overs, until `done`.
    const auto stepUntil = [&](const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 1000 && !done(); ++frame)
        {
            const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
            Step();
            if (!done() && CorvaFramework::MainThreadHandOver::Count() == seen)
            {
                CorvaFramework::MainThreadHandOver::WaitBeyond(seen, std::chrono::minutes(1));
            }
        }
        return done();
    };

    Boot({held, next});
    download.Start([&results](bool taken) { results.push_back(taken); });
    fetch("OEMServerList.xml");
    ASSERT_TRUE(stepUntil([] { return ServerListDataPool::Instance().Count() > 0; }));
    EXPECT_TRUE(results.empty()) << "a taken file does not end the run";
    EXPECT_TRUE(download.IsRunning());
    EXPECT_EQ(download.CurIndex(), 1);

    fetch("Broken.xml");
    ASSERT_TRUE(stepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    ExpectSampleTaken();
    EXPECT_EQ(LinesWith("OEM server list refused (Broken.xml)"), 1u);
    EXPECT_EQ(LinesWith("请求下载分区信息 : " + next), 1u);
    EXPECT_EQ(DownloadTest::CountRequests(m_Served.Peer(), "/area/Broken.xml"), 1u);
    EXPECT_EQ(DownloadTest::CountRequests(m_Served.Peer(), "/stflag/area/OEMServerList.xml"), 1u);

    // A file the peer does not have fails its task; with no address left the run ends with false.
    results.clear();
    Boot({held});
    download.Start([&results](bool taken) { results.push_back(taken); });
    fetch("Missing.xml");
    ASSERT_TRUE(stepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(LinesWith("OEM下载失败！Missing.xml"), 1u);
    EXPECT_EQ(LinesWith("所有OEM下载失败！"), 1u);

    CorvaFramework::DownloadModule::End();
    m_Served.Peer().ReleaseHeldBodies();
}

// Over https the peer's certificate must be trusted: without the test certificate the request fails.
TEST_F(OEMServerListDownloadTest, AnUntrustedCertificateFailsTheAddress)
{
    DownloadTest::Settings untrusted("");
    Boot({m_Served.Https() + "area/OEMServerList.xml"});
    EXPECT_EQ(Run(), std::vector<bool>{false});
    EXPECT_EQ(LinesWith("所有OEM下载失败！"), 1u);
}

TEST_F(OEMServerListDownloadTest, WithoutABootEntryTheResultIsFalseAtOnce)
{
    std::vector<bool> results;
    OEMServerListDownload::Instance().Start([&results](bool taken) { results.push_back(taken); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(LinesWith("无法读取启动引导文件"), 1u);
}

// No mirror keys give an empty mirror list; an empty key is logged; an empty native-library address
// leaves the boot entry and the version table alone.
TEST_F(OEMServerListDownloadTest, MissingAndEmptyAddressKeys)
{
    std::string document = Replace(
        m_Plain, "<miniclient>http://127.0.0.1:9888/mirror1/;http://127.0.0.1:9888/mirror2/</miniclient>",
        "<miniclient></miniclient>");
    document = Cut(document, "<miniclient2>", "</miniclient2>");
    document = Replace(document, "<soversion>http://127.0.0.1:9888/so/</soversion>", "<soversion/>");
    m_Served.Put("area/empty.xml", Bytes(document));
    Boot({m_Served.Https() + "area/empty.xml"});
    EXPECT_EQ(Run(), std::vector<bool>{true});
    EXPECT_EQ(OEMServerListDownload::Instance().Mirrors(), std::vector<std::string>{});
    EXPECT_EQ(CorvaFramework::DownloadModule::Urls(), std::vector<std::string>{});
    EXPECT_EQ(LinesWith("config_miniclient 地址为空"), 1u);
    EXPECT_EQ(LinesWith("config_miniclient2 地址为空"), 0u);
    EXPECT_EQ(BootConfigDataPool::Instance().GetBoot(-1, false)->SoUrl, "http://old.so/");
    EXPECT_EQ(SoVersionDataPool::Instance().Count(), 1);
}

// The header carries the device identifier in Base64, eight colons, the package and the platform,
// ciphered and in Base64 without the tag.
TEST_F(OEMServerListDownloadTest, TheStFlagHeaderNamesTheDeviceAndTheApplication)
{
    const std::string flag = OEMServerListDownload::BuildStFlag();
    ASSERT_FALSE(ZRC::ZRC1::IsCryptZRC1(flag));
    ZRC::ZRC1::Bytes bytes = ZRC::ZRC1::DecodeBase64(flag);
    ZRC::ZRC1::Rc4Algorithm(bytes);
    const std::string mac = CorvaFramework::DeviceUtility::GetMACInfo();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              ZRC::ZRC1::EncodeBase64(Bytes(mac)) + "::::::::" + Platform::Engine::Application::Identifier() +
                  "," + CorvaFramework::PlatformUtility::GetPlatformName());
}

} // namespace

namespace
{

// A Start while a run waits begins a new run; the old run's late reply is dropped and reaches neither
// the new callback nor the pool.
TEST_F(OEMServerListDownloadTest, ANewStartDropsTheRepliesOfTheRunItReplaced)
{
    m_Served.Put("area/noips.xml", Bytes(Cut(m_Plain, "<ips>", "</ips>")));
    Boot({m_Served.Https() + "delay/300/area/noips.xml"});
    std::vector<bool> first;
    std::vector<bool> second;
    OEMServerListDownload& download = OEMServerListDownload::Instance();
    const uint64_t before = CorvaFramework::MainThreadHandOver::Count();
    download.Start([&first](bool taken) { first.push_back(taken); });
    BootConfigDataPool::Instance().GetBoot(-1, false)->OemUrl = m_Served.Https() + "area/OEMServerList.xml";
    download.Start([&second](bool taken) { second.push_back(taken); });

    // Both replies are handed to the main thread before the frames read them; only the second run's
    // is taken.
    uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
    while (seen - before < 2 && CorvaFramework::MainThreadHandOver::WaitBeyond(seen, std::chrono::minutes(1)))
    {
        seen = CorvaFramework::MainThreadHandOver::Count();
    }
    ASSERT_GE(seen - before, 2u);
    Step(3);
    EXPECT_EQ(first, std::vector<bool>{});
    EXPECT_EQ(second, std::vector<bool>{true});
    ExpectSampleTaken();
    EXPECT_EQ(LinesWith("a new run replaces the one in progress"), 1u);
}

} // namespace
