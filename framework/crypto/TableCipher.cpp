/*
 * Runs whole buffers through CryptoUtility's AES pair and settles how a failure reaches the
 * caller: enciphering throws, while deciphering logs the reason and returns nullopt. The overloads
 * without texts fetch the key and IV texts from ConfigDefine on every call and forward to the full
 * forms, so both routes share one error handling.
 */
#include "framework/crypto/TableCipher.h"

#include <stdexcept>
#include <string>

#include "framework/crypto/ConfigDefine.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

std::vector<uint8_t> TableCipher::Encrypt(std::span<const uint8_t> plain, std::string_view keyText,
                                          std::string_view ivText)
{
    if (keyText.empty())
    {
        throw std::invalid_argument("dt key is null");
    }
    try
    {
        return CryptoUtility::AESEncryptData(plain, keyText, ivText);
    }
    catch (const std::invalid_argument&)
    {
        // This handler has to come first: invalid_argument is itself a std::exception, so the
        // handler below would otherwise turn a refused input into a runtime_error with a prefixed
        // message.
        throw;
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error(std::string("encryptByAES error ") + error.what());
    }
}

std::vector<uint8_t> TableCipher::Encrypt(std::span<const uint8_t> plain)
{
    return Encrypt(plain, ConfigDefine::CFGFILE_KEY(), ConfigDefine::CFGFILE_IV());
}

std::optional<std::vector<uint8_t>> TableCipher::Decrypt(std::span<const uint8_t> cipher,
                                                         std::string_view keyText, std::string_view ivText)
{
    try
    {
        return CryptoUtility::AESDecryptData(cipher, keyText, ivText);
    }
    catch (const std::exception& error)
    {
        CDebug::LogError("decryptByAES error {0} ", std::string(error.what()));
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> TableCipher::Decrypt(std::span<const uint8_t> cipher)
{
    return Decrypt(cipher, ConfigDefine::CFGFILE_KEY(), ConfigDefine::CFGFILE_IV());
}

} // namespace CorvaFramework
