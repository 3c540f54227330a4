#pragma once
// A fresh mail manager on a client connected to a loopback game server, with the GUI module for the input
// boxes, the bus messages it raises recorded as texts and the requests the server takes read back.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/gui/script/GUIServices.h"
#include "framework/kernel/Framework.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/chat/ChatDataManager.h"
#include "game/mail/MailDataManager.h"
#include "game/mail/MailServices.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace MailTest
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::MailDataManager;
using CorvaGame::NOTIFY;
using NetManagerSupport::Id;

constexpr uint64_t MarkerId = std::numeric_limits<uint64_t>::max();

struct HeaderSpec
{
    uint64_t id = 0;
    uint32_t sendTime = 0;
    uint32_t status = 0;
    uint8_t type = 0;
    std::string sender = "寄件人";
    uint64_t senderGuid = 0;
};

inline MaillistAck::Ptr List(const std::vector<HeaderSpec>& headers)
{
    auto ack = MaillistAck::Create();
    ack->num = static_cast<int32_t>(headers.size());
    for (const HeaderSpec& spec : headers)
    {
        auto header = MAIL_HEADER_INFO::Create();
        header->mail_id = spec.id;
        header->send_time = spec.sendTime;
        header->left_time = 7;
        header->sender = spec.sender;
        header->sender_guid = spec.senderGuid;
        header->subject = "主题" + std::to_string(spec.id);
        header->status = spec.status;
        header->type = spec.type;
        ack->mails.push_back(std::move(header));
    }
    return ack;
}

inline RoleBaseInfoQueryAck::Ptr BaseInfo(uint64_t guid, const std::string& name, int32_t sn = 5,
                                          uint32_t errcode = 0)
{
    auto ack = RoleBaseInfoQueryAck::Create();
    ack->player_guid = guid;
    ack->name = name;
    ack->sn = sn;
    ack->level = 40;
    ack->errcode = errcode;
    return ack;
}

// Updates the framework, and with it the timers, each engine frame.
class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaFramework::Framework::Instance().Update(); }
};

class MailFixture : public CorvaTest::RoleServerFixture
{
protected:
    void RegisterManagers() override { CorvaFramework::InstallGUIServices(); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
        MailDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        for (GM id : {GM::MailListUpdate, GM::MailStatusUpdate, GM::MailAttachmentUpdate, GM::MailBodyUpdate,
                      GM::MailAddAttachment, GM::PlayerBaseInfoNotify, GM::CommonInputNotify})
        {
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &MailFixture::OnRaised));
        }
        Bus().Register(Id(NOTIFY::ShowMessageBubble),
                       CorvaFramework::OnMessage(this, &MailFixture::OnRaised));
        CorvaGame::RegisterMailServices();
        Mail().Initialization();
        Step();
        seen = server.Frames().size();
        raisedMessages.clear();
    }
    void TearDown() override
    {
        MailDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        RoleServerFixture::TearDown();
    }

    static MailDataManager& Mail() { return MailDataManager::Instance(); }

    // Sends the frames from the server, then a full-mailbox notice as a marker: once its status message
    // arrives, everything before it was handled and raised. The marker's message is not kept.
    template <class... Messages> void Receive(const Messages&... messages)
    {
        const bool sent =
            (server.SendFrame(2, Messages::protocolid, NetManagerSupport::Body(messages)) && ...);
        ASSERT_TRUE(sent);
        ASSERT_TRUE(
            server.SendFrame(2, FullMailNtf::protocolid, NetManagerSupport::Body(*FullMailNtf::Create())));
        const NetManagerSupport::Raised marker{Id(GM::MailStatusUpdate), {"2"}};
        ASSERT_TRUE(PumpNetwork(
            [&] {
                return std::find(raisedMessages.begin(), raisedMessages.end(), marker) !=
                       raisedMessages.end();
            }));
        raisedMessages.erase(std::find(raisedMessages.begin(), raisedMessages.end(), marker));
    }

    // The messages delivered since the last call ("MailStatusUpdate 4"), after one more frame.
    std::vector<std::string> TakeRaised()
    {
        return TakeRaisedTexts([](int32_t id) { return Name(id); });
    }

    // The mail requests the server took since the last call, as texts; a list request for the largest
    // mail id marks the end.
    std::vector<std::string> Sent()
    {
        Mail().SendMailListReq(MarkerId);
        std::vector<std::string> texts;
        for (;;)
        {
            const size_t before = seen;
            if (!PumpNetwork([&] { return server.Frames().size() > before; }))
            {
                ADD_FAILURE() << "the marker request never came";
                return texts;
            }
            const CorvaTest::ClientFrame frame = server.Frames()[seen++];
            const std::string text = RequestText(frame);
            if (text == "list " + std::to_string(MarkerId))
            {
                return texts;
            }
            if (!text.empty())
            {
                texts.push_back(text);
            }
        }
    }

    size_t seen = 0;

