#pragma once
// A hand-built archive of a played device, section by section, with the bytes written out field by
// field: the settings and chat history, the commands, the friend chat and the channel data, between a
// user section and a local section. What each field holds is in the comments; the tests read it back
// through the archivers. The four small sections, back to back, are also the fuzz seed
// fuzz/corpus/archive_settings/fixture.bin.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/serialization/BinaryWriter.h"
#include "game/archive/ArchiveSection.h"

namespace ArchiveTest
{

using CorvaFramework::BinaryWriter;

inline void Counted(BinaryWriter& writer, const std::string& text)
{
    CorvaGame::ArchiveSection::WriteCounted(writer, text);
}

inline void SettingsSection(BinaryWriter& w)
{
    // Chat history: "nil" on "East 1" with two lines; "Alia" on "East 1" with one, on "West 2" none.
    w.WriteInt32(2);
    w.WriteString("nil");
    w.WriteInt32(1);
    w.WriteString("East 1");
    w.WriteInt32(2);
    Counted(w, "hello");
    Counted(w, "再见");
    w.WriteString("Alia");
    w.WriteInt32(2);
    w.WriteString("East 1");
    w.WriteInt32(1);
    Counted(w, "/w Bo hi");
    w.WriteString("West 2");
    w.WriteInt32(0);
    // Device settings in section order: fight music on at 100, background music off at 255, sound at
    // 80, scene effect on, effect quality 0, frame rate 1, players 1, both shields on ("11"), power
    // save off, the six voice switches on, the seven chat shields off but the world's, recruit info on.
    for (const char* value : {"1", "100", "0", "255", "1", "80", "1", "0", "1", "1", "11", "0", "1", "1", "1",
                              "1", "1", "1", "0", "0", "0", "0", "1", "0", "0", "1"})
    {
        Counted(w, value);
    }
    // Role settings: "nil" all defaults; "Alia" speaks at 255 and refuses trade.
    w.WriteInt32(2);
    w.WriteString("nil");
    for (const char* value : {"1", "100", "1", "1", "1", "1", "1", "1", "1", "1"})
    {
        Counted(w, value);
    }
    w.WriteString("Alia");
    for (const char* value : {"1", "255", "0", "1", "1", "1", "1", "1", "1", "1"})
    {
        Counted(w, value);
    }
}

inline void CommandSection(BinaryWriter& w)
{
    w.WriteInt32(1);
    w.WriteString("Alia");
    w.WriteInt32(2);
    Counted(w, "/who");
    Counted(w, "/roll");
}

inline void FriendChatMessage(BinaryWriter& w, uint64_t sender, const std::string& senderName,
                              uint64_t receiver, const std::string& receiverName, const std::string& text,
                              uint32_t time)
{
    w.WriteUInt64(sender);
    w.WriteString(senderName);
    w.WriteByte(2);
    w.WriteUInt64(receiver);
    w.WriteString(receiverName);
    w.WriteString(text);
    w.WriteUInt32(time);
    w.WriteByte(0);
    w.WriteBoolean(true);
}

inline void FriendChatSection(BinaryWriter& w)
{
    // Alia and Bo (id 99) on "East 1": two messages; then the auto-reply text.
    w.WriteInt32(1);
    w.WriteString("East 1,Alia,99");
    w.WriteInt32(2);
    FriendChatMessage(w, 99, "Bo", 5, "Alia", "hi there", 1000);
    FriendChatMessage(w, 5, "Alia", 99, "Bo", "你好", 1001);
    w.WriteString("away");
}

inline void ChannelSection(BinaryWriter& w)
{
    Counted(w, "uid-1");
    Counted(w, "nil");
}

// The four sections the settings fuzz target reads.
inline std::vector<uint8_t> SmallSections()
{
    BinaryWriter w;
    SettingsSection(w);
    CommandSection(w);
    FriendChatSection(w);
    ChannelSection(w);
    return w.TakeBytes();
}

} // namespace ArchiveTest
