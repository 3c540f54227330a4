/*
 * Loads, holds and saves one player's older chat messages, one file per contact, plus an
 * auto-reply text. InitChatRecordData picks the folder and must succeed first, because the disk
 * methods return at once while m_ChatRecordPath is empty. ReadChatRecord then parses each file
 * into m_ChatRecord under the contact's decimal id and closes the list with a marker line, which
 * SaveChatRecordByKey leaves out of the stored messages when it merges them with the current ones
 * into a new file. The static parse and byte functions touch no files, and the file helpers turn
 * failures into log lines, so one bad file does not stop the rest.
 */
#include "game/friend/FriendChatRecordStore.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"
#include "game/app/PlayerTextGate.h"
#include "platform/engine/Application.h"

namespace CorvaGame
{

namespace fs = std::filesystem;
using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;
using CorvaFramework::CDebug;
using CorvaFramework::FileUtility;
using CorvaFramework::PathConfinement;

namespace
{
// A size_t copy of the limit, because std::min in ParseRecordFile needs both arguments to have one
// type.
constexpr size_t MaxRecords = static_cast<size_t>(FriendChatRecordStore::MAX_RECORD_NUM);

// A record file's name without its extension: 1 to 20 decimal digits within the 64-bit range.
std::optional<uint64_t> ContactOfName(std::string_view stem)
{
    // The largest 64-bit id, 18446744073709551615, has 20 digits, so a longer name is refused
    // before any conversion. The digit test also keeps out signs and spaces.
    if (stem.empty() || stem.size() > 20 ||
        !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        return std::nullopt;
    }
    uint64_t contact = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), contact);
    // Twenty digits can still overflow: 99999999999999999999 passes the test above, and from_chars
    // reports it as out of range here.
    if (error != std::errc{} || end != stem.data() + stem.size())
    {
        return std::nullopt;
    }
    return contact;
}

// The key is the name without its extension and becomes the key in m_ChatRecord; the number is
// what the marker line needs as its sender.
struct RecordFile
{
    std::string name;
    std::string key;
    uint64_t contact = 0;
};

// The record files directly in the folder, in the text order of their names. Links, folders and
// names that are not a role id are left out: a file in a folder below would be keyed by its relative
// path, which names no contact and cannot give its marker line an id, so it is foreign like those.
std::vector<RecordFile> RecordFiles(const std::string& folder)
{
    std::vector<RecordFile> files;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // The error_code overloads keep a failing folder from throwing. An error part way through ends
    // the loop, and the files found up to then are still returned.
    for (; !error && it != fs::directory_iterator(); it.increment(error))
    {
        const std::string name = it->path().filename().string();
        const std::string_view ext = FriendChatRecordStore::CHAT_RECORD_EXT;
        // The size test drops a file named just ".dat", whose key would be empty. The auto-reply
        // file ends in ".cfg" and so is passed over here without a warning.
        if (name.size() <= ext.size() || !name.ends_with(ext))
        {
            continue;
        }
        std::error_code kind;
        // is_regular_file follows links and is true for a link to a regular file, so links need
        // their own test. An entry whose status cannot be read counts as not regular and is
        // skipped.
        if (!it->is_regular_file(kind) || it->is_symlink(kind))
        {
            continue;
        }
        std::string key = name.substr(0, name.size() - ext.size());
        const std::optional<uint64_t> contact = ContactOfName(key);
        if (!contact)
        {
            CDebug::LogWarning("chat record file {0} skipped: its name is not a role id", name);
            continue;
        }
        files.push_back({name, std::move(key), *contact});
    }
    if (error)
    {
        CDebug::LogError("chat record folder {0} cannot be listed: {1}", folder, error.message());
    }
    // Directory iteration has no fixed order, so sorting makes the load order repeatable. It is
    // text order, not number order: "10.dat" comes before "9.dat".
    std::sort(files.begin(), files.end(),
              [](const RecordFile& a, const RecordFile& b) { return a.name < b.name; });
    return files;
}

// The file's bytes; none when it is missing, cannot be read or leaves the folder (with one line).
std::optional<std::vector<uint8_t>> ReadFileIn(const std::string& folder, std::string_view name)
{
    std::string why;
    const std::optional<std::string> path = PathConfinement::Confine(folder, name, &why);
    if (!path)
    {
        CDebug::LogError("chat record file {0} skipped: {1}", name, why);
        return std::nullopt;
    }
    // The exception stops here, so the caller sees an unreadable file as an empty optional and
    // goes on with the next one.
    try
    {
        return FileUtility::ReadAllBytes(*path);
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("chat record file {0} skipped: {1}", name, e.what());
        return std::nullopt;
    }
}

