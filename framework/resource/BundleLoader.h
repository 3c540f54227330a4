#pragma once
// Loads one bundle file: reads the enciphered file (deciphered by the file reader) or downloads it into
// memory (checked against the manifest's length and digest, written through a temporary file and a
// rename, deciphered on arrival), then has the engine create the bundle from the plain bytes. Owned and
// driven by the bundle module on the main thread; the file reader answers on the main thread, and the
// download engine's callbacks only queue work for it. A loader is pooled: callbacks of an earlier use carry
// an old generation and are dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/resource/BundleObject.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

class BundleLoader : public std::enable_shared_from_this<BundleLoader>
{
public:
    // Pool object contract.
    void Initialization() { Reset(); }
    void Reset();
    void Release() { Dispose(); }
    void Dispose();

    // Prepares a pooled loader. An empty `refusal` means the path is usable; otherwise the loader ends
    // with that error as soon as it starts.
    void Create(std::shared_ptr<const BundleInfo> data, std::string path, bool persistent, CacheType cacheType,
                std::string refusal = {});

    void Start();
    void OnUpdateFile();
    void Update() { OnUpdateFile(); }
    void AddRef() { ++m_Ref; }

    float progress() const noexcept { return m_Progress; }
    const std::string& error() const noexcept { return m_Error; }
    const std::string& url() const noexcept { return m_Path; }
    bool isDone() const noexcept { return m_IsDone; }
    bool IsStart() const noexcept { return m_IsStart; }
    bool IsEnd() const noexcept { return m_IsEnd; }
    bool IsPersistent() const noexcept { return m_IsPersistent; }
    int Ref() const noexcept { return m_Ref; }
    const std::shared_ptr<const BundleInfo>& Data() const noexcept { return m_Data; }
    CacheType BundleCacheType() const noexcept { return m_CacheType; }
    EngineBundle assetBundle() const { return m_Request ? m_Bundle : nullptr; }

    // The size the table gives for this platform's file, 0 when it gives none.
    int64_t ExpectedSize() const;
    // The digest the table gives for this platform's file.
    std::string ExpectedMd5() const;

private:
    class DownloadHandler;

    void OnLoadDataCall(const std::string& path, const std::optional<std::vector<uint8_t>>& bytes,
                        const std::string& error);
    void StartDownload();
    // `refusal` is why the bytes do not match the manifest row (empty when they do).
    void OnDownloadArrived(const std::string& fileName, std::optional<std::vector<uint8_t>> packed,
                           const std::string& refusal);
    void OnDownloadFailed(const std::string& fileName);
    void Deliver(std::optional<std::vector<uint8_t>> bytes, std::string error);

    std::shared_ptr<Platform::Engine::AssetBundle::CreateRequest> m_Request;
    std::string m_Path;
    std::shared_ptr<const BundleInfo> m_Data;
    bool m_IsDone = false;
    EngineBundle m_Bundle;
    std::string m_Error;
    std::string m_Refusal;
    float m_Progress = 0.0f;
    bool m_IsStart = false;
    bool m_IsEnd = false;
    int m_Ref = 0;
    bool m_IsPersistent = false;
    bool m_IsWaitUnPack = false;
    bool m_IsReadFileDone = false;
    std::optional<std::vector<uint8_t>> m_ReadFileDatas;
    bool m_IsUnPackEnd = false;
    CacheType m_CacheType = CacheType::Normal;
    uint64_t m_Generation = 0;
};

} // namespace CorvaFramework
