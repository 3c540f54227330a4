/*
 * Runs marked-up strings through the parser and compares the node tree it builds with the expected
 * content, attributes, child count and printed dump. A node takes the leading text and the
 * attributes that directly follow it; text after those goes to a child node, which is how a long
 * line becomes a chain. The later tests cover long and deeply nested input, an attribute the
 * parser cannot read, and a subclass that overrides the parse step. The parse shares one static
 * text builder, expected to be empty afterwards.
 */
#include "framework/richtext/RichTextData.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;

TEST(RichTextData, ParsesRunsIntoNodesAndDumps)
{
    struct Case
    {
        const char* text;
        const char* content;
        std::vector<TextParserAttribute> attributes;
        size_t children;
        const char* dump;
    };
    const std::vector<Case> cases = {
        {"plain", "plain", {}, 0, "\nplain\n"},
        {"a#IMAGE<ID:5>#b#IMAGE<ID:6>#",
         "a",
         {TextParserAttribute::IMAGE},
         1,
         "\na\nIMAGE:5\n\nb\nIMAGE:6\n"},
        {"x#FOO#rest", "x", {}, 0, "\nx\n"}, // an unreadable attribute drops the rest
        // Numbers are written as the run time writes them.
        {"#OFFSET<X:0.00001,Y:-2.5>##FONTDISTANCE<DISX:12345678>#",
         "",
         {TextParserAttribute::OFFSET, TextParserAttribute::FONTDISTANCE},
         0,
         "\n\nOFFSET:1E-05,-2.5\nFONTDISTANCE:1.234568E+07\n"},
        {"#COLORFF0000#in#COLOREND#",
         "",
         {TextParserAttribute::COLOR},
         0,
         "\n\nCOLOR start\nCOLOR:0,FF0000\nin\n\nCOLOR end\n\n"},
    };
    for (const auto& c : cases)
    {
        RichTextData data;
        data.Parse(c.text);
        EXPECT_EQ(data.Content(), c.content) << c.text;
        EXPECT_EQ(data.attrDataIndex, c.attributes) << c.text;
        EXPECT_EQ(data.richText.size(), c.children) << c.text;
        EXPECT_EQ(data.ToString(), c.dump) << c.text;
    }
}

TEST(RichTextData, LongAndDeepTextsDoNotRecurse)
{
    std::string chain;
    for (int i = 0; i < 4000; ++i)
    {
        chain += "a#IMAGE<ID:1>#";
    }
    const auto longText = RichTextData::Create(chain);
    EXPECT_EQ(longText->ToString().size(), 4000u * std::string("\na\nIMAGE:1\n").size());

    std::string nested;
    for (int i = 0; i < 200; ++i)
    {
        // Wraps the previous text, so the colour runs end up 200 deep instead of following one
        // another as in the chain above.
        nested = "#COLORFF0000#" + nested + "#COLOREND#";
    }
    const auto deep = RichTextData::Create(nested);
    EXPECT_FALSE(deep->ToString().empty());
}

TEST(RichTextData, AnUnreadableAttributeLeavesNothingUnderNone)
{
    const auto data = RichTextData::Create("x#FOO#rest");
    // The key is present with an empty value, so a reader of this entry must test the optional;
    // plain text gets no such key.
    ASSERT_EQ(data->attrData.count(TextParserAttribute::None), 1u);
    EXPECT_FALSE(data->attrData.at(TextParserAttribute::None).has_value());
    EXPECT_EQ(RichTextData::Create("plain")->attrData.count(TextParserAttribute::None), 0u);
}

namespace
{
// A derived parse replaces the base's; creating first and parsing after reaches it.
class UpperNode : public RichTextData
{
protected:
    std::optional<std::string_view> GetOutputText(std::string_view text) override
    {
        // The base goes first because it stores the content rewritten below; its remainder is
        // passed back unchanged, so the caller gets the same remaining text as from the base.
        const auto rest = RichTextData::GetOutputText(text);
        std::string upper = Content();
        for (char& c : upper)
        {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        }
        SetContent(upper);
        return rest;
    }
};
} // namespace

TEST(RichTextData, ADerivedClassReplacesTheParse)
{
    UpperNode node;
    node.Parse("abc");
    EXPECT_EQ(node.Content(), "ABC");
    EXPECT_TRUE(RichTextData::s_TextBuilder.empty()) << "emptied at each parse";
}
