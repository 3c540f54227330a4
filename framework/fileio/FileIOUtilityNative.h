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

// A native buffer handed to its receiver, who then owns it.
struct NativeBuffer
{
    std::unique_ptr<uint8_t[]> bytes;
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
