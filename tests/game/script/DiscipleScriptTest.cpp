// The disciple face of "LD" in real LuaJIT over the disciple manager on a client of the loopback game
// server: the declaration and the candidates read by field name, and the two requests.

#include "tests/game/marriage/MarriageTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace MarriageTest
{
namespace
{

class DiscipleScriptTest : public CorvaTest::ScriptFaceFixture<MarriageFixture>
{
};

TEST_F(DiscipleScriptTest, TheDeclarationAndCandidatesAreReadByFieldNameAndTheRequestsSent)
{
    EXPECT_EQ(Lua(R"lua(return Show("[" .. LD.GetMyDeclaration() .. "]", #LD.GetDisciplePlayers()))lua"),
              "[] 0");

    auto declaration = MyDeclarationNtf::Create();
    declaration->words = "收徒";
    auto candidates = DeclarationInfoNtf::Create();
    candidates->cnt = 1;
    auto info = PLAYER_VOET_INFO::Create();
    info->guid = 9;
    info->name = "乙";
    info->votes = 3;
    info->words = "乙的宣言";
    info->join_time = 1700000000;
    candidates->player_infos.push_back(std::move(info));
    ReceiveGS({Frame(*declaration), Frame(*candidates)});

    EXPECT_EQ(Lua(R"lua(local players = LD.GetDisciplePlayers()
local p = players[1]
LD.SendUpdateDeclaration("新宣言")
LD.SendDiscipleVote(uint64.new("9"))
return Show(LD.GetMyDeclaration(), #players, p.guid, p.name, p.votes, p.words, p.join_time))lua"),
              "收徒 1 9 乙 3 乙的宣言 1700000000");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"declare 新宣言", "vote 9"}));
}

// The candidates are the manager's own list: one kept before a notice shows the notice's candidates.
// The declaration reads "" before the first notice: the manager's stored value starts empty, and its rule
// holds over the script face's "nil before the server sent it".
TEST_F(DiscipleScriptTest, AKeptCandidateListFollowsTheNextNotice)
{
    EXPECT_EQ(Lua(R"lua(kept = LD.GetDisciplePlayers()
return Show(type(LD.GetMyDeclaration()), LD.GetMyDeclaration() == "", #kept, rawequal(kept, LD.GetDisciplePlayers())))lua"),
              "string true 0 true");
    const auto notice = [this](std::vector<std::pair<uint64_t, std::string>> players)
    {
        auto candidates = DeclarationInfoNtf::Create();
        candidates->cnt = static_cast<uint16_t>(players.size());
        for (auto& [guid, name] : players)
        {
            auto info = PLAYER_VOET_INFO::Create();
            info->guid = guid;
            info->name = name;
            candidates->player_infos.push_back(std::move(info));
        }
        ReceiveGS({Frame(*candidates)});
    };
    notice({{9, "乙"}, {10, "丙"}});
    EXPECT_EQ(Lua(R"lua(first = kept[1]
return Show(#kept, kept[1].name, kept[2].name))lua"),
              "2 乙 丙");
    notice({{11, "丁"}});
    // The kept record is the one the first notice made; the list holds the new one.
    EXPECT_EQ(Lua("return Show(#kept, kept[1].name, kept[2], first.name)"), "1 丁 nil 乙");
    EXPECT_EQ(Lua("kept[1] = 5 return 'written'").value_or("").rfind("error:", 0), 0u);
}

} // namespace
} // namespace MarriageTest
