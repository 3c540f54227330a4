// The login and shop window scripts reach the account web service, the anti-addiction service,
// payment and the area server list through "CL" and "GameGeneralScriptUtility", with real LuaJIT
// against the loopback HTTP peer's account service.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/channel/SDKPluginControl.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/login/LoginManager.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/gui/MessageBoxTestSupport.h"
#include "tests/game/login/AccountServiceSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Operation = LoginManager::Operation;

// The same id is stored in the row and used as its pool key, so a row is found under the id it
// carries. The value is copied as given, with no joining or escaping here.
void AddConfig(const std::string& id, const std::string& value)
{
    auto row = std::make_shared<FrameworkGlobalConfig>();
    row->ID = id;
    row->Value = value;
    FrameworkGlobalConfigDataPool::Instance().Add(id, row);
}

// Points the account and anti-addiction settings at a loopback HTTPS peer and puts shared
// singletons into a known state around each case. The constructor body runs after the members
// below exist, so it may ask the peer for its address. The destructor body runs before they are
// destroyed.
class AccountWebBase : public CorvaTest::EngineTest
{
protected:
    AccountWebBase() : modules(harness)
    {
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        // The pools are process-wide, so rows left by an earlier case would otherwise show up
        // here. They are emptied before the configuration rows are added, since clearing
        // afterwards would remove those rows too.
        FrameworkGlobalConfigDataPool::Instance().Clear();
        ClientVersionDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        BootConfigDataPool::Instance().Clear();
        // Starts from a fresh login manager, so that no pending operation or queued request
        // carries over from an earlier case.
        LoginManager::ResetInstanceForTests();
        CorvaFramework::LoomUtility::Initialize();
        // One address serves all the requests. The rows below differ just in their act pair, which
        // is how Actions() later tells the logged requests apart.
        const std::string service = peer.HttpsBase() + "account?";
        AddConfig("WebParam0", service);
        AddConfig("WebParam1", "act=register");
        AddConfig("WebParam2", "act=vericode");
        AddConfig("WebParam3", "act=findpassword");
        AddConfig("WebParam4", "act=bindphone");
        AddConfig("WebParam5", "act=phonelogin");
        AddConfig("WebParam6", "act=logintoken");
        AddConfig("WebParam7", "act=checkbind");
        // The anti-addiction service has a main address of its own. It is given the same peer, so
        // its requests land in the same log as the account requests.
        AddConfig("FangchenmiMainURL", service);
        AddConfig("FangchenmiURL1", "act=fangchenmi");
    }
    ~AccountWebBase() override
    {
        // The login manager is reset first, while the peer, the settings and the kernel modules
        // are still alive.
        LoginManager::ResetInstanceForTests();
        // One case sets this key on the global data manager, so it is emptied here to keep it from
        // reaching later cases.
        GameDataManager::Instance().ServerSecretKey.clear();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
    }

    CorvaTest::StartedKernelModules modules;
    // Names the peer's certificate file as the download CA, which lets HTTPS requests to the
    // loopback peer pass certificate verification.
    DownloadTest::Settings settings{"download.ca.file = " + CorvaTest::HttpPeer::CertificateFile() + "\n"};
    // Must stay declared before the peer. The peer is constructed with this folder's path, and as
    // members are destroyed in reverse order, the peer goes before its folder does.
    CorvaTest::TempFolder folder;
    CorvaTest::HttpPeer peer{folder.Path().string()};
};

// Adds the script face to the web fixture and the helpers for looking at both ends of a request:
// the manager's state on the client side and the logged bodies on the peer's side.
class AccountScriptTest : public CorvaTest::ScriptFaceFixture<AccountWebBase>
{
protected:
    static LoginManager& Manager() { return LoginManager::Instance(); }