// Each received private message writes its contact's file: a failing disk must not cost a line each.
void WriteFileIn(const std::string& folder, std::string_view name, const std::vector<uint8_t>& bytes)
{
    std::string why;
    const std::optional<std::string> path = PathConfinement::Confine(folder, name, &why);
    if (!path)
    {
        // Being static, the line object is shared by the calls for all contacts, not made anew for
        // each message.
        static CorvaFramework::ReceivedValueLine s_refused;
        s_refused.Error("chat record file {0} not written: {1}", name, why);
        return;
    }
    try
    {
        FileUtility::ReplaceFile(*path, bytes);
    }
    catch (const std::exception& e)
    {
        static CorvaFramework::ReceivedValueLine s_notWritten;
        s_notWritten.Error("chat record file {0} not written: {1}", name, e.what());
    }
}

// The key's list, made when it is absent or null.
FriendChatRecordStore::Messages&
ListOf(Platform::Runtime::OrderedDictionary<std::string, FriendChatRecordStore::MessageList>& records,
       const std::string& key)
{
    // The returned reference points into a list owned by the dictionary's shared pointer, so use
    // it before the key is removed or given another list.
    FriendChatRecordStore::MessageList* list = records.Find(key);
    if (list == nullptr || *list == nullptr)
    {
        records.Set(key, std::make_shared<FriendChatRecordStore::Messages>());
        // Set gave the key a new list, so the pointer from the first lookup, null or stale, must
        // be fetched again before it is dereferenced.
        list = records.Find(key);
    }
    return **list;
}

} // namespace

// The sender name is the tag by which SaveChatRecordByKey recognises the line; changing it here
// alone would let marker lines be saved as messages.
ContactMsgPtr FriendChatRecordStore::MarkerLine(uint64_t contact, uint64_t selfRoleId)
{
    auto marker = std::make_shared<ClientContactMsg>();
    marker->sender_guid = contact;
    marker->receiver_guid = selfRoleId;
    marker->sender_name = CHAT_RECORD_MARK;
    marker->send_message = CHAT_RECORD_MARK_TEXT;
    marker->is_show = true;
    return marker;
}

// Reads a 32-bit count and then that many messages, the layout RecordFileBytes writes. Read errors
// thrown by the reader become an empty optional, so a file cut off in the middle gives no messages
// instead of a partial list.
std::optional<FriendChatRecordStore::Messages>
FriendChatRecordStore::ParseRecordFile(std::span<const uint8_t> bytes, std::string* why)
{
    BinaryReader reader(bytes);
    try
    {
        const int32_t count = reader.ReadInt32();
        Messages records;
        if (count <= 0)
        {
            return records;
        }
        // Checks the count against the bytes left before anything is reserved. Dividing avoids an
        // overflowing product: with 1000 bytes left and a least message size of 40, at most 25
        // records could fit, and a count of 26 would be refused.
        const size_t fit = reader.Remaining() / ContactMsgLeastBytes;
        if (static_cast<size_t>(count) > fit)
        {
            if (why != nullptr)
            {
                *why = "a count of " + std::to_string(count) + " records in " + std::to_string(bytes.size()) +
                       " bytes";
            }
            return std::nullopt;
        }
        // A larger count is not an error: of 600 records the first 500 are read and the rest are
        // left unread.
        const size_t taken = std::min(static_cast<size_t>(count), MaxRecords);
        records.reserve(taken);
        for (size_t i = 0; i < taken; ++i)
        {
            records.push_back(std::make_shared<ClientContactMsg>(ReadContactMsg(reader)));
        }
        return records;
    }
    catch (const std::exception& e)
    {
        if (why != nullptr)
        {
            *why = e.what();
        }
        return std::nullopt;
    }
}

// The count goes first because ParseRecordFile sizes its loop by it. Each pointer is dereferenced,
// so the list must hold no null message.
std::vector<uint8_t> FriendChatRecordStore::RecordFileBytes(const Messages& records)
{
    BinaryWriter writer;
    writer.WriteInt32(static_cast<int32_t>(records.size()));
    for (const ContactMsgPtr& msg : records)
    {
        WriteContactMsg(writer, *msg);
    }
    return writer.TakeBytes();
}

