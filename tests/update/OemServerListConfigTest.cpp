// The older reader of the area server list document: its values, and the server-list and web-site
// tables it writes, stored too.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/settings_game.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"
#include "update/oem/GameOvr.h"
#include "update/oem/OemServerListConfig.h"

using CorvaGame::OemServerListConfig;

namespace
{

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Read as UTF-8 whatever it declares.
const std::string kDocument = R"(<?xml version="1.0" encoding="gb2312"?>
<root>
  <autopatch><androidmd5>a5</androidmd5><androidurl>https://a/</androidurl><iosmd5>i5</iosmd5></autopatch>
  <config>
    <miniclient>https://m1/;https://m2/</miniclient>
    <miniclient2>https://m3/</miniclient2>
    <paymoney>https://pay/</paymoney>
    <register>https://reg/</register>
  </config>
  <groups>
    <group id="1" expand="true" fcolor="FFFFFF" hcolor="00FF00"><name>推荐</name></group>
    <group id="2" expand="false" fcolor="FFFFFF" hcolor="FF0000"><name>新区</name></group>
  </groups>
  <ips>
    <ip id="1">127.0.0.1:7000</ip>
    <ip id="2">127.0.0.1:7001;127.0.0.1:7002</ip>
    <ip id="3">no address</ip>
    <ip id="1">127.0.0.2:9000</ip>
  </ips>
  <serverlistv2>
    <server id="101" realareaid="201" ip="1" groupid="1" clientverno="0">东方</server>
    <server id="102" realareaid="202" ip="1" groupid="2" clientverno="3">西方</server>
    <server id="103" realareaid="203" ip="2" groupid="2">未知地址</server>
    <server id="104" realareaid="204" groupid="2">无地址</server>
    <server id="105" realareaid="205" ip="1" groupid="9">无组</server>
  </serverlistv2>
</root>)";

class OemServerListConfigTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        ClearPools();
        OemServerListConfig::ResetInstanceForTests();
    }
    void TearDown() override
    {
        ClearPools();
        CorvaGame::GameOvr::ResetInstanceForTests();
        OemServerListConfig::ResetInstanceForTests();
        CorvaFramework::CDebug::IsTestState = false;
        CorvaTest::EngineTest::TearDown();
    }
    static void ClearPools()
    {
        ServerListDataPool::Instance().Clear();
        WebsiteDataPool::Instance().Clear();
        GameOvrConfigDataPool::Instance().Clear();
    }
    // The game override settings with this server list address, as their stored file gives them.
    void LoadOverride(const std::string& url)
    {
        GameOvrConfigDataPool writer;
        ASSERT_EQ(writer.FromXml("<root><class><group><Oeminfo Key=\"m_strOemSvrlstUrl\" Value=\"" + url +
                                     "\"/></group></class></root>",
                                 false),
                  CorvaFramework::LoadResult::Success());
        const std::string path = (m_Folder.Path() / "ovr.png").string();
        writer.ToBinaryFile(path);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(CorvaGame::GameOvr::Instance().Load(
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})));
    }

    CorvaTest::CDebugCapture m_Log;
    CorvaTest::TempFolder m_Folder{"corva-oem-config"};
};

