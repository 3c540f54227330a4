/*
 * Produces ciphertext in memory through OpenSSL. The text overload only views its characters as
 * bytes and passes them to the span overload, which derives key and IV, encrypts and trims the
 * result. Nothing random enters, so equal inputs give equal output.
 */
#pragma once
// The table files' cipher for building encrypted fixtures: AES-128-CBC with PKCS#7 padding, the key and
// the IV being the MD5 digests of their texts.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <openssl/evp.h>

namespace CorvaTest
{

inline std::vector<uint8_t> AesEncrypt(std::span<const uint8_t> plain, const std::string& key,
                                       const std::string& iv)
{
    auto md5 = [](const std::string& text)
    {
        std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
        unsigned int length = 0;
        EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
        // An MD5 digest is 16 bytes, exactly the length that AES-128-CBC reads for its key and for
        // its IV.
        digest.resize(length);
        return digest;
    };
    const std::vector<uint8_t> k = md5(key);
    const std::vector<uint8_t> v = md5(iv);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so this is room enough: 5 bytes become 16, and 16 become 32.
    std::vector<uint8_t> out(plain.size() + 16);
    int written = 0;
    int last = 0;
    // The order matters: the final call writes the last block behind what the update wrote.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, k.data(), v.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written, plain.data(),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1)
    {
        throw std::runtime_error("encryption failed");
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

inline std::vector<uint8_t> AesEncrypt(const std::string& plain, const std::string& key,
                                       const std::string& iv)
{
    return AesEncrypt(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()),
                      key, iv);
}

} // namespace CorvaTest
