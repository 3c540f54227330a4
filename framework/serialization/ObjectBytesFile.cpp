#include "framework/serialization/ObjectBytesFile.h"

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

void AppendUtf8(std::string& text, uint32_t code)
{
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    {
        code = 0xFFFD;
    }
    if (code < 0x80)
    {
        text += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string FromUtf16(std::span<const uint8_t> bytes, bool bigEndian)
{
    std::string text;
    const auto unit = [&](size_t i) -> uint32_t
    { return bigEndian ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8); };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        uint32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size())
        {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(text, code);
    }
    return text;
}

std::string FromUtf32(std::span<const uint8_t> bytes, bool bigEndian)
{
    std::string text;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
    {
        const uint32_t code =
            bigEndian
                ? (uint32_t{bytes[i]} << 24) | (bytes[i + 1] << 16) | (bytes[i + 2] << 8) | bytes[i + 3]
                : bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (uint32_t{bytes[i + 3]} << 24);
        AppendUtf8(text, code);
    }
    return text;
}

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> mark)
{
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

} // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        throw std::runtime_error("cannot read " + path);
    }
    return bytes;
}

void ReplaceFile(const std::string& path, std::span<const uint8_t> bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
        {
            out.close();
            std::remove(temporary.c_str());
            throw std::runtime_error("cannot write " + path);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot replace " + path + ": " + error.message());
    }
}

std::string FileText(std::span<const uint8_t> bytes)
{
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
    {
        return std::string(bytes.begin() + 3, bytes.end());
    }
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
