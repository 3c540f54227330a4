/*
 * Moves wrappers between use and the per-key pools, and ties running loads to the callbacks that
 * wait for them; pools, counts and callbacks sit in one state behind State(). Create either
 * resumes an idle wrapper on the spot or stores the callbacks under an id and starts a load, which
 * ends in OnLoad: it builds the wrapper, pools it and then resumes or suspends it. m_IsInvalid
 * marks a wrapper as idle: Resume clears it, Suspend and Release set it, and most properties and
 * component calls depend on it. Suspend ends in CheckRedundancy, which may release the wrapper
 * just given back.
 */
#include "framework/model/ModelObject.h"

#include <any>
#include <map>
#include <utility>

#include "framework/base/ClassState.h"
#include "framework/base/TypeName.h"
#include "framework/device/EngineUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/ModelTemplate.h"
#include "framework/resource/Asset.h"
#include "framework/resource/CreationPools.h"
#include "framework/resource/ResourceModule.h"

namespace CorvaFramework
{

using Platform::Engine::Component;
using Platform::Runtime::Boxed;

namespace
{

struct ModelObjectState
{
    PendingCalls<ModelObject::OnModelObject> pending;
    KeyedPools<ModelObject> pools;
    // The number of wrappers to keep per key, which CheckRedundancy compares with the pool's size.
    std::map<int32_t, int> poolCounts;
};

ModelObjectState& State()
{
    static ModelObjectState* state = []
    {
        static ModelObjectState s;
        // Assigns a fresh value into the same static object, so the pointer kept in State() stays
        // valid after a class-state reset.
        ClassState::Register([] { s = ModelObjectState(); });
        return &s;
    }();
    return *state;
}

// What the resource module carries for a creation, handed back with its asset.
using CreationData = std::pair<uint64_t, Boxed>;

template <class T> bool Differs(const T& a, const T& b)
{
    return !(a == b);
}

} // namespace

// What OnLoad has to know about the request; the callbacks themselves wait in the pending calls
// under the id.
struct ModelObject::PendingCreation
{
    int32_t key = 0;
    bool withResume = false;
    bool withSuspend = false;
    bool active = true;
};

ModelObject::ModelObject()
{
    // A fresh wrapper answers "not empty" for both events until its first suspend clears them.
    OnResume.Add([](int32_t, const std::shared_ptr<ModelObject>&) {});
    OnSuspend.Add([](int32_t, const std::shared_ptr<ModelObject>&) {});
}

// Looks for an idle wrapper first and loads only when there is none. A reused wrapper runs its
// resume callback before this returns, so there is nothing left to cancel and the result is 0.
uint64_t ModelObject::Create(int32_t resKey, bool active, OnModelObject resumeCall, OnModelObject suspendCall,
                             Boxed parameter, int poolCountByFirst, CacheType cacheByFirst)
{
    if (resKey == 0)
    {
        return 0;
    }
    ModelObjectState& state = State();
    auto pool = state.pools.find(resKey);
    if (pool == state.pools.end())
    {
        // The pool entry is made before the load starts, since OnLoad takes a missing one to mean
        // that the pools were cleared and releases its wrapper. The count is stored only here:
        // after a first call with 3, a later call with 10 for the same key leaves it at 3.
        pool = state.pools.try_emplace(resKey).first;
        state.poolCounts[resKey] = poolCountByFirst;
    }
    // Indices: a resume callback can create or destroy models of this key while the walk runs.
    for (std::size_t i = 0; i < pool->second.size(); ++i)
    {
        // Holds its own reference, because the callback run by Resume can change the pool and move
        // or erase the entry.
        std::shared_ptr<ModelObject> model = pool->second[i];
        if (!model->m_IsInvalid)
        {
            continue;
        }
        // An idle wrapper whose object is gone cannot be handed out. It is passed over, not
        // removed, so it still counts towards the pool's size.
        if (model->AbnormalFailure())
        {
            CDebug::Log("===========================Model Object GO abnormal failure at {0}  {1}"
                        "===========================",
                        model->m_ResKey, model->m_Initial.Name);
            continue;
        }
        // Callbacks and parameter go in before Resume, which invokes OnResume at once and lets the
        // handler read the parameter.
        if (resumeCall)
        {
            model->OnResume.Add(std::move(resumeCall));
        }
        if (suspendCall)
        {
            model->OnSuspend.Add(std::move(suspendCall));
        }
        model->m_Parameter = std::move(parameter);
        model->Resume(active);
        return 0;
    }
    // The two flags are read before the callbacks are moved into the pending calls on the next
    // line; after the move they would no longer tell whether a callback was given.
    const PendingCreation creation{resKey, static_cast<bool>(resumeCall), static_cast<bool>(suspendCall), active};
    // Stored before the load is asked for, so OnLoad finds the callbacks however early it runs.
    const uint64_t id = state.pending.Add(std::move(resumeCall), std::move(suspendCall));
    ResourceModule* resources = Modules::Resource();
    if (resources == nullptr)
    {
        CDebug::LogError("Model Object {0} load failed.", resKey);
        // No load will run, so the callbacks are dropped; the id returned stands for a creation
        // that never completes.
        CancelCreate(id);
        return id;
    }
    resources->Load(
        resKey, [creation](int32_t key, Asset& asset) { OnLoad(creation, key, asset); }, cacheByFirst,
        CreationData(id, std::move(parameter)), false);
    return id;
}

void ModelObject::OnLoad(const PendingCreation& creation, int32_t key, Asset& asset)
{
    if (key != creation.key)
    {
        return;
    }
    ModelObjectState& state = State();
    // The pointer form of any_cast gives null for data of another type instead of throwing; the
    // wrapper then gets id 0 and no parameter.
    const CreationData* data = std::any_cast<CreationData>(&asset.DataParm());
    const uint64_t id = data != nullptr ? data->first : 0;
    EngineAsset source;
    SceneObject* go = ModelTemplate::Instantiate(asset, source);
    if (go == nullptr)
    {
        // Nothing will ever arrive for this creation, so its callbacks do not wait for ever.
        CDebug::LogError("Model Object {0} load failed.", key);
        CancelCreate(id);
        return;
    }
    auto model = std::make_shared<ModelObject>();
    model->m_ResKey = key;
    model->m_GameObject = go;
    model->m_Source = std::move(source);
    // Keeps the object through scene changes; without it a pooled wrapper would lose its object
    // with the scene it was made in.
    Platform::Engine::Object::DontDestroyOnLoad(go);
    model->m_Transform = true;
    // Taken before any callback can touch the object, since this is the state that each later
    // Suspend writes back.
    model->CollectInitial();
    model->m_DataID = id;
    if (data != nullptr)
    {
        model->m_Parameter = data->second;
    }
    auto pool = state.pools.find(key);
    if (pool == state.pools.end())
    {
        // The pools were cleared while the load ran: nothing would ever hand this wrapper out.
        model->Release();
        return;
    }
    // Pooled before it is resumed or suspended: CheckRedundancy, at the end of Suspend, counts and
    // releases only what it finds in the pool.
    pool->second.push_back(model);
    OnModelObject resume = creation.withResume ? state.pending.TakeResume(id) : nullptr;
    if (!resume)
    {
        // Cancelled, or made only to fill the pool: idle at once. In use until then, so the reset applies;
        // a suspend callback left waiting would never be called.
        state.pending.Cancel(id);
        model->m_IsInvalid = false;
        model->Suspend();
        return;
    }
    model->OnResume.Add(std::move(resume));
    if (OnModelObject suspend = creation.withSuspend ? state.pending.TakeSuspend(id) : nullptr)
    {
        model->OnSuspend.Add(std::move(suspend));
    }
    model->Resume(creation.active);
}

void ModelObject::CancelCreate(uint64_t id)
{
    // Create answers 0 when nothing is pending, so its result can be passed here without a test.
    if (id == 0)
    {
        return;
    }
    State().pending.Cancel(id);
}

void ModelObject::Clear()
{
    ModelObjectState& state = State();
    // A load still running then finds no resume callback in OnLoad: its wrapper goes idle if the
    // key's pool survived and is released if the pool is gone.
    state.pending.Clear();
    ClearPools(state.pools, state.poolCounts, "仍有ModelObject对象池占用：{0}",
               [](const ModelObject& model) { return model.m_IsInvalid; });
}

std::size_t ModelObject::PoolSize(int32_t resKey)
{
    auto pool = State().pools.find(resKey);
    return pool != State().pools.end() ? pool->second.size() : 0;
}

// Looked up anew through the object reference on each call, so a destroyed object gives null.
// Callers should not store the pointer, as the transform goes with its object.
Platform::Engine::Transform* ModelObject::transform() const
{
    SceneObject* go = m_GameObject.Get();
    return m_Transform && go != nullptr ? &go->GetTransform() : nullptr;
}

void ModelObject::ClearEvents()
{
    OnResume.Clear();
    OnSuspend.Clear();
}

void ModelObject::Resume(bool active)
{
    if (SceneObject* go = m_GameObject.Get())
    {
        go->SetHideFlags(UseFlags);
        if (go->ActiveSelf() != active)
        {
            go->SetActive(active);
        }
        m_Transform = true;
    }
    // A missing object is only logged: the wrapper still goes into use and its handlers still run,
    // so a handler can meet a null gameObject().
    if (AbnormalFailure())
    {
        CDebug::Log("===========================Model Object GO have been deleted at {0}  {1}"
                    "===========================",
                    m_ResKey, m_Initial.Name);
    }
    // Cleared before the handlers run, because until then the setters ignore their values and
    // AddComponent answers null.
    m_IsInvalid = false;
    if (!OnResume.Empty())
    {
        // Kept alive for the call: a handler may drop the last outside reference.
        std::shared_ptr<ModelObject> self = shared_from_this();
        OnResume.Invoke(m_ResKey, self);
    }
}

// Gives the wrapper back in a fixed order: the handlers run first, while object, parameter and
// properties still answer; then the object is restored and hidden; only then is the wrapper marked
// idle.
void ModelObject::Suspend()
{
    // Held to the end, since a handler or CheckRedundancy may drop the last other reference while
    // this method still uses its members.
    std::shared_ptr<ModelObject> self = shared_from_this();
    if (!OnSuspend.Empty())
    {
        OnSuspend.Invoke(m_ResKey, self);
    }
    if (SceneObject* go = m_GameObject.Get())
    {
        // Has to come before m_IsInvalid is set, as ResetInitial does nothing on an idle wrapper.
        ResetInitial();
        go->SetParent(nullptr);
        go->SetHideFlags(DirtyFlags);
        // Comes after the reset, which may have switched the object back on to match its collected
        // activity.
        go->SetActive(false);
    }
    // Callbacks belong to one use; any left here would also be called for the next user.
    ClearEvents();
    m_IsInvalid = true;
    m_Parameter = Boxed();
    // Comes last because only wrappers already marked idle can be released, and this one may be
    // among them.
    CheckRedundancy();
}

void ModelObject::CheckRedundancy()
{
    ModelObjectState& state = State();
    auto pool = state.pools.find(m_ResKey);
    // Also the way out for a released wrapper: its key is 0, and Create makes no pool for that
    // key.
    if (pool == state.pools.end())
    {
        return;
    }
    std::vector<std::shared_ptr<ModelObject>>& models = pool->second;
    // With 5 wrappers and a count of 3 the excess is 2, so up to two idle ones go. If only one is
    // idle, the pool stays at 4 until a later Suspend comes by.
    int excess = static_cast<int>(models.size()) - state.poolCounts[m_ResKey];
    // Walks from the back, so an erase does not shift the entries still to be visited.
    for (std::size_t i = models.size(); i-- > 0 && excess >= 1;)
    {
        if (!models[i]->m_IsInvalid)
        {
            continue;
        }
        // Copied: the release may be this wrapper's own.
        std::shared_ptr<ModelObject> model = models[i];
        models.erase(models.begin() + static_cast<std::ptrdiff_t>(i));
        model->Release();
        --excess;
    }
}

// Ends the wrapper for good, without calling its suspend handlers. It does not take itself out of
// the pool: CheckRedundancy erases the entry first, and OnLoad releases a wrapper it has not
// pooled.
void ModelObject::Release()
{
    m_IsInvalid = true;
    m_Parameter = Boxed();
    ClearEvents();
    m_ResKey = 0;
    m_DataID = 0;
    if (SceneObject* go = m_GameObject.Get())
    {
        m_NewAddTransKey.clear();
        m_Components.Clear();
        m_Transform = false;
        ModelTemplate::Release(go, m_Source);
    }
    else
    {
        // The object is already gone, but the asset copy it was built from still has to be given
        // back.
        ModelTemplate::Release(nullptr, m_Source);
    }
    m_GameObject.Reset();
}

void ModelObject::CollectInitial()
{
    if (SceneObject* go = m_GameObject.Get())
    {
        m_Initial.Collect(*go);
    }
}

// Undoes one use: components added during it are removed first, then the collected state is
// written back.
void ModelObject::ResetInitial()
{
    if (m_IsInvalid)
    {
        return;
    }
    for (std::size_t i = m_NewAddTransKey.size(); i-- > 0;)
    {
        // Copied: the removal edits the list.
        const ComponentKey key = m_NewAddTransKey[i];
        RemoveComponent(key);
    }
    m_NewAddTransKey.clear();
    if (SceneObject* go = m_GameObject.Get(); go != nullptr && transform() != nullptr)
    {
        m_Initial.Restore(*go);
    }
}

// ---- Properties --------------------------------------------------------------------------------------

std::string ModelObject::Name() const
{
    SceneObject* go = m_GameObject.Get();
    return !m_IsInvalid && go != nullptr ? go->Name() : std::string();
}

void ModelObject::Name(const std::string& value)
{
    SceneObject* go = m_GameObject.Get();
    if (!m_IsInvalid && go != nullptr && go->Name() != value)
    {
        go->SetName(value);
    }
}

bool ModelObject::Active() const
{
    SceneObject* go = m_GameObject.Get();
    return !m_IsInvalid && go != nullptr && go->ActiveSelf();
}

void ModelObject::Active(bool value)
{
    SceneObject* go = m_GameObject.Get();
    if (!m_IsInvalid && go != nullptr && go->ActiveSelf() != value)
    {
        go->SetActive(value);
    }
}

bool ModelObject::ActiveInHierarchy() const
{
    SceneObject* go = m_GameObject.Get();
    return !m_IsInvalid && go != nullptr && go->ActiveInHierarchy();
}

// A transform property: the engine's getter and setter, a neutral value while idle, and a write only of a
// value that differs.
#define CORVA_MODEL_TRANSFORM_PROPERTY(Type, Property, Getter, Setter, Neutral)                                \
    Type ModelObject::Property() const                                                                         \
    {                                                                                                          \
        Transform* t = m_IsInvalid ? nullptr : transform();                                                    \
        return t != nullptr ? t->Getter() : Neutral;                                                           \
    }                                                                                                          \
    void ModelObject::Property(Type value)                                                                     \
    {                                                                                                          \
        Transform* t = m_IsInvalid ? nullptr : transform();                                                    \
        if (t != nullptr && Differs(t->Getter(), value))                                                       \
        {                                                                                                      \
            t->Setter(value);                                                                                  \
        }                                                                                                      \
    }

// While idle the vectors read zero, LocalScale included, and the two quaternions read identity, so
// a scale of zero can simply mean that the wrapper is not in use.
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Vector3, Position, Position, SetPosition, Vector3::zero())
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Vector3, LocalPosition, LocalPosition, SetLocalPosition,
                               Vector3::zero())
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Vector3, LocalScale, LocalScale, SetLocalScale, Vector3::zero())
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Quaternion, Rotation, Rotation, SetRotation, Quaternion::identity())
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Quaternion, LocalRotation, LocalRotation, SetLocalRotation,
                               Quaternion::identity())
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Vector3, Forward, forward, SetForward, Vector3::zero())
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Vector3, Right, right, SetRight, Vector3::zero())
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Vector3, Up, up, SetUp, Vector3::zero())
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Vector3, EulerAngles, eulerAngles, SetEulerAngles, Vector3::zero())
CORVA_MODEL_TRANSFORM_PROPERTY(Platform::Engine::Vector3, LocalEulerAngles, localEulerAngles, SetLocalEulerAngles,
                               Vector3::zero())

