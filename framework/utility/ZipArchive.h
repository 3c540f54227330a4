#pragma once
// The one zip reader and writer of the client (zlib's raw deflate inside the standard zip layout).
// The writer's choices are fixed so output is reproducible: the given level, no flags, the given DOS
// time stamp (1980-01-01 00:00 by default), version 2.0, no extra fields or comment.
// The reader trusts nothing: every offset and size is checked against the archive, each entry's
// output is capped (its own cap, deflate's largest ratio, and what is left of the total cap) before
// it is allocated, and each entry must inflate to exactly its recorded size and CRC-32.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CorvaFramework
{

// A DOS time stamp of zip entries.
struct ZipDosTime
{
    uint16_t time = 0;
    uint16_t date = 0x0021; // 1980-01-01
};

class ZipArchive
{
public:
    struct Entry
    {
        std::string name; // as stored; a name ending in "/" is a folder
        std::vector<uint8_t> data;
    };
    using DosTime = ZipDosTime;
    static constexpr std::size_t DefaultMaxBytes = 256u * 1024u * 1024u;

    // Throws std::length_error for entries beyond the format's 32-bit sizes.
    static std::vector<uint8_t> Write(std::span<const Entry> entries, int level = 6, DosTime stamp = {});
    // Every entry in central-directory order, or none with the reason in `error`. `maxBytes` caps the
    // sum of all entries' sizes.
    static std::optional<std::vector<Entry>> Read(std::span<const uint8_t> zip, std::string& error,
                                                  std::size_t maxBytes = DefaultMaxBytes);
    // The current local time as a DOS stamp.
    static DosTime Now();
};

} // namespace CorvaFramework
