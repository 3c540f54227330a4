/*
 * Checks how texts are found by number and filled with arguments, and which script calls reach the
 * current script module. The text tests answer lookups from a small map and watch the error log;
 * the script tests compare the list of a recording module. Text lookup, script module and the
 * memory of lines already logged are all set through static calls, so the tests reset them around
 * their work to stay independent of one another.
 */
#include "framework/kernel/FrameworkText.h"
#include "framework/base/ClassState.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/FrameworkScriptAPI.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/MessageIds.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/kernel/FrameworkTextScriptRecorder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using namespace CorvaFramework;

class FrameworkTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lookup reads the fixture's own map through this, so TearDown has to take it out
        // before the fixture is destroyed.
        FrameworkText::SetLookup(
            [this](int32_t id) -> std::optional<std::string>
            {
                auto found = rows.find(id);
                return found == rows.end() ? std::nullopt : std::optional<std::string>(found->second);
            });
    }
    void TearDown() override { FrameworkText::SetLookup(nullptr); }

    // One well-formed row and two that cannot be filled: an unclosed brace, and index 1 where the
    // tests pass a single argument, which is index 0.
    std::map<int32_t, std::string> rows{
        {1000001, "连接失败 {0} 次"}, {1000002, "broken {0"}, {1000003, "{1}"}};
    CorvaTest::CDebugCapture log;
};

TEST_F(FrameworkTextTest, TextsByNumberWithArguments)
{
    // A number without a row is answered as its own digits, and arguments make no difference to
    // that.
    EXPECT_EQ(FrameworkText::String(1000006), "1000006");
    EXPECT_EQ(FrameworkText::String(1000006, 7), "1000006");
    // Without arguments the text is not formatted at all, so the placeholder stays in it.
    EXPECT_EQ(FrameworkText::String(1000001), "连接失败 {0} 次");
    EXPECT_EQ(FrameworkText::String(1000001, 7), "连接失败 7 次");
    EXPECT_EQ(FrameworkText::String(1000001, FrameworkText::Args{"three"}), "连接失败 three 次");
    // The result comes from the row for the number, not from the text passed first; the next call
    // shows the same for a number without a row.
    EXPECT_EQ(FrameworkTextLang::FString("连接失败", 1000001, {7}), "连接失败 7 次");
    EXPECT_EQ(FrameworkTextLang::FString("unused", 1000006), "1000006");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FrameworkTextTest, AMalformedTextIsLoggedAndAnsweredRaw)
{
    const struct
    {
        int32_t id;
        const char* answer;
    } cases[] = {{1000002, "broken {0"}, {1000003, "{1}"}}; // the second: an index past the arguments
    for (const auto& c : cases)
    {
        // Repeated lines are held back, so each case forgets earlier ones first; otherwise its
        // error could be missing because of an earlier test.
        ReceivedValueLine::ForgetAll();
        const size_t before = log.Errors().size();
        // The caller gets the row unchanged instead of an exception or an empty text.
        EXPECT_EQ(FrameworkText::String(c.id, 1), c.answer);
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), before + 1) << c.id;
        const std::string& error = errors.back();
        EXPECT_NE(error.find("FrameworkText " + std::to_string(c.id)), std::string::npos) << error;
    }
    ReceivedValueLine::ForgetAll();
}

// A malformed text asked for every frame gives one error line, not one a call.
TEST_F(FrameworkTextTest, AMalformedTextIsLoggedOnceForAFlood)
{
    ReceivedValueLine::ForgetAll();
    for (int frame = 0; frame < 20; ++frame)
    {
        // The raw text is answered on all 20 calls; only the log line is limited to one.
        EXPECT_EQ(FrameworkText::String(1000002, 1), "broken {0");
    }
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("FrameworkText 1000002"), std::string::npos) << errors[0];
    ReceivedValueLine::ForgetAll();
}

