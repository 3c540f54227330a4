/*
 * Carries a bundle key from the load request to its release. A load call puts one loader for a new
 * key into the grouped or the immediate queue, notes the key's direct dependencies and adds an
 * operation that waits for the result. Frame routines then call OnLoadOneGroupBundle, which
 * starts, updates and finishes loaders and afterwards updates the operations. A finished loader
 * leaves either a bundle object in m_Bundles or a text in m_BundlesErrors, and TryGetBundle looks
 * at the error first. Unloading gives back references on the key and on the dependencies noted at
 * load time, while a repeating timer sweeps the cache.
 */
#include "framework/resource/BundleModule.h"

#include <algorithm>
#include <cctype>

#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/loading/LoadingServices.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/kernel/TimerModule.h"
#include "framework/log/CDebug.h"
#include "framework/resource/BundleUnPackThreadHandle.h"
#include "framework/resource/BundleUtility.h"
#include "framework/resource/AssetVariants.h"
#include "framework/text/TextCase.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Application.h"

namespace CorvaFramework
{

namespace
{

// The timer is added and deleted by this text, so OnStart and OnStop must share it; the integer
// key 1 gives "1".
const std::string CleanupTimerKey = std::to_string(BundleModule::BUNDLEMANAGER_CLEANUP_CACHED_CALL_KEY);

// Null when the table has no row for the key, which callers have to check before they read the
// row.
std::shared_ptr<const BundleInfo> FindRow(int32_t key)
{
    return BundleInfoDataPool::Instance().Get(key);
}

std::string Lower(const std::string& text)
{
    return TextCase::ToLower(text);
}

} // namespace

// The names follow the enumerators letter for letter; a value outside the enum falls past the
// switch and gives "Unknown".
const char* ToString(Bundle_Operation_Result result) noexcept
{
    switch (result)
    {
    case Bundle_Operation_Result::DependencyNotFound: return "DependencyNotFound";
    case Bundle_Operation_Result::NotFound: return "NotFound";
    case Bundle_Operation_Result::None: return "None";
    case Bundle_Operation_Result::Sucessed: return "Sucessed";
    case Bundle_Operation_Result::Failed: return "Failed";
    case Bundle_Operation_Result::DependencyFailed: return "DependencyFailed";
    }
    return "Unknown";
}

BundleModule* Modules::Bundle()
{
    return Modules::CallCondition<BundleModule>(ModuleType::BundleModule);
}

BundleModule::BundleModule() = default;

BundleModule::~BundleModule() = default;

int BundleModule::BundleBudget() const
{
    // Read again for each loader about to start, so a changed value counts from the next start on
    // and does not stop loaders already running.
    return ProfilerModule::Instance().BundleBCRefValue();
}

bool BundleModule::OnInitialization()
{
    EnableMono();
    // GetRealPath falls back to this folder, so it has to be set before the first load.
    m_BundlePath = PathUtility::FixedPathSeparatorsForPlatform(FrameworkConfig::Instance().GetFullPath(PathType::Resource));
    return true;
}

Platform::Routine BundleModule::OnStart()
{
    // The flag is read once here: switching the clear-dep model off after the start does not load
    // the tables through this path.
    if (!m_IsClearDep)
    {
        // Without the clear-dep model the tables must be there before any load.
        LoadingServices::Current().LoadConfig(&BundleInfoDataPool::Instance());
        LoadingServices::Current().LoadConfig(&BundleDependenciesDataPool::Instance());
    }
    // The result is dropped; the call is made for its effect alone, ahead of the first frame wait.
    BundleUnPackThreadHandle::Instance();
    co_await Platform::NextFrame{};
    if (TimerModule* timer = Modules::Timer())
    {
        // The interval is 10 * 1000 = 10000 per repeat. The callback holds a bare pointer to the
        // module, which is why OnStop has to delete the timer.
        timer->AddTimer(
            CleanupTimerKey, [this](const std::string&) { CleanupCachedBundle(BUNDLEMANAGER_CLEANUP_CACHED_CALL_KEY); },
            CLEANUP_CACHED_ASSET_INTERVAL * 1000, TimerEventType::Repeat);
    }
}

void BundleModule::OnStop()
{
    if (TimerModule* timer = Modules::Timer())
    {
        timer->DelTimer(CleanupTimerKey);
    }
}

// Puts back only the running-loader count and the sweep's elapsed time; bundles, queues and
// recorded errors stay as they are.
void BundleModule::OnReset()
{
    m_HandleBundleCount = 0;
    m_CurrentEnterCleanTime = 0;
}

void BundleModule::OnRelease()
{
    // Asks first, so that releasing the module does not reach for an instance that is not there.
    if (BundleUnPackThreadHandle::Exists())
    {
        BundleUnPackThreadHandle::Instance().Exit();
    }
}

std::shared_ptr<BundleAssetBaseOperation> BundleModule::LoadAsync(int32_t key, CacheType cacheType,
                                                                  const std::string& assetName, bool immediate)
{
    auto row = FindRow(key);
    if (!row)
    {
        CDebug::Log("Illegal resource loading request : {0}", key);
        return nullptr;
    }
    LoadBundle(row->Key, cacheType, false, immediate);
    auto operation = std::make_shared<BundleAssetLoadOperation>(*this, row, assetName,
                                                                AssetVariants::GetAssetTypeByPath(row->AssetPath));
    m_InProgressOperations.push_back(operation);
    // Needed even when the bundle was already loaded: the queues may then be empty, and only a
    // running routine updates the new operation.
    CheckUpdate();
    return operation;
}

// Unlike LoadAsync, a key without a table row still yields an operation; LoadBundleInternal
// records the error under that key, where TryGetBundle reports it as Failed.
std::shared_ptr<BundleOperation> BundleModule::LoadLevelAsync(int32_t key, const std::string& levelName,
                                                              CacheType cacheType)
{
    LoadBundle(key, cacheType, false, true);
    auto operation = std::make_shared<BundleLevelLoadOperation>(*this, key, levelName);
    m_InProgressOperations.push_back(operation);
    CheckUpdateImmediately();
    return operation;
}

std::shared_ptr<BundleLoadManifestOperation>
BundleModule::LoadManifestAsync(std::shared_ptr<const BundleInfo> row, CacheType cacheType, bool immediate)
{
    if (!row)
    {
        return nullptr;
    }
    // Must be set before LoadBundle, because LoadBundleInternal takes the row from here, not from
    // the table, when the manifest flag is on.
    m_ManifestData = row;
    LoadBundle(row->Key, cacheType, true, immediate);
    auto operation = std::make_shared<BundleLoadManifestOperation>(
        *this, row, std::string(ManifestName), AssetVariants::GetAssetTypeByPath(row->AssetPath));
    m_InProgressOperations.push_back(operation);
    if (immediate)
    {
        CheckUpdateImmediately();
    }
    else
    {
        CheckUpdate();
    }
    return operation;
}

// LoadBundleInternal returns false only when it made a new loader. Dependencies are therefore
// queued, and their references taken, once per new load and not again for a key that is loaded or
// loading. A manifest load has no dependencies to queue.
void BundleModule::LoadBundle(int32_t key, CacheType cacheType, bool manifest, bool immediate)
{
    if (!LoadBundleInternal(key, manifest, cacheType, immediate) && !manifest)
    {
        LoadDependencies(key, CacheType::Depend);
    }
}

void BundleModule::GetRealPath(const BundleInfo& row, std::string& path, bool& persistent, std::string& refusal) const
{
    persistent = false;
    std::string why;
    const auto relative = PathConfinement::RelativeName(row.Path, &why);
    if (!relative)
    {
        // An empty path together with the refusal goes to the loader, which ends with that error
        // once started, so a refused row fails through the same route as other load errors. The
        // quoted path is cut to 200 characters.
        path.clear();
        refusal = "refused bundle path " + row.Path.substr(0, 200) + ": " + why;
        return;
    }
    // File names are looked up in lower case: a relative name of UI/Main becomes ui/main, followed
    // by a dot and the variant.
    const std::string name = Lower(*relative + "." + std::string(AssetVariants::Variant));
    // The lookup's resource folder carries the platform folder, as the packaged one does.
    std::string found;
    const auto where = ContentFileLookup::GetRealPath(name, found, PathType::Resource);
    if (where == ContentFileLookup::DirectoryType::PersistentDir ||
        where == ContentFileLookup::DirectoryType::PersistentExtraDir)
    {
        path = found;
        persistent = true;
        return;
    }
    // Reached when the lookup names neither persistent folder. Whether the packaged file exists is
    // not checked here, and `persistent` stays false.
    path = PathUtility::Combine(m_BundlePath, name, false);
}

// Returns true when there is nothing new to load: the bundle is there, a loader for it is queued,
// or the key has no row. Only a dependency request adds a reference to an existing bundle or
// loader; other requests just share it.
bool BundleModule::LoadBundleInternal(int32_t key, bool manifest, CacheType cacheType, bool immediate)
{
    const auto loaded = m_Bundles.find(key);
    if (loaded != m_Bundles.end())
    {
        if (cacheType == CacheType::Depend)
        {
            loaded->second->AddRef();
        }
        // The time is refreshed under the type the bundle was cached with, which may differ from
        // the type asked for now.
        m_BundleCachePolicy.UpdateCacheTime(loaded->second->BundleCacheType(), key);
        return true;
    }
    // A key loading in either queue joins that loader: one loader and one bundle object per key.
    for (auto* queue : {&m_BundleLoadsImmediately, &m_BundleLoads})
    {
        // A joined loader stays in its queue: an immediate request for a key already in the
        // grouped queue does not move it.
        const auto loading = queue->find(key);
        if (loading != queue->end())
        {
            if (cacheType == CacheType::Depend)
            {
                loading->second->AddRef();
            }
            return true;
        }
    }
    auto row = manifest ? m_ManifestData : FindRow(key);
    if (!row)
    {
        RecordError(key, "Illegal resource loading request : " + std::to_string(key));
        return true;
    }
    std::string path;
    bool persistent = false;
    std::string refusal;
    GetRealPath(*row, path, persistent, refusal);
    auto loader = m_LoaderPool.Create();
    loader->Create(row, path, persistent, cacheType, refusal);
    // A new attempt: an earlier failure no longer stands for the key. Kept for the run, the old error would
    // hide the bundle this loader makes from every lookup, so it could neither be used nor released.
    m_BundlesErrors.erase(key);
    if (immediate)
    {
        m_BundleLoadsImmediately[key] = std::move(loader);
        CheckUpdateImmediately();
    }
    else
    {
        m_BundleLoads[key] = std::move(loader);
        CheckUpdate();
    }
    return false;
}

// Only the direct list is followed, since LoadBundleInternal does not come back here. The list is
// copied into m_Dependencies so that lookups and unloading work on what this load requested.
// Dependencies go to the grouped queue even when the bundle itself is immediate.
void BundleModule::LoadDependencies(int32_t key, CacheType cacheType)
{
    const std::vector<int32_t>* dependencies = FindDependencies(key);
    if (dependencies == nullptr || dependencies->empty())
    {
        return;
    }
    m_Dependencies[key] = *dependencies;
    for (int32_t dependency : *dependencies)
    {
        LoadBundleInternal(dependency, false, cacheType, false);
    }
}

void BundleModule::CheckUpdate()
{
    StartRoutineOnce(false);
}

void BundleModule::CheckUpdateImmediately()
{
    StartRoutineOnce(true);
}

void BundleModule::StartRoutineOnce(bool immediate)
{
    const auto& queue = immediate ? m_BundleLoadsImmediately : m_BundleLoads;
    bool& running = immediate ? m_UpdateInRunningImmediately : m_UpdateInRunning;
    // A waiting operation is reason enough to start, even with an empty queue. Without a behaviour
    // the running flag stays false, so a later call can try again.
    if ((queue.empty() && m_InProgressOperations.empty()) || running || Behaviour() == nullptr)
    {
        return;
    }
    // Once started, each routine runs every frame for the life of the module.
    running = true;
    Behaviour()->StartRoutine([this, immediate] { return UpdateRoutine(immediate); });
}

Platform::Routine BundleModule::UpdateRoutine(bool immediate)
{
    while (true)
    {
        // Waiting first keeps loader work out of the call that asked for the load, so the caller
        // can add its operation before the first pass.
        co_await Platform::NextFrame{};
        OnLoadOneGroupBundle(immediate);
    }
}

void BundleModule::RecordError(int32_t key, std::string error)
{
    // The first error for a key stays: if "a" is recorded and then "b" arrives, "a" remains until
    // a new loader for the key clears it.
    m_BundlesErrors.try_emplace(key, std::move(error));
}

void BundleModule::FinishLoader(int32_t key, BundleLoader& loader)
{
    if (!loader.error().empty())
    {
        RecordError(key, FormatLogText("Failed downloading bundle {0} from {1}: {2}", key, loader.url(), loader.error()));
        CDebug::LogError(m_BundlesErrors[key]);
    }
    else if (EngineBundle bundle = loader.assetBundle())
    {
        auto object = std::make_shared<BundleObject>(*this, bundle, loader.Data(), loader.BundleCacheType());
        // References gathered while the bundle was loading move to the object: a loader with Ref()
        // 3 leads to three AddRef calls. Without this, the later releases by dependents would not
        // balance.
        for (int i = 0; i < loader.Ref(); ++i)
        {
            object->AddRef();
        }
        m_Bundles[key] = object;
        const auto& row = *loader.Data();
        // The cache counts the size from the platform's own table column, and the sweeps add up
        // what they cleared.
        const int64_t size = FrameworkConfig::PlatformName() == "iOS" ? row.IosBytesLength : row.BytesLength;
        m_BundleCachePolicy.AddCache(loader.BundleCacheType(), key, size);
    }
    else
    {
        RecordError(key, FormatLogText("{0} is not a valid asset bundle.", key));
    }
    // The caller is still walking the queue, so the key is only noted here and the entry is erased
    // after the loop.
    m_TempKeyIterators.push_back(key);
    --m_HandleBundleCount;
}

void BundleModule::OnLoadOneGroupBundle(bool immediate)
{
    // With no immediate loaders left, the immediate routine works on the grouped queue instead.
    // The choice is made once per pass, so the finished keys are erased from the same queue that
    // was walked.
    auto& queue = immediate && !m_BundleLoadsImmediately.empty() ? m_BundleLoadsImmediately : m_BundleLoads;
    for (auto& [key, loader] : queue)
    {
        if (!loader->IsStart())
        {
            // The count covers both queues. With a budget of 5 and five loaders running, a sixth
            // waits, while started loaders further on are still updated. One that finishes earlier
            // in this walk frees its place for a later key.
            if (m_HandleBundleCount < BundleBudget())
            {
                loader->Start();
                ++m_HandleBundleCount;
            }
            if (!loader->IsStart())
            {
                continue;
            }
        }
        if (!loader->IsEnd())
        {
            loader->OnUpdateFile();
            if (!loader->IsStart())
            {
                continue;
            }
        }
        if (loader->error().empty() && !loader->isDone())
        {
            continue;
        }
        FinishLoader(key, *loader);
    }
    for (int32_t key : m_TempKeyIterators)
    {
        const auto found = queue.find(key);
        if (found != queue.end())
        {
            // The loader is moved out to the pool before the map entry is erased; the other order
            // would leave `found` invalid.
            m_LoaderPool.Delete(std::move(found->second));
            queue.erase(found);
        }
    }
    m_TempKeyIterators.clear();
    // Operations may finish or add others while they update; walk by index.
    for (std::size_t i = 0; i < m_InProgressOperations.size();)
    {
        // The copied pointer keeps the operation alive while it updates, even if the vector grows
        // or the entry is erased below.
        auto operation = m_InProgressOperations[i];
        // True means still in progress. On false the entry is erased and the index stays: with A,
        // B, C and A finished at 0, B slides to 0 and is updated next. Since loaders were handled
        // first, a bundle finished in this pass is already visible here.
        if (operation->Update())
        {
            ++i;
            continue;
        }
        m_InProgressOperations.erase(m_InProgressOperations.begin() + static_cast<std::ptrdiff_t>(i));
        const auto* manifest = dynamic_cast<const BundleLoadManifestOperation*>(operation.get());
        if (manifest != nullptr && manifest->Name() == ManifestName)
        {
            m_AssetBundleManifest = manifest->Get();
        }
    }
}

// `bundle` is filled as soon as the key's own bundle exists, even if the result then reports a
// dependency problem, so callers must look at the result as well. NotFound leaves `error`
// untouched.
Bundle_Operation_Result BundleModule::TryGetBundle(int32_t key, std::string& error,
                                                   std::shared_ptr<BundleObject>& bundle) const
{
    bundle.reset();
    if (const std::string* recorded = BundleError(key))
    {
        error = *recorded;
        return Bundle_Operation_Result::Failed;
    }
    const auto found = m_Bundles.find(key);
    if (found == m_Bundles.end())
    {
        return Bundle_Operation_Result::NotFound;
    }
    bundle = found->second;
    const std::vector<int32_t>* dependencies = FindRuntimeDependencies(key);
    if (dependencies == nullptr)
    {
        return Bundle_Operation_Result::Sucessed;
    }
    error.clear();
    for (int32_t dependency : *dependencies)
    {
        if (const std::string* failed = BundleError(dependency))
        {
            // Failed dependencies are collected, so texts "x" and "y" give "x | y | ". A
            // dependency that is neither loaded nor failed replaces that text and ends the check
            // at once.
            error += *failed + " | ";
        }
        else if (!m_Bundles.contains(dependency))
        {
            error = std::to_string(dependency) + "不存在";
            return Bundle_Operation_Result::DependencyNotFound;
        }
    }
    return error.empty() ? Bundle_Operation_Result::Sucessed : Bundle_Operation_Result::DependencyFailed;
}

bool BundleModule::IsDependenciesDone(int32_t key) const
{
    const std::vector<int32_t>* dependencies = FindRuntimeDependencies(key);
    if (dependencies == nullptr)
    {
        return true;
    }
    // A failed dependency counts as done, otherwise whoever waits on this would never get to see
    // the failure.
    return std::all_of(dependencies->begin(), dependencies->end(),
                       [&](int32_t dependency) { return BundleError(dependency) || m_Bundles.contains(dependency); });
}

const std::vector<int32_t>* BundleModule::FindDependencies(int32_t key) const
{
    // The pool hands out shared rows; the row lives as long as the table is loaded.
    auto row = BundleDependenciesDataPool::Instance().Get(key);
    return row ? &row->Dependencies : nullptr;
}

// The list noted by LoadDependencies, not the table's. Null means no dependencies were noted for
// the key, which callers treat as nothing to wait for.
const std::vector<int32_t>* BundleModule::FindRuntimeDependencies(int32_t key) const
{
    const auto found = m_Dependencies.find(key);
    return found == m_Dependencies.end() ? nullptr : &found->second;
}

// True for the key itself or a direct dependency of `linkKey` in the table; links through further
// bundles are not followed.
bool BundleModule::Test_IsBundleLinkInfo(int32_t key, int32_t linkKey) const
{
    if (key == linkKey)
    {
        return true;
    }
    const std::vector<int32_t>* dependencies = FindDependencies(linkKey);
    return dependencies != nullptr && std::find(dependencies->begin(), dependencies->end(), key) != dependencies->end();
}

const std::string* BundleModule::BundleError(int32_t key) const
{
    const auto found = m_BundlesErrors.find(key);
    return found == m_BundlesErrors.end() ? nullptr : &found->second;
}

bool BundleModule::UnloadBundle(int32_t key)
{
    const bool removed = UnloadBundleInternal(key);
    UnloadDependencies(key, removed);
    return removed;
}

bool BundleModule::UnloadBundleInternal(int32_t key)
{
    std::string error;
    std::shared_ptr<BundleObject> bundle;
    // The result is ignored on purpose: a bundle with failed or absent dependencies must still be
    // releasable, and only the object matters here.
    TryGetBundle(key, error, bundle);
    if (!bundle)
    {
        return false;
    }
    bundle->Release();
    // At zero the bundle leaves the map, and the local pointer keeps the object alive until
    // return. A count going from 2 to 1 returns false, and so does a negative one, which is
    // logged.
    if (bundle->RefCount() == 0)
    {
        m_Bundles.erase(key);
        return true;
    }
    if (bundle->RefCount() < 0)
    {
        Log(Platform::Engine::LogType::Error, "{0} :  is an error bundle deletion operation!", key);
    }
    return false;
}

void BundleModule::UnloadDependencies(int32_t key, bool clear)
{
    const auto found = m_Dependencies.find(key);
    if (found == m_Dependencies.end())
    {
        return;
    }
    // A copy, so the loop does not depend on the map entry while bundles are being released.
    const std::vector<int32_t> dependencies = found->second;
    // In these two models the dependencies are held by the bundle as a whole: they are released
    // once, when it is removed, matching the single round of references taken by its load.
    if (m_IsClearDep || m_IsStrictModel)
    {
        if (!clear)
        {
            return;
        }
        for (int32_t dependency : dependencies)
        {
            UnloadBundleInternal(dependency);
        }
        m_Dependencies.erase(key);
        return;
    }
    // In the remaining model every unload call releases each dependency once, whether or not the
    // bundle went; the noted list is dropped only when it did.
    for (int32_t dependency : dependencies)
    {
        UnloadBundleInternal(dependency);
    }
    if (clear)
    {
        m_Dependencies.erase(key);
    }
}

void BundleModule::CleanupCachedBundle(int)
{
    m_CalcuClearCashSize += m_BundleCachePolicy.ClearCache(CacheType::None, 0.0f);
    m_CalcuClearCashSize += m_BundleCachePolicy.ClearCache(CacheType::Normal, CLEANUP_NOR_CACHED_TIME);
    m_CalcuClearCashSize += m_BundleCachePolicy.ClearCache(CacheType::Long, CLEANUP_LONG_CACHED_TIME);
    // In the clear-dep model dependencies are left out of the sweep, as they go through
    // UnloadDependencies together with the bundle that needs them.
    if (!m_IsClearDep)
    {
        m_CalcuClearCashSize += m_BundleCachePolicy.ClearCache(CacheType::Depend, CLEANUP_NOR_CACHED_TIME);
    }
    m_CurrentEnterCleanTime += CLEANUP_CACHED_ASSET_INTERVAL;
    // Each pass adds 10, so the 200th pass reaches 2000, exceeds 1999 and resets both counters; a
    // cleared total of 10485760 does so earlier.
    if (m_CalcuClearCashSize >= CLEANUP_SIZE || m_CurrentEnterCleanTime > m_CheckEnterCleanTime)
    {
        m_CalcuClearCashSize = 0;
        m_CurrentEnterCleanTime = 0;
    }
}

void BundleModule::CleanupCachedBundle()
{
    m_CalcuClearCashSize += m_BundleCachePolicy.ClearCache(CacheType::None, 0.0f);
    m_CalcuClearCashSize += m_BundleCachePolicy.ClearCache(CacheType::Normal, 0.0f);
    m_CalcuClearCashSize += m_BundleCachePolicy.ClearCache(CacheType::Long, 0.0f);
    if (!m_IsClearDep)
    {
        m_CalcuClearCashSize += m_BundleCachePolicy.ClearCache(CacheType::Depend, 0.0f);
    }
    // Without a behaviour the engine's unload is skipped, but the sweep above has run and the
    // counters still restart.
    if (Behaviour() != nullptr)
    {
        Behaviour()->StartRoutine([this] { return OnExcuteUnloadUnusedAssets(); });
    }
    m_CalcuClearCashSize = 0;
    m_CurrentEnterCleanTime = 0;
}

Platform::Routine BundleModule::OnExcuteUnloadUnusedAssets()
{
    // The strict model only lets a frame pass and leaves the engine's unused assets alone.
    if (m_IsStrictModel)
    {
        co_await Platform::NextFrame{};
        co_return;
    }
    co_await Platform::Engine::Application::UnloadUnusedAssets();
}

} // namespace CorvaFramework
