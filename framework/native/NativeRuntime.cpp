/*
 * Wraps the native library for C++ callers: paths are mapped to its asset or file form, its
 * buffers are held by a scope guard, and failed reads become a false answer. Safe reads run a
 * chain of read, decrypt and unpack steps inside FillFrom and copy the result into the caller's
 * array. Unsafe reads hand over the library's own buffer and register its address until Free.
 * SetFolders must come before Init, which binds the library to the streaming folder. The folders
 * and the register share one mutex.
 */
#include "framework/native/NativeRuntime.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeLibrary.h"
#include "framework/utility/GZipUtility.h"

namespace CorvaFramework
{

namespace
{

struct RuntimeState
{
    std::mutex lock;
    std::string streamingAssetsPath;
    std::string persistentDataPath;
    // Unsafe buffers handed to callers, by address.
    std::unordered_map<const void*, int32_t> memDic;
};

// Clearing the register only forgets the addresses; it does not free the buffers.
void ResetRuntime(RuntimeState& s)
{
    std::lock_guard guard(s.lock);
    s.streamingAssetsPath.clear();
    s.persistentDataPath.clear();
    s.memDic.clear();
}

RuntimeState& State()
{
    return ClassStatic<RuntimeState>(&ResetRuntime);
}

// A library buffer given back when the scope ends, whatever the path.
struct LibBuffer
{
    uint8_t* bytes = nullptr;
    int32_t size = 0;

    LibBuffer() = default;
    // Copying is barred because two owners would free the same buffer twice.
    LibBuffer(const LibBuffer&) = delete;
    LibBuffer& operator=(const LibBuffer&) = delete;
    // Free takes the runtime lock, which is not recursive, so a LibBuffer must not go out of scope
    // while that lock is held. An unfilled one passes null, which frees nothing.
    ~LibBuffer() { NativeRuntime::Free(bytes, size); }