    // Waits until the pending request and the queue are done, delivering replies in frames.
    void Settle()
    {
        // Hands over Step() as the way to advance a frame, so replies are handled by the same
        // frame loop that the cases drive by hand.
        AccountServiceSupport::Settle([this] { Step(); });
    }
    // The actions of the bodies the peer saw, oldest first.
    std::vector<std::string> Actions() const
    {
        std::vector<std::string> actions;
        for (const std::string& line : peer.BodyLog())
        {
            // For "act=vericode&x=1", at is 0 and the ampersand is at 12, so substr takes 12 - 0 -
            // 4 = 8 characters from position 4 and gives "vericode". If no ampersand follows, the
            // count becomes huge and substr stops at the end of the line. A body without an action
            // is kept whole, so that a failed comparison shows it.
            const size_t at = line.find("act=");
            actions.push_back(at == std::string::npos ? line
                                                      : line.substr(at + 4, line.find('&', at) - at - 4));
        }
        return actions;
    }
    // Runs the chunk without a log capture of its own, so that the case's capture sees its lines.
    std::optional<std::string> Logged(const std::string& code)
    {
        // The immediately called function turns a chunk of several statements into the single
        // expression that return needs. The line break before end keeps a trailing Lua comment in
        // the chunk from swallowing it. The result is optional, and an empty one compares unequal
        // to the expected text, so a chunk without a result fails the case.
        return state.DoStringAndReturn<std::string>("return (function()\n" + code + "\nend)()", "case");
    }
};

TEST_F(AccountScriptTest, TheSecondRequestIsQueuedAndSentAfterTheFirstAnswer)
{
    // The first call answers true because its request becomes the current operation. The second
    // answers false: it is not dropped but waits in the queue, as the next two checks show before
    // Settle() delivers the replies.
    EXPECT_EQ(Lua(R"lua(return Show(CL.RequestVeriCode("hero", "13800000000", 2),
  GameGeneralScriptUtility.RequestLoginWithPhone("13900000000", "246810")))lua"),
              "true false");
    EXPECT_EQ(Manager().CurOperation(), Operation::ReqVeriCode);
    EXPECT_EQ(Manager().QueuedCount(), 1u);
    Settle();
    // An assertion rather than an expectation, because the lines below index the second body and
    // need both to be there.
    ASSERT_EQ(Actions(), (std::vector<std::string>{"vericode", "phonelogin"}));
    // The phone number serves as the user name.
    const std::string login = peer.BodyLog()[1];
    EXPECT_NE(login.find("username=13900000000"), std::string::npos) << login;
    EXPECT_NE(login.find("verycode=246810"), std::string::npos) << login;
    EXPECT_EQ(Manager().UserName(), "13900000000");
}

TEST_F(AccountScriptTest, NoLogLineHoldsAPasswordCodeIdentityNumberOrTheOperatorKey)
{
    // A recognisable value, so that the search below would find the key if a log line contained
    // it.
    GameDataManager::Instance().ServerSecretKey = "Op3ratorKey77";
    const std::vector<std::string> secrets = {"Pa55word!x", "N3wPa55!y", "864213", "110101199003077777",
                                              "Op3ratorKey77"};
    // Must exist before the script runs, so that lines written during the calls themselves are
    // captured as well as those written while replies arrive.
    CorvaTest::CDebugCapture log;
    // Passes the listed secrets through registration, password recovery, phone binding, phone
    // login and the anti-addiction check, along with payment calls. The "true" is the answer of
    // RequestFangchenmi; the results of the other calls are not looked at here.
    EXPECT_EQ(Logged(R"lua(CL.RequestRegister("hero", "Pa55word!x", 1, "864213")
CL.RequestFindPassword("hero", "N3wPa55!y", "864213")
GameGeneralScriptUtility.RequestBindPhoneNum("hero", "Pa55word!x", "13800000000", "864213")
CL.RequestLoginWithPhone("13800000000", "864213")
CL.RequestGetLoginToken()
local sent = CL.RequestFangchenmi(1, "hero", "张三", "110101199003077777")
CL.StartPay(0, 6, "box7")
GameGeneralScriptUtility.StartPay(1, 6, "gem", "box7")
CL.StartSdkPay({"id:gem", "name:gem", "amount:6", "count:1", "param:box7"})
CL.OnPaySuccess("hero", "order", "gem", 6, 60, "1")
return tostring(sent))lua"),
              "true");
    // Lets the queued requests go out and be answered, since sending and replying may log too. The
    // five further frames give later lines a chance to appear before the log is read.
    Settle();
    Step(5);
    const std::vector<std::string> lines = log.Texts();
    // Without this check an empty capture would let the loops below pass without having examined a
    // line.
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines)
    {
        for (const std::string& secret : secrets)
        {
            EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in: " << line;
        }
    }
}

