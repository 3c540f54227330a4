#include "framework/model/CGameObject.h"

#include "framework/base/ClassStatic.h"
#include "framework/base/TypeName.h"
#include "framework/device/EngineUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/ModelPool.h"
#include "framework/resource/GameObjectPool.h"
#include "framework/resource/ResourceModule.h"
#include "platform/runtime/TypeRegistryBuilder.h"

#include "platform/engine/Instantiate.h"

#include <cmath>
#include <mutex>
#include <typeindex>

namespace CorvaFramework
{

using Platform::Engine::Object;

namespace
{

bool IsRectKey(int32_t key)
{
    return key >= static_cast<int32_t>(CGameObject::eMember::pivot) &&
           key <= static_cast<int32_t>(CGameObject::eMember::sizeDelta);
}

const char* PositionKeyName(int32_t key)
{
    return key == static_cast<int32_t>(CGameObject::eMember::position) ? "position" : "localPosition";
}

// The shared pool of bare engine objects for empty wrappers, with the template and the root it hangs
// its idle objects under (a root that survives scene loads).
struct EmptyPool
{
    static constexpr int InitCount = 10;
    static constexpr int MaxCount = 100;

    Platform::Engine::ObjectRef<CGameObject::SceneObject> root;
    Platform::Engine::ObjectRef<CGameObject::SceneObject> prefab;
    std::unique_ptr<GameObjectPool> pool;

    // An engine shut down under the pool takes its objects with it; the pool is made again.
    bool Ready() const { return pool != nullptr && root.IsAlive() && prefab.IsAlive(); }

