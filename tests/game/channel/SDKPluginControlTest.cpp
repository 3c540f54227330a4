// The plugin base: the channel row's parameter list, the agent id from the OEM server list, and the
// registry plugins are made from by class name.

#include "game/channel/SDKPluginControl.h"

#include "tables/engine/TableRegistry.h"
#include "tables/members/OEMServerList.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/IntegerTextCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::SDKPluginControl;

// Shows what the base parsed.
class Plugin final : public SDKPluginControl
{
public:
    // Asking for the agent id here lets a test load the server list first, call this, and then
    // read the result from AgentId().
    void InitializationPlugin() override { GetAgentId(); }
    void OnApplicationQuit() override {}
    std::optional<std::string> GetUserName() override { return std::nullopt; }

    const std::string& Code() const { return m_ProductCode; }
    const std::string& Platform() const { return m_PlatformName; }
    const std::string& Share() const { return m_ShareParas; }
};

// A fresh plugin parses each row, so a field the row does not name must still hold its starting
// value, 0 or an empty text.
TEST(SDKPluginControl, ParametersAreKeyAndValuePairsAfterTheClassName)
{
    struct Case
    {
        std::vector<std::string> paras;
        std::string code;
        int64_t key;
        int64_t callbackKey;
        std::string platform;
    };
    // In the first row the class name is skipped, ProductCode takes abc, ProductKey takes 42, and
    // platform has no value left to take. A number text that cannot be read leaves 0: "forty" is
    // no number, and 9223372036854775808 is one past the largest signed 64-bit value. The empty
    // list checks that SetParams does not need even the class name.
    const Case cases[] = {
        // A key standing last changes nothing.
        {{"CorvaGame.SYSSDKPlugin", "ProductCode", "abc", "ProductKey", "42", "platform"}, "abc", 42, 0, ""},
        {{"X", "ProductKey", "forty", "Callback_Key", "-7"}, "", 0, -7, ""},
        // A value is never taken as a key; the later of two values stays.
        {{"X", "ProductCode", "platform", "platform", "p1", "platform", "p2"}, "platform", 0, 0, "p2"},
        // Keys compare exactly.
        {{"X", "productcode", "abc", "Platform", "p"}, "", 0, 0, ""},
        {{"X", "ProductKey", "9223372036854775808"}, "", 0, 0, ""},
        {{}, "", 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        Plugin plugin;
        plugin.SetParams(c.paras);
        EXPECT_EQ(plugin.Code(), c.code);
        EXPECT_EQ(plugin.ProductKey(), c.key);
        EXPECT_EQ(plugin.CallbackKey(), c.callbackKey);
        EXPECT_EQ(plugin.Platform(), c.platform);
        // The public getter must give the same text as the parsed field.
        EXPECT_EQ(plugin.GetPlatformName(), c.platform);
    }
}

// "ProductKey" and "Callback_Key" are read as the runtime reads a 64-bit integer.
TEST(SDKPluginControl, LongParametersTakeTheRuntimesIntegerForms)
{
    // Each text is tried twice in one parameter list, as it stands and with a minus in front, so
    // both keys are checked against the same integer rules.
    for (const IntegerTextCase& c : IntegerTextCases())
    {
        Plugin plugin;
        plugin.SetParams({"X", "ProductKey", c.text, "Callback_Key", "-" + c.text});
        EXPECT_EQ(plugin.ProductKey(), c.read ? c.value : 0) << '"' << c.text << '"';
        // A minus before a signed number; "-+5" and "- 12" are no numbers.
        const bool negativeRead = c.read && c.text.front() != '+' && c.text.front() != ' ' && c.text.front() != '\t';
        // c.read is tested before front() is called, so a text that is not read is never indexed.
        // For the text 5 the two keys become 5 and -5; for +5 they become 5 and 0.
        EXPECT_EQ(plugin.CallbackKey(), negativeRead ? -c.value : 0) << "\"-" << c.text << '"';
    }
}

// An operator list whose config element holds `config`.
std::string OemDocument(const std::string& config)
{
    // Only the config element varies. The remaining entries refer to one another: server 101 names
    // group 1 and address a.
    return R"(<?xml version="1.0" encoding="GB2312"?>
<root>
  <config>)" +
           config + R"(</config>
  <groups><group id="1" expand="True" fcolor="ff0000" hcolor="ff000080">North</group></groups>
  <ips><ip id="a">10.0.0.1:9000</ip></ips>
  <serverlistv2><server id="101" groupid="1" ip="a">text</server></serverlistv2>
</root>)";
}

