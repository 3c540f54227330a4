#pragma once

#include "framework/kernel/Components.h"
#include "framework/kernel/LayerModule.h"
#include "framework/resource/BundleObject.h"
#include "framework/serialization/SValue.h"
#include "framework/serialization/SlottedValues.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <unordered_map>

namespace CorvaFramework
{

// The wrapper through which framework and game code holds an engine scene object. Every property lives
// in a member bag and is pushed to the engine object when written; reads answer from the bag, never from
// the engine. Components that code asked for are registered by key. Main thread only.
class CGameObject : public std::enable_shared_from_this<CGameObject>
{
public:
    enum class eMember : int32_t
    {
        parent = 0,
        name = 1,
        activeSelf = 2,
        activeInHierarchy = 3,
        position = 4,
        localPosition = 5,
        forward = 6,
        right = 7,
        up = 8,
        localScale = 9,
        rotation = 10,
        localRotation = 11,
        eulerAngles = 12,
        localEulerAngles = 13,
        layer = 14,
        isUI = 15,
        sibling = 16,
        pivot = 17,
        anchorMin = 18,
        anchorMax = 19,
        offsetMin = 20,
        offsetMax = 21,
        anchoredPosition = 22,
        anchoredPosition3D = 23,
        sizeDelta = 24,
        isStatic = 25,
        ParticleStart = 26,
        ParticleMax = 526,
        Max = 527,
    };

    using Vector2 = Platform::Engine::Vector2;
    using Vector3 = Platform::Engine::Vector3;
    using Quaternion = Platform::Engine::Quaternion;
    using SceneObject = Platform::Engine::SceneObject;
    using Transform = Platform::Engine::Transform;
    using RectTransform = Platform::Engine::RectTransform;

    CGameObject() = default;
    virtual ~CGameObject() = default;
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // A none `go` makes a new engine object named `name` at the origin with unit scale.
    static std::shared_ptr<CGameObject> Create(const std::string& name, SceneObject* go = nullptr,
                                               bool isUI = false, bool isRes = false,
                                               bool isModelPool = false);

    // A wrapper of a bare engine object from the shared empty pool; Destroy() hands the object back.
    static std::shared_ptr<CGameObject> CreateEmpty(const std::string& name);

    // Binds `go` (none is ignored). Another engine object bound before is released first.
    void SetGameObject(const std::string& name, SceneObject* go, bool isUI, bool isRes, bool isModelPool);

    // The resource instance the bound object was made from; destruction hands it back to the resource
    // module (an `isRes` wrapper without one only destroys its engine object).
    void SetResAsset(EngineAsset asset) { m_ResAsset = std::move(asset); }

    // Member bag.
    void SetMember(int32_t key, SValue value);
    void SetMember(eMember key, SValue value) { SetMember(static_cast<int32_t>(key), std::move(value)); }
    // An object member (a wrapper or an engine transform boxed by BoxObject/BoxTransform); none is nil.
    void SetMember(int32_t key, SObject object) { SetMember(key, SValue::FromObject(std::move(object))); }
    void SetMember(eMember key, SObject object) { SetMember(static_cast<int32_t>(key), std::move(object)); }
    void SetMemberEnum(int32_t key, int32_t value) { SetMember(key, SValue(value)); }
    void SetMemberEnum(eMember key, int32_t value) { SetMemberEnum(static_cast<int32_t>(key), value); }
    const SValue& GetMember(int32_t key) const;
    const SValue& GetMember(eMember key) const { return GetMember(static_cast<int32_t>(key)); }
    // Typed reads: a text (warned about on every use), or the stored object as a T (none when absent;
    // an object of another type throws Platform::Runtime::BoxedCastError).
    template <class T> auto GetMember(int32_t key) const;
    template <class T> auto GetMember(eMember key) const { return GetMember<T>(static_cast<int32_t>(key)); }
    // 0 when absent or not stored as an integer of at most 32 bits.
    int32_t GetMemberEnum(int32_t key) const;
    int32_t GetMemberEnum(eMember key) const { return GetMemberEnum(static_cast<int32_t>(key)); }
    bool HasMember(int32_t key) const { return m_Members.Find(key) != nullptr; }
    bool HasMember(eMember key) const { return HasMember(static_cast<int32_t>(key)); }

