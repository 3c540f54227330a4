// Sending through a loopback game server: chat lines with their mark-up, the "@" commands by
// game-master level and channel, and the speech bubble over the speaker's plate.

#include <optional>
#include <string>
#include <vector>

#include "framework/gui/GUIModule.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/kernel/DebugMode.h"
#include "framework/net/WireReader.h"
#include "framework/utility/Logic_define.h"
#include "game/GameServices.h"
#include "game/app/GameDataManager.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/debug/SceneShowInfoInEditorAction.h"
#include "game/fight/FightDataManager.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_framework.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::ChatDataManager;
using CorvaGame::eRoleType;
using CorvaGame::NOTIFY;

// Drives the chat from both ends. Outgoing tests post bus notifications as the chat window would,
// step the game, and read the requests that reached the loopback server; incoming tests hand a
// chat notice to the manager and watch the speech queue of a role's name plate. The fixture field
// that indexes the first unread server frame is shared by the reading helpers, so requests are
// consumed strictly in arrival order. Chat settings and history come from the archiver, which is
// why its services are registered before the chat starts.
constexpr uint64_t SelfId = 4294967301;
// Both ids lie above the 32-bit range (4294967301 is 2^32 + 5), so an id cut to 32 bits would no
// longer match its role.
constexpr uint64_t OtherId = 4294967302;

class ChatSendingTest : public CorvaTest::RoleServerFixture
{
protected:
    void RegisterManagers() override
    {
        CorvaFramework::InstallGUIServices();
        // Without the archive services there would be no archiver behind Stored(), which the
        // shield and history tests write to and read from.
        CorvaGame::RegisterArchiveServices();
    }
    void SetUp() override
    {
        // Fresh hooks before the registrations fill theirs.
        CorvaGame::ChatHooks::Current() = {};
        RoleServerFixture::SetUp();
        // Starts from a new chat instance, so copied names and registered tokens of an earlier
        // test cannot leak into this one.
        ChatDataManager::ResetInstanceForTests();
        ChatDataManager::Instance().Initialization();
        self = Roles().CreateSelf(eRoleType::Player, SelfId);
        ASSERT_NE(self, nullptr);
        Step();
        // Skips the frames sent during set-up; the tests then read only what they caused
        // themselves.
        seen = server.Frames().size();
    }
    void TearDown() override
    {
        ChatDataManager::ResetInstanceForTests();
        // The hooks are shared by the whole process and outlive the fixture, so they are emptied
        // again.
        CorvaGame::ChatHooks::Current() = {};
        RoleServerFixture::TearDown();
        // Takes the archiver manager back out of the factory, where it would otherwise remain
        // registered for later tests.
        CorvaGame::ManagerFactory::Unregister("CorvaGame.ArchiverManager");
    }