    void Make()
    {
        auto* templateObject = CGameObject::SceneObject::Create("EmptyPoolIns");
        auto* rootObject = CGameObject::SceneObject::Create("EmptyPool");
        rootObject->GetTransform().SetParent(nullptr);
        Object::DontDestroyOnLoad(rootObject);
        templateObject->GetTransform().SetParent(&rootObject->GetTransform(), false);
        root = rootObject;
        prefab = templateObject;
        pool = std::make_unique<GameObjectPool>(templateObject, InitCount, &rootObject->GetTransform(),
                                                MaxCount);
    }
};

// The engine's transform in the member bag: a weak handle to its scene object.
struct TransformRef
{
    Platform::Engine::ObjectRef<CGameObject::SceneObject> owner;
};

// A parent wrapper in the member bag: held weakly, since a parent usually holds its children and a strong
// back-reference would keep both alive for ever.
struct WrapperRef
{
    std::weak_ptr<CGameObject> wrapper;
};

// A boxed wrapper of any class derived from CGameObject (the types must be registered).
bool IsWrapper(const SObject& object)
{
    return object && object->Type() != nullptr &&
           object->Type()->IsAssignableTo(Platform::Runtime::TypeOf<CGameObject>());
}

// The wrapper a parent value names: a weak parent reference or a wrapper written as an object.
std::shared_ptr<CGameObject> WrapperOf(const SObject& object)
{
    if (!object)
    {
        return nullptr;
    }
    if (object->Type() == &Platform::Runtime::TypeOf<WrapperRef>())
    {
        return static_cast<const WrapperRef*>(object->Address())->wrapper.lock();
    }
    return IsWrapper(object) ? object->Get<std::shared_ptr<CGameObject>>() : nullptr;
}

EmptyPool& SharedEmptyPool()
{
    return ClassStatic<EmptyPool>();
}

} // namespace

std::shared_ptr<CGameObject> CGameObject::CreateEmpty(const std::string& name)
{
    auto wrapper = std::make_shared<CGameObject>();
    wrapper->InitializationEmpty(name);
    return wrapper;
}

void CGameObject::InitializationEmpty(const std::string& name)
{
    EmptyPool& pool = SharedEmptyPool();
    if (!pool.Ready())
    {
        pool.Make();
    }
    SetGameObject(name, pool.pool->Instantiate(), false, false, false);
    isEmpty = true;
}

std::shared_ptr<CGameObject> CGameObject::Create(const std::string& name, SceneObject* go, bool isUI,
                                                 bool isRes, bool isModelPool)
{
    auto wrapper = std::make_shared<CGameObject>();
    wrapper->Initialization(name, go, isUI, isRes, isModelPool);
    return wrapper;
}

void CGameObject::Initialization(const std::string& name, SceneObject* go, bool isUI, bool isRes,
                                 bool isModelPool)
{
    if (go == nullptr)
    {
        go = SceneObject::Create(name);
        EngineUtility::Identity(*go);
    }
    SetGameObject(name, go, isUI, isRes, isModelPool);
}

void CGameObject::SetGameObject(const std::string& name, SceneObject* go, bool isUI, bool isRes,
                                bool isModelPool)
{
    if (go == nullptr)
    {
        return;
    }
    if (SceneObject* old = m_gameObject.Get())
    {
        if (old->GetInstanceID() != go->GetInstanceID())
        {
            Destroy();
        }
        else
        {
            CDebug::Log("INSTANCEID == {0} = {1}= {2} = {3}", old->GetInstanceID(), go->GetInstanceID(),
                        old->Name(), go->Name());
        }
    }
    m_IsDestroy = false;
    m_gameObject = go;
    go->SetName(name);
    m_HasTransform = true;
    if (isUI)
    {
        go->AddRectTransform();
        m_HasUITransform = true;
    }
    m_IsUI = isUI;
    m_IsRes = isRes;
    m_IsModelPool = isModelPool;
    RelationMembers();
}

// --- member bag ---

void CGameObject::SetMember(int32_t key, SValue value)
{
    const bool nil = value.IsNil();
    SValue* stored = m_Members.Find(key);
    if (stored != nullptr)
    {
        if (*stored != value)
        {
            *stored = value;
        }
    }
    else if (!nil)
    {
        stored = &m_Members.Add(key, value);
    }
    OnSetMember(key, value, stored != nullptr ? *stored : SValue::Nil);
    if (nil)
    {
        m_Members.Erase(key);
    }
}

namespace
{

// The payload of a vector or rotation kind, and its kind's equality (the same answer as == on two
// values of that kind).
template <class T> struct Unboxed;

template <> struct Unboxed<CGameObject::Vector3>
{
    static constexpr SValue::Type Kind = SValue::Type::Vector3;
    static CGameObject::Vector3& Payload(SValue& value) { return value._val._vector3; }
    static bool Same(CGameObject::Vector3 a, CGameObject::Vector3 b) { return SValueNear::Same(a, b); }
};

template <> struct Unboxed<CGameObject::Quaternion>
{
    static constexpr SValue::Type Kind = SValue::Type::Quaternion;
    static CGameObject::Quaternion& Payload(SValue& value) { return value._val._quaternion; }
    static bool Same(CGameObject::Quaternion a, CGameObject::Quaternion b) { return SValueNear::Same(a, b); }
};

} // namespace

// A frame writes placements many times over; this is SetMember for a known member and a value that is
// never nil, with the stored value compared and replaced in place.
template <class T> void CGameObject::SetUnboxedMember(eMember member, T value)
{
    using Traits = Unboxed<T>;
    const auto key = static_cast<int32_t>(member);
    SValue boxed;
    boxed.type = Traits::Kind;
    Traits::Payload(boxed) = value;
    SValue* slot = m_Members.Find(key);
    if (slot == nullptr)
    {
        slot = &m_Members.Add(key, boxed);
    }
    else if (slot->type != Traits::Kind)
    {
        // Another kind written through the bag: the general comparison decides.
        if (*slot != boxed)
        {
            *slot = boxed;
        }
    }
    else if (!Traits::Same(Traits::Payload(*slot), value))
    {
        Traits::Payload(*slot) = value;
    }
    OnSetMember(key, boxed, *slot);
}

void CGameObject::SetTransformMember(eMember member, Vector3 value)
{
    SetUnboxedMember(member, value);
}

void CGameObject::SetTransformMember(eMember member, Quaternion value)
{
    SetUnboxedMember(member, value);
}

void CGameObject::SetMemberInternal(int32_t key, SValue value)
{
    SValue* stored = m_Members.Find(key);
    if (stored == nullptr)
    {
        m_Members.Add(key, std::move(value));
    }
    else if (*stored != value)
    {
        *stored = std::move(value);
    }
}

const SValue& CGameObject::GetMember(int32_t key) const
{
    const SValue* stored = m_Members.Find(key);
    return stored != nullptr ? *stored : SValue::Nil;
}

int32_t CGameObject::GetMemberEnum(int32_t key) const
{
    const SValue& value = GetMember(key);
    switch (value.type)
    {
    case SValue::Type::Int8:
    case SValue::Type::UInt8:
    case SValue::Type::Int16:
    case SValue::Type::UInt16:
    case SValue::Type::Int32:
        return value.ToInt32();
    default:
        return 0;
    }
}

void CGameObject::RelationMembers()
{
    // The parent is stored without applying its rule: the rule writes the bag's local placement back,
    // and a fresh bag holds zeros that would collapse an object that arrives already parented. A top-level
    // object drops a parent kept from an earlier binding, which would no longer be true.
    const int32_t parentKey = static_cast<int32_t>(eMember::parent);
    SValue parent = GetOriginalMember(parentKey);
    if (parent != SValue::Nil)
    {
        SetMemberInternal(parentKey, std::move(parent));
    }
    else
    {
        m_Members.Erase(parentKey);
    }
    for (int32_t key = static_cast<int32_t>(eMember::name); key <= static_cast<int32_t>(eMember::isStatic);
         ++key)
    {
        SValue original = GetOriginalMember(key);
        if (original != SValue::Nil)
        {
            SetMember(key, std::move(original));
        }
    }
    RelationChildMembers();
}

SValue CGameObject::GetOriginalMember(int32_t key) const
{
    SceneObject* go = Go();
    Transform* transform = GetTransform();
    if (go == nullptr || transform == nullptr)
    {
        return SValue::Nil;
    }
    switch (static_cast<eMember>(key))
    {
    case eMember::parent:
        return transform->Parent() != nullptr ? SValue::FromObject(BoxTransform(transform->Parent()))
                                              : SValue::Nil;
    case eMember::name:
        return SValue::Ctor(go->Name());
    case eMember::activeSelf:
        return SValue::Ctor(go->ActiveSelf());
    case eMember::isStatic:
        return SValue::Ctor(go->IsStatic());
    case eMember::forward:
        return SValue::Ctor(transform->forward());
    case eMember::right:
        return SValue::Ctor(transform->right());
    case eMember::up:
        return SValue::Ctor(transform->up());
    case eMember::eulerAngles:
        return SValue::Ctor(transform->eulerAngles());
    case eMember::localEulerAngles:
        return SValue::Ctor(transform->localEulerAngles());
    case eMember::position:
        return SValue::Ctor(transform->Position());
    case eMember::localPosition:
        return SValue::Ctor(transform->LocalPosition());
    case eMember::localScale:
        return SValue::Ctor(transform->LocalScale());
    case eMember::rotation:
        return SValue::Ctor(transform->Rotation());
    case eMember::localRotation:
        return SValue::Ctor(transform->LocalRotation());
    case eMember::layer:
        return SValue::Ctor(static_cast<int32_t>(go->Layer()));
    case eMember::sibling:
        return SValue::Ctor(static_cast<int32_t>(transform->GetSiblingIndex()));
    default:
        return GetOriginalChildMember(key);
    }
}

SValue CGameObject::GetOriginalChildMember(int32_t) const
{
    return SValue::Nil;
}

bool CGameObject::OnSetChildMember(int32_t, const SValue&)
{
    return true;
}

void CGameObject::OnChangedMember(int32_t, const SValue&) {}

void CGameObject::OnSetMember(int32_t key, const SValue& value, const SValue& stored)
{
    SceneObject* go = Go();
    Transform* transform = GetTransform();
    if (go == nullptr || transform == nullptr)
    {
        return;
    }
    // The value the listeners hear; only a sibling index is read back from the engine.
    const SValue* changed = &value;
    SValue sibling;
    switch (static_cast<eMember>(key))
    {
    case eMember::parent:
        ApplyParent(value, *transform);
        break;
    case eMember::name:
        if (value == SValue::Ctor(go->Name()))
        {
            return;
        }
        go->SetName(value.ToString());
        break;
    case eMember::activeSelf:
        if (stored.ToBoolean() == go->ActiveSelf())
        {
            return;
        }
        go->SetActive(stored.ToBoolean());
        break;
    case eMember::layer:
    {
        const int32_t layer = GetMemberEnum(key);
        if (layer == go->Layer())
        {
            return;
        }
        go->SetLayer(layer);
        EngineUtility::SetChildLayer(*transform, layer);
        break;
    }
    case eMember::sibling:
        if (stored.ToInt32() == transform->GetSiblingIndex())
        {
            return;
        }
        transform->SetSiblingIndex(stored.ToInt32());
        sibling = SValue::Ctor(static_cast<int32_t>(transform->GetSiblingIndex()));
        changed = &sibling;
        break;
    case eMember::isStatic:
        if (value == SValue::Ctor(go->IsStatic()))
        {
            return;
        }
        go->SetStatic(value.ToBoolean());
        break;
    case eMember::activeInHierarchy:
    case eMember::isUI:
        if (!OnSetChildMember(key, value))
        {
            return;
        }
        break;
    default:
        if (IsRectKey(key))
        {
            if (!ApplyRectKey(key, stored))
            {
                return;
            }
        }
        else if (key >= static_cast<int32_t>(eMember::ParticleStart))
        {
            if (!OnSetChildMember(key, value))
            {
                return;
            }
        }
        else if (!ApplyTransformKey(key, stored, *transform))
        {
            return;
        }
        break;
    }
    OnChangedMember(key, *changed);
}

bool CGameObject::ApplyTransformKey(int32_t key, const SValue& stored, Transform& transform)
{
    switch (static_cast<eMember>(key))
    {
    case eMember::position:
    case eMember::localPosition:
    {
        const bool local = key == static_cast<int32_t>(eMember::localPosition);
        if (local && IsUI())
        {
            return false;
        }
        Vector3 target = stored.ToVector3();
        if (target == (local ? transform.LocalPosition() : transform.Position()))
        {
            return false;
        }
        if (std::isnan(target.x) || std::isnan(target.y) || std::isnan(target.z))
        {
            float* parts[3] = {&target.x, &target.y, &target.z};
            for (int index = 0; index < 3; ++index)
            {
                if (std::isnan(*parts[index]))
                {
                    *parts[index] = 0.0f;
                    CDebug::Log("{0} IsNaN {1} at {2}", PositionKeyName(key), Name(), index);
                }
            }
        }
        local ? transform.SetLocalPosition(target) : transform.SetPosition(target);
        return true;
    }
    case eMember::localScale:
        transform.SetLocalScale(stored.ToVector3());
        return true;
    case eMember::rotation:
        if (stored.ToQuaternion() == transform.Rotation())
        {
            return false;
        }
        transform.SetRotation(stored.ToQuaternion());
        return true;
    case eMember::localRotation:
        if (stored.ToQuaternion() == transform.LocalRotation())
        {
            return false;
        }
        transform.SetLocalRotation(stored.ToQuaternion());
        return true;
    case eMember::forward:
    case eMember::right:
    case eMember::up:
    {
        const Vector3 axis = stored.ToVector3();
        const auto member = static_cast<eMember>(key);
        const Vector3 current = member == eMember::forward ? transform.forward()
                                : member == eMember::right ? transform.right()
                                                           : transform.up();
        if (axis == current)
        {
            return false;
        }
        member == eMember::forward ? transform.SetForward(axis)
        : member == eMember::right ? transform.SetRight(axis)
                                   : transform.SetUp(axis);
        return true;
    }
    case eMember::eulerAngles:
        if (stored.ToVector3() == transform.eulerAngles())
        {
            return false;
        }
        transform.SetEulerAngles(stored.ToVector3());
        return true;
    case eMember::localEulerAngles:
        if (stored.ToVector3() == transform.localEulerAngles())
        {
            return false;
        }
        transform.SetLocalEulerAngles(stored.ToVector3());
        return true;
    default:
        return true;
    }
}

bool CGameObject::ApplyRectKey(int32_t key, const SValue& stored)
{
    RectTransform* rect = UITransform();
    if (rect == nullptr)
    {
        return true;
    }
    if (key == static_cast<int32_t>(eMember::anchoredPosition3D))
    {
        if (stored.ToVector3() == rect->AnchoredPosition3D())
        {
            return false;
        }
        rect->SetAnchoredPosition3D(stored.ToVector3());
        return true;
    }
    const Vector2 target = stored.ToVector2();
    Vector2 (RectTransform::*get)() const = nullptr;
    void (RectTransform::*set)(Vector2) = nullptr;
    switch (static_cast<eMember>(key))
    {
    case eMember::pivot:
        get = &RectTransform::Pivot;
        set = &RectTransform::SetPivot;
        break;
    case eMember::anchorMin:
        get = &RectTransform::AnchorMin;
        set = &RectTransform::SetAnchorMin;
        break;
    case eMember::anchorMax:
        get = &RectTransform::AnchorMax;
        set = &RectTransform::SetAnchorMax;
        break;
    case eMember::offsetMin:
        get = &RectTransform::OffsetMin;
        set = &RectTransform::SetOffsetMin;
        break;
    case eMember::offsetMax:
        get = &RectTransform::OffsetMax;
        set = &RectTransform::SetOffsetMax;
        break;
    case eMember::anchoredPosition:
        get = &RectTransform::AnchoredPosition;
        set = &RectTransform::SetAnchoredPosition;
        break;
    default:
        get = &RectTransform::SizeDelta;
        set = &RectTransform::SetSizeDelta;
        break;
    }
    if (target == (rect->*get)())
    {
        return false;
    }
    (rect->*set)(target);
    return true;
}

// --- component properties ---

namespace
{

void SetPart(CGameObject::Vector3& vector, int index, float value)
{
    (index == 0 ? vector.x : index == 1 ? vector.y : vector.z) = value;
}

void SetPart(CGameObject::Vector2& vector, int index, float value)
{
    (index == 0 ? vector.x : vector.y) = value;
}

} // namespace

void CGameObject::SetLocalPositionPart(int index, float value)
{
    Vector3 position = LocalPosition();
    SetPart(position, index, value);
    LocalPosition(position);
}

void CGameObject::SetAnchoredPosition3DPart(int index, float value)
{
    Vector3 position = AnchoredPosition3D();
    SetPart(position, index, value);
    AnchoredPosition3D(position);
}

void CGameObject::SetAnchoredPositionPart(int index, float value)
{
    Vector2 position = AnchoredPosition();
    SetPart(position, index, value);
    AnchoredPosition(position);
}

void CGameObject::SetSizeDeltaPart(int index, float value)
{
    Vector2 size = SizeDelta();
    SetPart(size, index, value);
    SizeDelta(size);
}

// --- engine side ---

bool CGameObject::ActiveInHierarchy() const
{
    SceneObject* go = Go();
    return go != nullptr && go->ActiveInHierarchy();
}

CGameObject::Transform* CGameObject::GetTransform() const
{
    SceneObject* go = Go();
    return go != nullptr && m_HasTransform ? &go->GetTransform() : nullptr;
}

CGameObject::RectTransform* CGameObject::UITransform() const
{
    SceneObject* go = Go();
    return go != nullptr && m_HasUITransform ? go->GetRectTransform() : nullptr;
}

std::shared_ptr<CGameObject> CGameObject::Parent() const
{
    const SValue& value = GetMember(eMember::parent);
    if (value.type != SValue::Type::Object || !value.obj)
    {
        return nullptr;
    }
    RegisterTypes();
    return WrapperOf(value.obj);
}

CGameObject::Transform* CGameObject::ParentTransform() const
{
    const SValue& value = GetMember(eMember::parent);
    if (value.type != SValue::Type::Object || !value.obj)
    {
        return nullptr;
    }
    if (auto wrapper = Parent())
    {
        return wrapper->GetTransform();
    }
    return UnboxTransform(value.obj);
}

void CGameObject::SetParent(const std::shared_ptr<CGameObject>& parent)
{
    if (GetTransform() == nullptr)
    {
        return;
    }
    if (!parent)
    {
        SetMember(eMember::parent, SObject());
        return;
    }
    RegisterTypes();
    auto ref = std::make_shared<WrapperRef>();
    ref->wrapper = parent;
    SetMember(eMember::parent,
              std::make_shared<const Platform::Runtime::Boxed>(Platform::Runtime::Boxed::From(ref)));
}

void CGameObject::SetTransformParent(Transform* parent)
{
    if (GetTransform() == nullptr)
    {
        return;
    }
    SetMember(eMember::parent, BoxTransform(parent));
}

void CGameObject::ApplyParent(const SValue& value, Transform& transform)
{
    const bool ui = IsUI();
    const Vector3 placement = ui ? AnchoredPosition3D() : LocalPosition();
    const Quaternion rotation = LocalRotation();
    const Vector3 scale = LocalScale();
    const SObject object = value.type == SValue::Type::Object ? value.obj : nullptr;
    if (!object)
    {
        transform.SetParent(nullptr);
    }
    else
    {
        RegisterTypes();
        if (std::shared_ptr<CGameObject> wrapper = WrapperOf(object))
        {
            transform.SetParent(wrapper->GetTransform());
        }
        else if (object->Type() == &Platform::Runtime::TypeOf<WrapperRef>())
        {
            transform.SetParent(nullptr); // the parent wrapper is gone
        }
        else if (object->Type() == &Platform::Runtime::TypeOf<TransformRef>())
        {
            transform.SetParent(UnboxTransform(object));
        }
        // Any other object leaves the parent as it is.
    }
    // The stored local placement holds under the new parent.
    ui ? AnchoredPosition3D(placement) : LocalPosition(placement);
    LocalRotation(rotation);
    LocalScale(scale);
}

void CGameObject::RegisterTypes()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            auto& registry = Platform::Runtime::TypeRegistry::Instance();
            if (registry.Find(typeid(CGameObject)) == nullptr)
            {
                Platform::Runtime::DefineClass<CGameObject>("CorvaFramework.CGameObject").Register();
            }
            if (registry.Find(typeid(WrapperRef)) == nullptr)
            {
                Platform::Runtime::DefineClass<WrapperRef>("CorvaFramework.CGameObjectParent")
                    .Text(
                        [](const WrapperRef& ref)
                        {
                            auto wrapper = ref.wrapper.lock();
                            return wrapper && wrapper->Go() != nullptr ? wrapper->Go()->Name()
                                                                       : std::string("null");
                        })
                    .Register();
            }
            if (registry.Find(typeid(TransformRef)) == nullptr)
            {
                Platform::Runtime::DefineClass<TransformRef>("Platform.Engine.Transform")
                    .Text([](const TransformRef& ref)
                          { return ref.owner ? ref.owner->Name() : std::string("null"); })
                    .Register();
            }
        });
}

