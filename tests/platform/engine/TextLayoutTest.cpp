#include "platform/engine/Font.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextGenerator.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// Settings carry the address of this font, so it sits at namespace scope and outlives the tests
// that point to it.
const Font kFont("Test");

// Extents of zero mean no bound, so by default nothing wraps or is cut off. The pivot {0, 0} puts
// the origin at the rectangle's lower left corner, from which the alignment cases count.
TextGenerationSettings Settings(int size, Vector2 extents = {0, 0})
{
    TextGenerationSettings settings;
    settings.font = &kFont;
    settings.fontSize = size;
    settings.generationExtents = extents;
    settings.pivot = {0, 0};
    return settings;
}

// Collects the first UTF-16 unit of each line, so that one comparison covers all breaks: {0, 4}
// means two lines, the second starting at unit 4.
std::vector<int> LineStarts(const TextGenerator& generator)
{
    std::vector<int> starts;
    for (const UILineInfo& line : generator.Lines())
    {
        starts.push_back(line.startCharIdx);
    }
    return starts;
}

// Tags keep their slots even when rich text hides them: "<b>a</b>" is 8 units either way and gives
// 4 * 8 + 4 = 36 vertices. Character indices therefore stay in step with the source text, and an
// empty text still gives 4 vertices.
TEST(TextLayoutTest, EveryUtf16UnitGivesFourVerticesTagsIncludedPlusFourForTheText)
{
    const struct
    {
        const char* text;
        bool rich;
        int units;
    } cases[] = {
        {"", true, 0},
        {"abc", true, 3},
        {"<b>a</b>", true, 8},
        {"<b>a</b>", false, 8},
        {"\xE4\xB8\xAD\xE6\x96\x87", true, 2}, // two CJK characters
        {"\xF0\x9F\x98\x80", true, 2},         // one emoji: a surrogate pair
        {"a\nb", true, 3},
        {"\xFF\xFE", true, 2}, // malformed bytes: one replacement character each
    };
    for (const auto& c : cases)
    {
        TextGenerator generator;
        TextGenerationSettings settings = Settings(20);
        settings.richText = c.rich;
        ASSERT_TRUE(generator.Populate(c.text, settings));
        EXPECT_EQ(generator.CharacterCount(), c.units) << c.text;
        EXPECT_EQ(generator.VertexCount(), 4 * c.units + 4) << c.text;
    }
    // Without a font Populate reports failure and there are no vertices, not even the four of an
    // empty text; measuring gives 0.
    TextGenerator generator;
    TextGenerationSettings noFont = Settings(20);
    noFont.font = nullptr;
    EXPECT_FALSE(generator.Populate("abc", noFont));
    EXPECT_EQ(generator.VertexCount(), 0);
    EXPECT_EQ(generator.GetPreferredWidth("abc", noFont), 0.0f);
}

