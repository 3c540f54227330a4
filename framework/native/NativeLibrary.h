#pragma once
// Our own build of the native support library "dozavaze": the C-style entry points the native runtime
// binds. Buffers it hands out come from its allocator and go back through freeBuffer. Packaged files
// live in a folder on this platform (the asset root bound by initialise); every packaged name is
// confined to it. Reads are capped by FileUtility::MaxReadBytes, inflation by GZipUtility's stream
// cap. The read, decrypt, digest and free entry points may be called from several threads at once.

#include <cstdint>
#include <string>

namespace CorvaFramework
{

class NativeLibrary
{
public:
    // Error codes; GetErrorMsg gives their texts.
    static constexpr int32_t NoSuchFile = -1;
    static constexpr int32_t ReadFailed = -2;
    static constexpr int32_t TooLarge = -3;
    static constexpr int32_t DecryptFailed = -4;
    static constexpr int32_t UncompressFailed = -5;
    static constexpr int32_t BadArgument = -6;
    static constexpr int32_t NoAssetManager = -7;
    static constexpr int32_t OutsidePackage = -8;
    static constexpr int32_t ExtractFailed = -9;

    // Binds the package folder the asset forms read from (the asset manager on a device).
    static void initialise(const std::string& assetRoot);
    static void setLogLevel(int32_t level);
    static int32_t LogLevel();
    static void release();

    static int32_t readFile(const char* pFileName, uint8_t** ppBuffer, int32_t* pBufferSize);
    static int32_t readAsset(const char* pFileName, uint8_t** ppBuffer, int32_t* pBufferSize);
    static int32_t isExistingFile(const char* fileName);
    static int32_t isExistingAsset(const char* fileName);

    // The key and IV are the MD5 digests of their texts (AES-128, CBC, PKCS#7).
    static int32_t decryptByAES(const uint8_t* pBuffer, int32_t bufferSize, const char* pKey,
                                const char* pIvKey, uint8_t** ppOut, int32_t* pOutLen);
    // The packed stream is a zlib stream.
    static int32_t uncompressBuffer(const uint8_t* pBuffer, int32_t bufferSize, uint8_t** ppOutBuffer,
                                    int32_t* pOutLen);
    // The digest as 32 lower-case hexadecimal digits.
    static int32_t md5Buffer(const uint8_t* pBuffer, int32_t bufferSize, uint8_t** ppOutBuffer,
                             int32_t* pOutLen);
    static int32_t md5File(const char* pPath, uint8_t** ppOutBuffer, int32_t* pOutLen);
    static int32_t md5Asset(const char* pPath, uint8_t** ppOutBuffer, int32_t* pOutLen);

    // The package format is a zip archive; entries are confined to the destination.
    static int32_t extractFileTo(const char* source, const char* destination);
    static int32_t extractAssetTo(const char* source, const char* destination);

    static void* MemCpy(void* destination, const void* source, uint32_t num);
    static const char* GetErrorMsg(int32_t errorCode);
    static int32_t doNothing();
    static void freeBuffer(void* ptr, int32_t size);

    // Buffers handed out and not yet freed (for leak tests).
    static int64_t OutstandingBuffers();
};

} // namespace CorvaFramework
