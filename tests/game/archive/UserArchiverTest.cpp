// The user archive: accounts and their enciphered passwords, the last game, the last-login servers,
// and what survives a save and a restart.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

class UserArchiverTest : public CorvaTest::EngineTest
{
protected:
    UserArchiverTest()
    {
        user.SetClock([this] { return now; });
    }

    // Saves `user` as the only section reader of a fresh manager, then reads it back.
    std::unique_ptr<ArchiverManager> Restart()
    {
        auto writer = std::make_unique<ArchiverManager>();
        writer->Initialization();
        CorvaFramework::BinaryWriter section;
        user.GetArchiver(section);
        CorvaFramework::BinaryReader reader(section.Bytes());
        writer->Get<UserArchiver>()->SetArchiver(reader);
        writer->Save();
        auto reader2 = std::make_unique<ArchiverManager>();
        reader2->Initialization();
        reader2->Load();
        return reader2;
    }
    void LogIn(const std::string& account, const std::string& password)
    {
        user.SetData("account", account);
        user.SetData("current", account);
        user.SetData("pwd", password);
    }
    // A section head with no account, no selection, no password and every text field at its default.
    static void WriteNoAccountsAndDefaults(CorvaFramework::BinaryWriter& section)
    {
        for (int i = 0; i < 3 + 8; ++i)
        {
            section.WriteInt32(0);
        }
    }
    std::vector<std::string> ServerNames() const
    {
        std::vector<std::string> names;
        if (auto list = user.GetLastLoginServerList())
        {
            for (const auto& entry : *list)
            {
                names.push_back(entry.serverName);
            }
        }
        return names;
    }

    int64_t now = 1000;
    UserArchiver user;
};

TEST_F(UserArchiverTest, FreshArchiverAnswersItsDefaults)
{
    EXPECT_EQ(user.GetAccount(), "nil");
    EXPECT_EQ(user.GetRoleName(), "nil");
    EXPECT_EQ(user.GetServerName(), "nil");
    EXPECT_EQ(user.GetLoginType(), "0");
    EXPECT_EQ(user.GetToggle(), "true");
    EXPECT_EQ(user.GetPassword(), "");
    EXPECT_EQ(user.GetPasswordKana(), "");
    EXPECT_FALSE(user.GetServerInfo());
    EXPECT_FALSE(user.GetLastLoginServerList());
}

TEST_F(UserArchiverTest, StoredPasswordIsMaskedClearOnlyOnRequestAndSurvivesARestart)
{
    LogIn("hero", "päss1");
    user.SetData("account", "guest"); // never given a password
    EXPECT_EQ(user.GetData("pwd").ToString(), "*****");
    EXPECT_EQ(user.GetPasswordKana(), "*****");
    EXPECT_EQ(user.GetPassword(), "päss1");
    EXPECT_EQ(user.GetAccounts(), (std::vector<std::string>{"hero", "guest"}));

    auto restart = Restart();
    UserArchiver* restored = restart->Get<UserArchiver>();
    EXPECT_EQ(restored->GetAccount(), "hero");
    EXPECT_EQ(restored->GetData("pwd").ToString(), "*****");
    EXPECT_EQ(restored->GetPassword(), "päss1");
    EXPECT_EQ(restored->GetAccounts(), std::vector<std::string>{"hero"});

    restored->UnRemindPwd("pwd");
    EXPECT_EQ(restored->GetPassword(), "");
    EXPECT_EQ(restored->GetData("pwd").ToString(), "");
}

TEST_F(UserArchiverTest, DeletingTheSelectedAccountClearsTheSelectionAnotherLeavesIt)
{
    LogIn("hero", "pw");
    user.SetData("account", "other");
    user.SetData("del_account", "other");
    EXPECT_EQ(user.GetAccount(), "hero");
    EXPECT_EQ(user.GetPassword(), "pw");
    user.SetData("del_account", "hero");
    EXPECT_EQ(user.GetAccount(), "nil");
    EXPECT_EQ(user.GetPassword(), "");
    EXPECT_TRUE(user.GetAccounts().empty());
    // Selecting an unknown account changes nothing; a value that is not text clears the selection.
    user.SetData("account", "a");
    user.SetData("current", "a");
    user.SetData("current", "unknown");
    EXPECT_EQ(user.GetAccount(), "a");
    user.SetData("current", 5);
    EXPECT_EQ(user.GetAccount(), "nil");
}