    void SetGameMaster(int32_t level)
    {
        // Sets the level on the own role directly, with no server notice involved. It stays in
        // force until the next call.
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_gm_level, level);
    }
    void Type(uint8_t channel, const std::string& text)
    {
        // The channel travels as decimal text and the bus handler parses it back into a byte. The
        // Step lets the game handle the message before the caller looks for a request.
        Bus().Send(NOTIFY::SendChatMsg, std::to_string(channel), text);
        Step();
    }
    // The next chat or command request the server takes, as "chat <type> <text>" or "gm <cmd>|<param>";
    // a marker line sent after each case tells that nothing came before it.
    std::string NextRequest()
    {
        // The variant without saving keeps the marker out of the chat history, which one test
        // compares in full. No case uses channel 99, so the marker cannot be mistaken for a typed
        // line.
        Bus().Send(NOTIFY::SendChatMsgWithoutSave, std::string("99"), std::string("marker"));
        Step();
        for (;;)
        {
            // Waits for at least one frame beyond those already read. Frames of other protocols
            // are passed over by going round the loop again.
            const size_t before = seen;
            if (!PumpNetwork([&] { return server.Frames().size() > before; }))
            {
                return "nothing";
            }
            const CorvaTest::ClientFrame frame = server.Frames()[seen++];
            CorvaFramework::WireReader reader(frame.body);
            if (frame.moduleId == 2 && frame.protocolId == RelationChatReq::protocolid)
            {
                const auto request = RelationChatReq::FromStream(reader);
                const std::string text = "chat " + std::to_string(request->type) + " " + request->message;
                if (text != "chat 99 marker")
                {
                    // Take the marker too.
                    const std::string marker = NextMarker();
                    // A second chat line ahead of the marker is appended after a slash, so the
                    // caller's comparison fails and shows both texts.
                    return marker == "chat 99 marker" ? text : text + " / " + marker;
                }
                return "nothing";
            }
            // Commands travel under module 3 and chat lines under module 2, so the module and
            // protocol together decide how the body is decoded.
            if (frame.moduleId == 3 && frame.protocolId == GMCommandReq::protocolid)
            {
                const auto request = GMCommandReq::FromStream(reader);
                // The bar separates the two fields: a command additem with parameter "5 3" reads
                // "gm additem|5 3", and one without a parameter ends in the bar.
                const std::string text = "gm " + request->cmd + "|" + request->param;
                const std::string marker = NextMarker();
                return marker == "chat 99 marker" ? text : text + " / " + marker;
            }
        }
    }
    // Returns the next chat line whatever its text, passing over frames of other protocols;
    // comparing it with the marker is left to the caller.
    std::string NextMarker()
    {
        for (;;)
        {
            const size_t before = seen;
            if (!PumpNetwork([&] { return server.Frames().size() > before; }))
            {
                return "no marker";
            }
            const CorvaTest::ClientFrame frame = server.Frames()[seen++];
            if (frame.moduleId == 2 && frame.protocolId == RelationChatReq::protocolid)
            {
                CorvaFramework::WireReader reader(frame.body);
                const auto request = RelationChatReq::FromStream(reader);
                return "chat " + std::to_string(request->type) + " " + request->message;
            }
        }
    }

    static CorvaGame::SaveRecordArchiver& Stored()
    {
        return *CorvaGame::Managers::Archiver()->Get<CorvaGame::SaveRecordArchiver>();
    }
    // The type picks one switch inside the chat settings group, and isShield_Channel sees the new
    // value on its next call.
    static void SetChatSetting(int32_t type, uint8_t value)
    {
        Stored().SaveSyatemSetting(static_cast<int32_t>(CorvaGame::SystemSetting::ChatSetting), type, value, false);
    }

    // Belongs to the role manager; the fixture only borrows the pointer.
    CorvaGame::Role* self = nullptr;
    // Index of the first server frame not yet read. It only grows, and each helper that consumes a
    // frame has to advance it.
    size_t seen = 0;
};

// Every query request reaches the server, one without a name with an empty one.
TEST_F(ChatSendingTest, APlayerQueryGoesOutForEveryRequestAlsoWithoutAName)
{
    // Both requests are posted before a single Step, so the comparison at the end also checks that
    // they keep their order.
    Bus().Send(NOTIFY::QueryPlayerInfo, std::string("Lu"));
    Bus().Send(NOTIFY::QueryPlayerInfo);
    Step();
    std::vector<std::string> names;
    ASSERT_TRUE(PumpNetwork(
        [&]
        {
            // The pump may run this condition many times. Because the index lives in the fixture,
            // a frame decoded in one run is not decoded again in the next.
            const std::vector<CorvaTest::ClientFrame> frames = server.Frames();
            for (; seen < frames.size(); ++seen)
            {
                const CorvaTest::ClientFrame& frame = frames[seen];
                if (frame.moduleId == 3 && frame.protocolId == PlayerQuery::protocolid)
                {
                    CorvaFramework::WireReader reader(frame.body);
                    names.push_back(PlayerQuery::FromStream(reader)->player_name);
                }
            }
            return names.size() >= 2;
        }));
    EXPECT_EQ(names, (std::vector<std::string>{"Lu", ""}));
}

