// The accounts, servers and system settings of "CL" against real LuaJIT: the archivers reached by
// name, the user archive's answers with and without it, the settings in their four forms, random names
// from the name table's own source, and the seven-day form request on a loopback game server.

#include "game/guild/FactionDataManager.h"
#include "game/guild/GuildServices.h"
#include "game/net/GameServerHooks.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/gui/MessageBoxTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include "framework/kernel/FrameworkFactory.h"
#include "framework/log/CDebug.h"
#include "framework/net/WireReader.h"
#include "framework/resource/AnimationAudioServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/archive/UserArchiver.h"
#include "game/script/GameScriptAPI.h"
#include "platform/engine/Random.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::ArchiverManager;
using CorvaGame::UserArchiver;

// Both helpers turn results into plain text for comparison. Try drops what f returns and gives
// "ok" or the error text, so a raised script error becomes a value to check instead of ending the
// chunk. Show writes an array as {a,b} and nil as "nil", which keeps a missing value apart from an
// empty string.
constexpr const char* kHelpers = R"lua(
function Try(f, ...)
  local ok, err = pcall(f, ...)
  return ok and "ok" or tostring(err)
end
function Show(v)
  if type(v) == "table" then return "{" .. table.concat(v, ",") .. "}" end
  return tostring(v)
end
)lua";

// Surnames Z and Q, male M, female F, spare pieces a and b.
constexpr const char* kNames =
    R"(<root><content Id="1" Type="0" Text="Z"/><content Id="2" Type="0" Text="Q"/>)"
    R"(<content Id="3" Type="1" Text="M"/><content Id="4" Type="2" Text="F"/>)"
    R"(<content Id="5" Type="3" Text="a"/><content Id="6" Type="4" Text="b"/></root>)";

// A chunk and the text it returns.
struct ChunkCase
{
    // The chunk has to end in a return of one string, since the returned text is what gets
    // compared.
    const char* chunk;
    const char* expected;
};

// Adds table-driven checks to the message box fixture. The cases are plain data, so a new one is a
// single line in a test's list.
class ChunkTest : public MessageBoxTest
{
protected:
    // Runs the cases in order on one Lua state, so a case may build on what an earlier one stored.
    // A mismatch doesn't stop the loop, so after one failure later cases may fail merely as a
    // result; read the first one first.
    void ExpectChunks(const std::vector<ChunkCase>& cases)
    {
        for (const ChunkCase& c : cases)
        {
            EXPECT_EQ(Lua(c.chunk), c.expected) << c.chunk;
        }
    }
};

// Fixture with the scripts running and the archive manager present. Both are asserted in SetUp, so
// a test body can use the user pointer without a check of its own.
class AccountsScriptTest : public ChunkTest
{
protected:
    void SetUp() override
    {
        ChunkTest::SetUp();
        // An ASSERT inside a helper returns from that helper only. The wrapper makes SetUp stop as
        // well, so nothing below runs on a half-started harness.
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        // Try and Show become globals, which is how every later chunk on this state can call them.
        Lua(kHelpers);
        ASSERT_NE(CorvaGame::Managers::Archiver(), nullptr);
        user = CorvaGame::Managers::Archiver()->Get<UserArchiver>();
        ASSERT_NE(user, nullptr);
    }

    // Borrowed from the archive manager and never deleted here. It is set anew by each SetUp.
    UserArchiver* user = nullptr;
};

// Without the client's archive manager: no archive at all.
class NoArchiveScriptTest : public ChunkTest
{
protected:
    // Does its own registration and start instead of calling StartBoxes, because the tests here
    // need a running script state whose archive manager was never created.
    void SetUp() override
    {
        ChunkTest::SetUp();
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::InstallGUIServices();
        CorvaGame::RegisterGameServices();
        ASSERT_NO_FATAL_FAILURE(StartWithScripts(
            {{"Script/Script/Main.lua", kBoxMain}, {"Script/Script/MainMessageCenter.lua", kCenter}}, {}));
        Lua(kHelpers);
        // Guards the premise: with a manager present, the default answers below would be checked
        // against the wrong situation.
        ASSERT_EQ(CorvaGame::Managers::Archiver(), nullptr);
    }
};