// Widths at size 20: a known tag adds nothing, so "<b>ab</b>" is 20 wide, but 9 * 10 = 90 once
// rich text is off. An unknown tag or an unreadable value is laid out as plain letters, as in
// "<size=abc>a" with 11 * 10 = 110. With several lines the widest one counts.
TEST(TextLayoutTest, GlyphMetricsAreFixedAndTagsTakeNoRoom)
{
    // The no-break space literal is split in two because a hex escape takes in every hex digit
    // after it, and the letter b is one.
    const struct
    {
        const char* text;
        bool rich;
        float width;
    } cases[] = {
        {"abc", true, 30},
        {"a\xC2\xA0"
         "b",
         true, 30}, // a no-break space is as wide as a letter
        {"\xE4\xB8\xAD\xE6\x96\x87", true, 40},
        {"<b>ab</b>", true, 20},
        {"<b>ab</b>", false, 90},
        {"<color=#ff0000>a</color>", true, 10},
        {"<size=40>a</size>b", true, 30},
        {"<x>a", true, 40}, // no tag the layout knows
        {"<size=abc>a", true, 110},
        {"ab\ncdef", true, 40},
    };
    for (const auto& c : cases)
    {
        TextGenerator generator;
        TextGenerationSettings settings = Settings(20);
        settings.richText = c.rich;
        EXPECT_EQ(generator.GetPreferredWidth(c.text, settings), c.width) << c.text;
    }
    TextGenerator generator;
    TextGenerationSettings spaced = Settings(20);
    // Spacing stretches each line's height except the last one's: two lines of 20 give 20 * 1.5 +
    // 20 = 50, and a line of 40 above one of 20 gives 40 * 1.5 + 20 = 80.
    spaced.lineSpacing = 1.5f;
    EXPECT_EQ(generator.GetPreferredHeight("a", spaced), 20.0f);
    EXPECT_EQ(generator.GetPreferredHeight("a\nb", spaced), 50.0f);
    EXPECT_EQ(generator.GetPreferredHeight("a\n", spaced), 50.0f) << "a trailing line break opens a line";
    EXPECT_EQ(generator.GetPreferredHeight("", spaced), 0.0f);
    EXPECT_EQ(generator.GetPreferredHeight("<size=40>a</size>\nb", spaced), 80.0f)
        << "the tallest size sets the line";
}

// A quad's advance is its size times its width, 24 * 1.5 = 36, and all of it sits on the unit of
// the '<'. The other units of the tag get width 0, so summing the units of a line does not count
// the quad twice.
TEST(TextLayoutTest, AQuadTakesTheRoomOfItsSizeOnItsFirstUnit)
{
    const struct
    {
        const char* text;
        float width;      // preferred width
        float quadWidth;  // advance of the tag's first unit
        float quadHeight; // its height
        float lineHeight;
    } cases[] = {
        {"<quad size=24 width=1.5 height=1/>", 36, 36, 24, 24},
        {"a<quad size=30 width=1 height=1/>b", 50, 30, 30, 30},
        {"<quad width=2/>", 40, 40, 20, 20},                  // the text's size when none is given
        {"<quad size=10 width=1 height=1/>", 10, 10, 10, 20}, // the line keeps the text's height
        {"<quad size=-4 width=1/>", 0, 0, 0, 20},             // not a number the layout reads: no room
        {"<quad size=1e9 width=1/>", 0, 0, 0, 20},
        {"<quad size=99999999 width=1/>", 0, 0, 0, 20}, // absurdly large: no room
    };
    for (const auto& c : cases)
    {
        TextGenerator generator;
        ASSERT_TRUE(generator.Populate(c.text, Settings(20)));
        EXPECT_EQ(generator.VertexCount(), 4 * generator.CharacterCount() + 4) << c.text;
        // A byte offset serves as a unit index here only because these texts are plain ASCII.
        const std::size_t first = std::string_view(c.text).find('<');
        EXPECT_EQ(generator.Characters()[first].charWidth, c.quadWidth) << c.text;
        EXPECT_EQ(generator.Characters()[first].quadHeight, c.quadHeight) << c.text;
        for (std::size_t i = first + 1; i < static_cast<std::size_t>(generator.CharacterCount()); ++i)
        {
            // The tag ends at '>', and what follows is ordinary text with a width of its own, such
            // as the b in the second case.
            if (c.text[i - 1] == '>')
            {
                break;
            }
            EXPECT_EQ(generator.Characters()[i].charWidth, 0.0f) << c.text << " unit " << i;
        }
        EXPECT_EQ(generator.Lines()[0].height, c.lineHeight) << c.text;
        EXPECT_EQ(generator.GetPreferredWidth(c.text, Settings(20)), c.width) << c.text;
    }
    // Without rich text the tag is plain text.
    TextGenerator generator;
    TextGenerationSettings plain = Settings(20);
    plain.richText = false;
    // 15 characters of 10 each.
    EXPECT_EQ(generator.GetPreferredWidth("<quad width=2/>", plain), 150.0f);
    // A quad wraps like a character that does not fit.
    generator.Populate("aaaa<quad size=20 width=2/>", Settings(20, {60, 0}));
    // Four letters take 40 and the quad 20 * 2 = 40; 80 does not fit in 60, so the quad opens the
    // second line at unit 4.
    EXPECT_EQ(LineStarts(generator), (std::vector<int>{0, 4}));
}