TEST_F(ChatSendingTest, TheRecruitShieldFiltersByLevelAndNeverTheOwnLine)
{
    CorvaFramework::CDebug::IsTestState = true;
    ChatDataManager& chat = ChatDataManager::Instance();
    // The parameters are separated by semicolons: the first is the recruiter's name, the third and
    // fourth the lowest and highest level wanted, here 30 to 60.
    const std::string recruit = "#UILINK<WND:申请入队,PARAM:Lu;x;30;60,go>#";
    struct Case
    {
        uint8_t filter;
        int32_t level;
        const char* nickName;
        const char* text;
        bool shielded;
    };
    // With the filter on, levels 25 and 61 fall outside 30 to 60 and are shielded, while 40 is let
    // through. The nickname Lu equals the recruiter's name, so that line shows even at level 25. A
    // text that is no recruit line, or whose parameters cannot be read, is shown as well.
    for (const Case& c : {Case{1, 25, "Me", recruit.c_str(), true}, Case{1, 61, "Me", recruit.c_str(), true},
                          Case{1, 40, "Me", recruit.c_str(), false}, Case{1, 25, "Lu", recruit.c_str(), false},
                          Case{0, 25, "Me", recruit.c_str(), false}, Case{1, 25, "Me", "team up", false},
                          Case{1, 25, "Me", "WND:申请入队,PARAM:Lu;x;a;60", false},
                          Case{1, 25, "Me", "WND:申请入队,PARAM:Lu;x", false}})
    {
        SetChatSetting(13, c.filter);
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_level, c.level);
        self->Data()->SetNickName(c.nickName);
        EXPECT_EQ(chat.isShield_Channel(8, c.text), c.shielded) << int(c.filter) << " " << c.level << " "
                                                               << c.nickName << " " << c.text;
    }
    // The unreadable level "a" does not hide the line, but it leaves this entry with the offending
    // text in the log.
    EXPECT_TRUE(log.Contains("招募格式解析错误：WND:申请入队,PARAM:Lu;x;a;60"));
}

TEST_F(ChatSendingTest, EachSpeakingChannelHasItsShieldSwitch)
{
    ChatDataManager& chat = ChatDataManager::Instance();
    struct Case
    {
        uint8_t channel;
        int32_t shieldSwitch;
    };
    // Pairs a chat channel with the number of its switch; the two numberings are unrelated, so the
    // mapping cannot be computed.
    for (const Case& c : {Case{1, 6}, Case{2, 9}, Case{3, 7}, Case{7, 11}, Case{9, 10}, Case{10, 8}})
    {
        SetChatSetting(c.shieldSwitch, 0);
        EXPECT_FALSE(chat.isShield_Channel(c.channel, "x")) << int(c.channel);
        // The switch stays on when the loop moves to the next pair, so a channel wrongly reading
        // an earlier channel's switch would fail its unshielded check.
        SetChatSetting(c.shieldSwitch, 1);
        EXPECT_TRUE(chat.isShield_Channel(c.channel, "x")) << int(c.channel);
    }
    // All six switches are on by now, yet a channel outside the table is still not shielded.
    EXPECT_FALSE(chat.isShield_Channel(20, "x"));
}

TEST_F(ChatSendingTest, SentLinesAndCommandsGoToTheChatHistoryWithoutPlayerLinks)
{
    CorvaGame::GameDataManager::Instance().ServerName = "S1"; // the history is kept per server
    ChatDataManager& chat = ChatDataManager::Instance();
    chat.SetCopyedName("Lu");
    chat.SetCopyedGuid("42");
    Type(10, "hi Lu");
    // The server gets the link, whereas the history checked below keeps the plain name as it was
    // typed.
    EXPECT_EQ(NextRequest(), "chat 10 hi #UILINK<WND:playerName,STR:Lu>#");
    Type(1, "@help me");
    EXPECT_EQ(NextRequest(), "gm help|me");
    const auto* history = Stored().ChatHistory();
    ASSERT_NE(history, nullptr);
    // Oldest entry first, with commands stored next to chat lines and their leading sign kept.
    EXPECT_EQ(*history, (std::vector<std::string>{"hi Lu", "@help me"}));
}

