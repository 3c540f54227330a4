/*
 * Steps frames and compares the draw commands of the last pass with two fixed buttons, then queues
 * a click on each and checks that the same two are drawn afterwards.
 */
#include "framework/gui/UIPressureTest.h"

#include "framework/base/ClassState.h"
#include "platform/engine/ImmediateGUI.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::UIPressureTest;
using Platform::Engine::GUI;
using Platform::Engine::GUIDrawCommand;
using Platform::Engine::Rect;

class UIPressureTestTest : public CorvaTest::EngineTest
{
protected:
    // Reset on both sides of a test, so that neither class state from earlier tests nor the
    // instance made here is carried over.
    UIPressureTestTest() { CorvaFramework::ClassState::ResetAll(); }
    ~UIPressureTestTest() override { CorvaFramework::ClassState::ResetAll(); }
};

TEST_F(UIPressureTestTest, DrawsTwoButtonsThatDoNothing)
{
    ASSERT_NE(UIPressureTest::Instance(), nullptr);
    EXPECT_EQ(UIPressureTest::Instance(), UIPressureTest::Instance());
    const auto expectButtons = []
    {
        // The size is asserted first, since the lines below index the first two commands.
        const auto& pass = GUI::LastPass();
        ASSERT_EQ(pass.size(), 2u);
        EXPECT_EQ(pass[0].kind, GUIDrawCommand::Kind::Button);
        EXPECT_EQ(pass[0].text, "Add");
        EXPECT_EQ(pass[0].position, Rect(0, 0, 300, 150));
        EXPECT_EQ(pass[1].kind, GUIDrawCommand::Kind::Button);
        EXPECT_EQ(pass[1].text, "Remove");
        EXPECT_EQ(pass[1].position, Rect(400, 0, 300, 150));
    };
    Step();
    expectButtons();

    for (const char* label : {"Add", "Remove"})
    {
        GUI::QueueButtonClick(label);
        Step();
        EXPECT_TRUE(GUI::ButtonClickTaken()) << label;
        // The pass compared is the one after the click's own frame, where a reaction to the click
        // would show.
        Step();
        expectButtons();
    }
}

} // namespace