// A break goes after the last space that fits, so "aaa bbb" in 50 restarts at unit 4. A word with
// no such place is cut where the room ends: five letters of 10 fill 50. Wide characters may part
// anywhere, two of 20 to a line of 50.
TEST(TextLayoutTest, WrapsAfterSpacesAroundWideCharactersAndInsideLongWords)
{
    const struct
    {
        const char* text;
        float width;
        std::vector<int> starts;
    } cases[] = {
        {"aaa bbb", 50, {0, 4}},
        {"aaaaaaa", 50, {0, 5}},
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 50, {0, 2}},
        {"aa\xC2\xA0"
         "bb",
         30,
         {0, 3}}, // a no-break space is no place to break
        {"aa bb", 1000, {0}},
        {"a\nb c", 25, {0, 2, 4}},
        {"ab \xE4\xB8\xAD", 40, {0, 3}},
    };
    for (const auto& c : cases)
    {
        TextGenerator generator;
        generator.Populate(c.text, Settings(20, {c.width, 0}));
        EXPECT_EQ(LineStarts(generator), c.starts) << c.text;
    }
    TextGenerator generator;
    TextGenerationSettings overflow = Settings(20, {50, 0});
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    generator.Populate("aaa bbb", overflow);
    EXPECT_EQ(generator.LineCount(), 1);
    // The space a line wrapped after is not part of its width.
    generator.Populate("aaa bbb", Settings(20, {50, 0}));
    EXPECT_EQ(generator.Lines()[0].width, 30.0f);
}

// Truncation hides lines but does not remove them: in a height of 45 two lines of 20 fit and a
// third would need 60, so LineCount stays 3 while the visible characters and the extents stop
// after the second line.
TEST(TextLayoutTest, TruncationDropsLinesThatDoNotFitAndBestFitTakesTheLargestSizeThatFits)
{
    TextGenerator generator;
    generator.Populate("a\nb\nc", Settings(20, {100, 45}));
    EXPECT_EQ(generator.LineCount(), 3);
    EXPECT_EQ(generator.CharacterCountVisible(), 4) << "the third line starts at unit 4";
    EXPECT_EQ(generator.RectExtents().height, 40.0f);
    TextGenerationSettings overflow = Settings(20, {100, 45});
    overflow.verticalOverflow = VerticalWrapMode::Overflow;
    generator.Populate("a\nb\nc", overflow);
    EXPECT_EQ(generator.CharacterCountVisible(), 5);

    TextGenerationSettings fit = Settings(14, {40, 50});
    fit.resizeTextForBestFit = true;
    fit.resizeTextMinSize = 10;
    fit.resizeTextMaxSize = 40;
    // Size 25: three letters of 12.5 a line, two lines of 25; size 26 needs 52.
    generator.Populate("aaaa", fit);
    EXPECT_EQ(generator.FontSizeUsedForBestFit(), 25);
    // Nothing fits: the smallest size.
    generator.Populate("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", fit);
    // At size 10 the rectangle holds five lines of eight letters, 40 in all; a longer text still
    // does not go below resizeTextMinSize.
    EXPECT_EQ(generator.FontSizeUsedForBestFit(), 10);
    // Unbounded extents leave the size alone.
    fit.generationExtents = {0, 0};
    generator.Populate("aaaa", fit);
    EXPECT_EQ(generator.FontSizeUsedForBestFit(), 14);
}

