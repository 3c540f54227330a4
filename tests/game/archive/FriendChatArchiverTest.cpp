// The friend chat, command and channel archivers as the friend manager, the chat input and the channel
// plugin use them: per-friend histories keyed by server and role, the auto-reply handed to the friend
// manager, commands of the own role only, the in-memory caps, and the "nil" channel fields. The role
// names come as the client has them: the entered role stored in the user archive by the enter-game
// answer, and the own role made by the role manager and named by its appear notice.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/GlobalFSM.h"
#include "game/app/GlobalStates.h"
#include "game/app/UserArchiveHooks.h"
#include "game/archive/ArchiveSection.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ChannelDataArchiver.h"
#include "game/archive/CommandArchiver.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "game/chat/ChatHooks.h"
#include "game/friend/FriendChatRecordStore.h"
#include "game/friend/FriendDataManager.h"
#include "game/friend/FriendHooks.h"
#include "game/friend/FriendServices.h"
#include "game/role/core/RoleData.h"
#include "game/team/TeamHooks.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/world/OwnRoleSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;

class FriendChatArchiverTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        GameDataManager::ResetInstanceForTests();
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        RegisterArchiveServices();
        Client::Instance().OnInitialization();
        ASSERT_NE(Managers::Archiver(), nullptr);
        ASSERT_NE(Managers::Role(), nullptr);
        PlayAs("Alia", "East 1");
    }
    void TearDown() override
    {
        ResetFriendServices();
        CorvaTest::OwnRole::DeleteRoles();
        Client::Instance().Release();
        ManagerFactory::Unregister("CorvaGame.ArchiverManager");
        CorvaTest::OwnRole::Forget();
        kernel.reset();
        GameDataManager::ResetInstanceForTests();
        CorvaTest::EngineTest::TearDown();
    }

    // Enters the game on `server` with the role `role`: the enter-game answer stores the entered role,
    // and the own role is made afresh and named by its appear notice.
    static void PlayAs(const std::string& role, const std::string& server)
    {
        EnterGame(role, server);
        Role* self = CorvaTest::OwnRole::Into(CorvaTest::OwnRole::State::NotPlaced);
        ASSERT_NE(self, nullptr);
        Appear(*self, role);
    }
    static void EnterGame(const std::string& role, const std::string& server)
    {
        GameDataManager& data = GameDataManager::Instance();
        data.ServerName = server;
        auto brief = NetworkProtocol::ROLE_BRIEF_INFO::Create();
        brief->guid = CorvaTest::OwnRole::kId;
        brief->name = role;
        data.RoleBriefInfos =
            std::vector<GameDataManager::RoleBrief>{GameDataManager::GetRole_Brief_Info(*brief)};
        data.CurrentEnterPlayer = role;
        Client::Instance().FSM().GetState<SelectRoleState>(GlobalAction::SelectRole)->OnEnterGameSuccess();
    }
    static void Appear(Role& self, const std::string& name)
    {
        auto notice = NetworkProtocol::PlayerAppearNtf::Create();
        notice->player_guid = CorvaTest::OwnRole::kId;
        notice->name = name;
        notice->role_id = 1;
        notice->dye = NetworkProtocol::DYE_INFO::Create();
        notice->title_info = NetworkProtocol::TITLE_INFO::Create();
        notice->custom = NetworkProtocol::CUSTOM_INFO::Create();
        self.OnAppear(*notice);
        ASSERT_EQ(self.Data()->NickName(), name);
    }

    // The friend registration's class-wide hooks and manager, which no harness reset puts back.
    static void ResetFriendServices()
    {
        FriendDataManager::ResetInstanceForTests();
        FriendHooks::Current() = {};
        ChatHooks::Current() = {};
        TeamHooks::Current().FriendOnline = nullptr;
    }

    static ContactMsgPtr Said(const std::string& text)
    {
        auto msg = std::make_shared<ClientContactMsg>();
        msg->send_message = text;
        return msg;
    }

    static std::vector<std::string> Texts(const FriendChatRecordArchiver::MessageList& list)
    {
        std::vector<std::string> texts;
        for (const ContactMsgPtr& msg : list ? *list : FriendChatRecordArchiver::Messages{})
        {
            texts.push_back(msg->send_message);
        }
        return texts;
    }

    CorvaTest::OwnRole ownRole;
    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
};

