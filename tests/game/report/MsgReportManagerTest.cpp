// The log report upload against the loopback HTTPS peer's report service: the archive's entries, the
// members and their order, the sign, the answers 200, 500 and no JSON, the basic information with and
// without the operator list, the plain address refused, the archive name, and what the log never holds.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/download/WebRequestModule.h"
#include "framework/kernel/AppServices.h"
#include "game/app/GameDataManager.h"
#include "framework/kernel/LoomUtility.h"
#include "game/report/MsgReportManager.h"
#include "platform/engine/SystemInfo.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/fixtures/InGameClient.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
namespace fs = std::filesystem;

constexpr const char* kOperatorList = R"(<?xml version="1.0" encoding="GB2312"?>
<root>
  <config><miniclient></miniclient><agentid>12</agentid><groupid>7</groupid><wxappid>wx-secret-id</wxappid></config>
  <groups><group id="1" expand="True" fcolor="ff0000" hcolor="ff000080">North</group></groups>
  <ips><ip id="a">10.0.0.1:9000;10.0.0.2:9001</ip></ips>
  <serverlistv2><server id="101" groupid="1" ip="a" clientname="One" flag="new">text</server></serverlistv2>
</root>)";

void AddConfig(const std::string& id, const std::string& value)
{
    auto row = std::make_shared<FrameworkGlobalConfig>();
    row->ID = id;
    row->Value = value;
    FrameworkGlobalConfigDataPool::Instance().Add(id, row);
}

class MsgReportManagerTest : public CorvaTest::EngineTest
{
protected:
    MsgReportManagerTest()
    {
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        // No boot entry, whatever an earlier test left.
        BootConfigDataPool::Instance().Clear();
        CorvaFramework::LoomUtility::Initialize();
        std::ofstream(harness.PersistentDataPath() / "log_content.log", std::ios::binary) << "a line of the log\n";
    }
    void TearDown() override
    {
        CorvaFramework::WebRequestModule::Instance().Stop();
        // The pools the cases fill, left empty as the suite's start makes them: a later suite's Oem()
        // must not answer this suite's operator row.
        FrameworkGlobalConfigDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        BootConfigDataPool::Instance().Clear();
        ServerListDataPool::Instance().Clear();
        CorvaTest::EngineTest::TearDown();
    }

    MsgReportManager& Manager() { return MsgReportManager::Instance(); }

    // Uploads, then waits for the answer's evaluation on the main thread.
    void UploadAndSettle()
    {
        const size_t before = Answers();
        const size_t queued = Lines("得到日志提交请求的返回了");
        const size_t handled = MainThreadAnswers();
        Manager().UploadMsgReport(MsgType::GetLog);
        ASSERT_TRUE(CorvaTest::PollUntil([this, before] { return Answers() > before; }));
        if (Lines("得到日志提交请求的返回了") == queued)
        {
            Step(2); // an empty answer goes no further
            return;
        }
        // The worker logs the answer before it queues it for the main thread: step until that is done.
        ASSERT_TRUE(CorvaTest::PollUntil(
            [this, handled]
            {
                Step();
                return MainThreadAnswers() > handled;
            }));
        Step();
    }

    size_t Lines(const std::string& text) const
    {
        const auto texts = capture.Texts();
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }

    // The answers the main thread has taken so far (each logs one of these).
    size_t MainThreadAnswers() const
    {
        size_t count = 0;
        for (const std::string& line : capture.Texts())
        {
            count += line.starts_with("提交日志请求返回成功：") ||
                             line.starts_with("提交日志请求返回失败：") ||
                             line.starts_with("提交日志得到的数据不是Json格式！")
                         ? 1
                         : 0;
        }
        return count;
    }

