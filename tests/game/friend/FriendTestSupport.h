/*
 * Turns the traffic around the friend manager into short texts that tests compare as lists.
 * Incoming frames go through Receive, which ends them with a marker notice and pumps the network
 * until the manager has stored it. Bus messages raised meanwhile are collected and handed over by
 * TakeRaised. Requests reaching the server are read by Sent, which sends a marker request of its
 * own and stops on meeting it. Sent also fills baseInfoQueries, so it has to be called before that
 * list is checked.
 */
#pragma once
// A fresh friend manager on a client connected to a loopback game server, with the own role on an open
// map, the message boxes and archives, the mail manager that answers its base-info look-ups, and the bus
// messages it raises recorded as texts ("ContactGuidListUpdate 2 2").

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/gui/script/GUIServices.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "framework/utility/Logic_define.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverHooks.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/friend/FriendDataManager.h"
#include "game/friend/FriendHooks.h"
#include "game/friend/FriendServices.h"
#include "game/gui/MessageBoxManger.h"
#include "game/gui/MessageBoxServices.h"
#include "game/guild/FactionDataManager.h"
#include "game/mail/MailDataManager.h"
#include "game/mail/MailServices.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/settings/SystemSettingManager.h"
#include "game/team/TeamHooks.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace FriendTest
{

using namespace NetworkProtocol;
using CorvaGame::FriendDataManager;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using NetManagerSupport::Body;
using NetManagerSupport::Id;
using Platform::Runtime::Boxed;

// This is 2 to the power of 32 plus 5, so an id cut to 32 bits anywhere would appear as 5 in the
// expected texts.
constexpr uint64_t SelfId = 4294967301;
// Role-information notices with ids from here on mark the end of what the server sent.
constexpr uint64_t FirstMarker = 9'000'000'000'000'000'000ull;

// The few fields of a contact detail that tests vary; Detail fills in the rest.
struct BriefSpec
{
    // The constructor is not explicit, so a list can mix plain ids with fuller entries: {7, {8,
    // "Bo"}} gives an unnamed contact 7 and a contact 8 named Bo.
    BriefSpec(uint64_t id, std::string shown = "", uint32_t loggedOut = 0, uint32_t loggedIn = 0)
        : guid(id), name(std::move(shown)), logout(loggedOut), login(loggedIn)
    {
    }

    uint64_t guid = 0;
    std::string name;
    uint32_t logout = 0; // 0: online
    uint32_t login = 0;
};

inline CONTACT_DETAIL::Ptr Detail(const BriefSpec& spec)
{
    auto detail = CONTACT_DETAIL::Create();
    detail->brief = CONTACT_BRIEF::Create();
    detail->brief->guid = spec.guid;
    // A contact without a name gets one made from its id, such as "R7", so that names differ
    // between contacts.
    detail->brief->name = spec.name.empty() ? "R" + std::to_string(spec.guid) : spec.name;
    detail->brief->last_logout_time = spec.logout;
    detail->brief->last_login_time = spec.login;
    detail->attribute = CONTACT_ATTRIBUTE::Create();
    // Every detail claims the friends group, whichever group the test has placed the contact in.
    detail->attribute->contact_type = 2;
    return detail;
}

// Builds the message as the server passes it on. The sender is named after its id, such as "S7",
// and a send time of 0 is kept as it is.
inline CONTACT_MESSAGE::Ptr Message(uint64_t sender, uint64_t receiver, const std::string& text,
                                    uint32_t sendTime = 0, uint8_t autoReply = 0)
{
    auto message = CONTACT_MESSAGE::Create();
    message->sender_guid = sender;
    message->sender_name = "S" + std::to_string(sender);
    message->receiver_guid = receiver;
    message->send_message = text;
    message->send_time = sendTime;
    message->auto_reply = autoReply;
    return message;
}

// Each test gets a new manager, an own role named "Me" and empty records. The positions and lists
// below carry over between helper calls within one test, so a test discards what its preparation
// caused before it checks the step of interest.
class FriendFixture : public CorvaTest::RoleServerFixture
{
protected:
    using Frame = std::pair<uint16_t, CorvaTest::Bytes>;

    void RegisterManagers() override
    {
        CorvaFramework::InstallGUIServices();
        CorvaGame::RegisterArchiveServices();
        CorvaGame::RegisterMessageBoxServices();
        CorvaGame::RegisterMailServices();
    }
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        // Must come before the registration and Initialization below. ResetState nulls hooks that
        // tests later call, so running it after them would leave those hooks unset.
        ResetState();
        // The base-info look-ups go to the mail manager, as the registration joins them.
        CorvaGame::RegisterFriendServices();
        Friends().Initialization();
        // The handlers are registered before the map opens. Whatever opening it raises is recorded
        // too and then thrown away at the end of SetUp.
        for (GM id : {GM::ContactGuidListUpdate, GM::ContactOperateAckNotify, GM::ContactDetailUpdate,
                      GM::ContactMessageUpdate, GM::ContactRoleInfoUpdate, GM::ContactOperateNotify,
                      GM::ContactGiftGivingAck, GM::ContactReddotUpdate})
        {
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &FriendFixture::OnFriendRaised));
        }
        Bus().Register(Id(NOTIFY::ShowMessageBubble),
                       CorvaFramework::OnMessage(this, &FriendFixture::OnFriendRaised));
        self = OpenMapWithSelf(SelfId);
        ASSERT_NE(self, nullptr);
        self->Data()->SetNickName("Me");
        // Delivers what is still waiting on the bus. Only then are the frames so far skipped and
        // the records emptied; the other way round, leftovers of the set-up would appear in the
        // first check.
        Step();
        seen = server.Frames().size();
        raised.clear();
        log.Clear();
    }
    void TearDown() override
    {
        // The friend state goes first, while the server and client of the base fixture still
        // exist.
        ResetState();
        RoleServerFixture::TearDown();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.ArchiverManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.MessageBoxManger");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.MessageBubbleManager");
    }
    // Runs before and after each test, so a test neither inherits state nor leaves any.
    // FriendHooks is replaced as a whole, but in the hook sets shared with other features only the
    // listed entries are nulled.
    static void ResetState()
    {
        FriendDataManager::ResetInstanceForTests();
        CorvaGame::MailDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::FactionDataManager::ResetInstanceForTests();
        CorvaGame::FriendHooks::Current() = {};
        CorvaGame::TeamHooks::Current().FriendOnline = nullptr;
        CorvaGame::ChatHooks::Current().SetFriendCopyedName = nullptr;
        CorvaGame::ChatHooks::Current().SetFriendCopyedGuid = nullptr;
        CorvaGame::ChatHooks::Current().SendContactMessageReq = nullptr;
        CorvaGame::SystemSettingHooks::Current().GetFriendChatSystemConfig = nullptr;
        CorvaGame::ArchiverHooks::Current().GetAutoReply = nullptr;
        CorvaGame::ArchiverHooks::Current().SetAutoReply = nullptr;
        CorvaGame::FightState::SetFighting(false);
    }

    static FriendDataManager& Friends() { return FriendDataManager::Instance(); }
    // Writes the switches straight into the own role's attribute, one bit for each, without any
    // message from the server.
    void SetContactConfig(int32_t bits)
    {
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_contact_config, bits);
    }

    // Sends the frames (module 2 or 3), then a marker the client is waited on to have handled.
    void Receive(const std::vector<std::pair<uint16_t, Frame>>& frames)
    {
        for (const auto& [moduleId, frame] : frames)
        {
            // A failed ASSERT leaves only this helper, not the calling test, which goes on with
            // whatever had arrived.
            ASSERT_TRUE(server.SendFrame(moduleId, frame.first, frame.second));
        }
        // Each call takes a new id. A reused one would already be stored, and the wait would end
        // before the frames were handled.
        const uint64_t marker = ++markers;
        auto notice = ContactRoleInfoNtf::Create();
        notice->guid = marker;
        notice->dye = DYE_INFO::Create();
        ASSERT_TRUE(server.SendFrame(3, ContactRoleInfoNtf::protocolid, Body(*notice)));
        // The marker is sent last over the same connection, so once its role info can be looked
        // up, the frames before it have been handled as well.
        ASSERT_TRUE(PumpNetwork([&] { return Friends().GetContactRoleInfoByGuid(marker) != nullptr; }));
    }
    // Takes the protocol id from the message type. The module must be given by the caller and is
    // not checked here against the message.
    template <class M> static std::pair<uint16_t, Frame> On(uint16_t moduleId, const M& message)
    {
        return {moduleId, Frame{M::protocolid, Body(message)}};
    }
    // The mail manager's answer to a base-info query: the player is known by name from then on.
    void KnownByName(const std::string& name, uint64_t guid)
    {
        auto ack = RoleBaseInfoQueryAck::Create();
        ack->player_guid = guid;
        ack->name = name;
        Receive({On(2, *ack)});
        // Confirms that the answer was really taken in; otherwise a later check for a missing
        // query would test the wrong thing.
        ASSERT_NE(CorvaGame::MailDataManager::Instance().GetPlayerBaseInfoByName(name), nullptr);
    }
    void ReceiveGroup(uint8_t group, const std::vector<uint64_t>& ids)
    {
        auto notice = ContactGuidListNtf::Create();
        notice->contact_type = group;
        // The count is taken from the list, so the two agree up to 65,535 ids.
        notice->guid_num = static_cast<uint16_t>(ids.size());
        notice->guid_list = ids;
        Receive({On(3, *notice)});
    }
    static ContactDetailAck::Ptr Details(const std::vector<BriefSpec>& specs)
    {
        auto ack = ContactDetailAck::Create();
        // The count is a single byte: 255 contacts fit, while 256 would be announced as 0.
        ack->contact_num = static_cast<uint8_t>(specs.size());
        for (const BriefSpec& spec : specs)
        {
            ack->contact_list.push_back(Detail(spec));
        }
        return ack;
    }
    void ReceiveDetails(const std::vector<BriefSpec>& specs) { Receive({On(3, *Details(specs))}); }
    // The operation is 1 to add and 2 to remove, and the result is 1 for success and 0 for
    // failure. Group changes are expected only on success.
    static ContactOperateAck::Ptr OperateAck(uint64_t guid, uint8_t opr, uint8_t group, uint8_t result,
                                             const std::string& name = "Bo")
    {
        auto ack = ContactOperateAck::Create();
        ack->target_guid = guid;
        ack->target_name = name;
        ack->opr_type = opr;
        ack->contact_type = group;
        ack->result = result;
        return ack;
    }
    static ContactMessageNtf::Ptr MessageNtf(CONTACT_MESSAGE::Ptr message)
    {
        auto notice = ContactMessageNtf::Create();
        notice->send_message = std::move(message);
        return notice;
    }
    // The type is 1 for a login, the default, and 0 for a logout.
    static ContactLoginNtf::Ptr LoginNtf(uint64_t guid, const std::string& name, uint8_t type = 1)
    {
        auto notice = ContactLoginNtf::Create();
        notice->contact_guid = guid;
        notice->contact_name = name;
        notice->log_type = type;
        return notice;
    }

    // Every argument of the friend manager's messages, the markers' own notices left out.
    void OnFriendRaised(const CorvaFramework::BaseMessage& message)
    {
        std::string text = Name(message.ID());
        // Arguments are read up to the first null one, so the text does not depend on a fixed
        // count. A null in the middle would hide the arguments after it.
        for (int32_t i = 0; !message.Get(i).IsNull(); ++i)
        {
            text += " " + message.Get<std::string>(i);
        }
        // Marker ids start one above FirstMarker, so the strict comparison catches them all.
        // Without this, each Receive would add an entry of its own to the expected lists.
        if (message.ID() == Id(GM::ContactRoleInfoUpdate) && message.Get<uint64_t>(0) > FirstMarker)
        {
            return;
        }
        raised.push_back(text);
    }
    // The messages raised so far (delivered by one more frame), then forgotten.
    std::vector<std::string> TakeRaised()
    {
        Step();
        std::vector<std::string> taken;
        taken.swap(raised);
        return taken;
    }

    // The friend requests the server took since the last call, as texts, up to the marker this call sends;
    // the base-info queries among them go to baseInfoQueries ("name sn guid"). With markerCount above 1 the
    // markers sent before (MarkFrame) count too, and every marker shows as "marker", the last one included.
    std::vector<std::string> Sent(int markerCount = 1)
    {
        // Requests arrive in the order they were sent, so everything requested before this marker
        // is read before it.
        Friends().SendContactRoleInfoReq(0, "marker", 0);
        std::vector<std::string> texts;
        // Counts markers, not frames, so any number of requests may lie between. After one
        // MarkFrame, Sent(2) returns the first frame's requests, "marker", the second frame's
        // requests and "marker". Calling it with 1 in that case would stop at the earlier marker
        // and leave the rest to the next call.
        for (int found = 0; found < markerCount;)
        {
            const size_t before = seen;
            // Waits only when no unread frame is there. If none comes, the test is marked as
            // failed and the texts gathered so far are returned, so the loop cannot hang.
            if (!PumpNetwork([&] { return server.Frames().size() > before; }))
            {
                ADD_FAILURE() << "the marker request never came";
                return texts;
            }
            const CorvaTest::ClientFrame frame = server.Frames()[seen++];
            // These queries come from the mail manager's look-ups rather than from a friend
            // request. They are kept apart so that the expected request lists stay free of them.
            if (frame.moduleId == 2 && frame.protocolId == RoleBaseInfoQueryReq::protocolid)
            {
                CorvaFramework::WireReader reader(frame.body);
                const auto query = RoleBaseInfoQueryReq::FromStream(reader);
                baseInfoQueries.push_back(query ? query->name + " " + std::to_string(query->sn) + " " +
                                                      std::to_string(query->player_guid)
                                                : "unreadable");
                continue;
            }
            std::string text = RequestText(frame);
            if (text == "marker")
            {
                ++found;
                if (markerCount == 1)
                {
                    continue;
                }
            }
            // An empty text stands for a frame that is no friend request, such as other traffic of
            // the client, and is skipped.
            if (!text.empty())
            {
                texts.push_back(std::move(text));
            }
        }
        return texts;
    }
    // Marks the current frame's requests off from the next frame's.
    void MarkFrame() { Friends().SendContactRoleInfoReq(0, "marker", 0); }

    // Joins ids with commas and no blanks, so {4, 5} gives "4,5" and an empty list gives an empty
    // text.
    static std::string Ids(const std::vector<uint64_t>& ids)
    {
        std::string text;
        for (uint64_t id : ids)
        {
            text += (text.empty() ? "" : ",") + std::to_string(id);
        }
        return text;
    }

    // Points to the role opened in SetUp and is not owned by the fixture.
    CorvaGame::Role* self = nullptr;
    // Index of the next server frame to read. It only moves forward, which is why each request is
    // reported by one Sent call and not again by the next.
    size_t seen = 0;
    // Raised before each use, so the first marker sent is FirstMarker + 1. Ids used by tests have
    // to stay below this range.
    uint64_t markers = FirstMarker;
    std::vector<std::string> raised;
    // Grows over the whole test, since Sent only appends. A test that wants a fresh list clears it
    // itself.
    std::vector<std::string> baseInfoQueries;