// Accounts and the selected one, the login type's and the fields' empty markers, and the history.
TEST_F(AccountsScriptTest, UserArchiveAnswersThroughCL)
{
    // Before any write the list is nil, not an empty table, while the count is still the number 0.
    EXPECT_EQ(Lua("return Show(CL.GetAccounts(0, 0)) .. ' ' .. CL.GetAccountsCount()"), "nil 0");
    EXPECT_EQ(Lua("return Show(CL.GetAccount())"), "nil");
    // Writing "account" twice adds two accounts, and "current" then selects one of them. The last
    // two writes name an empty field and an unknown archiver; they must neither raise nor leave a
    // trace, which the count of 2 below confirms.
    Lua(R"lua(
CL.SetArchiver("UserArchiver", "account", "alia")
CL.SetArchiver("UserArchiver", "account", "bo")
CL.SetArchiver("UserArchiver", "current", "bo")
CL.SetArchiver("UserArchiver", "", "lost")
CL.SetArchiver("NoSuchArchiver", "account", "lost")
)lua");
    // The order matters, as the cases build up one role. GetServerInfo stays nil while any of its
    // three parts is missing: group 12 and server East aren't enough, and an area written as 'nil'
    // counts as absent, but area 101 completes "12_East_101". ClearRoleInfo then empties these and
    // also takes the login type from 3 back to 0. The two arguments of GetAccounts don't change
    // its answer.
    const std::vector<ChunkCase> cases = {
        {"return Show(CL.GetAccounts(0, 0))", "{alia,bo}"},
        {"return Show(CL.GetAccounts(2, -7))", "{alia,bo}"},
        {"return tostring(CL.GetAccountsCount())", "2"},
        {"return Show(CL.GetAccount())", "bo"},
        {"return Show(CL.GetArchiver('UserArchiver', 'account'))", "bo"},
        {"return Show(CL.GetArchiver('UserArchiver', ''))", "nil"},
        {"return Show(CL.GetArchiver('NoSuchArchiver', 'account'))", "nil"},
        {"return Show(CL.GetLoginType())", "0"},
        {"CL.SetArchiver('UserArchiver', 'loginType', 'nil') return Show(CL.GetLoginType())", "0"},
        {"CL.SetArchiver('UserArchiver', 'loginType', '3') return Show(CL.GetLoginType())", "3"},
        {"return Show(CL.GetToggle())", "true"},
        {"CL.SetArchiver('UserArchiver', 'toggle', '') return Show(CL.GetToggle())", "nil"},
        {"return Show(CL.GetGroupID()) .. Show(CL.GetRoleName()) .. Show(CL.GetRoleSchool())", "nilnilnil"},
        {"return Show(CL.GetServerName())", "nil"},
        {"return Show(CL.GetServerInfo())", "nil"},
        {"CL.SetArchiver('UserArchiver', 'groupID', '12') CL.SetArchiver('UserArchiver', 'serverName', "
         "'East') "
         "return Show(CL.GetServerInfo())",
         "nil"},
        {"CL.SetArchiver('UserArchiver', 'areaID', 'nil') return Show(CL.GetServerInfo())", "nil"},
        {"CL.SetArchiver('UserArchiver', 'areaID', '101') return Show(CL.GetServerInfo())", "12_East_101"},
        {"CL.SetArchiver('UserArchiver', 'roleName', 'Cy') CL.SetArchiver('UserArchiver', 'roleSchool', '2') "
         "return Show(CL.GetGroupID()) .. Show(CL.GetRoleName()) .. Show(CL.GetRoleSchool())",
         "12Cy2"},
        {"CL.ClearRoleInfo() return Show(CL.GetGroupID()) .. Show(CL.GetRoleName()) .. "
         "Show(CL.GetServerInfo()) "
         ".. Show(CL.GetLoginType())",
         "nilnilnil0"},
        {"return tostring(CL.GetIsBindPhone())", "true"},
    };
    ExpectChunks(cases);
}

