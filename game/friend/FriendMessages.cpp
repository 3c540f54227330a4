// The contact messages: receiving with time lines, the record rewrite and the automatic reply, sending
// with the copied player's link, the merged list of a contact, clearing a conversation, and the red dots.

#include <algorithm>
#include <cctype>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/friend/FriendDataManager.h"
#include "game/friend/FriendDataManagerSupport.h"
#include "game/guild/FactionDataManager.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTimeText.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace FriendSupport;

namespace
{

// The server's clock now, in its seconds since 1970.
uint32_t ServerNow()
{
    // The local tick plus the offset kept by the faction manager. The sum is cast to 32 bits, the
    // width in which send times are compared below.
    return static_cast<uint32_t>(SceneTool::GetTickCount() + FactionDataManager::Instance().m_timeInternal);
}

// The shown text is the local clock at the moment of the call, while send_time is whatever stamp
// the caller passes, so the two can differ. Both ids come from the message the line stands before,
// which ties it to the same conversation.
ContactMsgPtr TimeLine(const ClientContactMsg& before, uint32_t sendTime)
{
    auto line = std::make_shared<ClientContactMsg>();
    line->sender_guid = before.sender_guid;
    line->receiver_guid = before.receiver_guid;
    line->send_message =
        Platform::Engine::FormatDateTime(Platform::Engine::Time::LocalNow(), "yyyy/MM/dd HH:mm:ss");
    // Taking each byte as unsigned char keeps toupper defined for values above 127.
    std::transform(line->send_message.begin(), line->send_message.end(), line->send_message.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    line->send_time = sendTime;
    line->is_show = true;
    return line;
}

// Null when there is no archiver manager, so callers test the result before use.
FriendChatRecordArchiver* FriendArchiver()
{
    ArchiverManager* archives = Managers::Archiver();
    return archives != nullptr ? archives->Get<FriendChatRecordArchiver>() : nullptr;
}

} // namespace

// ---- receiving ---------------------------------------------------------------------------------------

FriendDataManager::Messages& FriendDataManager::CurrentList(uint64_t contact)
{
    // A key that holds a null list falls through and gets a fresh list. It already counts as a
    // conversation, so the cap check below skips it.
    if (MessageList* found = m_MsgData.Find(contact); found != nullptr && *found != nullptr)
    {
        return **found;
    }
    if (!m_MsgData.ContainsKey(contact) && static_cast<size_t>(m_MsgData.Count()) >= m_ConversationsMax)
    {
        LogCapReached(m_ConversationsCapLogged, ConversationsMaxSetting,
                      static_cast<int64_t>(m_ConversationsMax));
        // Removes from the front of the map until one place is free: with a cap of 1000 and 1000
        // conversations, one goes. A list found above is returned without being moved, so a recent
        // message does not protect an old conversation.
        while (static_cast<size_t>(m_MsgData.Count()) >= m_ConversationsMax)
        {
            m_MsgData.Remove(m_MsgData.begin()->first);
        }
    }
    auto list = std::make_shared<Messages>();
    // The reference is taken before the pointer is moved into the map. It stays valid because the
    // list itself lives on the heap and only its owner changes.
    Messages& made = *list;
    m_MsgData.Set(contact, std::move(list));
    return made;
}

void FriendDataManager::AppendMessage(Messages& list, ContactMsgPtr message)
{
    if (list.size() >= m_MessagesMax)
    {
        LogCapReached(m_MessagesCapLogged, MessagesMaxSetting, static_cast<int64_t>(m_MessagesMax));
        // Leaves room for exactly one more: with 500 messages and a cap of 500, 500 - 500 + 1 = 1
        // is erased, and the push brings the list back to 500.
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - m_MessagesMax + 1));
    }
    list.push_back(std::move(message));
}