    // The answers the worker has handed on (or found empty) so far.
    size_t Answers() const
    {
        size_t count = 0;
        for (const std::string& line : capture.Texts())
        {
            count += line == "得到日志提交请求的返回了" || line == "提交日志请求返回得到空数据！" ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> PersistentNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(harness.PersistentDataPath()))
        {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    CorvaTest::HttpPeer& peer() { return m_Peer; }

    CorvaTest::TempFolder m_Root{"corva-report-peer"};
    CorvaTest::HttpPeer m_Peer{m_Root.Path().string()};
    DownloadTest::Settings settings{DownloadTest::TrustPeer() + "report.url = " + m_Peer.HttpsBase() + "report\n"};
    CorvaTest::CDebugCapture capture;
};

// The peer finds the members in order, a good sign and both files in the archive; the client removes
// the archive and the staging folder.
TEST_F(MsgReportManagerTest, UploadReachesTheServiceSignedWithBothFilesAndLeavesNothingBehind)
{
    const size_t before = peer().ReportLog().size();
    UploadAndSettle();
    const auto reports = peer().ReportLog();
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back(), "members OK sign OK entries BaseInfo.txt,log_content.log user nil info 玩家日志");
    EXPECT_TRUE(capture.Contains("提交日志请求返回成功：ok"));
    for (const std::string& name : PersistentNames())
    {
        EXPECT_EQ(name.rfind("lirsa_", 0), std::string::npos) << name;
        EXPECT_NE(name, "PackReportMsgFolder");
    }
    EXPECT_EQ(Manager().Type(), MsgType::GetLog);
}

// What the service answers is only logged, each kind with its line.
TEST_F(MsgReportManagerTest, AnswersAreLoggedByKind)
{
    struct Case
    {
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"report", "提交日志请求返回成功：ok"},
        {"report/500", "提交日志请求返回失败：refused 500"},
        {"report/text", "提交日志得到的数据不是Json格式！<html>not json</html>"},
    };
    for (const Case& c : cases)
    {
        // The framework setting names the service in place of the deployment setting.
        FrameworkGlobalConfigDataPool::Instance().Clear();
        AddConfig("MsgReportURL", peer().HttpsBase() + c.path);
        UploadAndSettle();
        EXPECT_TRUE(capture.Contains(c.line)) << c.path;
    }
}

// The service's text cannot start a log line of its own: a line break in it is logged as an escape.
TEST_F(MsgReportManagerTest, AnswerTextsCannotForgeLogLines)
{
    struct Case
    {
        std::string answer;
        const char* line;
    };
    const Case cases[] = {
        {"not json\n[Error --- forged] : x",
         "提交日志得到的数据不是Json格式！not json\\n[Error --- forged] : x"},
        {R"({"code":500,"resMsg":"no\n[Error --- forged]"})",
         "提交日志请求返回失败：no\\n[Error --- forged]"},
        {R"({"code":200,"resMsg":"ok\r\nmore"})", "提交日志请求返回成功：ok\\r\\nmore"},
    };
    for (const Case& c : cases)
    {
        capture.Clear();
        Manager().OnParparePayCallBack(c.answer);
        Step(2);
        EXPECT_TRUE(capture.Contains(c.line)) << c.answer;
        for (const std::string& text : capture.Texts())
        {
            EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        }
    }
}

// A plain http address is refused by its scheme, also with "https" further on in it: nothing is posted,
// the archive is still removed.
TEST_F(MsgReportManagerTest, PlainAddressIsRefused)
{
    for (const std::string path : {"report", "https/report"})
    {
        SCOPED_TRACE(path);
        capture.Clear();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        AddConfig("MsgReportURL", peer().HttpBase() + path);
        const size_t before = peer().RequestLog().size();
        Manager().UploadMsgReport(MsgType::GetLog);
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_NE(capture.Errors()[0].find("refused an address that is not https: " + peer().HttpBase() + path),
                  std::string::npos)
            << capture.Errors()[0];
        EXPECT_EQ(peer().RequestLog().size(), before);
        for (const std::string& name : PersistentNames())
        {
            EXPECT_EQ(name.rfind("lirsa_", 0), std::string::npos) << name;
        }
    }
}

// The report's texts reach the service as UTF-8, not as escapes.
TEST_F(MsgReportManagerTest, TextsGoOutAsUtf8)
{
    const std::string json = Manager().BuildReport("");
    EXPECT_NE(json.find("\"device_type\":\"移动\""), std::string::npos) << json;
    EXPECT_EQ(json.find("\\u"), std::string::npos) << json;
    UploadAndSettle();
    const auto bodies = peer().BodyLog();
    ASSERT_FALSE(bodies.empty());
    EXPECT_NE(bodies.back().find("\"info\":\"玩家日志\",\"anner\":["), std::string::npos);
    EXPECT_EQ(peer().ReportLog().back().rfind("members OK sign OK", 0), 0u) << peer().ReportLog().back();
}

