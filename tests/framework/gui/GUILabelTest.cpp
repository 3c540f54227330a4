/*
 * Follows a text label from creation through the arrival of its font to its destruction. Creating
 * a label or changing its font name records a load, and the test then plays the loader by handing
 * a resource to OnResoure. Fonts given back are recorded by instance id, so the order of the
 * unload list shows when each hold ended. Tests that measure text deliver the font first, because
 * a label without one keeps the size it was created with.
 */
#include "framework/gui/GUILabel.h"
#include "tests/framework/gui/GUITextElementTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace CorvaFramework;
using Platform::Engine::Font;

namespace
{

class GUILabelTest : public CorvaTest::GUITextElementTest
{
protected:
    // The default 200 by 30 is what the size tests compare with to see which side was fitted.
    std::shared_ptr<GUILabel> Text(const std::string& key, const std::string& text, int32_t w = 200,
                                   int32_t h = 30, bool autoSize = false)
    {
        return GUILabel::CreateText(key, text, 0, 0, nullptr, w, h, kFontName, false, false, autoSize);
    }
    void GiveFont(GUILabel& label)
    {
        TextElementResource font;
        font.font = std::make_shared<Font>("Test");
        // This id is what the unload list shows once the label gives the font back.
        font.instanceId = 7;
        label.OnResoure(kFontKey, font);
    }
};

TEST_F(GUILabelTest, CreationLoadsTheFontAndWaitsForIt)
{
    const auto label = Text("name", "Hero");
    ASSERT_NE(label->Label(), nullptr);
    EXPECT_EQ(label->LabelType(), GUILabelType::Free);
    EXPECT_EQ(label->Alignment(), Platform::Engine::TextAnchor::MiddleLeft);
    EXPECT_FALSE(label->IsRaycastTarget());
    EXPECT_EQ(services.loads, std::vector<std::string>{kFontKey});
    // Asking for the font is not enough: the label counts as initialized only when the answer has
    // come.
    EXPECT_FALSE(label->IsInitialize());
    GiveFont(*label);
    EXPECT_TRUE(label->IsInitialize());
}

TEST_F(GUILabelTest, SpacesReachTheTextAsNoBreakSpaces)
{
    const auto label = Text("name", "a b  c");
    EXPECT_EQ(label->Label()->GetText(), "a\u00A0b\u00A0\u00A0c");
    // The label keeps the text as it was written; only the component sees the replacement.
    EXPECT_EQ(label->TextString(), "a b  c");
}

TEST_F(GUILabelTest, AutoSizeWaitsForTheFontAndThenFollowsTheWish)
{
    const auto label = Text("name", "Hello", 200, 30, true);
    // With an argument this is a request to fit, not the setter. The wish made at creation still
    // stands afterwards, and without a font the width stays at 200.
    label->AutoSize(false);
    EXPECT_EQ(label->Width(), 200);
    // The arrival of the font carries out the waiting fit, with no further call.
    GiveFont(*label);
    EXPECT_TRUE(label->AutoSize());
    EXPECT_NE(label->Width(), 200);

    // Turning it off keeps the fitted size.
    const int32_t fitted = label->Width();
    // This is the setter. From here on a new text no longer changes the width.
    label->SetAutoSize(false);
    label->TextString("A much longer text than before");
    EXPECT_EQ(label->Width(), fitted);
}

TEST_F(GUILabelTest, LabelTypesFitTheirSides)
{
    const auto constW = Text("w", "Hello world");
    GiveFont(*constW);
    constW->LabelType(GUILabelType::ConstW);
    constW->AutoSize(true);
    // The preferred size is cut to an integer and one is added, so the text has room: 57.3 would
    // give 58.
    EXPECT_EQ(constW->Width(), static_cast<int32_t>(constW->Label()->PreferredWidth()) + 1);
    EXPECT_EQ(constW->Height(), 30);

    const auto constH = Text("h", "Hello world");
    GiveFont(*constH);
    // The mirror case: ConstH fits the height and leaves the width alone, just as ConstW fits the
    // width and leaves the height.
    constH->LabelType(GUILabelType::ConstH);
    constH->AutoSize(true);
    EXPECT_EQ(constH->Width(), 200);
    EXPECT_EQ(constH->Height(), static_cast<int32_t>(constH->Label()->PreferredHeight()) + 1);

    // Free: the width from unbounded extents first, then the height at that width.
    const auto free = Text("f", "Hello world", 10, 500);
    GiveFont(*free);
    free->AutoSize(true);
    EXPECT_EQ(free->Width(), static_cast<int32_t>(free->Label()->PreferredWidth()) + 1);
    EXPECT_EQ(free->Height(), static_cast<int32_t>(free->Label()->PreferredHeight()) + 1);
    EXPECT_LT(free->Height(), 500);
}

TEST_F(GUILabelTest, BestFitOnTheComponentLeavesTheMember)
{
    const auto label = Text("name", "x");
    label->SetFontSizeBestFit();
    EXPECT_TRUE(label->Label()->ResizeTextForBestFit());
    // The call writes to the component only, so the label's own member does not report it.
    EXPECT_FALSE(label->IsBestFit());
}

TEST_F(GUILabelTest, TextMembersReachTheComponent)
{
    const auto label = Text("name", "x");
    label->Style(Platform::Engine::FontStyle::Bold);
    label->LineSpacing(1.5f);
    label->HorizontalOverflow(Platform::Engine::HorizontalWrapMode::Overflow);
    label->VerticalOverflow(Platform::Engine::VerticalWrapMode::Overflow);
    label->BestFitMaxSize(30);
    label->BestFitMinSize(8);
    label->IsAlignByGeometry(true);
    const Platform::Engine::Text* text = label->Label();
    EXPECT_EQ(text->GetFontStyle(), Platform::Engine::FontStyle::Bold);
    EXPECT_FLOAT_EQ(text->LineSpacing(), 1.5f);
    EXPECT_EQ(text->HorizontalOverflow(), Platform::Engine::HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->VerticalOverflow(), Platform::Engine::VerticalWrapMode::Overflow);
    EXPECT_EQ(text->ResizeTextMaxSize(), 30);
    EXPECT_EQ(text->ResizeTextMinSize(), 8);
    EXPECT_TRUE(text->AlignByGeometry());
}

TEST_F(GUILabelTest, LaterLabelsAreClonesOfTheTemplate)
{
    const auto first = Text("first", "a");
    const auto second = Text("second", "b");
    ASSERT_NE(second->Label(), nullptr);
    // A clone must bring its own text component; sharing the template's would make both labels
    // show the same text.
    EXPECT_NE(second->Label(), first->Label());
    EXPECT_EQ(second->MainGo()->Go()->Name(), "second");
    EXPECT_EQ(second->Label()->Alignment(), Platform::Engine::TextAnchor::MiddleLeft);
}

TEST_F(GUILabelTest, AHiddenLabelsTextIsDisabled)
{
    const auto label = Text("name", "x");
    GiveFont(*label);
    label->Visible(false);
    EXPECT_FALSE(label->Label()->Enabled());
    EXPECT_FALSE(label->GOActive());
    label->Visible(true);
    EXPECT_TRUE(label->Label()->Enabled());
}

TEST_F(GUILabelTest, AFontThatArrivesAfterTheNameChangedServesUntilTheNewOneAndIsThenGivenBack)
{
    // The font name is looked up in a table, and this row makes "other" resolve to the key 9002.
    CorvaTest::AddFontRows("other", 9002);
    const auto font = [](const char* name, int32_t id)
    {
        TextElementResource resource;
        resource.font = std::make_shared<Font>(name);
        resource.instanceId = id;
        return resource;
    };

    // The first name's font comes after the second name was written: the label shows it meanwhile.
    const auto label = Text("name", "x");
    label->FontName("other");
    // The parentheses keep the preprocessor from splitting the braced list at its comma.
    EXPECT_EQ(services.loads, (std::vector<std::string>{kFontKey, "9002"}));
    label->OnResoure(kFontKey, font("Test", 7));
    ASSERT_NE(label->Label()->GetFont(), nullptr);
    EXPECT_EQ(label->Label()->GetFont()->Name(), "Test");
    EXPECT_TRUE(label->IsInitialize());
    EXPECT_TRUE(services.unloads.empty());
    label->OnResoure("9002", font("Other", 8));
    EXPECT_EQ(label->Label()->GetFont()->Name(), "Other");
    EXPECT_EQ(services.unloads, std::vector<int32_t>{7}) << "the late font's hold goes back with the new one";

    // Once the current name's font is on the text, a late answer is given back at once.
    label->OnResoure(kFontKey, font("Test", 9));
    EXPECT_EQ(label->Label()->GetFont()->Name(), "Other");
    EXPECT_EQ(services.unloads, (std::vector<int32_t>{7, 9}));

    label->OnDestroy();
    // Three instances were delivered and three are given back, each once: 7 when replaced, 9 on
    // arrival, 8 on destruction.
    EXPECT_EQ(services.unloads, (std::vector<int32_t>{7, 9, 8}));
}

TEST_F(GUILabelTest, AnInstanceOfAnotherKindUnderTheFontKeyLeavesNoFont)
{
    const auto label = Text("name", "x");
    GiveFont(*label);
    TextElementResource picture;
    // No font is set, but the instance id still stands for a hold that has to be given back.
    picture.instanceId = 11;
    label->OnResoure(kFontKey, picture);
    EXPECT_EQ(label->Label()->GetFont(), nullptr);
    EXPECT_EQ(services.unloads, std::vector<int32_t>{7});
    // A key that names no resource is no font's answer.
    label->OnResoure("plain", picture);
    label->OnDestroy();
    // Id 11 appears once: for the answer under the font key, not for the one under "plain".
    EXPECT_EQ(services.unloads, (std::vector<int32_t>{7, 11}));
}

TEST_F(GUILabelTest, DestructionGivesTheFontBack)
{
    const auto label = Text("name", "x");
    GiveFont(*label);
    label->OnDestroy();
    EXPECT_EQ(services.unloads, std::vector<int32_t>{7});
    // The shared pointer keeps the label readable after OnDestroy, which has emptied its members.
    EXPECT_EQ(label->TextString(), "");
    EXPECT_EQ(label->FontName(), "");
}

} // namespace
