// Other players' text, as the loopback game server hands it to the client with the game's own
// registration: a chat line, a contact message, a player's mail, the guild's declaration and event log,
// another player's stall, a trade partner's name, a disciple's declaration and a fighter's speech (its
// line in the chat and its bubble). Each stored text, shown in a rich text, yields only the links the
// chat lets players send, with their own fields, and no other mark-up.

#include <string>
#include <vector>

#include "framework/gui/GUIRichText.h"
#include "framework/net/WireWriter.h"
#include "framework/richtext/RichText.h"
#include "game/GameServices.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/economy/StallDataManager.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightChatHooks.h"
#include "game/friend/FriendDataManager.h"
#include "game/friend/FriendHooks.h"
#include "game/guild/FactionDataManager.h"
#include "game/mail/MailDataManager.h"
#include "game/marriage/DiscipleDataManager.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/FightDataMessages.h"
#include "tests/game/app/PlayerLineCases.h"
#include "tests/game/fight/WholeFightSupport.h"

namespace
{

using namespace NetworkProtocol;
using NetManagerSupport::Body;

class PlayerTextJoinTest : public WholeFightTesting::WholeFightFixture
{
protected:
    static constexpr uint64_t SelfId = FightSessionTesting::SelfGuid;
    static constexpr uint64_t OtherId = 4294967302;
    // The other player's fighter in the fight that stands through the test.
    static constexpr uint16_t OtherFighter = 101;
    // The most one guild frame carries beside the declaration.
    static constexpr size_t EventLogRoom = 30000;

    void RegisterManagers() override { CorvaGame::RegisterGameServices(); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WholeFightFixture::SetUp());
        ForgetManagers();
        ASSERT_TRUE(EnterWithManagers());
    }
    void TearDown() override
    {
        ForgetManagers();
        CorvaGame::FightChatHooks::Current() = {};
        WholeFightFixture::TearDown();
    }

    // The own role on the map, every manager that keeps other players' text started, and a fight
    // against the other player.
    bool EnterWithManagers()
    {
        self->Data()->SetNickName("Me");
        CorvaGame::ChatDataManager::Instance().Initialization();
        CorvaGame::FriendDataManager::Instance().Initialization();
        CorvaGame::MailDataManager::Instance().Initialization();
        CorvaGame::FactionDataManager::Instance().Initialization();
        CorvaGame::StallDataManager::Instance().Initialization();
        CorvaGame::TradeP2PDataManager::Instance().Initialization();
        Step();
        return Enter({{SelfId, 1}, {OtherId, OtherFighter}});
    }
    static void ForgetManagers()
    {
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::FriendDataManager::ResetInstanceForTests();
        CorvaGame::MailDataManager::ResetInstanceForTests();
        CorvaGame::FactionDataManager::ResetInstanceForTests();
        CorvaGame::StallDataManager::ResetInstanceForTests();
        CorvaGame::TradeP2PDataManager::ResetInstanceForTests();
        CorvaGame::DiscipleDataManager::ResetInstanceForTests();
        // The registration fills these class-wide hooks, which no harness reset puts back.
        CorvaGame::ChatHooks::Current() = {};
        CorvaGame::FriendHooks::Current() = {};
    }

    template <class M> void Deliver(uint16_t moduleId, const M& message)
    {
        ASSERT_TRUE(server.SendFrame(moduleId, M::protocolid, Body(message)));
    }

