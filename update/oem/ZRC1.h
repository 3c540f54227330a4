#pragma once
// The string cipher of the area server list service: RC4 over the bytes with the shared key, then
// Base64; the stored and sent form carries the tag "ZRC1" in front. Stateless apart from the key
// setting; safe on any thread.
//
// Deciphering is given outside text: DecodeBase64 refuses (std::invalid_argument) a character outside
// the alphabet, "=" or line breaks, and a text that ends inside a group.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZRC
{

class ZRC1
{
public:
    using Bytes = std::vector<uint8_t>;

    // Deployment setting (secret): the RC4 key the client shares with the list service.
    static constexpr std::string_view KeySetting = "zrc1.key";
    static constexpr std::string_view Tag = "ZRC1";

    // m_strKey: the setting, or the shipped key.
    static std::string Key();
    // The standard RFC 4648 alphabet.
    static constexpr std::string_view m_strBase64Key =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    // Enciphers or deciphers `data` in place with the key and answers it.
    static Bytes& Rc4Algorithm(Bytes& data);
    static Bytes& Rc4Algorithm(Bytes& data, std::string_view key);
    // RFC 4648 Base64 with padding, no line breaks.
    static std::string EncodeBase64(std::span<const uint8_t> data);
    static Bytes DecodeBase64(std::string_view text);

    // The tag followed by EncodeBase64(Rc4Algorithm(data)), enciphered in a copy: the caller's plain bytes
    // are not left enciphered behind its back.
    static std::string CryptDataZRC1(std::span<const uint8_t> data);
    // Not empty and begins with the tag.
    static bool IsCryptZRC1(std::string_view text);
    // None without the tag; throws as DecodeBase64 does for a tagged text that does not decode.
    static std::optional<Bytes> DecryptDataZRC1(std::string_view text);

    ZRC1() = delete;
};

} // namespace ZRC
