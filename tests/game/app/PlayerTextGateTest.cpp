// The gate for other players' text: mark-up characters come out as their full-width look-alikes, the
// links players may send come out rebuilt from checked fields, and nothing the rich text acts on is
// left over, whatever the bytes.

#include <string>
#include <vector>

#include "framework/record/ClipName.h"
#include "framework/richtext/RichText.h"
#include "framework/text/Utf16.h"
#include "game/app/PlayerTextGate.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::PlayerTextGate::Pass;

const std::string L = "\xEF\xBC\x9C"; // ＜
// Each look-alike takes three bytes where the ASCII mark takes one, so escaped text grows. The
// bytes are spelt out so that the expected strings do not hang on how the source file is encoded.
const std::string R = "\xEF\xBC\x9E"; // ＞
const std::string H = "\xEF\xBC\x83"; // ＃
const std::string Z = "\xE2\x80\x8B"; // zero width
// A recording's name as the voice module forms it ("yyyy-MM-dd-HH-mm-ss"): one it keeps and fetches.
const std::string Stamp = "2027-01-03-19-53-14";

// The gate's output with the full-width marks written back as ASCII: what the player typed, when no
// link was rebuilt.
std::string Typed(const std::string& text)
{
    std::string out = text;
    for (const auto& [wide, narrow] : {std::pair{L, "<"}, {R, ">"}, {H, "#"}})
    {
        // The search resumes at the replaced position; the single ASCII byte now there cannot
        // match the wide mark again, so the loop moves on and ends. Only the three marks are
        // mapped back, not the full-width colon or the replacement character.
        for (size_t at = out.find(wide); at != std::string::npos; at = out.find(wide, at))
        {
            out.replace(at, wide.size(), narrow);
        }
    }
    return out;
}

// Asks the rich text itself which links it finds, in its own order, so the tests check what a
// player could click and not merely how the gated string looks.
std::vector<std::string> LinkNames(const std::string& text)
{
    CorvaFramework::RichText rich;
    rich.SetPlayerText(text);
    std::vector<std::string> names;
    for (const auto& link : rich.GetAllUrlInfo())
    {
        names.push_back(link.name);
    }
    return names;
}

// One line of player text and the exact bytes the gate must return; the label is printed on
// failure because the cases share one loop.
struct Case
{
    const char* what;
    std::string in;
    std::string out;
};

