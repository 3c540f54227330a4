/*
 * Wraps OpenSSL ciphers and digests and adds its own CRC-32, hexadecimal and Base64 code. The text
 * ciphers check their arguments, run the bytes through RunCipher and carry the result as Base64.
 * AES hashes its key and IV texts with MD5, while DES and RC2 use the key's bytes as they are,
 * with an IV from the settings. MD5 work goes through Md5Stream. The legacy ciphers and the CRC
 * table are set up once per process under call_once, and failures reach the caller as exceptions.
 */
#include "framework/crypto/CryptoUtility.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include "framework/settings/DeploymentSettings.h"
#include "framework/text/HexDigit.h"
#include "framework/text/TextCase.h"
#include "framework/text/TextEncoding.h"
#include "framework/text/Utf16.h"

namespace CorvaFramework
{

namespace
{

// Lets unique_ptr release the context on every way out of RunCipher, throws included.
struct CipherFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

std::string OpenSslReason()
{
    // Takes the oldest queued error, then empties the thread's queue so that leftovers are not
    // blamed on a later failure. Zero means that OpenSSL queued nothing.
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

// A view, not a copy: the text must outlive the returned span.
std::span<const uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string AsText(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// One run of a CBC cipher with PKCS#7 padding over the whole input; the context is wiped by its free.
std::vector<uint8_t> RunCipher(const EVP_CIPHER* cipher, bool encrypt, std::span<const uint8_t> input,
                               std::span<const uint8_t> key, std::span<const uint8_t> iv, bool variableKey)
{
    // OpenSSL takes lengths as int; the margin keeps the length with its padding within that range
    // too.
    if (input.size() > static_cast<size_t>(std::numeric_limits<int>::max() - 64))
    {
        throw std::runtime_error("input too large for the cipher");
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    // Padding adds at most one block, 16 bytes for AES and 8 for DES and RC2, so 32 spare bytes
    // are enough.
    std::vector<uint8_t> output(input.size() + 32);
    int written = 0;
    int last = 0;
    // The first call sets only the cipher, because RC2 needs its key length fixed before the key
    // itself is given.
    bool ok = context != nullptr &&
              EVP_CipherInit_ex(context.get(), cipher, nullptr, nullptr, nullptr, encrypt ? 1 : 0) == 1;
    if (ok && variableKey)
    {
        // RC2: the key length is the key's, and so is its effective length.
        ok = EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(key.size())) == 1 &&
             EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_SET_RC2_KEY_BITS, static_cast<int>(key.size() * 8),
                                 nullptr) == 1;
    }
    else if (ok && key.size() != static_cast<size_t>(EVP_CIPHER_get_key_length(cipher)))
    {
        // OpenSSL gets only a pointer and reads as many bytes as the cipher needs, so a shorter
        // key would be read past its end. The IV length is not checked here: callers must pass one
        // block, 16 bytes for AES and 8 for DES and RC2.
        throw std::runtime_error("Specified key is not a valid size for this algorithm.");
    }
    // The chain stops at the first failure. The final step writes behind the bytes already
    // produced, and when decrypting it also checks the padding, which is where a wrong key or
    // damaged input usually shows.
    ok = ok &&
         EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) == 1 &&
         EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                          static_cast<int>(input.size())) == 1 &&
         EVP_CipherFinal_ex(context.get(), output.data() + written, &last) == 1;
    if (!ok)
    {
        // When decrypting, the buffer may already hold plain text.
        OPENSSL_cleanse(output.data(), output.size());
        throw std::runtime_error(OpenSslReason());
    }
    // Cuts off the spare room. Encrypting 20 bytes with AES writes 16 and then a padded block of
    // 16, so 32 remain.
    output.resize(static_cast<size_t>(written + last));
    return output;
}

std::vector<uint8_t> RunAes(bool encrypt, std::span<const uint8_t> input, std::string_view keyText,
                            std::string_view ivText)
{
    // MD5 yields exactly the 16 bytes that AES-128 needs for key and IV, so texts of any length
    // will do, and both directions must be given the same texts.
    CryptoUtility::Md5Digest key = CryptoUtility::Md5(AsBytes(keyText));
    CryptoUtility::Md5Digest iv = CryptoUtility::Md5(AsBytes(ivText));
    auto output = RunCipher(EVP_aes_128_cbc(), encrypt, input, key, iv, false);
    OPENSSL_cleanse(key.data(), key.size());
    return output;
}

// DES-CBC and RC2-CBC live in the legacy provider; the default one is loaded beside it, since an
// explicit load stops OpenSSL from loading the default provider by itself.
const EVP_CIPHER* LegacyCipher(const char* name)
{
    static std::once_flag once;
    static EVP_CIPHER* des = nullptr;
    static EVP_CIPHER* rc2 = nullptr;
    // The outcome holds for the whole process: if a provider fails to load, both pointers stay
    // null and every later call throws below. Fetched ciphers are kept and not freed.
    std::call_once(once,
                   []
                   {
                       if (OSSL_PROVIDER_load(nullptr, "default") == nullptr ||
                           OSSL_PROVIDER_load(nullptr, "legacy") == nullptr)
                       {
                           ERR_clear_error();
                           return;
                       }
                       des = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
                       rc2 = EVP_CIPHER_fetch(nullptr, "RC2-CBC", nullptr);
                       // A failed fetch shows as a null pointer; its queued error is dropped so
                       // that OpenSslReason does not report it for something else.
                       ERR_clear_error();
                   });
    // Any name but "DES-CBC" selects RC2; the callers here pass only these two.
    const EVP_CIPHER* cipher = std::string_view(name) == "DES-CBC" ? des : rc2;
    if (cipher == nullptr)
    {
        throw std::runtime_error(std::string(name) +
                                 " is not available: the OpenSSL legacy provider could not be loaded");
    }
    return cipher;
}

// The text is checked before the key, so when both are empty the message is about the text.
void CheckText(std::string_view text, std::string_view key)
{
    if (text.empty())
    {
        throw std::invalid_argument("dt file is null");
    }
    if (key.empty())
    {
        throw std::invalid_argument("dt key is null");
    }
}

std::string LegacyEncrypt(const char* name, std::string_view text, std::string_view key)
{
    // The IV is not stored in the output, so decryption depends on the same setting being in
    // force. Equal text and key give equal output.
    const auto iv = CryptoUtility::DesIv();
    // The last argument is true only for RC2, whose key length varies; DES takes the fixed-size
    // check.
    return CryptoUtility::ToBase64(RunCipher(LegacyCipher(name), true, AsBytes(text), AsBytes(key), iv,
                                             std::string_view(name) == "RC2-CBC"));
}

std::string LegacyDecrypt(const char* name, std::string_view base64, std::string_view key)
{
    const auto iv = CryptoUtility::DesIv();
    // Malformed Base64 raises std::invalid_argument here, whereas a cipher failure is a
    // std::runtime_error.
    const auto cipher = CryptoUtility::FromBase64(base64);
    return AsText(
        RunCipher(LegacyCipher(name), false, cipher, AsBytes(key), iv, std::string_view(name) == "RC2-CBC"));
}

void CheckDesKey(std::string_view text, std::string_view key)
{
    CheckText(text, key);
    // Counts UTF-16 units, while RunCipher counts the bytes of the same text, so a DES key has to
    // satisfy both: 8 units and 8 bytes.
    if (Utf16::Length(key) != 8)
    {
        throw std::invalid_argument("密钥必须为8位");
    }
}

void CheckRc2Key(std::string_view text, std::string_view key)
{
    CheckText(text, key);
    const size_t length = Utf16::Length(key);
    // The limits apply to UTF-16 units; the key length given to RC2 is the number of bytes.
    if (length < 5 || length > 16)
    {
        throw std::invalid_argument("密钥必须为5-16位");
    }
}

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c)
{
    const auto at = kBase64.find(c);
    // A character's position is its 6-bit value. "=" is not in the alphabet, so padding in the
    // wrong place gives -1 and is refused, as are spaces and line breaks.
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string DigestHex(const EVP_MD* md, std::span<const uint8_t> bytes)
{
    std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, md, nullptr) != 1)
    {
        throw std::runtime_error(OpenSslReason());
    }
    // Only the first size bytes are the digest, 20 for SHA-1 and so 40 digits; the rest of the
    // array is unused.
    return CryptoUtility::LowerHex(std::span<const uint8_t>(digest.data(), size));
}

