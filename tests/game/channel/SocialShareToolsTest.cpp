// The share tools: a share goes to the share SDK (a link without a picture is dropped), and the SDK's
// answer shows the success, not-installed or failure bubble through the game's notification, failures
// also logged.

#include "game/channel/SocialShareTools.h"

#include "framework/app/KernelModules.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/ShareSdk.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::SharePlatform;
using Platform::Sdk::SdkCallLog;
using Platform::Sdk::ShareSdk;
using Lines = std::vector<std::string>;

// SetUp starts the real framework, listens for bubbles and creates the tools. A test then shares
// through the tools, and ShareSdk::Answer plays the SDK's reply. Requests are checked as text
// lines of SdkCallLog, bubbles through Bubbles() and log entries through Failures(). SdkCallLog
// and ShareSdk are static, so both are emptied before and after each test.
class SocialShareToolsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::Framework::Instance().OnInitialization();
        bool started = false;
        // OnCreate is awaited and so needs a coroutine; RunUntil drives the engine until the flag
        // is set, and the message module is asked for only after that.
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [&started]() -> Platform::Routine
            {
                co_await CorvaFramework::Framework::Instance().OnCreate();
                started = true;
            });
        ASSERT_TRUE(RunUntil([&] { return started; }, 20));
        ASSERT_NE(CorvaFramework::Modules::Message(), nullptr);
        // Listening starts before the tools exist, so no bubble can be missed; only the message's
        // first argument, its text, is kept.
        CorvaFramework::Modules::Message()->Register(
            CorvaGame::NOTIFY::ShowMessageBubble,
            CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& m)
                                      { bubbles.push_back(m.Get<std::string>(0)); }));
        SdkCallLog::Clear();
        ShareSdk::Reset();
        tools = std::make_shared<CorvaGame::SocialShareTools>();
        tools->OnInit("paras");
    }

    void TearDown() override
    {
        SdkCallLog::Clear();
        ShareSdk::Reset();
        CorvaFramework::Framework::Instance().Release();
        CorvaTest::UnregisterKernelModules();
        EngineTest::TearDown();
    }

    // The bubbles shown once the bus has delivered.
    Lines Bubbles()
    {
        // The bus delivers on a later frame, not inside the SDK's answer, so frames must pass
        // before reading.
        Step(2);
        Lines shown;
        // The swap empties the member, so each call returns only the bubbles since the previous
        // one.
        shown.swap(bubbles);
        return shown;
    }

    static std::vector<std::string> Failures(const CDebugCapture& log)
    {
        std::vector<std::string> failures;
        for (const std::string& text : log.Texts())
        {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (text.rfind("分享失败:", 0) == 0)
            {
                failures.push_back(text);
            }
        }
        return failures;
    }

    // Shared ownership lets a test drop the tools while a share still waits for its answer.
    std::shared_ptr<CorvaGame::SocialShareTools> tools;
    Lines bubbles;
};

TEST_F(SocialShareToolsTest, EachStatusShowsItsBubbleAndFailuresAreLogged)
{
    struct Case
    {
        SharePlatform platform;
        int32_t status;
        std::string bubble;
        bool logged;
    };
    // 200 is success, 2008 is not installed and names the platform, and other codes such as 500 or
    // 0 give the plain failure. Platform 99 has no name, so its number stands in the bubble.
    const Case cases[] = {
        {SharePlatform::QZONE, 200, "分享成功!", false},
        {SharePlatform::QZONE, 2008, "应用未安装:QZONE", true},
        {SharePlatform::WEIXIN, 2008, "应用未安装:WEIXIN", true},
        {static_cast<SharePlatform>(99), 2008, "应用未安装:99", true},
        {SharePlatform::SINA, 500, "分享失败!", true},
        {SharePlatform::SINA, 0, "分享失败!", true},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the failures of earlier cases out of the count.
        CDebugCapture log;
        tools->ShareWithImgNoBoard(c.platform, "text", "shots/a.png", "title", "https://x/y");
        EXPECT_EQ(SdkCallLog::Lines(),
                  Lines{"Share.DirectShare(" + std::to_string(static_cast<int32_t>(c.platform)) +
                        ",text,shots/a.png,title,https://x/y)"});
        // The comparison above is exact, so a line left here would fail the next case.
        SdkCallLog::Clear();
        ASSERT_TRUE(ShareSdk::Answer(static_cast<int32_t>(c.platform), c.status, "why"));
        EXPECT_EQ(Bubbles(), Lines{c.bubble}) << c.status;
        // The SDK's reason "why" goes to the log only; the bubble never carries it. A platform
        // that is not installed counts as a logged failure too.
        EXPECT_EQ(Failures(log), c.logged ? Lines{"分享失败:why"} : Lines{}) << c.status;
    }
}

TEST_F(SocialShareToolsTest, ALinkWithoutAPictureIsSharedWithoutTheLink)
{
    // Only the link is blanked when the picture is empty; text, title and the order of the
    // platforms stay, giving [2 0].
    tools->ShareWithImgAndBoard({SharePlatform::WEIXIN, SharePlatform::QQ}, "t", "", "title", "https://x/y");
    tools->ShareWithImgAndBoard({SharePlatform::SMS}, "t", "shots/b.png", "title", "https://x/y");
    tools->ShareWithImgNoBoard(SharePlatform::QQ, "t", "", "title", "https://x/y");
    tools->ShareWithImgNoBoard(SharePlatform::QQ, "t", "", "title", "");
    EXPECT_EQ(SdkCallLog::Lines(),
              (Lines{"Share.OpenShareBoard([2 0],t,,title,)",
                     "Share.OpenShareBoard([6],t,shots/b.png,title,https://x/y)",
                     "Share.DirectShare(0,t,,title,)", "Share.DirectShare(0,t,,title,)"}));
    // The board answers with the platform the player chose.
    ASSERT_TRUE(ShareSdk::Answer(2, 2008, "missing"));
    // The name comes from the answer's platform 2, although the last request was for QQ, which is
    // 0.
    EXPECT_EQ(Bubbles(), Lines{"应用未安装:WEIXIN"});
}

TEST_F(SocialShareToolsTest, AnAnswerAfterTheToolsAreGoneIsDropped)
{
    tools->ShareWithImgNoBoard(SharePlatform::QQ, "t", "shots/a.png", "", "");
    tools.reset();
    // The share is still waiting in the SDK, so the answer is accepted, but status 200 shows no
    // success bubble.
    EXPECT_TRUE(ShareSdk::Answer(0, 200, ""));
    EXPECT_EQ(Bubbles(), Lines{});
    EXPECT_FALSE(ShareSdk::Answer(0, 200, "")) << "nothing waits";
}

// No fixture is needed, since the name is found without the engine. Count has a name as well,
// while -1 and 35 fall back to their digits.
TEST(SharePlatformName, MembersByNameOthersByNumber)
{
    EXPECT_EQ(CorvaGame::SharePlatformName(SharePlatform::QQ), "QQ");
    EXPECT_EQ(CorvaGame::SharePlatformName(SharePlatform::FACEBOOK_MESSAGER), "FACEBOOK_MESSAGER");
    EXPECT_EQ(CorvaGame::SharePlatformName(SharePlatform::DINGTALK), "DINGTALK");
    EXPECT_EQ(CorvaGame::SharePlatformName(SharePlatform::Count), "Count");
    EXPECT_EQ(CorvaGame::SharePlatformName(static_cast<SharePlatform>(-1)), "-1");
    EXPECT_EQ(CorvaGame::SharePlatformName(static_cast<SharePlatform>(35)), "35");
}

} // namespace
} // namespace CorvaTest