TEST(SDKPluginControl, TheAgentIdIsTheOemListsOrZero)
{
    // The tables are registered before the list's pool is used to read a document.
    CorvaTables::RegisterTables();
    CorvaTables::RegisterLauncherTables();
    auto& oem = OEMServerListDataPool::Instance();
    // The pool is one shared instance, so a list loaded earlier has to go before the case without
    // a list means anything.
    oem.Clear();
    Plugin without;
    without.InitializationPlugin();
    EXPECT_EQ(without.AgentId(), "0");

    // A list that failed to load would also end in "0", so the load is asserted first. The 7 under
    // groupid must not be taken for an agent id.
    ASSERT_EQ(oem.FromDocument(OemDocument("<groupid>7</groupid>")), CorvaFramework::LoadResult::Success());
    Plugin noAgent;
    noAgent.InitializationPlugin();
    EXPECT_EQ(noAgent.AgentId(), "0");

    // This document is read into the same pool without a Clear, and a new plugin must then see its
    // agent id.
    ASSERT_EQ(oem.FromDocument(OemDocument("<agentid>12</agentid>")), CorvaFramework::LoadResult::Success());
    Plugin agent;
    agent.InitializationPlugin();
    EXPECT_EQ(agent.AgentId(), "12");
    oem.Clear();
}

TEST(SDKPluginRegistry, OnlyRegisteredClassesAndListedScriptsAreMade)
{
    // A registry of its own keeps these test classes out of the shared instance.
    CorvaGame::SDKPluginRegistry registry;
    registry.Register("CorvaGame.TestPlugin", [] { return std::make_unique<Plugin>(); });
    EXPECT_NE(registry.Create("CorvaGame.TestPlugin"), nullptr);
    EXPECT_EQ(registry.Create("CorvaGame.Unknown"), nullptr);
    EXPECT_EQ(registry.Create("TestPlugin"), nullptr) << "the full name is the key";
    // Before the script functions are registered, both script calls must answer plainly: not
    // listed, and no plugin.
    EXPECT_FALSE(registry.HasScript("Sdk.lua"));
    EXPECT_EQ(registry.CreateScriptPlugin("Sdk.lua"), nullptr);

    // The first function tells whether a script is listed, the second makes its plugin.
    registry.RegisterScriptPlugin([](const std::string& name) { return name == "Sdk.lua"; },
                                  [](const std::string&) { return std::make_unique<Plugin>(); });
    EXPECT_TRUE(registry.HasScript("Sdk.lua"));
    EXPECT_FALSE(registry.HasScript("Other.lua"));
    EXPECT_NE(registry.CreateScriptPlugin("Sdk.lua"), nullptr);
}

TEST(SDKPluginType, NamesAreTheClassNames)
{
    EXPECT_EQ(CorvaGame::SDKPluginTypeName(CorvaGame::SDKPluginType::AggregatorSDKPlugin),
              "AggregatorSDKPlugin");
    EXPECT_EQ(CorvaGame::SDKPluginTypeName(CorvaGame::SDKPluginType::DualAnalyticsSdkPlugin),
              "DualAnalyticsSdkPlugin");
    // Count stands after the last kind and is no plugin itself, so its name is empty.
    EXPECT_EQ(CorvaGame::SDKPluginTypeName(CorvaGame::SDKPluginType::Count), "");
}

} // namespace
} // namespace CorvaTest
