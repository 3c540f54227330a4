// The account web service client against the loopback HTTP peer's account service: the form texts
// and their encoding, signatures, one pending request with the rest queued, the replies and what they
// report, and the missing configuration.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fstream>

#include "framework/crypto/CryptoUtility.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/GameDataManager.h"
#include "game/login/LoginManager.h"
#include "platform/engine/Application.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/game/login/AccountServiceSupport.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::BaseMessage;
using Operation = LoginManager::Operation;

void AddConfig(const std::string& id, const std::string& value)
{
    auto row = std::make_shared<FrameworkGlobalConfig>();
    row->ID = id;
    row->Value = value;
    FrameworkGlobalConfigDataPool::Instance().Add(id, row);
}

void AddVersionRow(const std::string& isSubPackage, const std::string& agentId)
{
    auto row = std::make_shared<ClientVersion>();
    row->IsSubPackage = isSubPackage;
    row->AgentID = agentId;
    ClientVersionDataPool::Instance().Add(row);
}

struct Report
{
    int32_t operation;
    int32_t state;
    std::string msg;
};

class LoginManagerTest : public CorvaTest::EngineTest
{
protected:
    LoginManagerTest() : modules(harness)
    {
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        ClientVersionDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        CorvaFramework::LoomUtility::Initialize();
        const std::string service = peer.HttpsBase() + "account?";
        AddConfig("WebParam0", service);
        AddConfig("WebParam1", "act=register");
        AddConfig("WebParam2", "act=vericode");
        AddConfig("WebParam3", "act=findpassword");
        AddConfig("WebParam4", "act=bindphone");
        AddConfig("WebParam5", "act=phonelogin");
        AddConfig("WebParam6", "act=logintoken");
        AddConfig("WebParam7", "act=checkbind");
        AddConfig("WebParam8", service);
        AddConfig("WebParam9", "act=vericode3rd");
        AddConfig("WebParam10", "act=bindphone3rd");
        AddConfig("WebParam11", "act=subpackage#from=client");
        AddConfig("WebParam12", service);
        AddConfig("WebParam13", "act=suggest");
        bus = CorvaFramework::Modules::Message();
        bus->Register(
            GM::LoginWebService,
            CorvaFramework::OnMessage(
                this,
                [this](const BaseMessage& m) {
                    reports.push_back(Report{m.Get<int32_t>(0), m.Get<int32_t>(1), m.Get<std::string>(2)});
                }));
        bus->Register(GM::OnReceiveBindPhoneState,
                      CorvaFramework::OnMessage(this, [this](const BaseMessage&) { ++bindStates; }));
    }

    LoginManager& Manager() { return LoginManager::Instance(); }

    // Waits until the pending request and the queue are done, delivering replies in frames.
    void Settle()
    {
        AccountServiceSupport::Settle([this] { Step(); });
    }

    // The requests the peer saw for one action, with their form bodies, oldest first.
    std::vector<std::string> Requests(const std::string& act) const
    {
        return AccountServiceSupport::Requests(peer, act);
    }

    CorvaTest::StartedKernelModules modules;
    DownloadTest::Settings settings{"download.ca.file = " + CorvaTest::HttpPeer::CertificateFile() + "\n"};
    CorvaTest::TempFolder folder;
    CorvaTest::HttpPeer peer{folder.Path().string()};
    CorvaFramework::MessageModule* bus = nullptr;
    std::vector<Report> reports;
    int bindStates = 0;
};