TEST_F(UserArchiverTest, LastLoginServersKeepTheSixteenNewest)
{
    for (int i = 0; i < 17; ++i)
    {
        now = 1000 + i;
        user.AddLastLoginServerList("s" + std::to_string(i), "g");
    }
    std::vector<std::string> names = ServerNames();
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), "s16");
    EXPECT_EQ(names.back(), "s1");

    // With sixteen present, a known server first drops the oldest, then only refreshes its time.
    now = 2000;
    user.AddLastLoginServerList("s5", "other group");
    names = ServerNames();
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names.front(), "s5");
    EXPECT_EQ(user.GetLastLoginServerList()->front().groupId, "g");
    EXPECT_EQ(std::count(names.begin(), names.end(), "s1"), 0);

    auto restart = Restart();
    UserArchiver* restored = restart->Get<UserArchiver>();
    ASSERT_TRUE(restored->GetLastLoginServerList());
    EXPECT_EQ(restored->GetLastLoginServerList()->size(), 15u);
    EXPECT_EQ(restored->GetLastLoginServerList()->front().saveTime, 2000);
}

// An archived entry whose name is not its key still counts as the oldest and goes, so the list never
// grows past sixteen.
TEST_F(UserArchiverTest, AnArchivedServerUnderAnotherKeyIsDroppedAsTheOldest)
{
    CorvaFramework::BinaryWriter section;
    WriteNoAccountsAndDefaults(section);
    section.WriteInt32(16);
    for (int i = 0; i < 16; ++i)
    {
        const std::string name = "s" + std::to_string(i);
        section.WriteString(i == 0 ? "renamed" : name);
        section.WriteInt32(static_cast<int32_t>(name.size()));
        section.WriteString(name);
        section.WriteString("g");
        section.WriteInt64(100 + i);
    }
    CorvaFramework::BinaryReader reader(section.Bytes());
    user.SetArchiver(reader);
    ASSERT_EQ(ServerNames().size(), 16u);
    for (int i = 0; i < 3; ++i)
    {
        now = 1000 + i;
        user.AddLastLoginServerList("new" + std::to_string(i), "g");
        SCOPED_TRACE(i);
        const std::vector<std::string> names = ServerNames();
        ASSERT_EQ(names.size(), 16u);
        EXPECT_EQ(names.front(), "new" + std::to_string(i));
        EXPECT_EQ(std::count(names.begin(), names.end(), "s0"), 0);
    }
}

// A server without a name is skipped in the archive instead of breaking the sections after it.
TEST_F(UserArchiverTest, ServerWithoutNameDoesNotDamageTheArchive)
{
    user.AddLastLoginServerList("", "g");
    user.AddLastLoginServerList("East", "g");
    auto manager = Restart();
    EXPECT_EQ(manager->Get<UserArchiver>()->GetLastLoginServerList()->size(), 1u);
    manager->LocalData()->SetString("after", "1");
    manager->Save();
    auto again = std::make_unique<ArchiverManager>();
    again->Initialization();
    again->Load();
    EXPECT_EQ(again->LocalData()->GetString("after"), "1");
}

TEST_F(UserArchiverTest, LastGameFieldsAndClearRoleInfo)
{
    user.SetData("groupID", "3");
    user.SetData("serverName", "East");
    user.SetData("areaID", "12");
    user.SetData("roleName", "Alia");
    user.SetData("loginType", "2");
    user.SetData("roleGuid", nullptr);
    EXPECT_EQ(user.GetServerInfo(), "3_East_12");
    EXPECT_EQ(user.GetRoleGuid(), "nil");
    EXPECT_EQ(user.GetData("roleName").ToString(), "Alia");
    user.SetData("toggle", 1);
    EXPECT_EQ(user.GetToggle(), "true");

    user.ClearRoleInfo();
    EXPECT_EQ(user.GetRoleName(), "nil");
    EXPECT_FALSE(user.GetServerInfo());
    auto restart = Restart();
    UserArchiver* restored = restart->Get<UserArchiver>();
    EXPECT_EQ(restored->GetRoleName(), "nil");
    EXPECT_EQ(restored->GetServerName(), "nil");
    EXPECT_EQ(restored->GetLoginType(), "0");
}

