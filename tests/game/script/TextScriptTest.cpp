// Window scripts' text, colour, clock and number helpers through "CL" and "GameGeneralScriptUtility",
// with real LuaJIT; the game-master line and the server clock against the loopback game server.

#include "framework/net/WireWriter.h"
#include "framework/utility/WordFilterUtility.h"
#include "game/GameServices.h"
#include "game/chat/ChatHooks.h"
#include "game/guild/FactionDataManager.h"
#include "game/guild/GuildServices.h"
#include "game/net/GameServerHooks.h"
#include "game/net/NetServices.h"
#include "game/script/ScriptServices.h"
#include "game/world/SceneTool.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/launcher.h"
#include "tables/presentation.h"
#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using CorvaTest::Bytes;

// Stacks the script helpers on the role server fixture, so one test can run a chunk and then read
// the frames that chunk made the client send.
class TextScriptTest : public CorvaTest::ScriptFaceFixture<CorvaTest::RoleServerFixture>
{
protected:
    // The clock offset and the two hook sets are process-wide and outlive a test. They go back to
    // zero and empty before the base class tears down, so a later test starts on the plain local
    // clock again.
    void TearDown() override
    {
        CorvaGame::FactionDataManager::Instance().m_timeInternal = 0;
        CorvaGame::GameServerHooks::Current().SetServerTimeOffset = nullptr;
        CorvaGame::ChatHooks::Current() = {};
        ScriptFaceFixture::TearDown();
    }
    // Builds the expected body with the message's own serialiser, so a comparison covers each byte
    // of both texts, spaces included. The frame header is not part of it.
    static Bytes Command(const std::string& cmd, const std::string& param)
    {
        auto expected = NetworkProtocol::GMCommandReq::Create();
        expected->cmd = cmd;
        expected->param = param;
        CorvaFramework::WireWriter writer;
        NetworkProtocol::GMCommandReq::ToStream(writer, *expected);
        return Bytes(writer.Bytes().begin(), writer.Bytes().end());
    }
};

TEST_F(TextScriptTest, DisplayLengthRulesCountLettersDigitsWideCharactersAndSurrogatePairs)
{
    // The four numbers stand in the order of the four calls below: GetStringLength, then
    // NoDifferLetter, NoDifferLetterAndNum and CharLengthEqually. For "Aa中1" the first gives
    // 1+1+2+1 = 5, the second weighs letters 2 and gives 7, the third weighs digits 2 as well and
    // gives 8, and the last weighs each character 2, also 8.
    struct Case
    {
        const char* text; // a Lua expression
        const char* lengths;
    };
    // Rules A to D; a surrogate pair is two UTF-16 units above 127 under A, one character under B to D.
    const std::vector<Case> cases = {
        {R"("Aa中1")", "5 7 8 8"},
        {R"("?!")", "2 3 3 4"},
        {R"("\240\159\152\128")", "4 2 2 2"},
        {R"("a\240\159\152\128中")", "7 6 6 6"},
        {R"("")", "0 0 0 0"},
        {"nil", "0 0 0 0"},
    };
    // Each row runs through both tables, so a function bound differently in one of them shows up
    // under its trace.
    for (const char* table : {"CL", "GameGeneralScriptUtility"})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(table) + " " + c.text);
            const std::string t = table;
            EXPECT_EQ(Lua("local s = " + std::string(c.text) + "\nreturn Show(" + t +
                          ".GetStringLength(s), " + t + ".GetStringLengthNoDifferLetter(s), " + t +
                          ".GetStringLengthNoDifferLetterAndNum(s), " + t +
                          ".GetStringLengthCharLengthEqually(s))"),
                      c.lengths);
        }
    }
    // The cut weighs each character 2 and stops before the one that would pass the limit. With
    // limit 5, "中文ab" keeps two characters (4), since a third would make 6, and with limit 1 it
    // keeps none. Nil text and a negative limit give an empty text, not an error.
    EXPECT_EQ(Lua(R"lua(local cut = CL.GetStringCharLengthEquallyByLength
return Show(cut("中文ab", 5), "[" .. cut("中文ab", 1) .. "]", cut("a\240\159\152\128b", 4) == "a\240\159\152\128",
  "[" .. cut(nil, 8) .. "]", cut("ab", 100), "[" .. GameGeneralScriptUtility.GetStringCharLengthEquallyByLength("ab", -3) .. "]"))lua"),
              "中文 [] true [] ab []");
}