std::pair<bool, std::shared_ptr<CGameObject>> CGameObject::LockParentRef(const SObject& object)
{
    if (!object || object->Type() != &Platform::Runtime::TypeOf<WrapperRef>())
    {
        return {false, nullptr};
    }
    return {true, static_cast<const WrapperRef*>(object->Address())->wrapper.lock()};
}

SObject CGameObject::BoxObject(const std::shared_ptr<CGameObject>& wrapper)
{
    if (!wrapper)
    {
        return nullptr;
    }
    RegisterTypes();
    return std::make_shared<const Platform::Runtime::Boxed>(Platform::Runtime::Boxed::From(wrapper));
}

SObject CGameObject::BoxTransform(Transform* transform)
{
    if (transform == nullptr)
    {
        return nullptr;
    }
    RegisterTypes();
    auto ref = std::make_shared<TransformRef>();
    ref->owner = &transform->GetSceneObject();
    return std::make_shared<const Platform::Runtime::Boxed>(Platform::Runtime::Boxed::From(ref));
}

CGameObject::Transform* CGameObject::UnboxTransform(const SObject& object)
{
    if (!object)
    {
        return nullptr;
    }
    RegisterTypes();
    if (object->Type() != &Platform::Runtime::TypeOf<TransformRef>())
    {
        return nullptr;
    }
    const auto* ref = static_cast<const TransformRef*>(object->Address());
    SceneObject* owner = ref->owner.Get();
    return owner != nullptr ? &owner->GetTransform() : nullptr;
}

