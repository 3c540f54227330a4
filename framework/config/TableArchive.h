#pragma once
// The compressed envelope of the text table form: the original length (signed 32-bit little-endian),
// the archive length m (signed 32-bit little-endian), then m bytes of a ZIP archive with one deflated
// entry named "binaryData" holding the bytes.
//
// The writer's choices are fixed so that its output is reproducible: zlib's default level, a raw
// deflate stream, no flags, the time stamp 1980-01-01 00:00, version 2.0, no extra fields or comment.
// The reader takes the archive's first entry and trusts nothing: every offset and size is checked
// against the archive, the output is capped (MaxEntryBytes, and deflate's largest ratio) before it is
// allocated, and the entry must inflate to exactly its recorded size and CRC-32.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CorvaFramework
{

class TableArchive
{
public:
    static constexpr std::size_t MaxEntryBytes = 256u * 1024u * 1024u;
    static constexpr std::string_view EntryName = "binaryData";

    static std::vector<uint8_t> ZipBytes(std::span<const uint8_t> bytes);
    // The entry's content, or none with the reason in `error`.
    static std::optional<std::vector<uint8_t>> UnZipBytes(std::span<const uint8_t> bytes, std::string& error);
};

} // namespace CorvaFramework