// The session's version request sets the guild manager's offset, which scripts read back.
TEST_F(AccountsScriptTest, DifferenceTimeIsTheGuildOffset)
{
    // The manager is a singleton, so it is reset before the test to start from offset 0 and again
    // at the end to keep -3600 from reaching other tests.
    CorvaGame::FactionDataManager::ResetInstanceForTests();
    CorvaGame::RegisterGuildServices();
    EXPECT_EQ(Lua("return Show(CL.GetDifferenceTime())"), "0");
    // Goes through the hook rather than the manager itself, so the link between the two is covered
    // as well.
    CorvaGame::GameServerHooks::Current().SetServerTimeOffset(-3600);
    EXPECT_EQ(Lua("return Show(CL.GetDifferenceTime())"), "-3600");
    CorvaGame::FactionDataManager::ResetInstanceForTests();
}

// Newest first, "group_server" joined by "," without a trailing one; "," and "_" pass unchanged.
TEST_F(AccountsScriptTest, ServerHistoryIsNewestFirst)
{
    int64_t now = 100;
    // The clock reads the local by reference, so each assignment to it below dates the next entry.
    // The rising values are what newest first is measured by.
    user->SetClock([&] { return now; });
    // The server name is the first argument and the group the second, while the text puts the
    // group first: ("East", "1") reads "1_East".
    user->AddLastLoginServerList("East", "1");
    EXPECT_EQ(Lua("return Show(CL.GetServerName())"), "1_East") << "one entry has no ','";
    now = 200;
    user->AddLastLoginServerList("We,st_2", "g_2");
    now = 300;
    user->AddLastLoginServerList("North", "3");
    EXPECT_EQ(Lua("return Show(CL.GetServerName())"), "3_North,g_2_We,st_2,1_East");
    now = 400;
    // A pair already in the history moves to the front with its new time instead of being listed
    // twice, so there are still three entries.
    user->AddLastLoginServerList("East", "1");
    EXPECT_EQ(Lua("return Show(CL.GetServerName())"), "1_East,3_North,g_2_We,st_2");
}

// Values written by name reach the archive file: a fresh manager reads them back from disk.
TEST_F(AccountsScriptTest, ArchiverValuesReachTheFileAndForgetThePassword)
{
    Lua(R"lua(
CL.SetArchiver("UserArchiver", "account", "alia")
CL.SetArchiver("UserArchiver", "current", "alia")
CL.SetArchiver("UserArchiver", "pwd", "s3cret-pass")
CL.SetArchiver("UserArchiver", "roleName", "Cy")
)lua");
    EXPECT_EQ(Lua("return Show(CL.GetPassword())"), "s3cret-pass");
    // Has to come before the second manager loads, since that one knows only what is on disk.
    CorvaGame::Managers::Archiver()->Save();
    // A separate manager shares no memory with the running one, so the values checked below can
    // only have come from the file.
    auto reread = std::make_unique<ArchiverManager>();
    reread->Initialization();
    reread->Load();
    ASSERT_NE(reread->Get<UserArchiver>(), nullptr);
    EXPECT_EQ(reread->Get<UserArchiver>()->GetAccount(), "alia");
    EXPECT_EQ(reread->Get<UserArchiver>()->GetRoleName(), "Cy");
    EXPECT_EQ(reread->Get<UserArchiver>()->GetPassword(), "s3cret-pass");

    // An empty field name and an unknown archiver are both ignored, so the password must survive
    // these two calls.
    Lua("CL.UnRemindPwd('UserArchiver', '') CL.UnRemindPwd('NoSuchArchiver', 'pwd')");
    EXPECT_EQ(Lua("return Show(CL.GetPassword())"), "s3cret-pass");
    Lua("CL.UnRemindPwd('UserArchiver', 'pwd')");
    // A forgotten password reads as an empty string, not nil, and the account itself stays
    // selected.
    EXPECT_EQ(Lua("return Show(CL.GetPassword())"), "");
    EXPECT_EQ(Lua("return Show(CL.GetAccount())"), "alia");
}