// The cursor's y is the top of the line, measured upwards. "ab" is a block of 20 by 20 in 100 by
// 40, so centring gives x = (100 - 20) / 2 = 40 and y = 40 - (40 - 20) / 2 = 30.
TEST(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle)
{
    const struct
    {
        TextAnchor anchor;
        Vector2 cursor;
    } cases[] = {
        {TextAnchor::UpperLeft, {0, 40}},
        {TextAnchor::MiddleCenter, {40, 30}},
        {TextAnchor::LowerRight, {80, 20}},
    };
    for (const auto& c : cases)
    {
        TextGenerator generator;
        TextGenerationSettings settings = Settings(20, {100, 40});
        settings.textAnchor = c.anchor;
        generator.Populate("ab", settings);
        const UICharInfo first = generator.Characters()[0];
        EXPECT_EQ(first.cursorPos.x, c.cursor.x) << static_cast<int>(c.anchor);
        EXPECT_EQ(first.cursorPos.y, c.cursor.y) << static_cast<int>(c.anchor);
        EXPECT_EQ(generator.Characters()[1].cursorPos.x, c.cursor.x + 10);
    }
    // Around a centred pivot the rectangle starts at minus half its size.
    TextGenerator generator;
    TextGenerationSettings centred = Settings(20, {100, 40});
    centred.pivot = {0.5f, 0.5f};
    generator.Populate("ab", centred);
    EXPECT_EQ(generator.Characters()[0].cursorPos.x, -50.0f);
    EXPECT_EQ(generator.Characters()[0].cursorPos.y, 20.0f);
}

class TextComponentTest : public EngineTest
{
protected:
    SceneObject* canvas = NewCanvas();
    // Must stay declared after canvas, since members are initialised in declaration order and this
    // one uses it. The width of 50 is what makes "aaa bbb" wrap.
    Text* text = Element("Label", canvas, {0, 0}, {50, 100})->AddComponent<Text>();
};

TEST_F(TextComponentTest, IsLaidOutAgainInTheLayoutStageAfterAChange)
{
    text->SetFont(std::make_shared<Font>("Arial"));
    text->SetFontSize(20);
    text->SetText("aaa bbb");
    EXPECT_EQ(text->CachedTextGenerator().VertexCount(), 0) << "not before the layout stage";
    Step();
    // Seven units give 4 * 7 + 4 = 32 vertices, and 70 wide text needs two lines in 50.
    EXPECT_EQ(text->CachedTextGenerator().VertexCount(), 32);
    EXPECT_EQ(text->CachedTextGenerator().LineCount(), 2);
    EXPECT_FALSE(text->IsDirty());

    // A wider rectangle lays it out again without a change of the text.
    text->GetRectTransform().SetSizeDelta({200, 100});
    Step();
    EXPECT_EQ(text->CachedTextGenerator().LineCount(), 1);

    // An inactive text waits until it is shown again.
    text->GetSceneObject().SetActive(false);
    text->SetText("a");
    Step();
    // Still the vertices of the old text: a reader of the generator sees stale results as long as
    // the object is inactive.
    EXPECT_EQ(text->CachedTextGenerator().VertexCount(), 32);
    text->GetSceneObject().SetActive(true);
    Step();
    EXPECT_EQ(text->CachedTextGenerator().VertexCount(), 8);
}

// No step is run here: the preferred sizes are measured when asked for. Width ignores the
// rectangle, 7 * 10 = 70, while height wraps at its 50, giving 20 * 2 + 20 = 60 once the spacing
// is 2.
TEST_F(TextComponentTest, PreferredSizesMeasureUnboundedWidthAndWrappedHeight)
{
    text->SetFontSize(20);
    text->SetText("aaa bbb");
    EXPECT_EQ(text->PreferredWidth(), 0.0f) << "no font";
    text->SetFont(std::make_shared<Font>("Arial"));
    EXPECT_EQ(text->PreferredWidth(), 70.0f);
    EXPECT_EQ(text->PreferredHeight(), 40.0f) << "two lines in 50 pixels";
    text->SetLineSpacing(2.0f);
    EXPECT_EQ(text->PreferredHeight(), 60.0f);
}

} // namespace
} // namespace CorvaTest