// The basic information: the boot line, the operator list without empty settings, and nothing of the
// game outside it.
TEST_F(MsgReportManagerTest, BaseInfoListsTheOperatorSettingsThatHoldAValue)
{
    std::string info = Manager().GetBaseInfo();
    EXPECT_EQ(info.rfind(">>>>>>>>>>>> 基本信息 <<<<<<<<<<<<\n（时间：2024-1-1 0:0:0）\n", 0), 0u) << info;
    EXPECT_NE(info.find("）\nbootData为空！\noem为空！\n"), std::string::npos) << info;
    EXPECT_EQ(MsgReportManager::GetAgent(), "0");
    EXPECT_EQ(MsgReportManager::GetGroup(), "0");

    ASSERT_EQ(OEMServerListDataPool::Instance().FromDocument(kOperatorList),
              CorvaFramework::LoadResult::Success());
    info = Manager().GetBaseInfo();
    EXPECT_EQ(info.find("oem为空！"), std::string::npos) << info;
    EXPECT_NE(info.find("OEM config_agentid ：12\n"), std::string::npos) << info;
    EXPECT_NE(info.find("OEM config_groupid ：7\n"), std::string::npos);
    EXPECT_EQ(info.find("miniclient"), std::string::npos) << "an empty value is not listed";
    // An application id, not a key: listed like the other settings.
    EXPECT_NE(info.find("OEM config_wxappid ：wx-secret-id\n"), std::string::npos) << info;
    EXPECT_NE(info.find("OEM 组信息，ID：1, 名称：North\n"), std::string::npos) << info;
    EXPECT_NE(info.find("OEM IP信息：a，10.0.0.1:9000; 10.0.0.2:9001\n"), std::string::npos) << info;
    EXPECT_NE(info.find("OEM 服务器列表: id=101,realareaid=,ip=a,flag=new,groupid=1,clientname=One,res=,text=text,"
                        "testMode=False\n"),
              std::string::npos)
        << info;
    EXPECT_EQ(info.find("当前"), std::string::npos) << "not in the game";
    EXPECT_EQ(MsgReportManager::GetAgent(), "12");
}

// In the game the text ends with the current server, its address and the account.
TEST_F(MsgReportManagerTest, BaseInfoInTheGameNamesTheServerAndTheAccount)
{
    CorvaFramework::AppServices::Install(std::make_shared<CorvaTest::InGameClient>());
    auto group = std::make_shared<ServerList>();
    group->GroupID = 3;
    group->GroupName = "North";
    ServerListDataPool::Instance().Add(3, group);
    GameDataManager& data = GameDataManager::Instance();
    data.GroupID = 3;
    data.ServerName = "One";
    data.LoginUserID = 4000000001u;
    const std::string info = Manager().GetBaseInfo();
    const std::string end = "\n\n当前服务器[North-One]连接IP： :0 \n当前已经登陆的账号：nil，对应账号ID：4000000001\n";
    ASSERT_GE(info.size(), end.size());
    EXPECT_EQ(info.substr(info.size() - end.size()), end) << info;
    CorvaFramework::AppServices::Install(std::shared_ptr<CorvaFramework::IGameClient>());
    ServerListDataPool::Instance().Clear();
}