TEST_F(ChatSendingTest, AtLinesAreCommandsOnTheCurrentChannelByGameMasterLevel)
{
    struct Case
    {
        int32_t gmLevel;
        uint8_t channel;
        const char* typed;
        const char* sent;
    };
    // On channel 1 at level 1, known commands with a doubled sign are carried out in the client
    // and nothing is sent; an unknown one such as "@@other x" goes to the server without either
    // sign. At level 0 only one sign is removed, so "@@rsall" arrives as "@rsall". The first space
    // ends the command name and the rest is its parameter. On channel 2 the same "@additem 5 3" is
    // ordinary chat and goes out unchanged.
    const std::vector<Case> cases = {
        {1, 1, "@@rsall", "nothing"},
        {1, 1, "@@uils", "nothing"},
        {1, 1, "@@uile", "nothing"},
        {1, 1, "@@dw  BagUI ", "nothing"},
        {1, 1, "@@rs", "nothing"},
        {1, 1, "@@rc nosuchtable", "nothing"},
        {1, 1, "@additem 5 3", "gm additem|5 3"},
        {0, 1, "@additem 5 3", "gm additem|5 3"},
        {0, 1, "@@rsall", "gm @rsall|"},
        {1, 1, "@@test", "gm test|"},
        {1, 1, "@@other x", "gm other|x"},
        {0, 1, "@help", "gm help|"},
        {1, 2, "@additem 5 3", "chat 2 @additem 5 3"},
        {0, 10, "hello", "chat 10 hello"},
    };
    for (const Case& c : cases)
    {
        SetGameMaster(c.gmLevel);
        Type(c.channel, c.typed);
        EXPECT_EQ(NextRequest(), c.sent) << c.gmLevel << " " << int(c.channel) << " " << c.typed;
    }
    // "@rs" reloads only a script of the load list, never a typed path.
    auto script = std::make_shared<LuaFileCorrespondence>();
    // The name the command accepts is the key of this row; the path of the script comes from the
    // row and not from the typed text.
    script->fileName = "ChatUI";
    script->luafile = "ui/ChatUI.lua";
    LuaFileCorrespondenceDataPool::Instance().Add("ChatUI", script);
    SetGameMaster(1);
    for (const char* typed : {"@@rs ChatUI", "@@rs ../../etc/passwd"})
    {
        Type(1, typed);
        // Both commands stay in the client, so the server sees no difference between them; the log
        // entries below tell the reload from the refusal.
        EXPECT_EQ(NextRequest(), "nothing") << typed;
    }
    LuaFileCorrespondenceDataPool::Instance().Clear();
    EXPECT_TRUE(log.Contains("Start realod script ChatUI"));
    EXPECT_FALSE(log.Contains("Start realod script ../../etc/passwd"));
    EXPECT_TRUE(log.Contains("\"../../etc/passwd\" is no script of the load list"));
    EXPECT_FALSE(CorvaFramework::Modules::GUI()->isListenUIEvt); // @@uils, then @@uile
    // The command was typed with two spaces before the name, and the extra one does not become
    // part of the window's name.
    EXPECT_TRUE(log.Contains("Destroy wnd BagUI"));
}

// The chat joined to the scene overlay as the game's registration joins them.
class ChatOverlayJoinTest : public ChatSendingTest
{
protected:
    void RegisterManagers() override
    {
        // The base registrations are still needed for the GUI and the archiver; the game's own
        // come on top and connect the chat to the overlay.
        ChatSendingTest::RegisterManagers();
        CorvaGame::RegisterGameServices();
    }
};

TEST_F(ChatOverlayJoinTest, TheTestCommandGoesToTheServerAndOpensTheOverlayOnlyInDebugMode)
{
    SetGameMaster(1);
    // Debug mode off comes first on purpose: an overlay opened by the other pass could still be
    // active and would spoil the check that it stays closed.
    for (const bool debug : {false, true})
    {
        CorvaFramework::DebugMode::Set(debug);
        Type(1, "@@test");
        EXPECT_EQ(NextRequest(), "gm test|") << debug;
        EXPECT_EQ(CorvaGame::SceneShowInfoInEditorAction::IsActiveState(), debug);
    }
}

TEST_F(ChatSendingTest, TheCopiedNameBecomesAPlayerLinkOnlyWithItsGuid)
{
    ChatDataManager& chat = ChatDataManager::Instance();
    // Only the name is set so far. With no guid to go with it, the line is sent as typed.
    chat.SetCopyedName("Lu");
    Type(10, "hi Lu and Lu");
    EXPECT_EQ(NextRequest(), "chat 10 hi Lu and Lu");
    // The name from above survived the first send, so adding the guid is enough. Each occurrence
    // in the line is then replaced, and the link carries the name but not the guid.
    chat.SetCopyedGuid("42");
    Type(10, "hi Lu and Lu");
    EXPECT_EQ(NextRequest(), "chat 10 hi #UILINK<WND:playerName,STR:Lu># and #UILINK<WND:playerName,STR:Lu>#");
    // A channel that is no byte, or a missing text, sends nothing.
    Bus().Send(NOTIFY::SendChatMsg, std::string("256"), std::string("x"));
    // The request before this one asks for channel 256, one more than a byte holds. Both are
    // dropped without an error reaching the bus, and the marker is the next thing the server gets.
    Bus().Send(NOTIFY::SendChatMsg, std::string("10"));
    Step();
    EXPECT_EQ(NextRequest(), "nothing");
}

