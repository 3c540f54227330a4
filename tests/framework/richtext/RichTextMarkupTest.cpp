// The three rewriting stages: colours, displaced runs and links, images and faces.
#include "framework/richtext/RichText.h"
#include "framework/text/Utf16.h"

#include <gtest/gtest.h>

#include <map>

using namespace CorvaFramework;

namespace
{
class Sprites : public RichTextSprites
{
public:
    std::map<std::string, SpriteData> sprites;
    std::map<int32_t, std::pair<int32_t, int32_t>> atlases;
    std::map<int32_t, Animation> animations;

    void Add(const std::string& name, int32_t atlas, Platform::Engine::Rect rect)
    {
        SpriteData data;
        data.atlasKey = atlas;
        data.name = name;
        data.rect = rect;
        sprites[name] = data;
    }
    // The pointer leads into the map and stays valid until that entry is erased; adding other
    // sprites does not move it.
    const SpriteData* FindSprite(std::string_view name) const override
    {
        const auto it = sprites.find(std::string(name));
        return it == sprites.end() ? nullptr : &it->second;
    }
    // On an unknown key w and h are left as they came, so the return value decides whether they
    // may be read.
    bool FindAtlasSize(int32_t key, int32_t& w, int32_t& h) const override
    {
        const auto it = atlases.find(key);
        if (it == atlases.end())
        {
            return false;
        }
        w = it->second.first;
        h = it->second.second;
        return true;
    }
    std::optional<Animation> FindAnimation(int32_t key) const override
    {
        const auto it = animations.find(key);
        return it == animations.end() ? std::nullopt : std::optional<Animation>(it->second);
    }
};

// Both ends are inclusive, so an empty run has an end one below its start, as in {68, 67}.
struct Range
{
    int32_t start, end;
};

struct StageCase
{
    const char* input;
    const char* output;
    std::vector<Range> links;
    std::vector<Range> offsets;
};

std::vector<Range> LinkRanges(RichText& text)
{
    std::vector<Range> out;
    for (const auto& u : text.GetAllUrlInfo())
    {
        out.push_back({u.startIndex, u.endIndex});
    }
    return out;
}

std::vector<Range> OffsetRanges(const RichText& text)
{
    std::vector<Range> out;
    for (const auto& o : text.GetAllOffsetInfo())
    {
        out.push_back({o.startIndex, o.endIndex});
    }
    return out;
}

bool operator==(const Range& a, const Range& b)
{
    return a.start == b.start && a.end == b.end;
}

void PrintTo(const Range& r, std::ostream* os)
{
    *os << "[" << r.start << "," << r.end << "]";
}
} // namespace

