// The device archive of the client's own archive manager, with the hooks the archive, settings and role
// layers install: round trips, the version head, the sections kept by the stand-ins of earlier runs,
// unreadable files set aside, and the text-keyed access the scripts use.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/serialization/BinaryWriter.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveSection.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/ChannelDataArchiver.h"
#include "game/archive/CommandArchiver.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "game/archive/KeptSectionArchiver.h"
#include "game/archive/LocalArchiver.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/archive/UserArchiver.h"
#include "game/role/core/RoleData.h"
#include "game/settings/SettingsServices.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/archive/ArchiveTestSupport.h"
#include "tests/game/archive/ClientArchiveFixture.h"
#include "tests/game/world/OwnRoleSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using namespace ArchiveTest;
using CorvaFramework::BinaryWriter;
namespace fs = std::filesystem;

class ArchiverManagerTest : public ArchiveTest::ClientArchiveFixture
{
protected:
    static std::vector<fs::path> ArchiveFolder()
    {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(ArchivePath().parent_path()))
        {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

};

TEST_F(ArchiverManagerTest, FirstRunLoadsNothingAndKeepsTheDefaults)
{
    auto manager = Loaded();
    EXPECT_TRUE(manager->IsCreated());
    EXPECT_FALSE(fs::exists(ArchivePath()));
    auto* user = manager->Get<UserArchiver>();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetAccount(), "nil");
    EXPECT_EQ(user->GetLoginType(), "0");
    ASSERT_NE(manager->LocalData(), nullptr);
    EXPECT_EQ(manager->LocalData(), manager->Get<LocalArchiver>());
    EXPECT_EQ(manager->LocalData()->GetString("anything"), "");
}

TEST_F(ArchiverManagerTest, SaveThenLoadRestoresTheArchiversAndLeavesNoTemporaryFile)
{
    CorvaTest::CDebugCapture log;
    {
        auto manager = Fresh();
        manager->SetData("UserArchiver", "account", "hero");
        manager->SetData("UserArchiver", "current", "hero");
        manager->SetData("UserArchiver", "pwd", "s3cr3");
        manager->SetData("UserArchiver", "roleName", "Alia");
        manager->Get<UserArchiver>()->AddLastLoginServerList("East 1", "7");
        manager->LocalData()->SetString("digest", "abc");
        manager->LocalData()->SetString("gone", "");
        manager->SetData("LocalArchiver", "1_42_ClothID", 17);
        EXPECT_EQ(manager->LocalData()->GetString("gone"), "");
        manager->Save();
    }
    EXPECT_TRUE(log.Contains("save archive path = " + ArchivePath().string()));
    EXPECT_EQ(ArchiveFolder(), std::vector<fs::path>{"archive.png"});
    // The file is enciphered: neither the account nor the password is in it in clear.
    const std::vector<uint8_t> file = ReadFile(ArchivePath());
    const std::string raw(file.begin(), file.end());
    EXPECT_EQ(raw.find("hero"), std::string::npos);
    EXPECT_EQ(raw.find("s3cr3"), std::string::npos);

    auto manager = Loaded();
    auto* user = manager->Get<UserArchiver>();
    EXPECT_EQ(user->GetAccount(), "hero");
    EXPECT_EQ(user->GetPassword(), "s3cr3");
    EXPECT_EQ(manager->GetData("UserArchiver", "pwd").ToString(), "*****");
    EXPECT_EQ(user->GetRoleName(), "Alia");
    ASSERT_TRUE(user->GetLastLoginServerList());
    EXPECT_EQ(user->GetLastLoginServerList()->front().groupId, "7");
    EXPECT_EQ(manager->LocalData()->GetString("digest"), "abc");
    EXPECT_EQ(manager->GetData("LocalArchiver", "1_42_ClothID").ToString(), "17");
    // An empty value is not restored.
    EXPECT_TRUE(manager->GetData("LocalArchiver", "gone").IsNull());
    EXPECT_EQ(manager->LocalData()->GetString("gone"), "");
    // Nothing of the password reached the log.
    EXPECT_FALSE(log.Contains("s3cr3"));
}

// The version head: older than 6 is not read; newer reads as 6.
TEST_F(ArchiverManagerTest, VersionHeadDecidesWhetherSectionsAreRead)
{
    {
        auto manager = Fresh();
        manager->SetData("UserArchiver", "roleName", "Alia");
        manager->Save();
    }
    std::vector<uint8_t> plain = Unpack(ReadFile(ArchivePath()));
    struct Case
    {
        int32_t head;
        const char* roleName;
    };
    for (const Case& c : {Case{5, "nil"}, Case{6, "Alia"}, Case{7, "Alia"}})
    {
        SCOPED_TRACE(c.head);
        std::memcpy(plain.data(), &c.head, 4);
        WriteFile(ArchivePath(), Pack(plain));
        EXPECT_EQ(Loaded()->Get<UserArchiver>()->GetRoleName(), c.roleName);
    }
}

