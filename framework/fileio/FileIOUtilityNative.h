#pragma once
// The native runtime's whole-file reads as the file IO utility and the config file manager call them:
// plain or AES-decrypted (AES-128-CBC with PKCS#7 padding; key and IV are the MD5 digests of their
// texts' UTF-8 bytes), into bytes or into a buffer the receiver owns. The package is a folder on this
// platform, so packaged files are read like any other. Failures are logged here and answered with none.
// The native layer may install its own; callable from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CorvaFramework
{

// Gives a handed-over buffer back to whoever made it: the maker's release (the native library's Free,
// with the buffer's size), or delete[] for a buffer made here.
struct NativeBufferRelease
{
    NativeBufferRelease() = default;
    NativeBufferRelease(void (*releaseBy)(uint8_t*, int32_t), int32_t bytes) : release(releaseBy), size(bytes) {}
    // A buffer made with new[] (std::make_unique) converts.
    NativeBufferRelease(std::default_delete<uint8_t[]>) {}

    void (*release)(uint8_t* bytes, int32_t size) = nullptr;
    int32_t size = 0;
    void operator()(uint8_t* bytes) const
    {
        if (release != nullptr)
        {
            release(bytes, size);
        }
        else
        {
            delete[] bytes;
        }
    }
};
using NativeBytes = std::unique_ptr<uint8_t[], NativeBufferRelease>;

// A native buffer handed to its receiver, who then owns it: the unsafe reads hand the maker's buffer
// itself, without a copy.
struct NativeBuffer
{
    NativeBytes bytes;
    int32_t size = 0;

    explicit operator bool() const { return static_cast<bool>(bytes); }
};

class FileIOUtilityNative
{
public:
    virtual ~FileIOUtilityNative() = default;

    // The application's native runtime test (AppServices::NativeRuntime).
    virtual bool Exists(const std::string& path);
    // Logs "read file {0} error {1}" when the file cannot be read whole.
    virtual std::optional<std::vector<uint8_t>> ReadAsset(const std::string& assetFile);
    // Also logs "decryptByAES error {0} " when the bytes do not decrypt.
    virtual std::optional<std::vector<uint8_t>>
    ReadDecryptAsset(const std::string& assetFile, const std::string& pKey, const std::string& pIvKey);
    virtual NativeBuffer ReadAssetUnSafe(const std::string& assetFile);
    virtual NativeBuffer ReadDecryptAssetUnSafe(const std::string& assetFile, const std::string& pKey,
                                                const std::string& pIvKey);
    // Logs "decryptByAES error {0} " and gives none when the data does not decrypt.
    virtual std::optional<std::vector<uint8_t>>
    AESDecryptData(std::span<const uint8_t> data, const std::string& pKey, const std::string& pIvKey);

    static std::shared_ptr<FileIOUtilityNative> Current();
    // None puts the default back.
    static void Install(std::shared_ptr<FileIOUtilityNative> native);
};

} // namespace CorvaFramework
