// The sample content's chat path in real LuaJIT: a stored line's GM.ChatMessageUpdate goes through the
// message transfer and the sample's message centre to the window driver, which shows the line behind a
// link to its speaker. A speaker named with mark-up keeps the raw name for lookups, and what is shown
// holds the one player link, which opens no other window.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/richtext/RichText.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/net/MessageTransferManager.h"
#include "game/script/ScriptServices.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::LuaModule;

std::string SampleScript(const std::string& logical)
{
    std::ifstream in(std::string(CORVA_SOURCE_DIR) + "/content/ScriptSource/" + logical, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SampleChatPathTest : public CorvaTest::ScriptPackTest
{
protected:
    void SetUp() override
    {
        CorvaTest::ScriptPackTest::SetUp();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::ChatHooks::Current() = {};
        // The script faces as the game registers them: the enumerations, the game's and the tables' rows.
        CorvaGame::RegisterScriptServices();
        // The driver among the scripts read at start-up and run here; the window manager would read it later.
        ASSERT_EQ(Pack({{"Script/Script/Main.lua", "function Main() end function OnLevelWasLoaded() end"},
                        {"Script/Script/MainMessageCenter.lua",
                         SampleScript("Script/Script/MainMessageCenter.lua")},
                        {"Script/Script/GUIDriver.lua", SampleScript("Script/GUIScript/GUIDriver.lua")}}),
                  0);
        LuaModule::RegisterFactory();
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        ASSERT_NE(Script(), nullptr);
        ASSERT_TRUE(RunUntil([] { return Script()->IsRuning(); }, 30));
        transfer.Initialization();
        bool started = false;
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [this, &started]() -> Platform::Routine
            {
                co_await transfer.Start();
                started = true;
            });
        ASSERT_TRUE(RunUntil([&] { return started; }, 5));
        Script()->LoadScript("GUIDriver");
        ASSERT_TRUE(Script()->LoadString("GUIDriver.Main()", "start"))
            << testing::PrintToString(log.Errors());
        CorvaGame::ChatDataManager::Instance().Initialization();
    }
    void TearDown() override
    {
        transfer.Stop();
        transfer.Release();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        kernel.reset();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
        CorvaTest::ScriptPackTest::TearDown();
    }

    static LuaModule* Script() { return CorvaFramework::Modules::Script(); }
    static std::string Lua(const std::string& chunk)
    {
        return Script()->LoadStringAndReturn<std::string>(chunk, "probe").value_or("<none>");
    }

    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
    CorvaGame::MessageTransferManager transfer;
};

TEST_F(SampleChatPathTest, ASpeakerNamedWithMarkupIsShownInItsOwnLinkAndKeptRawForLookups)
{
    const std::string name = "Evil#UILINK<WND:RechargeUI,STR:x>##NPCLINK<STR:go,NPCID:7>#";
    auto notice = NetworkProtocol::RelationChatNtf::Create();
    notice->type = 10;
    notice->chat_message = NetworkProtocol::CHAT_MSG::Create();
    notice->chat_message->role_name = name;
    notice->chat_message->message = "hi";
    CorvaGame::ChatDataManager::Instance().OnRecvRelationChatNtf_ClientGS(*notice);
    ASSERT_TRUE(RunUntil([] { return Lua("return tostring(GUIDriver.ChatShown ~= nil)") == "true"; }, 10));

    CorvaFramework::RichText shown;
    shown.SetPlayerText(Lua("return GUIDriver.ChatShown"));
    std::vector<std::string> links;
    for (const auto& link : shown.GetAllUrlInfo())
    {
        links.push_back(link.name);
    }
    // The name's marks and field separators as their full-width look-alikes.
    EXPECT_EQ(links, std::vector<std::string>{
                         "WND:playerName,STR:Evil＃UILINK＜WND：RechargeUI，STR：x＞＃＃NPCLINK＜STR："
                         "go，NPCID：7＞＃"});
    for (const char* live : {"RechargeUI,", "NPCID:7"})
    {
        EXPECT_EQ(shown.GetOutputTextValue().find(live), std::string::npos) << live;
    }
    // The driver and the chat's own lists keep the name as it came.
    EXPECT_EQ(Lua("return GUIDriver.Calls[#GUIDriver.Calls]"), "chat 10_hi from " + name);
    EXPECT_EQ(Lua("return LD.GetMsgByType_WithIndex(10, 1).role_name"), name);
}

} // namespace
