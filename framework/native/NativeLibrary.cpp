/*
 * Implements C-style entry points that read, hash, decrypt and unpack, answering with a negative
 * code on failure and handing results out as heap buffers. Byte results pass through HandOut,
 * which counts them, and freeBuffer takes them off that count. The asset forms first confine the
 * name to the root bound by initialise, then follow the same path as the file forms. Reading,
 * decrypting, unpacking and extracting turn helper exceptions into codes.
 */
#include "framework/native/NativeLibrary.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "framework/base/ClassStatic.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/GZipUtility.h"
#include "framework/utility/PathConfinement.h"

namespace CorvaFramework
{

namespace
{

// The asset root is a string and needs the lock; the log level and buffer count are atomics, so
// calls on several threads can use them without it. A root without a value means not bound, which
// differs from a bound empty string.
struct LibraryState
{
    std::mutex lock;
    std::optional<std::string> assetRoot;
    std::atomic<int32_t> logLevel{0};
    std::atomic<int64_t> outstanding{0};
};

void ResetLibrary(LibraryState& s)
{
    std::lock_guard guard(s.lock);
    s.assetRoot.reset();
    s.logLevel = 0;
    s.outstanding = 0;
}

LibraryState& State()
{
    return ClassStatic<LibraryState>(&ResetLibrary);
}

std::optional<std::string> AssetRoot()
{
    LibraryState& state = State();
    std::lock_guard guard(state.lock);
    // Returns a copy, so path work runs outside the lock and is not disturbed by a release on
    // another thread.
    return state.assetRoot;
}

int32_t HandOut(std::span<const uint8_t> bytes, uint8_t** out, int32_t* outLen)
{
    // The length goes out as a signed 32-bit number, so a larger result is refused before anything
    // is allocated.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        return NativeLibrary::TooLarge;
    }
    // An empty result still gets a one-byte buffer with length 0, and must be freed like any
    // other.
    auto* buffer = new uint8_t[bytes.empty() ? 1 : bytes.size()];
    if (!bytes.empty())
    {
        std::memcpy(buffer, bytes.data(), bytes.size());
    }
    State().outstanding.fetch_add(1);
    *out = buffer;
    *outLen = static_cast<int32_t>(bytes.size());
    return 0;
}

// The packaged name joined to the package folder, or the error code.
int32_t AssetPath(const char* name, std::string& path)
{
    // `path` is written only on success; both failures leave it as it was.
    const std::optional<std::string> root = AssetRoot();
    if (!root)
    {
        return NativeLibrary::NoAssetManager;
    }
    std::optional<std::string> confined = PathConfinement::Confine(*root, name);
    if (!confined)
    {
        return NativeLibrary::OutsidePackage;
    }
    path = std::move(*confined);
    return 0;
}

// Answers the byte count or a negative code. An empty file therefore answers 0, which is a
// success.
int32_t ReadPath(const std::string& path, uint8_t** out, int32_t* outLen)
{
    std::optional<std::vector<uint8_t>> bytes;
    try
    {
        bytes = FileUtility::ReadAllBytes(path);
    }
    catch (const std::exception&)
    {
        // The exception alone does not tell an oversized file from another failure, so the size is
        // looked up afterwards. The error_code form keeps this lookup from throwing inside the
        // handler.
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        return !error && size > FileUtility::MaxReadBytes() ? NativeLibrary::TooLarge
                                                            : NativeLibrary::ReadFailed;
    }
    if (!bytes)
    {
        return NativeLibrary::NoSuchFile;
    }
    const int32_t code = HandOut(*bytes, out, outLen);
    return code < 0 ? code : *outLen;
}

int32_t Md5Path(const std::string& path, uint8_t** out, int32_t* outLen)
{
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    const int32_t read = ReadPath(path, &bytes, &size);
    if (read < 0)
    {
        return read;
    }
    const int32_t code = NativeLibrary::md5Buffer(bytes, size, out, outLen);
    // The file's bytes are freed whether or not hashing worked, so the digest is the only buffer
    // left for the caller. Success is 0 here, not a byte count as in ReadPath.
    NativeLibrary::freeBuffer(bytes, size);
    return code;
}

bool ValidOut(uint8_t** out, int32_t* outLen)
{
    return out != nullptr && outLen != nullptr;
}

// A null pointer is accepted with size 0, because an empty span may carry one.
bool ValidIn(const uint8_t* buffer, int32_t size)
{
    return size >= 0 && (buffer != nullptr || size == 0);
}

} // namespace