// Register with a code, bind a phone, log in with it, fetch and refresh the login token: every step
// reports success, the tokens are kept and no secret reaches the log.
TEST_F(LoginManagerTest, AccountRoadAgainstTheServiceReportsEachStepAndKeepsTheTokens)
{
    CorvaTest::CDebugCapture log;
    EXPECT_TRUE(Manager().RequestVeriCode("Zoë.Player", "13800000000", 2));
    Settle();
    EXPECT_TRUE(Manager().RequestRegister("Zoë.Player", "pa&ss w=rd", 1, "246810"));
    Settle();
    // The service folds the name in ASCII only: the same account under other ASCII letter case.
    Manager().OnRequestBindState("ZOë.PLAYER");
    Settle();
    EXPECT_FALSE(Manager().CheckIsBindPhone());
    EXPECT_TRUE(Manager().RequestBindPhoneNum("zoë.player", "pa&ss w=rd", "13800000000", "246810"));
    Settle();
    Manager().OnRequestBindState("Zoë.Player");
    Settle();
    EXPECT_TRUE(Manager().CheckIsBindPhone());
    EXPECT_EQ(bindStates, 2);

    EXPECT_TRUE(Manager().RequestLoginWithPhone("13800000000", "246810"));
    Settle();
    EXPECT_TRUE(Manager().RequestGetLoginToken());
    Settle();
    EXPECT_EQ(Manager().UserName(), "13800000000");
    const std::string first = Manager().LoginToken();
    EXPECT_EQ(first.size(), 40u);
    EXPECT_TRUE(Manager().RequestRefreshLoginToken("13800000000", first));
    Settle();
    EXPECT_NE(Manager().LoginToken(), first);
    EXPECT_EQ(Manager().LoginToken().size(), 40u);

    // A refused bind check tells only the bind state.
    ASSERT_EQ(reports.size(), 7u);
    const std::vector<int32_t> expected = {4, 1, 3, 7, 5, 6, 6};
    for (size_t i = 0; i < reports.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(reports[i].operation, expected[i]);
        EXPECT_EQ(reports[i].state, 1) << reports[i].msg;
    }
    EXPECT_TRUE(log.Contains("成功得到LoginToken信息, UserName : 13800000000"));
    EXPECT_FALSE(log.Contains("pa&ss"));
    EXPECT_FALSE(log.Contains("pa%26ss"));
    EXPECT_FALSE(log.Contains("246810"));
    EXPECT_FALSE(log.Contains(first));
    // The service's own text is logged; it carries none of the secrets above.
    EXPECT_TRUE(log.Contains("code sent"));
    // The values travel percent-encoded (UTF-8) and the register form keeps its fixed parts.
    const std::vector<std::string> registered = Requests("register");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_NE(
        registered[0].find("POST /account? act=register&web=2&gid=19&accounttype=1&username=Zo%c3%ab.Player"
                           "&password=pa%26ss+w%3drd&password2=pa%26ss+w%3drd&subpackge=0&clienttype=1&tid="
                           "&verycode=246810"),
        std::string::npos)
        << registered[0];
    // Every value went in a body: no request line names a user, phone, password, code or token.
    const std::vector<std::string> lines = peer.RequestLog();
    EXPECT_EQ(lines.size(), 8u);
    for (const std::string& line : lines)
    {
        EXPECT_EQ(line, "POST /account?");
        for (const std::string& secret :
             {std::string("Zo"), std::string("13800000000"), std::string("pa%26ss"), std::string("246810"),
              first, Manager().LoginToken()})
        {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

// The form carries secrets: a plain http address is refused with one line and nothing is sent.
TEST_F(LoginManagerTest, PlainHttpIsRefusedAndNothingReachesTheService)
{
    CorvaTest::CDebugCapture log;
    FrameworkGlobalConfigDataPool::Instance().Clear();
    AddConfig("WebParam0", peer.HttpBase() + "account?");
    AddConfig("WebParam2", "act=vericode");
    EXPECT_FALSE(Manager().RequestVeriCode("u", "1", 0));
    EXPECT_EQ(Manager().CurOperation(), Operation::None);
    EXPECT_EQ(Manager().QueuedCount(), 0u);
    EXPECT_TRUE(log.Contains("refused an address that is not https: " + peer.HttpBase() + "account"));
    Step(2);
    EXPECT_TRUE(peer.RequestLog().empty());
    // Development over plain http still keeps the form out of the request line.
    DownloadTest::Settings development("download.allow.http = true\n");
    EXPECT_TRUE(Manager().RequestVeriCode("u", "1", 0));
    Settle();
    EXPECT_EQ(peer.RequestLog(), std::vector<std::string>{"POST /account?"});
    EXPECT_EQ(Requests("vericode").size(), 1u);
}

// The deployment's account service address takes the place of the table's, with or without one there;
// the table's parameter entries still shape the form.
TEST_F(LoginManagerTest, TheAddressSettingNamesTheServiceInPlaceOfTheTable)
{
    for (const bool tableAddress : {true, false})
    {
        LoginManager::ResetInstanceForTests();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        if (tableAddress)
        {
            AddConfig("WebParam0", "https://127.0.0.1:9/nothing?");
        }
        AddConfig("WebParam7", "act=checkbind");
        DownloadTest::Settings named("download.ca.file = " + CorvaTest::HttpPeer::CertificateFile() +
                                     "\nlogin.web.address = " + peer.HttpsBase() + "account?\n");
        Manager().OnRequestBindState("someone");
        Settle();
        EXPECT_EQ(Requests("checkbind").size(), tableAddress ? 1u : 2u) << tableAddress;
    }
    EXPECT_EQ(peer.RequestLog(), (std::vector<std::string>{"POST /account?", "POST /account?"}));
    LoginManager::ResetInstanceForTests();
}

TEST_F(LoginManagerTest, CodeRequestIsSignedWithTheDeploymentKeyOverThePlainValues)
{
    EXPECT_TRUE(Manager().RequestVeriCode("a b", "139", 3));
    Settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, 1);
    const std::string key = CorvaFramework::DeploymentSettings::GetSecret(LoginManager::SignKeySetting,
                                                                          LoginManager::SignKeyDefault);
    const std::string sign = CorvaFramework::CryptoUtility::MD5Encrypt("a b1393" + key);
    const std::vector<std::string> sent = Requests("vericode");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("&username=a+b&phonenumber=139&apptype=3&sign=" + sign), std::string::npos)
        << sent[0];
}

// The form parts that depend on the stored fields.
TEST_F(LoginManagerTest, FormTextsLeaveOutUnsetPartsAndEscapeTheirValues)
{
    LoginManager& m = Manager();
    struct Case
    {
        std::function<void()> store;
        Operation operation;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[&] { m.RequestRegister("u", "p", 0, "123"); }, Operation::Register,
         "act=register&web=2&gid=19&accounttype=0&username=u&password=p&password2=p&subpackge=0&clienttype=1&"
         "tid="},
        {[&] { m.RequestFindPassword("", "", "1"); }, Operation::FindPassword,
         "act=findpassword&password=&verycode=1"},
        {[&] { m.RequestBindPhoneNum("AbÇ", "pw", "", ""); }, Operation::BindPhoneNum,
         "act=bindphone&username=Ab%c3%87&password=" + CorvaFramework::CryptoUtility::MD5Encrypt("abçpw")},
        {[&] { m.RequestRefreshLoginToken("1\"3", "t\\k"); }, Operation::GetLoginToken,
         "act=logintoken&bundleid=" +
             CorvaFramework::WebRequestModule::UrlEncode(Platform::Engine::Application::Identifier(), "utf-8")
                 .value() +
             "&buspara=%7b%22username%22%3a%221%5c%223%22%2c%22logintoken%22%3a%22t%5c%5ck%22%7d"},
        {[&] { m.OnRequestBindState(""); }, Operation::CheckIsBindPhone, "act=checkbind"},
    };
    for (const Case& c : cases)
    {
        c.store();
        EXPECT_EQ(m.GetOperationParam(c.operation), std::optional<std::string>(c.expected));
    }
    // After the phone login's auth token the token request asks with it.
    m.RequestGetLoginToken();
    const std::string text = m.GetOperationParam(Operation::GetLoginToken).value();
    EXPECT_NE(text.find("%22authtoken%22"), std::string::npos) << text;
    EXPECT_EQ(m.GetOperationParam(Operation::None), std::optional<std::string>(""));
    Settle();
}

