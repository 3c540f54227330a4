/*
 * Keeps animation clips for reuse, in one list per resource key, so that a clip given back can
 * serve the next request without a load. Create hands out an idle record with a live clip, or
 * starts a load whose callbacks wait in PoolState under an id until OnLoaded makes a record and
 * resumes it. Destroy suspends the record, which restores the clip and trims the list to its cap.
 * IsInvalid on a record means idle, and m_IdleCounts has to follow each change of it in a list.
 */
#include "framework/resource/AnimationClipPool.h"

#include <algorithm>
#include <map>

#include "framework/base/ClassState.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/Asset.h"
#include "framework/resource/CreationPools.h"
#include "framework/resource/ResourceModule.h"
#include "framework/resource/ResourceUtility.h"

namespace CorvaFramework
{

namespace
{
using Data = AnimationClipPool::AnimationClipData;
using Callback = AnimationClipPool::OnAnimationClipObject;

struct PoolState
{
    KeyedPools<Data> m_Pools;
    // The cap of each key's list, applied when a record is suspended; records in use may exceed
    // it.
    std::map<int32_t, int> m_PoolCounts;
    PendingCalls<Callback> m_Pending;
    std::map<uint64_t, std::any> m_TempCreatePar;
    // Idle records in each key's list, so that trimming stops once it has passed all of them instead of
    // walking the records in use too.
    std::map<int32_t, std::size_t> m_IdleCounts;
};

// Reset between test cases with the rest of the class-wide state.
PoolState& State()
{
    // Made once, so the reset is registered once. The reset assigns to the same object: references
    // from State() stay good, iterators into its maps do not.
    static PoolState* state = []
    {
        static PoolState s;
        ClassState::Register([] { s = PoolState(); });
        return &s;
    }();
    return *state;
}

template <class T> T Take(std::map<uint64_t, T>& map, uint64_t id)
{
    auto found = map.find(id);
    if (found == map.end())
    {
        return T{};
    }
    T value = std::move(found->second);
    map.erase(found);
    return value;
}

uint64_t IdOf(const std::any& dataParm)
{
    const auto* id = std::any_cast<uint64_t>(&dataParm);
    return id == nullptr ? 0 : *id;
}

// The excess counts records in use as well, but only idle ones can go. With a cap of 3, a list of
// 5 and one idle record, the excess is 2, one record is released and the loop ends as idle reaches
// 0. A key without a count has no cap, so its list is left alone. Walking backwards keeps the
// indices still to visit valid after an erase.
void CheckRedundancy(int32_t key)
{
    PoolState& state = State();
    auto pool = state.m_Pools.find(key);
    auto count = state.m_PoolCounts.find(key);
    if (pool == state.m_Pools.end() || count == state.m_PoolCounts.end())
    {
        return;
    }
    auto& list = pool->second;
    auto excess = static_cast<long>(list.size()) - count->second;
    std::size_t& idle = state.m_IdleCounts[key];
    for (std::size_t i = list.size(); i-- > 0 && excess > 0 && idle > 0;)
    {
        if (list[i]->IsInvalid)
        {
            auto record = list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            --idle;
            record->Release();
            --excess;
        }
    }
}

// Records in a pool's list change between idle and in use only here, so the idle counts follow them.
void MarkIdle(Data& record, bool idle)
{
    // Marking twice must not count twice: a record suspended straight after its load is idle
    // already.
    if (record.IsInvalid == idle)
    {
        return;
    }
    record.IsInvalid = idle;
    std::size_t& count = State().m_IdleCounts[record.ResKey];
    count = idle ? count + 1 : count - 1;
}

void OnLoaded(int32_t key, Asset& asset, bool withResume, bool withSuspend)
{
    PoolState& state = State();
    const uint64_t id = IdOf(asset.DataParm());
    EngineAsset instance = asset.IsInvalid() ? nullptr : asset.Instantiate();
    if (!instance)
    {
        CDebug::LogError("Model Object {0} load failed.", key);
        // The id's entries are removed before the callback runs, so a callback that calls Create
        // again meets no leftovers. It is told of the failure by a null clip.
        std::any parameter = Take(state.m_TempCreatePar, id);
        Callback resume = state.m_Pending.TakeResume(id);
        state.m_Pending.Cancel(id);
        if (resume)
        {
            resume(key, nullptr, parameter, id);
        }
        return;
    }
    auto record = std::make_shared<Data>();
    record->Reset();
    record->ResKey = key;
    record->Instance = std::move(instance);
    record->Clip = Platform::Engine::AnimationClip::FromAsset(*record->Instance);
    record->InstanceID = record->Clip->GetInstanceID();
    record->CollectInitial();
    record->DataID = id;
    // A pool released while the load ran is made again, so that the clip stays pooled.
    state.m_Pools[key].push_back(record);
    ++state.m_IdleCounts[key]; // idle until resumed
    Callback resume = state.m_Pending.TakeResume(id);
    // Either no callback was given or CancelCreate dropped it while the load ran. The clip still
    // joins the pool as idle; as the newest record it is the first that Suspend's trimming takes
    // if the list is over its cap.
    if (!withResume || !resume)
    {
        state.m_Pending.Cancel(id);
        state.m_TempCreatePar.erase(id);
        record->Suspend();
        return;
    }
    record->OnResume = std::move(resume);
    if (withSuspend)
    {
        record->OnSuspend = state.m_Pending.TakeSuspend(id);
    }
    record->Resume(Take(state.m_TempCreatePar, id));
}
} // namespace

void Data::Reset()
{
    IsInvalid = true;
    ResKey = 0;
    DataID = 0;
    InstanceID = 0;
    Clip.reset();
    Instance.reset();
    OnResume = nullptr;
    OnSuspend = nullptr;
    InitialName.clear();
    InitialEvents.clear();
    InitialFrameRate = 0;
    InitialLegacy = true;
    InitialLength = 0;
    InitialWrapMode = Platform::Engine::WrapMode::Once;
}

void Data::Resume(const std::any& callbackParameter)
{
    if (ClipAlive())
    {
        Clip->SetHideFlags(AnimationClipPool::UseFlags);
    }
    // In use before the callback runs, so that a callback giving the clip straight back finds its
    // record in Destroy.
    MarkIdle(*this, false);
    if (OnResume)
    {
        OnResume(ResKey, Clip, callbackParameter, DataID);
    }
}

// The order matters. The suspend callback sees the clip as its user left it; ResetInitial does
// nothing on an idle record, so it precedes MarkIdle; trimming needs the new idle count.
// CheckRedundancy may release this very record, so a caller holds its own shared_ptr and nothing
// may follow that call.
void Data::Suspend()
{
    if (OnSuspend)
    {
        OnSuspend(ResKey, Clip, std::any{}, DataID);
    }
    OnResume = nullptr;
    OnSuspend = nullptr;
    if (ClipAlive())
    {
        ResetInitial();
        Clip->SetHideFlags(AnimationClipPool::DirtyFlags);
    }
    MarkIdle(*this, true);
    CheckRedundancy(ResKey);
}

// Leaves the list and the idle count alone: CheckRedundancy and ReleasePool take the record out of
// both first.
void Data::Release()
{
    IsInvalid = true;
    OnResume = nullptr;
    OnSuspend = nullptr;
    if (Clip)
    {
        if (ResourceModule* resources = Modules::Resource(); resources != nullptr && Instance)
        {
            resources->Destory(Instance);
        }
        Clip->Destroy();
        Clip.reset();
    }
    Reset();
}

void Data::CollectInitial()
{
    // Read from the freshly loaded clip, before a user can change it; ResetInitial writes back
    // from these values.
    InitialName = Clip->name;
    if (!Clip->events.empty())
    {
        InitialEvents = Clip->events;
    }
    else
    {
        InitialEvents.clear();
    }
    InitialFrameRate = Clip->frameRate;
    InitialLegacy = Clip->legacy;
    InitialLength = Clip->length;
    InitialLocalBounds = Clip->localBounds;
    InitialWrapMode = Clip->wrapMode;
}

void Data::ResetInitial()
{
    if (IsInvalid || !ClipAlive())
    {
        return;
    }
    if (Clip->name != InitialName)
    {
        Clip->name = InitialName;
    }
    Clip->frameRate = InitialFrameRate;
    Clip->legacy = InitialLegacy;
    Clip->localBounds = InitialLocalBounds;
    Clip->wrapMode = InitialWrapMode;
}

// Key 0 gives id 0, which CancelCreate ignores. A reused record gives the id of the load that made
// it; otherwise the id is new.
uint64_t AnimationClipPool::Create(int32_t resKey, OnAnimationClipObject resumeCall, OnAnimationClipObject suspendCall,
                                   std::any callbackParameter, int poolCountByFirst, CacheType cacheByFirst,
                                   bool bImmediately)
{
    if (resKey == 0)
    {
        return 0;
    }
    PoolState& state = State();
    auto pool = state.m_Pools.find(resKey);
    if (pool != state.m_Pools.end())
    {
        for (const auto& record : pool->second)
        {
            // A dead clip is never handed out.
            if (!record->IsInvalid || !record->ClipAlive())
            {
                continue;
            }
            if (resumeCall)
            {
                record->OnResume = std::move(resumeCall);
            }
            if (suspendCall)
            {
                record->OnSuspend = std::move(suspendCall);
            }
            record->Resume(callbackParameter);
            return record->DataID;
        }
    }
    else
    {
        // The cap comes from the call that makes the pool: after a first 3, a later 10 changes
        // nothing while the pool exists.
        pool = state.m_Pools.emplace(resKey, std::vector<std::shared_ptr<Data>>{}).first;
        state.m_PoolCounts[resKey] = poolCountByFirst;
    }
    // Read before the moves below, after which the functions no longer tell whether they were
    // given.
    const bool withResume = static_cast<bool>(resumeCall);
    const bool withSuspend = static_cast<bool>(suspendCall);
    const uint64_t id = state.m_Pending.Add(std::move(resumeCall), std::move(suspendCall));
    if (callbackParameter.has_value())
    {
        state.m_TempCreatePar[id] = std::move(callbackParameter);
    }
    ResourceModule* resources = Modules::Resource();
    // Without a load there is no OnLoaded to remove the entries just stored, so they are cancelled
    // here.
    if (resources == nullptr)
    {
        CDebug::LogError("Model Object {0} load failed.", resKey);
        CancelCreate(id);
        return id;
    }
    resources->Load(
        resKey,
        [withResume, withSuspend](int32_t key, Asset& asset) { OnLoaded(key, asset, withResume, withSuspend); },
        cacheByFirst, std::any{id}, bImmediately);
    return id;
}

void AnimationClipPool::CancelCreate(uint64_t id)
{
    if (id == 0)
    {
        return;
    }
    PoolState& state = State();
    // Only the callbacks and the parameter go. The load runs on, and a clip it yields is pooled
    // idle.
    state.m_Pending.Cancel(id);
    state.m_TempCreatePar.erase(id);
}

void AnimationClipPool::Destroy(int32_t resKey, const AnimationClipRef& go)
{
    if (resKey == 0 || !go || !go->IsAlive())
    {
        return;
    }
    auto pool = State().m_Pools.find(resKey);
    if (pool != State().m_Pools.end())
    {
        auto& list = pool->second;
        for (std::size_t i = list.size(); i-- > 0;)
        {
            if (!list[i]->IsInvalid && list[i]->InstanceID == go->GetInstanceID())
            {
                // This copy keeps the record alive should Suspend trim it off the list.
                auto record = list[i];
                record->Suspend();
                return;
            }
        }
    }
    // No record in use holds this clip, so it is destroyed instead of pooled.
    go->Destroy();
}

// Frees idle records only. While one is in use, the pool and its cap stay, so that Destroy can
// still take that clip back.
void AnimationClipPool::ReleasePool(int32_t resKey)
{
    PoolState& state = State();
    auto pool = state.m_Pools.find(resKey);
    if (pool == state.m_Pools.end())
    {
        return;
    }
    auto& list = pool->second;
    for (std::size_t i = list.size(); i-- > 0;)
    {
        if (list[i]->IsInvalid)
        {
            auto record = list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            --state.m_IdleCounts[resKey];
            record->Release();
        }
    }
    if (list.empty())
    {
        state.m_Pools.erase(pool);
        state.m_PoolCounts.erase(resKey);
    }
}

bool AnimationClipPool::Has(int32_t resKey)
{
    auto pool = State().m_Pools.find(resKey);
    if (resKey == 0 || pool == State().m_Pools.end())
    {
        return false;
    }
    // Idle records do not count: a pool with nothing but clips ready for reuse gives false.
    return std::any_of(pool->second.begin(), pool->second.end(), [](const auto& record) { return !record->IsInvalid; });
}

bool AnimationClipPool::Has(int32_t resKey, int instanceId)
{
    auto pool = State().m_Pools.find(resKey);
    if (resKey == 0 || instanceId == 0 || pool == State().m_Pools.end())
    {
        return false;
    }
    return std::any_of(pool->second.begin(), pool->second.end(), [&](const auto& record) {
        return !record->IsInvalid && record->InstanceID == instanceId;
    });
}

void AnimationClipPool::Clear()
{
    PoolState& state = State();
    // A load still running then finds no callback in OnLoaded, and its clip is pooled idle.
    state.m_Pending.Clear();
    ClearPools(state.m_Pools, state.m_PoolCounts, "仍有动画象池占用：{0}",
               [](const Data& record) { return record.IsInvalid; });
    // Every idle record went; those in use stay.
    state.m_IdleCounts.clear();
}

std::size_t AnimationClipPool::PoolSize(int32_t resKey)
{
    auto pool = State().m_Pools.find(resKey);
    return pool == State().m_Pools.end() ? 0 : pool->second.size();
}

std::size_t AnimationClipPool::PendingCount()
{
    return State().m_Pending.ResumeCount();
}

} // namespace CorvaFramework
