#pragma once
// The managed side of the native support library: reads of packaged and ordinary files, AES
// decryption, unpacking and MD5 digests. A path holding the packaged-assets folder goes to the asset
// form of a call, any other to the file form. Every library buffer goes back through Free on every path;
// failures are logged once and answered with false, none or the empty text. Callable from any thread
// (Init and Release from the main thread).

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/native/NativeByteArray.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/math/Color32.h"

namespace CorvaFramework
{

class NativeRuntime
{
public:
    static constexpr int32_t Success = 0;
    static constexpr const char* qvJni = "com.jni.dozavaze";
    static constexpr const char* mainActivity = "mainActivity";
    static constexpr const char* QVDLL = "dozavaze";

    enum class android_LogPriority : int32_t
    {
        ANDROID_LOG_UNKNOWN = 0,
        ANDROID_LOG_DEFAULT = 1,
        ANDROID_LOG_VERBOSE = 2,
        ANDROID_LOG_DEBUG = 3,
        ANDROID_LOG_INFO = 4,
        ANDROID_LOG_WARN = 5,
        ANDROID_LOG_ERROR = 6,
        ANDROID_LOG_FATAL = 7,
        ANDROID_LOG_SILENT = 8,
    };

    using ByteArray = std::optional<NativeByteArray>;

    // The engine's folders, set once at start-up (the packaged-assets folder is the asset root).
    static void SetFolders(const std::string& streamingAssets, const std::string& persistentData);
    static std::string streamingAssetsPath();
    static std::string persistentDataPath();

    // Binds the package folder and sets the library's log level (verbose in debug mode, else error).
    static void Init(bool isDebugMode);
    // Logs "unsafe read leak" when unsafe buffers are still registered.
    static void Release();

    static bool Exists(const std::string& file);
    static bool ReadAsset(const std::string& assetFile, ByteArray& data);
    // On success the caller owns the buffer until Free(buffer, outSize).
    static bool ReadAssetUnSafe(const std::string& assetFile, uint8_t*& buffer, int32_t& outSize);
    static bool ReadDecryptAsset(const std::string& assetFile, ByteArray& data, const std::string& pKey,
                                 const std::string& pIvKey);
    static bool ReadDecryptAssetUnSafe(const std::string& assetFile, const std::string& pKey,
                                       const std::string& pIvKey, uint8_t*& buffer, int32_t& outSize);
    static std::optional<std::vector<uint8_t>> AESDecryptData(std::optional<std::span<const uint8_t>> data,
                                                              const std::string& pKey,
                                                              const std::string& pIvKey);
    // Packed layout: int32 (unused), int32 packed byte count, the packed stream.
    static bool UnZipBytes(std::optional<std::span<const uint8_t>> data, ByteArray& ppOutBuffer);
    static bool UnZipFile(const std::string& path, ByteArray& ppOutBuffer, const std::string& pKey,
                          const std::string& pIvKey);
    static bool UnZipFileEx(const std::string& path, ByteArray& ppOutBuffer, const std::string& pKey,
                            const std::string& pIvKey);
    static bool UnZipEncryptBytes(std::span<const uint8_t> InBuffer, ByteArray& ppOutBuffer,
                                  const std::string& pKey, const std::string& pIvKey);

    static std::string GetMD5(std::optional<std::span<const uint8_t>> file);
    static std::string GetMD5(const std::string& file);

    static void ExtractAssetTo(const std::string& source, const std::string& destination);
    static void ExtractFileTo(const std::string& source, const std::string& destination);
    static void ExtractMemTo(std::span<const uint8_t> pbuff, const std::string& destination);
    static void CreateFile(const std::string& fileName);
    static void DeleteFile(const std::string& fileName);

    static void Free(void* ptr, int32_t size);
    static std::string GetError(int32_t ret);
    static void memcpy(void* dest, const void* src, int32_t count);
    static int32_t Test();

    // None when the bytes are shorter than the record; otherwise the record from the leading bytes.
    template <class T> static std::optional<T> ByteToStruct(std::span<const uint8_t> bytes)
    {
        static_assert(std::is_trivially_copyable_v<T>, "a plain record");
        if (bytes.size() < sizeof(T))
        {
            return std::nullopt;
        }
        T record;
        std::memcpy(&record, bytes.data(), sizeof(T));
        return record;
    }
    // Points ptr at the first byte and answers the length.
    static std::size_t BytesToIntPtr(std::span<const uint8_t> date, const uint8_t*& ptr)
    {
        ptr = date.data();
        return date.size();
    }

    // The packaged raw pixels "Resource/180001.png.data" into the pixel array (as many bytes as both
    // hold), then into the texture, shown in the control at the texture's size. Failures are logged.
    static void ReadPngByColor(std::vector<Platform::Engine::Color32>& terrainTilePixelBuf,
                               Platform::Engine::RawImage& control,
                               const std::shared_ptr<Platform::Engine::Texture2D>& texture);

    // Unsafe buffers handed out and not yet freed.
    static std::size_t UnsafeBufferCount();

    NativeRuntime() = delete;
};

} // namespace CorvaFramework
