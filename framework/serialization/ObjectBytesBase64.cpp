/*
 * Encodes bytes to Base64 and back through OpenSSL's EVP block calls, in pieces of whole groups.
 * Decoding drops white space, checks length, alphabet and padding itself, and only then lets EVP
 * translate. FromBase64String wraps the optional result of DecodeBase64 and turns an empty one
 * into an exception.
 */
#include "framework/serialization/ObjectBytesBase64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace CorvaFramework::ObjectBytes
{

namespace
{

// EVP takes int lengths; whole groups per call keep the pieces independent.
constexpr size_t kChunkGroups = 1 << 20;

bool IsAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    // One byte more than the text, for the terminating zero that EVP_EncodeBlock writes.
    std::vector<unsigned char> buffer(kChunkGroups * 4 + 1);
    // Each piece but the last is a multiple of three bytes, so padding can appear only at the very
    // end.
    for (size_t offset = 0; offset < bytes.size(); offset += kChunkGroups * 3)
    {
        const size_t size = std::min(kChunkGroups * 3, bytes.size() - offset);
        const int written = EVP_EncodeBlock(buffer.data(), bytes.data() + offset, static_cast<int>(size));
        text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
    }
    return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
    {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
        {
            clean += c;
        }
    }
    if (clean.size() % 4 != 0)
    {
        return std::nullopt;
    }
    // At most two are counted; a third '=' is left to the alphabet test and fails there.
    size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
    {
        ++padding;
    }
    if (!std::all_of(clean.begin(), clean.end() - static_cast<std::ptrdiff_t>(padding), IsAlphabet))
    {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(clean.size() / 4 * 3);
    size_t out = 0;
    for (size_t offset = 0; offset < clean.size(); offset += kChunkGroups * 4)
    {
        const size_t size = std::min(kChunkGroups * 4, clean.size() - offset);
        const int written =
            EVP_DecodeBlock(bytes.data() + out, reinterpret_cast<const unsigned char*>(clean.data() + offset),
                            static_cast<int>(size));
        if (written < 0)
        {
            return std::nullopt;
        }
        out += static_cast<size_t>(written);
    }
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" yields 3 bytes, and taking off 2 leaves
    // the single byte 0x4D.
    bytes.resize(out - padding);
    return bytes;
}

std::vector<uint8_t> FromBase64String(std::string_view text)
{
    auto bytes = DecodeBase64(text);
    if (!bytes)
    {
        throw std::runtime_error(
            "The input is not a valid Base-64 string as it contains a non-base 64 character, "
            "more than two padding characters, or an illegal character among the padding "
            "characters.");
    }
    return std::move(*bytes);
}

} // namespace CorvaFramework::ObjectBytes