void FriendDataManager::OnRecv_ContactMessageNtf(const NetworkProtocol::ContactMessageNtf& protocol)
{
    if (protocol.send_message == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noMessage;
        s_noMessage.Error("ContactMessageNtf without a message dropped");
        return;
    }
    const auto message = std::make_shared<ClientContactMsg>(MakeContactMsg(*protocol.send_message));
    const uint64_t self = SelfId();
    const bool fromSelf = message->sender_guid == self;
    // The conversation is filed under the other party: the receiver for the player's own lines,
    // the sender for the rest.
    const uint64_t contact = fromSelf ? message->receiver_guid : message->sender_guid;
    Messages& list = CurrentList(contact);
    const uint32_t now = ServerNow();
    if (list.empty())
    {
        // A conversation with no current messages opens with a time line stamped with the server's
        // present time.
        AppendMessage(list, TimeLine(*message, now));
    }
    else if (const uint32_t last = list.back()->send_time; int64_t{now} >= int64_t{last} + MESSAGE_INTEV_TIME)
    {
        // After a gap of 300 seconds or more the line takes the previous message's stamp, not the
        // present one. With a last stamp of 1000, a message at 1299 gets no line and one at 1300
        // gets a line stamped 1000. The 64-bit sum keeps the limit from wrapping.
        AppendMessage(list, TimeLine(*message, last));
    }
    AppendMessage(list, message);
    // Last use of the list reference. The steps below raise events, whose handlers may change
    // m_MsgData, so keep work on the list above them.
    m_ChatRecord.SaveChatRecordByKey(contact, &list);
    if (!fromSelf)
    {
        const int32_t config = SelfAttr(static_cast<int>(Logic_define::role_attr::role_contact_config));
        SetFriendReddotState(contact, true);
        // Messages that are themselves automatic replies get no answer; otherwise two players with
        // the switch on would answer each other without end. Sender id 0 is not answered either.
        if ((config & NetworkProtocol::CONTACT_CONFIG_AUTO_REPLY_MESSAGE) != 0 && message->sender_guid != 0 &&
            message->auto_reply == 0)
        {
            const std::string& reply = m_ChatRecord.GetAutoReplyContent();
            // The reply goes out flagged as automatic, and that flag alone keeps it out of the
            // chat history, although the save argument is 1.
            SendContactMessageReq(message->sender_guid, reply.empty() ? std::string(DefaultAutoReply) : reply,
                                  1, 1);
        }
    }
    // The stamp is set before the event below, so its listeners already see both the new message
    // and the new contact order.
    StampOnly(m_LastestChattingData, m_LastestLoginData, m_LastestBeFriendData, contact,
              SceneTool::GetTickCountM());
    Raise(GM::ContactMessageUpdate, std::to_string(contact));
}

// ---- sending -----------------------------------------------------------------------------------------

namespace
{

// Every occurrence of the copied name becomes a player link, when a name and an id were copied.
std::string WithPlayerLink(const std::string& msg, const std::string& name, const std::string& guid)
{
    // An empty name must stop here: it would match everywhere without moving the search forward,
    // and the loop below would not end. The id only decides whether to link; the link text carries
    // the name alone.
    if (name.empty() || guid.empty() || msg.find(name) == std::string::npos)
    {
        return msg;
    }
    const std::string link = std::string(FriendDataManager::PlayerLinkHead) + name +
                             std::string(FriendDataManager::PlayerLinkTail);
    std::string linked;
    size_t from = 0;
    // Searches the source text, not the result, so the name inside an inserted link is not
    // replaced again. For the name "Bob" in "Bob, Bob!" the matches are at 0 and 5, from becomes 3
    // and then 8, and the rest, "!", is appended after the loop.
    for (size_t at = msg.find(name); at != std::string::npos; at = msg.find(name, from))
    {
        linked.append(msg, from, at - from).append(link);
        from = at + name.size();
    }
    return linked.append(msg, from, std::string::npos);
}

} // namespace

// Sending adds nothing to the current messages. A sent line enters them through
// OnRecv_ContactMessageNtf, when a notice names the own role as sender.
void FriendDataManager::SendContactMessageReq(uint64_t guid, const std::string& msg, uint8_t isAutoReply,
                                              uint8_t isAutoSave)
{
    const std::string text = WithPlayerLink(msg, m_CopyedName, m_CopyedGuid);
    auto request = NetworkProtocol::ContactMessageReq::Create();
    request->target_guid = guid;
    request->send_message = NetworkProtocol::CONTACT_MESSAGE::Create();
    request->send_message->send_message = text;
    request->send_message->sender_guid = SelfId();
    request->send_message->sender_role =
        static_cast<uint8_t>(SelfAttr(static_cast<int>(Logic_define::role_attr::role_id)));
    request->send_message->sender_name = SelfNickName();
    request->send_message->receiver_guid = guid;
    request->send_message->auto_reply = isAutoReply;
    Send(request);
    // Only lines that are not automatic replies and ask to be saved reach the history. The saved
    // text already has the copied name turned into a link.
    if (isAutoReply == 0 && isAutoSave == 1)
    {
        if (ArchiverManager* archives = Managers::Archiver())
        {
            archives->SetData("SaveRecordArchiver", SaveRecordArchiver::ChatHistoryKey,
                              Platform::Runtime::Boxed(text));
        }
    }
}

// Fills in the receiver's name and id but sets no sender fields, and writes nothing to the chat
// history.
void FriendDataManager::SendContactMessageReq(const std::string& msg)
{
    const uint64_t self = SelfId();
    auto request = NetworkProtocol::ContactMessageReq::Create();
    request->target_guid = self;
    request->send_message = NetworkProtocol::CONTACT_MESSAGE::Create();
    request->send_message->send_message = WithPlayerLink(msg, m_CopyedName, m_CopyedGuid);
    request->send_message->receiver_name = SelfNickName();
    request->send_message->receiver_guid = self;
    Send(request);
}

void FriendDataManager::OnRequestContactMessage(const CorvaFramework::BaseMessage& message)
{
    if (message.Params().Count() < 3)
    {
        return;
    }
    const std::optional<uint64_t> guid = ParseGuid(message.Get<std::string>(0));
    // Bad text ends the request here instead of falling back to id 0, so no message goes to a
    // wrong target.
    if (!guid)
    {
        CDebug::Test("传入的GUIDstr不合法");
        return;
    }
    // The mask keeps the low byte of each flag, so 256 would arrive as 0.
    SendContactMessageReq(*guid, message.Get<std::string>(1),
                          static_cast<uint8_t>(message.Get<int32_t>(2) & 0xFF),
                          static_cast<uint8_t>(message.Get<int32_t>(3) & 0xFF));
}