    // Properties.
    std::string Name() const { return GetMember(eMember::name).ToString(); }
    void Name(const std::string& value) { SetMember(eMember::name, SValue::Ctor(value)); }
    bool isStatic() const { return GetMember(eMember::isStatic).ToBoolean(); }
    void isStatic(bool value) { SetMember(eMember::isStatic, SValue(value)); }
    bool Active() const { return GetMember(eMember::activeSelf).ToBoolean(); }
    void Active(bool value) { SetMember(eMember::activeSelf, SValue(value)); }
    bool ActiveInHierarchy() const;
    Vector3 Position() const { return GetMember(eMember::position).ToVector3(); }
    void Position(Vector3 value) { SetTransformMember(eMember::position, value); }
    Vector3 LocalPosition() const { return GetMember(eMember::localPosition).ToVector3(); }
    void LocalPosition(Vector3 value) { SetTransformMember(eMember::localPosition, value); }
    float LocalPositionX() const { return LocalPosition().x; }
    float LocalPositionY() const { return LocalPosition().y; }
    float LocalPositionZ() const { return LocalPosition().z; }
    void LocalPositionX(float value) { SetLocalPositionPart(0, value); }
    void LocalPositionY(float value) { SetLocalPositionPart(1, value); }
    void LocalPositionZ(float value) { SetLocalPositionPart(2, value); }
    Vector3 LocalScale() const { return GetMember(eMember::localScale).ToVector3(); }
    void LocalScale(Vector3 value) { SetTransformMember(eMember::localScale, value); }
    Quaternion Rotation() const { return GetMember(eMember::rotation).ToQuaternion(); }
    void Rotation(Quaternion value) { SetTransformMember(eMember::rotation, value); }
    Quaternion LocalRotation() const { return GetMember(eMember::localRotation).ToQuaternion(); }
    void LocalRotation(Quaternion value) { SetTransformMember(eMember::localRotation, value); }
    Vector3 Forward() const { return GetMember(eMember::forward).ToVector3(); }
    void Forward(Vector3 value) { SetTransformMember(eMember::forward, value); }
    Vector3 Right() const { return GetMember(eMember::right).ToVector3(); }
    void Right(Vector3 value) { SetTransformMember(eMember::right, value); }
    Vector3 Up() const { return GetMember(eMember::up).ToVector3(); }
    void Up(Vector3 value) { SetTransformMember(eMember::up, value); }
    Vector3 EulerAngles() const { return GetMember(eMember::eulerAngles).ToVector3(); }
    void EulerAngles(Vector3 value) { SetTransformMember(eMember::eulerAngles, value); }
    Vector3 LocalEulerAngles() const { return GetMember(eMember::localEulerAngles).ToVector3(); }
    void LocalEulerAngles(Vector3 value) { SetTransformMember(eMember::localEulerAngles, value); }
    int32_t Layer() const { return GetMemberEnum(eMember::layer); }
    void Layer(int32_t value) { SetMemberEnum(eMember::layer, value); }
    bool IsUI() const { return GetMember(eMember::isUI).ToBoolean(); }
    int32_t Sibling() const { return GetMember(eMember::sibling).ToInt32(); }
    void Sibling(int32_t value) { SetMember(eMember::sibling, SValue(value)); }
    Vector2 Pivot() const { return GetMember(eMember::pivot).ToVector2(); }
    void Pivot(Vector2 value) { SetMember(eMember::pivot, SValue::Ctor(value)); }
    Vector2 AnchorMin() const { return GetMember(eMember::anchorMin).ToVector2(); }
    void AnchorMin(Vector2 value) { SetMember(eMember::anchorMin, SValue::Ctor(value)); }
    Vector2 AnchorMax() const { return GetMember(eMember::anchorMax).ToVector2(); }
    void AnchorMax(Vector2 value) { SetMember(eMember::anchorMax, SValue::Ctor(value)); }
    Vector2 OffsetMin() const { return GetMember(eMember::offsetMin).ToVector2(); }
    void OffsetMin(Vector2 value) { SetMember(eMember::offsetMin, SValue::Ctor(value)); }
    Vector2 OffsetMax() const { return GetMember(eMember::offsetMax).ToVector2(); }
    void OffsetMax(Vector2 value) { SetMember(eMember::offsetMax, SValue::Ctor(value)); }
    Vector2 AnchoredPosition() const { return GetMember(eMember::anchoredPosition).ToVector2(); }
    void AnchoredPosition(Vector2 value) { SetMember(eMember::anchoredPosition, SValue::Ctor(value)); }
    Vector3 AnchoredPosition3D() const { return GetMember(eMember::anchoredPosition3D).ToVector3(); }
    void AnchoredPosition3D(Vector3 value) { SetMember(eMember::anchoredPosition3D, SValue::Ctor(value)); }
    Vector2 SizeDelta() const { return GetMember(eMember::sizeDelta).ToVector2(); }
    void SizeDelta(Vector2 value) { SetMember(eMember::sizeDelta, SValue::Ctor(value)); }
    float SizeDeltaX() const { return SizeDelta().x; }
    float SizeDeltaY() const { return SizeDelta().y; }
    void SizeDeltaX(float value) { SetSizeDeltaPart(0, value); }
    void SizeDeltaY(float value) { SetSizeDeltaPart(1, value); }
    float AnchoredPositionX() const { return AnchoredPosition().x; }
    float AnchoredPositionY() const { return AnchoredPosition().y; }
    void AnchoredPositionX(float value) { SetAnchoredPositionPart(0, value); }
    void AnchoredPositionY(float value) { SetAnchoredPositionPart(1, value); }
    float AnchoredPosition3DX() const { return AnchoredPosition3D().x; }
    float AnchoredPosition3DY() const { return AnchoredPosition3D().y; }
    float AnchoredPosition3DZ() const { return AnchoredPosition3D().z; }
    void AnchoredPosition3DX(float value) { SetAnchoredPosition3DPart(0, value); }
    void AnchoredPosition3DY(float value) { SetAnchoredPosition3DPart(1, value); }
    void AnchoredPosition3DZ(float value) { SetAnchoredPosition3DPart(2, value); }