#undef CORVA_MODEL_TRANSFORM_PROPERTY

void ModelObject::SetLocalPositionPart(int index, float value)
{
    Transform* t = m_IsInvalid ? nullptr : transform();
    if (t == nullptr)
    {
        return;
    }
    Vector3 position = t->LocalPosition();
    // Refers into the local copy, so the whole vector is written back with one part changed: (1,
    // 2, 3) with index 1 and value 5 becomes (1, 5, 3), while value 2 writes nothing. Any index
    // other than 0 and 1 means z.
    float& part = index == 0 ? position.x : index == 1 ? position.y : position.z;
    if (part != value)
    {
        part = value;
        t->SetLocalPosition(position);
    }
}

eLayer ModelObject::Layer() const
{
    SceneObject* go = m_GameObject.Get();
    return go != nullptr ? static_cast<eLayer>(go->Layer()) : eLayer::Default;
}

void ModelObject::Layer(eLayer value)
{
    SceneObject* go = m_GameObject.Get();
    // Only the object's own layer is compared; when it already matches, the descendants are not
    // visited, whatever layers they are on.
    if (m_IsInvalid || go == nullptr || go->Layer() == static_cast<int>(value))
    {
        return;
    }
    go->SetLayer(static_cast<int>(value));
    EngineUtility::SetChildLayer(go->GetTransform(), static_cast<int32_t>(value));
}

