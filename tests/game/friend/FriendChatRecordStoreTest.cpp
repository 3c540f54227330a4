// The friend manager's chat-record store on real files in the engine's persistent folder: the record
// file layout byte for byte, the rewrite of a contact's file from its stored and current messages, the
// marker lines, the auto-reply file, one folder per role, and damaged or foreign files that are skipped
// while everything else still loads.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/log/CDebug.h"
#include "framework/richtext/RichText.h"
#include "game/friend/FriendChatRecordStore.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/game/app/PlayerLineCases.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using namespace CorvaGame;
using Bytes = std::vector<uint8_t>;
using Messages = FriendChatRecordStore::Messages;

// The area and user ids are the first two parts of a role's folder name, so Self's records lie
// under chatRecord/101_1001_7.
constexpr uint32_t Area = 101;
constexpr uint32_t User = 1001;
constexpr uint64_t Self = 7;
// 2^32 + 1 sets a bit in each 32-bit half, so an id cut to 32 bits would show up as 1 in the file
// bytes, the file name and the keys.
constexpr uint64_t Bo = 4294967297;

// The arguments fill ClientContactMsg by position, so their order has to follow the order of its
// fields.
ContactMsgPtr Msg(uint64_t sender, const std::string& senderName, uint8_t role, uint64_t receiver,
                  const std::string& receiverName, const std::string& text, uint32_t time, uint8_t autoReply,
                  bool show)
{
    return std::make_shared<ClientContactMsg>(
        ClientContactMsg{sender, senderName, role, receiver, receiverName, text, time, autoReply, show});
}

// Both the text and the send time come from the one number, so a list of send times is enough to
// tell which messages survived a save or a load.
ContactMsgPtr FromBo(uint32_t time)
{
    return Msg(Bo, "Bo", 3, Self, "Alia", "line " + std::to_string(time), time, 0, true);
}

Messages FromBo(uint32_t first, uint32_t count)
{
    Messages messages;
    for (uint32_t i = 0; i < count; ++i)
    {
        messages.push_back(FromBo(first + i));
    }
    return messages;
}

// Three messages with Bo: an ASCII line, a CJK automatic reply that was not shown, and a text of 200
// bytes whose length takes two prefix bytes.
Messages GoldenMessages()
{
    return {Msg(Bo, "Bo", 3, Self, "Alia", "hi", 1000, 0, true),
            Msg(Self, "Alia", 1, Bo, "Bo", "你好", 0x01020304, 1, false),
            Msg(Bo, "Bo", 3, Self, "Alia", std::string(200, 'a'), 1010, 0, true)};
}

// GoldenMessages as the file layout has them, written out by hand.
Bytes GoldenFile()
{
    // Ids are eight bytes with the lowest first: 4294967297 is 0x1_00000001, which gives 01 00 00
    // 00 twice.
    const Bytes bo = {0x01, 0, 0, 0, 0x01, 0, 0, 0};
    const Bytes self = {0x07, 0, 0, 0, 0, 0, 0, 0};
    const Bytes boName = {2, 'B', 'o'};
    const Bytes aliaName = {4, 'A', 'l', 'i', 'a'};
    // The file opens with the record count as four bytes, lowest first. Each record then holds
    // sender id, sender name, role, receiver id, receiver name, text, time, auto-reply flag and
    // shown flag, with nothing between them.
    Bytes file = {3, 0, 0, 0};
    const auto add = [&file](const Bytes& part) { file.insert(file.end(), part.begin(), part.end()); };
    add(bo), add(boName), add({3}), add(self), add(aliaName);
    // A text is its length and then its bytes. The time 1000 is 0x3E8, stored as E8 03 00 00.
    add({2, 'h', 'i'}), add({0xE8, 0x03, 0, 0}), add({0}), add({1});
    add(self), add(aliaName), add({1}), add(bo), add(boName);
    // The length counts UTF-8 bytes, not characters: two characters of three bytes each give 6.
    // The time 0x01020304 has four different bytes, so a wrong byte order cannot pass unnoticed.
    add({6, 0xE4, 0xBD, 0xA0, 0xE5, 0xA5, 0xBD}), add({0x04, 0x03, 0x02, 0x01}), add({1}), add({0});
    add(bo), add(boName), add({3}), add(self), add(aliaName);
    // Lengths carry seven bits a byte, lowest first, with the high bit set while more follow. 200
    // is 1 * 128 + 72, so the first byte is 0x48 with the high bit, 0xC8, and the second is 0x01.
    add({0xC8, 0x01}), add(Bytes(200, 'a')), add({0xF2, 0x03, 0, 0}), add({0}), add({1});
    return file;
}