TEST_F(AccountScriptTest, TheAreaServerListAndTheAgencyChoiceAnswerNilWhenAbsent)
{
    // With all pools empty the lookups answer nil, but IsLoadAgency answers true and the channel
    // index is an empty text. The square brackets make that empty text visible in the result.
    EXPECT_EQ(
        Lua(R"lua(return Show(CL.GetOEMServerList(), CL.GetOEMServerListByGroupID("1"), CL.GetGameNotice(),
  CL.IsLoadAgency(), CL.GetAgencyInfo(), "[" .. CL.GetChannelIndex() .. "]"))lua"),
        "nil nil nil true nil []");
    auto row = std::make_shared<OEMServerList>();
    row->NormalValues[OEMServerList::BaseKey::config_notice] = "维护公告";
    row->GroupsData.emplace_back();
    row->IPData.emplace_back();
    OEMServerList::OemServerListData server;
    server.id = "7";
    server.clientname = "东海";
    server.groupid = "1";
    // The same server is stored twice under group "1", so the script can check the length and read
    // both the first and the second row. Its testMode is left at the default, which the script
    // sees as false.
    row->ServerListData["1"] = {server, server};
    OEMServerListDataPool::Instance().Add(row);
    // Once the boot data holds an area and a channel, IsLoadAgency turns from true to false and
    // the channel index reads 17.
    auto boot = BootConfigDataPool::Instance().GetBoot(-1, true);
    boot->AreaID = 12;
    boot->Channel = "17";
    // The group is asked for through one table and missing groups through the other. A group that
    // is not listed and a nil group both answer nil rather than an empty list or an error.
    EXPECT_EQ(Lua(R"lua(local rows = GameGeneralScriptUtility.GetOEMServerListByGroupID("1")
return Show(#rows, rows[1].id, rows[2].clientname, rows[1].testMode, CL.GetOEMServerListByGroupID("2"),
  CL.GetOEMServerListByGroupID(nil), CL.GetGameNotice(), CL.GetOEMServerList() ~= nil, CL.IsLoadAgency(),
  CL.GetChannelIndex(), CL.GetAgencyInfo()))lua"),
              "2 7 东海 false nil nil 维护公告 true false 17 nil");
    // A script keeps its rows after the list is replaced.
    EXPECT_EQ(Lua(R"lua(KEPT = CL.GetOEMServerListByGroupID("1") return "kept")lua"), "kept");
    // KEPT is a Lua global and survives into the next chunk. After the pool is emptied its row
    // still reads 7, while a new lookup answers nil.
    OEMServerListDataPool::Instance().Clear();
    EXPECT_EQ(Lua(R"lua(return Show(KEPT[1].id, CL.GetOEMServerListByGroupID("1")))lua"), "7 nil");
    // The fixture's destructor does not clear the boot pool, so the row filled in above is removed
    // here.
    BootConfigDataPool::Instance().Clear();
}

