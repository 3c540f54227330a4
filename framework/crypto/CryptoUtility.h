#pragma once
// The framework's digests and symmetric ciphers, the one implementation every reader and writer of
// encrypted or digested data calls. AES key rule: the key is the MD5 digest of the key text's UTF-8
// bytes, the IV the MD5 digest of the IV text's UTF-8 bytes; AES-128, CBC, PKCS#7; nothing added to
// the ciphertext. DES and RC2 come from OpenSSL's legacy provider, loaded on first use; where it is
// missing they fail with a clear std::runtime_error. Stateless and safe on any thread.
//
// Refused inputs throw std::invalid_argument with the messages callers match ("dt file is null",
// "dt key is null", ...); cipher failures (bad padding, wrong key size) throw std::runtime_error.
//
// Byte arrays are spans and texts string views, which cannot be null: a null input reads as empty, so
// the refusals of a null array ("dt file is null" for data, the wrapped GetMD532/GetMD5Hex failures)
// never arise, and an empty array is enciphered or digested as the empty input it is.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

class TextEncoding;

class CryptoUtility
{
public:
    using Bytes = std::vector<uint8_t>;
    using Md5Digest = std::array<uint8_t, 16>;

    // Deployment settings (secret) with the shipped values as defaults: the framework AES pair and the
    // fixed DES/RC2 IV (16 hexadecimal digits).
    static constexpr std::string_view KeySetting = "crypto.key";
    static constexpr std::string_view IvKeySetting = "crypto.iv";
    static constexpr std::string_view DesIvSetting = "crypto.des.iv";
    static std::string Key();
    static std::string IvKey();
    // Throws std::runtime_error when the setting is not 16 hexadecimal digits.
    static std::array<uint8_t, 8> DesIv();

    static Bytes AESEncryptData(std::span<const uint8_t> EncryptData, std::string_view EncryptKey,
                                std::string_view IvKey);
    static Bytes AESDecryptData(std::span<const uint8_t> DecryptFile, std::string_view DecryptKey,
                                std::string_view IvKey);
    static std::string AESEncrypt(std::string_view EncryptString, const TextEncoding& Encod,
                                  std::string_view EncryptKey, std::string_view IvKey);
    static std::string AESDecrypt(std::string_view DecryptString, const TextEncoding& Encod,
                                  std::string_view DecryptKey, std::string_view IvKey);

    static std::string DESEncrypt(std::string_view EncryptString, std::string_view EncryptKey);
    static std::string DESDecrypt(std::string_view DecryptString, std::string_view DecryptKey);
    static std::string DES3Encrypt(std::string_view EncryptString, std::string_view EncryptKey1,
                                   std::string_view EncryptKey2, std::string_view EncryptKey3);
    static std::string DES3Decrypt(std::string_view DecryptString, std::string_view DecryptKey1,
                                   std::string_view DecryptKey2, std::string_view DecryptKey3);
    static std::string RC2Encrypt(std::string_view EncryptString, std::string_view EncryptKey);
    static std::string RC2Decrypt(std::string_view DecryptString, std::string_view DecryptKey);

    // 32 upper-case hexadecimal digits.
    static std::string MD5Encrypt(std::string_view EncryptString);
    // 32 lower-case hexadecimal digits.
    static std::string GetMD532(std::span<const uint8_t> datas);
    static std::string GetMD5Hex(std::span<const uint8_t> datas);
    // 40 lower-case hexadecimal digits.
    static std::string GetSHA1(std::span<const uint8_t> datas);

    // MD5(MD5(lower-case user name + password) + randKey), or none when name and password are empty. The
    // name is lower-cased by TextCase::ToLower (every letter with a lower-case form).
    static std::optional<Bytes> CreatePasswordMd5(std::string_view userName, std::string_view password,
                                                  std::span<const uint8_t> randKey);

    // The standard reflected CRC-32 (zlib's), in the low 32 bits.
    static uint64_t GetCRC32(std::span<const uint8_t> buffer);

    // The raw MD5 digest, and its incremental form for files.
    static Md5Digest Md5(std::span<const uint8_t> bytes);
    class Md5Stream
    {
    public:
        Md5Stream();
        ~Md5Stream();
        Md5Stream(const Md5Stream&) = delete;
        Md5Stream& operator=(const Md5Stream&) = delete;
        void Update(const void* data, std::size_t size);
        Md5Digest Final();

    private:
        void* m_context;
    };

    // The key rule alone, without the refusals: for the object file layout, which takes an empty key text.
    static Bytes AESCrypt(bool encrypt, std::span<const uint8_t> data, std::string_view keyText,
                          std::string_view ivText);

    // Whole files under a named key pair (raw AES layout). Sources are read whole within the capped file
    // reads; destinations are written to a temporary file, flushed and renamed, so a failure (a wrong key
    // found at the last block) leaves the old destination as it was. A missing source throws
    // Platform::Runtime::FileNotFoundException "Path is no exists！" carrying the path. Defined beside
    // the file helpers they use (framework/utility), so only callers from that level up may use them.
    static bool AESEncryptFile(std::string_view EncryptFile, std::string_view destFile,
                               std::string_view EncryptKey, std::string_view IvKey);
    static bool AESDecryptFile(std::string_view DecryptFile, std::string_view destFile,
                               std::string_view DecryptKey, std::string_view IvKey);
    static bool AESEncryptStringToFile(std::string_view EncryptData, std::string_view destFile,
                                       std::string_view EncryptKey, std::string_view IvKey);
    static std::string AESDecryptFileToString(std::string_view DecryptFile, std::string_view DecryptKey,
                                              std::string_view IvKey);

    static std::string LowerHex(std::span<const uint8_t> bytes);
    // RFC 4648 with "=" padding, no line breaks; decoding throws std::invalid_argument on malformed text.
    static std::string ToBase64(std::span<const uint8_t> bytes);
    static Bytes FromBase64(std::string_view text);

protected:
    // Fills mCrc32Table once, whichever thread comes first; later calls leave it alone.
    static void GetCRC32Table();
    static std::array<uint64_t, 256> mCrc32Table;
};

} // namespace CorvaFramework
