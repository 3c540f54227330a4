#pragma once
// Turns a bundle key (a row of the bundle table) into a loaded engine bundle: finds its file (persistent
// or packaged folder, downloading it when missing), queues the bundles it depends on beside it, keeps one
// reference-counted bundle object per key, records load errors, drives the operations waiting for bundles
// and releases bundles through reference counts and a timed cache sweep. Main thread; two frame routines
// on the module's behaviour work the grouped and the immediate queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/kernel/Module.h"
#include "framework/log/CDebug.h"
#include "framework/resource/BundleCachePolicy.h"
#include "framework/resource/BundleLoader.h"
#include "framework/resource/BundleObject.h"
#include "framework/resource/BundleOperation.h"
#include "framework/resource/BundleResult.h"
#include "platform/engine/EngineLog.h"

namespace CorvaFramework
{

class BundleModule : public Module
{
public:
    static constexpr ModuleAttribute Attribute{ModuleType::BundleModule};
    static constexpr bool IsEncryptionModel = true;
    static constexpr int CLEANUP_CACHED_ASSET_INTERVAL = 10;
    static constexpr float CLEANUP_NOR_CACHED_TIME = 11.0f;
    static constexpr float CLEANUP_LONG_CACHED_TIME = 60.0f;
    static constexpr int BUNDLEMANAGER_CLEANUP_CACHED_CALL_KEY = 1;
    static constexpr uint64_t CLEANUP_SIZE = 10485760;
    static constexpr int m_CheckEnterCleanTime = 1999;
    static constexpr std::string_view ManifestName = "AssetBundleManifest";

    BundleModule();
    ~BundleModule() override;

    ModuleType Type() const override { return ModuleType::BundleModule; }

    bool IsStrictModel() const noexcept { return m_IsStrictModel; }
    void SetIsStrictModel(bool value) noexcept { m_IsStrictModel = value; }
    bool IsClearDep() const noexcept { return m_IsClearDep; }
    void SetIsClearDep(bool value) noexcept { m_IsClearDep = value; }
    BundleCachePolicy& CachePolicy() noexcept { return m_BundleCachePolicy; }
    const std::map<int32_t, std::shared_ptr<BundleLoader>>& BundleLoads() const noexcept { return m_BundleLoads; }
    // The manifest, set here or taken from the result of a manifest operation once it ends (none when
    // that load failed).
    void SetManifestObject(EngineAsset manifest) { m_AssetBundleManifest = std::move(manifest); }
    const EngineAsset& ManifestObject() const noexcept { return m_AssetBundleManifest; }

    // Only the error level reaches the log; every other level is dropped.
    template <class... A>
    static void Log(Platform::Engine::LogType level, std::string_view format, const A&... args)
    {
        if (level != Platform::Engine::LogType::Error)
        {
            return;
        }
        if constexpr (sizeof...(A) == 0)
        {
            CDebug::LogError(format);
        }
        else
        {
            CDebug::LogError(format, args...);
        }
    }

    // Null for a key without a table row.
    std::shared_ptr<BundleAssetBaseOperation> LoadAsync(int32_t key, CacheType cacheType, const std::string& assetName,
                                                        bool immediate);
    std::shared_ptr<BundleOperation> LoadLevelAsync(int32_t key, const std::string& levelName, CacheType cacheType);
    void LoadBundle(int32_t key, CacheType cacheType, bool manifest, bool immediate);
    // Loads the manifest bundle that `row` describes (the bundle table has no row for it) and the asset
    // named ManifestName out of it; the module takes that asset as its manifest once the operation ends.
    std::shared_ptr<BundleLoadManifestOperation> LoadManifestAsync(std::shared_ptr<const BundleInfo> row,
                                                                   CacheType cacheType, bool immediate);

    Bundle_Operation_Result TryGetBundle(int32_t key, std::string& error, std::shared_ptr<BundleObject>& bundle) const;
    bool IsDependenciesDone(int32_t key) const;
    const std::vector<int32_t>* FindDependencies(int32_t key) const;
    const std::vector<int32_t>* FindRuntimeDependencies(int32_t key) const;
    bool Test_IsBundleLinkInfo(int32_t key, int32_t linkKey) const;
    // The error recorded for a key, or none.
    const std::string* BundleError(int32_t key) const;

    bool UnloadBundle(int32_t key);
    bool UnloadBundleInternal(int32_t key);
    void UnloadDependencies(int32_t key, bool clear);
    // The full sweep (idle time 0), then the engine's unload of assets nothing references.
    void CleanupCachedBundle();
    // The timed sweep.
    void CleanupCachedBundle(int timerKey);

    // Whether the resource layer still uses a key's bundle; none: nothing is in use.
    void SetBundleUseQuery(std::function<bool(int32_t key)> query) { m_IsBundleUse = std::move(query); }
    bool IsBundleUse(int32_t key) const { return m_IsBundleUse && m_IsBundleUse(key); }

    // Loaders started and not yet finished.
    int HandleBundleCount() const noexcept { return m_HandleBundleCount; }
    std::size_t BundleCount() const noexcept { return m_Bundles.size(); }
    // The frame routines' group step, also for tests that drive it.
    void OnLoadOneGroupBundle(bool immediate);

    // The loaders that may run at once, across both queues (the profiler's bundle budget).
    virtual int BundleBudget() const;

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnStop() override;
    void OnReset() override;
    void OnRelease() override;

private:
    bool LoadBundleInternal(int32_t key, bool manifest, CacheType cacheType, bool immediate);
    void LoadDependencies(int32_t key, CacheType cacheType);
    // The file path, whether it counts as persistent, and an error text when the table's path is refused.
    void GetRealPath(const BundleInfo& row, std::string& path, bool& persistent, std::string& refusal) const;
    void CheckUpdate();
    void CheckUpdateImmediately();
    void StartRoutineOnce(bool immediate);
    Platform::Routine UpdateRoutine(bool immediate);
    Platform::Routine OnExcuteUnloadUnusedAssets();
    void FinishLoader(int32_t key, BundleLoader& loader);
    void RecordError(int32_t key, std::string error);

    bool m_IsClearDep = true;
    bool m_IsStrictModel = false;
    std::string m_BundlePath;
    // The row a manifest load uses; it has no place in the bundle table.
    std::shared_ptr<const BundleInfo> m_ManifestData;
    EngineAsset m_AssetBundleManifest;
    bool m_UpdateInRunning = false;
    bool m_UpdateInRunningImmediately = false;
    PoolObject<BundleLoader> m_LoaderPool{60};
    std::map<int32_t, std::shared_ptr<BundleObject>> m_Bundles;
    std::map<int32_t, std::shared_ptr<BundleLoader>> m_BundleLoads;
    std::map<int32_t, std::shared_ptr<BundleLoader>> m_BundleLoadsImmediately;
    std::vector<int32_t> m_TempKeyIterators;
    std::map<int32_t, std::string> m_BundlesErrors;
    std::vector<std::shared_ptr<BundleOperation>> m_InProgressOperations;
    std::map<int32_t, std::vector<int32_t>> m_Dependencies;
    BundleCachePolicy m_BundleCachePolicy{*this};
    int m_HandleBundleCount = 0;
    uint64_t m_CalcuClearCashSize = 0;
    int m_CurrentEnterCleanTime = 0;
    std::function<bool(int32_t)> m_IsBundleUse;
};

} // namespace CorvaFramework