// The document's own lists and maps, as a script walks them: every field, groups of servers in the
// order the document first names them, and nil for what is absent.
TEST_F(AccountScriptTest, ScriptsReadEveryFieldOfTheAreaServerListDocument)
{
    // The document is uneven on purpose of coverage: group 9 comes before group 1, the second
    // group has no text, one ip has neither id nor port, and servers 1 and 4 lack several
    // attributes. Servers 3, 1 and 4 belong to groups 9, 1 and 9, so grouping has to gather two
    // servers that are not adjacent.
    ASSERT_TRUE(OEMServerListDataPool::Instance()
                    .FromDocument(R"(<root><config><notice>停服</notice><miniclient></miniclient></config>
<groups><group id="9" expand="True" fcolor="#ff0000" hcolor="00ff00">南区</group><group id="1" expand="False" fcolor="0000ff" hcolor="ffffff"/></groups>
<ips><ip id="a">10.0.0.1:7000;10.0.0.2:7001</ip><ip>nohost</ip></ips>
<serverlistfortest><officialupinfo>http://up</officialupinfo></serverlistfortest>
<serverlistv2><server id="3" realareaid="30" ip="a" flag="新" groupid="9" clientname="甲" res="r" clientverno="1">t</server>
<server id="1" ip="a" groupid="1" clientname="乙"/><server id="4" ip="a" groupid="9" clientname="丙"/></serverlistv2></root>)")
                    .Succeeded());
    // The scripts below index the result of GetOEMServerList() directly, so without a document
    // each would end in a Lua error instead of a useful comparison.
    ASSERT_NE(OEMServerListDataPool::Instance().Oem(), nullptr);
    // Each chunk is compared with its printed result. An element that is present but empty reads
    // as empty text, an absent one as nil. NormalValues is walked with config_miniclient before
    // config_notice although the document names them the other way round, whereas ServerListData
    // keeps document order. Group keys are texts, so s['9'] finds two servers and s[9] finds nil.
    // Writing to these lists raises an error, and the extra parentheses around pcall drop its
    // message and leave just false.
    const struct
    {
        const char* code;
        const char* shown;
    } cases[] = {
        {"local v = CL.GetOEMServerList().NormalValues return Show(#v, "
         "v[OEMServerList.BaseKey.config_notice], "
         "'[' .. v[OEMServerList.BaseKey.config_miniclient] .. ']', v[OEMServerList.BaseKey.config_agentid], "
         "v[13])",
         "2 停服 [] nil nil"},
        {"local keys = {} for i, e in ipairs(CL.GetOEMServerList().NormalValues) do keys[i] = "
         "tostring(e.Key) .. '=' "
         ".. e.Value end return table.concat(keys, ',')",
         "config_miniclient=,config_notice=停服"},
        {"return CL.GetOEMServerList().ServerListTestOfficialUpdateInfo", "http://up"},
        {"local g = CL.GetOEMServerList().GroupsData return Show(#g, g[1].id, g[1].expand, g[1].fcolor, "
         "g[1].hcolor, "
         "g[1].name, g[2].id, g[2].expand, g[2].fcolor, g[2].name, g[3])",
         "2 9 True #ff0000 00ff00 南区 1 False 0000ff nil nil"},
        {"local ips = CL.GetOEMServerList().IPData local p = ips[1].ip_ports return Show(#ips, ips[1].id, "
         "#p, "
         "p[1].Key, p[1].Value, p[2].Key, p[2].Value, ips[2].id, #ips[2].ip_ports)",
         "2 a 2 10.0.0.1 7000 10.0.0.2 7001 nil 0"},
        {"local s = CL.GetOEMServerList().ServerListData local r = s['9'][1] return Show(#s, #s['9'], r.id, "
         "r.realareaid, r.ip, r.flag, r.groupid, r.clientname, r.res, r.text, r.testMode, r.istest, "
         "s['9'][2].id, "
         "s['9'][2].realareaid, s['9'][2].testMode)",
         "2 2 3 30 a 新 9 甲 r t true false 4 nil false"},
        // Walked in the order the document first names each group.
        {"local order = {} for i, e in ipairs(CL.GetOEMServerList().ServerListData) do order[i] = e.Key .. "
         "':' .. "
         "#e.Value .. ':' .. e.Value[1].clientname end return table.concat(order, ',')",
         "9:2:甲,1:1:乙"},
        {"local s = CL.GetOEMServerList().ServerListData return Show(s['7'], s[9], s.Count, s[nil])",
         "nil nil nil nil"},
        {"return Show((pcall(function() CL.GetOEMServerList().ServerListData['9'] = {} end)))", "false"},
        {"return Show((pcall(function() CL.GetOEMServerList().GroupsData[1] = 1 end)))", "false"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Lua(c.code), c.shown) << c.code;
    }
    // What a script keeps of the document keeps it after the pool lets it go.
    EXPECT_EQ(
        Lua(R"lua(KEPT_LISTS = CL.GetOEMServerList().ServerListData KEPT_PORTS = CL.GetOEMServerList().IPData[1].ip_ports
KEPT_GROUP = CL.GetOEMServerList().GroupsData[1] return "kept")lua"),
        "kept");
    // The kept values were taken at three depths: a whole map, a nested port list and a single
    // group. Each must stay readable by itself once the pool has released the document.
    OEMServerListDataPool::Instance().Clear();
    EXPECT_EQ(
        Lua(R"lua(return Show(KEPT_LISTS['1'][1].clientname, KEPT_PORTS[2].Value, KEPT_GROUP.name, CL.GetOEMServerList()))lua"),
        "乙 7001 南区 nil");
    // The fixture clears OEMServerListDataPool but not this pool, so the case empties it itself.
    ServerListDataPool::Instance().Clear();
}

