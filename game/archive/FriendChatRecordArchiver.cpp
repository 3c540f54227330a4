/*
 * Holds private messages per friend in lists keyed by server, role and guid, beside one auto-reply
 * text, and moves both to and from the archive. AddChatRecord and the loader append through ListOf
 * and then trim from the front, so index 0 is the oldest message. Scripts reach the same records
 * by key through SetData and GetData, where the key autoReply is diverted to the text and its
 * hooks. Loading appends to the lists already held instead of replacing them.
 */
#include "game/archive/FriendChatRecordArchiver.h"

#include <algorithm>
#include <mutex>

#include "framework/serialization/BinaryReader.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/GameDataManager.h"
#include "game/app/UserArchiveHooks.h"
#include "game/archive/ArchiveSection.h"
#include "game/archive/ArchiverHooks.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CorvaGame
{

using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;

namespace
{
// A key (at least its length byte) and an int32 count.
constexpr size_t KeyBytes = 1 + 4;
constexpr int64_t LargestMemoryMax = 1'000'000;

} // namespace

// The records of a boxed list of ClientContactMsg records, null entries left out; null for any other
// value. A boxed list is a list of boxes, so it cannot itself be a key's list: the key gets a list of
// the same records (SetChatRecord shares a typed list).
std::shared_ptr<ContactMsgList> ContactMessagesOf(const Platform::Runtime::Boxed& value)
{
    // Turns away non-lists before the registration and the cast, so only a list with unsuitable
    // elements reaches the catch.
    if (value.AsList() == nullptr)
    {
        return nullptr;
    }
    // Registered before unboxing here and before boxing in GetData, so the class is known in both
    // directions.
    RegisterContactMsgType();
    try
    {
        auto list = std::make_shared<ContactMsgList>(value.Get<ContactMsgList>());
        // GetArchiver dereferences every entry it writes without a check, so nulls have to go
        // before the list is stored.
        std::erase(*list, nullptr);
        return list;
    }
    catch (const Platform::Runtime::BoxedCastError&)
    {
        // SetData takes null as nothing to store, so the key keeps the list it had.
        return nullptr;
    }
}

namespace
{

// Drops the oldest messages beyond `cap`.
void KeepNewest(FriendChatRecordArchiver::Messages& messages, size_t cap)
{
    // With a cap of 3 and five messages, end() - 3 points at index 2, so indexes 0 and 1 are
    // erased. The test keeps end() - cap from landing before begin() on a shorter list.
    if (messages.size() > cap)
    {
        messages.erase(messages.begin(), messages.end() - static_cast<std::ptrdiff_t>(cap));
    }
}
} // namespace

void RegisterContactMsgType()
{
    // The flag covers repeated calls of this function; the Find inside covers a class that was
    // already registered some other way.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       if (Platform::Runtime::TypeRegistry::Instance().Find(typeid(ClientContactMsg)) !=
                           nullptr)
                       {
                           return;
                       }
                       Platform::Runtime::DefineClass<ClientContactMsg>("CorvaGame.ClientContactMsg")
                           .Field("sender_guid", &ClientContactMsg::sender_guid)
                           .Field("sender_name", &ClientContactMsg::sender_name)
                           .Field("sender_role", &ClientContactMsg::sender_role)
                           .Field("receiver_guid", &ClientContactMsg::receiver_guid)
                           .Field("receiver_name", &ClientContactMsg::receiver_name)
                           .Field("send_message", &ClientContactMsg::send_message)
                           .Field("send_time", &ClientContactMsg::send_time)
                           .Field("auto_reply", &ClientContactMsg::auto_reply)
                           .Field("is_show", &ClientContactMsg::is_show)
                           .Register();
                   });
}

// Nothing in the bytes names or delimits the fields, so the order and widths must match
// ReadContactMsg, ContactMsgLeastBytes and SkipChatMessage in KeptSectionArchiver.cpp. A change to
// one alone shifts everything read after it.
void WriteContactMsg(BinaryWriter& writer, const ClientContactMsg& msg)
{
    writer.WriteUInt64(msg.sender_guid);
    writer.WriteString(msg.sender_name);
    writer.WriteByte(msg.sender_role);
    writer.WriteUInt64(msg.receiver_guid);
    writer.WriteString(msg.receiver_name);
    writer.WriteString(msg.send_message);
    writer.WriteUInt32(msg.send_time);
    writer.WriteByte(msg.auto_reply);
    writer.WriteBoolean(msg.is_show);
}

ClientContactMsg ReadContactMsg(BinaryReader& reader)
{
    // One statement per field fixes the order of the reads; as arguments of a single call their
    // order would be unspecified.
    ClientContactMsg msg;
    msg.sender_guid = reader.ReadUInt64();
    msg.sender_name = reader.ReadString();
    msg.sender_role = reader.ReadByte();
    msg.receiver_guid = reader.ReadUInt64();
    msg.receiver_name = reader.ReadString();
    msg.send_message = reader.ReadString();
    msg.send_time = reader.ReadUInt32();
    msg.auto_reply = reader.ReadByte();
    msg.is_show = reader.ReadBoolean();
    return msg;
}

// The cap is read once, here; a later change of the setting does not reach this object.
FriendChatRecordArchiver::FriendChatRecordArchiver()
    : m_MemoryMax(static_cast<size_t>(CorvaFramework::DeploymentSettings::GetPositive(
          MemoryMaxSetting, DefaultMemoryMax, LargestMemoryMax)))
{
}