void CGameObject::WarnTextRead()
{
    CDebug::LogWarning("not use GetMember<string>");
}

void CGameObject::SetAsFirstSibling()
{
    if (Transform* transform = GetTransform())
    {
        transform->SetAsFirstSibling();
        SetMemberInternal(static_cast<int32_t>(eMember::sibling),
                          SValue::Ctor(static_cast<int32_t>(transform->GetSiblingIndex())));
    }
}

void CGameObject::SetAsLastSibling()
{
    if (Transform* transform = GetTransform())
    {
        transform->SetAsLastSibling();
        SetMemberInternal(static_cast<int32_t>(eMember::sibling),
                          SValue::Ctor(static_cast<int32_t>(transform->GetSiblingIndex())));
    }
}

CGameObject::Transform* CGameObject::FindChild(const std::string& path) const
{
    SceneObject* go = GetTransform() != nullptr ? Go() : nullptr;
    if (path.empty() || go == nullptr)
    {
        return nullptr;
    }
    SceneObject* child = go->FindChild(path);
    return child != nullptr ? &child->GetTransform() : nullptr;
}

void CGameObject::SetInsetAndSizeFromParentEdge(RectTransform::Edge edge, float inset, float size)
{
    if (RectTransform* rect = UITransform())
    {
        rect->SetInsetAndSizeFromParentEdge(edge, inset, size);
    }
}