TEST_F(LoginManagerTest, SecondRequestWaitsWithItsFormFixedAndGoesAfterTheFirstReply)
{
    EXPECT_TRUE(Manager().RequestVeriCode("first", "1", 0));
    EXPECT_FALSE(Manager().RequestVeriCode("second", "2", 0));
    EXPECT_EQ(Manager().QueuedCount(), 1u);
    // Changing the fields afterwards does not alter the queued request.
    Manager().RequestVeriCode("third", "3", 0);
    Settle();
    const std::vector<std::string> sent = Requests("vericode");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[0].find("username=first"), std::string::npos);
    EXPECT_NE(sent[1].find("username=second&phonenumber=2"), std::string::npos);
    EXPECT_NE(sent[2].find("username=third"), std::string::npos);
    EXPECT_EQ(reports.size(), 3u);
}

// Replies that are not objects, a state that is not a number, a refused bind check and sub-package
// report, and an empty reply: each ends the pending request and reports by its operation.
TEST_F(LoginManagerTest, RepliesReportByOperationAndEveryReplyEndsThePendingRequest)
{
    CorvaTest::CDebugCapture log;
    struct Case
    {
        std::function<void()> request;
        std::string reply;
        std::vector<int32_t> report; // operation, state; empty: none
        std::string msg;
    };
    const std::vector<Case> cases = {
        {[&] { Manager().RequestFindPassword("x", "y", "z"); }, "[1,2]", {2, -1}, "请填写正确信息"},
        {[&] { Manager().RequestFindPassword("x", "y", "z"); },
         "{\"state\":\"bad\",\"msg\":\"m\"}",
         {2, -1},
         "m"},
        {[&] { Manager().RequestFindPassword("x", "y", "z"); },
         "{\"msg\":\"no state\"}",
         {2, -1},
         "no state"},
        {[&] { Manager().RequestFindPassword("x", "y", "z"); }, "{\"state\":7,\"msg\":\"m\"}", {2, 7}, "m"},
        {[&] { Manager().RequestSubPackageNotify("42"); }, "{\"state\":0,\"msg\":\"x\"}", {}, ""},
        {[&] { Manager().OnRequestBindState("q"); }, "{\"state\":0,\"msg\":\"x\"}", {}, ""},
        {[&] { Manager().RequestFindPassword("x", "y", "z"); }, "", {}, ""},
    };
    FrameworkGlobalConfigDataPool::Instance().Clear();
    for (const char* entry : {"WebParam0", "WebParam8"})
    {
        AddConfig(entry, peer.HttpsBase() + "reply.json?");
    }
    AddConfig("WebParam3", "act=findpassword");
    AddConfig("WebParam7", "act=checkbind");
    AddConfig("WebParam11", "act=subpackage");
    AddVersionRow("1", "agent7");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply);
        // The peer answers the file's text.
        std::ofstream(folder.Path() / "reply.json", std::ios::binary | std::ios::trunc) << c.reply;
        reports.clear();
        c.request();
        ASSERT_NE(Manager().CurOperation(), Operation::None);
        Settle();
        if (c.report.empty())
        {
            EXPECT_TRUE(reports.empty());
        }
        else
        {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].operation, c.report[0]);
            EXPECT_EQ(reports[0].state, c.report[1]);
            EXPECT_EQ(reports[0].msg, c.msg);
        }
    }
    EXPECT_TRUE(log.Contains("子母包绑定通知返回失败，_State：0，_Msg：x "));
    EXPECT_EQ(bindStates, 1);
    // The service's state and text are in the log outside test mode too.
    EXPECT_TRUE(log.Contains("7:m"));
}