// A friend's kept messages reach the scripts by their chat key, oldest first; a key without messages is nil.
TEST_F(AccountsScriptTest, AFriendsKeptMessagesAreReadByTheirChatKey)
{
    auto* chat = CorvaGame::Managers::Archiver()->Get<CorvaGame::FriendChatRecordArchiver>();
    ASSERT_NE(chat, nullptr);
    // Both messages go under the same contact, 7, in the order the script is expected to list
    // them.
    for (const char* text : {"hello", "again"})
    {
        auto message = std::make_shared<CorvaGame::ClientContactMsg>();
        message->sender_guid = 7;
        message->send_message = text;
        chat->AddChatRecord(7, message);
    }
    const std::string key = CorvaGame::FriendChatRecordArchiver::ChatKey(7);
    // Kept as a Lua global so the fixed chunks below can use a key that is computed at run time.
    // It is pasted between single quotes, so it must not contain one.
    Lua("ChatKey = '" + key + "'");
    // The list counts from 1 as Lua arrays do. Adding '0' makes a key that nothing was stored
    // under, hence nil, whereas 'autoReply' is answered as a field of its own with an empty
    // string.
    const std::vector<ChunkCase> cases = {
        {"local list = CL.GetArchiver('FriendChatRecordArchiver', ChatKey) "
         "return #list .. ':' .. list[1].send_message .. ',' .. list[2].send_message .. ',' .. "
         "tostring(list[2].sender_guid)",
         "2:hello,again,7"},
        {"return Show(CL.GetArchiver('FriendChatRecordArchiver', ChatKey .. '0'))", "nil"},
        {"return Show(CL.GetArchiver('FriendChatRecordArchiver', 'autoReply'))", ""},
    };
    ExpectChunks(cases);
}

// The password goes into the field and nowhere into the log.
TEST_F(AccountsScriptTest, PasswordIsNeverLogged)
{
    CDebugCapture logs;
    // A static flag shared by the whole process, so it is put back to false before the checks;
    // otherwise later tests would inherit it.
    CorvaFramework::CDebug::IsTestState = true;
    // Starts the harness log empty, so the search at the end covers only what this test caused.
    harness.Logs().Clear();
    Lua(R"lua(
CL.SetArchiver("UserArchiver", "account", "alia")
CL.SetArchiver("UserArchiver", "current", "alia")
CL.SetArchiver("UserArchiver", "pwd", "hunter2-secret")
)lua");
    // Reading the field back proves that the password really arrived. Without this, the log checks
    // would also pass if the call did nothing.
    EXPECT_EQ(Lua(R"lua(
local wnd = GUI.CreateWnd("LoginUI", "LoginUI", 0, 0)
local field = GUI.CreateInputField("Password", "1800100010", "Password", 100, 160, wnd, Transition.None,
                                   "system", 300, 40)
CL.SetAccountPassword(field)
return GUI.GetInputText(field)
)lua"),
              "hunter2-secret");
    // A nil field must be tolerated without an error, and the stored password must remain.
    EXPECT_EQ(Lua("return Try(CL.SetAccountPassword, nil)"), "ok");
    EXPECT_EQ(Lua("return Show(CL.GetPassword())"), "hunter2-secret");
    Step(2);
    CorvaFramework::CDebug::IsTestState = false;
    // Searches for the first part only, so a shortened or cut-off password in the log fails too.
    // Two logs are checked, the debug capture and the harness's own.
    EXPECT_FALSE(logs.Contains("hunter2"));
    EXPECT_EQ(harness.Logs().Text().find("hunter2"), std::string::npos) << harness.Logs().Text();
}