// The sign is the MD5 of the plain main fields; the JSON has the 16 members in order.
TEST_F(MsgReportManagerTest, ReportJsonHasItsMembersInOrderAndTheSignOfThePlainFields)
{
    const std::string json = Manager().BuildReport(std::string("\x01\xff", 2));
    const char* members[] = {"hwid", "device", "device_type", "os", "user_name", "agent", "group", "area_id",
                             "type", "sub_type", "version_num", "error_stack", "info", "anner", "game_type", "sign"};
    size_t at = 0;
    for (const char* member : members)
    {
        const size_t found = json.find(std::string("\"") + member + "\":", at);
        ASSERT_NE(found, std::string::npos) << member << " in " << json;
        at = found;
    }
    EXPECT_NE(json.find("\"anner\":[1,255],"), std::string::npos) << json;
    EXPECT_NE(json.find("\"type\":10001,\"sub_type\":0,"), std::string::npos) << json;
    EXPECT_EQ(json.rfind("{\"hwid\":\"2024-1-1 0:0:0\",\"device\":\"Android\",", 0), 0u) << json;
    EXPECT_EQ(json.substr(json.size() - 2), "\"}");
    EXPECT_EQ(MsgReportManager::SignText("0", 0, "2024-1-1 0:0:0", "玩家日志", "0", "m,o"),
              "agent=0&area_id=0&device=Android&hwid=2024-1-1 0:0:0&info=玩家日志&group=0&os=m,o&sub_type=0&"
              "type=10001&game_type=Tavrel");
}

// The archive name keeps only the safe characters of the device model; two names of one millisecond
// differ by their random part.
TEST_F(MsgReportManagerTest, ArchiveNameKeepsOnlySafeModelCharacters)
{
    struct Case
    {
        const char* model;
        const char* safe;
    };
    const Case cases[] = {{"Pixel 7", "Pixel7"}, {"../../etc/x", "....etcx"}, {"SM-G960F_v1.2", "SM-G960F_v1.2"},
                          {"机型", ""}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(MsgReportManager::SafeModel(c.model), c.safe) << c.model;
    }
    Platform::Engine::SystemInfoValues device = Platform::Engine::SystemInfo::Values();
    device.deviceModel = "Pixel 7/../x";
    Platform::Engine::SystemInfo::SimulateDevice(device);
    Manager().ParpareBaseLogInfo();
    const fs::path zip = Manager().ZipName();
    // The base folder's own "/" and the name's: "…//lirsa_…".
    EXPECT_EQ(Manager().ZipName().rfind(MsgReportManager::GetPersistentDataPath() + "/lirsa_", 0), 0u)
        << Manager().ZipName();
    EXPECT_EQ(zip.parent_path(), fs::path(MsgReportManager::GetPersistentDataPath()).parent_path());
    const std::string name = zip.filename().string();
    EXPECT_EQ(name.rfind("lirsa_2024-1-1 0-0-0-0-", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 14), "_Pixel7..x.zip") << name;
    EXPECT_TRUE(fs::exists(zip));
    EXPECT_FALSE(fs::exists(harness.PersistentDataPath() / "PackReportMsgFolder"));
    Manager().OnSubmitEnd();
    EXPECT_FALSE(fs::exists(zip));
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i)
    {
        names.insert(MsgReportManager::GetTimeNow());
    }
    EXPECT_GT(names.size(), 1u);
}

// A staging folder that is a link is removed as a link: what it points at stays.
TEST_F(MsgReportManagerTest, StagingLinkIsRemovedWithoutFollowingIt)
{
    CorvaTest::TempFolder outside{"corva-report-outside"};
    std::ofstream(outside.Path() / "keep.txt") << "kept";
    fs::create_directory_symlink(outside.Path(), harness.PersistentDataPath() / "PackReportMsgFolder");
    Manager().ParpareBaseLogInfo();
    EXPECT_TRUE(fs::exists(outside.Path() / "keep.txt"));
    EXPECT_FALSE(fs::exists(outside.Path() / "BaseInfo.txt"));
    EXPECT_TRUE(fs::exists(Manager().ZipName()));
    Manager().OnSubmitEnd();
}

// The upload's lines name the archive and its sizes: never the report, its information or the account.
TEST_F(MsgReportManagerTest, LogHoldsNoReportBody)
{
    ASSERT_EQ(OEMServerListDataPool::Instance().FromDocument(kOperatorList),
              CorvaFramework::LoadResult::Success());
    UploadAndSettle();
    bool named = false;
    for (const std::string& line : capture.Texts())
    {
        EXPECT_EQ(line.find("\"anner\""), std::string::npos) << line;
        EXPECT_EQ(line.find("基本信息"), std::string::npos) << line;
        EXPECT_EQ(line.find("OEM config_agentid"), std::string::npos) << line;
        named = named || line.rfind("已发送日志信息：", 0) == 0;
    }
    EXPECT_TRUE(named);
}

} // namespace