void CGameObject::SetSizeWithCurrentAnchors(RectTransform::Axis axis, float size)
{
    if (RectTransform* rect = UITransform())
    {
        rect->SetSizeWithCurrentAnchors(axis, size);
    }
}

void CGameObject::Rotate(Vector3 eulerAngles)
{
    if (Transform* transform = GetTransform())
    {
        transform->Rotate(eulerAngles);
    }
}

void CGameObject::LookAt(Vector3 worldPosition)
{
    if (Transform* transform = GetTransform())
    {
        transform->LookAt(worldPosition);
    }
}

void CGameObject::Identity()
{
    Position(Vector3::zero());
    LocalPosition(Vector3::zero());
    Rotation(Quaternion::identity());
    LocalRotation(Quaternion::identity());
    LocalScale(Vector3::one());
}

void CGameObject::DontDestroyOnLoad()
{
    Transform* transform = GetTransform();
    if (m_IsDestroy || Go() == nullptr || transform == nullptr || transform->Parent() != nullptr)
    {
        return;
    }
    Object::DontDestroyOnLoad(Go());
}

// --- destruction ---

Components& CGameObject::UseComponents() const
{
    if (isEmpty)
    {
        CDebug::LogError("Empty gameObj cannot use Components");
    }
    return m_Components;
}

