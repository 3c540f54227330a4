/*
 * Drives the escape key through the running framework and checks what the quit path asks of its
 * neighbours. One shared QuitPeers object stands in for three services, so its single list of
 * calls keeps their order across all of them. SetUp registers the module by name and installs the
 * peers; the module itself exists only once a case calls OnInitialization. A final case checks the
 * update module by itself, without the fixture.
 */
#include "framework/kernel/InputModule.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/UpdateModule.h"
#include "platform/engine/Input.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::Input;
using Platform::Engine::KeyCode;
using testing::ElementsAre;

// The channel SDK, the GUI windows and the script module, recording what the quit path asks of them.
struct QuitPeers : IChannelSDK, IGUIWindows, NoScriptModule
{
    int channelPlatform = 0;
    bool questionVisible = false;
    std::vector<std::string> calls;

    int ChannelPlatform() const override { return channelPlatform; }
    void RequestExit() override { calls.push_back("channel RequestExit"); }
    bool IsWndVisible(const std::string& name) const override
    {
        // Only this one window name can answer true; a query for another window gets false even
        // while the flag is set.
        return questionVisible && name == "MessageBoxUIOpposite";
    }
    void CloseWnd(const std::string& name) override { calls.push_back("close " + name); }
    void CallFunction(const std::string& name) override { calls.push_back("call " + name); }
    bool CallFunction(const std::string& name, const std::vector<std::string>& arguments) override
    {
        // Just the first argument is kept, which is enough to tell the quit question by its text;
        // an empty list is recorded as "()".
        calls.push_back("call " + name + "(" + (arguments.empty() ? "" : arguments.front()) + ")");
        return true;
    }
    void CallMessageCenterMain() override {}
};

class InputModuleTest : public EngineTest
{
protected:
    void SetUp() override
    {
        FrameworkFactory::RegisterModule<InputModule>("CorvaFramework.InputModule");
        // The cast picks the interface to install under. All three pointers share ownership of the
        // one recorder.
        AppServices::Install(std::static_pointer_cast<IChannelSDK>(peers));
        AppServices::Install(std::static_pointer_cast<IGUIWindows>(peers));
        AppServices::Install(std::static_pointer_cast<IScriptModule>(peers));
    }
    void TearDown() override
    {
        FrameworkFactory::UnregisterModule("CorvaFramework.InputModule");
        EngineTest::TearDown();
    }
    void PressBack()
    {
        // The order matters: the queued key goes through an engine step first, and the framework
        // update after it lets the module act on it.
        Input::QueueKeyDown(KeyCode::Escape);
        Step();
        Framework::Instance().Update();
    }

    CDebugCapture log;
    std::shared_ptr<QuitPeers> peers = std::make_shared<QuitPeers>();
};

TEST_F(InputModuleTest, TheAccessorAnswersOnlyWhileTheModuleIsCreated)
{
    EXPECT_EQ(Modules::Input(), nullptr) << "no framework yet";
    Framework::Instance().OnInitialization();
    ASSERT_NE(Modules::Input(), nullptr);
    EXPECT_EQ(Modules::Input()->Type(), ModuleType::InputModule);
    EXPECT_TRUE(log.Contains("InputModule OnInitialization"));
    Framework::Instance().Release();
    EXPECT_EQ(Modules::Input(), nullptr) << "released";
}

TEST_F(InputModuleTest, TheBackKeyAsksThenClosesTheQuitQuestion)
{
    Framework::Instance().OnInitialization();
    Step();
    Framework::Instance().Update();
    EXPECT_TRUE(peers->calls.empty()) << "no key, no question";
    PressBack();
    // Set by hand because the recorder opens no window. The second press then finds the question
    // on screen and closes it instead of asking again.
    peers->questionVisible = true;
    PressBack();
    EXPECT_THAT(peers->calls, ElementsAre("call GUIDriver.OnApplicationQuit(您确定退出吗？)",
                                          "close MessageBoxUIOpposite"));
}

TEST_F(InputModuleTest, WithAChannelPlatformTheSdkHandlesTheBackKey)
{
    peers->channelPlatform = 3;
    Framework::Instance().OnInitialization();
    PressBack();
    // An open question changes nothing here: both presses reach RequestExit, and nothing is asked
    // or closed.
    peers->questionVisible = true;
    PressBack();
    EXPECT_THAT(peers->calls, ElementsAre("channel RequestExit", "channel RequestExit"));
}

TEST(UpdateModuleTest, ReportsNoDifferencesAtOnce)
{
    std::vector<bool> answers;
    // The answer has to arrive before CheckDifferenceList returns, as the next line reads it
    // without a step in between.
    Modules::Update()->CheckDifferenceList([&](bool differs) { answers.push_back(differs); });
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_EQ(Modules::Update(), &UpdateModule::Instance());
    EXPECT_EQ(Modules::Update()->Mode(), UpdateModule::Pattern::Normal);
    UpdateModule::ResetInstanceForTests();
}

} // namespace
} // namespace CorvaTest