    // The member `parent` holds a wrapper, or an engine transform (after SetTransformParent or a binding
    // that found the object already parented). Parent() answers only a wrapper; ParentTransform() the
    // transform of either (none when the wrapper has none or the object is gone).
    std::shared_ptr<CGameObject> Parent() const;
    Transform* ParentTransform() const;
    void SetParent(const std::shared_ptr<CGameObject>& parent);
    void SetTransformParent(Transform* parent);

    SceneObject* Go() const { return m_gameObject.Get(); }
    // Asks for what a write of `member` reads first (the object's handle and the member's slot), ahead
    // of it.
    void PrefetchMember(eMember member) const
    {
        __builtin_prefetch(this);
        m_Members.Prefetch(static_cast<int32_t>(member));
    }
    Transform* GetTransform() const;
    int32_t ResKey() const { return m_ResKey; }
    void ResKey(int32_t value) { m_ResKey = value; }
    bool IsDestroy() const { return m_IsDestroy; }

    void SetAsFirstSibling();
    void SetAsLastSibling();
    // On a bound rect transform; the bag is not updated.
    void SetInsetAndSizeFromParentEdge(RectTransform::Edge edge, float inset, float size);
    void SetSizeWithCurrentAnchors(RectTransform::Axis axis, float size);
    void ForceRebuildLayoutImmediate();
    // Turn the bound transform (by Euler angles in its own space, or to face a world point); the rotation
    // members keep what was last written.
    void Rotate(Vector3 eulerAngles);
    void LookAt(Vector3 worldPosition);
    Transform* FindChild(const std::string& path) const;
    void Identity();
    void DontDestroyOnLoad();