std::once_flag g_crc32Once;

} // namespace

std::string CryptoUtility::Key()
{
    return DeploymentSettings::GetSecret(KeySetting, "ya7nc2fe$5wt!k9uq~3m+xhd");
}

std::string CryptoUtility::IvKey()
{
    return DeploymentSettings::GetSecret(IvKeySetting, "Wq4qOk4uOn1Pk8Mu3RxYoT==");
}

std::array<uint8_t, 8> CryptoUtility::DesIv()
{
    const std::string hex = DeploymentSettings::GetSecret(DesIvSetting, "5a5c08046e002e32");
    std::array<uint8_t, 8> iv{};
    // The length is tested before the loop, which reads 16 characters without further checks.
    if (hex.size() != 16)
    {
        throw std::runtime_error(std::string(DesIvSetting) + " is not 16 hexadecimal digits");
    }
    for (size_t i = 0; i < iv.size(); ++i)
    {
        const int high = HexDigitValue(hex[2 * i]);
        const int low = HexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
        {
            throw std::runtime_error(std::string(DesIvSetting) + " is not 16 hexadecimal digits");
        }
        // Two digits make one byte, high digit first: "1f" gives 1 * 16 + 15 = 31.
        iv[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return iv;
}

CryptoUtility::Bytes CryptoUtility::AESEncryptData(std::span<const uint8_t> EncryptData,
                                                   std::string_view EncryptKey, std::string_view IvKey)
{
    if (EncryptKey.empty())
    {
        throw std::invalid_argument("dt key is null");
    }
    // Only the key text is checked; empty data or an empty IV text goes on to the cipher step.
    return RunAes(true, EncryptData, EncryptKey, IvKey);
}

CryptoUtility::Bytes CryptoUtility::AESDecryptData(std::span<const uint8_t> DecryptFile,
                                                   std::string_view DecryptKey, std::string_view IvKey)
{
    if (DecryptKey.empty())
    {
        throw std::invalid_argument("dt key is null");
    }
    return RunAes(false, DecryptFile, DecryptKey, IvKey);
}

CryptoUtility::Bytes CryptoUtility::AESCrypt(bool encrypt, std::span<const uint8_t> data,
                                             std::string_view keyText, std::string_view ivText)
{
    // Unlike the two functions above, this one does not refuse an empty key text; it is hashed
    // like any other.
    return RunAes(encrypt, data, keyText, ivText);
}

std::string CryptoUtility::AESEncrypt(std::string_view EncryptString, const TextEncoding& Encod,
                                      std::string_view EncryptKey, std::string_view IvKey)
{
    CheckText(EncryptString, EncryptKey);
    if (IvKey.empty())
    {
        throw std::invalid_argument("dt key is null");
    }
    // The cipher works on the text's bytes in the given encoding, so AESDecrypt must be given the
    // same encoding to get the text back.
    return ToBase64(RunAes(true, Encod.GetBytes(EncryptString), EncryptKey, IvKey));
}

std::string CryptoUtility::AESDecrypt(std::string_view DecryptString, const TextEncoding& Encod,
                                      std::string_view DecryptKey, std::string_view IvKey)
{
    CheckText(DecryptString, DecryptKey);
    return Encod.GetString(RunAes(false, FromBase64(DecryptString), DecryptKey, IvKey));
}

std::string CryptoUtility::DESEncrypt(std::string_view EncryptString, std::string_view EncryptKey)
{
    CheckDesKey(EncryptString, EncryptKey);
    return LegacyEncrypt("DES-CBC", EncryptString, EncryptKey);
}

std::string CryptoUtility::DESDecrypt(std::string_view DecryptString, std::string_view DecryptKey)
{
    CheckDesKey(DecryptString, DecryptKey);
    return LegacyDecrypt("DES-CBC", DecryptString, DecryptKey);
}

std::string CryptoUtility::DES3Encrypt(std::string_view EncryptString, std::string_view EncryptKey1,
                                       std::string_view EncryptKey2, std::string_view EncryptKey3)
{
    // Three separate DES runs, key 3 first and key 1 last, each encrypting the Base64 text of the
    // one before. This is not the standard Triple DES format, and the text grows: 8 ASCII
    // characters become 24, then 44, then 64.
    return DESEncrypt(DESEncrypt(DESEncrypt(EncryptString, EncryptKey3), EncryptKey2), EncryptKey1);
}

std::string CryptoUtility::DES3Decrypt(std::string_view DecryptString, std::string_view DecryptKey1,
                                       std::string_view DecryptKey2, std::string_view DecryptKey3)
{
    // Undoes the runs in reverse, so key 1 comes first. Callers pass the keys in the same
    // positions as for encryption.
    return DESDecrypt(DESDecrypt(DESDecrypt(DecryptString, DecryptKey1), DecryptKey2), DecryptKey3);
}

std::string CryptoUtility::RC2Encrypt(std::string_view EncryptString, std::string_view EncryptKey)
{
    CheckRc2Key(EncryptString, EncryptKey);
    return LegacyEncrypt("RC2-CBC", EncryptString, EncryptKey);
}

std::string CryptoUtility::RC2Decrypt(std::string_view DecryptString, std::string_view DecryptKey)
{
    CheckRc2Key(DecryptString, DecryptKey);
    return LegacyDecrypt("RC2-CBC", DecryptString, DecryptKey);
}

std::string CryptoUtility::MD5Encrypt(std::string_view EncryptString)
{
    // Empty text is refused here, whereas GetMD532 and GetMD5Hex hash empty input like any other.
    if (EncryptString.empty())
    {
        throw std::invalid_argument("dt file is null");
    }
    std::string hex = LowerHex(Md5(AsBytes(EncryptString)));
    for (char& c : hex)
    {
        // Raises a to f only, so the result is upper case while GetMD532 and GetMD5Hex return
        // lower case; comparing the two forms needs a common case.
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return hex;
}

std::string CryptoUtility::GetMD532(std::span<const uint8_t> datas)
{
    try
    {
        return LowerHex(Md5(datas));
    }
    catch (const std::exception& error)
    {
        // Failures become a std::runtime_error whose prefix names the function that was called.
        throw std::runtime_error(std::string("GetMD532() fail,error:") + error.what());
    }
}

std::string CryptoUtility::GetMD5Hex(std::span<const uint8_t> datas)
{
    try
    {
        // Gives the same digits as GetMD532; only the error prefix differs.
        return LowerHex(Md5(datas));
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error(std::string("GetMD5Hex() fail,error:") + error.what());
    }
}

std::string CryptoUtility::GetSHA1(std::span<const uint8_t> datas)
{
    try
    {
        return DigestHex(EVP_sha1(), datas);
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error(error.what());
    }
}

std::optional<CryptoUtility::Bytes> CryptoUtility::CreatePasswordMd5(std::string_view userName,
                                                                     std::string_view password,
                                                                     std::span<const uint8_t> randKey)
{
    // The name is lower-cased as the server expects, every letter, not only A to Z. The intermediate
    // copies hold the password and are wiped.
    std::string text = TextCase::ToLower(userName);
    // Room is made before the password is added, so append does not move the buffer and leave
    // behind a copy that the wipe below would miss.
    text.reserve(text.size() + password.size());
    text.append(password);
    // Only a name and password that are both empty give no result; one of them is enough to go on.
    if (text.empty())
    {
        return std::nullopt;
    }
    const Md5Digest inner = Md5(AsBytes(text));
    OPENSSL_cleanse(text.data(), text.size());
    // The second hash runs over the 16 raw bytes of the first, not its hexadecimal text, followed
    // by randKey.
    Bytes outer(inner.begin(), inner.end());
    outer.insert(outer.end(), randKey.begin(), randKey.end());
    const Md5Digest proof = Md5(outer);
    OPENSSL_cleanse(outer.data(), outer.size());
    return Bytes(proof.begin(), proof.end());
}

std::array<uint64_t, 256> CryptoUtility::mCrc32Table{};

// Fills the table on the first call; concurrent callers wait until it is complete.
void CryptoUtility::GetCRC32Table()
{
    std::call_once(g_crc32Once,
                   []
                   {
                       for (uint64_t i = 0; i < 256; ++i)
                       {
                           uint64_t entry = i;
                           for (int bit = 0; bit < 8; ++bit)
                           {
                               // Takes the lowest bit first, once per bit of the index. Entry 128
                               // is shifted down to 1 in seven steps, and the eighth turns it into
                               // 0xEDB88320. Values stay within 32 bits although the type has 64.
                               entry = (entry & 1) != 0 ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
                           }
                           mCrc32Table[i] = entry;
                       }
                   });
}

uint64_t CryptoUtility::GetCRC32(std::span<const uint8_t> buffer)
{
    if (buffer.empty())
    {
        // The loop would give 0 for no bytes as well, so this only saves building the table.
        return 0;
    }
    GetCRC32Table();
    uint64_t crc = 0xFFFFFFFFu;
    for (uint8_t b : buffer)
    {
        // The low byte of crc ^ b picks the entry. For the single byte 0xFF the index is 0 and
        // entry 0 is 0, which leaves 0x00FFFFFF, and the final inversion gives 0xFF000000.
        crc = (crc >> 8) ^ mCrc32Table[(crc ^ b) & 0xFF];
    }
    return crc ^ 0xFFFFFFFFu;
}

CryptoUtility::Md5Digest CryptoUtility::Md5(std::span<const uint8_t> bytes)
{
    Md5Stream stream;
    stream.Update(bytes.data(), bytes.size());
    return stream.Final();
}

CryptoUtility::Md5Stream::Md5Stream() : m_context(EVP_MD_CTX_new())
{
    if (m_context == nullptr ||
        EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_context), EVP_md5(), nullptr) != 1)
    {
        // The destructor does not run when a constructor throws, so the context is released here;
        // freeing null is allowed.
        EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_context));
        throw std::runtime_error("MD5 is not available");
    }
}