Bytes ReadFile(const fs::path& path)
{
    // A file that cannot be opened reads as no bytes, so a missing file fails the comparison that
    // follows instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    // Tests plant files before any store has made the role's folder, so the parents are created
    // here.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class T> std::vector<T> Concat(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint32_t> Times(const Messages& messages)
{
    std::vector<uint32_t> times;
    for (const ContactMsgPtr& msg : messages)
    {
        times.push_back(msg->send_time);
    }
    return times;
}

// The messages' contents, to compare lists of distinct records.
std::vector<ClientContactMsg> Values(const Messages& messages)
{
    // The records are copied out of their pointers because a list read from a file holds other
    // objects than the list that was saved; comparing the pointers would test identity, not
    // content.
    std::vector<ClientContactMsg> values;
    for (const ContactMsgPtr& msg : messages)
    {
        values.push_back(*msg);
    }
    return values;
}

std::vector<uint32_t> Range(uint32_t first, uint32_t count)
{
    std::vector<uint32_t> times(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        times[i] = first + i;
    }
    return times;
}

// Runs the store against the harness's persistent folder with the log captured. m_Store is null
// until Enter is called, so Keys and every direct use of m_Store need an Enter first.
class FriendChatRecordStoreTest : public CorvaTest::EngineTest
{
protected:
    // Builds the path without asking the store, so the tests also check where the store puts its
    // files.
    fs::path Folder(uint64_t role = Self) const
    {
        return harness.PersistentDataPath() / "chatRecord" /
               (std::to_string(Area) + "_" + std::to_string(User) + "_" + std::to_string(role));
    }

    // A store as the game entry leaves it: folder set, records and auto-reply text read.
    FriendChatRecordStore& Enter(uint64_t role = Self)
    {
        // Every call replaces the store, so only what reached the disk carries over, as with a new
        // start of the client. A reference returned by an earlier Enter dangles afterwards; tests
        // that enter again go on through m_Store or the new reference.
        m_Store = std::make_unique<FriendChatRecordStore>();
        // The folder has to be set before the two reads, since a store without one reads nothing.
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(m_Store->InitChatRecordData(Area, User, role));
        m_Store->ReadChatRecord(role);
        m_Store->ReadChatAutoReplyCfg();
        return *m_Store;
    }

    std::vector<std::string> Keys() const
    {
        // The keys come in the container's own order, which the tests compare as it stands.
        std::vector<std::string> keys;
        for (const auto& [key, list] : m_Store->ChatRecords())
        {
            keys.push_back(key);
        }
        return keys;
    }

    size_t LinesWith(const std::string& text) const
    {
        // The texts are kept in a local so that begin and end belong to the same container. A line
        // is counted once however often it holds the text.
        const auto texts = log.Texts();
        return static_cast<size_t>(std::count_if(texts.begin(), texts.end(),
                                                 [&](const std::string& line)
                                                 { return line.find(text) != std::string::npos; }));
    }

    CorvaTest::CDebugCapture log;
    std::unique_ptr<FriendChatRecordStore> m_Store;
};

TEST_F(FriendChatRecordStoreTest, AWrittenFileHasTheLayoutAndReadsBackClosedByAMarker)
{
    FriendChatRecordStore& store = Enter();
    EXPECT_EQ(store.ChatRecordPath(), (Folder()).string());
    const Messages golden = GoldenMessages();
    // Nothing is stored for Bo yet, so the file must hold exactly the three current messages.
    store.SaveChatRecordByKey(Bo, &golden);
    EXPECT_EQ(ReadFile(Folder() / "4294967297.dat"), GoldenFile());
    // Only the file changed: memory keeps stored and current messages apart.
    EXPECT_EQ(store.ChatRecord("4294967297"), nullptr);

    // The store is replaced here, so the reference above must not be used any more.
    Enter();
    const auto list = m_Store->ChatRecord("4294967297");
    ASSERT_NE(list, nullptr);
    // Three messages from the file and the marker line that the read puts after them.
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ(Values(Messages(list->begin(), list->end() - 1)), Values(golden));
    const ClientContactMsg marker = *list->back();
    EXPECT_EQ(marker, *FriendChatRecordStore::MarkerLine(Bo, Self));
    EXPECT_EQ(marker.sender_name, "chatRecord");
    EXPECT_EQ(marker.send_message, "以下是聊天记录");
    EXPECT_EQ(marker.receiver_guid, Self);
    EXPECT_TRUE(marker.is_show);
    // A second read appends: only the manager's Clear empties the lists.
    m_Store->ReadChatRecord(Self);
    // The second read adds the same three messages and another marker: 4 + 4 = 8.
    EXPECT_EQ(m_Store->ChatRecord("4294967297")->size(), 8u);
    m_Store->Clear();
    EXPECT_TRUE(Keys().empty());
}

// A file saved before every message passed the gate holds other players' lines as they came; they read
// back inert, keeping the links players send.
TEST_F(FriendChatRecordStoreTest, OldFilesReadBackThroughThePlayerTextGate)
{
    const std::vector<PlayerLines::Line> lines = PlayerLines::Lines();
    Messages raw;
    for (const PlayerLines::Line& line : lines)
    {
        raw.push_back(Msg(Bo, "Bo", 3, Self, "Alia", line.text, 1000, 0, true));
    }
    // The file is planted directly, so the lines on disk are the raw ones and any change to them
    // must come from reading.
    WriteFile(Folder() / "4294967297.dat", FriendChatRecordStore::RecordFileBytes(raw));
    const auto list = Enter().ChatRecord("4294967297");
    ASSERT_NE(list, nullptr);
    // The marker is the one extra entry, at the end, so index i still pairs each message with its
    // case. The loop indexes both lists and relies on this check.
    ASSERT_EQ(list->size(), raw.size() + 1);
    for (size_t i = 0; i < raw.size(); ++i)
    {
        const PlayerLines::Line& line = lines[i];
        CorvaFramework::RichText rich;
        rich.SetPlayerText((*list)[i]->send_message);
        std::vector<std::string> links;
        for (const auto& link : rich.GetAllUrlInfo())
        {
            links.push_back(link.name);
        }
        EXPECT_EQ(links, line.links) << line.what;
        // Only a line with no expected links must be free of the markup characters; a line that
        // keeps links is judged by the links the rich text finds in it.
        if (line.links.empty())
        {
            EXPECT_EQ((*list)[i]->send_message.find_first_of("<>#"), std::string::npos) << line.what;
        }
    }
    EXPECT_EQ(*list->back(), *FriendChatRecordStore::MarkerLine(Bo, Self));
}

TEST_F(FriendChatRecordStoreTest, TheFuzzSeedIsTheGoldenFile)
{
    // The seed in the source tree must change together with GoldenFile whenever the layout does.
    // If the seed is missing it reads as no bytes and the comparison fails.
    EXPECT_EQ(ReadFile(fs::path(CORVA_SOURCE_DIR) / "fuzz/corpus/friend_chat_record/golden.dat"),
              GoldenFile());
    // Parsing alone adds no marker, so the result equals the three messages exactly; the marker
    // comes from ReadChatRecord.
    const auto parsed = FriendChatRecordStore::ParseRecordFile(GoldenFile());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(Values(*parsed), Values(GoldenMessages()));
}

TEST_F(FriendChatRecordStoreTest, ASaveKeepsTheNewestFiveHundredOfStoredAndCurrentMessages)
{
    struct Case
    {
        const char* name;
        uint32_t stored;
        uint32_t current;
        // The send times expected in the file, in file order. In the first case 401 stored entries
        // and 150 current ones make 551; the limit of 500 drops the oldest 51, times 0 to 50. The
        // marker takes one of the 500 places but is not written, so 349 stored messages, 51 to
        // 399, and 150 current ones remain. With 600 current messages the last 500 begin at 10100.
        std::vector<uint32_t> times;
    };
    // Stored messages are sent at 0, 1, ...; current ones at 10000, 10001, ...
    const std::vector<Case> cases = {
        {"400 stored (401 with the marker) and 150 current", 400, 150,
         Concat(Range(51, 349), Range(10000, 150))},
        {"600 current", 400, 600, Range(10100, 500)},
        {"no current list", 3, 0, Range(0, 3)},
        {"nothing stored", 0, 2, Range(10000, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.stored > 0)
        {
            WriteFile(Folder() / "4294967297.dat",
                      FriendChatRecordStore::RecordFileBytes(FromBo(0, c.stored)));
        }
        else
        {
            // The cases share one folder, so the file of the case before would otherwise count as
            // stored messages.
            fs::remove(Folder() / "4294967297.dat");
        }
        // Entering comes after the file is planted, because the stored part of a save is what the
        // entry read into memory.
        FriendChatRecordStore& store = Enter();
        const Messages current = FromBo(10000, c.current);
        store.SaveChatRecordByKey(Bo, c.current > 0 ? &current : nullptr);
        const auto written = FriendChatRecordStore::ParseRecordFile(ReadFile(Folder() / "4294967297.dat"));
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(Times(*written), c.times);
    }
}

TEST_F(FriendChatRecordStoreTest, AClearedConversationLeavesACountOfZeroAndNoMarkerAtTheNextEntry)
{
    WriteFile(Folder() / "4294967297.dat", FriendChatRecordStore::RecordFileBytes(FromBo(0, 3)));
    // These records name Bo as sender, yet they load under key 9: the key is taken from the file
    // name, not from the records.
    WriteFile(Folder() / "9.dat", FriendChatRecordStore::RecordFileBytes(FromBo(0, 2)));
    FriendChatRecordStore& store = Enter();
    ASSERT_EQ(store.ChatRecord("4294967297")->size(), 4u);
    store.ClearChatRecord(Bo);
    EXPECT_EQ(store.ChatRecord("4294967297"), nullptr);
    ASSERT_NE(store.ChatRecord("9"), nullptr);
    // With the stored list cleared and no current list the save still writes a file, just the four
    // count bytes, which replaces the old messages on disk.
    store.SaveChatRecordByKey(Bo, nullptr);
    EXPECT_EQ(ReadFile(Folder() / "4294967297.dat"), (Bytes{0, 0, 0, 0}));

    Enter();
    EXPECT_EQ(Keys(), std::vector<std::string>{"9"});
    // Id 0 drops the lists of all contacts, in memory only; 9.dat stays and would load again at
    // the next entry.
    m_Store->ClearChatRecord(0);
    EXPECT_TRUE(Keys().empty());
    EXPECT_TRUE(fs::exists(Folder() / "9.dat"));
}

TEST_F(FriendChatRecordStoreTest, TwoRolesKeepTwoFolders)
{
    const Messages toBo = FromBo(1, 2);
    Enter(Self).SaveChatRecordByKey(Bo, &toBo);
    m_Store->SetAutoReplyContent("稍后回复");
    FriendChatRecordStore& other = Enter(8);
    EXPECT_TRUE(fs::is_directory(Folder(7)));
    EXPECT_TRUE(fs::is_directory(Folder(8)));
    EXPECT_TRUE(Keys().empty());
    EXPECT_EQ(other.GetAutoReplyContent(), "");
    // Entering creates the role's folder but writes no file into it.
    EXPECT_TRUE(fs::is_empty(Folder(8)));

    Enter(Self);
    ASSERT_NE(m_Store->ChatRecord("4294967297"), nullptr);
    EXPECT_EQ(m_Store->ChatRecord("4294967297")->size(), 3u);
    EXPECT_EQ(m_Store->GetAutoReplyContent(), "稍后回复");
}

TEST_F(FriendChatRecordStoreTest, TheAutoReplyFileHoldsOneText)
{
    FriendChatRecordStore& store = Enter();
    store.SetAutoReplyContent("");
    // An empty text is a single zero length byte, which differs from a file with no bytes: the
    // first sets an empty text, the second is ignored.
    EXPECT_EQ(ReadFile(Folder() / "chatConfig.cfg"), (Bytes{0}));
    store.SetAutoReplyContent("away");
    EXPECT_EQ(ReadFile(Folder() / "chatConfig.cfg"), (Bytes{4, 'a', 'w', 'a', 'y'}));
    // Set through the archive's face the text is only held, not written.
    store.SetChatRecordData("autoReply", Platform::Runtime::Boxed("back soon"));
    EXPECT_EQ(store.GetChatRecordData("autoReply").Get<std::string>(), "back soon");
    // The new store reads the file, which still has the last text written through
    // SetAutoReplyContent; the text that was only held is gone with the old store.
    EXPECT_EQ(Enter().GetAutoReplyContent(), "away");
    m_Store->WriteChatAutoReplyCfg();
    EXPECT_EQ(ReadFile(Folder() / "chatConfig.cfg"), (Bytes{4, 'a', 'w', 'a', 'y'}));
    // An empty or unreadable file leaves the text as it was.
    for (const Bytes& bytes : {Bytes{}, Bytes{9, 'a'}})
    {
        WriteFile(Folder() / "chatConfig.cfg", bytes);
        m_Store->ReadChatAutoReplyCfg();
        EXPECT_EQ(m_Store->GetAutoReplyContent(), "away");
    }
    // Of the two files only the second is reported: it claims 9 bytes and has 1. The empty file is
    // passed over without a line.
    EXPECT_EQ(LinesWith("chatConfig.cfg skipped"), 1u);
}

TEST_F(FriendChatRecordStoreTest, DamagedAndForeignFilesAreSkippedWhileTheOthersLoad)
{
    struct Case
    {
        const char* name;
        std::string file;
        Bytes bytes;
        // How many new log lines with "skipped" the file costs. The temporary file and the empty
        // file are passed over in silence.
        size_t lines;
    };
    const Bytes golden = GoldenFile();
    const Bytes oneRecord = FriendChatRecordStore::RecordFileBytes(FromBo(50, 1));
    Bytes countBeyond = oneRecord;
    countBeyond[0] = 0xE8, countBeyond[1] = 0x03; // 1000 records claimed
    // 18446744073709551616 is 2^64, one more than an id can hold. The name of 21 digits has the
    // value 6 but is refused all the same.
    const std::vector<Case> cases = {
        {"a truncated file", "6.dat", Bytes(golden.begin(), golden.end() - 10), 1},
        {"a count beyond the bytes", "6.dat", countBeyond, 1},
        {"a short count", "6.dat", {1, 0}, 1},
        {"a non-decimal name", "6a.dat", golden, 1},
        {"a name beyond 64 bits", "18446744073709551616.dat", golden, 1},
        {"a name of 21 digits", "000000000000000000006.dat", golden, 1},
        {"the temporary file of an interrupted write", "5.dat.k3j2h1g0.tmp", golden, 0},
        {"an empty file", "6.dat", {}, 0},
    };
    uint64_t role = 100;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new role for each case means a new folder, so no bad file is left over for the next
        // case.
        ++role;
        WriteFile(Folder(role) / "5.dat", FriendChatRecordStore::RecordFileBytes(FromBo(1, 2)));
        WriteFile(Folder(role) / "chatConfig.cfg", FriendChatRecordStore::AutoReplyBytes("稍后再聊"));
        WriteFile(Folder(role) / c.file, c.bytes);
        // The log runs on through all cases, so the lines of this one are counted as a difference.
        const size_t before = LinesWith("skipped");
        FriendChatRecordStore& store = Enter(role);
        EXPECT_EQ(Keys(), std::vector<std::string>{"5"});
        ASSERT_NE(store.ChatRecord("5"), nullptr);
        // The last 0 is the marker's send time; the good file loads whole beside the bad one.
        EXPECT_EQ(Times(*store.ChatRecord("5")), (std::vector<uint32_t>{1, 2, 0}));
        EXPECT_EQ(store.GetAutoReplyContent(), "稍后再聊");
        EXPECT_EQ(LinesWith("skipped") - before, c.lines);
    }
}

TEST_F(FriendChatRecordStoreTest, FilesAreReadInTheTextOrderOfTheirNamesAndFoldersAreLeftOut)
{
    for (const char* name : {"9.dat", "10.dat", "0.dat", "18446744073709551615.dat"})
    {
        WriteFile(Folder() / name, FriendChatRecordStore::RecordFileBytes(FromBo(0, 1)));
    }
    // A folder whose name looks like a record file is left out without a log line, and files in
    // subfolders are not searched for.
    fs::create_directories(Folder() / "11.dat");
    WriteFile(Folder() / "sub" / "12.dat", FriendChatRecordStore::RecordFileBytes(FromBo(0, 1)));
    Enter();
    // Names sort as text, not as numbers, so "10" comes before "9". The longest one is 2^64 - 1,
    // the largest id accepted.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"0", "10", "18446744073709551615", "9"}));
    // The last entry is the marker, whose sender is the contact from the file name, so the name
    // was read as an unsigned 64-bit number.
    EXPECT_EQ(m_Store->ChatRecord("18446744073709551615")->back()->sender_guid, UINT64_MAX);
    EXPECT_EQ(LinesWith("skipped"), 0u);
}

TEST_F(FriendChatRecordStoreTest, AFailedRenameLeavesNoTemporaryFileAndTheOtherFiles)
{
    const Messages two = FromBo(1, 2);
    FriendChatRecordStore& store = Enter();
    store.SaveChatRecordByKey(5, &two);
    // A folder in the way of the rename.
    fs::create_directories(Folder() / "9.dat" / "inside");
    store.SaveChatRecordByKey(9, &two);
    EXPECT_EQ(LinesWith("9.dat not written"), 1u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder()))
    {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator gives no fixed order. A temporary file left behind would be a third
    // name here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"5.dat", "9.dat"}));
    Enter();
    EXPECT_EQ(Keys(), std::vector<std::string>{"5"});
}

// Each received private message rewrites its contact's file: while the disk refuses, a flood of them
// costs one line a second without a stack, and the next line tells how many were left out.
TEST_F(FriendChatRecordStoreTest, FailedWritesOfAFloodOfMessagesWriteOneLineASecond)
{
    CorvaFramework::CDebug::IsEditorUse = false; // whole lines, any stack included
    constexpr uint64_t First = 100;
    constexpr uint64_t Flood = 200;
    FriendChatRecordStore& store = Enter();
    // The upper bound is included: contacts 100 to 299 make the flood, and 300 is blocked as well
    // for the one save after the pause.
    for (uint64_t contact = First; contact <= First + Flood; ++contact)
    {
        fs::create_directories(Folder() / (std::to_string(contact) + ".dat") / "inside");
    }
    const Messages two = FromBo(1, 2);
    log.Clear();
    for (uint64_t contact = First; contact < First + Flood; ++contact)
    {
        store.SaveChatRecordByKey(contact, &two);
    }
    // The first failure is logged at once; the other 199 fall into the same second and are only
    // counted.
    EXPECT_EQ(LinesWith("not written"), 1u);
    EXPECT_EQ(LinesWith("100.dat not written"), 1u);
    EXPECT_EQ(LinesWith("\n  at "), 0u);

    // The limit runs on real time, so the harness moves that clock instead of waiting.
    harness.Clock().AdvanceRealTime(1.0);
    store.SaveChatRecordByKey(First + Flood, &two);
    // The log was not cleared in between, so this is the flood's line and the new one. The new
    // line reports 200 - 1 = 199 left out.
    EXPECT_EQ(LinesWith("not written"), 2u);
    EXPECT_EQ(LinesWith("300.dat not written"), 1u);
    EXPECT_TRUE(log.Contains("[" + std::to_string(Flood - 1) + " more like this left out]"));
}

TEST_F(FriendChatRecordStoreTest, TheReaderRefusesWhatCannotBeReadWhole)
{
    const Bytes record = FriendChatRecordStore::RecordFileBytes(FromBo(4, 1));
    // The four count bytes are cut off so that the body can be repeated or altered under another
    // count.
    const Bytes recordBody(record.begin() + 4, record.end());
    // The record with Bo's name prefix (after the 8 id bytes) replaced.
    const auto withName = [&](const Bytes& prefix)
    {
        Bytes bytes = {1, 0, 0, 0};
        bytes.insert(bytes.end(), recordBody.begin(), recordBody.begin() + 8);
        bytes.insert(bytes.end(), prefix.begin(), prefix.end());
        // The body goes on at offset 11: eight id bytes, one length byte and the two bytes of "Bo"
        // are passed over.
        bytes.insert(bytes.end(), recordBody.begin() + 11, recordBody.end());
        return bytes;
    };
    Bytes six = {6, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
    {
        six = Concat(six, recordBody);
    }
    Bytes many = {0x58, 0x02, 0, 0}; // 600
    for (int i = 0; i < 600; ++i)
    {
        many = Concat(many, recordBody);
    }
    struct Case
    {
        const char* name;
        Bytes bytes;
        // The number of records expected, or no value where the whole file must be refused.
        std::optional<size_t> records;
    };
    // A zero or negative count gives an empty list, not a refusal, and bytes after it are ignored.
    // 82 80 80 80 00 is a long way to write 2; with a sixth byte it is refused although the value
    // is the same. FF FF FF FF 0F is 2^32 - 1, which is -1 as a signed 32-bit length. Of 600
    // records the reader keeps the first 500, while a save keeps the last.
    const std::vector<Case> cases = {
        {"a count of 0", {0, 0, 0, 0, 9, 9}, 0},
        {"a negative count", {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"six records", six, 6},
        {"600 records give the first 500", many, 500},
        {"a length prefix of five bytes", withName({0x82, 0x80, 0x80, 0x80, 0x00, 'B', 'o'}), 1},
        {"a length prefix of six bytes", withName({0x82, 0x80, 0x80, 0x80, 0x80, 0x00, 'B', 'o'}),
         std::nullopt},
        {"a length beyond the bytes", withName({0x7F, 'B', 'o'}), std::nullopt},
        {"a negative length", withName({0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'B', 'o'}), std::nullopt},
        {"three bytes", {1, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto records = FriendChatRecordStore::ParseRecordFile(c.bytes, &why);
        // Both sides must agree before the branch below, which reads the expected number only when
        // there are records.
        ASSERT_EQ(records.has_value(), c.records.has_value()) << why;
        if (records)
        {
            EXPECT_EQ(records->size(), *c.records);
        }
        else
        {
            EXPECT_FALSE(why.empty());
        }
    }
    const auto longPrefix =
        FriendChatRecordStore::ParseRecordFile(withName({0x82, 0x80, 0x80, 0x80, 0x00, 'B', 'o'}));
    EXPECT_EQ(longPrefix->front()->sender_name, "Bo");
    // Ill-formed UTF-8 reads as U+FFFD; any non-zero shown byte is true.
    Bytes damagedText = withName({3, 'B', 0xFF, 'o'});
    // The shown flag is the last byte of a record, so this changes nothing else.
    damagedText.back() = 7;
    const auto damaged = FriendChatRecordStore::ParseRecordFile(damagedText);
    ASSERT_TRUE(damaged.has_value());
    // The length 3 counts the raw bytes; the one bad byte becomes the three bytes of U+FFFD in the
    // result.
    EXPECT_EQ(damaged->front()->sender_name, "B\xEF\xBF\xBDo");
    EXPECT_TRUE(damaged->front()->is_show);
}

TEST_F(FriendChatRecordStoreTest, TheAutoReplyReaderTakesOneText)
{
    EXPECT_EQ(FriendChatRecordStore::ParseAutoReply(Bytes{0}), "");
    EXPECT_EQ(FriendChatRecordStore::ParseAutoReply(FriendChatRecordStore::AutoReplyBytes("稍后再聊")),
              "稍后再聊");
    EXPECT_EQ(FriendChatRecordStore::ParseAutoReply(Bytes{2, 'o', 0xC0}), "o\xEF\xBF\xBD");
    // In turn: no length at all, five bytes claimed with one present, a length byte that announces
    // another which never comes, and a length running into a sixth byte.
    for (const Bytes& bad : {Bytes{}, Bytes{5, 'a'}, Bytes{0x80}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}})
    {
        std::string why;
        EXPECT_FALSE(FriendChatRecordStore::ParseAutoReply(bad, &why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(FriendChatRecordStoreTest, StoredListsThroughTheBoxedFace)
{
    FriendChatRecordStore& store = Enter();
    // The face takes signed ids while the keys are unsigned text, so -1 below is filed under
    // 18446744073709551615.
    store.AddChatRecord(static_cast<int64_t>(Bo), FromBo(1));
    store.AddChatRecord(static_cast<int64_t>(Bo), FromBo(2));
    // The unsigned text of the same id, as the files and the saves key it.
    store.AddChatRecord(-1, FromBo(3));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"4294967297", "18446744073709551615"}));
    const Platform::Runtime::Boxed list = store.GetChatRecordData("4294967297");
    ASSERT_NE(list.AsList(), nullptr);
    // Messages added one by one are joined in order under one key, and no marker is put after
    // them.
    EXPECT_EQ(Values(list.Get<Messages>()), Values(FromBo(1, 2)));
    // The box holds the stored records themselves, and a list set from it shares them.
    EXPECT_EQ(list.Get<Messages>(), *store.ChatRecord("4294967297"));
    store.SetChatRecordData("9", list);
    ASSERT_NE(store.ChatRecord("9"), nullptr);
    // This compares pointers, so it holds only if both keys have the very same message objects.
    EXPECT_EQ(*store.ChatRecord("9"), *store.ChatRecord("4294967297"));
    // Other values are ignored; a key without a list gives null.
    store.SetChatRecordData("10", Platform::Runtime::Boxed("text"));
    store.SetChatRecordData("10", Platform::Runtime::Boxed::From(std::vector<std::string>{"a"}));
    // The auto-reply key takes a text only; a list under it changes nothing, as the empty content
    // below shows.
    store.SetChatRecordData("autoReply", list);
    EXPECT_EQ(store.ChatRecord("10"), nullptr);
    EXPECT_TRUE(store.GetChatRecordData("10").IsNull());
    EXPECT_EQ(store.GetAutoReplyContent(), "");
}

TEST_F(FriendChatRecordStoreTest, WithoutAFolderNothingIsReadOrWritten)
{
    // Built directly and not through Enter, so no folder has been set.
    FriendChatRecordStore store;
    const Messages two = FromBo(1, 2);
    store.SaveChatRecordByKey(Bo, &two);
    store.SetAutoReplyContent("away");
    store.ReadChatRecord(Self);
    EXPECT_FALSE(fs::exists(harness.PersistentDataPath() / "chatRecord"));
    // A file where the role's folder would go.
    WriteFile(Folder(), {1});
    // The folder cannot be made while a file has its name, so the call reports failure and leaves
    // the path empty. Later saves then do nothing.
    EXPECT_FALSE(store.InitChatRecordData(Area, User, Self));
    EXPECT_TRUE(store.ChatRecordPath().empty());
    store.SaveChatRecordByKey(Bo, &two);
    // One line for the whole test: the failed call is logged, and the save after it adds no second
    // line.
    EXPECT_EQ(LinesWith("chat records off"), 1u);
    EXPECT_EQ(ReadFile(Folder()), Bytes{1});
}

} // namespace