    void Destroy(bool isDestroyGo);
    virtual void Destroy();

    // The default registration key of a component type: its name, computed once per type.
    template <class T> static std::string GetType() { return TypeNameOf(typeid(T)); }

    // Components, registered by key; a none or empty text key is the type's name.
    template <class T>
    T* AddComponent(ComponentKey key = {}, const std::string& path = {}, bool bAddMiss = true);
    template <class T>
    T* GetComponent(ComponentKey key = {}, const std::string& path = {}, bool bAddMiss = false)
    {
        return AddComponent<T>(std::move(key), path, bAddMiss);
    }
    // The same with the component class as a value. A none or empty text key is the class's name; the
    // form taking a key first answers none when key and class are both none, and without a class only
    // looks the key up.
    Platform::Engine::Component* AddComponent(const ComponentClass& type, ComponentKey key = {},
                                              const std::string& path = {}, bool bAddMiss = true);
    Platform::Engine::Component* GetComponent(ComponentKey key, const ComponentClass* type,
                                              const std::string& path = {}, bool bAddMiss = false);
    Platform::Engine::Component* GetComponent(const ComponentClass& type, ComponentKey key = {},
                                              const std::string& path = {}, bool bAddMiss = false)
    {
        return AddComponent(type, std::move(key), path, bAddMiss);
    }
    static std::string GetType(const ComponentClass& type)
    {
        return type.type != nullptr ? TypeNameOf(*type.type) : std::string();
    }
    // Only a none key stands for the type's name here: an empty text key is looked up as it is.
    template <class T> bool HasComponent(ComponentKey key = {}) const
    {
        return UseComponents().Has(NoneKeyDefault<T>(std::move(key)));
    }
    // Drops the registration and destroys the engine component at once.
    void RemoveComponent(const ComponentKey& key) { UseComponents().Detach(key, true); }
    template <class T> void RemoveComponent(ComponentKey key = {})
    {
        RemoveComponent(NoneKeyDefault<T>(std::move(key)));
    }

    // Identity equality: two wrappers of one engine object are different.
    bool Equals(const CGameObject* other) const { return other == this; }

    // Object values for the member bag: a wrapper (held, as a script would hold it) and an engine
    // transform (held weakly: it reads as none once its object is destroyed). None gives none.
    static SObject BoxObject(const std::shared_ptr<CGameObject>& wrapper);
    static SObject BoxTransform(Transform* transform);
    // The transform an object value stands for; none for another object or a destroyed one.
    static Transform* UnboxTransform(const SObject& object);

protected:
    // A none `go` makes a new engine object named `name` at the origin with unit scale; then binds.
    void Initialization(const std::string& name, SceneObject* go, bool isUI, bool isRes, bool isModelPool);
    void InitializationEmpty(const std::string& name);
    void IsUI(bool value) { SetMember(eMember::isUI, SValue(value)); }
    void IsDestroy(bool value) { m_IsDestroy = value; }
    RectTransform* UITransform() const;