// The analytics reports a channel plug-in's tools receive.
class ReportingTools final : public AnalyticsPluginTools
{
public:
    // Keeps a reference to the caller's list, which must therefore outlive these tools.
    explicit ReportingTools(std::vector<std::string>& log) : m_Log(log) {}
    // Takes cash and coin as doubles, and std::to_string prints six decimals: 6.5 and 65 are
    // logged as "6.500000" and "65.000000". That sets this overload apart from the order reports,
    // where the coin is an integer.
    void Pay(double cash, PayType type, double coin) override
    {
        m_Log.push_back("Pay " + std::to_string(cash) + " " + PayTypeName(type) + " " + std::to_string(coin));
    }
    // Writes no pay type, so a report ending in the coin shows that this overload was chosen and
    // not the one below.
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin) override
    {
        m_Log.push_back("Pay " + userId + " " + orderId + " " + itemName + " " + amount + " " +
                        std::to_string(coin));
    }
    // Ends the line with the name of the type, for example "Pay u o gem 6 60 WeChat".
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin, PayType type) override
    {
        m_Log.push_back("Pay " + userId + " " + orderId + " " + itemName + " " + amount + " " +
                        std::to_string(coin) + " " + PayTypeName(type));
    }
    void OnBuy(const std::string& itemId, double price, int32_t count) override
    {
        m_Log.push_back("OnBuy " + itemId + " " + std::to_string(price) + " " + std::to_string(count));
    }

private:
    std::vector<std::string>& m_Log;
};

// Records share calls as text. The leading word tells which of the two methods was reached, and
// the brackets around the image path keep an empty path visible.
class SharingTools final : public SharePluginTools
{
public:
    explicit SharingTools(std::vector<std::string>& log) : m_Log(log) {}
    void ShareWithImgAndBoard(const std::vector<SharePlatform>& platforms, const std::string& text,
                              const std::string& imagePath, const std::string& title,
                              const std::string& targetUrl) override
    {
        std::string targets;
        for (SharePlatform platform : platforms)
        {
            // Logs the numeric value with a comma after each target, the last included, so QQ and
            // WEIXIN_CIRCLE appear as "0,3,".
            targets += std::to_string(static_cast<int>(platform)) + ",";
        }
        m_Log.push_back("Board " + targets + " " + text + " [" + imagePath + "] " + title + " " + targetUrl);
    }
    void ShareWithImgNoBoard(SharePlatform platform, const std::string& text, const std::string& imagePath,
                             const std::string& title, const std::string& targetUrl) override
    {
        m_Log.push_back("Share " + std::to_string(static_cast<int>(platform)) + " " + text + " [" +
                        imagePath + "] " + title + " " + targetUrl);
    }

private:
    std::vector<std::string>& m_Log;
};