TEST(FrameworkScriptAPITest, OnlyDefinedIdsReachTheScriptModule)
{
    FrameworkScriptAPI::RegisterBaseMessage(1, "Login", "OnConnected"); // no script module yet: nothing
    CorvaTest::ScriptRecorder script;
    // 5 is not a defined id, so the call is dropped before the recorder sees it.
    FrameworkScriptAPI::RegisterBaseMessage(5, "Login", "OnFive");
    FrameworkScriptAPI::RegisterBaseMessage(static_cast<int32_t>(FM::Connected), "Login", "OnConnected");
    FrameworkScriptAPI::RegisterBaseMessage(static_cast<int32_t>(FM::Count), "Login", "OnCount");
    FrameworkScriptAPI::UnRegisterBaseMessage(static_cast<int32_t>(FM::Connected), "Login", "OnConnected");
    FrameworkScriptAPI::SendBaseMessage(static_cast<int32_t>(UM::TipsClosed), {1, "a"});
    // Dropped as well, as an undefined id in the range of the UM numbers.
    FrameworkScriptAPI::SendBaseMessage(1000005, FrameworkScriptAPI::Args{});
    FrameworkScriptAPI::SendBaseMessage(static_cast<int32_t>(FM::Connected), FrameworkScriptAPI::Args{}); // not a UM id
    FrameworkScriptAPI::SendBaseMessageToScript(static_cast<int32_t>(UM::None), "Tips", FrameworkScriptAPI::Args{});
    FrameworkScriptAPI::SendBaseMessageToMethod(static_cast<int32_t>(UM::OnCloseNpcDialogUI), "Npc", "Close",
                                                {2});
    // Nine calls were made with the recorder in place and six arrive. FM::Count and UM::None both
    // appear as 999999 and both pass, so the end markers count as defined ids.
    EXPECT_EQ(script.calls,
              (std::vector<std::string>{"Register 1 Login.OnConnected", "Register 999999 Login.OnCount",
                                        "UnRegister 1 Login.OnConnected", "Send 1000003 1 a",
                                        "SendToScript 999999 Tips", "SendToMethod 1000004 Npc.Close 2"}));
}

// The start-up's script calls and the script message API reach one and the same script module, however
// it was installed; without one, the start-up's calls find every function missing.
TEST(FrameworkScriptAPITest, TheStartUpAndTheMessageApiShareOneScriptModule)
{
    // Clears what earlier tests installed, so the checks below really start without a script
    // module.
    ClassState::ResetAll();
    EXPECT_EQ(IScriptModule::Current(), nullptr);
    EXPECT_FALSE(AppServices::Script().CallFunction("StartGame", {}));

    struct Recorder : CorvaTest::ScriptRecorder
    {
        // The base recorder does not list plain function calls, so the start-up's calls are added
        // here.
        void CallFunction(const std::string& name) override { calls.push_back("Call " + name); }
    };
    auto installed = std::make_shared<Recorder>();
    AppServices::Install(std::static_pointer_cast<IScriptModule>(installed));
    EXPECT_EQ(IScriptModule::Current(), installed.get());
    AppServices::Script().CallFunction("StartGame");
    FrameworkScriptAPI::SendBaseMessage(static_cast<int32_t>(UM::TipsClosed), {7});
    // One call came through the services and one through the message API; a single list holding
    // both shows that they reach the same object.
    EXPECT_EQ(installed->calls, (std::vector<std::string>{"Call StartGame", "Send 1000003 7"}));

    {
        // Its constructor takes over the lookup while the other module is still installed, and the
        // end of the block clears it again.
        Recorder looked; // sets the lookup itself
        AppServices::Script().CallFunction("Other");
        EXPECT_EQ(looked.calls, (std::vector<std::string>{"Call Other"}));
    }
    // Installing null takes the module out, although the test still holds its own pointer to it.
    AppServices::Install(std::shared_ptr<IScriptModule>());
    EXPECT_EQ(IScriptModule::Current(), nullptr);
    ClassState::ResetAll();
}

} // namespace