CryptoUtility::Md5Stream::~Md5Stream()
{
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_context));
}

void CryptoUtility::Md5Stream::Update(const void* data, std::size_t size)
{
    // Size 0 skips the call, so an empty span with a null pointer is accepted.
    if (size > 0 && EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_context), data, size) != 1)
    {
        throw std::runtime_error("MD5 update failed");
    }
}

CryptoUtility::Md5Digest CryptoUtility::Md5Stream::Final()
{
    Md5Digest digest{};
    unsigned int size = 0;
    // Finishes the context, so a stream gives one digest: neither Update nor Final may follow.
    if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_context), digest.data(), &size) != 1 ||
        size != digest.size())
    {
        throw std::runtime_error("MD5 final failed");
    }
    return digest;
}

std::string CryptoUtility::LowerHex(std::span<const uint8_t> bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes)
    {
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
    }
    return text;
}

std::string CryptoUtility::ToBase64(std::span<const uint8_t> bytes)
{
    std::string text;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // The first byte goes to the top of a 24-bit group and missing bytes stay zero. The single
        // byte 0x4D makes 0x4D0000, whose top two 6-bit values are 19 and 16, so the text is
        // "TQ==".
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (n > 1)
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (n > 2)
            group |= bytes[i + 2];
        text += kBase64[(group >> 18) & 63];
        text += kBase64[(group >> 12) & 63];
        text += n > 1 ? kBase64[(group >> 6) & 63] : '=';
        text += n > 2 ? kBase64[group & 63] : '=';
    }
    return text;
}