// Reads the single string that AutoReplyBytes writes; bytes after it are not looked at.
std::optional<std::string> FriendChatRecordStore::ParseAutoReply(std::span<const uint8_t> bytes,
                                                                 std::string* why)
{
    BinaryReader reader(bytes);
    try
    {
        return reader.ReadString();
    }
    catch (const std::exception& e)
    {
        if (why != nullptr)
        {
            *why = e.what();
        }
        return std::nullopt;
    }
}

std::vector<uint8_t> FriendChatRecordStore::AutoReplyBytes(std::string_view text)
{
    BinaryWriter writer;
    writer.WriteString(text);
    return writer.TakeBytes();
}

// The folder path is cleared first and set again only at the very end, so each failure leaves it
// empty and the store switched off. Area 3, user 7 and role 42 give "chatRecord/3_7_42".
bool FriendChatRecordStore::InitChatRecordData(uint32_t areaId, uint32_t userId, uint64_t roleId)
{
    m_ChatRecordPath.clear();
    const std::string name = std::string(CHAT_RECORD_MARK) + "/" + std::to_string(areaId) + "_" +
                             std::to_string(userId) + "_" + std::to_string(roleId);
    std::string why;
    const std::optional<std::string> folder =
        PathConfinement::Confine(Platform::Engine::Application::PersistentDataPath(), name, &why);
    if (!folder)
    {
        CDebug::LogError("chat records off: folder {0} refused: {1}", name, why);
        return false;
    }
    std::error_code error;
    fs::create_directories(*folder, error);
    // create_directories returns false for a folder that already exists, so the error code and a
    // folder test decide, not its result. When neither call reports an error, something other than
    // a folder holds the name.
    if (error || !fs::is_directory(*folder, error))
    {
        CDebug::LogError("chat records off: folder {0} cannot be made: {1}", name,
                         error ? error.message() : std::string("not a folder"));
        return false;
    }
    m_ChatRecordPath = *folder;
    return true;
}

// Appends to whatever the lists already hold, so reading the same folder twice without a Clear
// between would double the messages. A file with no records creates no list and no marker.
void FriendChatRecordStore::ReadChatRecord(uint64_t selfRoleId)
{
    if (m_ChatRecordPath.empty())
    {
        return;
    }
    for (const RecordFile& file : RecordFiles(m_ChatRecordPath))
    {
        const std::optional<std::vector<uint8_t>> bytes = ReadFileIn(m_ChatRecordPath, file.name);
        if (!bytes || bytes->empty())
        {
            continue;
        }
        std::string why;
        std::optional<Messages> records = ParseRecordFile(*bytes, &why);
        if (!records)
        {
            CDebug::LogError("chat record file {0} skipped: {1}", file.name, why);
            continue;
        }
        if (records->empty())
        {
            continue;
        }
        // Files saved before every message passed the gate hold other players' text as it came.
        for (const ContactMsgPtr& record : *records)
        {
            record->send_message = PlayerTextGate::Pass(record->send_message);
        }
        // Only the pointers are moved over, not the messages. A file "42.dat" with 3 messages
        // gives the list "42" four entries, the last being the marker; messages added later follow
        // it.
        Messages& list = ListOf(m_ChatRecord, file.key);
        list.insert(list.end(), std::make_move_iterator(records->begin()),
                    std::make_move_iterator(records->end()));
        list.push_back(MarkerLine(file.contact, selfRoleId));
    }
}

// A missing, empty or unreadable file leaves the text in memory as it was.
void FriendChatRecordStore::ReadChatAutoReplyCfg()
{
    if (m_ChatRecordPath.empty())
    {
        return;
    }
    const std::optional<std::vector<uint8_t>> bytes = ReadFileIn(m_ChatRecordPath, CHAT_CFG);
    if (!bytes || bytes->empty())
    {
        return;
    }
    std::string why;
    std::optional<std::string> text = ParseAutoReply(*bytes, &why);
    if (!text)
    {
        CDebug::LogError("chat record file {0} skipped: {1}", CHAT_CFG, why);
        return;
    }
    m_AutoReplyContent = std::move(*text);
}