    std::span<const uint8_t> Span() const { return {bytes, static_cast<size_t>(size)}; }
    // Hands the buffer over; this no longer frees it.
    uint8_t* Release()
    {
        uint8_t* out = bytes;
        bytes = nullptr;
        size = 0;
        return out;
    }
};

struct LibPath
{
    std::string path;
    bool asset = false;
};

// With the root "/app/data", "/app/data/ui/a.bin" becomes "ui/a.bin" in asset form, while
// "ui/a.bin" on its own stays a plain file path. The root is matched anywhere in the text, not
// only at the start. Before SetFolders the root is empty and each path takes the file form.
LibPath ApplyAssetRule(const std::string& file)
{
    const std::string root = NativeRuntime::streamingAssetsPath();
    if (root.empty() || file.find(root) == std::string::npos)
    {
        return {file, false};
    }
    const std::string prefix = root + "/";
    std::string relative = file;
    // The search resumes at the same position, because erasing moves the rest of the text down to
    // it.
    for (size_t at = relative.find(prefix); at != std::string::npos; at = relative.find(prefix, at))
    {
        relative.erase(at, prefix.size());
    }
    return {relative, true};
}

// Throws for a size beyond the signed 32-bit range, so callers run it inside a try block.
int32_t CheckedSize(std::span<const uint8_t> bytes)
{
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        throw std::length_error("buffer larger than the library takes");
    }
    return static_cast<int32_t>(bytes.size());
}

// Reading steps 2 and 3: false after logging when the library does not read the whole file.
bool ReadWhole(const std::string& file, LibBuffer& out)
{
    const LibPath target = ApplyAssetRule(file);
    const int32_t ret = target.asset ? NativeLibrary::readAsset(target.path.c_str(), &out.bytes, &out.size)
                                     : NativeLibrary::readFile(target.path.c_str(), &out.bytes, &out.size);
    // A successful read answers its byte count, which must equal the size handed out. An empty
    // file passes with 0 and 0; it is CopyOut that later rejects it for the safe reads.
    if (ret < 0 || ret != out.size)
    {
        CDebug::LogError("read file {0} error {1}", target.path, NativeRuntime::GetError(ret));
        return false;
    }
    return true;
}

bool Decrypt(std::span<const uint8_t> in, const std::string& key, const std::string& iv, LibBuffer& out)
{
    const int32_t ret = NativeLibrary::decryptByAES(in.data(), CheckedSize(in), key.c_str(), iv.c_str(),
                                                    &out.bytes, &out.size);
    if (ret < 0)
    {
        CDebug::LogError("decryptByAES error {0} ", NativeRuntime::GetError(ret));
        return false;
    }
    return true;
}

// The packed stream behind the 8-byte header; a shorter input is an unpacking failure.
bool Unpack(std::span<const uint8_t> packed, std::string_view name, LibBuffer& out)
{
    // This test must come first, since taking a subspan past the end is undefined. A 20-byte input
    // leaves a 12-byte stream; unlike UnZipBytes, the header's count is not looked at.
    if (packed.size() < 8)
    {
        CDebug::LogError("unZip file {0} error {1}", name, "shorter than the packed header");
        return false;
    }
    const std::span<const uint8_t> stream = packed.subspan(8);
    const int32_t ret =
        NativeLibrary::uncompressBuffer(stream.data(), CheckedSize(stream), &out.bytes, &out.size);
    if (ret < 0)
    {
        CDebug::LogError("unZip file {0} error {1}", name, NativeRuntime::GetError(ret));
        return false;
    }
    return true;
}

// The reuse rule; an empty result cannot be copied into a caller's array.
void CopyOut(std::span<const uint8_t> bytes, NativeRuntime::ByteArray& data)
{
    if (bytes.empty())
    {
        // The callers catch this, log it and clear the caller's array, so an empty result counts
        // as a failure there.
        throw std::runtime_error("native result is empty");
    }
    if (!data)
    {
        data.emplace();
    }
    // An array the caller already holds is refilled, so its storage is reused when the result
    // fits.
    data->Assign(bytes);
}

void Register(const void* buffer, int32_t size)
{
    RuntimeState& state = State();
    std::lock_guard guard(state.lock);
    state.memDic[buffer] = size;
}

// `key` and `iv` must both be null or both be set, because only `key` is tested before both are
// dereferenced. An empty file read without a key succeeds with size 0 and a buffer that still
// needs Free, unlike the safe form.
bool ReadUnSafe(const std::string& assetFile, const std::string* key, const std::string* iv, uint8_t*& buffer,
                int32_t& outSize)
{
    // Cleared first, so the early failures leave null and 0 and the caller can pass them to Free.
    buffer = nullptr;
    outSize = 0;
    try
    {
        if (!NativeRuntime::Exists(assetFile))
        {
            return false;
        }
        LibBuffer read;
        if (!ReadWhole(assetFile, read))
        {
            return false;
        }
        LibBuffer plain;
        // Refers to the last buffer of the chain. When decrypting, the encrypted bytes stay in
        // `read` and are freed at the end of the scope.
        LibBuffer& result = key != nullptr ? plain : read;
        if (key != nullptr && !Decrypt(read.Span(), *key, *iv, plain))
        {
            return false;
        }
        // The size is taken before Release, which sets it to 0.
        outSize = result.size;
        buffer = result.Release();
        Register(buffer, outSize);
        return true;
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
        return false;
    }
}

// Runs one read chain into `out`: the chain fills `result` or answers false on a failure it has
// logged; an exception clears `out` and is logged.
template <class Chain> bool FillFrom(NativeRuntime::ByteArray& out, Chain chain)
{
    try
    {
        LibBuffer result;
        // A false answer leaves `out` with its earlier contents, unlike an exception, so callers
        // must check the return value and not the array.
        if (!chain(result))
        {
            return false;
        }
        CopyOut(result.Span(), out);
        return true;
    }
    catch (const std::exception& e)
    {
        out.reset();
        CDebug::LogException(e);
        return false;
    }
}

bool ReadSafe(const std::string& assetFile, NativeRuntime::ByteArray& data, const std::string* key,
              const std::string* iv)
{
    return FillFrom(data,
                    [&](LibBuffer& result)
                    {
                        // A missing file answers false without a log entry, unlike a file that
                        // exists but cannot be read.
                        if (!NativeRuntime::Exists(assetFile))
                        {
                            return false;
                        }
                        if (key == nullptr)
                        {
                            return ReadWhole(assetFile, result);
                        }
                        // Holds the encrypted bytes only until the lambda returns; the plain bytes
                        // go to `result`, which outlives it. The && skips decryption after a
                        // failed read.
                        LibBuffer read;
                        return ReadWhole(assetFile, read) && Decrypt(read.Span(), *key, *iv, result);
                    });
}

} // namespace

// Changes only the runtime's own paths; the library keeps its earlier asset root until Init binds
// the new one.
void NativeRuntime::SetFolders(const std::string& streamingAssets, const std::string& persistentData)
{
    RuntimeState& state = State();
    std::lock_guard guard(state.lock);
    state.streamingAssetsPath = streamingAssets;
    state.persistentDataPath = persistentData;
}