CryptoUtility::Bytes CryptoUtility::FromBase64(std::string_view text)
{
    // Empty text passes and gives no bytes.
    if (text.size() % 4 != 0)
    {
        throw std::invalid_argument("The input is not a valid Base-64 string");
    }
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4)
    {
        const bool lastGroup = i + 4 == text.size();
        const int pad = (text[i + 3] == '=' ? 1 : 0) + (text[i + 2] == '=' ? 1 : 0);
        // Padding may stand only at the end of the last group, and "=" in third place needs
        // another after it: "ab=c" is refused.
        if ((pad > 0 && !lastGroup) || (pad == 1 && text[i + 2] == '='))
        {
            throw std::invalid_argument("The input is not a valid Base-64 string");
        }
        uint32_t group = 0;
        for (int k = 0; k < 4 - pad; ++k)
        {
            const int value = Base64Value(text[i + k]);
            if (value < 0)
            {
                throw std::invalid_argument("The input is not a valid Base-64 string");
            }
            group = group << 6 | static_cast<uint32_t>(value);
        }
        // Moves a short group up to the position of a full one. "TQ==" collects 19 and 16 into
        // 0x4D0, and the shift by 12 makes 0x4D0000, so the one byte pushed is 0x4D.
        group <<= 6 * pad;
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        // One "=" leaves two bytes and two leave one, so the bytes that were only filled in are
        // not output.
        if (pad < 2)
            bytes.push_back(static_cast<uint8_t>(group >> 8));
        if (pad < 1)
            bytes.push_back(static_cast<uint8_t>(group));
    }
    return bytes;
}

} // namespace CorvaFramework
