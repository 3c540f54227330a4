// The mesh walk over the laid-out output text: link boxes and underline segments, clicks, own link
// colours, displaced runs, image quads and the face animation.
#include "framework/richtext/RichText.h"
#include "platform/engine/Font.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <map>

using namespace CorvaFramework;
using Platform::Engine::Vector2;

namespace
{
// Fixed sprites for the tests: 10300 to 10303 lie on atlas 1 and 555 on atlas 2, all 20 by 20. An
// animation is handed out for key 1 alone, and not until a test sets one.
class Sprites : public RichTextSprites
{
public:
    std::map<std::string, SpriteData> sprites;
    std::optional<Animation> animation;

    Sprites()
    {
        for (const char* name : {"10300", "10301", "10302", "10303", "555"})
        {
            SpriteData data;
            data.atlasKey = std::string(name) == "555" ? 2 : 1;
            data.rect = {0, 0, 20, 20};
            sprites[name] = data;
        }
    }
    const SpriteData* FindSprite(std::string_view name) const override
    {
        const auto it = sprites.find(std::string(name));
        return it == sprites.end() ? nullptr : &it->second;
    }
    bool FindAtlasSize(int32_t, int32_t& w, int32_t& h) const override
    {
        w = 100;
        h = 100;
        return true;
    }
    std::optional<Animation> FindAnimation(int32_t key) const override
    {
        return key == 1 ? animation : std::nullopt;
    }
};

// Lays out a text's output and feeds the result to its mesh walk, keeping the generator so that a
// test can compare mesh vertices with the raw layout. The font is declared first because the
// settings hold its address: it is destroyed after the generator.
struct Laid
{
    Platform::Engine::Font font{"test"};
    Platform::Engine::TextGenerator generator;

    void Build(RichText& text, float width)
    {
        Platform::Engine::TextGenerationSettings settings;
        settings.font = &font;
        settings.fontSize = 20;
        settings.pivot = {0.0f, 1.0f};
        // Lines further apart than the font size, as glyph boxes are on a real font.
        settings.lineSpacing = 1.5f;
        settings.generationExtents = {width, 0.0f};
        settings.horizontalOverflow = width > 0 ? Platform::Engine::HorizontalWrapMode::Wrap
                                                : Platform::Engine::HorizontalWrapMode::Overflow;
        ASSERT_TRUE(generator.Populate(text.GetOutputTextValue(), settings));
        text.BuildMesh(generator, 1.0f, 20);
    }
};

Vector2 Centre(const Platform::Engine::Rect& r)
{
    return {r.x + r.width / 2, r.y + r.height / 2};
}
} // namespace

TEST(RichTextMesh, LinksGetOneBoxPerLineAndAnswerClicks)
{
    struct Case
    {
        const char* input;
        float width;
        std::vector<size_t> boxesPerLink;
        size_t segments;
    };
    // Without images, a link gets one box and one underline segment per line it touches: at width
    // 60 the text breaks into two lines, so one link has two boxes. An empty link has none, which
    // leaves the click loop below nothing to try.
    const std::vector<Case> cases = {
        {"#UILINK<STR:aaaa>#", 0, {1}, 1},
        {"#UILINK<STR:aaaa bbbb>#", 60, {2}, 2},                 // wraps onto a second line
        {"x#UILINK<STR:ab>#y#NPCLINK<STR:cd>#", 0, {1, 1}, 2},   // two links on one line
        {"#SHOWUI<ID:1>#", 0, {0}, 0},                           // no shown text: never hit
    };
    for (const auto& c : cases)
    {
        RichText text;
        text.SetText(c.input);
        Laid laid;
        laid.Build(text, c.width);
        ASSERT_EQ(text.GetAllUrlInfo().size(), c.boxesPerLink.size()) << c.input;
        for (size_t i = 0; i < c.boxesPerLink.size(); ++i)
        {
            EXPECT_EQ(text.GetAllUrlInfo()[i].boxes.size(), c.boxesPerLink[i]) << c.input << " link " << i;
        }
        EXPECT_EQ(text.underLine.size(), c.segments) << c.input;

        std::vector<std::string> clicked;
        text.onUrlClick = [&](const std::string& name) { clicked.push_back(name); };
        for (const auto& link : text.GetAllUrlInfo())
        {
            for (const auto& box : link.boxes)
            {
                // Cleared before each click, so the comparison also catches a click reported
                // twice.
                clicked.clear();
                EXPECT_TRUE(text.OnPointerClick(Centre(box)));
                EXPECT_EQ(clicked, std::vector<std::string>{link.name}) << c.input;
            }
        }
        clicked.clear();
        // A click that hits no link is still handled and reported, with an empty name, so a
        // listener must expect one.
        EXPECT_TRUE(text.OnPointerClick({-500, -500}));
        EXPECT_EQ(clicked, std::vector<std::string>{""});
    }
}