std::vector<Case> Cases()
{
    // The owner GUID is 2^32 + 5, so a gate that cut it to 32 bits would rebuild the link with 5
    // and fail the comparison.
    const std::string item = "#ITEMLINK<STR:【剑】,OWERGUID:4294967301,ITEMGUID:500,ITEMGRADE:3>#";
    const std::string team = "#UILINK<WND:申请入队,PARAM:Lu;7;30;60,STR:申请入队(2/5)>#";
    // A clip name of the most bytes a record link keeps, and one more.
    const std::string longest = std::string(124, 'k') + ".wav";
    // The longest name is 124 + 4 = 128 bytes; one more letter makes 129, which must turn the
    // whole link into plain text.
    const std::string tooLong = "k" + longest;
    // A link that fails a check is not dropped or repaired: its marks are escaped and its body
    // stays readable. Number fields are held to their width: grade 300 exceeds 255 and bag 70000
    // exceeds 65535, while an emoji Y of 2^64 - 1 is kept. A colon inside a player name becomes
    // full-width, so it cannot start another field; that expected string is split in two because
    // the "b" would otherwise be read as part of the hex escape. Each ill-formed sequence, even
    // the two-byte cut-off one, gives one replacement character.
    return {
        {"plain", "hi 你好", "hi 你好"},
        {"size tag", "<size=9999>W</size>", L + "size=9999" + R + "W" + L + "/size" + R},
        {"quad tag", "<quad size=24 width=99/>", L + "quad size=24 width=99/" + R},
        {"offset", "#OFFSET<X:0,Y:0>aOFFSETEND>#", H + "OFFSET" + L + "X:0,Y:0" + R + "aOFFSETEND" + R + H},
        {"window through an offset", "#SHOW#OFFSET<X:0,Y:0OFFSETEND>#UI<STR:click,UIWndName:RechargeUI>#",
         H + "SHOW" + H + "OFFSET" + L + "X:0,Y:0OFFSETEND" + R + H + "UI" + L +
             "STR:click,UIWndName:RechargeUI" + R + H},
        {"NPC walk through an offset", "#NPC#OFFSET<X:0,Y:0OFFSETEND>#LINK<STR:go,NPCID:7>#",
         H + "NPC" + H + "OFFSET" + L + "X:0,Y:0OFFSETEND" + R + H + "LINK" + L + "STR:go,NPCID:7" + R + H},
        {"window through a colour", "#COLORCOLORSHOWUI<STR:go,UIWndName:RechargeUI,Z:##",
         H + "COLORCOLORSHOWUI" + L + "STR:go,UIWndName:RechargeUI,Z:" + H + H},
        {"player link with extra keys",
         "#UILINK<WND:playerName,STR:Lu,UIWndName:RechargeUI,NPCID:7,MAPID:1,X:2,Y:3>#",
         H + "UILINK" + L + "WND:playerName,STR:Lu,UIWndName:RechargeUI,NPCID:7,MAPID:1,X:2,Y:3" + R + H},
        {"other window", "go #UILINK<WND:ShopUI,STR:shop>#now",
         "go " + H + "UILINK" + L + "WND:ShopUI,STR:shop" + R + H + "now"},
        {"item link", "看" + item + "吧", "看" + item + "吧"},
        {"item name with mark-up", "#ITEMLINK<STR:【<b>剑】,OWERGUID:1,ITEMGUID:2,ITEMGRADE:3>#",
         "#ITEMLINK<STR:【" + L + "b" + R + "剑】,OWERGUID:1,ITEMGUID:2,ITEMGRADE:3>#"},
        {"item GUID not a number", "#ITEMLINK<STR:【剑】,OWERGUID:1x,ITEMGUID:2,ITEMGRADE:3>#",
         H + "ITEMLINK" + L + "STR:【剑】,OWERGUID:1x,ITEMGUID:2,ITEMGRADE:3" + R + H},
        {"item grade beyond 8 bits", "#ITEMLINK<STR:【剑】,OWERGUID:1,ITEMGUID:2,ITEMGRADE:300>#",
         H + "ITEMLINK" + L + "STR:【剑】,OWERGUID:1,ITEMGUID:2,ITEMGRADE:300" + R + H},
        {"item name without brackets", "#ITEMLINK<STR:剑,OWERGUID:1,ITEMGUID:2,ITEMGRADE:3>#",
         H + "ITEMLINK" + L + "STR:剑,OWERGUID:1,ITEMGUID:2,ITEMGRADE:3" + R + H},
        {"item link with an extra key", "#ITEMLINK<STR:【剑】,OWERGUID:1,ITEMGUID:2,ITEMGRADE:3,ITEMID:5>#",
         H + "ITEMLINK" + L + "STR:【剑】,OWERGUID:1,ITEMGUID:2,ITEMGRADE:3,ITEMID:5" + R + H},
        {"record link", "#RECORDLINK<RecordName:k_20270102.wav>#", "#RECORDLINK<RecordName:k_20270102.wav>#"},
        {"record link of the voice module's time-stamp name", "#RECORDLINK<RecordName:" + Stamp + ">#",
         "#RECORDLINK<RecordName:" + Stamp + ">#"},
        {"record link with a tilde", "#RECORDLINK<RecordName:a~b>#",
         H + "RECORDLINK" + L + "RecordName:a~b" + R + H},
        {"record link leaving its folder", "#RECORDLINK<RecordName:../x>#",
         H + "RECORDLINK" + L + "RecordName:../x" + R + H},
        {"record link up a folder", "#RECORDLINK<RecordName:..>#",
         H + "RECORDLINK" + L + "RecordName:.." + R + H},
        {"record link to a hidden clip", "#RECORDLINK<RecordName:.x.wav>#",
         H + "RECORDLINK" + L + "RecordName:.x.wav" + R + H},
        {"record link of the longest clip name", "#RECORDLINK<RecordName:" + longest + ">#",
         "#RECORDLINK<RecordName:" + longest + ">#"},
        {"record link of a clip name too long", "#RECORDLINK<RecordName:" + tooLong + ">#",
         H + "RECORDLINK" + L + "RecordName:" + tooLong + R + H},
        {"record link with another key", "#RECORDLINK<RecordName:a,STR:x>#",
         H + "RECORDLINK" + L + "RecordName:a,STR:x" + R + H},
        {"player link", "hi #UILINK<WND:playerName,STR:Lu>#", "hi #UILINK<WND:playerName,STR:Lu>#"},
        {"player link with its parameter", "#UILINK<WND:playerName,STR:Lu,PARAM:1;2>#",
         "#UILINK<WND:playerName,STR:Lu,PARAM:1;2>#"},
        {"player name that would split a field", "#UILINK<WND:playerName,STR:a:b>#",
         "#UILINK<WND:playerName,STR:a\xEF\xBC\x9A"
         "b>#"},
        {"team application", team, team},
        {"team application without its text", "#UILINK<WND:申请入队,PARAM:Lu;7;30;60>#",
         "#UILINK<WND:申请入队,PARAM:Lu;7;30;60>#"},
        {"team application with a word for a number", "#UILINK<WND:申请入队,PARAM:Lu;x;30;60>#",
         H + "UILINK" + L + "WND:申请入队,PARAM:Lu;x;30;60" + R + H},
        {"emoji", "#FACE<X:1,Y:2>##FACE<X:3,Y:18446744073709551615>#",
         "#FACE<X:1,Y:2>##FACE<X:3,Y:18446744073709551615>#"},
        {"emoji bag beyond 16 bits", "#FACE<X:70000,Y:2>#", H + "FACE" + L + "X:70000,Y:2" + R + H},
        {"emoji fields swapped", "#FACE<Y:2,X:1>#", H + "FACE" + L + "Y:2,X:1" + R + H},
        {"colour spelt across links", "#FACE<X:1,Y:2>#COLORCOLORFF0000#FACE<X:1,Y:2>#",
         "#FACE<X:1,Y:2>#" + Z + "COLORCOLORFF0000" + Z + "#FACE<X:1,Y:2>#"},
        {"image spelt across links", "#FACE<X:1,Y:2>#IMAGE5#FACE<X:1,Y:2>#",
         "#FACE<X:1,Y:2>#" + Z + "IMAGE5" + Z + "#FACE<X:1,Y:2>#"},
        {"lower case after a link", "#FACE<X:1,Y:2>#ok", "#FACE<X:1,Y:2>#ok"},
        {"ill-formed UTF-8", "a\xFF<b\xE4\xBD", "a\xEF\xBF\xBD" + L + "b\xEF\xBF\xBD"},
        {"unclosed link", "#FACE<X:1,Y:2>", H + "FACE" + L + "X:1,Y:2" + R},
    };
}