// The four forms of each call store and read the same (group, number); typed forms do not check the
// pair, and a number outside the table reads the archive's 255.
TEST_F(AccountsScriptTest, SystemSettingFormsAgree)
{
    // Here save is a statement and get an expression, because the loop joins them as save, then
    // "return tostring(get)".
    struct Case
    {
        const char* save;
        const char* get;
        const char* expected;
    };
    // Most rows save in one form and read in the other, which shows that both reach the same slot:
    // (0, 3) is bgMusicVolume. The value changes whenever a slot is used again, 40 then 41 or 0
    // then 1, so a save that did nothing would be caught by the old value. The last row saves
    // nothing and only reads.
    const std::vector<Case> cases = {
        {"CL.SaveSyatemSetting(0, 3, 40)",
         "CL.GetSystemSetting(SystemSetting.BasicSetting, SystemSetting_BasicSetting.bgMusicVolume)", "40"},
        {"CL.SaveSyatemSetting(SystemSetting.BasicSetting, SystemSetting_BasicSetting.bgMusicVolume, 41)",
         "CL.GetSystemSetting(0, 3)", "41"},
        {"CL.SaveSyatemSetting(SystemSetting.GameSetting, SystemSetting_GameSetting.receiveTeam, 0)",
         "CL.GetSystemSetting(1, 1)", "0"},
        {"CL.SaveSyatemSetting(1, 1, 1)",
         "CL.GetSystemSetting(SystemSetting.GameSetting, SystemSetting_GameSetting.receiveTeam)", "1"},
        {"CL.SaveSyatemSetting(SystemSetting.ChatSetting, SystemSetting_ChatSetting.shield_WorldChannel, 1)",
         "CL.GetSystemSetting(2, 8)", "1"},
        {"CL.SaveSyatemSetting(2, 8, 0)",
         "CL.GetSystemSetting(SystemSetting.ChatSetting, SystemSetting_ChatSetting.shield_WorldChannel)",
         "0"},
        // The pair passes on as numbers: (chat group, the basic member numbered 8).
        {"CL.SaveSyatemSetting(SystemSetting.ChatSetting, SystemSetting_BasicSetting.openSceneEffect, 1)",
         "CL.GetSystemSetting(2, 8)", "1"},
        {"", "CL.GetSystemSetting(7, 0)", "255"},
    };
    // 0/0 is NaN, which has no integer value, so it must raise an error instead of being turned
    // into some group number.
    EXPECT_NE(Lua("return Try(CL.GetSystemSetting, 0/0, 3)"), "ok");
    for (const Case& c : cases)
    {
        EXPECT_EQ(Lua(std::string(c.save) + " return tostring(" + c.get + ")"), c.expected) << c.save;
    }
}

// Without the archive: the user archive's answers, the settings' -1 / 0 with the line, nothing stored.
TEST_F(NoArchiveScriptTest, MissingArchivesAnswerDefaults)
{
    CDebugCapture logs;
    CorvaFramework::CDebug::IsTestState = true;
    // Reads that have a fallback differ by form: the number form and the typed basic form give -1,
    // the typed game and chat forms give 0. GetLoginType is nil here, although with an archive
    // that has no login type it is 0. Writes are dropped without an error.
    const std::vector<ChunkCase> cases = {
        {"return Show(CL.GetAccounts(0, 0))", "nil"},
        {"return tostring(CL.GetAccountsCount())", "0"},
        {"return Show(CL.GetAccount()) .. Show(CL.GetPassword()) .. Show(CL.GetLoginType())", "nilnilnil"},
        {"return Show(CL.GetToggle())", "true"},
        {"return Show(CL.GetGroupID()) .. Show(CL.GetServerName()) .. Show(CL.GetServerInfo())", "nilnilnil"},
        {"return Show(CL.GetRoleName()) .. Show(CL.GetRoleSchool())", "nilnil"},
        {"return Show(CL.GetArchiver('UserArchiver', 'account'))", "nil"},
        {"return Try(function() CL.SetArchiver('UserArchiver', 'account', 'a') "
         "CL.UnRemindPwd('UserArchiver', 'pwd') "
         "CL.ClearRoleInfo() end)",
         "ok"},
        {"return tostring(CL.GetSystemSetting(0, 3))", "-1"},
        {"return tostring(CL.GetSystemSetting(SystemSetting.BasicSetting, "
         "SystemSetting_BasicSetting.bgMusicVolume))",
         "-1"},
        {"return tostring(CL.GetSystemSetting(SystemSetting.GameSetting, "
         "SystemSetting_GameSetting.receiveTeam))",
         "0"},
        {"return tostring(CL.GetSystemSetting(SystemSetting.ChatSetting, "
         "SystemSetting_ChatSetting.shield_PrivateChat))",
         "0"},
        {"return Try(CL.SaveSyatemSetting, 0, 3, 9)", "ok"},
        {"return Try(CL.SaveSyatemSetting, SystemSetting.BasicSetting, "
         "SystemSetting_BasicSetting.bgMusicVolume, 9)",
         "ok"},
        {"return Try(CL.SaveSyatemSetting, SystemSetting.GameSetting, SystemSetting_GameSetting.receiveTeam, "
         "9)",
         "ok"},
        {"return Try(CL.SaveSyatemSetting, SystemSetting.ChatSetting, "
         "SystemSetting_ChatSetting.shield_PrivateChat, 9)",
         "ok"},
    };
    ExpectChunks(cases);
    CorvaFramework::CDebug::IsTestState = false;
    const std::vector<std::string> lines = logs.Texts();
    // Eight is one line for each settings call above, four reads and four saves. The user
    // archive's calls must not add to this count.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SaveRecordArchiver 未创建！！！"), 8)
        << ::testing::PrintToString(lines);
}