    // The line in every message that carries another player's text; the mail's body goes last, so
    // once it is read all the others were handled.
    void DeliverEverywhere(const std::string& line, uint64_t mailId)
    {
        auto chat = RelationChatNtf::Create();
        chat->type = 10;
        chat->chat_message = CHAT_MSG::Create();
        chat->chat_message->role_name = "Lu";
        chat->chat_message->message = line;
        Deliver(3, *chat);

        auto contact = ContactMessageNtf::Create();
        contact->send_message = CONTACT_MESSAGE::Create();
        contact->send_message->sender_guid = OtherId;
        contact->send_message->sender_name = "Lu";
        contact->send_message->receiver_guid = SelfId;
        contact->send_message->send_message = line;
        Deliver(2, *contact);

        auto guild = GuildAck::Create();
        guild->guild_info = GUILD_INFO::Create();
        guild->guild_info->declaration = line;
        guild->guild_info->event_msg = line.size() <= EventLogRoom ? line : std::string("事件");
        Deliver(2, *guild);

        auto stall = TradeStallQueryNtf::Create();
        stall->player_guid = OtherId;
        stall->stall_name = line;
        Deliver(3, *stall);

        auto trade = TradeP2PNtf::Create();
        trade->inviter = OtherId;
        trade->inviter_name = line;
        Deliver(3, *trade);

        auto disciples = DeclarationInfoNtf::Create();
        disciples->cnt = 1;
        auto candidate = PLAYER_VOET_INFO::Create();
        candidate->guid = OtherId;
        candidate->name = "Lu";
        candidate->words = line;
        disciples->player_infos.push_back(std::move(candidate));
        Deliver(3, *disciples);

        auto list = MaillistAck::Create();
        list->num = 1;
        auto header = MAIL_HEADER_INFO::Create();
        header->mail_id = mailId;
        header->sender = "Lu";
        header->sender_guid = OtherId;
        header->subject = line;
        header->type = Logic_define::eMail_Type_User;
        list->mails.push_back(std::move(header));
        Deliver(2, *list);

        auto open = MailOpenAck::Create();
        open->mail_id = mailId;
        open->mail = MAIL_BODY_INFO::Create();
        open->mail->text = line;
        Deliver(2, *open);
    }

    // The other fighter says the line in a bout of its own, played to its end.
    bool SayInFight(const std::string& line, uint16_t bout)
    {
        ClearBubbles();
        auto turn = FightBoutNtf::Create();
        turn->bout = bout;
        turn->count_down = 30;
        auto speech = CMD_POP_MESSAGE::Create();
        speech->msgType = 1;
        speech->fighterId = OtherFighter;
        speech->msg = line;
        CorvaFramework::WireWriter writer;
        writer.Write<uint16_t>(CMD_POP_MESSAGE::moudleid);
        writer.Write<uint16_t>(CMD_POP_MESSAGE::protocolid);
        speech->WriteBody(writer);
        auto data = FightDataNtf::Create();
        data->buf.assign(writer.Bytes().begin(), writer.Bytes().end());
        data->size = static_cast<int32_t>(data->buf.size());
        const size_t before = SentSettled(RoundEndReq::protocolid);
        if (!Receive(*turn, [] { return true; }) ||
            !Receive(*data, [this, before]
                     { return Session().IsPerforming || Sent(RoundEndReq::protocolid) > before; }))
        {
            return false;
        }
        // The speech shows for a second; two whole seconds later its bout has ended.
        return StepToSecondAnswered(Now() + 3) && !Session().IsPerforming;
    }

    // The chat bubbles' texts over the other fighter.
    static std::vector<std::shared_ptr<CorvaFramework::GUIRichText>> Bubbles()
    {
        std::vector<std::shared_ptr<CorvaFramework::GUIRichText>> texts;
        CorvaGame::Role* role = CorvaGame::BattleManager::Instance().GetRoleByBattleID(OtherFighter);
        CorvaGame::RoleName* plate = role != nullptr ? role->Name() : nullptr;
        for (const CorvaGame::TopName slot :
             plate != nullptr ? plate->ChatSlots() : std::vector<CorvaGame::TopName>{})
        {
            const auto element = plate->TopElement(slot);
            if (auto text = element != nullptr
                                ? std::dynamic_pointer_cast<CorvaFramework::GUIRichText>(
                                      element->FindChild(CorvaGame::RoleName::chatTextKey, true))
                                : nullptr)
            {
                texts.push_back(std::move(text));
            }
        }
        return texts;
    }
    static void ClearBubbles()
    {
        for (const auto& text : Bubbles())
        {
            text->TextString("");
        }
    }
    // The one bubble the last speech filled; "none" without one.
    static std::string Bubble()
    {
        std::vector<std::string> said;
        for (const auto& text : Bubbles())
        {
            if (!text->TextString().empty())
            {
                said.push_back(text->TextString());
            }
        }
        return said.size() == 1 ? said[0] : "none";
    }