TEST_F(TextScriptTest, RadixThirtyTwoCarriesGuidsAboveTwoToTheFiftyThreeBothWays)
{
    // 1023 is 31 * 32 + 31, hence "vv". Digits are lower case in both directions: "VV" is not read
    // as 1023 but gives 0, as the empty text and nil do.
    EXPECT_EQ(Lua(R"lua(return Show(CL.uLong2Str(32), CL.uLong2Str(1023), CL.uLong2Str(0), CL.Str2uLong("VV"),
  CL.Str2uLong(""), CL.Str2uLong(nil)))lua"),
              "10 vv 0 0 0 0");
    // The numbers enter as text through uint64.new because a Lua number is a double and cannot
    // hold 2^53 + 1. Each digit carries five bits, so the largest 64-bit value is twelve "v" with
    // the remaining four bits, "f", in front.
    EXPECT_EQ(Lua(R"lua(local out = {}
for _, text in ipairs({"9007199254740993", "18446744073709551615", "5764607523034234881"}) do
  local guid = uint64.new(text)
  local radix = GameGeneralScriptUtility.uLong2Str(guid)
  out[#out + 1] = radix .. "=" .. tostring(CL.Str2uLong(radix))
end
return table.concat(out, " "))lua"),
              "80000000001=9007199254740993 fvvvvvvvvvvvv=18446744073709551615 "
              "5000000000001=5764607523034234881");
}

TEST_F(TextScriptTest, ColourTextsReadBytesOrTheZeroToOneForm)
{
    // The colour column lists red, green, blue and alpha with five decimals, or "error" where the
    // call raises one.
    struct Case
    {
        const char* text;
        const char* colour;
    };
    // Three or four parts are bytes divided by 255, so 51 gives 0.2 and 128 gives 0.50196, and a
    // missing alpha is 1. One or two parts are taken as they stand and the rest, alpha included,
    // stay 0, so "1,0" is full red and not 1/255. Spaces around a part are accepted, while
    // brackets, words and an empty part between commas are errors. Empty text and nil give opaque
    // white.
    const std::vector<Case> cases = {
        {R"("255,0,0")", "1.00000 0.00000 0.00000 1.00000"},
        {R"("255,255,255,128")", "1.00000 1.00000 1.00000 0.50196"},
        {R"(" 51 , 102,0")", "0.20000 0.40000 0.00000 1.00000"},
        {R"("")", "1.00000 1.00000 1.00000 1.00000"},
        {"nil", "1.00000 1.00000 1.00000 1.00000"},
        {R"("0.2,0.4")", "0.20000 0.40000 0.00000 0.00000"},
        {R"("0.5")", "0.50000 0.00000 0.00000 0.00000"},
        {R"("1,0")", "1.00000 0.00000 0.00000 0.00000"},
        {"\"(1,2,3,4)\"", "error"},
        {R"("red,green,blue")", "error"},
        {R"("1,,3")", "error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The pcall turns a raised error into the text "error", so failing rows compare like the
        // others and do not end the test.
        EXPECT_EQ(Lua("local ok, c = pcall(CL.StringToColor, " + std::string(c.text) + ")\n" +
                      R"lua(if not ok then return "error" end
return string.format("%.5f %.5f %.5f %.5f", c.r, c.g, c.b, c.a))lua"),
                  c.colour);
    }
}

TEST_F(TextScriptTest, ObjectKindsReadTheTopFourBits)
{
    // Guids are kept as text and go through uint64.new, because a Lua number would lose the last
    // digit of values such as 2^60 + 1.
    struct Case
    {
        const char* guid;
        const char* kinds; // IsPet, IsItem
    };
    // The kind is the guid shifted right by 60. 1152921504606846976 is 2^60, kind 1, and
    // 5764607523034234881 is 5 * 2^60 + 1, kind 5. 4294967297 is 2^32 + 1, so its top bits are
    // zero and it is neither.
    const std::vector<Case> cases = {
        {"0", "false false"},
        {"1152921504606846976", "true false"},   // kind 1 alone
        {"1152921504606846977", "true false"},   // a pet
        {"5764607523034234881", "false true"},   // an item
        {"4294967297", "false false"},           // a player
        {"18446744073709551615", "false false"}, // kind 15 names none
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.guid);
        const std::string guid = std::string("uint64.new(\"") + c.guid + "\")";
        // This call and the next swap the tables, so both functions are checked through both of
        // them.
        EXPECT_EQ(Lua("return Show(CL.IsPet(" + guid + "), GameGeneralScriptUtility.IsItem(" + guid + "))"),
                  c.kinds);
        EXPECT_EQ(Lua("return Show(GameGeneralScriptUtility.IsPet(" + guid + "), CL.IsItem(" + guid + "))"),
                  c.kinds);
    }
    // A plain Lua number is accepted in place of a uint64 as well.
    EXPECT_EQ(Lua("return Show(CL.IsPet(0), CL.IsItem(0))"), "false false");
}