TEST(PlayerTextGate, EscapesMarkupAndRebuildsOnlyTheLinksPlayersSend)
{
    for (const Case& c : Cases())
    {
        const std::string out = Pass(c.in);
        EXPECT_EQ(out, c.out) << c.what;
        // Running the gate on its own output must be harmless: rebuilt links are accepted again
        // unchanged, and neither the look-alikes nor the zero-width characters pile up.
        EXPECT_EQ(Pass(out), out) << c.what << ": a second pass changes nothing";
        EXPECT_TRUE(CorvaFramework::Utf16::IsValidUtf8(out)) << c.what;
    }
}

TEST(PlayerTextGate, TheRichTextFindsOnlyTheRebuiltLinksAndNoOtherMarkup)
{
    struct Shown
    {
        std::string in;
        std::vector<std::string> links;
    };
    // The fifth line puts a forged window link between two sound player links. Their closing and
    // opening marks touch it, so it checks that the neighbours lend it no "#" to work with: just
    // Lu and Bo may come back, in that order.
    for (const Shown& c : std::vector<Shown>{
             {"#SHOW#OFFSET<X:0,Y:0OFFSETEND>#UI<STR:click,UIWndName:RechargeUI>#", {}},
             {"#NPC#OFFSET<X:0,Y:0OFFSETEND>#LINK<STR:go,NPCID:7>#", {}},
             {"#COLORCOLORSHOWUI<STR:go,UIWndName:RechargeUI,Z:##", {}},
             {"#UILINK<WND:playerName,STR:Lu,UIWndName:RechargeUI>#", {}},
             {"#UILINK<WND:playerName,STR:Lu>##COLORCOLORSHOWUI<STR:go,UIWndName:RechargeUI,Z:#"
              "#UILINK<WND:playerName,STR:Bo>#",
              {"WND:playerName,STR:Lu", "WND:playerName,STR:Bo"}},
             {"#RECORDLINK<RecordName:a.wav>#", {"RecordName:a.wav"}},
             {"#RECORDLINK<RecordName:" + Stamp + ">#", {"RecordName:" + Stamp}},
         })
    {
        EXPECT_EQ(LinkNames(Pass(c.in)), c.links) << c.in;
    }
    // The first link ends in "#" and the next begins with one, so the text between them would read
    // as a colour tag although the player typed no mark of its own. The zero-width characters keep
    // the marks apart, and no colour tag may reach the output.
    CorvaFramework::RichText colour;
    colour.SetPlayerText(Pass("#FACE<X:1,Y:2>#COLORCOLORFF0000#FACE<X:1,Y:2>#"));
    EXPECT_EQ(colour.GetOutputTextValue().find("<color"), std::string::npos);
}