void CGameObject::Destroy(bool isDestroyGo)
{
    if (m_IsModelPool)
    {
        DestroyForModel();
        return;
    }
    ReleaseEngineObject(isDestroyGo);
}

void CGameObject::Destroy()
{
    if (isEmpty)
    {
        // The object goes back to the pool; the wrapper lets go of it, so a second Destroy cannot
        // destroy or hand back an object that another wrapper has taken since.
        isEmpty = false;
        SceneObject* go = Go();
        m_IsDestroy = true;
        m_Components.Clear();
        m_HasTransform = false;
        m_HasUITransform = false;
        m_gameObject = nullptr;
        EmptyPool& pool = SharedEmptyPool();
        if (pool.Ready())
        {
            pool.pool->Recovery(go);
        }
        else if (go != nullptr)
        {
            Object::Destroy(go);
        }
        return;
    }
    if (m_IsModelPool)
    {
        DestroyForModel();
        return;
    }
    ReleaseEngineObject(true);
}

void CGameObject::ReleaseEngineObject(bool isDestroyGo)
{
    m_IsDestroy = true;
    OnDestroy();
    UseComponents().Clear();
    if (isDestroyGo)
    {
        SetTransformParent(nullptr);
    }
    m_HasTransform = false;
    m_HasUITransform = false;
    if (SceneObject* go = Go())
    {
        if (m_IsRes)
        {
            if (m_ResAsset)
            {
                if (ResourceModule* resources = Modules::Resource())
                {
                    resources->Destory(m_ResAsset);
                }
                m_ResAsset.reset();
            }
            Object::DestroyImmediate(go);
        }
        else if (isDestroyGo)
        {
            Object::DestroyImmediate(go);
        }
        m_gameObject = nullptr;
    }
    m_IsUI = false;
    m_IsRes = false;
    m_IsModelPool = false;
}

void CGameObject::DestroyForModel()
{
    SceneObject* go = Go();
    if (!ModelPool::Has(m_ResKey, go))
    {
        return;
    }
    ModelPool::Destroy(m_ResKey, go);
    m_IsDestroy = true;
    m_Components.Clear();
    m_HasTransform = false;
    m_HasUITransform = false;
    m_IsUI = false;
    m_IsRes = false;
    m_ResKey = 0;
}

std::string CGameObject::TypeNameOf(const std::type_info& type)
{
    static std::unordered_map<std::type_index, std::string> componentsTypeName;
    auto found = componentsTypeName.find(type);
    if (found == componentsTypeName.end())
    {
        found = componentsTypeName.emplace(type, ShortTypeName(type)).first;
    }
    return found->second;
}

} // namespace CorvaFramework