std::string NativeRuntime::streamingAssetsPath()
{
    RuntimeState& state = State();
    std::lock_guard guard(state.lock);
    return state.streamingAssetsPath;
}

std::string NativeRuntime::persistentDataPath()
{
    RuntimeState& state = State();
    std::lock_guard guard(state.lock);
    return state.persistentDataPath;
}

void NativeRuntime::Init(bool isDebugMode)
{
    try
    {
        if (UnsafeBufferCount() != 0)
        {
            CDebug::LogError("unsafe read leak");
        }
        {
            // The inner block ends the lock before streamingAssetsPath is called below, because
            // that takes the same mutex and would deadlock. UnsafeBufferCount above stays outside
            // for the same reason.
            RuntimeState& state = State();
            std::lock_guard guard(state.lock);
            // Buffers still out are not freed here. A later Free for one of them still works, as
            // it does not need a register entry.
            state.memDic.clear();
        }
        NativeLibrary::initialise(streamingAssetsPath());
        NativeLibrary::setLogLevel(static_cast<int32_t>(
            isDebugMode ? android_LogPriority::ANDROID_LOG_VERBOSE : android_LogPriority::ANDROID_LOG_ERROR));
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
}

void NativeRuntime::Release()
{
    if (UnsafeBufferCount() != 0)
    {
        CDebug::LogError("unsafe read leak");
    }
    {
        RuntimeState& state = State();
        std::lock_guard guard(state.lock);
        state.memDic.clear();
    }
    // Unbinds the library's root but keeps the folders, so Init can run again without SetFolders.
    // Until then, paths under the streaming folder still map to the asset form and their reads
    // fail.
    NativeLibrary::release();
}

bool NativeRuntime::Exists(const std::string& file)
{
    const LibPath target = ApplyAssetRule(file);
    return (target.asset ? NativeLibrary::isExistingAsset(target.path.c_str())
                         : NativeLibrary::isExistingFile(target.path.c_str())) != 0;
}

bool NativeRuntime::ReadAsset(const std::string& assetFile, ByteArray& data)
{
    return ReadSafe(assetFile, data, nullptr, nullptr);
}

bool NativeRuntime::ReadAssetUnSafe(const std::string& assetFile, uint8_t*& buffer, int32_t& outSize)
{
    return ReadUnSafe(assetFile, nullptr, nullptr, buffer, outSize);
}

void NativeRuntime::ReadPngByColor(std::vector<Platform::Engine::Color32>& terrainTilePixelBuf,
                                   Platform::Engine::RawImage& control,
                                   const std::shared_ptr<Platform::Engine::Texture2D>& texture)
{
    // The file's bytes are copied straight over the pixels below, which needs a plain four-byte
    // pixel type.
    static_assert(sizeof(Platform::Engine::Color32) == 4 &&
                  std::is_trivially_copyable_v<Platform::Engine::Color32>);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    try
    {
        if (ReadAssetUnSafe(streamingAssetsPath() + "/Resource/180001.png.data", buffer, size))
        {
            // Despite the ".png" in the name, the bytes are taken as raw pixels without decoding.
            // The count is capped by the pixel buffer: 100 pixels take at most 400 bytes of a
            // 1000-byte file, while a 250-byte file leaves the remaining pixels as they were.
            const std::size_t count =
                std::min(static_cast<std::size_t>(std::max(size, 0)),
                         terrainTilePixelBuf.size() * sizeof(Platform::Engine::Color32));
            if (count > 0)
            {
                std::memcpy(terrainTilePixelBuf.data(), buffer, count);
            }
            texture->SetPixels32(terrainTilePixelBuf);
            texture->Apply();
            control.SetTexture(texture);
            control.SetNativeSize();
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
    // Placed after the catch so the buffer is also given back when a texture call throws; after a
    // failed read it is null.
    Free(buffer, size);
}

bool NativeRuntime::ReadDecryptAsset(const std::string& assetFile, ByteArray& data, const std::string& pKey,
                                     const std::string& pIvKey)
{
    return ReadSafe(assetFile, data, &pKey, &pIvKey);
}

bool NativeRuntime::ReadDecryptAssetUnSafe(const std::string& assetFile, const std::string& pKey,
                                           const std::string& pIvKey, uint8_t*& buffer, int32_t& outSize)
{
    return ReadUnSafe(assetFile, &pKey, &pIvKey, buffer, outSize);
}

std::optional<std::vector<uint8_t>>
NativeRuntime::AESDecryptData(std::optional<std::span<const uint8_t>> data, const std::string& pKey,
                              const std::string& pIvKey)
{
    if (!data)
    {
        return std::nullopt;
    }
    try
    {
        LibBuffer plain;
        if (!Decrypt(*data, pKey, pIvKey, plain))
        {
            return std::nullopt;
        }
        const std::span<const uint8_t> bytes = plain.Span();
        // Copied out because `plain` frees the library's buffer on return. An empty plaintext
        // gives an empty vector, not nullopt, unlike the safe reads, which reject it.
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
        return std::nullopt;
    }
}

bool NativeRuntime::UnZipBytes(std::optional<std::span<const uint8_t>> data, ByteArray& ppOutBuffer)
{
    if (!data)
    {
        ppOutBuffer.reset();
        return false;
    }
    try
    {
        // The header's count must lie within the bytes behind it.
        int32_t count = -1;
        // The count sits in bytes 4 to 7 and is read in the machine's byte order. An input shorter
        // than 8 bytes keeps -1 and is refused below.
        if (data->size() >= 8)
        {
            std::memcpy(&count, data->data() + 4, sizeof count);
        }
        // The negative test must come first: for a short input it stops the evaluation before
        // size() - 8 could wrap to a huge number. With 108 bytes, a count up to 100 passes.
        if (count < 0 || static_cast<size_t>(count) > data->size() - 8)
        {
            CDebug::LogError("Error:UncompressBuffer {0}", "packed length out of range");
            ppOutBuffer.reset();
            return false;
        }
        LibBuffer plain;
        // Only `count` bytes are unpacked, so anything after them is ignored.
        const int32_t ret =
            NativeLibrary::uncompressBuffer(data->data() + 8, count, &plain.bytes, &plain.size);
        if (ret < 0)
        {
            CDebug::LogError("Error:UncompressBuffer {0}", GetError(ret));
            // Cleared on each failure here, whereas a FillFrom chain that answers false leaves the
            // array alone.
            ppOutBuffer.reset();
            return false;
        }
        CopyOut(plain.Span(), ppOutBuffer);
        return true;
    }
    catch (const std::exception& e)
    {
        ppOutBuffer.reset();
        CDebug::LogException(e);
        return false;
    }
}

bool NativeRuntime::UnZipFile(const std::string& path, ByteArray& ppOutBuffer, const std::string& pKey,
                              const std::string& pIvKey)
{
    // The file is unpacked first and then decrypted, so the 8-byte header lies in the clear. There
    // is no Exists test, so a missing file is logged as a read error.
    return FillFrom(ppOutBuffer,
                    [&](LibBuffer& result)
                    {
                        LibBuffer read;
                        LibBuffer unpacked;
                        return ReadWhole(path, read) && Unpack(read.Span(), path, unpacked) &&
                               Decrypt(unpacked.Span(), pKey, pIvKey, result);
                    });
}

bool NativeRuntime::UnZipFileEx(const std::string& path, ByteArray& ppOutBuffer, const std::string& pKey,
                                const std::string& pIvKey)
{
    // The reverse of UnZipFile: the whole file is decrypted first, and the 8-byte header is part
    // of the plaintext. The two forms cannot stand in for each other.
    return FillFrom(ppOutBuffer,
                    [&](LibBuffer& result)
                    {
                        LibBuffer read;
                        LibBuffer plain;
                        return ReadWhole(path, read) && Decrypt(read.Span(), pKey, pIvKey, plain) &&
                               Unpack(plain.Span(), path, result);
                    });
}

bool NativeRuntime::UnZipEncryptBytes(std::span<const uint8_t> InBuffer, ByteArray& ppOutBuffer,
                                      const std::string& pKey, const std::string& pIvKey)
{
    // Uses UnZipFile's order on bytes already in memory; with no path to report, unpacking errors
    // are logged with an empty name.
    return FillFrom(ppOutBuffer,
                    [&](LibBuffer& result)
                    {
                        LibBuffer unpacked;
                        return Unpack(InBuffer, "", unpacked) &&
                               Decrypt(unpacked.Span(), pKey, pIvKey, result);
                    });
}

std::string NativeRuntime::GetMD5(std::optional<std::span<const uint8_t>> file)
{
    try
    {
        if (!file)
        {
            // Caught below, so missing bytes give a log entry and an empty text. An empty span is
            // different: it is hashed and gives 32 digits.
            throw std::invalid_argument("no bytes");
        }
        LibBuffer digest;
        const int32_t ret =
            NativeLibrary::md5Buffer(file->data(), CheckedSize(*file), &digest.bytes, &digest.size);
        if (ret < 0)
        {
            CDebug::LogError("Error:GetMD5 {0}", GetError(ret));
            return {};
        }
        // Built with the explicit length, because the library's digest has no terminating zero.
        return std::string(reinterpret_cast<const char*>(digest.bytes), static_cast<size_t>(digest.size));
    }
    catch (const std::exception& e)
    {
        CDebug::Log("GetMD5 Exception {0}", std::string(e.what()));
        return {};
    }
}

std::string NativeRuntime::GetMD5(const std::string& file)
{
    try
    {
        const LibPath target = ApplyAssetRule(file);
        LibBuffer digest;
        const int32_t ret = target.asset
                                ? NativeLibrary::md5Asset(target.path.c_str(), &digest.bytes, &digest.size)
                                : NativeLibrary::md5File(target.path.c_str(), &digest.bytes, &digest.size);
        if (ret < 0)
        {
            CDebug::LogError("Error:GetMD5 {0}", GetError(ret));
            return {};
        }
        return std::string(reinterpret_cast<const char*>(digest.bytes), static_cast<size_t>(digest.size));
    }
    catch (const std::exception&)
    {
        // An exception gives an empty text without a log entry, while a library error code is
        // logged above.
        return {};
    }
}

void NativeRuntime::ExtractAssetTo(const std::string& source, const std::string& destination)
{
    try
    {
        // Always the asset form: a package file is named relative to the packaged-assets folder or by
        // its full path there (shortened as for the reads); the library refuses any other path.
        const std::string relative = ApplyAssetRule(source).path;
        const int32_t ret = NativeLibrary::extractAssetTo(relative.c_str(), destination.c_str());
        if (ret < 0)
        {
            CDebug::LogError("ExtractAssetTo Error " + GetError(ret));
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
}

void NativeRuntime::ExtractFileTo(const std::string& source, const std::string& destination)
{
    try
    {
        // The source goes to the file form as given, without the asset rule, so a path under the
        // streaming folder is not shortened.
        const int32_t ret = NativeLibrary::extractFileTo(source.c_str(), destination.c_str());
        if (ret < 0)
        {
            CDebug::LogError("ExtractAssetTo Error " + GetError(ret));
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
}

void NativeRuntime::ExtractMemTo(std::span<const uint8_t> pbuff, const std::string& destination)
{
    // There is no catch here, so an exception from the unpacker reaches the caller, unlike in the
    // two methods above.
    GZipUtility::DeCompressionFileOrDirFromBytes(pbuff, destination);
}

void NativeRuntime::CreateFile(const std::string& fileName)
{
    // Opening and closing the stream is the whole work: it leaves an empty file and truncates an
    // existing one. A failure to open is not reported.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
}

void NativeRuntime::DeleteFile(const std::string& fileName)
{
    std::error_code error;
    // A missing file or a failed removal is ignored through the error_code form. An empty folder
    // of that name would be removed as well.
    std::filesystem::remove(fileName, error);
}

void NativeRuntime::Free(void* ptr, int32_t size)
{
    {
        RuntimeState& state = State();
        std::lock_guard guard(state.lock);
        // Unregistered before it is freed: once freed, the allocator may give the same address to
        // another thread, whose new entry a later erase would remove. LibBuffer's addresses have
        // no entry, and erasing those does nothing.
        state.memDic.erase(ptr);
    }
    if (ptr != nullptr)
    {
        NativeLibrary::freeBuffer(ptr, size);
    }
}

std::string NativeRuntime::GetError(int32_t ret)
{
    return NativeLibrary::GetErrorMsg(ret);
}

void NativeRuntime::memcpy(void* dest, const void* src, int32_t count)
{
    // A negative count must stop here, because the cast below would turn -1 into 4294967295 bytes.
    if (count < 0)
    {
        CDebug::LogWarning("warning:memcpy len is {0}", count);
        return;
    }
    NativeLibrary::MemCpy(dest, src, static_cast<uint32_t>(count));
}

int32_t NativeRuntime::Test()
{
    return NativeLibrary::doNothing();
}

std::size_t NativeRuntime::UnsafeBufferCount()
{
    RuntimeState& state = State();
    std::lock_guard guard(state.lock);
    return state.memDic.size();
}

} // namespace CorvaFramework
