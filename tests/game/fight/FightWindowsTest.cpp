// Which road each fight window takes: the begin notice has the window layer open the fight windows on top
// itself, and the end asks the window driver to close the count-down.

#include "tests/game/fight/FightSessionTestSupport.h"

#include "framework/gui/GUIPanel.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/message/OnMessage.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::GM;
using CorvaGame::NOTIFY;

// Drives one fight from its begin to its end and watches which window messages go over the bus.
// The set-up creates three named panels and registers one handler for the ids of showing, opening
// and closing a window; the handler notes each message as its id and first argument. The test
// compares the whole list, so a message too many, one missing or one out of order fails it, and it
// reads the panels' depths to see which stands on top.
class FightWindowsTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void RegisterManagers() override { CorvaFramework::InstallGUIServices(); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        for (const char* name : {"FightUI", "TimeDownUI", "BagUI"})
        {
            windows.push_back(CorvaFramework::GUIPanel::CreateWnd(
                name, name, 0, 0, CorvaFramework::eCanvasGroup::Normal, true, 0, 0));
        }
        for (const int32_t id : {static_cast<int32_t>(GM::ShowWnd), static_cast<int32_t>(NOTIFY::OpenWnd),
                                 static_cast<int32_t>(NOTIFY::CloseWnd)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &FightWindowsTest::Heard));
        }
        // Runs a frame and then drops what was heard, so that messages from the set-up cannot get
        // into the lists the test compares.
        Step();
        heard.clear();
    }
    void TearDown() override
    {
        windows.clear();
        FightSessionFixture::TearDown();
    }
    void Heard(const CorvaFramework::BaseMessage& message)
    {
        heard.push_back(std::to_string(message.ID()) + " " + message.Get<std::string>(0));
    }
    static std::string Line(GM id, const std::string& name)
    {
        return std::to_string(static_cast<int32_t>(id)) + " " + name;
    }
    static std::string Line(NOTIFY id, const std::string& name)
    {
        return std::to_string(static_cast<int32_t>(id)) + " " + name;
    }

    std::vector<std::shared_ptr<CorvaFramework::GUIPanel>> windows;
    std::vector<std::string> heard;
};

TEST_F(FightWindowsTest, TheFightWindowsOpenOnTopByTheWindowLayerAndTheEndAsksTheDriverToCloseTheCountDown)
{
    // The bag shows above where the fight windows stand.
    windows[2]->Depth(windows[0]->Depth() + 5);
    // The bag's depth is kept from before the fight and checked to lie above the fight window;
    // otherwise that window could pass the later comparison without having been raised.
    const int32_t bagDepth = windows[2]->Depth();
    ASSERT_GT(bagDepth, windows[0]->Depth());

    ASSERT_TRUE(Begin(1));
    Step();
    EXPECT_EQ(heard,
              (std::vector<std::string>{Line(GM::ShowWnd, "FightUI"), Line(GM::ShowWnd, "TimeDownUI")}))
        << "the driver is not asked to open them";
    EXPECT_GT(windows[0]->Depth(), bagDepth);
    EXPECT_GT(windows[1]->Depth(), windows[0]->Depth())
        << "the count-down opens after, above the fight window";

    // The list starts afresh here, so the end is judged by its own messages alone.
    heard.clear();
    auto end = NetworkProtocol::FightEndNtf::Create();
    end->result = 1;
    ASSERT_TRUE(Receive(*end, [] { return !Session().IsFighting(); }));
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{Line(NOTIFY::CloseWnd, "TimeDownUI")}));
}

} // namespace
