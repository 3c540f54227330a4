#include "framework/crypto/TableCipher.h"

#include <array>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "framework/crypto/ConfigDefine.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

namespace
{

using Block = std::array<uint8_t, 16>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Block Md5(std::string_view text)
{
    Block digest{};
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
        size != digest.size())
    {
        throw std::runtime_error("MD5 digest failed");
    }
    return digest;
}

std::string OpenSslReason()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
    {
        return "cipher failure";
    }
    std::array<char, 256> text{};
    ERR_error_string_n(code, text.data(), text.size());
    return text.data();
}

// The whole output, or none with the reason.
std::optional<std::vector<uint8_t>> Run(bool encrypt, std::span<const uint8_t> input,
                                        std::string_view keyText, std::string_view ivText,
                                        std::string& reason)
{
    if (input.size() > static_cast<size_t>(std::numeric_limits<int>::max() - 32))
    {
        reason = "input too large";
        return std::nullopt;
    }
    const Block key = Md5(keyText);
    const Block iv = Md5(ivText);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::vector<uint8_t> output(input.size() + 16);
    int written = 0;
    int last = 0;
    const bool ok = context != nullptr &&
                    EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                                      encrypt ? 1 : 0) == 1 &&
                    EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                                     static_cast<int>(input.size())) == 1 &&
                    EVP_CipherFinal_ex(context.get(), output.data() + written, &last) == 1;
    if (!ok)
    {
        reason = OpenSslReason();
        return std::nullopt;
    }
    output.resize(static_cast<size_t>(written + last));
    return output;
}

} // namespace

std::vector<uint8_t> TableCipher::Encrypt(std::span<const uint8_t> plain, std::string_view keyText,
                                          std::string_view ivText)
{
    if (keyText.empty())
    {
        throw std::invalid_argument("dt key is null");
    }
    std::string reason;
    auto cipher = Run(true, plain, keyText, ivText, reason);
    if (!cipher)
    {
        throw std::runtime_error("encryptByAES error " + reason);
    }
    return std::move(*cipher);
}

std::vector<uint8_t> TableCipher::Encrypt(std::span<const uint8_t> plain)
{
    return Encrypt(plain, ConfigDefine::CFGFILE_KEY(), ConfigDefine::CFGFILE_IV());
}

std::optional<std::vector<uint8_t>> TableCipher::Decrypt(std::span<const uint8_t> cipher,
                                                         std::string_view keyText, std::string_view ivText)
{
    std::string reason;
    auto plain = Run(false, cipher, keyText, ivText, reason);
    if (!plain)
    {
        CDebug::LogError("decryptByAES error {0} ", reason);
    }
    return plain;
}

std::optional<std::vector<uint8_t>> TableCipher::Decrypt(std::span<const uint8_t> cipher)
{
    return Decrypt(cipher, ConfigDefine::CFGFILE_KEY(), ConfigDefine::CFGFILE_IV());
}

} // namespace CorvaFramework