TEST_F(FriendChatArchiverTest, HistoriesAreKeptPerServerRoleAndFriendAndClearedOneByOneOrAll)
{
    FriendChatRecordArchiver chat;
    chat.AddChatRecord(99, Said("east alia bo"));
    chat.AddChatRecord(98, Said("east alia cy"));
    PlayAs("Dan", "East 1");
    chat.AddChatRecord(99, Said("east dan bo"));
    PlayAs("Alia", "West 2");
    chat.AddChatRecord(99, Said("west alia bo"));

    EXPECT_EQ(Texts(chat.ChatRecord("East 1,Alia,99")), std::vector<std::string>{"east alia bo"});
    EXPECT_EQ(Texts(chat.ChatRecord("East 1,Dan,99")), std::vector<std::string>{"east dan bo"});
    EXPECT_EQ(Texts(chat.ChatRecord("West 2,Alia,99")), std::vector<std::string>{"west alia bo"});

    // Only the friend's key of the current server and role goes.
    PlayAs("Alia", "East 1");
    chat.ClearChatRecord(99);
    EXPECT_EQ(chat.ChatRecord("East 1,Alia,99"), nullptr);
    EXPECT_NE(chat.ChatRecord("East 1,Alia,98"), nullptr);
    EXPECT_NE(chat.ChatRecord("East 1,Dan,99"), nullptr);
    EXPECT_NE(chat.ChatRecord("West 2,Alia,99"), nullptr);

    chat.ClearChatRecord(0);
    for (const char* key : {"East 1,Alia,98", "East 1,Dan,99", "West 2,Alia,99"})
    {
        EXPECT_EQ(chat.ChatRecord(key), nullptr) << key;
    }

    chat.AddChatRecord(99, Said("again"));
    chat.UnRemindPwd("anything");
    EXPECT_EQ(chat.ChatRecord("East 1,Alia,99"), nullptr);

    // With the entered role forgotten the key names none.
    UserArchiveHooks::Current().ClearRoleInfo();
    chat.AddChatRecord(99, Said("no role"));
    EXPECT_EQ(Texts(chat.ChatRecord("East 1,nil,99")), std::vector<std::string>{"no role"});
}

TEST_F(FriendChatArchiverTest, ASetListIsSharedAndANullListIsWrittenEmpty)
{
    FriendChatRecordArchiver chat;
    auto list = std::make_shared<FriendChatRecordArchiver::Messages>();
    chat.SetChatRecord("k", list);
    list->push_back(Said("later"));
    EXPECT_EQ(Texts(chat.ChatRecord("k")), std::vector<std::string>{"later"});

    chat.SetChatRecord("none", nullptr);
    BinaryWriter writer;
    chat.GetArchiver(writer);
    FriendChatRecordArchiver again;
    BinaryReader reader(writer.Bytes());
    again.SetArchiver(reader);
    EXPECT_EQ(reader.Remaining(), 0U);
    EXPECT_EQ(Texts(again.ChatRecord("k")), std::vector<std::string>{"later"});
    EXPECT_EQ(again.ChatRecord("none"), nullptr);
}

// A boxed list of messages, as the friend store hands its records to scripts, becomes the key's list;
// a value of any other kind leaves the key as it was.
TEST_F(FriendChatArchiverTest, ABoxedMessageListBecomesTheKeysList)
{
    FriendChatRecordStore store;
    store.AddChatRecord(7, Said("hello"));
    store.AddChatRecord(7, Said("again"));
    const Archiver::Boxed boxed = store.GetChatRecordData("7");
    ASSERT_NE(boxed.AsList(), nullptr);

    FriendChatRecordArchiver chat;
    chat.SetData("East 1,Alia,7", boxed);
    EXPECT_EQ(Texts(chat.ChatRecord("East 1,Alia,7")), (std::vector<std::string>{"hello", "again"}));
    chat.AddChatRecord(7, Said("third"));
    EXPECT_EQ(Texts(chat.ChatRecord("East 1,Alia,7")), (std::vector<std::string>{"hello", "again", "third"}));

    const auto others = Platform::Runtime::Boxed::From(std::vector<std::string>{"not", "messages"});
    for (const Archiver::Boxed& value :
         {others, Archiver::Boxed("text"), Archiver::Boxed(), Archiver::Boxed(3)})
    {
        chat.SetData("East 1,Alia,7", value);
        chat.SetData("fresh", value);
    }
    EXPECT_EQ(Texts(chat.ChatRecord("East 1,Alia,7")), (std::vector<std::string>{"hello", "again", "third"}));
    EXPECT_EQ(chat.ChatRecord("fresh"), nullptr);
    // The auto-reply key takes a text only.
    chat.SetData("autoReply", boxed);
    EXPECT_EQ(chat.ChatRecord("autoReply"), nullptr);
    EXPECT_EQ(chat.AutoReplyContent(), "");
}

