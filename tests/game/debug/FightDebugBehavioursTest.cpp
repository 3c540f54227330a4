// The fight debug behaviours in a scene, in debug mode only: one mirrors the fight manager's playback
// queue each frame, the other draws the bout number and the count-down text over the screen centre.

#include <string>
#include <vector>

#include "framework/kernel/DebugMode.h"
#include "game/debug/FightTest.h"
#include "game/debug/ShowFightInfo.h"
#include "game/fight/ClientCmd.h"
#include "game/fight/FightDataManager.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Platform::Engine::GUI;
using Platform::Engine::GUIDrawCommand;
using Platform::Engine::TextAnchor;

// Puts each debug behaviour on a scene object, steps frames with debug mode first off and then on,
// and compares what it did. The fight watcher is checked through its public fields against the
// shared FightDataManager, the fight info through the label commands of the last immediate-mode
// pass. Queue and debug switch are global, so TearDown resets both for the tests that follow.
class FightDebugBehavioursTest : public CorvaTest::EngineTest
{
protected:
    void TearDown() override
    {
        FightDataManager::Instance().ClearActionControl();
        CorvaFramework::DebugMode::Set(false);
        CorvaTest::EngineTest::TearDown();
    }
    static std::vector<GUIDrawCommand> Labels()
    {
        std::vector<GUIDrawCommand> labels;
        for (const GUIDrawCommand& command : GUI::LastPass())
        {
            if (command.kind == GUIDrawCommand::Kind::Label)
            {
                labels.push_back(command);
            }
        }
        return labels;
    }
};

TEST_F(FightDebugBehavioursTest, TheFightWatcherMirrorsThePlaybackQueueInDebugModeOnly)
{
    auto* watcher = Platform::Engine::SceneObject::Create("FightTest")->AddComponent<FightTest>();
    FightDataManager::Instance().AddClientCmd(ActionsControl::Create<ClientCmdStart>());
    FightDataManager::Instance().AddClientCmd(ActionsControl::Create<ClientCmdEnd>());
    // Both commands are already queued here, so the zero comes from debug mode being off and not
    // from an empty queue.
    Step();
    EXPECT_EQ(watcher->lastValue1, 0) << "outside debug mode it does nothing";
    EXPECT_TRUE(watcher->m_ActionCtrls.empty());

    CorvaFramework::DebugMode::Set(true);
    Step();
    const auto& queue = FightDataManager::Instance().ActionCtrls();
    ASSERT_EQ(watcher->m_ActionCtrls.size(), 2u);
    // Compared by address: the watcher holds the queue's own objects in the queue's order, not
    // copies.
    EXPECT_EQ(watcher->m_ActionCtrls[0], queue[0].get());
    EXPECT_EQ(watcher->m_ActionCtrls[1], queue[1].get());
    EXPECT_EQ(watcher->lastValue1, 2);
    // The mirror must follow a shrinking queue too: one frame after the clear, count and list are
    // both back to nothing.
    FightDataManager::Instance().ClearActionControl();
    Step();
    EXPECT_EQ(watcher->lastValue1, 0);
    EXPECT_TRUE(watcher->m_ActionCtrls.empty());
}

TEST_F(FightDebugBehavioursTest, TheFightInfoDrawsTheBoutAndTheCountDownAtTheScreenCentreInDebugModeOnly)
{
    // The odd width shows the rounding: 801 / 2 is 400.5, and the label is expected at 400. An
    // even width could not tell whole pixels from fractions.
    Platform::Engine::Screen::SetResolution(801, 600);
    auto* info = Platform::Engine::SceneObject::Create("ShowFightInfo")->AddComponent<ShowFightInfo>();
    info->TurnCount = 3;
    info->CountDown = "12";
    Step();
    EXPECT_TRUE(Labels().empty()) << "outside debug mode it draws nothing";
    // The styles are filled in although nothing was drawn, so they do not depend on debug mode.
    EXPECT_EQ(info->TurnCountStyle().fontSize, 24);
    EXPECT_EQ(info->TurnCountStyle().alignment, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(info->TurnCountStyle().textColor.r, 1.0f);
    EXPECT_FLOAT_EQ(info->CountdownStyle().textColor.g, 0.01f);
    EXPECT_FLOAT_EQ(info->CountdownStyle().textColor.a, 0.9f);

    CorvaFramework::DebugMode::Set(true);
    Step();
    std::vector<GUIDrawCommand> labels = Labels();
    // The order matters below: the bout number is drawn first, the count-down text second.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "第3回合");
    EXPECT_FLOAT_EQ(labels[0].position.x, 400.0f) << "half the width in whole pixels";
    EXPECT_FLOAT_EQ(labels[0].position.y, 30.0f);
    EXPECT_FLOAT_EQ(labels[0].position.width, 20.0f);
    EXPECT_EQ(labels[0].fontSize, 24);
    EXPECT_FLOAT_EQ(labels[0].textColor.b, 1.0f);
    EXPECT_EQ(labels[1].text, "12");
    EXPECT_FLOAT_EQ(labels[1].position.y, 60.0f);
    EXPECT_EQ(labels[1].fontSize, 30);
    EXPECT_EQ(labels[1].alignment, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(labels[1].textColor.r, 0.9f);

    // The switch takes away only the count-down; the bout number stays as the one label left.
    info->IsShowCountDown = false;
    Step();
    labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "第3回合");
}

} // namespace
