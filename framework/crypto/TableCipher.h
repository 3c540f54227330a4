#pragma once
// The table cipher: AES-128 in CBC mode with PKCS#7 padding over a whole file. The key is the MD5 digest
// of the key text's UTF-8 bytes and the initialisation vector the MD5 digest of the IV text's UTF-8 bytes.
// Nothing else (IV, length, magic) is stored. The forms without texts use the table key and IV texts
// of the deployment settings (ConfigDefine).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

class TableCipher
{
public:
    // Throws std::invalid_argument "dt key is null" for an empty key text, std::runtime_error when the
    // cipher fails.
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain, std::string_view keyText,
                                        std::string_view ivText);
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain);

    // None, after logging "decryptByAES error {0} " with the cipher's reason, when the bytes are not a
    // ciphertext of this key (wrong length, bad padding).
    static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> cipher,
                                                       std::string_view keyText, std::string_view ivText);
    static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> cipher);
};

} // namespace CorvaFramework