void NativeLibrary::initialise(const std::string& assetRoot)
{
    LibraryState& state = State();
    std::lock_guard guard(state.lock);
    state.assetRoot = assetRoot;
}

void NativeLibrary::setLogLevel(int32_t level)
{
    State().logLevel = level;
}

int32_t NativeLibrary::LogLevel()
{
    return State().logLevel;
}

void NativeLibrary::release()
{
    // Only the root is dropped; the log level and buffer count stay. Asset reads then answer
    // NoAssetManager until initialise runs again.
    LibraryState& state = State();
    std::lock_guard guard(state.lock);
    state.assetRoot.reset();
}

int32_t NativeLibrary::readFile(const char* pFileName, uint8_t** ppBuffer, int32_t* pBufferSize)
{
    if (pFileName == nullptr || !ValidOut(ppBuffer, pBufferSize))
    {
        return BadArgument;
    }
    return ReadPath(pFileName, ppBuffer, pBufferSize);
}

int32_t NativeLibrary::readAsset(const char* pFileName, uint8_t** ppBuffer, int32_t* pBufferSize)
{
    if (pFileName == nullptr || !ValidOut(ppBuffer, pBufferSize))
    {
        return BadArgument;
    }
    std::string path;
    const int32_t code = AssetPath(pFileName, path);
    return code < 0 ? code : ReadPath(path, ppBuffer, pBufferSize);
}

int32_t NativeLibrary::isExistingFile(const char* fileName)
{
    if (fileName == nullptr)
    {
        return 0;
    }
    std::error_code error;
    // A folder answers 0, and so does a path that cannot be examined, since the error_code form
    // does not throw.
    return std::filesystem::is_regular_file(fileName, error) ? 1 : 0;
}

int32_t NativeLibrary::isExistingAsset(const char* fileName)
{
    if (fileName == nullptr)
    {
        return 0;
    }
    std::string path;
    // An unbound root and a name outside the package both look like a missing file here; readAsset
    // tells them apart by code.
    if (AssetPath(fileName, path) < 0)
    {
        return 0;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? 1 : 0;
}

int32_t NativeLibrary::decryptByAES(const uint8_t* pBuffer, int32_t bufferSize, const char* pKey,
                                    const char* pIvKey, uint8_t** ppOut, int32_t* pOutLen)
{
    if (!ValidIn(pBuffer, bufferSize) || pKey == nullptr || pIvKey == nullptr || !ValidOut(ppOut, pOutLen))
    {
        return BadArgument;
    }
    try
    {
        const std::vector<uint8_t> plain = CryptoUtility::AESDecryptData(
            std::span<const uint8_t>(pBuffer, static_cast<size_t>(bufferSize)), pKey, pIvKey);
        return HandOut(plain, ppOut, pOutLen);
    }
    catch (const std::exception&)
    {
        // Any exception from the decryption or the buffer allocation ends up as this one code; an
        // oversized result still answers TooLarge from HandOut.
        return DecryptFailed;
    }
}

int32_t NativeLibrary::uncompressBuffer(const uint8_t* pBuffer, int32_t bufferSize, uint8_t** ppOutBuffer,
                                        int32_t* pOutLen)
{
    if (!ValidIn(pBuffer, bufferSize) || !ValidOut(ppOutBuffer, pOutLen))
    {
        return BadArgument;
    }
    try
    {
        const std::vector<uint8_t> plain =
            GZipUtility::DeCompression(std::span<const uint8_t>(pBuffer, static_cast<size_t>(bufferSize)));
        return HandOut(plain, ppOutBuffer, pOutLen);
    }
    catch (const std::exception&)
    {
        return UncompressFailed;
    }
}

int32_t NativeLibrary::md5Buffer(const uint8_t* pBuffer, int32_t bufferSize, uint8_t** ppOutBuffer,
                                 int32_t* pOutLen)
{
    if (!ValidIn(pBuffer, bufferSize) || !ValidOut(ppOutBuffer, pOutLen))
    {
        return BadArgument;
    }
    const std::string digest = CryptoUtility::LowerHex(
        CryptoUtility::Md5(std::span<const uint8_t>(pBuffer, static_cast<size_t>(bufferSize))));
    // The digits go out without a terminating zero, so the caller must use the length, 32, and not
    // treat the buffer as a C string.
    return HandOut(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(digest.data()), digest.size()),
                   ppOutBuffer, pOutLen);
}