TEST(RichTextMesh, OwnColourAndDisplacementReachTheLinkVertices)
{
    // The two tags stand side by side, so the displaced vertices are 0 to 3 and the link's come
    // later; a slip in either range would move or colour the wrong characters.
    RichText text;
    text.SetText("#OFFSET<X:5,Y:7>OFFSETEND>##UILINK<STR:ab>#");
    text.SetUrlColor(0, 1, 2, 3, 4);
    Laid laid;
    laid.Build(text, 0);
    const auto& link = text.GetAllUrlInfo()[0];
    ASSERT_LT(static_cast<size_t>(link.endIndex), text.m_TempAllVerts.size());
    for (int32_t i = link.startIndex; i <= link.endIndex; ++i)
    {
        const auto& color = text.m_TempAllVerts[static_cast<size_t>(i)].color;
        EXPECT_EQ(color.r + color.g + color.b + color.a, 10);
    }
    EXPECT_EQ(text.underColor.size(), 1u);
    // The displaced run is the single '>' before the link.
    const auto& moved = text.m_TempAllVerts[0].position;
    // Vertex 0 normally sits at the first character's cursor position, so the difference is the
    // OFFSET value itself: +5 and +7, with no change of sign.
    EXPECT_FLOAT_EQ(moved.x, laid.generator.Characters()[0].cursorPos.x + 5);
    EXPECT_FLOAT_EQ(moved.y, laid.generator.Characters()[0].cursorPos.y + 7);
}

TEST(RichTextMesh, ImagesGoToTheirAtlasAndSplitTheUnderline)
{
    Sprites sprites;
    RichText text;
    text.SetSpriteSource(&sprites);
    text.SetText("#UILINK<STR:a#IMAGE555#b>#");
    // The image tag inside the link body is replaced after the link: the link shows it.
    Laid laid;
    laid.Build(text, 0);
    EXPECT_EQ(text.spriteGraphicVerts.size(), 1u);
    // Checked after the size, because operator[] would add an empty entry for a missing atlas key.
    EXPECT_EQ(text.spriteGraphicVerts[2].size(), 4u);
    EXPECT_EQ(text.SpriteGraphicIndex.size(), 1u);
    const auto& link = text.GetAllUrlInfo()[0];
    EXPECT_EQ(link.boxes.size(), 3u); // 'a', the image, 'b'
    // The image has a box to click but no underline, so the line is drawn in two parts.
    EXPECT_EQ(text.underLine.size(), 2u);
    // The image's four vertices stay in the full list, which link ranges index, and are left out
    // of the text mesh.
    EXPECT_EQ(text.textMesh.size() + 4, text.m_TempAllVerts.size());

    RichText only;
    only.SetSpriteSource(&sprites);
    only.SetText("#IMAGE555#");
    laid.Build(only, 0);
    EXPECT_TRUE(only.textMesh.empty());
    EXPECT_EQ(only.m_TempAllVerts.size(), 4u);
    EXPECT_TRUE(only.underLine.empty());
}

// The engine's clock paces the line; a rebuild within the second only counts it.
class RichTextMeshLog : public CorvaTest::EngineTest
{
};

TEST_F(RichTextMeshLog, EachImageBoxOfALinkWritesATestLineBoundedPerSecond)
{
    CorvaTest::CDebugCapture logs;
    const auto lines = [&]
    {
        std::vector<std::string> found;
        for (const std::string& text : logs.Texts())
        {
            if (text.find("add url box") != std::string::npos)
            {
                found.push_back(text);
            }
        }
        return found;
    };
    Sprites sprites;
    RichText text;
    text.SetSpriteSource(&sprites);
    text.SetText("#UILINK<STR:a#IMAGE555#b#IMAGE555#>#");
    Laid laid;

    laid.Build(text, 0);
    EXPECT_TRUE(lines().empty()) << "written only in the log's test state";

    CorvaFramework::CDebug::IsTestState = true;
    laid.Build(text, 0);
    ASSERT_EQ(text.GetAllUrlInfo()[0].boxes.size(), 4u); // 'a', image, 'b', image
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], "add url box");
    laid.Build(text, 0);
    EXPECT_EQ(lines().size(), 1u) << "the second box and this rebuild's two are only counted";
    // Once the second has passed, the next line may be written. The first build held back one line
    // and the second build two, so it carries 1 + 2 = 3.
    harness.Clock().AdvanceRealTime(1.0);
    laid.Build(text, 0);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[1], "add url box [3 more like this left out]");

    // Images outside links and links without images write none.
    logs.Clear();
    // Moves past the pacing second again; otherwise a wrongly written line could be held back and
    // the empty result would prove nothing.
    harness.Clock().AdvanceRealTime(1.0);
    RichText plain;
    plain.SetSpriteSource(&sprites);
    plain.SetText("#IMAGE555##UILINK<STR:ab>#");
    laid.Build(plain, 0);
    EXPECT_TRUE(lines().empty());
}