private:
    // The bubble id belongs to NOTIFY and not to GM, so it is compared in the default branch. Any
    // other id is shown as its number, which keeps an unexpected message visible in a failed
    // comparison.
    static std::string Name(int32_t id)
    {
        switch (static_cast<GM>(id))
        {
        case GM::ContactGuidListUpdate:
            return "ContactGuidListUpdate";
        case GM::ContactOperateAckNotify:
            return "ContactOperateAckNotify";
        case GM::ContactDetailUpdate:
            return "ContactDetailUpdate";
        case GM::ContactMessageUpdate:
            return "ContactMessageUpdate";
        case GM::ContactRoleInfoUpdate:
            return "ContactRoleInfoUpdate";
        case GM::ContactOperateNotify:
            return "ContactOperateNotify";
        case GM::ContactGiftGivingAck:
            return "ContactGiftGivingAck";
        case GM::ContactReddotUpdate:
            return "ContactReddotUpdate";
        default:
            return id == Id(NOTIFY::ShowMessageBubble) ? "ShowMessageBubble" : std::to_string(id);
        }
    }

    // Decodes a client frame into the text form used by the tests. Fields are separated by one
    // blank, so an empty name shows as two blanks in a row, as in "to 7  auto 1".
    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        if (frame.moduleId == 2 && frame.protocolId == ContactMessageReq::protocolid)
        {
            const auto r = ContactMessageReq::FromStream(reader);
            const auto& m = *r->send_message;
            return "message " + std::to_string(r->target_guid) + " from " + std::to_string(m.sender_guid) +
                   " " + m.sender_name + " " + std::to_string(m.sender_role) + " to " +
                   std::to_string(m.receiver_guid) + " " + m.receiver_name + " auto " +
                   std::to_string(m.auto_reply) + ": " + m.send_message;
        }
        // Apart from chat messages, which belong to module 2, the friend requests decoded here all
        // belong to module 3.
        if (frame.moduleId != 3)
        {
            return "";
        }
        switch (frame.protocolId)
        {
        case ContactDetailReq::protocolid:
        {
            const auto r = ContactDetailReq::FromStream(reader);
            return "detail " + std::to_string(r->guid_num) + " " + Ids(r->guid_list);
        }
        case ContactOperateReq::protocolid:
        {
            const auto r = ContactOperateReq::FromStream(reader);
            return "operate " + std::to_string(r->target_guid) + " " + r->target_name + " " +
                   std::to_string(r->opr_type) + " " + std::to_string(r->contact_type);
        }
        case ContactRoleInfoReq::protocolid:
        {
            const auto r = ContactRoleInfoReq::FromStream(reader);
            // The marker is recognised by its target name alone, so a test must not request a role
            // with that name.
            if (r->target_name == "marker")
            {
                return "marker";
            }
            return "roleinfo " + std::to_string(r->target_guid) + " " + r->target_name + " " +
                   std::to_string(r->target_sn);
        }
        case ContactConfigReq::protocolid:
        {
            const auto r = ContactConfigReq::FromStream(reader);
            // Five switches printed without separators, so "10110" reads as on, off, on, on, off.
            return "config " + std::to_string(r->only_friend_see) + std::to_string(r->no_stranger_msg) +
                   std::to_string(r->new_msg_remind) + std::to_string(r->online_remind) +
                   std::to_string(r->auto_reply_msg);
        }
        case GiftGivingReq::protocolid:
        {
            const auto r = GiftGivingReq::FromStream(reader);
            // The announced item count is printed beside the pairs themselves, so a count that
            // disagrees with the list would show in the text.
            std::string text = "gift " + std::to_string(r->target_guid) + " " + std::to_string(r->stuff_num);
            for (const auto& stuff : r->stuff_list)
            {
                text += " " + std::to_string(stuff->stuff_guid) + ":" + std::to_string(stuff->stuff_count);
            }
            return text;
        }
        default:
            return "";
        }
    }
};

} // namespace FriendTest