    // Each manager's stored copy of the line, by where it is kept, after `speeches` speeches in the fight.
    static std::vector<std::pair<std::string, std::string>> Stored(uint64_t mailId, int speeches)
    {
        auto& chat = CorvaGame::ChatDataManager::Instance();
        auto& mail = CorvaGame::MailDataManager::Instance();
        const auto contact = CorvaGame::FriendDataManager::Instance().GetMsgDataByGuid(OtherId);
        const auto& guild = CorvaGame::FactionDataManager::Instance().m_FactionInfo;
        const auto line = chat.GetMsgByType_WithIndex(10, 1);
        const auto header = mail.GetMailHeaderInfo(mailId);
        const auto body = mail.GetMailBodyInfo();
        const auto& disciples = CorvaGame::DiscipleDataManager::Instance().GetDisciplePlayers();
        // The fight files each speech on channel 1 behind the speaker's name.
        const auto speech = chat.GetTypeCount(1) == speeches ? chat.GetMsgByType_WithIndex(1, 1) : nullptr;
        return {
            {"chat line", line != nullptr ? line->message : "none"},
            {"contact message", !contact.empty() ? contact.back()->send_message : "none"},
            {"mail subject", header != nullptr ? header->subject : "none"},
            {"mail body", body != nullptr ? body->text : "none"},
            {"guild declaration", guild != nullptr ? guild->declaration : "none"},
            {"guild event log", guild != nullptr ? guild->event_msg : "none"},
            {"stall name", CorvaGame::StallDataManager::Instance().GetQueryStallName()},
            {"trade partner", CorvaGame::TradeP2PDataManager::Instance().GetAnotherNameInTradeP2P()},
            {"disciple declaration", disciples.size() == 1 ? disciples[0]->words : "none"},
            {"fighter's speech in the chat", speech != nullptr ? speech->message : "none"},
            {"fighter's speech bubble", Bubble()},
        };
    }
};

TEST_F(PlayerTextJoinTest, EveryManagerKeepsOnlyTheLinksPlayersSendAndNoOtherMarkup)
{
    uint64_t mailId = 100;
    int speeches = 0;
    for (const PlayerLines::Line& line : PlayerLines::Lines())
    {
        ++mailId;
        ASSERT_NO_FATAL_FAILURE(DeliverEverywhere(line.text, mailId));
        ASSERT_TRUE(
            PumpNetwork([&] { return CorvaGame::MailDataManager::Instance().GetReadingMailId() == mailId; }))
            << line.what;
        ASSERT_TRUE(SayInFight(line.text, static_cast<uint16_t>(++speeches + 1))) << line.what;
        for (const auto& [where, text] : Stored(mailId, speeches))
        {
            if (where == "guild event log" && line.text.size() > EventLogRoom)
            {
                continue;
            }
            CorvaFramework::RichText rich;
            rich.SetPlayerText(text);
            std::vector<std::string> links;
            for (const auto& link : rich.GetAllUrlInfo())
            {
                links.push_back(link.name);
            }
            EXPECT_NE(text, "none") << line.what << " in the " << where;
            EXPECT_EQ(links, line.links) << line.what << " in the " << where;
            EXPECT_TRUE(rich.GetAllOffsetInfo().empty()) << line.what << " in the " << where;
            EXPECT_FALSE(rich.ShownPlain()) << line.what << " in the " << where;
            const std::string& shown = rich.GetOutputTextValue();
            for (const char* tag : {"<size", "<quad", "#COLOR", "#OFFSET", "#SHOW", "#NPC"})
            {
                EXPECT_EQ(shown.find(tag), std::string::npos)
                    << line.what << " in the " << where << ": " << tag;
            }
        }
    }
}

} // namespace
