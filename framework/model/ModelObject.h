#pragma once
// A pooled wrapper of one scene object built from a resource key. Create hands back an idle wrapper of
// the key at once or loads the asset and builds a new one; the caller learns of it through its resume
// callback and gives it back with Destroy, which restores the collected initial state, detaches, hides and
// deactivates the object and keeps the wrapper for the next Create of the key. Idle wrappers beyond the
// key's pool count are released as soon as they are idle. Class-level pools; main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/Components.h"
#include "framework/kernel/LayerModule.h"
#include "framework/model/ModelInitialState.h"
#include "framework/resource/BundleObject.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/Event.h"

namespace CorvaFramework
{

class Asset;

class ModelObject : public std::enable_shared_from_this<ModelObject>
{
public:
    using Vector3 = Platform::Engine::Vector3;
    using Quaternion = Platform::Engine::Quaternion;
    using SceneObject = Platform::Engine::SceneObject;
    using Transform = Platform::Engine::Transform;
    using OnModelObject = std::function<void(int32_t resKey, const std::shared_ptr<ModelObject>& model)>;

    // Out of saved builds and out of the engine's unloading of unused assets; idle ones also hidden.
    static constexpr Platform::Engine::HideFlags UseFlags = static_cast<Platform::Engine::HideFlags>(48);
    static constexpr Platform::Engine::HideFlags DirtyFlags = static_cast<Platform::Engine::HideFlags>(49);

    ModelObject();
    virtual ~ModelObject() = default;
    ModelObject(const ModelObject&) = delete;
    ModelObject& operator=(const ModelObject&) = delete;

    // 0 when nothing is pending (key 0, or an idle wrapper was handed out before returning); otherwise
    // the id of the pending creation.
    static uint64_t Create(int32_t resKey, bool active, OnModelObject resumeCall, OnModelObject suspendCall,
                           Platform::Runtime::Boxed parameter, int poolCountByFirst, CacheType cacheByFirst);
    // Drops the pending callbacks; the load goes on and its wrapper goes idle into the pool.
    static void CancelCreate(uint64_t id);
    // Releases every idle wrapper and empties the pending callbacks; pools with wrappers in use stay.
    static void Clear();
    // Wrappers of the key, idle or in use; for inspection.
    static std::size_t PoolSize(int32_t resKey);

    bool IsInvalid() const { return m_IsInvalid; }
    Platform::Runtime::Event<int32_t, const std::shared_ptr<ModelObject>&> OnResume;
    Platform::Runtime::Event<int32_t, const std::shared_ptr<ModelObject>&> OnSuspend;

    void Destroy() { Suspend(); }
    void Resume(bool active);
    void Suspend();
    void Release();
    void CheckRedundancy();
    void CollectInitial();
    void ResetInitial();
    // The scene object or its transform no longer exists.
    bool AbnormalFailure() const { return m_GameObject.Get() == nullptr || transform() == nullptr; }

    int32_t ResKey() const { return m_ResKey; }
    uint64_t DataID() const { return m_DataID; }
    const Platform::Runtime::Boxed& Parameter() const { return m_Parameter; }
    SceneObject* gameObject() const { return m_GameObject.Get(); }
    Transform* transform() const;

    // On an idle or released wrapper the getters answer neutral values and the setters do nothing; in
    // use, a setter writes only a value that differs.
    std::string Name() const;
    void Name(const std::string& value);
    bool Active() const;
    void Active(bool value);
    bool ActiveInHierarchy() const;
    Vector3 Position() const;
    void Position(Vector3 value);
    Vector3 LocalPosition() const;
    void LocalPosition(Vector3 value);
    float LocalPositionX() const { return LocalPosition().x; }
    float LocalPositionY() const { return LocalPosition().y; }
    float LocalPositionZ() const { return LocalPosition().z; }
    void LocalPositionX(float value) { SetLocalPositionPart(0, value); }
    void LocalPositionY(float value) { SetLocalPositionPart(1, value); }
    void LocalPositionZ(float value) { SetLocalPositionPart(2, value); }
    Vector3 LocalScale() const;
    void LocalScale(Vector3 value);
    Quaternion Rotation() const;
    void Rotation(Quaternion value);
    Quaternion LocalRotation() const;
    void LocalRotation(Quaternion value);
    // The object's axes in the world, and its rotations as Euler angles in degrees.
    Vector3 Forward() const;
    void Forward(Vector3 value);
    Vector3 Right() const;
    void Right(Vector3 value);
    Vector3 Up() const;
    void Up(Vector3 value);
    Vector3 EulerAngles() const;
    void EulerAngles(Vector3 value);
    Vector3 LocalEulerAngles() const;
    void LocalEulerAngles(Vector3 value);

