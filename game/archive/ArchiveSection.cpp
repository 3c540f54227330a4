/*
 * Converts texts, byte blocks, list lines and entry counts to the archive's binary fields and
 * back. The fields carry no tag, so a reader finds the next one only by consuming the previous one
 * in full, and each read must mirror its write in form and order. ReadBlock leaves the bounds
 * check to ReadExact, and ReadCount guards the loops that callers run over entries.
 */
#include "game/archive/ArchiveSection.h"

#include "framework/text/Utf16.h"

namespace CorvaGame::ArchiveSection
{

void WriteCounted(CorvaFramework::BinaryWriter& writer, std::string_view text)
{
    // Counts UTF-16 units, not bytes: "é" gives 1, though its UTF-8 form takes 2 bytes.
    const auto length = static_cast<int32_t>(CorvaFramework::Utf16::Length(text));
    writer.WriteInt32(length);
    if (length > 0)
    {
        writer.WriteString(text);
    }
}

std::optional<std::string> ReadCounted(CorvaFramework::BinaryReader& reader)
{
    // An empty text was written as the count 0 alone, so it comes back as none, not as "".
    if (reader.ReadInt32() < 1)
    {
        return std::nullopt;
    }
    return reader.ReadString();
}

void WriteBlock(CorvaFramework::BinaryWriter& writer, const std::optional<std::vector<uint8_t>>& bytes)
{
    if (!bytes || bytes->empty())
    {
        writer.WriteInt32(0);
        return;
    }
    writer.WriteInt32(static_cast<int32_t>(bytes->size()));
    writer.WriteBytes(*bytes);
}

std::optional<std::vector<uint8_t>> ReadBlock(CorvaFramework::BinaryReader& reader)
{
    const int32_t length = reader.ReadInt32();
    if (length < 1)
    {
        return std::nullopt;
    }
    return ReadExact(reader, length);
}

std::vector<uint8_t> ReadExact(CorvaFramework::BinaryReader& reader, int32_t count)
{
    if (count <= 0)
    {
        return {};
    }
    // Without this check a damaged length such as 2,000,000,000 would be requested from the
    // reader.
    if (static_cast<size_t>(count) > reader.Remaining())
    {
        throw CorvaFramework::EndOfStreamError("archive block of " + std::to_string(count) + " bytes at " +
                                               std::to_string(reader.Position()) + " runs past the end");
    }
    const auto bytes = reader.ReadBytes(static_cast<size_t>(count));
    return {bytes.begin(), bytes.end()};
}

void WriteLine(CorvaFramework::BinaryWriter& writer, std::string_view text)
{
    writer.WriteInt32(static_cast<int32_t>(CorvaFramework::Utf16::Length(text)));
    writer.WriteString(text);
}

std::string ReadLine(CorvaFramework::BinaryReader& reader)
{
    (void)reader.ReadInt32();
    return reader.ReadString();
}

int32_t ReadCount(CorvaFramework::BinaryReader& reader, size_t entryBytes, std::string_view what)
{
    const int32_t count = reader.ReadInt32();
    if (count <= 0)
    {
        return 0;
    }
    // Dividing avoids the overflow that count * entryBytes could cause. With 23 bytes left and
    // 5-byte entries, 4 passes and 5 throws.
    if (entryBytes > 0 && static_cast<size_t>(count) > reader.Remaining() / entryBytes)
    {
        throw CorvaFramework::InvalidDataError(std::string(what) + " count " + std::to_string(count) +
                                               " does not fit in the " + std::to_string(reader.Remaining()) +
                                               " bytes left at " + std::to_string(reader.Position()));
    }
    return count;
}

} // namespace CorvaGame::ArchiveSection
