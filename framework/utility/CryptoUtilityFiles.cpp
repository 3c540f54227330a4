// The file operations of the crypto utility. They live beside the file helpers, whose capped reads
// and replace-by-rename writes they use; the crypto folder itself sits below this one.
#include "framework/crypto/CryptoUtility.h"

#include <stdexcept>

#include <openssl/crypto.h>

#include "framework/utility/FileUtility.h"
#include "platform/runtime/FileNotFoundException.h"

namespace CorvaFramework
{

namespace
{

std::vector<uint8_t> ReadSource(std::string_view path)
{
    // The source is read before the key is checked, so a missing file is reported ahead of an
    // empty key in the callers below.
    auto bytes = FileUtility::ReadAllBytes(path);
    if (!bytes)
    {
        throw Platform::Runtime::FileNotFoundException("Path is no exists！", std::string(path));
    }
    // The optional is a local that ends here, so its buffer is moved out instead of copying a
    // whole file.
    return std::move(*bytes);
}

// Rejects an empty key only; the IV text goes on to the cipher call without a check here.
void CheckKey(std::string_view key)
{
    if (key.empty())
    {
        throw std::invalid_argument("dt key is null");
    }
}

} // namespace

bool CryptoUtility::AESEncryptFile(std::string_view EncryptFile, std::string_view destFile,
                                   std::string_view EncryptKey, std::string_view IvKey)
{
    std::vector<uint8_t> plain = ReadSource(EncryptFile);
    CheckKey(EncryptKey);
    const Bytes cipher = AESEncryptData(plain, EncryptKey, IvKey);
    // Wiped as soon as the cipher text exists and before the write, so a failing write no longer
    // finds the plain bytes in this buffer. OPENSSL_cleanse is used because a plain memset on a
    // dying buffer may be optimised away.
    OPENSSL_cleanse(plain.data(), plain.size());
    FileUtility::ReplaceFile(destFile, cipher);
    return true;
}

bool CryptoUtility::AESDecryptFile(std::string_view DecryptFile, std::string_view destFile,
                                   std::string_view DecryptKey, std::string_view IvKey)
{
    const std::vector<uint8_t> cipher = ReadSource(DecryptFile);
    CheckKey(DecryptKey);
    // Decryption finishes before the destination is touched, so a throw here leaves an existing
    // destFile as it was.
    Bytes plain = AESDecryptData(cipher, DecryptKey, IvKey);
    FileUtility::ReplaceFile(destFile, plain);
    // The wipe has to follow the write, since plain is the very data being written.
    OPENSSL_cleanse(plain.data(), plain.size());
    return true;
}

bool CryptoUtility::AESEncryptStringToFile(std::string_view EncryptData, std::string_view destFile,
                                           std::string_view EncryptKey, std::string_view IvKey)
{
    // Empty text is refused here, whereas AESEncryptFile passes an empty source file on to the
    // cipher call.
    if (EncryptData.empty())
    {
        throw std::invalid_argument("dt file is null");
    }
    CheckKey(EncryptKey);
    const auto* bytes = reinterpret_cast<const uint8_t*>(EncryptData.data());
    FileUtility::ReplaceFile(destFile,
                             AESEncryptData(std::span(bytes, EncryptData.size()), EncryptKey, IvKey));
    return true;
}

std::string CryptoUtility::AESDecryptFileToString(std::string_view DecryptFile, std::string_view DecryptKey,
                                                  std::string_view IvKey)
{
    const std::vector<uint8_t> cipher = ReadSource(DecryptFile);
    CheckKey(DecryptKey);
    Bytes plain = AESDecryptData(cipher, DecryptKey, IvKey);
    // Built from the byte range, so zero bytes inside the text are kept; the copy must be made
    // before plain is wiped.
    std::string text(plain.begin(), plain.end());
    OPENSSL_cleanse(plain.data(), plain.size());
    return text;
}

} // namespace CorvaFramework