// A channel plug-in whose tools write to the fixture's list instead of calling a real SDK. Both
// tools share that one list, so the order of entries is the order of calls.
class ReportingPlugin final : public SDKPluginControl
{
public:
    explicit ReportingPlugin(std::vector<std::string>& log) : m_Log(log) {}
    // The tools are created here and not in the constructor, so reports can be recorded once the
    // plug-in has been initialised.
    void InitializationPlugin() override
    {
        m_AnalyticsTools = std::make_shared<ReportingTools>(m_Log);
        m_ShareTools = std::make_shared<SharingTools>(m_Log);
    }
    void OnApplicationQuit() override {}
    std::optional<std::string> GetUserName() override { return std::nullopt; }

private:
    std::vector<std::string>& m_Log;
};

// Sets up a channel with the recording plug-in: the boot data picks a channel index, the channel
// table maps it to a plug-in name, and the registry maps that name to a factory. A case then calls
// the script functions and compares what arrived in reports.
class PaymentReportScriptTest : public CorvaTest::ScriptFaceFixture<CorvaTest::MessageBoxTest>
{
protected:
    void SetUp() override
    {
        ScriptFaceFixture::SetUp();
        // A fatal failure inside StartBoxes() would return from that function alone. The wrapper
        // also ends SetUp, so the steps below do not run on a half-started fixture.
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        // A name the manager takes for a plugin kind, beside the registered plugins.
        const std::string plugin =
            "CorvaGame." + std::string(SDKPluginTypeName(SDKPluginType{})) + "ForScripts";
        // The factory captures this fixture and passes on its reports list, so it may run only
        // while the fixture is alive.
        SDKPluginRegistry::Instance().Register(plugin,
                                               [this] { return std::make_unique<ReportingPlugin>(reports); });
        BootConfigDataPool::Instance().Clear();
        auto boot = std::make_shared<BootConfig>();
        boot->Boot.push_back(std::make_shared<BootData>());
        // The text "5" selects the channel row whose Index is 5. That row's ChannelID is
        // deliberately different, so that a mix-up of id and index would show.
        boot->Boot.back()->Channel = "5";
        BootConfigDataPool::Instance().Add(boot);
        ChannelConfigDataPool::Instance().Clear();
        auto row = std::make_shared<ChannelConfig>();
        row->Index = 5;
        row->ChannelID = "31";
        row->Param = plugin;
        ChannelConfigDataPool::Instance().Add(row);
        sdk = Managers::ChannelSDK();
        ASSERT_NE(sdk, nullptr);
        // Comes after the registration and both pools are filled, because the choice of plug-in
        // rests on them. The check that follows stops a case from running with no plug-in to
        // receive its reports.
        sdk->ConfirmSDKPlatform();
        ASSERT_NE(sdk->CurrentChannelPlugin(), nullptr);
    }
    void TearDown() override
    {
        // Both pools are process-wide, so the rows from SetUp are removed before the base fixture
        // shuts down.
        BootConfigDataPool::Instance().Clear();
        ChannelConfigDataPool::Instance().Clear();
        ScriptFaceFixture::TearDown();
    }

    // Borrowed from Managers and not owned by the fixture.
    SDKPluginsManager* sdk = nullptr;
    std::vector<std::string> reports;
};

