#include "framework/model/ModelPool.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "framework/base/ClassState.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/ModelPoolObjectBind.h"
#include "framework/model/ModelTemplate.h"
#include "framework/resource/Asset.h"
#include "framework/resource/CreationPools.h"
#include "framework/resource/ResourceModule.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

using Platform::Engine::SceneObject;

namespace
{

// Lower bounds of the use times and idle delays of a key's idle records, so that a check while none of
// them can have outlived its delay skips the walk over every record. They only fall as records go idle,
// and are made exact again at each walk.
struct IdleBounds
{
    float earliestUse = 0.0f;
    float shortestDelay = 0.0f;
    bool any = false;

    void Note(const ModelPool::ModelData& record)
    {
        // A NaN delay never runs out, so it bounds nothing.
        if (!record.IsInvalid || std::isnan(record.destroyTime))
        {
            return;
        }
        earliestUse = any ? std::min(earliestUse, record.useTime) : record.useTime;
        shortestDelay = any ? std::min(shortestDelay, record.destroyTime) : record.destroyTime;
        any = true;
    }
    // False only when no idle record can meet `destroyTime < now - useTime`.
    bool MayHaveExpired(float now) const { return any && shortestDelay < now - earliestUse; }
};

struct ModelPoolState
{
    KeyedPools<ModelPool::ModelData> pools;
    std::map<int32_t, int> poolCounts;
    PendingCalls<ModelPool::OnModelObject> pending;
    std::map<uint64_t, float> tempDestroyDelayTime;
    std::map<int32_t, IdleBounds> idleBounds;
    // Every pooled record by key and instance id (unique within a key), so that finding the record of an
    // object given back is a lookup rather than a walk over the key's records.
    std::map<int32_t, std::unordered_map<int, std::weak_ptr<ModelPool::ModelData>>> byInstance;
};

ModelPoolState& State()
{
    static ModelPoolState* state = []
    {
        static ModelPoolState s;
        ClassState::Register([] { s = ModelPoolState(); });
        return &s;
    }();
    return *state;
}

float Now()
{
    return static_cast<float>(Platform::Engine::Time::RealtimeSinceStartup());
}

// An idle object is the pool's alone: its guard then reports anybody else destroying it.
void Guard(SceneObject* go, int32_t resKey, bool idle)
{
    ModelPoolObjectBind* bind = go != nullptr ? go->GetComponent<ModelPoolObjectBind>() : nullptr;
    if (bind != nullptr)
    {
        bind->Data = idle ? std::to_string(resKey) + " " + go->Name() : std::string();
    }
}

// The handed-out record of the object under the key, or nullptr.
std::shared_ptr<ModelPool::ModelData> HandedOut(int32_t resKey, const SceneObject& go)
{
    auto key = State().byInstance.find(resKey);
    if (key == State().byInstance.end())
    {
        return nullptr;
    }
    auto found = key->second.find(go.GetInstanceID());
    std::shared_ptr<ModelPool::ModelData> record = found != key->second.end() ? found->second.lock() : nullptr;
    if (record == nullptr || record->IsInvalid || record->ResKey != resKey ||
        record->InstanceID != go.GetInstanceID())
    {
        return nullptr;
    }
    return record;
}

} // namespace

void ModelPool::ModelData::Reset()
{
    *this = ModelData();
}

void ModelPool::ModelData::CollectInitial()
{
    SceneObject* go = GO.Get();
    if (go == nullptr)
    {
        return;
    }
    Initial.Collect(*go);
}

void ModelPool::ModelData::ResetInitial()
{
    SceneObject* go = GO.Get();
    if (IsInvalid || go == nullptr)
    {
        return;
    }
    useTime = Now();
    Initial.Restore(*go);
}

void ModelPool::ModelData::Resume(bool active)
{
    if (SceneObject* go = GO.Get())
    {
        Guard(go, ResKey, false);
        go->SetHideFlags(UseFlags);
        if (go->ActiveSelf() != active)
        {
            go->SetActive(active);
        }
    }
    IsInvalid = false;
    if (OnResume)
    {
        OnResume(ResKey, GO.Get(), DataID);
    }
}

void ModelPool::ModelData::Suspend()
{
    if (OnSuspend)
    {
        OnSuspend(ResKey, GO.Get(), DataID);
    }
    OnResume = nullptr;
    OnSuspend = nullptr;
    useTime = Now();
    if (SceneObject* go = GO.Get())
    {
        ResetInitial();
        go->SetParent(nullptr);
        Platform::Engine::Object::DontDestroyOnLoad(go);
        go->SetHideFlags(DirtyFlags);
        go->SetActive(false);
        Guard(go, ResKey, true);
    }
    IsInvalid = true;
    State().idleBounds[ResKey].Note(*this);
    CheckRedundancy();
}