class SoundScriptTest : public ChunkTest
{
protected:
    void SetUp() override
    {
        ChunkTest::SetUp();
        // Installed before the start so that the audio module is there when the scripts come up.
        CorvaFramework::InstallAnimationAudioServices();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        Lua(kHelpers);
    }
    void TearDown() override
    {
        // The base shuts down first, while the module is still registered. Registration is by name
        // and outlives the fixture, so it is removed here to keep audio out of other tests.
        ChunkTest::TearDown();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.AudioModule");
    }
};

// The volume factor reaches its channel; an unknown audio row plays nothing and raises nothing.
TEST_F(SoundScriptTest, SoundReachesTheAudioModule)
{
    CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio();
    ASSERT_NE(audio, nullptr);
    // Two different factors, so swapped channels would show. Both are exact in binary, which
    // leaves no rounding between Lua's double and the module's float.
    Lua("CL.SetVolume(AudioType.EFFECT, 0.25) CL.SetVolume(AudioType.FIGHT_BGM, 0.5)");
    EXPECT_FLOAT_EQ(audio->EffectVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->FightBgmVolume(), 0.5f);
    EXPECT_EQ(Lua("return Try(function() CL.PlayBgm('no-such-row') CL.PlayFightBgm('no-such-row') "
                  "CL.PlayEffect('no-such-row') end)"),
              "ok");
    // Rows that don't exist must not leave a sound queued either.
    EXPECT_EQ(audio->WaitCount(), 0u);
    EXPECT_NE(Lua("return Try(CL.SetVolume, 2, 0.5)"), "ok") << "a channel is an AudioType value";
}

// Fills the name pool with a tiny table in which only the surname and the order of the spare
// pieces can vary, so results can be checked despite random draws.
class RandNamesScriptTest : public AccountsScriptTest
{
protected:
    void SetUp() override
    {
        AccountsScriptTest::SetUp();
        // The pool is one shared instance. Any random source set on it earlier is dropped so that
        // the draws use the engine's generator, and Clear removes names loaded before.
        Pool().SetRandomSource(nullptr);
        Pool().Clear();
        Pool().FromXml(kNames, false);
    }
    void TearDown() override
    {
        Pool().Clear();
        AccountsScriptTest::TearDown();
    }
    static randnameDataPool& Pool() { return randnameDataPool::Instance(); }
};