// Sections the stand-ins of an earlier run kept read into their archivers and come back byte for byte,
// and the local archive after them is still found.
TEST_F(ArchiverManagerTest, SectionsAnEarlierRunKeptReadIntoTheirArchiversAndWriteBackUnchanged)
{
    // The role the user section names keys the chat history; the own role's nickname keys the commands.
    GameDataManager::Instance().ServerName = "East 1";
    BinaryWriter plain;
    plain.WriteInt32(6);
    UserArchiver user;
    user.SetData("roleName", "Alia");
    user.GetArchiver(plain);
    // Chat history: one role, one server, two lines; device settings; one role's settings.
    plain.WriteInt32(1);
    plain.WriteString("Alia");
    plain.WriteInt32(1);
    plain.WriteString("East 1");
    plain.WriteInt32(2);
    ArchiveSection::WriteCounted(plain, "hello");
    ArchiveSection::WriteCounted(plain, "再见");
    for (int i = 0; i < 26; ++i)
    {
        ArchiveSection::WriteCounted(plain, std::to_string(i));
    }
    plain.WriteInt32(1);
    plain.WriteString("Alia");
    for (int i = 0; i < 10; ++i)
    {
        ArchiveSection::WriteCounted(plain, "1");
    }
    // Commands: one nickname with one command.
    plain.WriteInt32(1);
    plain.WriteString("Alia");
    plain.WriteInt32(1);
    ArchiveSection::WriteCounted(plain, "/who");
    // Friend chat: one key with one message, then the auto-reply text.
    plain.WriteInt32(1);
    plain.WriteString("East 1,Alia,99");
    plain.WriteInt32(1);
    plain.WriteUInt64(99);
    plain.WriteString("Bo");
    plain.WriteByte(1);
    plain.WriteUInt64(5);
    plain.WriteString("Alia");
    plain.WriteString("hi there");
    plain.WriteUInt32(1234);
    plain.WriteByte(2);
    plain.WriteBoolean(true);
    plain.WriteString("away");
    // Local entries, then the channel data.
    plain.WriteInt32(1);
    plain.WriteString("digest");
    plain.WriteInt32(3);
    plain.WriteBytes(std::vector<uint8_t>{'a', 'b', 'c'});
    ArchiveSection::WriteCounted(plain, "uid-1");
    ArchiveSection::WriteCounted(plain, "provider-2");
    const std::vector<uint8_t> original = plain.Bytes();
    WriteFile(ArchivePath(), Pack(original));

    auto manager = Loaded();
    EXPECT_EQ(manager->LocalData()->GetString("digest"), "abc");
    EXPECT_EQ(manager->Get<KeptSectionArchiver>(), nullptr); // not a class the scripts name
    EXPECT_EQ(manager->GetData("SaveRecordArchiver", "chatHistory").Get<std::vector<std::string>>(),
              (std::vector<std::string>{"hello", "再见"}));
    // The shield pair was written "10": the player shield 0, the pet shield 1.
    auto* settings = manager->Get<SaveRecordArchiver>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetSystemSetting(0, 3), 3);
    EXPECT_EQ(settings->GetSystemSetting(0, 12), 0);
    EXPECT_EQ(settings->GetSystemSetting(0, 13), 1);
    EXPECT_EQ(settings->GetSystemSetting(1, 5), 11);
    EXPECT_EQ(settings->GetSystemSetting(1, 0), 1);
    EXPECT_EQ(manager->GetData("FriendChatRecordArchiver", "autoReply").ToString(), "away");
    const auto chat = manager->Get<FriendChatRecordArchiver>()->ChatRecord("East 1,Alia,99");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->front()->send_message, "hi there");
    EXPECT_EQ(manager->Get<ChannelDataArchiver>()->GetAggregatorApproiveid(), "provider-2");
    manager->Save();
    EXPECT_EQ(Unpack(ReadFile(ArchivePath())), original);

    // The commands are the own role's: none before it is in game, none under another nickname; its
    // nickname renames the archived role, whose chat history is shown. (Making it reads that role's
    // settings, which adds them to the archive: after the save.)
    struct Own
    {
        const char* nickName; // nullptr: no own role
        std::vector<std::string> commands;
        std::vector<std::string> lines;
    };
    const std::vector<Own> owns = {
        {nullptr, {}, {"hello", "再见"}},
        {"Bo", {}, {}},
        {"Alia", {"/who"}, {"hello", "再见"}},
    };
    const auto list = [&](const char* archiver, const std::string& key)
    {
        const Archiver::Boxed value = manager->GetData(archiver, key);
        return value.IsNull() ? std::vector<std::string>{} : value.Get<std::vector<std::string>>();
    };
    for (const Own& own : owns)
    {
        SCOPED_TRACE(own.nickName != nullptr ? own.nickName : "no own role");
        CorvaTest::OwnRole::DeleteRoles();
        if (own.nickName != nullptr)
        {
            Role* self = CorvaTest::OwnRole::Make();
            ASSERT_NE(self, nullptr);
            self->Data()->SetNickName(own.nickName);
            EXPECT_EQ(manager->Get<UserArchiver>()->GetRoleName(), own.nickName);
        }
        EXPECT_EQ(list("CommandArchiver", "Alia"), own.commands);
        EXPECT_EQ(list("SaveRecordArchiver", "chatHistory"), own.lines);
    }
}

