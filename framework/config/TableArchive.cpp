#include "framework/config/TableArchive.h"

#include <limits>
#include <stdexcept>
#include <string_view>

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
constexpr uint16_t kDosDate = 0x0021; // 1980-01-01
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kStored = 0;
constexpr size_t kDeflateMaxRatio = 1032;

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

uint32_t Get(std::span<const uint8_t> bytes, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
    {
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

std::vector<uint8_t> Deflate(std::span<const uint8_t> bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    {
        throw std::runtime_error("deflate cannot start");
    }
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
void PutEntryFields(std::vector<uint8_t>& out, uint32_t crc, size_t packed, size_t size)
{
    Put16(out, kVersion);
    Put16(out, 0); // flags
    Put16(out, kDeflated);
    Put16(out, 0); // time
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(packed));
    Put32(out, static_cast<uint32_t>(size));
    Put16(out, static_cast<uint16_t>(TableArchive::EntryName.size()));
    Put16(out, 0); // extra length
}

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

} // namespace

std::vector<uint8_t> TableArchive::ZipBytes(std::span<const uint8_t> bytes)
{
    if (bytes.size() > MaxEntryBytes)
    {
        throw std::length_error("table text too large to zip");
    }
    const std::vector<uint8_t> packed = Deflate(bytes);
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));

    std::vector<uint8_t> zip;
    Put32(zip, kLocalSignature);
    PutEntryFields(zip, crc, packed.size(), bytes.size());
    zip.insert(zip.end(), EntryName.begin(), EntryName.end());
    zip.insert(zip.end(), packed.begin(), packed.end());

    const size_t centralAt = zip.size();
    Put32(zip, kCentralSignature);
    Put16(zip, kVersion); // made by
    PutEntryFields(zip, crc, packed.size(), bytes.size());
    Put16(zip, 0); // comment length
    Put16(zip, 0); // disk
    Put16(zip, 0); // internal attributes
    Put32(zip, 0); // external attributes
    Put32(zip, 0); // local header offset
    zip.insert(zip.end(), EntryName.begin(), EntryName.end());
    const size_t centralSize = zip.size() - centralAt;

    Put32(zip, kEndSignature);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, 1);
    Put16(zip, 1);
    Put32(zip, static_cast<uint32_t>(centralSize));
    Put32(zip, static_cast<uint32_t>(centralAt));
    Put16(zip, 0); // comment length

    std::vector<uint8_t> out;
    out.reserve(8 + zip.size());
    Put32(out, static_cast<uint32_t>(bytes.size()));
    Put32(out, static_cast<uint32_t>(zip.size()));
    out.insert(out.end(), zip.begin(), zip.end());
    return out;
}

std::optional<std::vector<uint8_t>> TableArchive::UnZipBytes(std::span<const uint8_t> bytes,
                                                             std::string& error)
{
    if (bytes.size() < 8)
    {
        error = "no archive length";
        return std::nullopt;
    }
    const auto archiveLength = static_cast<int32_t>(Get(bytes, 4, 4));
    if (archiveLength < 0 || static_cast<size_t>(archiveLength) > bytes.size() - 8)
    {
        error = "archive length outside the data";
        return std::nullopt;
    }
    const std::span<const uint8_t> zip = bytes.subspan(8, static_cast<size_t>(archiveLength));
    if (zip.size() < kEndSize)
    {
        error = "no end of central directory";
        return std::nullopt;
    }

    // The end record sits at the end, before a comment of at most 65,535 bytes.
    size_t end = zip.size() - kEndSize;
    const size_t lowest = zip.size() >= kEndSize + 0xFFFF ? zip.size() - kEndSize - 0xFFFF : 0;
    while (Get(zip, end, 4) != kEndSignature)
    {
        if (end == lowest)
        {
            error = "no end of central directory";
            return std::nullopt;
        }
        --end;
    }
    const size_t entries = Get(zip, end + 10, 2);
    const size_t centralSize = Get(zip, end + 12, 4);
    const size_t centralAt = Get(zip, end + 16, 4);
    if (entries == 0 || centralAt > end || centralSize > end - centralAt || centralSize < kCentralSize ||
        Get(zip, centralAt, 4) != kCentralSignature)
    {
        error = "bad central directory";
        return std::nullopt;
    }

    const uint32_t flags = Get(zip, centralAt + 8, 2);
    const uint32_t method = Get(zip, centralAt + 10, 2);
    const uint32_t crc = Get(zip, centralAt + 16, 4);
    const size_t packedSize = Get(zip, centralAt + 20, 4);
    const size_t size = Get(zip, centralAt + 24, 4);
    const size_t localAt = Get(zip, centralAt + 42, 4);
    if ((flags & 1) != 0 || (method != kDeflated && method != kStored))
    {
        error = "entry is encrypted or not deflated";
        return std::nullopt;
    }
    if (localAt > centralAt || centralAt - localAt < kLocalSize || Get(zip, localAt, 4) != kLocalSignature)
    {
        error = "bad local header";
        return std::nullopt;
    }
    const size_t dataAt = localAt + kLocalSize + Get(zip, localAt + 26, 2) + Get(zip, localAt + 28, 2);
    if (dataAt > centralAt || packedSize > centralAt - dataAt)
    {
        error = "entry data outside the archive";
        return std::nullopt;
    }
    const size_t cap =
        method == kStored ? packedSize : std::min(MaxEntryBytes, packedSize * kDeflateMaxRatio + 1024);
    if (size > cap || size > MaxEntryBytes)
    {
        error = "entry size beyond what its data can hold";
        return std::nullopt;
    }

    const std::span<const uint8_t> packed = zip.subspan(dataAt, packedSize);
    std::vector<uint8_t> out(size);
    if (method == kStored)
    {
        if (packedSize != size)
        {
            error = "stored entry size mismatch";
            return std::nullopt;
        }
        std::copy(packed.begin(), packed.end(), out.begin());
    }
    else if (!Inflate(packed, out, error))
    {
        return std::nullopt;
    }
    if (static_cast<uint32_t>(crc32(0L, out.data(), static_cast<uInt>(out.size()))) != crc)
    {
        error = "entry CRC mismatch";
        return std::nullopt;
    }
    return out;
}

} // namespace CorvaFramework
