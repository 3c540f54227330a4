/*
 * Drives an input field through simulated typing, pointer presses, submit and cancel, and checks
 * the entered text, the label that shows it, the placeholder and the focus. The fixture builds a
 * small canvas and records the texts of the change and end-of-edit events in two lists, so a test
 * can tell which event came and with what text. Input is queued first and takes effect in the next
 * step.
 */
#include "platform/engine/InputField.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Font.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::UiDriver;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace CorvaTest
{
namespace
{

// Canvas
//   Field (100, 100) 200 x 40: an image and the input field
//     Text         the entered text
//     Placeholder  shown while empty
class InputFieldTest : public EngineTest
{
protected:
    InputFieldTest()
    {
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->onValueChanged.Add([this](const std::string& text) { changes.push_back(text); });
        field->onEndEdit.Add([this](const std::string& text) { ends.push_back(text); });
    }

    // Members are initialised in the order they are declared and before the constructor body. Each
    // line here uses objects made above it, so the order must stay.
    SceneObject* canvas = NewCanvas();
    SceneObject* object = Element("Field", canvas, {100, 100}, {200, 40});
    Image* background = object->AddComponent<Image>();
    InputField* field = object->AddComponent<InputField>();
    Text* label = Element("Text", object, {0, 0}, {200, 40})->AddComponent<Text>();
    Text* placeholder = Element("Placeholder", object, {0, 0}, {200, 40})->AddComponent<Text>();
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TypedTextGoesIntoTheFocusedFieldAndALineBreakEndsASingleLine)
{
    EXPECT_TRUE(placeholder->Enabled());
    UiDriver::Type("Canvas/Field", "hi");
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "hi");
    EXPECT_EQ(label->GetText(), "hi");
    EXPECT_FALSE(placeholder->Enabled());
    // Two characters typed together raise one change event, not two.
    EXPECT_THAT(changes, ElementsAre("hi"));
    EXPECT_EQ(field->CaretPosition(), 2);

    // Backspace takes whole characters, a line break ends the editing.
    Input::QueueText("\xE4\xB8\xAD\b\b!\n");
    // The first three bytes are one UTF-8 character. The first backspace removes it, the second
    // removes the "i" of "hi", and "!" then gives "h!".
    Step();
    EXPECT_EQ(field->GetText(), "h!");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("h!"));

    // Not focused: typing does nothing until it is activated again.
    Input::QueueText("x");
    Step();
    EXPECT_EQ(field->GetText(), "h!");
    // Submit names no target, yet it reaches the field although the focus was lost.
    UiDriver::Submit();
    EXPECT_TRUE(field->IsFocused());
}

TEST_F(InputFieldTest, CancelRestoresTheTextAndAPressElsewhereEndsTheEditing)
{
    field->SetText("old");
    UiDriver::Type("Canvas/Field", " new");
    EXPECT_EQ(field->GetText(), "old new");
    UiDriver::Cancel();
    // Cancel goes back to the text from when the editing began, and the end event still comes,
    // with the restored text.
    EXPECT_EQ(field->GetText(), "old");
    EXPECT_THAT(ends, ElementsAre("old"));

    UiDriver::Type("Canvas/Field", "!");
    // Far outside the field, which is 200 x 40 at (100, 100).
    EventSystem::Current().QueuePointerDown({700, 700});
    EventSystem::Current().QueuePointerUp({700, 700});
    Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("old", "old!"));

    field->SetInteractable(false);
    UiDriver::Type("Canvas/Field", "?");
    EXPECT_EQ(field->GetText(), "old!");
}

TEST_F(InputFieldTest, TheLimitCountsUtf16UnitsAndNeverSplitsACharacter)
{
    const struct
    {
        int limit;
        const char* expected;
    } cases[] = {
        {0, "ab\xF0\x9F\x98\x80"
            "c"},
        {3, "ab"},
        {4, "ab\xF0\x9F\x98\x80"},
        {1, "a"},
    };
    for (const auto& c : cases)
    {
        // Lifts the limit of the previous case, which would otherwise cut the text set next. The
        // new limit is then applied to text already in the field.
        field->SetCharacterLimit(0);
        // The emoji takes two UTF-16 units, so the text has five. A limit of 3 would keep half of
        // it, so it is dropped whole and "ab" remains; 4 keeps it, and 0 means no limit. The
        // literal is split because "c" would otherwise be read as part of the hex escape.
        field->SetText("ab\xF0\x9F\x98\x80"
                       "c");
        field->SetCharacterLimit(c.limit);
        EXPECT_EQ(field->GetText(), c.expected) << c.limit;
    }
}

TEST_F(InputFieldTest, APasswordIsShownAsStarsAndMaskedInTheDump)
{
    field->SetContentType(InputField::ContentType::Password);
    label->SetFont(std::make_shared<Font>("Arial"));
    UiDriver::Type("Canvas/Field", "s3cr\xC3\xA9t");
    EXPECT_EQ(field->GetText(), "s3cr\xC3\xA9t");
    // Seven bytes but six characters, so six stars. The dump shows eight, so it does not give away
    // the length.
    EXPECT_EQ(label->GetText(), "******");
    const std::string dump = UiDriver::Dump();
    EXPECT_THAT(dump, HasSubstr("text=\"********\""));
    EXPECT_THAT(dump, Not(HasSubstr("s3cr")));
}

} // namespace
} // namespace CorvaTest