TEST(PlayerTextGate, ARecordLinkCarriesExactlyTheClipNamesTheVoiceModuleKeeps)
{
    // Built from the module's own limit, so the two names at and just over the limit follow it if
    // it changes.
    const std::string longest = std::string(CorvaFramework::ClipName::MaxBytes, 'k');
    for (const std::string& clip : {Stamp, std::string("v7_42_1"), longest, longest + "k", std::string(".x"),
                                    std::string(".."), std::string("a/b"), std::string("a~b")})
    {
        const std::string link = "#RECORDLINK<RecordName:" + clip + ">#";
        // A link comes back unchanged only when the gate accepted it, so this compares the gate's
        // verdict with the clip name check. If the two rules drift apart, players could send links
        // to clips that the voice module refuses, or lose links to clips it keeps.
        EXPECT_EQ(Pass(link) == link, CorvaFramework::ClipName::IsValid(clip)) << clip;
    }
    // The comparison above would also hold if both sides refused the time-stamp name, so its
    // acceptance is pinned separately.
    EXPECT_TRUE(CorvaFramework::ClipName::IsValid(Stamp));
}

TEST(PlayerTextGate, AHugeLineOfMarkupComesOutAsItsLookAlikes)
{
    std::string sizes;
    // One repeat is 11 + 1 + 7 = 19 bytes; 3421 of them fit, giving 64,999 bytes.
    while (sizes.size() + 19 <= 65000)
    {
        sizes += "<size=9999>W</size>";
    }
    // Opened links that never close, each a different body to look at.
    std::string opened;
    // One repeat is 12 bytes, so 5416 of them give 64,992. Every opening looks like the start of
    // an emoji link, which makes the gate look for an end that never comes.
    while (opened.size() + 12 <= 65000)
    {
        opened += "#FACE<X:1,Y:";
    }
    for (const std::string& line : {sizes, opened})
    {
        const std::string out = Pass(line);
        EXPECT_EQ(out.find_first_of("<>#"), std::string::npos);
        // Turning the look-alikes back must give the whole input, which proves that nothing was
        // cut off or dropped. This works because neither line holds a link that the gate rebuilds.
        EXPECT_EQ(Typed(out), line);
    }
}

TEST(PlayerTextGate, EscapeMakesTheMarkupCharactersInertAndKeepsTheRest)
{
    // Escape on its own replaces just the three marks. The comma and colons stay, and so does the
    // ill-formed byte 0xFF, which Pass would turn into a replacement character; the result is
    // therefore not always valid UTF-8.
    EXPECT_EQ(CorvaGame::PlayerTextGate::Escape("a<b>#c,d:e\xFF"), "a" + L + "b" + R + H + "c,d:e\xFF");
}

} // namespace
