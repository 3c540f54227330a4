// A stand-in for the chat-record store while its files are built apart: the lists and the auto-reply
// text live in memory only; nothing is read from or written to disk.

#include "game/friend/FriendChatRecordStore.h"

namespace CorvaGame
{

// The two text constants are string views and are turned into strings explicitly. The line is
// returned by value.
ClientContactMsg FriendChatRecordStore::MarkerLine(uint64_t contact, uint64_t selfRoleId)
{
    ClientContactMsg marker;
    marker.sender_guid = contact;
    marker.receiver_guid = selfRoleId;
    marker.sender_name = std::string(CHAT_RECORD_MARK);
    marker.send_message = std::string(CHAT_RECORD_MARK_TEXT);
    marker.is_show = true;
    return marker;
}

// Builds the same relative name as the file-backed store, such as "chatRecord/3_7_42", but makes
// no folder and cannot fail. The path therefore only tells which role was set.
bool FriendChatRecordStore::InitChatRecordData(uint32_t areaId, uint32_t userId, uint64_t roleId)
{
    m_ChatRecordPath = std::string(CHAT_RECORD_MARK) + "/" + std::to_string(areaId) + "_" +
                       std::to_string(userId) + "_" + std::to_string(roleId);
    return true;
}

// Nothing is loaded, so the lists start empty and hold what AddChatRecord puts in.
void FriendChatRecordStore::ReadChatRecord(uint64_t /*selfRoleId*/) {}

void FriendChatRecordStore::ReadChatAutoReplyCfg() {}

void FriendChatRecordStore::WriteChatAutoReplyCfg() {}

void FriendChatRecordStore::SaveChatRecordByKey(uint64_t /*contact*/, const Messages* /*current*/) {}

void FriendChatRecordStore::ClearChatRecord(uint64_t contact)
{
    // An id of 0 stands for all contacts, so it can never name a single list.
    if (contact == 0)
    {
        m_ChatRecord.Clear();
        return;
    }
    m_ChatRecord.Remove(std::to_string(contact));
}

void FriendChatRecordStore::Clear()
{
    m_ChatRecord.Clear();
}

// The write call does nothing here, so the text lasts only as long as the store object.
void FriendChatRecordStore::SetAutoReplyContent(const std::string& text)
{
    m_AutoReplyContent = text;
    WriteChatAutoReplyCfg();
}

// Only the auto-reply text is answered. Other keys give an empty box even when a list exists under
// them; ChatRecord returns that list.
FriendChatRecordStore::Boxed FriendChatRecordStore::GetChatRecordData(const std::string& key) const
{
    if (key == AutoReplyKey)
    {
        return Boxed(m_AutoReplyContent);
    }
    return {};
}

void FriendChatRecordStore::SetChatRecordData(const std::string& key, const Boxed& value)
{
    if (key == AutoReplyKey)
    {
        // A value that holds no string leaves the old text in place.
        if (const std::string* text = value.AsString())
        {
            m_AutoReplyContent = *text;
        }
    }
}

void FriendChatRecordStore::AddChatRecord(int64_t contact, const ClientContactMsg& message)
{
    const std::string key = std::to_string(contact);
    MessageList* list = m_ChatRecord.Find(key);
    if (list == nullptr || *list == nullptr)
    {
        m_ChatRecord.Set(key, std::make_shared<Messages>());
        // The pointer is fetched again because the first lookup found no usable list.
        list = m_ChatRecord.Find(key);
    }
    (*list)->push_back(message);
}

// A missing key and a key holding a null list both come back as null.
FriendChatRecordStore::MessageList FriendChatRecordStore::ChatRecord(const std::string& key) const
{
    const MessageList* list = m_ChatRecord.Find(key);
    return list != nullptr ? *list : nullptr;
}

} // namespace CorvaGame
