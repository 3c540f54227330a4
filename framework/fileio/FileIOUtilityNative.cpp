/*
 * Reads whole files, decrypts them on request, and hands the bytes on as a vector or as a buffer
 * the receiver owns. The decrypting and buffer-returning reads are built on ReadAsset, so
 * overriding that one virtual method changes what the others read. A failed read travels up as
 * none or as a null buffer. The instance serving the calls sits in one shared slot behind a mutex
 * and is made on first demand.
 */
#include "framework/fileio/FileIOUtilityNative.h"

#include <cstring>
#include <exception>
#include <limits>
#include <mutex>

#include "framework/base/ClassStatic.h"
#include "framework/crypto/TableCipher.h"
#include "framework/kernel/AppServices.h"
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

// Drops only the slot's own reference: a caller still holding the pointer it got from Current
// keeps a live object.
void ResetState(NativeState& s)
{
    std::lock_guard guard(s.lock);
    s.installed.reset();
}

NativeState& State()
{
    return ClassStatic<NativeState>(&ResetState);
}

NativeBuffer ToBuffer(std::optional<std::vector<uint8_t>> bytes)
{
    NativeBuffer buffer;
    // Sizes travel as int32_t, so more than 2147483647 bytes gives the same null buffer as a
    // failed read.
    if (!bytes || bytes->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        return buffer;
    }
    buffer.size = static_cast<int32_t>(bytes->size());
    // An empty file gives a non-null pointer with size 0, which keeps it apart from a failure. The
    // default release uses delete[], matching this new[].
    buffer.bytes = NativeBytes(new uint8_t[bytes->empty() ? 1 : bytes->size()]);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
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
    return TableCipher::Decrypt(data, pKey, pIvKey);
}

std::shared_ptr<FileIOUtilityNative> FileIOUtilityNative::Current()
{
    NativeState& state = State();
    std::lock_guard guard(state.lock);
    if (!state.installed)
    {
        state.installed = std::make_shared<FileIOUtilityNative>();
    }
    // Returning a shared pointer lets a call in progress finish on its instance while another
    // thread installs a new one.
    return state.installed;
}

void FileIOUtilityNative::Install(std::shared_ptr<FileIOUtilityNative> native)
{
    NativeState& state = State();
    std::lock_guard guard(state.lock);
    // A null pointer just empties the slot; the next Current call then creates the default.
    state.installed = std::move(native);
}

} // namespace CorvaFramework