// ---- conversations -----------------------------------------------------------------------------------

FriendDataManager::Messages FriendDataManager::GetMsgDataByGuid(uint64_t guid) const
{
    // Built in a fixed order: archive, stored list, current messages. Any of the three may be
    // absent.
    Messages merged;
    if (const FriendChatRecordArchiver* archiver = FriendArchiver())
    {
        if (const auto archived = archiver->ChatRecord(FriendChatRecordArchiver::ChatKey(guid)))
        {
            merged.insert(merged.end(), archived->begin(), archived->end());
            // The marker closes the archived part, so an empty archive adds none.
            if (!archived->empty())
            {
                merged.push_back(FriendChatRecordStore::MarkerLine(guid, SelfId()));
            }
        }
    }
    if (const auto stored = m_ChatRecord.ChatRecord(std::to_string(guid)))
    {
        merged.insert(merged.end(), stored->begin(), stored->end());
    }
    if (const MessageList* current = m_MsgData.Find(guid); current != nullptr && *current != nullptr)
    {
        merged.insert(merged.end(), (*current)->begin(), (*current)->end());
    }
    return merged;
}

FriendDataManager::Messages FriendDataManager::GetMsgDataByGuid(const std::string& guid) const
{
    // Text that does not parse reads contact 0's conversation.
    return GetMsgDataByGuid(ParseGuid(guid).value_or(0));
}

void FriendDataManager::ClearChatContent(uint64_t guid)
{
    // Drops the current list before the archived and stored ones are cleared. The contact's red
    // dot and chatting stamp are not touched here.
    m_MsgData.Remove(guid);
    if (FriendChatRecordArchiver* archiver = FriendArchiver())
    {
        archiver->ClearChatRecord(guid);
    }
    m_ChatRecord.ClearChatRecord(guid);
    // Passes null where a received message passes the current list, since that list was removed
    // above.
    m_ChatRecord.SaveChatRecordByKey(guid, nullptr);
}

void FriendDataManager::ClearChatContent(const std::string& guid)
{
    // Unlike the reading overload, bad text must not become 0 here, because id 0 clears every
    // archived and stored list.
    if (const std::optional<uint64_t> id = ParseGuid(guid))
    {
        ClearChatContent(*id);
    }
}

// Bad text keeps the previous target. A dot already shown for the new target stays until
// SetFriendReddotState is called for it.
void FriendDataManager::SetChattingTargetId(const std::string& targetIdStr)
{
    if (const std::optional<uint64_t> id = ParseGuid(targetIdStr))
    {
        m_CurrentTargetId = *id;
    }
}

// ---- red dots ----------------------------------------------------------------------------------------

void FriendDataManager::SetFriendReddotState(uint64_t guid, bool isShow)
{
    // The requested state is compared, not the one that will be stored. A contact without an entry
    // therefore gets one even for false, and a true for the open conversation stores false again
    // and still raises the update.
    const bool* state = m_FriendReddotStates.Find(guid);
    if (state != nullptr && *state == isShow)
    {
        return;
    }
    // The open conversation never shows a dot.
    m_FriendReddotStates.Set(guid, guid == m_CurrentTargetId ? false : isShow);
    CheckFriendReddotState();
}

void FriendDataManager::SetFriendReddotState(const std::string& guidStr, int32_t isShow)
{
    if (const std::optional<uint64_t> id = ParseGuid(guidStr))
    {
        SetFriendReddotState(*id, isShow != 0);
    }
}

void FriendDataManager::CheckFriendReddotState() const
{
    // The event carries one flag for all contacts together: 1 while at least one dot is set, else
    // 0.
    const auto& values = m_FriendReddotStates.Values();
    const bool any = std::any_of(values.begin(), values.end(), [](bool shown) { return shown; });
    Raise(GM::ContactReddotUpdate, any ? 1 : 0);
}

bool FriendDataManager::GetFriendReddotState(const std::string& guidStr) const
{
    const std::optional<uint64_t> id = ParseGuid(guidStr);
    const bool* state = id ? m_FriendReddotStates.Find(*id) : nullptr;
    // Bad text and a contact without an entry both count as no dot.
    return state != nullptr && *state;
}

bool FriendDataManager::IsGroupHasRedPoint(int32_t groupId) const
{
    const GroupList* list = m_GroupGuids.Find(groupId);
    if (list == nullptr)
    {
        return false;
    }
    const auto shown = [this](uint64_t guid)
    {
        const bool* state = m_FriendReddotStates.Find(guid);
        return state != nullptr && *state;
    };
    if (groupId == static_cast<int32_t>(NetworkProtocol::ContactType::CONTACT_LATELY))
    {
        // This group looks only at the entry under id 0, whatever contacts it lists; the other
        // groups show a dot when one of their members has one.
        return shown(0);
    }
    return std::any_of(list->begin(), list->end(), shown);
}

} // namespace CorvaGame