// A fresh archive's sections are well formed: a second load reads every section.
TEST_F(ArchiverManagerTest, FreshSectionsReadBack)
{
    {
        auto manager = Fresh();
        manager->LocalData()->SetString("marker", "1");
        manager->Save();
    }
    CorvaTest::CDebugCapture log;
    EXPECT_EQ(Loaded()->LocalData()->GetString("marker"), "1");
    EXPECT_TRUE(log.Errors().empty());
}

// Damaged, truncated or foreign files: one error, a first-run start, the file kept aside unchanged
// until a good archive is written, and never overwritten.
TEST_F(ArchiverManagerTest, UnreadableArchiveIsSetAsideAndTheClientStartsAsOnAFirstRun)
{
    std::vector<uint8_t> good;
    {
        auto manager = Fresh();
        manager->SetData("UserArchiver", "roleName", "Alia");
        manager->LocalData()->SetString("digest", "abc");
        manager->SetData("ChannelDataArchiver", ChannelDataArchiver::UserUidKey, "uid7");
        manager->SetData("ChannelDataArchiver", ChannelDataArchiver::ProviderIdKey, "provider");
        manager->Save();
        good = ReadFile(ArchivePath());
    }
    std::vector<uint8_t> plain = Unpack(good);
    std::vector<uint8_t> shortPlain(plain.begin(), plain.end() - 3);
    std::vector<uint8_t> foreign = CorvaFramework::GZipUtility::ZipBytes(
        CorvaFramework::CryptoUtility::AESEncryptData(plain, "another key text", "another iv text"));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool sectionsRead; // the damage lies in the last section, after the user and local ones
    };
    const std::vector<Case> cases = {
        {"garbage", std::vector<uint8_t>(64, 0x5A), false},
        {"truncated file",
         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), false},
        {"truncated sections", Pack(shortPlain), true},
        {"another key", foreign, false},
    };
    int setAside = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(ArchivePath(), c.bytes);
        CorvaTest::CDebugCapture log;
        auto manager = Loaded();
        // Sections read before the damage keep what they read.
        EXPECT_EQ(manager->Get<UserArchiver>()->GetRoleName(), c.sectionsRead ? "Alia" : "nil");
        EXPECT_EQ(manager->LocalData()->GetString("digest"), c.sectionsRead ? "abc" : "");
        // The damaged section had read its first field; it goes back to its defaults whole.
        EXPECT_EQ(manager->Get<ChannelDataArchiver>()->GetAggregatorUserId(), "nil");
        const fs::path aside = ArchivePath().string() + ArchiverManager::SetAsideSuffix +
                               (setAside > 0 ? std::to_string(setAside) : "");
        ++setAside;
        EXPECT_FALSE(fs::exists(ArchivePath()));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadFile(aside), c.bytes);
        EXPECT_TRUE(log.Contains("set aside as " + aside.string()));

        // The next save writes a good archive beside it and leaves it alone.
        manager->SetData("UserArchiver", "roleName", "Bo");
        manager->Save();
        EXPECT_EQ(ReadFile(aside), c.bytes);
        EXPECT_EQ(Loaded()->Get<UserArchiver>()->GetRoleName(), "Bo");
    }
}

class DerivedUserArchiver : public UserArchiver
{
};

TEST_F(ArchiverManagerTest, ArchiversAreReachedByExactClassOrByName)
{
    auto manager = Fresh();
    EXPECT_NE(manager->Get<UserArchiver>(), nullptr);
    EXPECT_EQ(manager->Get<DerivedUserArchiver>(), nullptr);
    EXPECT_FALSE(manager->Add(std::make_unique<UserArchiver>())); // the name is taken
    EXPECT_FALSE(manager->Add(std::unique_ptr<LocalArchiver>()));

    manager->SetData("LocalArchiver", "", "x");
    manager->SetData("NoSuchArchiver", "k", "x");
    EXPECT_TRUE(manager->GetData("LocalArchiver", "").IsNull());
    EXPECT_TRUE(manager->GetData("NoSuchArchiver", "k").IsNull());
    manager->SetData("LocalArchiver", "k", "v");
    EXPECT_EQ(manager->GetData("LocalArchiver", "k").ToString(), "v");
    manager->RemovePwd("LocalArchiver", "k");
    EXPECT_TRUE(manager->GetData("LocalArchiver", "k").IsNull());
}

} // namespace
