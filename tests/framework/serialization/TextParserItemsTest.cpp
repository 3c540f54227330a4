/*
 * Exercises the marks that become items, and the marks that place text on a line. Parsing an
 * image, background, button or child mark allocates an item in a static table under a fresh id;
 * ParseItems then writes "#ITEM<...>#" placeholders for images, and ParseItem finds the item again
 * by that id and can place it. Positions go in and out by reference and count UTF-16 units, ending
 * just past the mark. The item table, the id counter and the open link live in static parser
 * state, so the fixture resets them around each test.
 */
#include "framework/serialization/MarkupText.h"
#include "framework/serialization/TextParser.h"

#include <gtest/gtest.h>

#include <map>

using namespace CorvaFramework;

namespace
{
using ItemList = std::optional<std::vector<std::shared_ptr<Item>>>;

// Sprites "7" (30 x 40) and "1024" (16 x 16), as the GUI module would answer.
class TextParserItemsTest : public testing::Test
{
protected:
    // The reset makes ids start at 1 again, and the tests rely on that when they write ids such as
    // "#ITEM<ID:1>#" by hand. The sprite lookup is set after it.
    void SetUp() override
    {
        TextParser::ResetState();
        TextParser::SetSpriteSizeLookup(
            [](const std::string& name, int32_t& w, int32_t& h)
            {
                static const std::map<std::string, std::pair<int32_t, int32_t>> sprites = {
                    {"7", {30, 40}}, {"1024", {16, 16}}};
                const auto it = sprites.find(name);
                if (it == sprites.end())
                {
                    // The sizes are left unwritten for an unknown sprite, so an item with such an
                    // image stays 0 x 0.
                    return false;
                }
                std::tie(w, h) = it->second;
                return true;
            });
    }
    void TearDown() override { TextParser::ResetState(); }