void ModelPool::ModelData::Release()
{
    IsInvalid = true;
    OnResume = nullptr;
    OnSuspend = nullptr;
    Guard(GO.Get(), ResKey, false);
    if (auto key = State().byInstance.find(ResKey); key != State().byInstance.end())
    {
        key->second.erase(InstanceID);
    }
    ModelTemplate::Release(GO.Get(), Source);
    Reset();
}

void ModelPool::ModelData::CheckRedundancy()
{
    if (ResKey == 0)
    {
        CDebug::Test("CheckRedundancy {0} ", 0);
    }
    auto pool = State().pools.find(ResKey);
    if (pool == State().pools.end())
    {
        return;
    }
    auto& records = pool->second;
    int excess = static_cast<int>(records.size()) - State().poolCounts[ResKey];
    const float now = Now();
    IdleBounds& bounds = State().idleBounds[ResKey];
    if (excess < 1 || !bounds.MayHaveExpired(now))
    {
        return;
    }
    for (std::size_t i = records.size(); i-- > 0 && excess >= 1;)
    {
        if (!records[i]->IsInvalid)
        {
            continue;
        }
        if (records[i]->destroyTime < now - records[i]->useTime)
        {
            // Copied: releasing this very record resets it.
            std::shared_ptr<ModelData> record = records[i];
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            record->Release();
            --excess;
        }
    }
    // Made exact over the records as they stand after the walk (releases may have run destroy hooks).
    IdleBounds exact;
    if (auto after = State().pools.find(ResKey); after != State().pools.end())
    {
        for (const auto& record : after->second)
        {
            exact.Note(*record);
        }
    }
    State().idleBounds[ResKey] = exact;
}

uint64_t ModelPool::Create(int32_t resKey, bool active, OnModelObject resumeCall, OnModelObject suspendCall,
                           int poolCountByFirst, CacheType cacheByFirst, bool bImmediately, float destroyDelayTime)
{
    if (resKey == 0)
    {
        return 0;
    }
    ModelPoolState& state = State();
    auto pool = state.pools.find(resKey);
    if (pool != state.pools.end())
    {
        for (const auto& record : pool->second)
        {
            if (!record->IsInvalid || !record->GO)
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
            record->Resume(active);
            record->destroyTime = destroyDelayTime;
            // Its resume hook may have given it back already, idle with this delay.
            state.idleBounds[resKey].Note(*record);
            return record->DataID;
        }
    }
    else
    {
        state.pools.try_emplace(resKey); // its records come as they are made, up to the count below
        state.poolCounts[resKey] = poolCountByFirst;
    }
    const uint64_t id = state.pending.Add(std::move(resumeCall), std::move(suspendCall));
    state.tempDestroyDelayTime[id] = destroyDelayTime;
    ResourceModule* resources = Modules::Resource();
    if (resources == nullptr)
    {
        CDebug::LogError("Model Object {0} load failed.", resKey);
        return id;
    }
    resources->Load(resKey, [active](int32_t key, Asset& asset) { OnLoad(key, asset, active); }, cacheByFirst, id,
                    bImmediately);
    return id;
}

void ModelPool::OnLoad(int32_t key, Asset& asset, bool active)
{
    ModelPoolState& state = State();
    const uint64_t* carried = std::any_cast<uint64_t>(&asset.DataParm());
    const uint64_t id = carried != nullptr ? *carried : 0;
    EngineAsset source;
    SceneObject* go = ModelTemplate::Instantiate(asset, source);
    if (go == nullptr)
    {
        CDebug::LogError("Model Object {0} load failed.", key);
        // Nothing will ever arrive for this creation: its waiting entries go with the report.
        state.tempDestroyDelayTime.erase(id);
        OnModelObject resume = state.pending.TakeResume(id);
        state.pending.Cancel(id);
        if (resume)
        {
            resume(key, nullptr, id);
        }
        return;
    }
    if (key == 0)
    {
        CDebug::Test("CreateModel {0} ", 0);
    }
    auto record = std::make_shared<ModelData>();
    record->ResKey = key;
    record->Source = source;
    record->GO = go;
    record->InstanceID = go->GetInstanceID();
    go->AddComponent<ModelPoolObjectBind>();
    record->CollectInitial();
    Platform::Engine::Object::DontDestroyOnLoad(go);
    record->DataID = id;
    // A pool released or cleared while the load ran is made again (as the clip pool does, without a pool
    // count): a waiting caller still gets its object, and the object stays the pool's to release.
    auto pool = state.pools.try_emplace(key).first;
    pool->second.push_back(record);
    state.byInstance[key][record->InstanceID] = record;
    record->OnResume = state.pending.TakeResume(id);
    const bool resumed = static_cast<bool>(record->OnResume);
    if (auto delay = state.tempDestroyDelayTime.find(id); delay != state.tempDestroyDelayTime.end())
    {
        record->destroyTime = delay->second;
        state.tempDestroyDelayTime.erase(delay);
    }
    // Idle until resumed, and the resume runs client code.
    state.idleBounds[key].Note(*record);
    if (!resumed)
    {
        // Mark it handed out so the suspend resets and pools it.
        record->IsInvalid = false;
        record->Suspend();
        return;
    }
    record->OnSuspend = state.pending.TakeSuspend(id);
    record->Resume(active);
}