TEST_F(PaymentReportScriptTest, PaymentsAndPurchasesOnlyReachTheChannelsAnalytics)
{
    struct Case
    {
        const char* call;
        const char* report;
    };
    // The arguments select the report. Three arguments with a PayType in the middle give the cash
    // form; the user, order and item form goes through the type text. An unknown number such as
    // "7" keeps the coin 60 and loses the type, while "x" or a missing coin and type give coin 0.
    const std::vector<Case> cases = {
        {R"(CL.OnPaySuccess("u", "o", "gem", 6, 60, "1"))", "Pay u o gem 6 60 WeChat"},
        {R"(CL.OnPaySuccess("u", "o", "gem", 6, 60, "0"))", "Pay u o gem 6 60 AliPay"},
        // Another number is no pay type: the report has no type; a text that is no number reports
        // without coin and type.
        {R"(GameGeneralScriptUtility.OnPaySuccess("u", "o", "gem", 6, 60, "7"))", "Pay u o gem 6 60"},
        {R"(CL.OnPaySuccess("u", "o", "gem", 6, 60, "x"))", "Pay u o gem 6 0"},
        // Read as an integer is: surrounded by white space, signed once.
        {R"(CL.OnPaySuccess("u", "o", "gem", 6, 60, "\t1\n"))", "Pay u o gem 6 60 WeChat"},
        {R"(CL.OnPaySuccess("u", "o", "gem", 6, 60, " +0 "))", "Pay u o gem 6 60 AliPay"},
        {R"(CL.OnPaySuccess("u", "o", "gem", 6, 60, "+-1"))", "Pay u o gem 6 0"},
        {R"(CL.OnPaySuccess("u", "o", "gem", 6, 60, "1.0"))", "Pay u o gem 6 0"},
        {R"(CL.OnPaySuccess("u", "o", "gem", 6, 60, PayType.QQPay))", "Pay u o gem 6 60 QQPay"},
        {R"(CL.OnPaySuccess("u", "o", "gem", 6))", "Pay u o gem 6 0"},
        {R"(CL.OnPaySuccess(6.5, PayType.WeChat, 65))", "Pay 6.500000 WeChat 65.000000"},
        {R"(GameGeneralScriptUtility.OnBuyItem_Analytics("sword", 2.5, 3))", "OnBuy sword 2.500000 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Emptied for each case, so the comparison below requires exactly one report and would
        // also catch a second one.
        reports.clear();
        // The appended return shows that the chunk ran to its end, since the calls themselves have
        // no result that is checked.
        EXPECT_EQ(Lua(std::string(c.call) + " return 'reported'"), "reported");
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
    }
    // The channel id and index come from different fields, 31 and 5, and enumerators print as
    // their names.
    EXPECT_EQ(
        Lua("return Show(CL.GetChannelId(), CL.GetChannelIndex(), PayType.OtherType, SharePlatform.MORE)"),
        "31 5 OtherType MORE");
    // The client runs, but not in the agency choice.
    ASSERT_NE(Client::Instance().FSM().CurrentStateID(), GlobalAction::SelectAgency);
    EXPECT_EQ(Lua("return Show(CL.GetAgencyInfo(), GameGeneralScriptUtility.GetAgencyInfo())"), "nil nil");
}

TEST_F(PaymentReportScriptTest, ShareTargetsPassAndPictureNamesStayInThePersistentFolder)
{
    // Scripts pass title, text, image, address and targets, while the tools receive text before
    // image and title. "t" and "c" therefore swap places in the log: "c [] t u".
    EXPECT_EQ(Lua(R"lua(CL.OnShareWithBoard("t", "c", "https://img.example.test/a.png", "u",
  {SharePlatform.QQ, SharePlatform.WEIXIN_CIRCLE})
GameGeneralScriptUtility.OnShareWithBoard("t", "c", "", "u", {})
CL.OnShareWithNoBoard("t", "c", "../../outside.png", "u", SharePlatform.WEIXIN)
GameGeneralScriptUtility.OnShareWithNoBoard("t", "c", nil, "u", SharePlatform.QQ)
return "shared")lua"),
              "shared");
    // Four calls give three entries, as the call with an empty target list leaves none. The web
    // address of the picture arrives unchanged, whereas the relative path climbing out of the
    // folder and the nil both arrive as an empty path, and the share itself still goes ahead.
    EXPECT_EQ(reports, (std::vector<std::string>{"Board 0,3, c [https://img.example.test/a.png] t u",
                                                 "Share 2 c [] t u", "Share 0 c [] t u"}))
        << "no targets open no board; a name leaving the folder, or none, shares no picture";
}

} // namespace