// The names come from the engine's shared generator reseeded from the clock: the same clock gives the
// same names and leaves the shared sequence at the same place, and a count past the bound is the script's error.
TEST_F(RandNamesScriptTest, DrawsFromTheSharedGeneratorReseededByTheClock)
{
    // The surname is random but one letter long, so sub(2) cuts it off and leaves a fixed rest: M
    // for 1, F for 2, and a and b in either order for 0. Type 3 gives a single letter. The bound
    // is inclusive: 65536 names are returned, 65537 raise the error. The final true makes find
    // treat the text as plain, not as a pattern.
    const std::vector<ChunkCase> cases = {
        {"return Show(CL.GetRandNames(1, 0))", "nil"},
        {"return Show(CL.GetRandNames(1, -3))", "nil"},
        {"local t = CL.GetRandNames(1, 3) return #t .. t[1]:sub(2)", "3M"},
        {"local t = CL.GetRandNames(2, 1) return t[1]:sub(2)", "F"},
        {"local t = CL.GetRandNames(3, 2) return #t[1] .. #t[2]", "11"},
        {"local t = CL.GetRandNames(0, 1) local g = t[1]:sub(2) return tostring(g == 'ab' or g == 'ba')",
         "true"},
        {"return tostring(#CL.GetRandNames(1, 1000))", "1000"},
        {"return tostring(#CL.GetRandNames(1, 65536))", "65536"},
        {"return tostring(Try(CL.GetRandNames, 1, 65537):find('65537 names asked, at most 65536', 1, true) ~= nil)",
         "true"},
    };
    ExpectChunks(cases);

    // The draws reseed the engine's shared generator from the clock, so what follows them is the same
    // whatever the shared sequence was before.
    Platform::Engine::Random::InitState(7);
    const std::string once = Lua("return Show(CL.GetRandNames(0, 40))");
    // The next value drawn stands for the place in the sequence where the names left the
    // generator.
    const float after = Platform::Engine::Random::Value();
    Platform::Engine::Random::InitState(99);
    // Seed 99 and one extra draw make the state before the second run clearly different from the
    // first. Each name has four forms, Z or Q with ab or ba, so 40 equal names can't be put down
    // to chance.
    Platform::Engine::Random::Value();
    EXPECT_EQ(Lua("return Show(CL.GetRandNames(0, 40))"), once) << "same clock, same names";
    EXPECT_FLOAT_EQ(Platform::Engine::Random::Value(), after) << "the shared sequence was reseeded";
}

// An empty surname list gives count empty names.
TEST_F(RandNamesScriptTest, NoSurnamesGiveEmptyNames)
{
    // Removes the surnames from SetUp and leaves only the male piece. That piece must not appear
    // alone: the list keeps its length of 2, but both names are empty.
    Pool().Clear();
    Pool().FromXml(R"(<root><content Id="3" Type="1" Text="M"/></root>)", false);
    EXPECT_EQ(Lua("local t = CL.GetRandNames(1, 2) return #t .. '[' .. t[1] .. t[2] .. ']'"), "2[]");
}

// Calls the API directly and looks at what the server receives, so no script state is needed here.
class SevenDayFormTest : public RoleServerFixture
{
};

// Each request reaches the game server as a form submit without values.
TEST_F(SevenDayFormTest, RequestSendsTheSevenDaysForm)
{
    // Declared outside the loop to carry the position in the received messages from one round to
    // the next, so the second round has to find a second form and not the first again.
    size_t seen = 0;
    for (int i = 0; i < 2; ++i)
    {
        CorvaGame::GameScriptAPI::RequestActivity7Day();
        const auto body = NextBodyOf(3, NetworkProtocol::SubmitForm::protocolid, seen);
        // Must be fatal, because the next line dereferences the body.
        ASSERT_TRUE(body.has_value()) << "request " << i;
        CorvaFramework::WireReader reader(*body);
        const auto form = NetworkProtocol::SubmitForm::FromStream(reader);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->script_name, "SevenDaysForm");
        EXPECT_EQ(form->function_name, "Main");
        EXPECT_EQ(form->num, 0);
        EXPECT_TRUE(form->info.empty());
    }
}

} // namespace
} // namespace CorvaTest