void ModelObject::SetParent(Transform* parent)
{
    if (Transform* t = transform())
    {
        t->SetParent(parent);
    }
}

void ModelObject::SetAsFirstSibling()
{
    if (Transform* t = transform())
    {
        t->SetAsFirstSibling();
    }
}

void ModelObject::SetAsLastSibling()
{
    if (Transform* t = transform())
    {
        t->SetAsLastSibling();
    }
}

void ModelObject::Rotate(Vector3 eulerAngles)
{
    if (Transform* t = transform())
    {
        t->Rotate(eulerAngles);
    }
}

Platform::Engine::Transform* ModelObject::FindChild(const std::string& path) const
{
    Transform* t = transform();
    if (path.empty() || t == nullptr)
    {
        return nullptr;
    }
    return t->Find(path);
}

// ---- Components --------------------------------------------------------------------------------------

ComponentKey ModelObject::DefaultKey(const ComponentClass& type, ComponentKey key)
{
    // Adding, looking up and removing all go through this, so a component stored without a key is
    // found again under its type's name. With neither key nor type the key stays none.
    if (key.IsNone() && type.type != nullptr)
    {
        return ComponentKey(FullTypeName(*type.type));
    }
    return key;
}

// Tries twice: first it takes a component that is already there, and only if that fails, and
// bAddMiss allows it, does it add a new one.
Component* ModelObject::AddComponent(const ComponentClass& type, ComponentKey key, const std::string& path,
                                     bool bAddMiss)
{
    if (m_IsInvalid)
    {
        return nullptr;
    }
    // An empty text key is not a none key, so DefaultKey would keep it; it is made none here to
    // get the type's name instead.
    if (key == ComponentKey(std::string()))
    {
        key = ComponentKey();
    }
    key = DefaultKey(type, std::move(key));
    // Without a type there is nothing to search for or add, so the answer is whatever the bag
    // already holds.
    if (type.type == nullptr)
    {
        return m_Components.Get(key);
    }
    SceneObject* go = m_GameObject.Get();
    if (!m_Components.Attach(go, key, type, path, false))
    {
        if (!bAddMiss)
        {
            return nullptr;
        }
        if (m_Components.Attach(go, key, type, path, true))
        {
            // Only newly added components are noted; ResetInitial removes these at the end of the
            // use and leaves those of the template in place.
            m_NewAddTransKey.push_back(key);
        }
    }
    return m_Components.Get(key);
}