private:
    static std::string Ids(const std::vector<uint64_t>& ids)
    {
        std::string text;
        for (const uint64_t id : ids)
        {
            text += " " + std::to_string(id);
        }
        return text;
    }

    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        if (frame.moduleId == 3 && frame.protocolId == MailSendReq::protocolid)
        {
            const auto r = MailSendReq::FromStream(reader);
            std::string text = "send " + std::to_string(r->receiver_guid) + " " + r->receiver_name + " " +
                               r->subject + " [" + r->text + "] " + std::to_string(r->item_count) + ":" +
                               Ids(r->item_guid) + " :";
            for (const uint32_t amount : r->item_num)
            {
                text += " " + std::to_string(amount);
            }
            return text + " " + std::to_string(r->gold) + " " + std::to_string(r->yuanbao);
        }
        if (frame.moduleId != 2)
        {
            return "";
        }
        switch (frame.protocolId)
        {
        case MaillistReq::protocolid:
            return "list " + std::to_string(MaillistReq::FromStream(reader)->mail_id);
        case MailOpenReq::protocolid:
            return "open " + std::to_string(MailOpenReq::FromStream(reader)->id);
        case MailAttachmentGetReq::protocolid:
        {
            const auto r = MailAttachmentGetReq::FromStream(reader);
            return "take " + std::to_string(r->mail_cnt) + Ids(r->mail_ids);
        }
        case MailDeleteReq::protocolid:
        {
            const auto r = MailDeleteReq::FromStream(reader);
            return "delete " + std::to_string(r->mail_cnt) + Ids(r->mail_ids);
        }
        case RoleBaseInfoQueryReq::protocolid:
        {
            const auto r = RoleBaseInfoQueryReq::FromStream(reader);
            return "query [" + r->name + "] " + std::to_string(r->sn) + " " + std::to_string(r->player_guid);
        }
        default:
            return "";
        }
    }

    static std::string Name(int32_t id)
    {
        static const std::vector<std::pair<int32_t, std::string>> names = {
            {Id(GM::MailListUpdate), "MailListUpdate"},
            {Id(GM::MailStatusUpdate), "MailStatusUpdate"},
            {Id(GM::MailAttachmentUpdate), "MailAttachmentUpdate"},
            {Id(GM::MailBodyUpdate), "MailBodyUpdate"},
            {Id(GM::MailAddAttachment), "MailAddAttachment"},
            {Id(GM::PlayerBaseInfoNotify), "PlayerBaseInfoNotify"},
            {Id(GM::CommonInputNotify), "CommonInputNotify"},
            {Id(NOTIFY::ShowMessageBubble), "Bubble"},
            {Id(NOTIFY::OpenWnd), "OpenWnd"},
        };
        for (const auto& [known, name] : names)
        {
            if (known == id)
            {
                return name;
            }
        }
        return std::to_string(id);
    }
};

} // namespace MailTest
