// The progress panel's bar, mark and text as drawn on a 1280 x 720 screen.

#include <memory>
#include <string>
#include <vector>

#include "game/launcher/LauncherPanel.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Platform::Engine::GUI;
using Platform::Engine::GUIDrawCommand;
using Platform::Engine::Texture2D;
using Platform::Engine::TextureFormat;

// The name is what Drawn() later reports for the picture, and the size feeds the expected layout
// numbers. No pixels are filled in, since no test looks at them.
std::shared_ptr<Texture2D> Picture(const std::string& name, int width, int height)
{
    auto picture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, false);
    picture->SetName(name);
    return picture;
}

class LauncherPanelTest : public CorvaTest::EngineTest
{
protected:
    LauncherPanelTest()
    {
        // The scene object holds the component, so the tests never delete this pointer. The panel
        // stays closed here, which lets a test change pictures or values before its own Open().
        panel = Platform::Engine::SceneObject::Create("Panel")->AddComponent<LauncherPanel>();
        panel->TexBack = Picture("back", 64, 64);
        panel->TexProcessBack = Picture("empty", 100, 20);
        panel->TexProcess = Picture("full", 100, 20);
        panel->TexMark = Picture("mark", 30, 40);
    }
    // Lists the last pass in drawing order, so a comparison checks what covers what as well as
    // what is drawn. The "label:" prefix keeps a text apart from a picture of the same name.
    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> names;
        for (const GUIDrawCommand& command : GUI::LastPass())
        {
            names.push_back(command.kind == GUIDrawCommand::Kind::Label ? "label:" + command.text
                                                                        : command.textureName);
        }
        return names;
    }

    LauncherPanel* panel = nullptr;
};

TEST_F(LauncherPanelTest, HalfwayBarWithItsMark)
{
    panel->Process = 0.5f;
    panel->Open();
    Step();
    // The background comes first, then the three parts of the empty bar, the filled left cap and
    // middle, and the mark on top. No Text is set, so no label is expected.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"back", "empty", "empty", "empty", "full", "full", "mark"}));
    EXPECT_FLOAT_EQ(panel->ProcessRectMS.x, 55.0f);
    // The middle spans 1280 - 2 * 55 = 1170 pixels between the caps, and half of that is 585.
    EXPECT_FLOAT_EQ(panel->ProcessRectMS.width, 585.0f);
    EXPECT_FLOAT_EQ(panel->ProcessRectMS.y, 660.0f);
    EXPECT_FLOAT_EQ(panel->ProcessBackRectRS.x, 1225.0f);
    // The mark overlaps the head of the filled middle by 90 % of its width.
    EXPECT_FLOAT_EQ(panel->MarkRect.x, 55.0f + 585.0f - 27.0f);
    // The middle's picture part in texture coordinates, origin at the bottom left.
    const GUIDrawCommand& middle = GUI::LastPass()[5];
    EXPECT_FLOAT_EQ(middle.texCoords.x, 0.15f);
    EXPECT_FLOAT_EQ(middle.texCoords.y, 0.0f);
    EXPECT_FLOAT_EQ(middle.texCoords.width, 0.7f);
    EXPECT_FLOAT_EQ(middle.texCoords.height, 1.0f);
}

TEST_F(LauncherPanelTest, FullBarDrawsItsRightCapAndAnAlmostEmptyOneNoMark)
{
    struct Case
    {
        float process;
        std::vector<std::string> drawn;
    };
    // Values outside 0 to 1 are included on purpose: 1.5 draws like a full bar with its right cap,
    // while -1 still draws the left cap and a middle of zero width. At 0.005 the middle is 1170 *
    // 0.005 = 5.85 pixels wide and has no mark.
    const Case cases[] = {
        {1.5f, {"back", "empty", "empty", "empty", "full", "full", "full", "mark"}},
        {0.005f, {"back", "empty", "empty", "empty", "full", "full"}},
        {-1.0f, {"back", "empty", "empty", "empty", "full", "full"}},
    };
    // Opened once only: each Step() must pick up the new Process by itself.
    panel->Open();
    for (const Case& c : cases)
    {
        panel->Process = c.process;
        Step();
        EXPECT_EQ(Drawn(), c.drawn) << c.process;
    }
    // Belongs to the last case, -1, so the order of the cases matters here.
    EXPECT_FLOAT_EQ(panel->ProcessRectMS.width, 0.0f);
}

// Without a mark picture the text line's top is 98 pixels above the bottom; the text is drawn in its
// colour at size 24, and the colour goes back to white.
TEST_F(LauncherPanelTest, TextLineAndClosing)
{
    // Must come before Open(), because TextRect is checked before any frame is stepped.
    panel->TexMark.reset();
    panel->Text = "Checking";
    panel->Open();
    EXPECT_FLOAT_EQ(panel->TextRect.y, 720.0f - 98.0f);
    EXPECT_FLOAT_EQ(panel->TextRect.x, 540.0f);
    Step();
    // The text is drawn last, over the bar. The reference points into the last pass, so it is read
    // before the next Step().
    const GUIDrawCommand& label = GUI::LastPass().back();
    EXPECT_EQ(label.text, "Checking");
    EXPECT_EQ(label.fontSize, 24);
    EXPECT_FLOAT_EQ(label.color.b, 0.68f);
    EXPECT_FLOAT_EQ(GUI::GetColor().b, 1.0f);

    panel->Clear();
    Step();
    EXPECT_TRUE(GUI::LastPass().empty());
    EXPECT_EQ(panel->Text, "");
    EXPECT_EQ(panel->TexBack, nullptr);
}

} // namespace