TEST_F(TextScriptTest, GameMasterLinesReachTheServerSplitAtTheFirstSpace)
{
    // Taken before the script runs, so the lookups below start after the frames of the connection.
    // Each lookup moves on past the frame it found, which is why the order of the three
    // expectations matters.
    size_t seen = server.Frames().size();
    EXPECT_EQ(Lua(R"lua(CL.GMCommandReq("@additem 1001  5 ")
GameGeneralScriptUtility.GMCommandReq("@level")
CL.GMCommandReq("money 5")
CL.GMCommandReq(nil)
CL.GMCommandReq("@marker")
return "sent")lua"),
              "sent");
    const uint16_t id = NetworkProtocol::GMCommandReq::protocolid;
    // The "@" is dropped and the first space ends the command. What follows is kept untouched,
    // with its double space and its trailing one.
    EXPECT_EQ(NextBodyOf(3, id, seen), std::optional<Bytes>(Command("additem", "1001  5 ")));
    // Without a space the whole line is the command, and the parameter is empty.
    EXPECT_EQ(NextBodyOf(3, id, seen), std::optional<Bytes>(Command("level", "")));
    // The line without "@" sent nothing: the marker comes next.
    EXPECT_EQ(NextBodyOf(3, id, seen), std::optional<Bytes>(Command("marker", "")));
}

TEST_F(TextScriptTest, TheServerClockFollowsTheVersionCheckAndTheLocalClock)
{
    EXPECT_EQ(Lua("return tostring(CL.GetSerTimeByNetTime())"),
              std::to_string(CorvaGame::SceneTool::GetTickCount()))
        << "before the first check it is the local clock";
    // The registrations fill the process-wide hooks that TearDown empties again, so they have to
    // run before the version check arrives.
    CorvaGame::RegisterNetServices();
    CorvaGame::RegisterGuildServices();
    CorvaGame::RegisterScriptServices();
    CorvaTest::GameServer checking;
    ASSERT_TRUE(ConnectTo(checking));
    auto check = NetworkProtocol::ClientVerReq::Create();
    // A stamp 100 ahead of the local clock must leave exactly that difference as the stored
    // offset.
    check->time_stamp = static_cast<uint32_t>(Now()) + 100;
    ASSERT_TRUE(
        checking.SendFrame(3, NetworkProtocol::ClientVerReq::protocolid, NetManagerSupport::Body(*check)));
    ASSERT_TRUE(PumpNetwork([] { return CorvaGame::FactionDataManager::Instance().m_timeInternal == 100; }));
    // The local clock moves on after the check, which shows that the offset is added to a running
    // clock and not that the stamp itself is handed out.
    Advance(5000);
    const std::string expected = std::to_string(CorvaGame::SceneTool::GetTickCount() + 100);
    EXPECT_EQ(Lua("return tostring(CL.GetSerTimeByNetTime())"), expected);
    EXPECT_EQ(Lua("return tostring(GameGeneralScriptUtility.GetSerTimeByNetTime())"), expected);
    // The chat stamps its black list with the same clock.
    ASSERT_TRUE(CorvaGame::ChatHooks::Current().ServerSeconds);
    EXPECT_EQ(std::to_string(CorvaGame::ChatHooks::Current().ServerSeconds()), expected);
    const std::string millisecond = *Lua("return tostring(CL.GetMillisecond())");
    EXPECT_EQ(millisecond, std::to_string(CorvaGame::SceneTool::GetMillisecond()));
}

