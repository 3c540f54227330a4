/*
 * Tests an input field with a length limit, along with the helpers that measure and cut its text.
 * The helpers are checked first on plain strings, counting in display units and not in bytes. The
 * field tests then enter text by script or by typing and compare the element's text with that of
 * the engine component, since a cut has to reach both. The rest covers readiness after font
 * delivery, password masking, and sprite names derived by a transition.
 */
#include "framework/gui/controls/GUIInputField.h"
#include "framework/gui/controls/GUIInputLength.h"
#include "framework/text/Utf16.h"
#include "platform/engine/Font.h"
#include "platform/engine/RectTransform.h"
#include "platform/runtime/FormatException.h"
#include "platform/testkit/UiDriver.h"
#include "tests/framework/gui/GUITextElementTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace CorvaFramework;
using Platform::Testkit::UiDriver;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace CorvaTest
{
namespace
{

// Four Chinese characters, 2 length units each.
const std::string kHan = "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C";
// U+1F600: one code point, a surrogate pair of two units above 127.
const std::string kFace = "\xF0\x9F\x98\x80";

TEST(GUIInputLengthTest, CutsKeepWholeCodePointsAndNeverSplitASurrogatePair)
{
    struct Case
    {
        std::string text;
        std::size_t limit;
        bool equally;
        std::string expected;
    };
    // Characters up to 127 are 1 unit wide and others 2 per UTF-16 unit, so a Chinese character
    // takes 2 and the face 4. "Equally" makes each UTF-16 unit 2 wide. A character that does not
    // fit whole is dropped: "a" and the face need 1 + 4 = 5, so limit 4 leaves "a". A Chinese
    // character is three bytes here, which makes `substr(0, 9)` three of them.
    const Case cases[] = {
        {"abcdefg", 6, false, "abcdef"},
        {kHan, 6, false, kHan.substr(0, 9)},
        {"abc" + kHan.substr(0, 3) + "d", 5, false, "abc" + kHan.substr(0, 3)},
        {"abc" + kHan.substr(0, 3) + "d", 6, false, "abc" + kHan.substr(0, 3) + "d"},
        {"abcdef", 6, false, "abcdef"},
        {"abcdef", 0, false, ""},
        {"a" + kFace + "b", 4, false, "a"},
        {"a" + kFace + "b", 5, false, "a" + kFace},
        {"abcdef", 5, true, "ab"},
        {kHan, 5, true, kHan.substr(0, 6)},
        {kFace + "x", 4, true, kFace},
        {kFace + "x", 3, true, ""},
        {"x" + kFace, 4, true, "x"},
        // A literal "?" is 2 wide in the cut, as in the scripts' display-width cut.
        {"??????", 4, false, "??"},
        {"a?b", 3, false, "a?"},
        {"a?b", 2, false, "a"},
        {"??", 3, true, "?"},
    };
    for (const Case& c : cases)
    {
        const std::string cut = c.equally
                                    ? GUIInputLength::GetStringCharLengthEquallyByLength(c.text, c.limit)
                                    : GUIInputLength::GetStringByLength(c.text, c.limit);
        EXPECT_EQ(cut, c.expected) << c.text << " / " << c.limit << (c.equally ? " equally" : "");
    }
    EXPECT_EQ(GUIInputLength::GetStringLength(kFace, false), 4u);
    // Two letters of 1 and four Chinese characters of 2 make 10. Counted equally, the two letters
    // alone make 4.
    EXPECT_EQ(GUIInputLength::GetStringLength("ab" + kHan, false), 10u);
    EXPECT_EQ(GUIInputLength::GetStringLength("ab", true), 4u);
}

TEST(GUIInputLengthTest, IllFormedTextIsCountedAndCutIntoValidText)
{
    // A three-byte character that lacks its last byte, then "c", then a byte that UTF-8 does not
    // allow. The literal is split because "c" is a hex digit and would otherwise be read as part
    // of the escape before it.
    const std::string broken = "ab\xE4\xBD"
                               "c\xFF";
    EXPECT_NO_THROW(GUIInputLength::GetStringLength(broken, false));
    const std::string cut = GUIInputLength::GetStringByLength(broken, 4);
    EXPECT_TRUE(Utf16::IsValidUtf8(cut));
    // The broken sequence becomes one replacement character, 2 units wide. With "ab" that fills
    // the limit of 4, so "c" is cut.
    EXPECT_EQ(cut, "ab\xEF\xBF\xBD");
}

// Counts the length-limit events the element dispatches to its handler.
class CountingInputField : public GUIInputField
{
public:
    int limitEvents = 0;
    // Counts and then passes the event on with the base's own result, so the field under test
    // behaves as it would without the counter.
    bool OnInputStrLengthLimit(const Boxed& value) override
    {
        ++limitEvents;
        return GUIInputField::OnInputStrLengthLimit(value);
    }
};

class GUIInputFieldTest : public GUITextElementTest
{
protected:
    static constexpr const char* kFont = "system";


    // "Canvas/Account" 200 by 40, its font delivered.
    std::shared_ptr<CountingInputField>
    MakeField(GUIInputField::InputType inputType = GUIInputField::InputType::Standard,
              GUIInputField::ContentType contentType = GUIInputField::ContentType::Standard)
    {
        auto field = Make<CountingInputField>("Account", nullptr, false, 0, 0, 200, 40);
        field->NormalSprite("");
        field->FontName(kFont);
        field->InputFieldType(inputType);
        field->InputContentType(contentType);
        // The field is created without a parent and moved under the canvas here, which gives it
        // the path "Canvas/Account" that the driver looks up.
        field->MainGo()->Go()->SetParent(canvas);
        TextElementResource font;
        font.font = std::make_shared<Platform::Engine::Font>("Test");
        font.instanceId = 7;
        // Delivering the font by hand takes the place of the load that the field waits for.
        field->OnResoure(kFontKey, font);
        return field;
    }
};

TEST_F(GUIInputFieldTest, CreationBuildsTheTextsWaitsForTheFontAndLeavesThePlaceholderMemberUnset)
{
    auto field = GUIInputField::CreateInputField(
        "Name", "", "Your name", 0, 0, nullptr, GUIInputField::eTransition::None, kFont, 200, 40, 5, 3,
        GUIInputField::InputType::Standard, GUIInputField::ContentType::Standard, false);
    ASSERT_NE(field->InputField(), nullptr);
    ASSERT_NE(field->TextUI(), nullptr);
    ASSERT_NE(field->PlaceholderUI(), nullptr);
    EXPECT_EQ(field->InputField()->TextComponent(), field->TextUI());
    EXPECT_EQ(field->TextComponent()->Go()->Name(), "Text");
    EXPECT_EQ(field->Placeholder()->Go()->Name(), "PlaceholderText");
    EXPECT_EQ(field->PlaceholderUI()->GetText(), "Your name");
    EXPECT_FALSE(field->PlaceholderText().has_value());
    // The margins 5 and 3 are taken off on both sides: -2 * 5 = -10 and -2 * 3 = -6.
    EXPECT_EQ(field->TextComponent()->Go()->GetRectTransform()->SizeDelta(),
              (Platform::Engine::Vector2{-10, -6}));
    EXPECT_EQ(field->InputLength(), -1);
    EXPECT_FALSE(field->IsInitialize());
    // The font is the one load requested, so its arrival alone makes the field ready.
    EXPECT_THAT(services.loads, ElementsAre(kFontKey));

    TextElementResource font;
    font.font = std::make_shared<Platform::Engine::Font>("Test");
    font.instanceId = 3;
    field->OnResoure(kFontKey, font);
    EXPECT_TRUE(field->IsInitialize());
    EXPECT_EQ(field->PlaceholderUI()->GetFont(), font.font);

    field->PlaceholderText("Another");
    EXPECT_EQ(field->PlaceholderUI()->GetText(), "Another");
    field->Destroy();
    // The font is given back by the instance id it was delivered with, and just once, although two
    // texts use it.
    EXPECT_THAT(services.unloads, ElementsAre(3));
}

TEST_F(GUIInputFieldTest, AnOverLongEntryIsCutPushedBackAndReportedEachTime)
{
    auto field = MakeField();
    field->InputLength(6);
    // Six units at a limit of 6 still fit, so no event is raised. The seventh letter in the next
    // entry is what triggers the cut.
    field->SetInputText("abcdef");
    EXPECT_EQ(field->limitEvents, 0);
    EXPECT_EQ(field->Text(), "abcdef");

    field->SetInputText("abcdefg");
    EXPECT_EQ(field->limitEvents, 1);
    EXPECT_EQ(field->Text(), "abcdef");
    EXPECT_EQ(field->InputField()->GetText(), "abcdef");

    // 0 is a real limit and not "no limit". Both entries are cut to nothing and each is reported,
    // which brings the count from 1 to 3.
    field->InputLength(0);
    field->SetInputText("x");
    field->SetInputText("y");
    EXPECT_EQ(field->limitEvents, 3);
    EXPECT_EQ(field->Text(), "");

    field->InputLength(5);
    field->IsCharLengthEqually(true);
    // Counted equally, "abc" is 6 units against a limit of 5, and two letters with 4 units are
    // what fits.
    field->SetInputText("abc");
    EXPECT_EQ(field->Text(), "ab");

    // Six question marks are 6 units, over a limit of 4, and the cut counts each 2 wide.
    field->IsCharLengthEqually(false);
    field->InputLength(4);
    field->SetInputText("??????");
    EXPECT_EQ(field->Text(), "??");
    EXPECT_EQ(field->InputField()->GetText(), "??");
    field->SetInputText("a??");
    EXPECT_EQ(field->Text(), "a??") << "3 units are within the limit, so nothing is cut";
}

TEST_F(GUIInputFieldTest, TypedTextPassesTheLimitAndAClickHidesThePlaceholder)
{
    auto field = MakeField();
    field->InputLength(4);
    EXPECT_TRUE(field->PlaceholderUI()->Enabled());
    UiDriver::Type("Canvas/Account", "ab" + kFace);
    EXPECT_FALSE(field->PlaceholderUI()->Enabled());
    // The face needs 4 units and "ab" has used 2 of the 4, so the whole character is dropped and
    // not half of its pair.
    EXPECT_EQ(field->Text(), "ab");
    EXPECT_EQ(field->InputField()->GetText(), "ab");
    // A lower bound, because the number of change events that typing raises is not what this test
    // is about.
    EXPECT_GE(field->limitEvents, 1);

    field->UnSelect();
    EXPECT_EQ(field->Text(), "ab");
}

TEST_F(GUIInputFieldTest, APasswordEntryReachesScriptsAsAFixedMaskAndIsNeverDumpedOrLogged)
{
    // Either setting alone makes the field a password field, so each is paired with a standard
    // value for the other.
    for (const auto& [inputType, contentType] :
         {std::pair{GUIInputField::InputType::Password, GUIInputField::ContentType::Standard},
          std::pair{GUIInputField::InputType::Standard, GUIInputField::ContentType::Password}})
    {
        auto field = MakeField(inputType, contentType);
        EXPECT_EQ(field->GetInputText(), "");
        UiDriver::Type("Canvas/Account", "hunter2long");
        EXPECT_EQ(field->Text(), "hunter2long");
        // The mask is six characters for the eleven typed here and for the single "x" below, so
        // its length tells nothing about the entry. An empty field reads as empty, without a mask.
        EXPECT_EQ(field->GetInputText(), "******");
        field->SetInputText("x");
        EXPECT_EQ(field->GetInputText(), "******");
        EXPECT_THAT(UiDriver::Dump(), Not(HasSubstr("hunter")));
        EXPECT_FALSE(logs.Contains("hunter"));
        // The next round puts a field at the same path, so this one has to be gone before the
        // driver looks it up.
        field->Destroy();
    }
    auto plain = MakeField();
    plain->SetInputText("visible");
    EXPECT_EQ(plain->GetInputText(), "visible");
}

TEST_F(GUIInputFieldTest, SpriteSwapDerivesTheStateSpritesAndAnyOtherTransitionClearsThem)
{
    auto field = MakeField();
    field->NormalSprite("1800100");
    field->Transition(GUIInputField::eTransition::SpriteSwap);
    EXPECT_EQ(field->HighlightSprite(), "");
    // Pressed and disabled add 2 and 3 to the number in the normal name: 1800100 gives 1800102 and
    // 1800103. The highlight name stays empty.
    EXPECT_EQ(field->PressSprite(), "1800102");
    EXPECT_EQ(field->DisableSprite(), "1800103");
    field->Transition(GUIInputField::eTransition::ColorTint);
    EXPECT_EQ(field->PressSprite(), "");
    EXPECT_EQ(field->DisableSprite(), "");

    field->NormalSprite("frame");
    // "frame" is not a number, so no names can be derived from it. The transition has been stored
    // in the element and the component by then, and the exception does not undo it.
    EXPECT_THROW(field->Transition(GUIInputField::eTransition::SpriteSwap),
                 Platform::Runtime::FormatException);
    EXPECT_EQ(field->Transition(), GUIInputField::eTransition::SpriteSwap);
    EXPECT_EQ(field->InputField()->GetTransition(), GUIInputField::eTransition::SpriteSwap);
}

} // namespace
} // namespace CorvaTest