TEST_F(FriendChatArchiverTest, TheAutoReplyGoesToTheFriendManagerAndComesFromIt)
{
    FriendChatRecordArchiver chat;
    EXPECT_EQ(chat.GetData("autoReply").ToString(), "");
    chat.SetData("autoReply", "away");
    EXPECT_EQ(chat.GetData("autoReply").ToString(), "away");

    // Joined to the friend manager as the friend layer registers it.
    RegisterFriendServices();
    FriendChatRecordStore& manager = FriendDataManager::Instance().RecordStore();
    manager.SetAutoReplyContent("busy");
    EXPECT_EQ(chat.GetData("autoReply").ToString(), "busy");
    chat.SetData("autoReply", "back soon");
    chat.SetData("autoReply", 5);
    chat.SetData("other", "x");
    EXPECT_EQ(manager.GetAutoReplyContent(), "back soon");
    EXPECT_EQ(chat.AutoReplyContent(), "back soon");
    manager.SetAutoReplyContent("in a fight");
    EXPECT_EQ(chat.GetData("autoReply").ToString(), "in a fight");
    EXPECT_EQ(chat.AutoReplyContent(), "back soon");
    EXPECT_TRUE(chat.GetData("other").IsNull());

    // Read from the archive, the text is not handed on.
    BinaryWriter writer;
    chat.GetArchiver(writer);
    FriendChatRecordArchiver again;
    BinaryReader reader(writer.Bytes());
    again.SetArchiver(reader);
    EXPECT_EQ(again.AutoReplyContent(), "back soon");
    EXPECT_EQ(manager.GetAutoReplyContent(), "in a fight");
}

TEST_F(FriendChatArchiverTest, CommandsAreKeptOnlyForTheOwnRole)
{
    CommandArchiver commands;
    commands.SetData("Bo", "/who");
    EXPECT_EQ(commands.Find("Bo"), nullptr);
    commands.SetData("Alia", "/who");
    commands.SetData("Alia", "/roll");
    EXPECT_EQ(commands.GetData("Alia").Get<std::vector<std::string>>(),
              (std::vector<std::string>{"/who", "/roll"}));
    EXPECT_EQ(commands.roleNickName, "Alia");

    PlayAs("Bo", "East 1");
    EXPECT_TRUE(commands.GetData("Alia").IsNull());
    EXPECT_EQ(commands.roleNickName, "Bo");
    EXPECT_TRUE(commands.GetData("Bo").IsNull());

    commands.UnRemindPwd("Alia");
    EXPECT_EQ(commands.Find("Alia"), nullptr);

    // A later appear notice renames the own role: its commands go under the new name.
    commands.SetData("Bo", "/bow");
    Appear(*Managers::Role()->Self(), "Cy");
    commands.SetData("Bo", "/late");
    commands.SetData("Cy", "/wave");
    ASSERT_NE(commands.Find("Bo"), nullptr);
    EXPECT_EQ(*commands.Find("Bo"), std::vector<std::string>{"/bow"});
    EXPECT_TRUE(commands.GetData("Bo").IsNull());
    EXPECT_EQ(commands.GetData("Cy").Get<std::vector<std::string>>(), std::vector<std::string>{"/wave"});

    // Without a named own role nothing is kept and no list is answered.
    using State = CorvaTest::OwnRole::State;
    for (State state : {State::None, State::NotPlaced, State::Deleted})
    {
        SCOPED_TRACE(CorvaTest::Name(state));
        CorvaTest::OwnRole::Into(state);
        commands.SetData("", "/x");
        commands.SetData("Cy", "/y");
        EXPECT_EQ(commands.Find(""), nullptr);
        ASSERT_NE(commands.Find("Cy"), nullptr);
        EXPECT_EQ(*commands.Find("Cy"), std::vector<std::string>{"/wave"});
        EXPECT_TRUE(commands.GetData("Cy").IsNull());
        EXPECT_EQ(commands.roleNickName, "");
    }
}

// Caps of 3 messages and 4 commands, from a real settings file.
void LoadSmallCaps(const CorvaTest::TempFolder& folder)
{
    std::ofstream(folder.Path() / "deployment.settings")
        << "archive.friendchat.memory.max = 3\narchive.command.memory.max = 4\n";
    CorvaFramework::DeploymentSettings::Load(folder.Path().string(), "");
}

