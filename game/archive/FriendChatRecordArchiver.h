#pragma once
// The last private messages exchanged with each friend, per server and role, and the player's
// auto-reply text; the friend manager shows them as history when a private chat opens. Only the ten
// newest of a friend are archived; in memory a friend keeps at most `archive.friendchat.memory.max`
// (other players feed it), the oldest dropped. The fourth section of the archive. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/archive/Archiver.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

struct ClientContactMsg
{
    uint64_t sender_guid = 0;
    std::string sender_name;
    uint8_t sender_role = 0;
    uint64_t receiver_guid = 0;
    std::string receiver_name;
    std::string send_message;
    uint32_t send_time = 0;
    uint8_t auto_reply = 0;
    bool is_show = false;

    friend bool operator==(const ClientContactMsg&, const ClientContactMsg&) = default;
};

// Messages are shared records: the archive, the friend manager's lists and the scripts hold the same
// objects, so a window's write to one reaches every list that holds it.
using ContactMsgPtr = std::shared_ptr<ClientContactMsg>;
using ContactMsgList = std::vector<ContactMsgPtr>;

// One message in the byte layout the archive and the friend manager's record files share: the fields in
// declaration order, texts as 7-bit length-prefixed UTF-8.
void WriteContactMsg(CorvaFramework::BinaryWriter& writer, const ClientContactMsg& msg);
ClientContactMsg ReadContactMsg(CorvaFramework::BinaryReader& reader);
// The fewest bytes a message takes: its fixed fields and the length bytes of its three texts.
inline constexpr size_t ContactMsgLeastBytes = 8 + 1 + 1 + 8 + 1 + 1 + 4 + 1 + 1;
// Lists of messages reach the script faces as boxed shared records: registers the class once.
void RegisterContactMsgType();
// The records of a boxed list of ClientContactMsg records (the same objects, null entries left out);
// null for any other value.
std::shared_ptr<ContactMsgList> ContactMessagesOf(const Platform::Runtime::Boxed& value);

class FriendChatRecordArchiver : public Archiver
{
public:
    using Messages = ContactMsgList;
    using MessageList = std::shared_ptr<Messages>;

    static constexpr int32_t MAX_RECORD_NUM = 10;
    static constexpr std::string_view MemoryMaxSetting = "archive.friendchat.memory.max";
    static constexpr int64_t DefaultMemoryMax = 1000;
    static constexpr const char* AutoReplyKey = "autoReply";

    FriendChatRecordArchiver();

    void GetArchiver(CorvaFramework::BinaryWriter& writer) override;
    void SetArchiver(CorvaFramework::BinaryReader& reader) override;
    // "autoReply" with a text: stores it and hands it to the friend manager. Another key with a boxed
    // list of ClientContactMsg records: a list of those same records becomes the key's list. Anything
    // else: nothing.
    void SetData(const std::string& key, const Boxed& value) override;
    // "autoReply": the friend manager's current text; else the key's list as boxed records (the
    // records themselves), or null when the key has none.
    Boxed GetData(const std::string& key) override;
    // Forgets every friend's history, whatever the key.
    void UnRemindPwd(const std::string& key) override;

    // "server,role,guid" of the current server and role.
    static std::string ChatKey(uint64_t guid);
    // The list holds `msg` itself; a null message is not added.
    void AddChatRecord(uint64_t guid, ContactMsgPtr msg);
    // guid 0: every friend's history; else the friend's on the current server and role.
    void ClearChatRecord(uint64_t guid);
    // The key's list, shared; null when there is none.
    MessageList ChatRecord(const std::string& key) const;
    // The list object becomes the key's list (shared, not copied); null leaves a null list.
    void SetChatRecord(const std::string& key, MessageList list);
    const std::string& AutoReplyContent() const { return m_AutoReplyContent; }

private:
    // The key's list, made when it is absent or null.
    Messages& ListOf(const std::string& key);

    Platform::Runtime::OrderedDictionary<std::string, MessageList> m_ChatRecord;
    std::string m_AutoReplyContent;
    size_t m_MemoryMax;
};

} // namespace CorvaGame