void ModelPool::CancelCreate(uint64_t id)
{
    if (id == 0)
    {
        return;
    }
    State().pending.Cancel(id);
    State().tempDestroyDelayTime.erase(id);
}

void ModelPool::Destroy(int32_t resKey, SceneObject* go)
{
    if (resKey == 0 || go == nullptr)
    {
        return;
    }
    if (std::shared_ptr<ModelData> record = HandedOut(resKey, *go))
    {
        record->Suspend();
        return;
    }
    // Not the pool's.
    Platform::Engine::Object::Destroy(go);
}

void ModelPool::ReleasePool(int32_t resKey)
{
    ModelPoolState& state = State();
    auto pool = state.pools.find(resKey);
    if (pool == state.pools.end())
    {
        return;
    }
    auto& records = pool->second;
    for (std::size_t i = records.size(); i-- > 0;)
    {
        if (records[i]->IsInvalid)
        {
            std::shared_ptr<ModelData> record = records[i];
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            record->Release();
        }
    }
    if (records.empty())
    {
        state.pools.erase(pool);
        state.poolCounts.erase(resKey);
    }
}

void ModelPool::ReleasePoolInTime()
{
    std::vector<std::shared_ptr<ModelData>> firsts;
    for (const auto& [key, records] : State().pools)
    {
        if (!records.empty())
        {
            firsts.push_back(records.front());
        }
    }
    for (const auto& record : firsts)
    {
        record->CheckRedundancy();
    }
}

void ModelPool::Clear()
{
    ModelPoolState& state = State();
    // Pending idle delays stay: they are only read by the load that made them.
    state.pending.Clear();
    ClearPools(state.pools, state.poolCounts, "仍有prefab对象池占用：{0}",
               [](const ModelData& record) { return record.IsInvalid; });
}

bool ModelPool::Has(int32_t resKey, SceneObject* go)
{
    if (resKey == 0 || go == nullptr)
    {
        return false;
    }
    return HandedOut(resKey, *go) != nullptr;
}

bool ModelPool::Has(int32_t resKey)
{
    auto pool = State().pools.find(resKey);
    if (resKey == 0 || pool == State().pools.end())
    {
        return false;
    }
    for (const auto& record : pool->second)
    {
        if (!record->IsInvalid)
        {
            return true;
        }
    }
    return false;
}

bool ModelPool::HasCache(int32_t resKey)
{
    return resKey != 0 && State().pools.count(resKey) != 0;
}

std::size_t ModelPool::RecordCount(int32_t resKey)
{
    auto pool = State().pools.find(resKey);
    return pool != State().pools.end() ? pool->second.size() : 0;
}

std::map<int32_t, std::size_t> ModelPool::RecordCounts()
{
    std::map<int32_t, std::size_t> counts;
    for (const auto& [key, records] : State().pools)
    {
        counts[key] = records.size();
    }
    return counts;
}

void ModelPool::ReleaseIdleBeyond(int32_t resKey, std::size_t keep)
{
    ModelPoolState& state = State();
    auto pool = state.pools.find(resKey);
    if (pool == state.pools.end())
    {
        return;
    }
    keep = std::max(keep, static_cast<std::size_t>(std::max(state.poolCounts[resKey], 0)));
    auto& records = pool->second;
    for (std::size_t i = records.size(); i-- > 0 && records.size() > keep;)
    {
        if (records[i]->IsInvalid)
        {
            // Copied: releasing this very record resets it.
            std::shared_ptr<ModelData> record = records[i];
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            record->Release();
        }
    }
}

} // namespace CorvaFramework