// Other players fill a friend's history and the player the command list; in memory both keep the newest
// up to their setting.
TEST_F(FriendChatArchiverTest, InMemoryListsKeepTheNewestUpToTheirSetting)
{
    CorvaTest::TempFolder folder;
    LoadSmallCaps(folder);
    FriendChatRecordArchiver chat;
    CommandArchiver commands;
    for (int i = 1; i <= 6; ++i)
    {
        chat.AddChatRecord(99, Said("m" + std::to_string(i)));
        commands.SetData("Alia", "/c" + std::to_string(i));
    }
    CorvaFramework::DeploymentSettings::Load("", "");
    EXPECT_EQ(Texts(chat.ChatRecord(FriendChatRecordArchiver::ChatKey(99))),
              (std::vector<std::string>{"m4", "m5", "m6"}));
    EXPECT_EQ(*commands.Find("Alia"), (std::vector<std::string>{"/c3", "/c4", "/c5", "/c6"}));

    // The built-in caps.
    FriendChatRecordArchiver defaultChat;
    for (int i = 1; i <= 1001; ++i)
    {
        defaultChat.AddChatRecord(7, Said(std::to_string(i)));
    }
    const auto list = defaultChat.ChatRecord(FriendChatRecordArchiver::ChatKey(7));
    ASSERT_EQ(list->size(), 1000U);
    EXPECT_EQ(list->front()->send_message, "2");
}

// An archive that holds more than the in-memory cap (written under a larger one) is read as the lists
// are filled: the oldest beyond the cap are dropped, the newest kept.
TEST_F(FriendChatArchiverTest, AnArchiveReadAboveTheCapKeepsTheNewest)
{
    FriendChatRecordArchiver wideChat;
    CommandArchiver wideCommands;
    for (int i = 1; i <= 6; ++i)
    {
        wideChat.AddChatRecord(99, Said("m" + std::to_string(i)));
        wideCommands.SetData("Alia", "/c" + std::to_string(i));
    }
    BinaryWriter chatBytes;
    wideChat.GetArchiver(chatBytes);
    BinaryWriter commandBytes;
    wideCommands.GetArchiver(commandBytes);

    CorvaTest::TempFolder folder;
    LoadSmallCaps(folder);
    FriendChatRecordArchiver chat;
    CommandArchiver commands;
    CorvaFramework::DeploymentSettings::Load("", "");
    BinaryReader chatReader(chatBytes.Bytes());
    chat.SetArchiver(chatReader);
    BinaryReader commandReader(commandBytes.Bytes());
    commands.SetArchiver(commandReader);
    EXPECT_EQ(Texts(chat.ChatRecord(FriendChatRecordArchiver::ChatKey(99))),
              (std::vector<std::string>{"m4", "m5", "m6"}));
    ASSERT_NE(commands.Find("Alia"), nullptr);
    EXPECT_EQ(*commands.Find("Alia"), (std::vector<std::string>{"/c3", "/c4", "/c5", "/c6"}));
}

TEST_F(FriendChatArchiverTest, ChannelFieldsAnswerNilForNothingStored)
{
    struct Case
    {
        const char* name;
        Archiver::Boxed value;
        const char* getter;
        const char* data;
    };
    const std::vector<Case> cases = {
        {"a text", Archiver::Boxed("uid-9"), "uid-9", "uid-9"},
        {"no text", Archiver::Boxed(42), "nil", "nil"},
        {"null", Archiver::Boxed(), "nil", "nil"},
        {"an empty text", Archiver::Boxed(""), "nil", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChannelDataArchiver channel;
        EXPECT_EQ(channel.GetAggregatorUserId(), "nil");
        EXPECT_EQ(channel.GetAggregatorApproiveid(), "nil");
        channel.SetData("aggregatorUserUid", c.value);
        channel.SetData("aggregatorAppproviderid", c.value);
        EXPECT_EQ(channel.GetAggregatorUserId(), c.getter);
        EXPECT_EQ(channel.GetAggregatorApproiveid(), c.getter);
        EXPECT_EQ(channel.GetData("aggregatorUserUid").ToString(), c.data);

        BinaryWriter writer;
        channel.GetArchiver(writer);
        ChannelDataArchiver again;
        BinaryReader reader(writer.Bytes());
        again.SetArchiver(reader);
        EXPECT_EQ(again.GetAggregatorUserId(), c.getter);
        EXPECT_EQ(again.GetData("aggregatorAppproviderid").ToString(), c.getter);
    }
}

} // namespace
