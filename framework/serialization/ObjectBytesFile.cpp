/*
 * Moves whole files through FileUtility and turns their bytes into UTF-8 text. FileText looks for
 * a byte-order mark, strips it and hands the rest to the UTF-16 or UTF-32 converter with the byte
 * order that the mark implies. UTF-8 and unmarked bytes are copied unchanged, without validation.
 */
#include "framework/serialization/ObjectBytesFile.h"

#include "framework/text/Utf16.h"
#include "framework/utility/FileUtility.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace CorvaFramework::ObjectBytes
{

namespace
{

std::string FromUtf16(std::span<const uint8_t> bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // An odd byte at the end is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        units += static_cast<char16_t>(bigEndian ? (bytes[i] << 8) | bytes[i + 1]
                                                 : bytes[i] | (bytes[i + 1] << 8));
    }
    return Utf16::ToUtf8(units);
}

std::string FromUtf32(std::span<const uint8_t> bytes, bool bigEndian)
{
    std::string text;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
    {
        // The top byte is widened to unsigned first, because a byte promotes to int and a shift by
        // 24 can reach the sign bit.
        const uint32_t code =
            bigEndian
                ? (uint32_t{bytes[i]} << 24) | (bytes[i + 1] << 16) | (bytes[i + 2] << 8) | bytes[i + 3]
                : bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (uint32_t{bytes[i + 3]} << 24);
        Utf16::AppendUtf8(text, code);
    }
    return text;
}

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> mark)
{
    // The size is tested first so that the comparison cannot run past a short file.
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

} // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path)
{
    // One capped reader serves every whole-file read.
    return FileUtility::ReadAllBytes(path);
}

void ReplaceFile(const std::string& path, std::span<const uint8_t> bytes)
{
    FileUtility::ReplaceFile(path, bytes);
}

std::string FileText(std::span<const uint8_t> bytes)
{
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
    {
        return std::string(bytes.begin() + 3, bytes.end());
    }
    // Must be tested before the UTF-16 mark FF FE, which is the start of this one; otherwise
    // UTF-32 text would be read as UTF-16.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
    {
        return FromUtf32(bytes.subspan(4), false);
    }
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
    {
        return FromUtf32(bytes.subspan(4), true);
    }
    if (StartsWith(bytes, {0xFF, 0xFE}))
    {
        return FromUtf16(bytes.subspan(2), false);
    }
    if (StartsWith(bytes, {0xFE, 0xFF}))
    {
        return FromUtf16(bytes.subspan(2), true);
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace CorvaFramework::ObjectBytes
