#include "game/archive/ArchiveSection.h"

#include "framework/text/Utf16.h"

namespace CorvaGame::ArchiveSection
{

void WriteCounted(CorvaFramework::BinaryWriter& writer, std::string_view text)
{
    const auto length = static_cast<int32_t>(CorvaFramework::Utf16::Length(text));
    writer.WriteInt32(length);
    if (length > 0)
    {
        writer.WriteString(text);
    }
}

std::optional<std::string> ReadCounted(CorvaFramework::BinaryReader& reader)
{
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
    if (static_cast<size_t>(count) > reader.Remaining())
    {
        throw CorvaFramework::EndOfStreamError("archive block of " + std::to_string(count) + " bytes at " +
                                               std::to_string(reader.Position()) + " runs past the end");
    }
    const auto bytes = reader.ReadBytes(static_cast<size_t>(count));
    return {bytes.begin(), bytes.end()};
}

} // namespace CorvaGame::ArchiveSection