TEST_F(ChatSendingTest, ASpokenLineShowsOnTheSpeakersPlateButNotARecordOrRecruitLine)
{
    CorvaGame::Role* other = Roles().GetOrCreateRole(eRoleType::Player, OtherId);
    ASSERT_NE(other, nullptr);
    other->Data()->SetNickName("Lu");
    other->Data()->SetIsLimitVisible(true);
    Step();
    // The bubble finds its speaker by name, so the role has to be reachable that way before any
    // line is delivered.
    ASSERT_EQ(Roles().GetRoleByName("Lu"), other);
    const auto line = [](uint8_t type, const std::string& text)
    {
        auto notice = RelationChatNtf::Create();
        notice->type = type;
        notice->chat_message = CHAT_MSG::Create();
        // The sender arrives as name, colon and a number; only the part before the colon is
        // matched with the nickname.
        notice->chat_message->role_name = "Lu:12345";
        notice->chat_message->message = text;
        ChatDataManager::Instance().OnRecvRelationChatNtf_ClientGS(*notice);
    };
    struct Case
    {
        uint8_t type;
        const char* text;
        bool bubble;
    };
    // The first two cases share channel 10, so there the record link alone suppresses the bubble.
    // For the recruit line it is the channel, since its text is plain.
    for (const Case& c : {Case{10, "hi", true}, Case{10, "#RECORDLINK<RecordName:a.wav>#", false},
                          Case{8, "recruit", false}, Case{1, "near", true}})
    {
        const size_t before = other->Name()->QueuedCount();
        line(c.type, c.text);
        // Compared before the Step, which lets the plate work on its queue and could change the
        // count.
        EXPECT_EQ(other->Name()->QueuedCount() > before, c.bubble) << int(c.type) << " " << c.text;
        Step();
    }
}

TEST_F(ChatSendingTest, InAFightTheBubbleGoesToTheFighterOfThatName)
{
    auto fighters = FightFighterNtf::Create();
    // Bo is there so that the name has to pick the right fighter and not simply the first one.
    for (auto [id, name] : std::vector<std::pair<uint16_t, std::string>>{{7, "Bo"}, {8, "Lu"}})
    {
        auto info = FIGHTER_INFO::Create();
        info->fighter_id = id;
        info->name = name;
        fighters->fighters.push_back(std::move(info));
    }
    fighters->size = 2;
    // The member list goes in before the fight is switched on, and the steps that follow give the
    // fighters time to appear as roles.
    CorvaGame::FightDataManager::Instance().OnEnterFightMember(*fighters);
    CorvaGame::FightState::SetFighting(true);
    self->Data()->SetIsFight(true); // the bubble asks the own role's data
    Step(3);
    CorvaGame::Role* fighter = Roles().GetRole(8, true);
    ASSERT_NE(fighter, nullptr);
    ASSERT_NE(fighter->Name(), nullptr);
    // A role of that name outside the fight is not the one that speaks.
    CorvaGame::Role* other = Roles().GetOrCreateRole(eRoleType::Player, OtherId);
    // Two roles now answer to the same name, one inside the fight and one outside, so the name
    // alone does not settle who speaks.
    other->Data()->SetNickName("Lu");
    Step();
    const size_t fighterBefore = fighter->Name()->QueuedCount();
    const size_t otherBefore = other->Name()->QueuedCount();
    auto notice = RelationChatNtf::Create();
    notice->type = 2;
    notice->chat_message = CHAT_MSG::Create();
    notice->chat_message->role_name = "Lu:1";
    notice->chat_message->message = "go";
    ChatDataManager::Instance().OnRecvRelationChatNtf_ClientGS(*notice);
    EXPECT_GT(fighter->Name()->QueuedCount(), fighterBefore);
    // The fighter's queue growing is not enough; the outsider's must stay as it was, or the line
    // would show twice.
    EXPECT_EQ(other->Name()->QueuedCount(), otherBefore);
    self->Data()->SetIsFight(false);
    // The fighting state is global, so leaving it on would start the following tests in the middle
    // of a fight.
    CorvaGame::FightState::SetFighting(false);
}

} // namespace