// The text-keyed face: what each key answers and changes, the edge values included.
TEST_F(UserArchiverTest, KeyedFaceAnswersEachKeyAsItsTableSays)
{
    // No selection: "pwd" stores nothing and answers null.
    user.SetData("pwd", "secret");
    EXPECT_TRUE(user.GetData("pwd").IsNull());
    EXPECT_EQ(user.GetPassword(), "");
    EXPECT_EQ(user.GetData("account").ToString(), "");
    EXPECT_TRUE(user.GetData("serverIndex").IsNull());
    EXPECT_TRUE(user.GetData("unknown").IsNull());

    // The selected account's entry answers its masked password, "" while it holds none; the empty text
    // is a password too.
    user.SetData("account", "hero");
    user.SetData("current", "hero");
    EXPECT_EQ(user.GetData("pwd").ToString(), "");
    EXPECT_FALSE(user.GetData("pwd").IsNull());
    user.SetData("pwd", "");
    EXPECT_EQ(user.GetData("pwd").ToString(), "");
    EXPECT_EQ(user.GetPassword(), "");
    EXPECT_EQ(user.GetPasswordKana(), "");

    // Other keys leave the password; a null "current" clears the selection.
    user.SetData("pwd", "pw");
    user.UnRemindPwd("account");
    EXPECT_EQ(user.GetPassword(), "pw");
    user.SetData("current", nullptr);
    EXPECT_EQ(user.GetAccount(), "nil");
    EXPECT_EQ(user.GetPassword(), "pw") << "the selection goes, the password stays";

    // Forgetting with the empty selection files a null entry under the empty name.
    user.UnRemindPwd("pwd");
    EXPECT_EQ(user.GetPassword(), "");
    EXPECT_EQ(user.GetAccounts(), (std::vector<std::string>{"hero", ""}));

    // A server name never set is the empty text, not "nil", so the server text takes it as it is.
    user.SetData("groupID", "3");
    user.SetData("areaID", "12");
    EXPECT_EQ(user.GetServerInfo(), "3__12");
    user.SetData("areaID", "nil");
    EXPECT_FALSE(user.GetServerInfo());
    user.SetData("loginType", 2);
    EXPECT_EQ(user.GetLoginType(), "0");
}

// A stored password that does not decipher reads as none, with the decryptor's one line.
TEST_F(UserArchiverTest, APasswordThatDoesNotDecipherReadsAsNone)
{
    CorvaTest::CDebugCapture log;
    const std::vector<uint8_t> garbage(16, 0x5A);
    CorvaFramework::BinaryWriter section;
    section.WriteInt32(1);
    section.WriteString("hero");
    section.WriteInt32(16);
    section.WriteBytes(garbage);
    section.WriteInt32(4);
    section.WriteString("hero");
    section.WriteInt32(16);
    section.WriteBytes(garbage);
    for (int i = 0; i < 8; ++i)
    {
        section.WriteInt32(0);
    }
    section.WriteInt32(0); // no servers
    CorvaFramework::BinaryReader reader(section.Bytes());
    user.SetArchiver(reader);
    EXPECT_EQ(user.GetAccount(), "hero");
    EXPECT_EQ(user.GetPassword(), "");
    EXPECT_EQ(user.GetPasswordKana(), "");
    EXPECT_EQ(user.GetData("pwd").ToString(), "");
    const std::vector<std::string> errors = log.Errors();
    ASSERT_FALSE(errors.empty());
    for (const std::string& line : errors)
    {
        EXPECT_EQ(line.rfind("decryptByAES error ", 0), 0u) << line;
    }
}

} // namespace
