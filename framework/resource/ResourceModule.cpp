/*
 * Turns load requests by key into bundle operations and delivers each result to the callbacks
 * queued for that key. Load and LoadLevelAsync pass through AddProcess into m_LoadTasks; a routine
 * then runs OnLoadStep once a frame, which picks finished tasks, calls Deliver and ends with
 * HandBack. Instantiate and Destory keep the other half of the books: which source asset came from
 * which bundle, and which instances of it are out. Both halves meet in m_UnLoadTasks, where keys
 * wait until HandBack finds them unused and asks for the unload.
 */
#include "framework/resource/ResourceModule.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/resource/BundleModule.h"

namespace CorvaFramework
{

using Platform::Engine::AssetKind;

ResourceModule* Modules::Resource()
{
    return Modules::CallCondition<ResourceModule>(ModuleType::ResourceModule);
}

void ResourceLoadProcess::Reset()
{
    Key = 0;
    Priority = false;
    Operation.reset();
}

ResourceModule::ResourceModule()
{
    m_LoadTasks.reserve(50);
    m_TempLoadTasks.reserve(50);
}

ResourceModule::~ResourceModule() = default;

int ResourceModule::LoadBudget() const
{
    return ProfilerModule::Instance().BundleBCRefValue();
}

BundleModule* ResourceModule::Bundles() const
{
    // A module given through SetBundleModule goes before the global one.
    return m_Bundles != nullptr ? m_Bundles : Modules::Bundle();
}

void ResourceModule::SetBundleModule(BundleModule* bundles)
{
    m_Bundles = bundles;
    HookBundles();
}

void ResourceModule::HookBundles()
{
    if (BundleModule* bundles = Bundles())
    {
        // The query captures this module, so it must not outlive it; OnRelease takes it back.
        bundles->SetBundleUseQuery([this](int32_t key) { return IsBundleUse(key); });
    }
}

bool ResourceModule::OnInitialization()
{
    EnableMono();
    HookBundles();
    return true;
}

void ResourceModule::OnRelease()
{
    if (BundleModule* bundles = Bundles())
    {
        bundles->SetBundleUseQuery(nullptr);
    }
    m_LoadEnumerator = false;
}

void ResourceModule::Load(int32_t key, OnResourceLoad callback, CacheType cacheType, std::any dataParm,
                          bool immediate)
{
    if (!callback)
    {
        CDebug::LogWarning("资源加载没有回调");
    }
    // Every caller of a pending key, with a callback or not, waits on the one load.
    auto waiting = m_LoadTaskCallBack.find(key);
    // A joining call's cacheType and immediate are not used: a key first asked for with immediate
    // false stays under the frame budget even if a later caller passes true.
    if (waiting != m_LoadTaskCallBack.end())
    {
        waiting->second.emplace_back(std::move(callback), std::move(dataParm));
        return;
    }
    BundleModule* bundles = Bundles();
    std::shared_ptr<BundleAssetBaseOperation> operation =
        bundles != nullptr ? bundles->LoadAsync(key, cacheType, "", immediate) : nullptr;
    if (!operation)
    {
        CDebug::LogError("Request to load {0} failure!", key);
        if (callback)
        {
            // The failure is reported before Load returns, so a caller must be ready for its
            // callback at that point.
            callback(key, Asset::None(std::move(dataParm)));
        }
        return;
    }
    AddProcess(key, std::move(operation), immediate, std::move(callback), std::move(dataParm));
}

void ResourceModule::LoadLevelAsync(int32_t key, const std::string& levelName, OnResourceLoad callback,
                                    CacheType cacheType, std::any dataParm)
{
    auto waiting = m_LoadTaskCallBack.find(key);
    // Without a callback there is nothing to queue, so the request goes on to an operation of its
    // own even while the key is pending.
    if (callback && waiting != m_LoadTaskCallBack.end())
    {
        waiting->second.emplace_back(std::move(callback), std::move(dataParm));
        return;
    }
    BundleModule* bundles = Bundles();
    std::shared_ptr<BundleOperation> operation =
        bundles != nullptr ? bundles->LoadLevelAsync(key, levelName, cacheType) : nullptr;
    if (!operation)
    {
        CDebug::LogError("Request to load {0}:{1} failure!", key, levelName);
        return;
    }
    AddProcess(key, std::move(operation), false, std::move(callback), std::move(dataParm));
}

void ResourceModule::AddProcess(int32_t key, std::shared_ptr<BundleOperation> operation, bool priority,
                                OnResourceLoad callback, std::any dataParm)
{
    std::shared_ptr<ResourceLoadProcess> process = m_Pool.Create();
    process->Key = key;
    process->Operation = std::move(operation);
    process->Priority = priority;
    m_LoadTasks.push_back(std::move(process));
    // A level request without a callback while the key is pending keeps the first queue.
    m_LoadTaskCallBack[key].emplace_back(std::move(callback), std::move(dataParm));
    // Without a behaviour the task stays queued, and the next AddProcess tries again to start the
    // routine. The flag is set before the start, so a callback that loads more during a first step
    // cannot start a second routine.
    if (!m_LoadEnumerator && Behaviour() != nullptr)
    {
        m_LoadEnumerator = true;
        Behaviour()->StartRoutine([this] { return LoadRoutine(); });
    }
}

Platform::Routine ResourceModule::LoadRoutine()
{
    while (true)
    {
        OnLoadStep();
        co_await Platform::NextFrame{};
    }
}

void ResourceModule::OnLoadStep()
{
    if (!m_LoadTasks.empty())
    {
        const int budget = std::min(static_cast<int>(m_LoadTasks.size()), LoadBudget());
        m_TempLoadTasks.clear();
        // Done level loads and immediate requests are delivered in the frame they finish, beyond the budget.
        for (std::size_t i = m_LoadTasks.size(); i-- > 0;)
        {
            // Walking from the end lets entries be erased without shifting those still to be
            // visited. The reference into the list is copied to the delivery list before the erase
            // ends it.
            const auto& process = m_LoadTasks[i];
            const bool level = dynamic_cast<BundleLevelLoadOperation*>(process->Operation.get()) != nullptr;
            if ((level || process->Priority) && process->Operation->IsDone())
            {
                m_TempLoadTasks.push_back(process);
                m_LoadTasks.erase(m_LoadTasks.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // The bound counts the tasks already picked: with 2 of them and a budget of 3 it is 5, so
        // up to 3 ordinary tasks join. A negative budget is raised to 0, as the cast to an
        // unsigned type would make it huge.
        const std::size_t bound = m_TempLoadTasks.size() + static_cast<std::size_t>(std::max(budget, 0));
        for (std::size_t i = m_LoadTasks.size(); i-- > 0;)
        {
            if (m_LoadTasks[i]->Operation->IsDone())
            {
                // The walk is from the newest task, and inserting at the front restores request
                // order. With A, B and C done and a budget of 2, C and then B are picked, B is
                // delivered before C, and A waits for a later frame. Ordinary tasks also come
                // ahead of the level and immediate ones picked above.
                m_TempLoadTasks.insert(m_TempLoadTasks.begin(), m_LoadTasks[i]);
                m_LoadTasks.erase(m_LoadTasks.begin() + static_cast<std::ptrdiff_t>(i));
            }
            if (m_TempLoadTasks.size() >= bound)
            {
                break;
            }
        }
        // Callbacks may request more loads here; these go into m_LoadTasks, so the list being
        // walked does not change.
        for (const auto& process : m_TempLoadTasks)
        {
            Deliver(*process);
        }
        for (auto& process : m_TempLoadTasks)
        {
            m_Pool.Delete(std::move(process));
        }
        // The moves above left null pointers behind. HandBack reads each entry of this list
        // through AnyProcessRefers, so it must be empty by then.
        m_TempLoadTasks.clear();
    }
    // Runs even when no load is pending, because Destory queues keys too.
    HandBack();
}

void ResourceModule::Deliver(ResourceLoadProcess& process)
{
    const int32_t key = process.Key;
    auto found = m_LoadTaskCallBack.find(key);
    if (found != m_LoadTaskCallBack.end())
    {
        // Taken out first: a callback that asks for the key again starts a load of its own.
        std::deque<Waiter> waiters = std::move(found->second);
        m_LoadTaskCallBack.erase(found);
        m_TempAssetResult.clear();
        if (auto* assets = dynamic_cast<BundleAssetBaseOperation*>(process.Operation.get()))
        {
            const EngineAsset object = assets->Get();
            std::vector<EngineAsset> objects = assets->GetObjects();
            for (auto& [callback, dataParm] : waiters)
            {
                // Each waiter gets a result of its own with its own dataParm, while the loaded
                // object is shared between them.
                std::shared_ptr<Asset> asset =
                    Asset::Create(key, object, objects, std::move(dataParm), false);
                m_TempAssetResult.push_back(asset);
                try
                {
                    if (callback)
                    {
                        callback(key, *asset);
                    }
                }
                catch (const std::exception& error)
                {
                    CDebug::LogError("load error {0} {1} ={2}", key, error.what(),
                                     CDebug::CurrentStackTrace());
                    continue;
                }
                // A callback that called Instantiate has put the key in m_useBundle, which keeps
                // the bundle. Otherwise the key is queued for HandBack, and the search keeps it to
                // one entry when several waiters share the load.
                if (m_useBundle.count(key) == 0 &&
                    std::find(m_UnLoadTasks.begin(), m_UnLoadTasks.end(), key) == m_UnLoadTasks.end())
                {
                    m_UnLoadTasks.push_back(key);
                }
            }
        }
        else
        {
            for (auto& [callback, dataParm] : waiters)
            {
                std::shared_ptr<Asset> asset =
                    Asset::Create(key, nullptr, std::nullopt, std::move(dataParm), true);
                m_TempAssetResult.push_back(asset);
                // A throwing level callback would end the routine and with it every later delivery.
                try
                {
                    if (callback)
                    {
                        callback(key, *asset);
                    }
                }
                catch (const std::exception& error)
                {
                    CDebug::LogError("load error {0} {1} ={2}", key, error.what(),
                                     CDebug::CurrentStackTrace());
                }
            }
        }
        // Results are given back after the last waiter has run, so a callback should copy what it
        // needs and not hold on to the Asset reference.
        for (auto& asset : m_TempAssetResult)
        {
            Asset::Release(std::move(asset));
        }
        m_TempAssetResult.clear();
    }
    // The key stays set until now, so IsBundleUse reports the bundle as used while its callbacks
    // run; clearing it lets HandBack consider the bundle in this same step.
    process.Reset();
}

void ResourceModule::HandBack()
{
    // The list is taken out first, so keys queued during an unload wait for the next step and do
    // not disturb this walk.
    const std::vector<int32_t> keys = std::move(m_UnLoadTasks);
    m_UnLoadTasks.clear();
    for (int32_t key : keys)
    {
        m_useBundle.erase(key);
        // A key may be wanted again since it was queued: a new load, a load that depends on it, or
        // a source still booked to it keeps the bundle.
        if (!AnyProcessRefers(key) && !AnySourceMapsTo(key))
        {
            InternalDestoryBundle(key);
        }
    }
}

// A load also holds the bundles it depends on. If the process loads 7 and 7 depends on 3 and 4,
// then 3, 4 and 7 all match.
bool ResourceModule::MatchesProcess(const ResourceLoadProcess& process, int32_t key) const
{
    if (process.Key == key)
    {
        return true;
    }
    BundleModule* bundles = Bundles();
    const std::vector<int32_t>* dependencies =
        bundles != nullptr ? bundles->FindRuntimeDependencies(process.Key) : nullptr;
    return dependencies != nullptr &&
           std::find(dependencies->begin(), dependencies->end(), key) != dependencies->end();
}

bool ResourceModule::AnyProcessRefers(int32_t key) const
{
    auto refers = [&](const std::shared_ptr<ResourceLoadProcess>& process)
    { return MatchesProcess(*process, key); };
    // Both lists count, since tasks picked for delivery have already left m_LoadTasks.
    return std::any_of(m_TempLoadTasks.begin(), m_TempLoadTasks.end(), refers) ||
           std::any_of(m_LoadTasks.begin(), m_LoadTasks.end(), refers);
}

bool ResourceModule::AnySourceMapsTo(int32_t bundleKey) const
{
    return std::any_of(m_BundleAssetInstantiateID.begin(), m_BundleAssetInstantiateID.end(),
                       [&](const auto& entry) { return entry.second == bundleKey; });
}

bool ResourceModule::IsBundleUse(int32_t key) const
{
    return AnyProcessRefers(key) || m_useBundle.count(key) != 0;
}

// Kinds listed here are shared and not cloned: Instantiate returns the source itself, so the
// source id is also the instance id, and Destory does not mark them unloaded.
bool ResourceModule::IsReferenceType(const EngineAsset& object)
{
    if (!object)
    {
        return false;
    }
    switch (object->Kind())
    {
    case AssetKind::Texture:
    case AssetKind::Sprite:
    case AssetKind::Font:
    case AssetKind::Audio:
    case AssetKind::Shader:
        return true;
    default:
        return false;
    }
}

EngineAsset ResourceModule::Instantiate(const EngineAsset& object, int32_t assetKey)
{
    if (!object)
    {
        return nullptr;
    }
    const int source = object->GetInstanceID();
    // The first call for a source fixes its bundle key; a different assetKey in a later call is
    // ignored while the source stays booked.
    if (m_BundleAssetInstantiateID.count(source) == 0)
    {
        m_BundleAssetInstantiateID[source] = assetKey;
        m_useBundle.insert(assetKey);
    }
    EngineAsset result = IsReferenceType(object) ? object : object->Clone();
    const int copy = result->GetInstanceID();
    // A texture with id 5 instantiated twice gives the list {5, 5} and one booking with count 2. A
    // cloned asset with id 5 whose copy has id 9 gives the list {9} under 5, and a booking from 9
    // back to 5.
    m_AssetsObjRef[source].push_back(copy);
    CopyBooking& booking = m_CopySource[copy];
    booking.source = source;
    ++booking.count;
    return result;
}

void ResourceModule::Unbook(int copyId)
{
    auto booking = m_CopySource.find(copyId);
    // The booking goes with its last instance: a shared texture with count 2 needs two calls.
    if (booking != m_CopySource.end() && --booking->second.count <= 0)
    {
        m_CopySource.erase(booking);
    }
}

void ResourceModule::DropSource(int sourceId)
{
    auto entry = m_BundleAssetInstantiateID.find(sourceId);
    if (entry == m_BundleAssetInstantiateID.end())
    {
        return;
    }
    const int32_t bundleKey = entry->second;
    m_BundleAssetInstantiateID.erase(entry);
    // The bundle is queued when its last source goes. With sources 5 and 6 both from bundle 40,
    // dropping 5 queues nothing and dropping 6 queues 40. The unload itself is left to HandBack.
    if (!AnySourceMapsTo(bundleKey))
    {
        m_UnLoadTasks.push_back(bundleKey);
    }
}

void ResourceModule::Destory(EngineAsset& object)
{
    if (!object)
    {
        return;
    }
    const int id = object->GetInstanceID();
    if (m_BundleAssetInstantiateID.count(id) != 0)
    {
        std::vector<int>& instances = m_AssetsObjRef[id];
        // A shared source was booked as its own instance.
        auto own = std::find(instances.begin(), instances.end(), id);
        if (own != instances.end())
        {
            instances.erase(own);
            Unbook(id);
        }
        // Other instances are still out, so the source stays booked and the caller's handle is
        // left set. For the list {5, 5} the first call ends here with {5}, and the second empties
        // it and drops the source.
        if (!instances.empty())
        {
            return;
        }
        m_AssetsObjRef.erase(id);
        DropSource(id);
        object.reset();
        return;
    }
    // A copy is booked in one source's list only.
    const auto booking = m_CopySource.find(id);
    const auto list =
        booking != m_CopySource.end() ? m_AssetsObjRef.find(booking->second.source) : m_AssetsObjRef.end();
    if (list != m_AssetsObjRef.end())
    {
        // Looking from the latest finds it sooner: the latest made are the likeliest to go first.
        auto found = std::find(list->second.rbegin(), list->second.rend(), id);
        if (found != list->second.rend())
        {
            // The base of a reverse iterator lies one past its element, hence the extra step. In
            // {7, 8, 9} with 8 found, base() points at 9 and next(found).base() at 8.
            list->second.erase(std::next(found).base());
            Unbook(id);
            if (!IsReferenceType(object))
            {
                object->MarkUnloaded();
            }
            object.reset();
            // The last copy takes its source's booking with it, which may in turn queue the
            // bundle.
            if (list->second.empty())
            {
                const int source = list->first;
                DropSource(source);
                m_AssetsObjRef.erase(source);
            }
            return;
        }
    }
    // Unknown: a stray copy goes, an asset that belongs to a bundle stays with it.
    if (object->IsCopy())
    {
        object->MarkUnloaded();
    }
    object.reset();
}

bool ResourceModule::DestoryBundle(int32_t key)
{
    BundleModule* bundles = Bundles();
    // An explicit request is accepted for manually cached bundles alone; HandBack goes straight to
    // InternalDestoryBundle and skips this test. Neither path checks here whether the bundle is in
    // use.
    if (bundles == nullptr || bundles->CachePolicy().GetCacheType(key) != CacheType::Manual)
    {
        return false;
    }
    return InternalDestoryBundle(key);
}

bool ResourceModule::InternalDestoryBundle(int32_t key)
{
    BundleModule* bundles = Bundles();
    return bundles != nullptr && bundles->UnloadBundle(key);
}

std::size_t ResourceModule::InstanceCount(int sourceInstanceId) const
{
    auto found = m_AssetsObjRef.find(sourceInstanceId);
    // A shared source counts once per Instantiate call, so the list {5, 5} gives 2; an unknown id
    // gives 0.
    return found != m_AssetsObjRef.end() ? found->second.size() : 0;
}

} // namespace CorvaFramework