TEST(RichTextMarkup, StagesRewriteTheText)
{
    // Ranges count vertices, four per output character, tags included. The opening tag of the link
    // colour has 17 characters, so a link at the start of the text begins at 68, and the five
    // letters of Sword end at 68 + 20 - 1 = 87. A free colour run closes by itself at the next run
    // or at the end of the text, while a named one without its end mark stays open. A malformed or
    // out-of-range offset leaves the text as it was.
    const std::vector<StageCase> cases = {
        {"", "", {}, {}},
        {"plain", "plain", {}, {}},
        {"#COLORCOLOR_RED#abc#COLOREND#", "<color='#F04140FF'>abc</color>", {}, {}},
        {"#COLORCOLOR_GOLD#x#COLOREND#y", "<color='#FEE24EFF'>x</color>y", {}, {}},
        {"#COLORCOLOR_GOLD#xy", "<color='#FEE24EFF'>xy", {}, {}},
        {"#COLORCOLOR_DARK#d#COLOREND#", "<color='#A1955BFF'>d</color>", {}, {}},
        {"#COLORCOLORFF00FF#ab#COLORCOLOR00FF00#cd", "<color='#FF00FF'>ab</color><color='#00FF00'>cd</color>", {}, {}},
        // A named span inside a free run: the span first, then the run takes the inserted tags.
        {"#COLORCOLOR112233#a#COLORCOLOR_RED#b#COLOREND#",
         "<color='#112233'>a<color='#F04140FF'>b</color></color>", {}, {}},
        {"#OFFSET<X:4,Y:-2>abcOFFSETEND>#", ">abc", {}, {{0, 15}}},
        {"q#OFFSET<X:4,Y:--2>abcOFFSETEND>#", "q#OFFSET<X:4,Y:--2>abcOFFSETEND>#", {}, {}},
        {"#OFFSET<X:99999999999,Y:1>aOFFSETEND>#", "#OFFSET<X:99999999999,Y:1>aOFFSETEND>#", {}, {}},
        {"#ITEMLINK<STR:Sword,ID:1001>#", "<color='#19C800'>Sword</color>", {{68, 87}}, {}},
        {"a#UILINK<STR:x>#b#NPCLINK<STR:yz>#",
         "a<color='#19C800'>x</color>b<color='#19C800'>yz</color>", {{72, 75}, {4 * 45, 4 * 47 - 1}}, {}},
        {"#SHOWUI<ID:3>#", "<color='#19C800'></color>", {{68, 67}}, {}},
        // Links that overlap: the one that starts inside the first is skipped.
        {"#UILINK<STR:a#NPCLINK<STR:b>#", "<color='#19C800'></color>", {{68, 67}}, {}},
        {"#IMAGEabc#", "#IMAGEabc#", {}, {}}, // no sprite table: stage 3 leaves images as text
    };
    for (const auto& c : cases)
    {
        RichText text;
        text.SetText(c.input);
        EXPECT_EQ(text.GetOutputTextValue(), c.output) << c.input;
        EXPECT_EQ(LinkRanges(text), c.links) << c.input;
        EXPECT_EQ(OffsetRanges(text), c.offsets) << c.input;
        EXPECT_FALSE(text.ShownPlain());
    }
}

// The reported name is all the text between the angle brackets; the STR value serves as the shown
// text alone.
TEST(RichTextMarkup, LinkNameIsTheWholeBody)
{
    RichText text;
    text.SetText("#ITEMLINK<STR:Sword,ID:1001>#");
    ASSERT_EQ(text.GetAllUrlInfo().size(), 1u);
    EXPECT_EQ(text.GetAllUrlInfo()[0].name, "STR:Sword,ID:1001");
    text.linkcolor = {1.0f, 0.5f, 0.0f, 1.0f}; // 127.5 rounds to even
    text.SetText("#UILINK<STR:a>#");
    EXPECT_EQ(text.GetOutputTextValue(), "<color='#FF8000'>a</color>");
}

