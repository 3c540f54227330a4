/*
 * Covers the rewriting of a leading link tag into coloured text, and the boxes, clicks and
 * underline that follow from it. Setting the text produces the output and the link's vertex range;
 * the output must then be laid out by a text generator before the mesh walk can turn that range
 * into one box per line. The walk also hands the segments to the attached underline, which builds
 * its own quads. Clicks are tested against the boxes and report the link's name.
 */
#include "framework/richtext/UrlText.h"
#include "platform/engine/Font.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;

TEST(UrlText, OutputTextAndLink)
{
    struct Case
    {
        const char* text;
        const char* output;
        bool link;
        const char* name;
        int32_t start, end;
    };
    // A tag counts only at the very start of the text and with its closing mark. The name is the
    // PARAM value without its separator, 7;8 giving 78, or empty when there is none. Vertices run
    // from 17 * 4 = 68, and three letters end at 68 + 12 - 1 = 79.
    const std::vector<Case> cases = {
        {"#UILINK<WND:1,STR:abc,PARAM:7;8>#", "<color='#9ED7FF'>abc</color>", true, "78", 68, 79},
        {"#UILINK<WND:1,STR:abc>#xyz", "<color='#9ED7FF'>abc</color>xyz", true, "", 68, 79},
        {"#UILINK<WND:1>#", "<color='#9ED7FF'></color>", true, "", 68, 67},
        {"a#UILINK<STR:abc>#", "a#UILINK<STR:abc>#", false, "", 0, 0},
        {"#UILINK<STR:abc>", "#UILINK<STR:abc>", false, "", 0, 0},
        {"#NPCLINK<STR:abc>#", "#NPCLINK<STR:abc>#", false, "", 0, 0},
    };
    for (const auto& c : cases)
    {
        UrlText text;
        text.SetVerticesDirty(c.text);
        EXPECT_EQ(text.OutputText(), c.output) << c.text;
        ASSERT_EQ(text.UrlInfos().size(), c.link ? 1u : 0u) << c.text;
        if (c.link)
        {
            EXPECT_EQ(text.UrlInfos()[0].name, c.name);
            EXPECT_EQ(text.UrlInfos()[0].startIndex, c.start);
            EXPECT_EQ(text.UrlInfos()[0].endIndex, c.end);
        }
    }
    UrlText recoloured;
    recoloured.linkcolor = {1, 0, 0, 1};
    recoloured.SetVerticesDirty("#UILINK<STR:a>#");
    EXPECT_EQ(recoloured.OutputText(), "<color='#FF0000'>a</color>");
}

TEST(UrlText, WrappedLinkGetsABoxPerLineAndClicksReportItsName)
{
    Platform::Engine::Font font("test");
    Platform::Engine::TextGenerator generator;
    Platform::Engine::TextGenerationSettings settings;
    settings.font = &font;
    settings.fontSize = 20;
    settings.lineSpacing = 1.5f;
    settings.pivot = {0.0f, 1.0f};
    settings.generationExtents = {60.0f, 0.0f};
    UnderLine underline;
    UrlText text;
    text.Underline = &underline;
    text.SetVerticesDirty("#UILINK<STR:aaaa bbbb,PARAM:x>#");
    ASSERT_TRUE(generator.Populate(text.OutputText(), settings));
    text.OnPopulateMesh(generator, 1.0f, 20);
    const auto& link = text.UrlInfos()[0];
    ASSERT_EQ(link.boxes.size(), 2u);
    std::vector<std::string> clicked;
    text.onUrlClick = [&](const std::string& name) { clicked.push_back(name); };
    for (const auto& box : link.boxes)
    {
        EXPECT_TRUE(text.OnPointerClick({box.x + 1, box.y + 1}));
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"x", "x"}));
    EXPECT_FALSE(text.OnPointerClick({-100, -100}));
    EXPECT_EQ(underline.underLine.size(), 2u);
    // The first call takes up the new segments; a second one without a change has nothing to
    // report.
    EXPECT_TRUE(underline.LateUpdate());
    EXPECT_FALSE(underline.LateUpdate());
}

TEST(UrlText, UnderlineQuadIsATenthOfTheFontSize)
{
    UnderLine underline;
    underline.fontSize = 20;
    underline.linkcolor = {1, 0, 0, 1};
    underline.SetUnderLine({RichTextBox{{3, 4}, {13, 9}}, RichTextBox{{0, 0}, {5, 5}}});
    underline.underColor[1] = {1, 2, 3, 4};
    const auto mesh = underline.OnPopulateMesh();
    ASSERT_EQ(mesh.size(), 8u);
    // A tenth of 20 is 2, so the quad runs from y 4 to 6 and the box's other edge at 9 plays no
    // part. Segment 1 takes the colour entered under its index, segment 0 falls back to linkcolor.
    const std::vector<std::pair<float, float>> corners = {{3, 4}, {13, 4}, {13, 6}, {3, 6}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(mesh[i].position.x, corners[i].first);
        EXPECT_FLOAT_EQ(mesh[i].position.y, corners[i].second);
        EXPECT_EQ(mesh[i].color.r, 255);
        EXPECT_EQ(mesh[4 + i].color.b, 3);
    }
}
