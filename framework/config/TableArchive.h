#pragma once
// The compressed envelope of the text table form: the original length (signed 32-bit little-endian),
// the archive length m (signed 32-bit little-endian), then m bytes of a ZIP archive with one deflated
// entry named "binaryData" holding the bytes.
//
// The zip itself is ZipArchive's (level 6, the fixed 1980 stamp, so output is reproducible); the
// reader takes the archive's first entry, all entries together capped at MaxEntryBytes.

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
