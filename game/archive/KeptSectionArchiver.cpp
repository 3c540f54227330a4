/*
 * Carries an archive section through load and save as raw bytes, walking its structure only to
 * find where it ends. Each factory pairs a skimmer, composed from the Skip helpers, with the bytes
 * of an empty section, which GetArchiver writes until a load replaces them. Skimmer and empty form
 * must describe the same layout, or whatever follows the section would be read from the wrong
 * offset.
 */
#include "game/archive/KeptSectionArchiver.h"

#include "game/archive/ArchiveSection.h"

namespace CorvaGame
{

using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;

namespace
{
// One fewer than the device rows of SaveRecordArchiver, because its two shield switches are
// written as one value.
constexpr int DeviceSettingCount = 26;
constexpr int RoleSettingCount = 10;

void SkipCounted(BinaryReader& reader)
{
    (void)ArchiveSection::ReadCounted(reader);
}

// An int32 (the UTF-16 length, not trusted) and a string that is always present.
void SkipLine(BinaryReader& reader)
{
    (void)reader.ReadInt32();
    (void)reader.ReadString();
}

// int32 count, then per entry a key string and what `entry` reads.
template <class Entry> void SkipMap(BinaryReader& reader, Entry entry)
{
    // Zero or a negative count reads no entries. Since `entry` gets the same reader, maps and
    // lists can be nested.
    const int32_t count = reader.ReadInt32();
    for (int32_t i = 0; i < count; ++i)
    {
        (void)reader.ReadString();
        entry(reader);
    }
}

// int32 m, then m items.
template <class Item> void SkipList(BinaryReader& reader, Item item)
{
    const int32_t count = reader.ReadInt32();
    for (int32_t i = 0; i < count; ++i)
    {
        item(reader);
    }
}

// Follows WriteContactMsg field by field and has to change with it.
void SkipChatMessage(BinaryReader& reader)
{
    (void)reader.ReadUInt64();
    (void)reader.ReadString();
    (void)reader.ReadByte();
    (void)reader.ReadUInt64();
    (void)reader.ReadString();
    (void)reader.ReadString();
    (void)reader.ReadUInt32();
    (void)reader.ReadByte();
    (void)reader.ReadBoolean();
}

// Going through BinaryWriter gives the empty form the same encoding as a written section.
std::vector<uint8_t> EmptyForm(const std::function<void(BinaryWriter&)>& write)
{
    BinaryWriter writer;
    write(writer);
    return writer.TakeBytes();
}
} // namespace

KeptSectionArchiver::KeptSectionArchiver(Skimmer skimmer, std::vector<uint8_t> emptySection)
    : m_Skimmer(std::move(skimmer)), m_Section(std::move(emptySection))
{
}

std::unique_ptr<KeptSectionArchiver> KeptSectionArchiver::SaveRecord()
{
    // One role with one server and two lines is walked as count 1, role, count 1, server, count 2,
    // then two pairs of int32 and string.
    auto skim = [](BinaryReader& reader)
    {
        // Chat history: roles, their servers, each server's lines.
        SkipMap(reader, [](BinaryReader& r) { SkipMap(r, [](BinaryReader& s) { SkipList(s, SkipLine); }); });
        for (int i = 0; i < DeviceSettingCount; ++i)
        {
            SkipCounted(reader);
        }
        SkipMap(reader,
                [](BinaryReader& r)
                {
                    // The bytes hold no count for these values, so the constant alone decides
                    // where the next role begins.
                    for (int i = 0; i < RoleSettingCount; ++i)
                    {
                        SkipCounted(r);
                    }
                });
    };
    // No roles, every device setting absent (read as its default), no per-role settings.
    auto empty = EmptyForm(
        [](BinaryWriter& writer)
        {
            writer.WriteInt32(0);
            for (int i = 0; i < DeviceSettingCount; ++i)
            {
                writer.WriteInt32(0);
            }
            writer.WriteInt32(0);
        });
    return std::make_unique<KeptSectionArchiver>(skim, std::move(empty));
}

std::unique_ptr<KeptSectionArchiver> KeptSectionArchiver::Command()
{
    auto skim = [](BinaryReader& reader) { SkipMap(reader, [](BinaryReader& r) { SkipList(r, SkipLine); }); };
    return std::make_unique<KeptSectionArchiver>(skim, EmptyForm([](BinaryWriter& w) { w.WriteInt32(0); }));
}

std::unique_ptr<KeptSectionArchiver> KeptSectionArchiver::FriendChatRecord()
{
    auto skim = [](BinaryReader& reader)
    {
        SkipMap(reader, [](BinaryReader& r) { SkipList(r, SkipChatMessage); });
        (void)reader.ReadString();
    };
    auto empty = EmptyForm(
        [](BinaryWriter& writer)
        {
            writer.WriteInt32(0);
            // The skimmer reads a string after the map even when the map is empty, so the empty
            // form needs one too.
            writer.WriteString("");
        });
    return std::make_unique<KeptSectionArchiver>(skim, std::move(empty));
}

std::unique_ptr<KeptSectionArchiver> KeptSectionArchiver::ChannelData()
{
    auto skim = [](BinaryReader& reader)
    {
        SkipCounted(reader);
        SkipCounted(reader);
    };
    auto empty = EmptyForm(
        [](BinaryWriter& writer)
        {
            // The empty form here is a real text, unlike the zero lengths SaveRecord uses for
            // absent values.
            ArchiveSection::WriteCounted(writer, "nil");
            ArchiveSection::WriteCounted(writer, "nil");
        });
    return std::make_unique<KeptSectionArchiver>(skim, std::move(empty));
}

void KeptSectionArchiver::GetArchiver(BinaryWriter& writer)
{
    writer.WriteBytes(m_Section);
}

void KeptSectionArchiver::SetArchiver(BinaryReader& reader)
{
    // The copy advances on its own, so a skimmer that throws leaves both `reader` and m_Section as
    // they were.
    BinaryReader probe = reader;
    m_Skimmer(probe);
    // With `reader` at 100 and the probe stopped at 340, 240 bytes are taken.
    m_Section = ArchiveSection::ReadExact(reader, static_cast<int32_t>(probe.Position() - reader.Position()));
}

} // namespace CorvaGame
