#include "framework/config/TableArchive.h"

#include <stdexcept>

#include "framework/utility/GZipUtility.h"
#include "framework/utility/ZipArchive.h"

namespace CorvaFramework
{

namespace
{

uint32_t Get32(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

std::vector<uint8_t> TableArchive::ZipBytes(std::span<const uint8_t> bytes)
{
    if (bytes.size() > MaxEntryBytes)
    {
        throw std::length_error("table text too large to zip");
    }
    return GZipUtility::ZipBytes(bytes);
}

std::optional<std::vector<uint8_t>> TableArchive::UnZipBytes(std::span<const uint8_t> bytes,
                                                             std::string& error)
{
    if (bytes.size() < 8)
    {
        error = "no archive length";
        return std::nullopt;
    }
    const auto archiveLength = static_cast<int32_t>(Get32(bytes, 4));
    if (archiveLength < 0 || static_cast<size_t>(archiveLength) > bytes.size() - 8)
    {
        error = "archive length outside the data";
        return std::nullopt;
    }
    auto entries =
        ZipArchive::Read(bytes.subspan(8, static_cast<size_t>(archiveLength)), error, MaxEntryBytes);
    if (!entries)
    {
        return std::nullopt;
    }
    if (entries->empty())
    {
        error = "bad central directory";
        return std::nullopt;
    }
    return std::move(entries->front().data);
}

} // namespace CorvaFramework