int32_t NativeLibrary::md5File(const char* pPath, uint8_t** ppOutBuffer, int32_t* pOutLen)
{
    if (pPath == nullptr || !ValidOut(ppOutBuffer, pOutLen))
    {
        return BadArgument;
    }
    return Md5Path(pPath, ppOutBuffer, pOutLen);
}

int32_t NativeLibrary::md5Asset(const char* pPath, uint8_t** ppOutBuffer, int32_t* pOutLen)
{
    if (pPath == nullptr || !ValidOut(ppOutBuffer, pOutLen))
    {
        return BadArgument;
    }
    std::string path;
    const int32_t code = AssetPath(pPath, path);
    return code < 0 ? code : Md5Path(path, ppOutBuffer, pOutLen);
}

int32_t NativeLibrary::extractFileTo(const char* source, const char* destination)
{
    if (source == nullptr || destination == nullptr)
    {
        return BadArgument;
    }
    try
    {
        // The helper answers with text, and exactly one space counts as success; anything else
        // becomes ExtractFailed.
        return GZipUtility::DeCompressionFileOrDir(source, destination) == " " ? 0 : ExtractFailed;
    }
    catch (const std::exception&)
    {
        return ExtractFailed;
    }
}

int32_t NativeLibrary::extractAssetTo(const char* source, const char* destination)
{
    if (source == nullptr || destination == nullptr)
    {
        return BadArgument;
    }
    std::string path;
    // Only the source is resolved against the asset root; the destination is used as given.
    const int32_t code = AssetPath(source, path);
    return code < 0 ? code : extractFileTo(path.c_str(), destination);
}

void* NativeLibrary::MemCpy(void* destination, const void* source, uint32_t num)
{
    if (num != 0 && destination != nullptr && source != nullptr)
    {
        // memmove allows the two ranges to overlap. A null pointer or a zero count copies nothing,
        // and the destination is returned either way.
        std::memmove(destination, source, num);
    }
    return destination;
}

const char* NativeLibrary::GetErrorMsg(int32_t errorCode)
{
    switch (errorCode)
    {
    case NoSuchFile:
        return "no such file";
    case ReadFailed:
        return "file cannot be read";
    case TooLarge:
        return "file too large";
    case DecryptFailed:
        return "decrypt failed";
    case UncompressFailed:
        return "uncompress failed";
    case BadArgument:
        return "bad argument";
    case NoAssetManager:
        return "asset manager not set";
    case OutsidePackage:
        return "path outside the package";
    case ExtractFailed:
        return "extract failed";
    default:
        // Reads answer byte counts, so any non-negative value is a success: 1024 gives "success",
        // while -42 gives "unknown error".
        return errorCode >= 0 ? "success" : "unknown error";
    }
}

int32_t NativeLibrary::doNothing()
{
    return 0;
}

void NativeLibrary::freeBuffer(void* ptr, int32_t)
{
    if (ptr != nullptr)
    {
        // The cast must match the uint8_t array HandOut allocated, because delete[] needs the
        // original type. The size argument is not used, and null leaves the count unchanged.
        delete[] static_cast<uint8_t*>(ptr);
        State().outstanding.fetch_sub(1);
    }
}

int64_t NativeLibrary::OutstandingBuffers()
{
    return State().outstanding;
}

} // namespace CorvaFramework
