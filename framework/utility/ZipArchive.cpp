/*
 * Packs named byte blocks into a zip held in memory and unpacks such an archive again, with zlib
 * doing the compression and the CRC-32. Write appends each local header, name and data to the
 * output while collecting the matching central records in a second buffer, then adds those records
 * and the end record. Read goes the other way: it finds the end record from the back, walks the
 * central directory and follows each record to its local header and data. One bad entry rejects
 * the whole archive.
 */
#include "framework/utility/ZipArchive.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>

#include <zlib.h>

namespace CorvaFramework
{

namespace
{

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr size_t kLocalSize = 30;
constexpr size_t kCentralSize = 46;
constexpr size_t kEndSize = 22;
constexpr uint16_t kVersion = 20;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kStored = 0;
// A deflate match yields at most 258 bytes and takes at least 2 bits, so one packed byte gives at
// most 4 * 258 = 1032.
constexpr size_t kDeflateMaxRatio = 1032;

// Zip fields are little-endian whatever the machine: 0x0403 goes out as 03, then 04.
void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

// Reads a little-endian number of at most 4 bytes. The bounds are not checked here: the caller
// must have shown that `at + width` lies inside `bytes`.
uint32_t Get(std::span<const uint8_t> bytes, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
    {
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

std::vector<uint8_t> Deflate(std::span<const uint8_t> bytes, int level)
{
    z_stream stream{};
    // Negative window bits select a raw stream without zlib's own header and checksum, since the
    // zip headers carry the size and CRC. Inflate must use the same setting.
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    {
        throw std::runtime_error("deflate cannot start");
    }
    // With room for the worst case, a single Z_FINISH call can complete the stream, so any result
    // but Z_STREAM_END is a failure. The spare room is cut off afterwards.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
    {
        throw std::runtime_error("deflate failed");
    }
    return out;
}

// One entry's header fields from "version needed" to "extra length", shared by both headers.
void PutEntryFields(std::vector<uint8_t>& out, uint16_t method, ZipArchive::DosTime stamp, uint32_t crc,
                    size_t packed, size_t size, size_t nameLength)
{
    Put16(out, kVersion);
    Put16(out, 0); // flags
    Put16(out, method);
    Put16(out, stamp.time);
    Put16(out, stamp.date);
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(packed));
    Put32(out, static_cast<uint32_t>(size));
    Put16(out, static_cast<uint16_t>(nameLength));
    Put16(out, 0); // extra length
}

// `out` must come in already resized to the recorded size; that is all the room inflate gets, so a
// longer stream cannot write past it.
bool Inflate(std::span<const uint8_t> packed, std::vector<uint8_t>& out, std::string& error)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    {
        error = "inflate cannot start";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    Bytef none = 0; // zlib refuses a null output even when nothing is to be written
    stream.next_out = out.empty() ? &none : out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // A stream that still wants room once the recorded size is filled is longer than it claims.
    const bool complete = result == Z_STREAM_END && stream.total_out == out.size();
    inflateEnd(&stream);
    if (!complete)
    {
        error = result == Z_STREAM_END ? "entry shorter than its size"
                                       : "entry data is not a deflate stream of its size";
        return false;
    }
    return true;
}

std::optional<size_t> FindEnd(std::span<const uint8_t> zip)
{
    if (zip.size() < kEndSize)
    {
        return std::nullopt;
    }
    // The end record sits at the end, before a comment of at most 65,535 bytes.
    size_t end = zip.size() - kEndSize;
    // For 70,000 bytes the search runs from 69,978 down to 4,443. A shorter archive is searched
    // down to 0, as the unsigned subtraction would wrap.
    const size_t lowest = zip.size() >= kEndSize + 0xFFFF ? zip.size() - kEndSize - 0xFFFF : 0;
    while (Get(zip, end, 4) != kEndSignature)
    {
        if (end == lowest)
        {
            return std::nullopt;
        }
        --end;
    }
    return end;
}

} // namespace

std::vector<uint8_t> ZipArchive::Write(std::span<const Entry> entries, int level, DosTime stamp)
{
    // Half of what 32 bits hold, so that an entry's data size and the offset of its local header
    // fit their fields. The archive's size is tested before each entry is appended.
    constexpr size_t limit = std::numeric_limits<uint32_t>::max() / 2;
    // The end record counts entries in 16 bits.
    if (entries.size() > 0xFFFF)
    {
        throw std::length_error("too many zip entries");
    }
    std::vector<uint8_t> zip;
    std::vector<uint8_t> central;
    for (const Entry& entry : entries)
    {
        if (entry.data.size() > limit || entry.name.size() > 0xFFFF || zip.size() > limit)
        {
            throw std::length_error("zip entry too large");
        }
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        // A folder is written as stored with no packed bytes. Any other entry is deflated, even an
        // empty one, whose stream still takes two bytes.
        const std::vector<uint8_t> packed = folder ? std::vector<uint8_t>() : Deflate(entry.data, level);
        const uint16_t method = folder ? kStored : kDeflated;
        // The CRC covers the unpacked data, so Read can compare it only after inflating.
        const auto crc =
            static_cast<uint32_t>(crc32(0L, entry.data.data(), static_cast<uInt>(entry.data.size())));
        // Taken before the header is appended, because the central record must point at the
        // header's first byte.
        const auto localAt = static_cast<uint32_t>(zip.size());
        Put32(zip, kLocalSignature);
        PutEntryFields(zip, method, stamp, crc, packed.size(), entry.data.size(), entry.name.size());
        zip.insert(zip.end(), entry.name.begin(), entry.name.end());
        zip.insert(zip.end(), packed.begin(), packed.end());

        Put32(central, kCentralSignature);
        Put16(central, kVersion); // made by
        PutEntryFields(central, method, stamp, crc, packed.size(), entry.data.size(), entry.name.size());
        Put16(central, 0); // comment length
        Put16(central, 0); // disk
        Put16(central, 0); // internal attributes
        Put32(central, 0); // external attributes
        Put32(central, localAt);
        central.insert(central.end(), entry.name.begin(), entry.name.end());
    }
    // Also taken before appending. One entry named "a.txt" with 10 packed bytes puts the directory
    // at 30 + 5 + 10 = 45; its record takes 46 + 5 = 51 bytes, and the end record brings the
    // archive to 118.
    const auto centralAt = static_cast<uint32_t>(zip.size());
    zip.insert(zip.end(), central.begin(), central.end());
    Put32(zip, kEndSignature);
    // The two zeros are the number of this disk and of the disk where the directory starts; the
    // entry count then stands twice, for this disk and for the whole archive.
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, static_cast<uint16_t>(entries.size()));
    Put16(zip, static_cast<uint16_t>(entries.size()));
    Put32(zip, static_cast<uint32_t>(central.size()));
    Put32(zip, centralAt);
    Put16(zip, 0); // comment length
    return zip;
}

std::optional<std::vector<ZipArchive::Entry>> ZipArchive::Read(std::span<const uint8_t> zip,
                                                               std::string& error, std::size_t maxBytes)
{
    const auto end = FindEnd(zip);
    if (!end)
    {
        error = "no end of central directory";
        return std::nullopt;
    }
    // FindEnd leaves at least 22 bytes from `*end` on, so these reads stay inside the archive.
    const size_t count = Get(zip, *end + 10, 2);
    const size_t centralSize = Get(zip, *end + 12, 4);
    const size_t centralAt = Get(zip, *end + 16, 4);
    // The first test keeps the subtraction in the second from wrapping. The third ties the count
    // to real bytes before anything is reserved: 65,535 entries need a directory of at least
    // 3,014,610 bytes.
    if (centralAt > *end || centralSize > *end - centralAt || centralSize < count * kCentralSize)
    {
        error = "bad central directory";
        return std::nullopt;
    }
    std::vector<Entry> entries;
    entries.reserve(count);
    size_t at = centralAt;
    size_t total = 0;
    const size_t centralEnd = centralAt + centralSize;
    for (size_t i = 0; i < count; ++i)
    {
        // `at` never passes `centralEnd`, because each record's full length is checked before it
        // is added; the room left is tested before the signature is read.
        if (centralEnd - at < kCentralSize || Get(zip, at, 4) != kCentralSignature)
        {
            error = "bad central directory";
            return std::nullopt;
        }
        // Method, CRC and sizes are taken from the central record; the local header serves only to
        // find the data.
        const uint32_t flags = Get(zip, at + 8, 2);
        const uint32_t method = Get(zip, at + 10, 2);
        const uint32_t crc = Get(zip, at + 16, 4);
        const size_t packedSize = Get(zip, at + 20, 4);
        const size_t size = Get(zip, at + 24, 4);
        const size_t nameLength = Get(zip, at + 28, 2);
        const size_t recordLength = kCentralSize + nameLength + Get(zip, at + 30, 2) + Get(zip, at + 32, 2);
        const size_t localAt = Get(zip, at + 42, 4);
        if (recordLength > centralEnd - at)
        {
            error = "bad central directory";
            return std::nullopt;
        }
        Entry entry;
        entry.name.assign(reinterpret_cast<const char*>(zip.data() + at + kCentralSize), nameLength);
        at += recordLength;
        if ((flags & 1) != 0 || (method != kDeflated && method != kStored))
        {
            error = "entry is encrypted or not deflated";
            return std::nullopt;
        }
        // A local header must lie wholly before the central directory. The order matters: the
        // subtraction needs the first test, and the signature read needs both.
        if (localAt > centralAt || centralAt - localAt < kLocalSize ||
            Get(zip, localAt, 4) != kLocalSignature)
        {
            error = "bad local header";
            return std::nullopt;
        }
        // The name and extra lengths are read again from the local header, as its extra field may
        // differ in length from the central one.
        const size_t dataAt = localAt + kLocalSize + Get(zip, localAt + 26, 2) + Get(zip, localAt + 28, 2);
        if (dataAt > centralAt || packedSize > centralAt - dataAt)
        {
            error = "entry data outside the archive";
            return std::nullopt;
        }
        // Two packed bytes may claim at most 2 * 1032 + 1024 = 3,088 bytes; stored data may claim
        // no more than its own length.
        const size_t ratioCap = method == kStored ? packedSize : packedSize * kDeflateMaxRatio + 1024;
        // `total` never exceeds `maxBytes`, so the subtraction cannot wrap. Both tests come before
        // the resize, so a false size allocates nothing.
        if (size > ratioCap || size > maxBytes - total)
        {
            error = "entry size beyond what its data or the cap can hold";
            return std::nullopt;
        }
        total += size;
        const std::span<const uint8_t> packed = zip.subspan(dataAt, packedSize);
        entry.data.resize(size);
        if (method == kStored)
        {
            // A larger size was already refused by the ratio cap, so this catches a recorded size
            // smaller than the stored bytes.
            if (packedSize != size)
            {
                error = "stored entry size mismatch";
                return std::nullopt;
            }
            std::copy(packed.begin(), packed.end(), entry.data.begin());
        }
        else if (!Inflate(packed, entry.data, error))
        {
            return std::nullopt;
        }
        if (static_cast<uint32_t>(crc32(0L, entry.data.data(), static_cast<uInt>(entry.data.size()))) != crc)
        {
            error = "entry CRC mismatch";
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

ZipArchive::DosTime ZipArchive::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DosTime stamp;
    // Hours, minutes and seconds take 5, 6 and 5 bits, the seconds in steps of two: 13:45:30 gives
    // 26,624 + 1,440 + 15 = 28,079, and 13:45:31 gives the same.
    stamp.time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    // tm_year counts from 1900 and DOS years from 1980, so 100 becomes 20; earlier years are held
    // at 0. tm_mon starts at 0, DOS months at 1.
    stamp.date =
        static_cast<uint16_t>(std::max(0, local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    return stamp;
}

} // namespace CorvaFramework