    // Parses one mark at position 0 and checks that it succeeds and where it ends. The end is the
    // unit after the closing "#": "#IMAGE7#tail" gives 8.
    template <class Parse>
    static std::shared_ptr<Item> Made(Parse parse, std::string_view text, int32_t expectedEnd)
    {
        int32_t index = 0;
        std::shared_ptr<Item> item;
        EXPECT_TRUE(parse(text, index, item)) << text;
        EXPECT_EQ(index, expectedEnd) << text;
        return item;
    }
};

TEST_F(TextParserItemsTest, FreshIdsSkipThoseInUseAndWrap)
{
    EXPECT_EQ(TextParser::AllocItem(eItemType::Image)->id, 1u);
    EXPECT_EQ(TextParser::AllocItem(eItemType::Button)->id, 2u);
    EXPECT_EQ(TextParser::AllocItem(eItemType::Child)->id, 3u);
    EXPECT_TRUE(TextParser::RemoveItem(2));
    EXPECT_FALSE(TextParser::RemoveItem(2));
    EXPECT_EQ(TextParser::AllocItem(eItemType::Image)->id, 4u);
    EXPECT_EQ(TextParser::FindItem(2), nullptr);
    EXPECT_EQ(TextParser::FindItem(3)->type, eItemType::Child);

    // The counter holds the last id given and is raised before use, so 0xFFFFFFFE yields
    // 0xFFFFFFFF and the next step wraps to 0. After that, ids still in the table are stepped
    // over: 1 is skipped, 2 is free, then 3 and 4 are skipped and 5 comes out. Without the skip, a
    // wrapped counter would give two live items the same id.
    TextParser::State().m_NextItemId = 0xFFFFFFFEu;
    EXPECT_EQ(TextParser::AllocItem(eItemType::Image)->id, 0xFFFFFFFFu);
    EXPECT_EQ(TextParser::AllocItem(eItemType::Image)->id, 0u);
    EXPECT_EQ(TextParser::AllocItem(eItemType::Image)->id, 2u); // 1 is taken, 2 was freed
    EXPECT_EQ(TextParser::AllocItem(eItemType::Image)->id, 5u);

    const auto kept = TextParser::FindItem(5);
    TextParser::RemoveItem(5);
    EXPECT_EQ(kept->id, 5u); // a holder keeps its item after removal
}

TEST_F(TextParserItemsTest, ImageMarks)
{
    const auto plain = Made(TextParser::ParseImage, "#IMAGE7#tail", 8);
    EXPECT_EQ(plain->type, eItemType::Image);
    EXPECT_TRUE(plain->sizeDirty);
    EXPECT_EQ(plain->imageId, 7u);
    EXPECT_EQ(std::pair(plain->w, plain->h), std::pair(30, 40));

    // Both a width and a height are given, so they stand and the size is not marked dirty.
    const auto sized = Made(TextParser::ParseImage2, "#IMAGE<ID:7,W:12,H:20>#", 23);
    EXPECT_FALSE(sized->sizeDirty);
    EXPECT_EQ(std::pair(sized->w, sized->h), std::pair(12, 20));

    // One zero side discards both given sides: the sprite's 30 x 40 replaces W:0 and also H:20.
    const auto halfSized = Made(TextParser::ParseImage2, "#IMAGE<ID:7,W:0,H:20>#", 22);
    EXPECT_TRUE(halfSized->sizeDirty);
    EXPECT_EQ(std::pair(halfSized->w, halfSized->h), std::pair(30, 40));

    const auto unknown = Made(TextParser::ParseImage2, "#IMAGE<ID:99,W:x>#", 18);
    EXPECT_EQ(std::pair(unknown->w, unknown->h), std::pair(0, 0));

    // Neither image form accepts these: an id that is no unsigned number, a missing frame
    // character, or an unclosed bracket form. A failed parse must leave position and item as they
    // were, so that a caller can try the next form at the same place.
    for (const char* text : {"#IMAGEabc#", "#IMAGE7", "#IMAGE-1#", "IMAGE7#", "#IMAGE<ID:1>"})
    {
        int32_t index = 0;
        std::shared_ptr<Item> item;
        EXPECT_FALSE(TextParser::ParseImage(text, index, item) || TextParser::ParseImage2(text, index, item))
            << text;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(item, nullptr);
    }
    EXPECT_EQ(TextParser::State().m_Items.size(), 4u); // nothing was allocated for a failed mark
}

TEST_F(TextParserItemsTest, BackgroundButtonAndChildMarks)
{
    const auto bg = Made(TextParser::ParseBG, "#BG<ID:5,X:-2,Y:3,W:100,H:9,X:4>#", 33);
    EXPECT_EQ(bg->type, eItemType::Background);
    EXPECT_EQ((std::array{bg->x, bg->y, bg->w, bg->h}), (std::array{4, 3, 100, 9})); // the last X counts
    EXPECT_EQ(bg->imageId, 5u);

    // TEXT is trimmed, and the piece without a colon is ignored. The mark gives no size, so the 16
    // x 16 of sprite "1024" is used.
    const auto button = Made(TextParser::ParseButton, "#BUTTON<IMAGE:1024,TEXT: Buy ,FUNC:OnBuy,bad>#", 46);
    EXPECT_EQ(button->type, eItemType::Button);
    EXPECT_EQ(button->text, "Buy");
    EXPECT_EQ(button->param, "OnBuy");
    EXPECT_TRUE(button->sizeDirty);
    EXPECT_EQ(std::pair(button->w, button->h), std::pair(16, 16));
    // A button with no pairs is still a button; its text is empty.
    EXPECT_EQ(Made(TextParser::ParseButton, "#BUTTON<>#", 10)->text, "");

    const auto child = Made(TextParser::ParseChild, "#CHILD<ID:panel_1>#", 19);
    EXPECT_EQ(child->type, eItemType::Child);
    EXPECT_EQ(child->param, "panel_1");

    int32_t index = 0;
    std::shared_ptr<Item> item;
    // No item is made from an emotion mark, even a properly closed one.
    EXPECT_FALSE(TextParser::ParseEmotion("#EMOTION<ID:1>#", index, item));
    EXPECT_FALSE(TextParser::ParseBG("#BG<ID:5", index, item));
}

TEST_F(TextParserItemsTest, ParseItemsReplacesImageMarksWithPlaceholders)
{
    ItemList items;
    const std::string out =
        TextParser::ParseItems("a#IMAGE7#b#IMAGE<ID:1024,W:3,H:4>#\u4E2D#BG<ID:1>#", items);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    // Only the two image marks were swapped; the background mark stays as text and adds nothing to
    // the list. The placeholder carries the final size, so the first one shows the sprite's 30 x
    // 40.
    EXPECT_EQ(out, "a#ITEM<ID:1,TYPE:0,W:30,H:40>#b#ITEM<ID:2,TYPE:0,W:3,H:4>#\u4E2D#BG<ID:1>#");
    EXPECT_EQ((*items)[1]->imageId, 1024u);

    // The list is filled in beforehand to show that ParseItems clears it to none when the text
    // holds no item.
    items.emplace();
    EXPECT_EQ(TextParser::ParseItems("plain #IMAGE# text", items), "plain #IMAGE# text");
    EXPECT_FALSE(items);
}

TEST_F(TextParserItemsTest, PlacementSitsOnTheBottomOfTheLine)
{
    TextParser::SetLineSpacingSource([] { return 2.0f; });
    const auto item = TextParser::AllocItem(eItemType::Image);
    item->w = 25;
    item->h = 20;
    const std::string text = "x#ITEM<ID:" + std::to_string(item->id) + ",TYPE:0,W:25,H:20>#y";
    int32_t index = 1;
    float x = 4.5f, y = 10.0f, lineHeight = 16.0f;
    ASSERT_TRUE(
        TextParser::ParseItem(text, index, x, y, lineHeight, Platform::Engine::Color32{255, 0, 51, 255}));
    // The item is taller than the line, so the line grows from 16 to 20 before the vertical
    // position is worked out.
    EXPECT_EQ(lineHeight, 20.0f);
    EXPECT_EQ(item->y, 8); // 10 + (20 - 2) - 20
    EXPECT_EQ(item->x, 4); // 4.5 rounds to even
    // The pen moves by the full width from its unrounded place, 4.5 + 25, so rounding the item's
    // own x does not build up along the line.
    EXPECT_EQ(x, 29.5f);
    EXPECT_EQ(item->color, (Platform::Engine::Color{1.0f, 0.0f, 0.2f, 1.0f}));
    EXPECT_EQ(index, static_cast<int32_t>(text.size()) - 1);

    // A taller line keeps its height; a background neither moves nor moves the pen.
    lineHeight = 30.0f;
    index = 1;
    ASSERT_TRUE(TextParser::ParseItem(text, index, x, y, lineHeight, Platform::Engine::Color32{}));
    EXPECT_EQ(item->y, 10 + 28 - 20);
    const auto bg = TextParser::AllocItem(eItemType::Background);
    bg->x = 7;
    const std::string bgText = "#ITEM<ID:" + std::to_string(bg->id) + ">#";
    index = 0;
    x = 1.0f;
    ASSERT_TRUE(
        TextParser::ParseItem(bgText, index, x, y, lineHeight, Platform::Engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(bg->x, 7);
    EXPECT_EQ(x, 1.0f);
    // The colour is applied to a background as well, with each byte divided by 255.
    EXPECT_EQ(bg->color.a, 1.0f);

    // Unknown ids and unclosed marks change nothing.
    for (const char* bad : {"#ITEM<ID:999>#", "#ITEM<ID:1", "#ITEM<TYPE:0>#"})
    {
        index = 0;
        x = 1.0f;
        EXPECT_FALSE(TextParser::ParseItem(bad, index, x, y, lineHeight, Platform::Engine::Color32{})) << bad;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(x, 1.0f);
    }
}

TEST_F(TextParserItemsTest, PlacementSurvivesHugeLineHeights)
{
    const auto item = TextParser::AllocItem(eItemType::Image);
    item->h = 10;
    int32_t index = 0;
    // These are finite floats far outside the int32 range. Converting them directly would be
    // undefined behaviour in C++, so the result has to be clamped, as the check on x shows.
    float x = 3e38f, y = -3e38f, lineHeight = 1e30f;
    EXPECT_TRUE(TextParser::ParseItem("#ITEM<ID:1>#", index, x, y, lineHeight, Platform::Engine::Color32{}));
    EXPECT_EQ(item->x, INT32_MAX);
}

TEST_F(TextParserItemsTest, PlaceholderLookup)
{
    const auto item = TextParser::AllocItem(eItemType::Button);
    // The emoji takes two UTF-16 units, so the mark starts at 2 and its 24 units end at 26.
    int32_t index = 2;
    EXPECT_EQ(TextParser::ParseItem("\U0001F600#ITEM<TYPE:3,ID:1,ID:2>#", index), item); // the first ID
    EXPECT_EQ(index, 26);
    index = 0;
    // This form only looks the item up. Unlike the placing form, which leaves the position alone
    // for an unknown id, it steps past any mark whose id reads.
    EXPECT_EQ(TextParser::ParseItem("#ITEM<ID:5>#", index), nullptr);
    EXPECT_EQ(index, 12); // the position moves even when the table lacks the id
    index = 0;
    EXPECT_EQ(TextParser::ParseItem("#ITEM<W:1>#", index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST_F(TextParserItemsTest, LineHeightMarks)
{
    struct Case
    {
        const char* text;
        bool found;
        float lineHeight;
        int32_t index;
    };
    const Case cases[] = {
        {"#HEIGHT28#x", true, 28.0f, 10}, {"#HEIGHT 2.5 #", true, 2.5f, 13},
        {"#HEIGHTabc#", false, 0.0f, 0}, // a number that does not read clears the height
        {"#HEIGHT28", false, 99.0f, 0},  // no closing mark leaves it alone
        {"#WIDTH28#", false, 99.0f, 0},
    };
    for (const Case& c : cases)
    {
        int32_t index = 0;
        // The value 99 tells an untouched height from one cleared to 0.
        float lineHeight = 99.0f;
        EXPECT_EQ(TextParser::ParseLineHeight(c.text, index, lineHeight), c.found) << c.text;
        EXPECT_EQ(lineHeight, c.lineHeight) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
        // The form without a position reads the mark only at the start of the text, as the last
        // check of this test confirms.
        float fromLine = 99.0f;
        EXPECT_EQ(TextParser::ParseLineHeight(c.text, fromLine), c.found) << c.text;
        EXPECT_EQ(fromLine, c.lineHeight) << c.text;
    }
    float lineHeight = 1.0f;
    EXPECT_FALSE(TextParser::ParseLineHeight("x#HEIGHT28#", lineHeight));
}

TEST_F(TextParserItemsTest, OffsetMarks)
{
    int32_t index = 0;
    float x = 1.0f, y = 1.0f;
    // Offsets add to the pen, and repeated keys add up: x is 1 + 3 and y is 1 + 4 + 1.
    EXPECT_TRUE(TextParser::ParseOffset("#OFFSET<X:3,Y:4,Y:1>#", index, x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(4.0f, 6.0f));
    EXPECT_EQ(index, 21);
    index = 0;
    EXPECT_TRUE(
        TextParser::ParseOffset("#OFFSET< X : 2 ,Y:1.5,Z:9>#", index, x, y)); // 1.5 is no whole number
    EXPECT_EQ(std::pair(x, y), std::pair(6.0f, 6.0f));
    index = 0;
    EXPECT_FALSE(TextParser::ParseOffset("#OFFSET<X:3", index, x, y));

    // This one searches the line for the mark, and answers 0 when there is none or it is not
    // closed.
    EXPECT_EQ(TextParser::ParseOffsetY("ab#OFFSET<Y:-6>#"), -6.0f);
    EXPECT_EQ(TextParser::ParseOffsetY("ab#OFFSET<Y:-6>"), 0.0f);
    EXPECT_EQ(TextParser::ParseOffsetY("none"), 0.0f);
}

TEST_F(TextParserItemsTest, LinkScannerKeepsItsStateAcrossCalls)
{
    const std::string text = "<@a1 go>";
    int32_t index = 0;
    // A link is scanned in two steps. At its start the scanner checks that a blank and then a
    // closing ">" follow, stores "<@a1 " and moves past it. A later call at the ">" steps over it
    // and clears the stored text. Calls therefore have to follow the text in order, since the
    // stored text decides what a position means.
    EXPECT_TRUE(TextParser::ParseUrl(text, index));
    EXPECT_EQ(index, 5);
    EXPECT_EQ(TextParser::State().m_Url, "<@a1 ");
    index = 6;
    EXPECT_FALSE(TextParser::ParseUrl(text, index));
    index = 7;
    EXPECT_TRUE(TextParser::ParseUrl(text, index));
    EXPECT_EQ(index, 8);
    EXPECT_EQ(TextParser::State().m_Url, "");

    for (const char* notALink : {"<@a1>go ", "<@a1 go", "<@a1", "x<@a go>"})
    {
        index = 0;
        EXPECT_FALSE(TextParser::ParseUrl(notALink, index)) << notALink;
        EXPECT_EQ(index, 0);
    }
    index = 0;
    EXPECT_TRUE(TextParser::ParseUrl("<@\u4E2D go>", index));
    EXPECT_EQ(index, 4);
    index = 0;
    EXPECT_FALSE(TextParser::ParseUrl("<@x y>", index)); // still inside the last link
}

TEST_F(TextParserItemsTest, AddressAtAPosition)
{
    const std::string text = "x<@a1 go>y<@b2 hi>";
    struct Case
    {
        int32_t index;
        std::string address;
        int32_t urlIndex;
    };
    // The link covers the units from its "@" to its ">" inclusive: 2 and 8 hit "a1", while the "<"
    // at 1 and the "y" at 9 hit nothing. The second number is the link's place in the text,
    // counted from 0, or -1 for no hit.
    const Case cases[] = {
        {15, "b2", 1}, {6, "a1", 0}, {8, "a1", 0},  {2, "a1", 0}, {9, "", -1},
        {1, "", -1},   {0, "", -1},  {17, "b2", 1}, {18, "", -1}, {-1, "", -1},
    };
    for (const Case& c : cases)
    {
        int32_t urlIndex = 7;
        EXPECT_EQ(TextParser::GetUrl(text, c.index, urlIndex), c.address) << c.index;
        EXPECT_EQ(urlIndex, c.urlIndex) << c.index;
        EXPECT_EQ(TextParser::GetUrl(text, c.index), c.address) << c.index;
    }
    int32_t urlIndex = 0;
    EXPECT_EQ(TextParser::GetUrl("\U0001F600<@\u4E2D go>", 5, urlIndex), "\u4E2D");
    // Without a blank after the address there is no link to find.
    EXPECT_EQ(TextParser::GetUrl("<@nogap>", 3, urlIndex), "");
}

TEST(MarkupNumberTest, InvariantNumberRules)
{
    using MarkupText::ParseFloat;
    using MarkupText::ParseInt32;
    using MarkupText::ParseUInt32;
    using MarkupText::ParseUInt64;
    // Blanks around a number and one sign are accepted. Anything left over, any overflow and
    // digits beyond ASCII give no value instead of a partial one.
    EXPECT_EQ(ParseInt32(" -12 "), -12);
    EXPECT_EQ(ParseInt32("+7"), 7);
    EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseInt32("2147483648"), std::nullopt);
    EXPECT_EQ(ParseUInt32("4294967295"), UINT32_MAX);
    EXPECT_EQ(ParseUInt32("4294967296"), std::nullopt);
    // A minus sign is allowed for unsigned numbers only when the value is zero.
    EXPECT_EQ(ParseUInt64("-0"), 0u);
    EXPECT_EQ(ParseUInt64("-1"), std::nullopt);
    for (const char* bad : {"", " ", "+", "1 2", "0x10", "1.0", "--1", "+-1", "\u0661"})
    {
        EXPECT_EQ(ParseInt32(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(ParseFloat("1.5e1"), 15.0f);
    EXPECT_EQ(ParseFloat(" .5 "), 0.5f);
    EXPECT_EQ(ParseFloat("5."), 5.0f);
    EXPECT_EQ(ParseFloat("-2"), -2.0f);
    // Underflow reads as 0, while overflow past the float range gives no value.
    EXPECT_EQ(ParseFloat("1e-60"), 0.0f);
    EXPECT_EQ(ParseFloat("1e39"), std::nullopt);
    for (const char* bad :
         {"inf", "nan", "-inf", "NaN", "Infinity", "-Infinity", "1e", "e5", ".", "1,5", "0x1p3", "+-1"})
    {
        EXPECT_EQ(ParseFloat(bad), std::nullopt) << bad;
    }
    // Halves go to the even neighbour, and values beyond int32 are clamped to its limit.
    EXPECT_EQ(MarkupText::RoundToInt(2.5), 2);
    EXPECT_EQ(MarkupText::RoundToInt(3.5), 4);
    EXPECT_EQ(MarkupText::RoundToInt(-2.5), -2);
    EXPECT_EQ(MarkupText::RoundToInt(1e20), INT32_MAX);
}
} // namespace