TEST_F(TextScriptTest, VersionsAndTheWordFilterAnswerThroughBothTables)
{
    // The brackets keep an empty version visible in the joined text. An empty text holds no
    // sensitive word and comes back empty from the mask.
    EXPECT_EQ(Lua(R"lua(return Show(CL.FrameworkVersion(), GameGeneralScriptUtility.FrameworkVersion(),
  "[" .. CL.Version() .. "]", "[" .. CL.VersionTime() .. "]",
  CL.CheckSensitiveWord("", 0), GameGeneralScriptUtility.FilterWordsWithChar("", 42, 0, nil) == ""))lua"),
              "1.0.0.0 1.0.0.0 [] [] false true");
}

// The native library versions win when one is set; else the boot version with its revision raised.
TEST_F(TextScriptTest, TheVersionIsTheLibrarysElseTheBootsWithItsRevisionRaised)
{
    // Both pools are process-wide, so they are emptied first. Otherwise a library row left by
    // another test would win over the boot version.
    BootConfigDataPool::Instance().Clear();
    SoVersionDataPool::Instance().Clear();
    // The pool was just emptied, yet this call has to supply a boot row. The script reads the
    // values set on it here.
    const auto boot = BootConfigDataPool::Instance().GetBoot(-1, true);
    ASSERT_NE(boot, nullptr);
    boot->Version = "1.2.3.4";
    boot->BuildTime = "2026-12-31 23:59";
    EXPECT_EQ(Lua("return Show(CL.Version(), GameGeneralScriptUtility.Version(), CL.VersionTime())"),
              "1.2.3.5 1.2.3.5 2026-12-31 23:59");
    // The row without a version goes in first, so the search must go on past it once the second
    // row is there.
    auto empty = std::make_shared<SoVersion>();
    empty->ID = "a";
    SoVersionDataPool::Instance().Add(empty->ID, empty);
    EXPECT_EQ(Lua("return CL.Version()"), "1.2.3.5") << "a library row without a version is passed over";
    auto library = std::make_shared<SoVersion>();
    library->ID = "b";
    library->Version = "7.0.1";
    SoVersionDataPool::Instance().Add(library->ID, library);
    // The library's version comes back as written, while the boot's last number went from 4 to 5.
    EXPECT_EQ(Lua("return GameGeneralScriptUtility.Version()"), "7.0.1");
    SoVersionDataPool::Instance().Clear();
    BootConfigDataPool::Instance().Clear();
    EXPECT_EQ(Lua("return Show('[' .. CL.Version() .. ']', '[' .. CL.VersionTime() .. ']')"), "[] []");
}

// The game's registration hands the word filter the sensitive-word table's first row, as the client
// starts: a script's check and mask of a text find its words.
TEST_F(TextScriptTest, TheGamesRegistrationGivesTheWordFilterTheTablesFirstRow)
{
    // Registration runs before the row exists, so the check can only succeed if the table is read
    // when a text is checked and not when the provider is installed.
    CorvaGame::RegisterGameServices();
    auto row = std::make_shared<SensitiveConfig>();
    row->Words.push_back("bad");
    SensitiveConfigDataPool::Instance().Add(row);
    // 42 is the character code of "*". The mask of "so bad" has four stars, not three: the space
    // before the word is covered too, and the text keeps its six characters.
    EXPECT_EQ(Lua(R"lua(return Show(CL.CheckSensitiveWord("so bad", 0), CL.CheckSensitiveWord("so good", 0),
  GameGeneralScriptUtility.FilterWordsWithChar("so bad", 42, 0, nil)))lua"),
              "true false so****");
    SensitiveConfigDataPool::Instance().Clear();
    // The provider is process-wide and would otherwise stay in place for the tests that follow.
    CorvaGame::WordFilterUtility::SetSensitiveWordsProvider(nullptr);
}

} // namespace
