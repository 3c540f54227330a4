#include "framework/model/ModelPool.h"

#include <string_view>

#include "framework/base/ClassState.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "framework/resource/ResourceUtility.h"
#include "platform/engine/TemplateComponents.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

using Platform::Engine::SceneObject;

namespace
{

struct ModelPoolState
{
    std::map<int32_t, std::vector<std::shared_ptr<ModelPool::ModelData>>> pools;
    std::map<int32_t, int> poolCounts;
    std::map<uint64_t, ModelPool::OnModelObject> tempResumeCall;
    std::map<uint64_t, float> tempDestroyDelayTime;
    std::map<uint64_t, ModelPool::OnModelObject> tempSuspendCall;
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

// The scene objects a template describes, one a line: "<path>[|<components>]", the first line the root.
// The tree, its names and the components the engine builds from a template (particle systems, mesh
// renderers) are made here.
SceneObject* BuildTemplate(const Platform::Engine::BundleAsset& asset)
{
    std::string_view text = asset.Text();
    SceneObject* root = nullptr;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t bar = line.find('|');
        const std::string_view components = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
        line = line.substr(0, bar);
        if (line.empty())
        {
            continue;
        }
        const std::size_t slash = line.find('/');
        if (root == nullptr)
        {
            root = SceneObject::Create(std::string(line.substr(0, slash)));
            Platform::Engine::AddTemplateComponents(*root, components);
            continue;
        }
        SceneObject* parent = root;
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : line.substr(slash + 1);
        while (!rest.empty())
        {
            const std::size_t next = rest.find('/');
            const std::string name(rest.substr(0, next));
            SceneObject* child = parent->FindChild(name);
            if (child == nullptr)
            {
                child = SceneObject::Create(name);
                child->SetParent(parent);
            }
            parent = child;
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
        Platform::Engine::AddTemplateComponents(*parent, components);
    }
    return root;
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
    InitialName = go->Name();
    InitialActiveSelf = go->ActiveSelf();
    InitialLocalPosition = go->GetTransform().LocalPosition();
    InitialLocalRotation = go->GetTransform().LocalRotation();
    InitialLocalScale = go->GetTransform().LocalScale();
}

void ModelPool::ModelData::ResetInitial()
{
    SceneObject* go = GO.Get();
    if (IsInvalid || go == nullptr)
    {
        return;
    }
    useTime = Now();
    if (go->ActiveSelf() != InitialActiveSelf)
    {
        go->SetActive(InitialActiveSelf);
    }
    if (go->Name() != InitialName)
    {
        go->SetName(InitialName);
    }
    go->GetTransform().SetLocalPosition(InitialLocalPosition);
    go->GetTransform().SetLocalRotation(InitialLocalRotation);
    go->GetTransform().SetLocalScale(InitialLocalScale);
}

void ModelPool::ModelData::Resume(bool active)
{
    if (SceneObject* go = GO.Get())
    {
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
    }
    IsInvalid = true;
    CheckRedundancy();
}

void ModelPool::ModelData::Release()
{
    IsInvalid = true;
    OnResume = nullptr;
    OnSuspend = nullptr;
    if (SceneObject* go = GO.Get())
    {
        Platform::Engine::Object::Destroy(go);
    }
    if (Source)
    {
        if (ResourceModule* resources = Modules::Resource())
        {
            resources->Destory(Source);
        }
    }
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
    for (std::size_t i = records.size(); i-- > 0 && excess >= 1;)
    {
        // Copied: releasing this very record resets it.
        std::shared_ptr<ModelData> record = records[i];
        if (!record->IsInvalid)
        {
            continue;
        }
        if (record->destroyTime < now - record->useTime)
        {
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            record->Release();
            --excess;
        }
    }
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
            return record->DataID;
        }
    }
    else
    {
        state.pools[resKey].reserve(static_cast<std::size_t>(std::max(poolCountByFirst, 0)));
        state.poolCounts[resKey] = poolCountByFirst;
    }
    const uint64_t id = ResourceUtility::NewCreationId();
    state.tempDestroyDelayTime[id] = destroyDelayTime;
    if (resumeCall)
    {
        state.tempResumeCall[id] = std::move(resumeCall);
    }
    if (suspendCall)
    {
        state.tempSuspendCall[id] = std::move(suspendCall);
    }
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
    EngineAsset source = asset.IsInvalid() ? nullptr : asset.Instantiate();
    if (!source || source->Kind() != Platform::Engine::AssetKind::Template)
    {
        CDebug::LogError("Model Object {0} load failed.", key);
        if (ResourceModule* resources = Modules::Resource(); resources != nullptr && source)
        {
            resources->Destory(source);
        }
        // Nothing will ever arrive for this creation: its waiting entries go with the report.
        state.tempSuspendCall.erase(id);
        state.tempDestroyDelayTime.erase(id);
        auto pending = state.tempResumeCall.find(id);
        if (pending != state.tempResumeCall.end())
        {
            OnModelObject call = std::move(pending->second);
            state.tempResumeCall.erase(pending);
            call(key, nullptr, id);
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
    record->GO = BuildTemplate(*source);
    SceneObject* go = record->GO.Get();
    if (go == nullptr)
    {
        CDebug::LogError("Model Object {0} load failed.", key);
        record->Release();
        return;
    }
    record->InstanceID = go->GetInstanceID();
    record->CollectInitial();
    Platform::Engine::Object::DontDestroyOnLoad(go);
    record->DataID = id;
    auto pool = state.pools.find(key);
    if (pool == state.pools.end())
    {
        // The pool was cleared while the load ran: nothing would ever hand this record out.
        record->Release();
        return;
    }
    pool->second.push_back(record);
    bool resumed = false;
    if (auto pending = state.tempResumeCall.find(id); pending != state.tempResumeCall.end())
    {
        record->OnResume = std::move(pending->second);
        state.tempResumeCall.erase(pending);
        resumed = true;
    }
    if (auto delay = state.tempDestroyDelayTime.find(id); delay != state.tempDestroyDelayTime.end())
    {
        record->destroyTime = delay->second;
        state.tempDestroyDelayTime.erase(delay);
    }
    if (!resumed)
    {
        // Mark it handed out so the suspend resets and pools it.
        record->IsInvalid = false;
        record->Suspend();
        return;
    }
    if (auto pending = state.tempSuspendCall.find(id); pending != state.tempSuspendCall.end())
    {
        record->OnSuspend = std::move(pending->second);
        state.tempSuspendCall.erase(pending);
    }
    record->Resume(active);
}

void ModelPool::CancelCreate(uint64_t id)
{
    if (id == 0)
    {
        return;
    }
    State().tempResumeCall.erase(id);
    State().tempDestroyDelayTime.erase(id);
    State().tempSuspendCall.erase(id);
}

void ModelPool::Destroy(int32_t resKey, SceneObject* go)
{
    if (resKey == 0 || go == nullptr)
    {
        return;
    }
    auto pool = State().pools.find(resKey);
    if (pool != State().pools.end())
    {
        for (std::size_t i = pool->second.size(); i-- > 0;)
        {
            std::shared_ptr<ModelData> record = pool->second[i];
            if (!record->IsInvalid && record->InstanceID == go->GetInstanceID())
            {
                record->Suspend();
                return;
            }
        }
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
    state.tempResumeCall.clear();
    state.tempSuspendCall.clear();
    std::vector<int32_t> emptied;
    for (auto& [key, records] : state.pools)
    {
        for (std::size_t i = records.size(); i-- > 0;)
        {
            if (records[i]->IsInvalid)
            {
                std::shared_ptr<ModelData> record = records[i];
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
                record->Release();
            }
            else
            {
                CDebug::Log("仍有prefab对象池占用：{0}", key);
            }
        }
        if (records.empty())
        {
            state.poolCounts.erase(key);
            emptied.push_back(key);
        }
    }
    for (int32_t key : emptied)
    {
        state.pools.erase(key);
        CDebug::Test("释放了 : {0}", key);
    }
}

bool ModelPool::Has(int32_t resKey, SceneObject* go)
{
    if (resKey == 0 || go == nullptr)
    {
        return false;
    }
    auto pool = State().pools.find(resKey);
    if (pool == State().pools.end())
    {
        return false;
    }
    for (const auto& record : pool->second)
    {
        if (!record->IsInvalid && record->InstanceID == go->GetInstanceID())
        {
            return true;
        }
    }
    return false;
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

} // namespace CorvaFramework