    // `stored` is what the bag holds for `key` after the set (none when it holds nothing). The typed
    // placement setters (Position, LocalRotation, ...) apply the transform rule themselves, as this does.
    virtual void OnSetMember(int32_t key, const SValue& value, const SValue& stored);
    virtual SValue GetOriginalMember(int32_t key) const;
    virtual bool OnSetChildMember(int32_t key, const SValue& value);
    virtual void OnChangedMember(int32_t key, const SValue& value);
    virtual SValue GetOriginalChildMember(int32_t key) const;
    virtual void RelationChildMembers() {}
    virtual void OnDestroy() {}

private:
    static void RegisterTypes();
    // For a weak parent reference: true and the parent (none once it is gone); false for any other object.
    static std::pair<bool, std::shared_ptr<CGameObject>> LockParentRef(const SObject& object);
    static void WarnTextRead();
    template <class T> static ComponentKey DefaultKey(ComponentKey key);
    template <class T> static ComponentKey NoneKeyDefault(ComponentKey key)
    {
        return key.IsNone() ? ComponentKey(TypeNameOf(typeid(T))) : std::move(key);
    }
    static std::string TypeNameOf(const std::type_info& type);
    // The container; an empty wrapper's use is logged as an error and goes on.
    Components& UseComponents() const;

    // The known members: parent to isStatic, one slot each; other keys live in the map.
    static constexpr int32_t KnownMemberCount = static_cast<int32_t>(eMember::ParticleStart);
    // SetMember of a vector or rotation without boxing it first: the same store, rules and notice.
    void SetTransformMember(eMember member, Vector3 value);
    void SetTransformMember(eMember member, Quaternion value);
    template <class T> void SetUnboxedMember(eMember member, T value);

    void SetLocalPositionPart(int index, float value);
    void SetAnchoredPosition3DPart(int index, float value);
    void SetAnchoredPositionPart(int index, float value);
    void SetSizeDeltaPart(int index, float value);
    void RelationMembers();
    void SetMemberInternal(int32_t key, SValue value);
    void DestroyForModel();
    void ReleaseEngineObject(bool isDestroyGo);
    void ApplyParent(const SValue& value, Transform& transform);
    // False when the rule found the engine already equal and stops.
    bool ApplyTransformKey(int32_t key, const SValue& stored, Transform& transform);
    bool ApplyRectKey(int32_t key, const SValue& stored);

    // The flags beside the object: a placement write reads them with it, before the member slots.
    Platform::Engine::ObjectRef<SceneObject> m_gameObject;
    bool m_HasTransform = false;
    bool m_HasUITransform = false;
    bool m_IsDestroy = false;
    bool m_IsUI = false;
    bool m_IsRes = false;
    bool m_IsModelPool = false;
    bool isEmpty = false;
    int32_t m_ResKey = 0;
    mutable Components m_Components;
    SlottedValues<0, KnownMemberCount> m_Members;
    EngineAsset m_ResAsset;
};

template <class T> auto CGameObject::GetMember(int32_t key) const
{
    if constexpr (std::is_same_v<T, std::string>)
    {
        if (!HasMember(key))
        {
            return std::string();
        }
        WarnTextRead();
        return GetMember(key).ToString();
    }
    else
    {
        if (!HasMember(key))
        {
            return std::shared_ptr<T>();
        }
        RegisterTypes();
        const SObject object = GetMember(key).ToObject();
        if (!object)
        {
            return std::shared_ptr<T>();
        }
        if (auto [isRef, parent] = LockParentRef(object); isRef)
        {
            return std::dynamic_pointer_cast<T>(parent);
        }
        return object->template Get<std::shared_ptr<T>>();
    }
}

template <class T> ComponentKey CGameObject::DefaultKey(ComponentKey key)
{
    if (key.IsNone() || key == ComponentKey(std::string()))
    {
        return ComponentKey(TypeNameOf(typeid(T)));
    }
    return key;
}

template <class T> T* CGameObject::AddComponent(ComponentKey key, const std::string& path, bool bAddMiss)
{
    key = DefaultKey<T>(std::move(key));
    Components& components = UseComponents();
    components.Attach<T>(m_gameObject.Get(), key, path, bAddMiss);
    return components.Get<T>(key);
}

} // namespace CorvaFramework
