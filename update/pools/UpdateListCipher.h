#pragma once
// The cipher of the client's own update records: the persistent copy of the client file list, of the
// reference list, and the file of resources left for on-demand fetching. AES-CBC with PKCS7 padding;
// key and IV are the MD5 digests of two texts that are deployment settings (secret) with the shipped
// texts as defaults.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaGame
{

class UpdateListCipher
{
public:
    static constexpr std::string_view KeySetting = "update.list.key";
    static constexpr std::string_view IvSetting = "update.list.iv";

    static std::vector<uint8_t> Encipher(std::span<const uint8_t> plain);
    // Throws std::runtime_error for cipher text that does not decipher (wrong length or padding).
    static std::vector<uint8_t> Decipher(std::span<const uint8_t> cipher);

    UpdateListCipher() = delete;
};

} // namespace CorvaGame