void FriendChatRecordStore::WriteChatAutoReplyCfg()
{
    if (!m_ChatRecordPath.empty())
    {
        WriteFileIn(m_ChatRecordPath, CHAT_CFG, AutoReplyBytes(m_AutoReplyContent));
    }
}

// Builds the new content in a fresh list, oldest first; the stored list is only read and keeps its
// marker lines.
void FriendChatRecordStore::SaveChatRecordByKey(uint64_t contact, const Messages* current)
{
    if (m_ChatRecordPath.empty())
    {
        return;
    }
    const std::string key = std::to_string(contact);
    // The newest current messages first claim their room; the stored ones fill what is left, their
    // marker lines left out.
    const size_t currentCount = current != nullptr ? current->size() : 0;
    // With 600 current messages the first 100 are dropped and no room is left for stored ones.
    // With 30, all are kept and room is 470.
    const size_t firstCurrent = currentCount > MaxRecords ? currentCount - MaxRecords : 0;
    const size_t room = MaxRecords - (currentCount - firstCurrent);
    Messages content;
    if (const MessageList stored = ChatRecord(key))
    {
        const size_t m = stored->size();
        // Starts so that at most `room` stored entries remain: 480 stored with room for 470 starts
        // at index 10. Markers inside that stretch are skipped without taking an older message
        // instead, so the file may hold fewer than the limit.
        for (size_t i = m > room ? m - room : 0; i < m; ++i)
        {
            // ReadChatRecord adds a marker on each load, so saved markers would pile up in the
            // file.
            if ((*stored)[i]->sender_name != CHAT_RECORD_MARK)
            {
                content.push_back((*stored)[i]);
            }
        }
    }
    if (current != nullptr)
    {
        content.insert(content.end(), current->begin() + static_cast<std::ptrdiff_t>(firstCurrent),
                       current->end());
    }
    // With nothing to keep, a file with a count of 0 replaces the old one, and the next load then
    // makes no list for it.
    WriteFileIn(m_ChatRecordPath, key + std::string(CHAT_RECORD_EXT), RecordFileBytes(content));
}

void FriendChatRecordStore::ClearChatRecord(uint64_t contact)
{
    if (contact == 0)
    {
        m_ChatRecord.Clear();
        return;
    }
    // The key must be the plain decimal text of the unsigned id, as everywhere else in the store,
    // or the list is not found.
    m_ChatRecord.Remove(std::to_string(contact));
}

void FriendChatRecordStore::Clear()
{
    m_ChatRecord.Clear();
}

void FriendChatRecordStore::SetAutoReplyContent(const std::string& text)
{
    m_AutoReplyContent = text;
    WriteChatAutoReplyCfg();
}

// The auto-reply key cannot collide with a loaded contact, whose key is digits only. An unknown
// contact gives an empty box.
FriendChatRecordStore::Boxed FriendChatRecordStore::GetChatRecordData(const std::string& key) const
{
    if (key == AutoReplyKey)
    {
        return Boxed(m_AutoReplyContent);
    }
    const MessageList list = ChatRecord(key);
    if (list == nullptr)
    {
        return {};
    }
    RegisterContactMsgType();
    return Boxed::From(*list);
}

void FriendChatRecordStore::SetChatRecordData(const std::string& key, const Boxed& value)
{
    if (key == AutoReplyKey)
    {
        if (const std::string* text = value.AsString())
        {
            m_AutoReplyContent = *text;
        }
        return;
    }
    if (MessageList list = ContactMessagesOf(value))
    {
        // The list replaces the one under the key; it is not appended to it.
        m_ChatRecord.Set(key, std::move(list));
    }
}

// The cast matters for ids above the signed range: -1 becomes the key "18446744073709551615", not
// "-1", and so matches the key SaveChatRecordByKey looks up.
void FriendChatRecordStore::AddChatRecord(int64_t contact, ContactMsgPtr message)
{
    if (message == nullptr)
    {
        return;
    }
    // The same 64 bits as the unsigned ids the files and the saves use.
    ListOf(m_ChatRecord, std::to_string(static_cast<uint64_t>(contact))).push_back(std::move(message));
}

// Returns a shared pointer, so the caller's list stays alive even if the key is removed meanwhile.
FriendChatRecordStore::MessageList FriendChatRecordStore::ChatRecord(const std::string& key) const
{
    const MessageList* list = m_ChatRecord.Find(key);
    return list != nullptr ? *list : nullptr;
}

} // namespace CorvaGame
