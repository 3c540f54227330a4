// The wrapper's member bag and its push to the engine object: each write stored, compared and applied
// to the transform, the UI transform or the object, and the original values read back from the engine.

#include "framework/model/CGameObject.h"

#include "framework/device/EngineUtility.h"
#include "framework/log/CDebug.h"

#include <cmath>

namespace CorvaFramework
{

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

} // namespace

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
    // What OnSetMember does with a placement key (no class overrides it): the transform rule, then the
    // change heard, without going through the member switch.
    SceneObject* go = Go();
    if (go != nullptr && m_HasTransform && ApplyTransformKey(key, *slot, go->GetTransform()))
    {
        OnChangedMember(key, boxed);
    }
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

void CGameObject::WarnTextRead()
{
    CDebug::LogWarning("not use GetMember<string>");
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

} // namespace CorvaFramework
