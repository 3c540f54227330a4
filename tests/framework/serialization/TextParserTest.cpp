/*
 * Exercises ParseAttribute, which recognises the markup construct at a position, reports its kind,
 * moves the position past it and fills a RichData record. Blocks such as COLOR yield the text
 * between their start and end marks, while single constructs such as LINK pass their body to a
 * handler that picks out named pairs. The handler table is part of the static parser state, so the
 * fixture resets it around each test. The smaller functions for frames, colours, pairs and lists
 * are also tested on their own.
 */
#include "framework/serialization/TextParser.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;

namespace
{
using Texts = std::vector<std::string>;

class TextParserTest : public testing::Test
{
protected:
    void SetUp() override { TextParser::ResetState(); }
    // A test may replace a handler, and that would otherwise carry over into whichever test runs
    // next.
    void TearDown() override { TextParser::ResetState(); }

    struct Parsed
    {
        TextParserAttribute kind;
        int32_t index;
        std::string inner;
        RichData data;
    };

    // Calls ParseAttribute with marked outputs. After a miss, "untouched" shows that the inner
    // text was not written, while the vanished "stale" shows that the record was emptied.
    static Parsed Parse(std::string_view text, int32_t index = 0)
    {
        Parsed p{TextParserAttribute::None, index, "untouched", {}};
        p.data.STR = "stale"; // the record is replaced in every case
        p.kind = TextParser::ParseAttribute(text, p.index, p.inner, p.data);
        return p;
    }
};

TEST_F(TextParserTest, BlocksGiveTheirInnerTextAndValues)
{
    const auto color = Parse("#COLORff0000#red#COLOREND# rest");
    EXPECT_EQ(color.kind, TextParserAttribute::COLOR);
    EXPECT_EQ(color.inner, "red");
    EXPECT_EQ(color.data.COLORS, Texts{"ff0000"});
    EXPECT_EQ(color.index, 26);
    EXPECT_FALSE(color.data.SELECT);

    const auto select = Parse("#SELECT#a#SELECTEND#");
    EXPECT_EQ(select.kind, TextParserAttribute::SELECT);
    EXPECT_EQ(select.inner, "a");
    EXPECT_TRUE(select.data.SELECT);
    EXPECT_EQ(select.index, 20);

    // The values are cut at commas, and this block also sets SELECT, which a plain COLOR block
    // does not.
    const auto autoColor = Parse("#AUTOCOLORred,blue#go#AUTOCOLOREND#");
    EXPECT_EQ(autoColor.kind, TextParserAttribute::AUTOCOLOR);
    EXPECT_EQ(autoColor.inner, "go");
    EXPECT_EQ(autoColor.data.AUTOCOLORS, (Texts{"red", "blue"}));
    EXPECT_TRUE(autoColor.data.SELECT);

    EXPECT_EQ(Parse("#AUTOCOLOR#x#AUTOCOLOREND#").data.AUTOCOLORS, Texts{""});
    // A block inside another ends at the first end mark.
    EXPECT_EQ(Parse("#COLORa#x#COLORb#y#COLOREND#z#COLOREND#").inner, "x#COLORb#y");
}

TEST_F(TextParserTest, IncompleteOrUnknownMarkupIsNotRecognised)
{
    // Each text lacks a closing part, names no known construct or has the wrong letter case. The
    // position must stay put so that the caller can take the text as it stands.
    for (const char* text : {"#COLORff0000#red", "#COLORff0000", "#SELECT#a", "#AUTOCOLORred#go",
                             "#LINK<a:b>", "plain", "#UNKNOWN#", "#", "", "#link#", "#COLOR"})
    {
        const auto p = Parse(text);
        EXPECT_EQ(p.kind, TextParserAttribute::None) << text;
        EXPECT_EQ(p.index, 0) << text;
        EXPECT_EQ(p.inner, "untouched") << text;
        EXPECT_FALSE(p.data.STR || p.data.COLORS || p.data.LinkSTR || p.data.SELECT) << text;
    }
    // Positions outside the text are a plain miss: -1 lies before it, and 8 is beyond its seven
    // units.
    EXPECT_EQ(Parse("a#LINK#", -1).kind, TextParserAttribute::None);
    EXPECT_EQ(Parse("a#LINK#", 8).kind, TextParserAttribute::None);
}

TEST_F(TextParserTest, NamedConstructsFillTheirFields)
{
    const auto link = Parse("#LINK<MAP:1001,X:20,Y:35.5,STR:go there>#");
    EXPECT_EQ(link.kind, TextParserAttribute::LINK);
    EXPECT_EQ(link.data.LinkSTR, "<MAP:1001,X:20,Y:35.5,STR:go there>");
    EXPECT_EQ(link.data.MAP, "1001");
    EXPECT_EQ(link.data.X, 20.0f);
    EXPECT_EQ(link.data.Y, 35.5f);
    EXPECT_EQ(link.data.STR, "go there");
    EXPECT_EQ(link.inner, link.data.LinkSTR);

    // A link without a body is still a link. LinkSTR is then present but empty, which differs from
    // the unset MAP, STR and X.
    const auto empty = Parse("#LINK#");
    EXPECT_EQ(empty.kind, TextParserAttribute::LINK);
    EXPECT_EQ(empty.data.LinkSTR, "");
    EXPECT_FALSE(empty.data.MAP || empty.data.STR || empty.data.X);
    EXPECT_EQ(empty.index, 6);

    // Being recognised and being filled are separate: the kind and LinkSTR are given even when
    // there are too few pairs to read the fields.
    const auto npc = Parse("#NPCLINK<STR:Bob>#");
    EXPECT_EQ(npc.kind, TextParserAttribute::NPCLINK);
    EXPECT_EQ(npc.data.LinkSTR, "<STR:Bob>");
    EXPECT_FALSE(npc.data.STR || npc.data.NPCID); // one pair only
    // The id uses the full unsigned 64-bit range.
    const auto npc2 = Parse("#NPCLINK<STR:Bob,NPCID:18446744073709551615>#");
    EXPECT_EQ(npc2.data.NPCID, UINT64_MAX);

    const auto item = Parse("#ITEMLINK<STR:Sword,ITEMID:5>#");
    EXPECT_EQ(item.kind, TextParserAttribute::ITEMLINK);
    EXPECT_EQ(item.data.STR, "Sword");
    EXPECT_EQ(item.data.ITEMID, 5);
    EXPECT_FALSE(item.data.LinkSTR);

    const auto ui = Parse("#UILINK<WND:Bag,STR:open,PARAM:1;2>#");
    EXPECT_EQ(ui.kind, TextParserAttribute::UILINK);
    EXPECT_EQ(ui.data.WND, "Bag");
    EXPECT_EQ(ui.data.STR, "open");
    // PARAM is a list cut at ";", since a comma already divides the pairs.
    EXPECT_EQ(ui.data.PARAM, (Texts{"1", "2"}));
    EXPECT_FALSE(Parse("#UILINK<WND:Bag,PARAM:>#").data.PARAM);

    const auto show = Parse("#SHOWUI<STR:s,UIWndName:Shop,UIIndex:-3>#");
    EXPECT_EQ(show.kind, TextParserAttribute::SHOWUI);
    EXPECT_EQ(show.data.UIWndName, "Shop");
    EXPECT_EQ(show.data.UIIndex, -3);
    EXPECT_EQ(show.data.STR, "s");

    EXPECT_FALSE(Parse("#FACE<id:3>#").data.ID); // keys are case-sensitive
    EXPECT_EQ(Parse("#FACE<id:3>#").kind, TextParserAttribute::FACE);
    EXPECT_EQ(Parse("#FACE<ID:3>#").data.ID, 3u);
    EXPECT_EQ(Parse("#FONTDISTANCE<DISX:1.5e1>#").data.DISX, 15.0f);
    EXPECT_EQ(Parse("#OFFSET<X:-1,Y:2>#").data.Y, 2.0f);
    EXPECT_EQ(Parse("#POS<X: 4 ,Y:x>#").data.X, 4.0f);
    EXPECT_FALSE(Parse("#POS<X: 4 ,Y:x>#").data.Y); // a value that does not read stays empty
    EXPECT_FALSE(Parse("#POS<X:1>#").data.X);       // two pairs required
    // The construct is recognised and stepped over, but its pairs are not read into the record.
    const auto name = Parse("#NAMELINK<STR:x,ID:1>#");
    EXPECT_EQ(name.kind, TextParserAttribute::NAMELINK);
    EXPECT_FALSE(name.data.STR || name.data.ID || name.data.LinkSTR);
}

TEST_F(TextParserTest, ImageTakesAnIdPairOrABareNumber)
{
    struct Case
    {
        const char* text;
        std::optional<uint64_t> id;
    };
    // An id comes from exactly one pair named ID, or from a bare unsigned number. The other forms
    // are still images, but without an id.
    const Case cases[] = {
        {"#IMAGE<ID:1024>#", 1024},          {"#IMAGE1024#", 1024},
        {"#IMAGE<1024>#", std::nullopt},     {"#IMAGE<X:1>#", std::nullopt},
        {"#IMAGE<ID:1,X:2>#", std::nullopt}, {"#IMAGE -7#", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const auto p = Parse(c.text);
        EXPECT_EQ(p.kind, TextParserAttribute::IMAGE) << c.text;
        EXPECT_EQ(p.data.ID, c.id) << c.text;
    }
}

TEST_F(TextParserTest, PositionsCountUtf16UnitsAroundTheMarkup)
{
    // "中" is one unit, the emoji two: the construct starts at unit 3 and ends at unit 9.
    const std::string text = "\u4E2D\U0001F600#LINK#\u6587";
    const auto p = Parse(text, 3);
    EXPECT_EQ(p.kind, TextParserAttribute::LINK);
    EXPECT_EQ(p.index, 9);
    EXPECT_EQ(Parse(text, 2).kind, TextParserAttribute::None); // inside the pair
    // Ten units of start mark, three of inner text and ten of end mark make 23; counting bytes or
    // code points would give another number.
    const auto color = Parse("#COLORfff#\U0001F600\u4E2D#COLOREND#");
    EXPECT_EQ(color.inner, "\U0001F600\u4E2D");
    EXPECT_EQ(color.index, 23);
}

TEST_F(TextParserTest, HandlersSetBeforeFirstUseAreKept)
{
    auto& handlers = TextParser::State().ParserAttributeFun;
    // The table is filled on the first parse, and an entry already there is not overwritten.
    // Because handlers is a reference, its size afterwards shows all eleven entries, with this one
    // among them.
    handlers[TextParserAttribute::FACE] = [](std::string_view body, RichData& d)
    { d.STR = "face:" + std::string(body); };
    EXPECT_EQ(Parse("#FACE<ID:1>#").data.STR, "face:<ID:1>"); // a handler set before first use is kept
    EXPECT_EQ(handlers.size(), 11u);
    EXPECT_EQ(Parse("#LINK<STR:a>#").data.STR, "a");
}

TEST_F(TextParserTest, FramedConstructsAndBlocksOnTheirOwn)
{
    int32_t index = 1;
    std::string inner = "keep";
    // The frame starts at unit 1, and the position ends at 5, just past the "]".
    EXPECT_TRUE(TextParser::ParseLink("[", "]", "x[ab]c", index, inner));
    EXPECT_EQ(inner, "ab");
    EXPECT_EQ(index, 5);
    // An empty opening or closing mark is refused. A miss changes neither the position nor the
    // inner text, as the checks below confirm.
    EXPECT_FALSE(TextParser::ParseLink("", "]", "x[ab]c", index, inner));
    // The assignment yields index itself, so one argument both resets the position and passes it
    // by reference.
    EXPECT_FALSE(TextParser::ParseLink("[", "", "[ab]", index = 0, inner));
    EXPECT_FALSE(TextParser::ParseLink("[", "]", "[ab", index = 0, inner));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(inner, "ab");

    std::vector<std::string> colors = {"old"};
    index = 0;
    // Colours are appended to the caller's list, so "old" stays in front. The list may be null
    // when only the inner text is wanted.
    EXPECT_TRUE(TextParser::ParseColor("#COLORc#t#COLOREND#", index, &colors, inner));
    EXPECT_EQ(colors, (Texts{"old", "c"}));
    index = 0;
    EXPECT_TRUE(TextParser::ParseColor("#COLORc#t#COLOREND#", index, nullptr, inner));
    index = 0;
    EXPECT_TRUE(TextParser::ParseAutoColor("#AUTOCOLORa,,b#t#AUTOCOLOREND#", index, &colors, inner));
    EXPECT_EQ(colors, (Texts{"old", "c", "a", "", "b"}));
}

TEST_F(TextParserTest, KeyValueAndListForms)
{
    // Pairs have no equality of their own; compare their fields.
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Keeps a missing list apart from an empty one: empty text gives none, while "<<>>" gives a
    // list with no pairs.
    const auto fieldsOf = [](const std::optional<std::vector<Pair<std::string, std::string>>>& pairs)
    {
        std::optional<Pairs> fields;
        if (pairs)
        {
            fields.emplace();
            for (const auto& pair : *pairs)
            {
                fields->emplace_back(pair.Key, pair.Value);
            }
        }
        return fields;
    };
    struct Case
    {
        std::string text;
        std::optional<Pairs> pairs;
    };
    // Angle brackets are stripped from both ends in any mix, and blanks inside a value are kept.
    // The piece "B" has no colon and ends the reading, so the later C:3 is lost. A piece with two
    // colons gives no pair either, while "STR:" gives an empty value.
    const Case cases[] = {
        {"<MAP:1001,X:20,Y:35,STR:go there>",
         Pairs{{"MAP", "1001"}, {"X", "20"}, {"Y", "35"}, {"STR", "go there"}}},
        {"<A:1,B,C:3>", Pairs{{"A", "1"}}},
        {"<<>>", Pairs{}},
        {"", std::nullopt},
        {"A:1:2", Pairs{}},
        {"STR:", Pairs{{"STR", ""}}},
        {"><K: v >><", Pairs{{"K", " v "}}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(fieldsOf(TextParser::ToKeyValue(c.text)), c.pairs) << c.text;
    }
    EXPECT_EQ(TextParser::ToListValue("a;;b"), (Texts{"a", "", "b"}));
    EXPECT_EQ(TextParser::ToListValue(""), std::nullopt);
}
} // namespace
