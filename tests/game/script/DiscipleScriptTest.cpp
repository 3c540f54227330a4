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

} // namespace
} // namespace MarriageTest