// The channel signature runs over the kept operator id, also when this request found none to send.
TEST_F(LoginManagerTest, ChannelCodeSignatureKeepsTheOperatorIdOfTheLastRequest)
{
    AccountServiceSupport::AddOemWithAgent("agent9");
    GameDataManager::Instance().ServerSecretKey = "sk";
    EXPECT_TRUE(Manager().RequestVeriCode3rd("139"));
    Settle();
    ASSERT_EQ(Requests("vericode3rd").size(), 1u);
    EXPECT_NE(Requests("vericode3rd")[0].find("&operatorid=agent9&"), std::string::npos);

    OEMServerListDataPool::Instance().Clear();
    CorvaTest::CDebugCapture log;
    const std::string text = Manager().GetOperationParam(Operation::ReqVeriCode3rd).value();
    EXPECT_TRUE(log.Contains("异常：无法获取到代理商ID！"));
    EXPECT_EQ(text.find("operatorid"), std::string::npos) << text;
    const auto value = [&text](const std::string& name)
    {
        const size_t start = text.find("&" + name + "=") + name.size() + 2;
        return text.substr(start, text.find('&', start) - start);
    };
    const std::string plain =
        "agent9" + value("zoneid") + value("username") + "139" + value("unixtime") + "sk";
    EXPECT_EQ(value("sign"), CorvaFramework::CryptoUtility::MD5Encrypt(plain)) << text;
    GameDataManager::Instance().ServerSecretKey.clear();
}

