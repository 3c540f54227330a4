/*
 * Puts the native runtime behind two interfaces: the runtime service that AppServices holds and
 * the file reader that FileIOUtilityNative holds. Plain reads copy the library's bytes into a
 * vector, while the UnSafe reads pass on the library's own buffer together with the means to free
 * it. The asset reads first test that the file exists.
 */
#include "framework/app/NativeServices.h"

#include <memory>

#include "framework/app/GameApp.h"
#include "framework/fileio/FileIOUtilityNative.h"
#include "framework/kernel/AppServices.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "platform/engine/Application.h"

namespace CorvaFramework
{

namespace
{

class NativeRuntimeService final : public INativeRuntime
{
public:
    bool Exists(const std::string& path) override { return NativeRuntime::Exists(path); }
    void Init() override
    {
        // The folders are set before Init, so the runtime already has them when it starts.
        NativeRuntime::SetFolders(Platform::Engine::Application::StreamingAssetsPath(),
                                  Platform::Engine::Application::PersistentDataPath());
        NativeRuntime::Init(GameApp::IsDebugMode());
    }
    void Release() override { NativeRuntime::Release(); }
};

// The result owns its bytes and stays valid after the library's array is gone.
std::vector<uint8_t> Copy(const NativeByteArray& data)
{
    return std::vector<uint8_t>(data.Bytes().begin(), data.Bytes().end());
}

// A plain function, so that its address can be stored in NativeBufferRelease.
void FreeLibraryBuffer(uint8_t* bytes, int32_t size)
{
    NativeRuntime::Free(bytes, size);
}

// The library's buffer itself goes to the receiver (no copy: what the unsafe reads are for); it goes
// back to the library when the receiver drops it.
NativeBuffer Hand(bool ok, uint8_t* buffer, int32_t size)
{
    NativeBuffer out;
    if (!ok || buffer == nullptr)
    {
        // A failed read may still have left a buffer, so it is given back here; the receiver gets
        // an empty NativeBuffer. For a missing file this is Free(nullptr, 0), as the callers start
        // with null and 0.
        NativeRuntime::Free(buffer, size);
        return out;
    }
    // The size travels with the release function because Free needs it as well as the pointer.
    out.bytes = NativeBytes(buffer, NativeBufferRelease{&FreeLibraryBuffer, size});
    out.size = size;
    return out;
}

class FileIOOnNativeRuntime final : public FileIOUtilityNative
{
public:
    bool Exists(const std::string& path) override { return NativeRuntime::Exists(path); }
    std::optional<std::vector<uint8_t>> ReadAsset(const std::string& assetFile) override
    {
        NativeRuntime::ByteArray data;
        // The tests run left to right: a missing file is logged and never reaches the library, and
        // a read that succeeds without giving an array still counts as failed. The dereference
        // below relies on that last test.
        if (!Readable(assetFile) || !NativeRuntime::ReadAsset(assetFile, data) || !data)
        {
            return std::nullopt;
        }
        return Copy(*data);
    }
    std::optional<std::vector<uint8_t>> ReadDecryptAsset(const std::string& assetFile,
                                                         const std::string& pKey,
                                                         const std::string& pIvKey) override
    {
        NativeRuntime::ByteArray data;
        if (!Readable(assetFile) || !NativeRuntime::ReadDecryptAsset(assetFile, data, pKey, pIvKey) || !data)
        {
            return std::nullopt;
        }
        return Copy(*data);
    }
    NativeBuffer ReadAssetUnSafe(const std::string& assetFile) override
    {
        uint8_t* buffer = nullptr;
        int32_t size = 0;
        // When the file is missing the read is skipped, and buffer and size keep their initial
        // values for Hand.
        const bool ok = Readable(assetFile) && NativeRuntime::ReadAssetUnSafe(assetFile, buffer, size);
        return Hand(ok, buffer, size);
    }
    NativeBuffer ReadDecryptAssetUnSafe(const std::string& assetFile, const std::string& pKey,
                                        const std::string& pIvKey) override
    {
        uint8_t* buffer = nullptr;
        int32_t size = 0;
        const bool ok = Readable(assetFile) &&
                        NativeRuntime::ReadDecryptAssetUnSafe(assetFile, pKey, pIvKey, buffer, size);
        return Hand(ok, buffer, size);
    }
    std::optional<std::vector<uint8_t>> AESDecryptData(std::span<const uint8_t> data, const std::string& pKey,
                                                       const std::string& pIvKey) override
    {
        // Works on bytes already in memory, so there is no file to test for.
        return NativeRuntime::AESDecryptData(data, pKey, pIvKey);
    }

private:
    // The file services report a missing file as a failed read.
    static bool Readable(const std::string& assetFile)
    {
        if (NativeRuntime::Exists(assetFile))
        {
            return true;
        }
        CDebug::LogError("read file {0} error {1}", assetFile, "no such file");
        return false;
    }
};

} // namespace

void InstallNativeServices()
{
    // The cast makes Install receive a pointer to the interface instead of the concrete class.
    AppServices::Install(std::static_pointer_cast<INativeRuntime>(std::make_shared<NativeRuntimeService>()));
    FileIOUtilityNative::Install(std::make_shared<FileIOOnNativeRuntime>());
}

} // namespace CorvaFramework