TEST_F(OemServerListConfigTest, ReadsTheDocumentIntoTheServerListAndWebSiteTablesAndStoresThem)
{
    LoadOverride("https://list/");
    CorvaFramework::CDebug::IsTestState = true;
    OemServerListConfig& config = OemServerListConfig::Instance();
    ASSERT_TRUE(config.Load(Bytes(kDocument)));
    EXPECT_TRUE(m_Log.Contains("Load OemServerListConfig"));
    EXPECT_TRUE(m_Log.Errors().empty());

    EXPECT_EQ(config.AndroidMD5(), "a5");
    EXPECT_EQ(config.AndroidURL(), "https://a/");
    EXPECT_EQ(config.IosMD5(), "i5");
    EXPECT_EQ(config.IosURL(), "") << "an absent node reads as the empty text";
    EXPECT_EQ(config.WebSites().size(), OemServerListConfig::websiteKey.size());
    EXPECT_EQ(config.miniclient(), "https://m1/;https://m2/");
    EXPECT_EQ(config.miniclient2(), "https://m3/");
    // Only a single host and port gives an entry; the first of a repeated id stays.
    ASSERT_EQ(config.IPs().size(), 1u);
    EXPECT_EQ(config.IPs().at(1), (std::pair<std::string, int32_t>("127.0.0.1", 7000)));
    EXPECT_TRUE(m_Log.Contains("1000006"));

    const auto check = [](const ServerListDataPool& pool)
    {
        ASSERT_EQ(pool.Count(), 2);
        const auto first = pool.Get(1);
        const auto second = pool.Get(2);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->GroupName, "推荐");
        EXPECT_TRUE(first->Expand);
        EXPECT_FALSE(second->Expand);
        ASSERT_EQ(first->ServerInfo.size(), 1u);
        EXPECT_EQ(first->ServerInfo[0]->ServerName, "东方");
        EXPECT_EQ(first->ServerInfo[0]->AreaID, 201);
        EXPECT_EQ(first->ServerInfo[0]->ServerIP, "127.0.0.1");
        EXPECT_EQ(first->ServerInfo[0]->ServerPort, 7000);
        EXPECT_FALSE(first->ServerInfo[0]->TestMode);
        // Servers naming no usable address are left out.
        ASSERT_EQ(second->ServerInfo.size(), 1u);
        EXPECT_EQ(second->ServerInfo[0]->ServerName, "西方");
        EXPECT_EQ(second->ServerInfo[0]->GroupID, 2);
        EXPECT_TRUE(second->ServerInfo[0]->TestMode);
    };
    check(ServerListDataPool::Instance());
    ServerListDataPool stored;
    ASSERT_EQ(stored.FromBinaryFile(ServerListDataPool::Instance().GetToPersistentBinaryFilePath(), false),
              CorvaFramework::LoadResult::Success());
    check(stored);

    const auto checkSite = [](const WebsiteDataPool& pool)
    {
        ASSERT_EQ(pool.Count(), 1);
        const auto site = std::static_pointer_cast<Website>(pool.Rows()[0]);
        EXPECT_EQ(site->SrcServerList, "https://list/");
        EXPECT_EQ(site->MiniClientUrl, "https://m1/;https://m2/");
        EXPECT_EQ(site->MiniClientUrl2, "https://m3/");
        EXPECT_EQ(site->PayMoneyUrl, "https://pay/");
        EXPECT_EQ(site->RegisterUrl, "https://reg/");
    };
    checkSite(WebsiteDataPool::Instance());
    WebsiteDataPool storedSite;
    ASSERT_EQ(storedSite.FromBinaryFile(WebsiteDataPool::Instance().GetToPersistentBinaryFilePath(), false),
              CorvaFramework::LoadResult::Success());
    checkSite(storedSite);

    // A second load stands alone.
    ASSERT_TRUE(config.Load(Bytes(kDocument)));
    EXPECT_EQ(ServerListDataPool::Instance().Count(), 2);
    EXPECT_EQ(WebsiteDataPool::Instance().Count(), 1);
}

TEST_F(OemServerListConfigTest, ADocumentThatDoesNotReadIsDroppedAndTheTablesStay)
{
    OemServerListConfig& config = OemServerListConfig::Instance();
    ASSERT_TRUE(config.Load(Bytes(kDocument)));
    std::string deep = "<root>";
    for (int i = 0; i < 40; ++i)
    {
        deep += "<a>";
    }
    for (int i = 0; i < 40; ++i)
    {
        deep += "</a>";
    }
    deep += "</root>";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not well-formed", "<root><groups>"},
        {"a group id that is no number", "<root><groups><group id=\"x\" expand=\"true\" fcolor=\"FFFFFF\" "
                                         "hcolor=\"FFFFFF\"/></groups></root>"},
        {"a group without expand",
         "<root><groups><group id=\"5\" fcolor=\"FFFFFF\" hcolor=\"FFFFFF\"/></groups></root>"},
        {"a server without realareaid", "<root><groups><group id=\"5\" expand=\"true\" fcolor=\"FFFFFF\" "
                                        "hcolor=\"FFFFFF\"/></groups><serverlistv2><server groupid=\"5\"/>"
                                        "</serverlistv2></root>"},
        {"nested too deep", deep},
        {"too large", std::string(5 * 1024 * 1024, ' ')},
    };
    for (const auto& [what, text] : cases)
    {
        m_Log.Clear();
        CorvaFramework::ReceivedValueLine::ForgetAll();
        EXPECT_FALSE(config.Load(Bytes(text))) << what;
        EXPECT_EQ(m_Log.Errors().size(), 1u) << what;
        EXPECT_EQ(ServerListDataPool::Instance().Count(), 2) << what;
        EXPECT_EQ(config.miniclient(), "https://m1/;https://m2/") << what;
    }
}

} // namespace