TEST_F(LoginManagerTest, FailedExchangeEndsThePendingRequestOnTheMainThreadAndSendsTheNext)
{
    FrameworkGlobalConfigDataPool::Instance().Clear();
    AddConfig("WebParam0", "https://127.0.0.1:1/account?"); // nothing listens on port 1
    AddConfig("WebParam2", "act=vericode");
    AddConfig("WebParam8", peer.HttpsBase() + "account?");
    AddConfig("WebParam11", "act=subpackage");
    AddVersionRow("1", "agent7");
    EXPECT_TRUE(Manager().RequestVeriCode("u", "1", 0));
    EXPECT_FALSE(Manager().RequestSubPackageNotify("42"));
    Settle();
    EXPECT_EQ(Requests("subpackage").size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].operation, 10);
    EXPECT_EQ(reports[0].state, 1);
}

TEST_F(LoginManagerTest, MissingEntryOrSubPackagePlaceholderSendsNothing)
{
    CorvaTest::CDebugCapture log;
    FrameworkGlobalConfigDataPool::Instance().Clear();
    AddConfig("WebParam0", peer.HttpsBase() + "account?");
    EXPECT_FALSE(Manager().RequestVeriCode("u", "1", 0)); // no parameter entry
    EXPECT_EQ(Manager().CurOperation(), Operation::None);
    EXPECT_FALSE(Manager().RequestWeb(Operation::None));
    AddVersionRow("1", "#AgentID#");
    EXPECT_FALSE(Manager().RequestSubPackageNotify("42"));
    EXPECT_EQ(Manager().QueuedCount(), 0u);
    EXPECT_TRUE(log.Contains("账号服务缺少配置项，无法请求：4"));
    Step(2);
    EXPECT_TRUE(peer.RequestLog().empty());
}

TEST_F(LoginManagerTest, SuggestionOutsideTheGameLogsTheErrorAndIsStillSent)
{
    CorvaTest::CDebugCapture log;
    GameDataManager::Instance().LoginUserID = 77;
    EXPECT_TRUE(Manager().RequestSuggestionApi(2, "标题", "a&b", "123"));
    Settle();
    EXPECT_TRUE(log.Contains("调用非法，需要在游戏中才能调用此接口！"));
    const std::vector<std::string> sent = Requests("suggest");
    ASSERT_EQ(sent.size(), 1u);
    // GB2312 escapes of the title, the sub-package values, no role name.
    EXPECT_NE(sent[0].find("&uid=77&uname=0&sid=0&type=2&title=%b1%ea%cc%e2&desc=a%26b&qq=123&ip="),
              std::string::npos)
        << sent[0];
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].operation, 11);
}

} // namespace
