/*
 * Reads asset files and decrypts them with AES-128-CBC, and keeps one shared, replaceable instance
 * of the reader. Reads go through ReadAsset and decryption through AESDecryptData; both log a
 * std::exception and answer nullopt, so the combined and buffer-returning variants just pass the
 * missing result on. Key and IV arrive as text and are hashed with MD5 to the size the cipher
 * needs. The instance sits behind a mutex and is created on first demand.
 */
#include "framework/utility/FileIOUtilityNative.h"

#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>

#include <openssl/evp.h>

#include "framework/kernel/AppServices.h"
#include "framework/kernel/ClassState.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/ObjectBytesFile.h"

namespace CorvaFramework
{

namespace
{

struct NativeState
{
    std::mutex lock;
    std::shared_ptr<FileIOUtilityNative> installed;
};

NativeState& State()
{
    // The initialiser of a local static runs once even with several threads calling, so the reset
    // is registered a single time. The reset takes the same lock as Current and Install.
    static NativeState* state = []
    {
        static NativeState s;
        ClassState::Register(
            []
            {
                std::lock_guard guard(s.lock);
                s.installed.reset();
            });
        return &s;
    }();
    return *state;
}

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::vector<uint8_t> Md5(const std::string& text)
{
    // Sized for the largest digest OpenSSL supports, then cut to the 16 bytes MD5 writes; that is
    // exactly an AES-128 key or one CBC block for the IV.
    std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
    {
        throw std::runtime_error("MD5 is not available");
    }
    digest.resize(length);
    return digest;
}

// Throws std::runtime_error with the cipher's reason.
std::vector<uint8_t> Decrypt(std::span<const uint8_t> data, const std::string& key, const std::string& iv)
{
    // EVP_DecryptUpdate takes its length as an int, so a larger size would be mangled by the cast
    // below.
    if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    {
        throw std::runtime_error("data too large");
    }
    const std::vector<uint8_t> keyBytes = Md5(key);
    const std::vector<uint8_t> ivBytes = Md5(iv);
    // The owner frees the context on each of the throwing paths too.
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes.data(), ivBytes.data()) != 1)
    {
        throw std::runtime_error("cipher init failed");
    }
    // OpenSSL may write up to one block more than the input length in an update, hence the extra
    // 16 bytes.
    std::vector<uint8_t> plain(data.size() + 16);
    int written = 0;
    if (EVP_DecryptUpdate(context.get(), plain.data(), &written, data.data(),
                          static_cast<int>(data.size())) != 1)
    {
        throw std::runtime_error("cipher update failed");
    }
    int last = 0;
    // The update holds back the last block until its padding is checked here. A 20-byte text is 32
    // bytes encrypted: the update writes 16, this call 4, and the resize below gives 20. Empty
    // input, or a length that is no multiple of 16, fails here.
    if (EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last) != 1)
    {
        throw std::runtime_error("bad padding or key");
    }
    plain.resize(static_cast<size_t>(written + last));
    return plain;
}

NativeBuffer ToBuffer(std::optional<std::vector<uint8_t>> bytes)
{
    NativeBuffer buffer;
    // The size field is an int32_t, so larger data is answered like a failed read, with a
    // default-constructed buffer.
    if (!bytes || bytes->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        return buffer;
    }
    buffer.size = static_cast<int32_t>(bytes->size());
    // Allocated even for zero bytes, which gives a non-null pointer; the copy is skipped then, as
    // an empty vector's data() may be null.
    buffer.bytes = std::make_unique<uint8_t[]>(bytes->size());
    if (!bytes->empty())
    {
        std::memcpy(buffer.bytes.get(), bytes->data(), bytes->size());
    }
    return buffer;
}

} // namespace

bool FileIOUtilityNative::Exists(const std::string& path)
{
    return AppServices::NativeRuntime().Exists(path);
}

std::optional<std::vector<uint8_t>> FileIOUtilityNative::ReadAsset(const std::string& assetFile)
{
    try
    {
        std::optional<std::vector<uint8_t>> bytes = ObjectBytes::ReadWholeFile(assetFile);
        if (!bytes)
        {
            CDebug::LogError("read file {0} error {1}", assetFile, "no such file");
        }
        return bytes;
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("read file {0} error {1}", assetFile, e.what());
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> FileIOUtilityNative::ReadDecryptAsset(const std::string& assetFile,
                                                                          const std::string& pKey,
                                                                          const std::string& pIvKey)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadAsset(assetFile);
    // ReadAsset has already logged the reason, so nothing is logged a second time.
    if (!bytes)
    {
        return std::nullopt;
    }
    return AESDecryptData(*bytes, pKey, pIvKey);
}

NativeBuffer FileIOUtilityNative::ReadAssetUnSafe(const std::string& assetFile)
{
    return ToBuffer(ReadAsset(assetFile));
}

NativeBuffer FileIOUtilityNative::ReadDecryptAssetUnSafe(const std::string& assetFile,
                                                         const std::string& pKey, const std::string& pIvKey)
{
    return ToBuffer(ReadDecryptAsset(assetFile, pKey, pIvKey));
}

std::optional<std::vector<uint8_t>> FileIOUtilityNative::AESDecryptData(std::span<const uint8_t> data,
                                                                        const std::string& pKey,
                                                                        const std::string& pIvKey)
{
    try
    {
        return Decrypt(data, pKey, pIvKey);
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("decryptByAES error {0} ", e.what());
        return std::nullopt;
    }
}

// The caller shares ownership, so an instance in use outlives a later Install or reset.
std::shared_ptr<FileIOUtilityNative> FileIOUtilityNative::Current()
{
    NativeState& state = State();
    std::lock_guard guard(state.lock);
    if (!state.installed)
    {
        state.installed = std::make_shared<FileIOUtilityNative>();
    }
    return state.installed;
}

void FileIOUtilityNative::Install(std::shared_ptr<FileIOUtilityNative> native)
{
    NativeState& state = State();
    std::lock_guard guard(state.lock);
    // Installing null is allowed: the next Current then creates a default instance.
    state.installed = std::move(native);
}

} // namespace CorvaFramework
