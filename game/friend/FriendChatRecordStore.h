#pragma once
// The friend manager's local store of older contact messages and of the player's auto-reply text:
// one file per contact in a folder of the area, login user and role under the persistent data folder,
// read when the game is entered and rewritten for a contact whenever its conversation changes. Files
// are replaced through a temporary file and a rename, so an interrupted write keeps the old file; a
// file that cannot be read whole is skipped with one line. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/archive/FriendChatRecordArchiver.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

class FriendChatRecordStore
{
public:
    using Messages = ContactMsgList;
    using MessageList = std::shared_ptr<Messages>;
    using Boxed = Platform::Runtime::Boxed;

    static constexpr int32_t MAX_RECORD_NUM = 500;
    static constexpr std::string_view CHAT_RECORD_EXT = ".dat";
    static constexpr std::string_view CHAT_CFG = "chatConfig.cfg";
    static constexpr std::string_view CHAT_RECORD_MARK = "chatRecord";
    static constexpr std::string_view CHAT_RECORD_MARK_TEXT = "以下是聊天记录";
    static constexpr std::string_view AutoReplyKey = "autoReply";

    // The marker line closing a contact's stored list: sender the contact, receiver the own role.
    static ContactMsgPtr MarkerLine(uint64_t contact, uint64_t selfRoleId);

    // A record file's messages, at most MAX_RECORD_NUM (empty for a count of 0 or less); none, with the
    // reason in `why`, when the bytes cannot be read whole or their count runs beyond them.
    static std::optional<Messages> ParseRecordFile(std::span<const uint8_t> bytes,
                                                   std::string* why = nullptr);
    static std::vector<uint8_t> RecordFileBytes(const Messages& records);
    // The auto-reply file's one text; none, with the reason in `why`, when it cannot be read.
    static std::optional<std::string> ParseAutoReply(std::span<const uint8_t> bytes,
                                                     std::string* why = nullptr);
    static std::vector<uint8_t> AutoReplyBytes(std::string_view text);

    // Sets and creates "chatRecord/AREA_USER_ROLE" under the persistent data folder; false (with one
    // line) when the folder cannot be made, and the store then reads and writes nothing.
    bool InitChatRecordData(uint32_t areaId, uint32_t userId, uint64_t roleId);
    // Appends the messages of every readable record file directly in the folder, in the text order of
    // the file names, each list closed by a marker line whose receiver is `selfRoleId`.
    void ReadChatRecord(uint64_t selfRoleId);
    void ReadChatAutoReplyCfg();
    void WriteChatAutoReplyCfg();
    // Rewrites the contact's file from its stored list and `current` (the contact's current messages,
    // null when it has none), at most MAX_RECORD_NUM records, the newest kept.
    void SaveChatRecordByKey(uint64_t contact, const Messages* current);
    // 0: every stored list; else the contact's. Files are not touched.
    void ClearChatRecord(uint64_t contact);
    // Empties the stored lists (the manager's Clear); the folder and the auto-reply text stay.
    void Clear();

    const std::string& GetAutoReplyContent() const { return m_AutoReplyContent; }
    // Stores the text and writes the auto-reply file.
    void SetAutoReplyContent(const std::string& text);
    // "autoReply": the text; else the stored list under the key as a boxed list of its records (the
    // records themselves), or null.
    Boxed GetChatRecordData(const std::string& key) const;
    // "autoReply" with a text: the text, not written; another key with a boxed list of messages: a list
    // of those same records becomes the key's list. Other values are ignored.
    void SetChatRecordData(const std::string& key, const Boxed& value);
    // The list holds `message` itself; a null message is not added.
    void AddChatRecord(int64_t contact, ContactMsgPtr message);
    // Kept for the script faces; contacts are saved as their messages arrive.
    void SaveFriendChatRecord() {}

    // The stored list under a contact's decimal id, or null.
    MessageList ChatRecord(const std::string& key) const;
    const Platform::Runtime::OrderedDictionary<std::string, MessageList>& ChatRecords() const
    {
        return m_ChatRecord;
    }
    const std::string& ChatRecordPath() const { return m_ChatRecordPath; }

private:
    std::string m_ChatRecordPath;
    Platform::Runtime::OrderedDictionary<std::string, MessageList> m_ChatRecord;
    std::string m_AutoReplyContent;
};

} // namespace CorvaGame
