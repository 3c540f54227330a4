// LD.MatchListSort in real LuaJIT with the game's script faces: two pattern matches of the rich-text
// patterns compared by where they start, as answers and as a script's sort order; anything but two
// matches is refused with an error.

#include "framework/richtext/RichTextRegex.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ChatTest
{
namespace
{

using CorvaFramework::RegexMatch;
using CorvaFramework::RichTextRegex;

class ChatMatchListSortScriptTest : public CorvaTest::ScriptFaceFixture<::testing::Test>
{
protected:
    void SetUp() override
    {
        CorvaTest::ScriptFaceFixture<::testing::Test>::SetUp();
        // Two links, then a picture, and a second match at the start of another pattern and length.
        const std::u16string text = u"#ITEMLINK<STR:Sword,ID:1># and #UILINK<STR:Lu># #IMAGE7#";
        std::vector<RegexMatch> links;
        RichTextRegex(u"#ITEMLINK<(.*?)>#").Matches(text, links);
        RichTextRegex(u"#UILINK<(.*?)>#").Matches(text, links);
        std::vector<RegexMatch> others;
        RichTextRegex(u"#IMAGE([a-z0-9A-Z]+)#").Matches(text, others);
        RichTextRegex(u"#[A-Z]+").Matches(text, others);
        ASSERT_EQ(links.size(), 2u);
        ASSERT_GE(others.size(), 2u);
        ASSERT_EQ(others[1].index, 0u);
        ASSERT_NE(others[1].length, links[0].length);
        state.SetGlobal("item", std::make_shared<RegexMatch>(links[0]));
        state.SetGlobal("player", std::make_shared<RegexMatch>(links[1]));
        state.SetGlobal("image", std::make_shared<RegexMatch>(others[0]));
        state.SetGlobal("sameStart", std::make_shared<RegexMatch>(others[1]));
    }
};

TEST_F(ChatMatchListSortScriptTest, AnswersByStartPosition)
{
    ExpectValues("", {{"LD.MatchListSort(item, player)", "-1"},
                      {"LD.MatchListSort(player, item)", "1"},
                      {"LD.MatchListSort(image, player)", "1"},
                      {"LD.MatchListSort(item, sameStart)", "0"},
                      {"LD.MatchListSort(sameStart, item)", "0"},
                      {"LD.MatchListSort(item, item)", "0"}});
}

TEST_F(ChatMatchListSortScriptTest, AScriptSortsMatchesInTextOrderWithIt)
{
    ExpectValues(R"lua(local list = {image, player, item}
table.sort(list, function(x, y) return LD.MatchListSort(x, y) < 0 end))lua",
                 {{"rawequal(list[1], item)", "true"},
                  {"rawequal(list[2], player)", "true"},
                  {"rawequal(list[3], image)", "true"}});
}

TEST_F(ChatMatchListSortScriptTest, AnythingButTwoMatchesIsAnError)
{
    ExpectValues(R"lua(local function fails(...)
  local ok, err = pcall(LD.MatchListSort, ...)
  return ok and "ok" or "error"
end
missing = select(2, pcall(LD.MatchListSort, item, nil)))lua",
                 {{"tostring(missing):find('pattern match expected') ~= nil", "true"},
                  {"fails(nil, item)", "error"},
                  {"fails(item)", "error"},
                  {"fails(item, {})", "error"},
                  {"fails(item, 3)", "error"},
                  {"fails(item, newproxy())", "error"},
                  {"fails(LD, item)", "error"}});
}

} // namespace
} // namespace ChatTest