Component* ModelObject::GetComponent(ComponentKey key, const ComponentClass* type, const std::string& path,
                                     bool bAddMiss)
{
    if (m_IsInvalid || (key.IsNone() && type == nullptr))
    {
        return nullptr;
    }
    // Shares the path of AddComponent, so a component found on the object is also kept in the bag
    // under the key, even by a plain get.
    return AddComponent(type != nullptr ? *type : ComponentClass(), std::move(key), path, bAddMiss);
}

bool ModelObject::HasComponent(const ComponentClass* type, ComponentKey key) const
{
    if (type == nullptr || m_IsInvalid)
    {
        return false;
    }
    return m_Components.Has(DefaultKey(*type, std::move(key)));
}

void ModelObject::RemoveComponent(const ComponentKey& key)
{
    if (m_IsInvalid)
    {
        return;
    }
    m_Components.Detach(key, true);
    std::erase(m_NewAddTransKey, key);
}

bool ModelObject::ForEachBelow(SceneObject& go, bool includeInactive, const std::function<bool(SceneObject&)>& visit)
{
    // Answers true, so the walk goes on with the siblings. The whole branch can be skipped,
    // because nothing below an inactive object is active in the hierarchy.
    if (!includeInactive && !go.ActiveInHierarchy())
    {
        return true;
    }
    if (!visit(go))
    {
        return false;
    }
    for (std::size_t i = 0; i < go.ChildCount(); ++i)
    {
        SceneObject* child = go.Child(i);
        // A false from any depth is passed straight up and ends the whole walk;
        // GetComponentInChildren relies on this to stop at its first match.
        if (child != nullptr && !ForEachBelow(*child, includeInactive, visit))
        {
            return false;
        }
    }
    return true;
}

} // namespace CorvaFramework