std::string FriendChatRecordArchiver::ChatKey(uint64_t guid)
{
    // Server S1, role Ann and guid 42 give "S1,Ann,42"; without a role hook the middle part is
    // "nil". Both names are taken at call time, so after a role switch the same guid leads to
    // another list.
    const auto& role = UserArchiveHooks::Current().GetRoleName;
    return Platform::Runtime::Format("{0},{1},{2}", GameDataManager::Instance().ServerName,
                                     role ? role() : std::string("nil"), std::to_string(guid));
}

void FriendChatRecordArchiver::AddChatRecord(uint64_t guid, ContactMsgPtr msg)
{
    // Returning before ListOf also avoids making an empty list for the friend.
    if (msg == nullptr)
    {
        return;
    }
    Messages& list = ListOf(ChatKey(guid));
    list.push_back(std::move(msg));
    // Trimming after the push counts the new message: with a cap of 1000 and 1000 held, the list
    // reaches 1001 and the oldest goes.
    KeepNewest(list, m_MemoryMax);
}

FriendChatRecordArchiver::Messages& FriendChatRecordArchiver::ListOf(const std::string& key)
{
    MessageList* list = m_ChatRecord.Find(key);
    // A key can be absent or hold a null list left by SetChatRecord; both get a fresh list. The
    // reference returned is to the list object, not to the dictionary's slot.
    if (list == nullptr || *list == nullptr)
    {
        m_ChatRecord.Set(key, std::make_shared<Messages>());
        list = m_ChatRecord.Find(key);
    }
    return **list;
}

void FriendChatRecordArchiver::ClearChatRecord(uint64_t guid)
{
    // Zero also clears the entries of other servers and roles, which ChatKey could not reach from
    // here.
    if (guid == 0)
    {
        m_ChatRecord.Clear();
        return;
    }
    m_ChatRecord.Remove(ChatKey(guid));
}

FriendChatRecordArchiver::MessageList FriendChatRecordArchiver::ChatRecord(const std::string& key) const
{
    const MessageList* list = m_ChatRecord.Find(key);
    return list != nullptr ? *list : nullptr;
}

// The entries must not be null, because GetArchiver reads through them.
void FriendChatRecordArchiver::SetChatRecord(const std::string& key, MessageList list)
{
    m_ChatRecord.Set(key, std::move(list));
}

void FriendChatRecordArchiver::SetData(const std::string& key, const Boxed& value)
{
    if (key != AutoReplyKey)
    {
        if (MessageList list = ContactMessagesOf(value))
        {
            SetChatRecord(key, std::move(list));
        }
        return;
    }
    const std::string* text = value.AsString();
    if (text == nullptr)
    {
        return;
    }
    // This copy is what GetArchiver writes and what GetData falls back on when no GetAutoReply
    // hook is set.
    m_AutoReplyContent = *text;
    if (const auto& hand = ArchiverHooks::Current().SetAutoReply)
    {
        hand(*text);
    }
}

Archiver::Boxed FriendChatRecordArchiver::GetData(const std::string& key)
{
    if (key != AutoReplyKey)
    {
        const MessageList list = ChatRecord(key);
        if (list == nullptr)
        {
            return {};
        }
        RegisterContactMsgType();
        return Boxed::From(*list);
    }
    const auto& current = ArchiverHooks::Current().GetAutoReply;
    return Boxed(current ? current() : m_AutoReplyContent);
}

void FriendChatRecordArchiver::UnRemindPwd(const std::string& /*key*/)
{
    // The auto-reply text stays.
    m_ChatRecord.Clear();
}

void FriendChatRecordArchiver::GetArchiver(BinaryWriter& writer)
{
    writer.WriteInt32(m_ChatRecord.Count());
    for (const auto& [key, list] : m_ChatRecord)
    {
        writer.WriteString(key);
        // A null list is written like an empty one. Neither comes back as a key, since SetArchiver
        // calls ListOf only once it has a message.
        if (list == nullptr)
        {
            writer.WriteInt32(0);
            continue;
        }
        // Thirteen messages give kept 10 and a start at index 3; four give kept 4 and a start at
        // 0.
        const size_t kept = std::min(list->size(), static_cast<size_t>(MAX_RECORD_NUM));
        writer.WriteInt32(static_cast<int32_t>(kept));
        for (size_t i = list->size() - kept; i < list->size(); ++i)
        {
            WriteContactMsg(writer, *(*list)[i]);
        }
    }
    writer.WriteString(m_AutoReplyContent);
}

void FriendChatRecordArchiver::SetArchiver(BinaryReader& reader)
{
    const int32_t keys = ArchiveSection::ReadCount(reader, KeyBytes, "friend chat key");
    for (int32_t k = 0; k < keys; ++k)
    {
        std::string key = reader.ReadString();
        const int32_t count = ArchiveSection::ReadCount(reader, ContactMsgLeastBytes, "friend chat message");
        // Trimming inside the loop holds a list read here to one message over the cap at most,
        // however large the count.
        for (int32_t i = 0; i < count; ++i)
        {
            auto msg = std::make_shared<ClientContactMsg>(ReadContactMsg(reader));
            Messages& list = ListOf(key);
            list.push_back(std::move(msg));
            // Memory keeps every message read, up to its cap; only the written form holds the newest
            // MAX_RECORD_NUM.
            KeepNewest(list, m_MemoryMax);
        }
    }
    // The text follows the last key's messages, so it reads correctly only when they were consumed
    // exactly. It is stored without calling the SetAutoReply hook.
    m_AutoReplyContent = reader.ReadString();
}

} // namespace CorvaGame