TEST(RichTextMarkup, ImagesBecomePlaceholdersAndMoveRanges)
{
    Sprites sprites;
    sprites.atlases[7] = {256, 128};
    sprites.Add("abc", 7, {0, 0, 32, 24});
    sprites.Add("10300", 7, {32, 0, 24, 24});
    sprites.Add("zero", 7, {0, 0, 0, 24});
    sprites.Add("noatlas", 9, {0, 0, 4, 4});
    struct Case
    {
        const char* input;
        const char* output;
        // A placeholder counts as one character here, however long its tag is in the output. With
        // a 12-character image tag in front, the link first starts at 48 + 68 = 116, then moves
        // back by 4 * 11 = 44 to 72, which is 4 * (1 + 17).
        std::vector<Range> links;
        size_t emoji;
    };
    // The size is the sprite's height and the width a ratio to it: 32 / 24 = 1.333333. A name
    // missing from the table, a zero width or an atlas without a known size leaves the tag as
    // text. Names that are numbers, such as 10300, give an emoji record; abc gives none.
    const std::vector<Case> cases = {
        {"#IMAGEabc#", "<quad size=24 width=1.333333 height=1/>", {}, 0},
        {"#IMAGE<ID:abc>#", "<quad size=24 width=1.333333 height=1/>", {}, 0},
        {"#IMAGE<abc>#", "#IMAGE<abc>#", {}, 0},
        {"#FACE<X:1,Y:10300>#", "<quad size=24 width=1 height=1/>", {}, 1},
        {"#IMAGEmissing#", "#IMAGEmissing#", {}, 0},
        {"#IMAGEzero#", "#IMAGEzero#", {}, 0},
        {"#IMAGEnoatlas#", "#IMAGEnoatlas#", {}, 0},
        // The link after the face moves back by 4 * (tag length - 1).
        {"#IMAGE10300##UILINK<STR:a>#", "<quad size=24 width=1 height=1/><color='#19C800'>a</color>",
         {{4 * 12 + 68 - 4 * 11, 4 * 12 + 71 - 4 * 11}}, 1},
    };
    for (const auto& c : cases)
    {
        RichText text;
        text.SetSpriteSource(&sprites);
        text.SetText(c.input);
        EXPECT_EQ(text.GetOutputTextValue(), c.output) << c.input;
        EXPECT_EQ(LinkRanges(text), c.links) << c.input;
        EXPECT_EQ(text.emojiDic.size(), c.emoji) << c.input;
    }
    RichText capped;
    capped.SetSpriteSource(&sprites);
    // The cap replaces the height of 24 in the tag; the ratio of 32 to 24 is kept, so the image
    // shrinks in both directions.
    capped.spriteMaxHeight = 20;
    capped.SetText("#IMAGEabc#");
    EXPECT_EQ(capped.GetOutputTextValue(), "<quad size=20 width=1.333333 height=1/>");
}

TEST(RichTextMarkup, UrlColorNeedsAValidIndexAndChannels)
{
    RichText text;
    text.SetText("#UILINK<STR:a>#");
    // One channel above 255 rejects the whole call, and an index past the single link or below
    // zero is ignored, so the link keeps the common colour until the valid call.
    text.SetUrlColor(0, 255, 0, 0, 256);
    text.SetUrlColor(1, 1, 2, 3, 4);
    text.SetUrlColor(-1, 1, 2, 3, 4);
    EXPECT_FALSE(text.GetAllUrlInfo()[0].useMyLinkColor);
    text.SetUrlColor(0, 1, 2, 3, 4);
    const auto& link = text.GetAllUrlInfo()[0];
    EXPECT_TRUE(link.useMyLinkColor);
    EXPECT_EQ(link.r + link.g + link.b + link.a, 10);
}

// Hostile chat lines built to make the lazy patterns quadratic: one search that backtracks over the
// whole text, and many searches that each scan to the end. Both take the limit path and are shown
// plain; from another player the text is capped before the stages.
TEST(RichTextMarkup, QuadraticTextTakesTheLimitPath)
{
    const size_t size = 64 * 1024;
    // The prefix has 12 characters, so this text is exactly 65536 long; the other one reaches the
    // same length with 4096 copies of a 16-character tag.
    std::string backtracking = "#COLORCOLOR#" + std::string(size - 12, '#');
    std::string rescanning;
    while (rescanning.size() + 16 <= size)
    {
        rescanning += "#COLORCOLOR_RED#";
    }
    for (const std::string& hostile : {backtracking, rescanning})
    {
        RichText text;
        text.SetText(hostile);
        EXPECT_TRUE(text.ShownPlain());
        // Compared inside EXPECT_TRUE, so a failure does not print two strings of 64 KiB.
        EXPECT_TRUE(text.GetOutputTextValue() == hostile);
        EXPECT_TRUE(text.GetAllUrlInfo().empty());

        RichText player;
        player.SetPlayerText(hostile);
        // The length is taken in UTF-16 units, the unit of the cap, and text() already holds the
        // shortened line.
        EXPECT_EQ(Utf16::Length(player.text()), RichText::MaxPlayerTextLength);
    }
}