    // Read also while idle; written (to the object and all its descendants) only in use.
    virtual eLayer Layer() const;
    virtual void Layer(eLayer value);
    // These act whenever the transform exists, in use or not.
    void SetParent(Transform* parent);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // Rotates about the object's own axes, in degrees (z, then x, then y).
    virtual void Rotate(Vector3 eulerAngles);
    // The descendant at a '/'-separated path; none for an empty path or a missing transform.
    virtual Transform* FindChild(const std::string& path) const;

    // Components kept in the wrapper's bag under a key; a none key (or an empty text key where the kind is
    // known) is the kind's full type name. None on an idle wrapper.
    Platform::Engine::Component* AddComponent(const ComponentClass& type, ComponentKey key = {},
                                              const std::string& path = {}, bool bAddMiss = true);
    template <class T> T* AddComponent(ComponentKey key = {}, const std::string& path = {}, bool bAddMiss = true)
    {
        return dynamic_cast<T*>(AddComponent(ComponentClass::Of<T>(), std::move(key), path, bAddMiss));
    }
    // None also when both key and type are none; without a type, what the bag holds under the key.
    Platform::Engine::Component* GetComponent(ComponentKey key, const ComponentClass* type,
                                              const std::string& path = {}, bool bAddMiss = false);
    Platform::Engine::Component* GetComponent(const ComponentClass& type, ComponentKey key = {},
                                              const std::string& path = {}, bool bAddMiss = false)
    {
        return AddComponent(type, std::move(key), path, bAddMiss);
    }
    template <class T> T* GetComponent(ComponentKey key = {}, const std::string& path = {}, bool bAddMiss = false)
    {
        return AddComponent<T>(std::move(key), path, bAddMiss);
    }
    bool HasComponent(const ComponentClass* type, ComponentKey key = {}) const;
    template <class T> bool HasComponent(ComponentKey key = {}) const
    {
        const ComponentClass type = ComponentClass::Of<T>();
        return HasComponent(&type, std::move(key));
    }
    // Forgets the key and destroys its component at once; also drops it from the keys this wrapper added.
    void RemoveComponent(const ComponentKey& key);
    void RemoveComponent(const ComponentClass& type) { RemoveComponent(DefaultKey(type, {})); }
    // Forgets and destroys, but leaves the added-key list as it is.
    template <class T> void RemoveComponent(ComponentKey key)
    {
        if (!m_IsInvalid)
        {
            m_Components.Detach(DefaultKey(ComponentClass::Of<T>(), std::move(key)), true);
        }
    }
    // The engine's search of the object and its descendants, depth first; none or empty while idle.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

private:
    struct PendingCreation;

    static ComponentKey DefaultKey(const ComponentClass& type, ComponentKey key);
    static void OnLoad(const PendingCreation& creation, int32_t key, Asset& asset);
    // Depth first from `go`; false once `visit` asked to stop.
    static bool ForEachBelow(SceneObject& go, bool includeInactive, const std::function<bool(SceneObject&)>& visit);
    void SetLocalPositionPart(int index, float value);
    void ClearEvents();

    bool m_IsInvalid = true;
    int32_t m_ResKey = 0;
    uint64_t m_DataID = 0;
    Components m_Components;
    Platform::Engine::ObjectRef<SceneObject> m_GameObject;
    // Set while the wrapper holds its object's transform (the transform lives inside the object).
    bool m_Transform = false;
    // The booked asset copy the object was built from.
    EngineAsset m_Source;
    std::vector<ComponentKey> m_NewAddTransKey;
    Platform::Runtime::Boxed m_Parameter;
    ModelInitialState m_Initial = ModelInitialState::WithLocalScale(Vector3{});
};

template <class T> T* ModelObject::GetComponentInChildren(bool includeInactive) const
{
    SceneObject* go = m_GameObject.Get();
    if (m_IsInvalid || go == nullptr)
    {
        return nullptr;
    }
    T* found = nullptr;
    ForEachBelow(*go, includeInactive, [&found](SceneObject& object) {
        found = object.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T> std::vector<T*> ModelObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    SceneObject* go = m_GameObject.Get();
    if (m_IsInvalid || go == nullptr)
    {
        return found;
    }
    ForEachBelow(*go, includeInactive, [&found](SceneObject& object) {
        for (T* component : object.GetComponents<T>())
        {
            found.push_back(component);
        }
        return true;
    });
    return found;
}

} // namespace CorvaFramework