TEST(RichTextMesh, FacesAnimateAtMostOneFramePerStep)
{
    struct Case
    {
        int32_t frames;
        int32_t elipse;
        std::vector<float> steps;
        std::vector<uint64_t> shown; // sprite number after each step
    };
    // The second number is the time per frame in milliseconds: with 100, two steps of 0.05 s make
    // one change, and a step of 0.5 s still moves on one frame. The fourth frame is followed by
    // the first. With 0 each step changes the frame, and a frame without a sprite leaves the last
    // one shown.
    const std::vector<Case> cases = {
        {4, 100, {0.05f, 0.05f, 0.1f, 0.5f, 0.1f, 0.1f}, {10300, 10301, 10302, 10303, 10300, 10301}},
        {1, 100, {0.2f, 0.2f}, {10300, 10300}},
        {4, 0, {0.0f, 0.0f}, {10301, 10302}},
        {6, 10, {0.1f, 0.1f, 0.1f, 0.1f}, {10301, 10302, 10303, 10303}}, // frames 4, 5 have no sprite
    };
    for (const auto& c : cases)
    {
        Sprites sprites;
        sprites.animation = RichTextSprites::Animation{c.frames, c.elipse, 0};
        RichText text;
        text.SetSpriteSource(&sprites);
        text.SetText("#FACE<X:1,Y:10300>#");
        Laid laid;
        laid.Build(text, 0);
        ASSERT_EQ(text.emojiDicTime.size(), 1u);
        for (size_t s = 0; s < c.steps.size(); ++s)
        {
            text.DrawSpriteAnimation(c.steps[s]);
            const auto shown = text.emojiDic.begin()->second;
            // The sprite on show is identified by comparing its record with the one filed under
            // the expected number; at() throws if that frame has no record.
            EXPECT_EQ(shown, text.emojiInfoDic.at(c.shown[s])) << c.frames << " step " << s;
        }
    }
}

TEST(RichTextMesh, EmojiRecordsGoBackToTheirPoolsOnce)
{
    Sprites sprites;
    sprites.animation = RichTextSprites::Animation{4, 100, 0};
    RichText text;
    text.SetSpriteSource(&sprites);
    text.SetText("#IMAGE10300##IMAGE10300#");
    // The tags have an entry and a timer each but share the frame records, which are filed by
    // sprite number: 10300 to 10303 make four, not eight.
    EXPECT_EQ(text.emojiDic.size(), 2u);
    EXPECT_EQ(text.emojiDicTime.size(), 2u);
    EXPECT_EQ(text.emojiInfoDic.size(), 4u);
    text.SetText("");
    // One record per sprite number (the first tag's and three frames'); the second tag's record is
    // let go. Each pool keeps at most ten.
    EXPECT_EQ(text.EmojiPoolCount(), 4);
    EXPECT_EQ(text.FramePoolCount(), 2);
    // Without a source the tag makes no records, so the pool count must stay at 4; a higher count
    // would mean that records were returned twice.
    text.SetSpriteSource(nullptr);
    text.SetText("#IMAGE10300#");
    text.SetText("x");
    EXPECT_EQ(text.EmojiPoolCount(), 4);

    // A sprite named by no number keeps its room and atlas but no record, and gives none back.
    sprites.sprites["abc"] = sprites.sprites["555"];
    RichText named;
    named.SetSpriteSource(&sprites);
    named.SetText("#IMAGEabc#");
    EXPECT_TRUE(named.emojiDic.empty());
    EXPECT_EQ(named.atlasName, std::vector<uint64_t>{2});
    named.SetText("");
    EXPECT_EQ(named.EmojiPoolCount(), 0);
}
