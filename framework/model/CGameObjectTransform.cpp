// The wrapper's parent and siblings, the boxed forms of wrappers and transforms in the member bag, and
// the transform operations that act on the engine object at once.

#include "framework/model/CGameObject.h"
#include "platform/engine/LayoutGroup.h"

#include "platform/runtime/TypeRegistryBuilder.h"

#include <mutex>

namespace CorvaFramework
{

using Platform::Engine::Object;

namespace
{

// The engine's transform in the member bag: a weak handle to its scene object.
struct TransformRef
{
    // Keeps the scene object, not the transform pointer, so a destroyed owner reads as null;
    // UnboxTransform asks the owner for its transform on each use.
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
    // The weak reference needs an exact type match and has its own way out: an expired one gives
    // null here and never reaches the strong-wrapper test below.
    if (object->Type() == &Platform::Runtime::TypeOf<WrapperRef>())
    {
        return static_cast<const WrapperRef*>(object->Address())->wrapper.lock();
    }
    return IsWrapper(object) ? object->Get<std::shared_ptr<CGameObject>>() : nullptr;
}

} // namespace

// Gives the wrapper only when the parent member names one. A parent stored by SetTransformParent
// is a TransformRef, so this returns null for it although ParentTransform still finds the
// transform.
std::shared_ptr<CGameObject> CGameObject::Parent() const
{
    const SValue& value = GetMember(eMember::parent);
    if (value.type != SValue::Type::Object || !value.obj)
    {
        return nullptr;
    }
    // Must come before WrapperOf, which compares against type descriptors that have to be
    // registered.
    RegisterTypes();
    return WrapperOf(value.obj);
}

// Tries the wrapper first, then a boxed transform. An expired wrapper reference falls through to
// UnboxTransform, which gives null because the type differs.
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

// Stores the parent as a weak reference in the member bag. Without a transform the call is dropped
// and the parent is not remembered for later; a null parent stores an empty object, which the
// readers above take as no parent.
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

// Parents to a bare engine transform that needs no wrapper. BoxTransform turns null into an empty
// object, so null clears the parent just as in SetParent.
void CGameObject::SetTransformParent(Transform* parent)
{
    if (GetTransform() == nullptr)
    {
        return;
    }
    SetMember(eMember::parent, BoxTransform(parent));
}

// Moves the engine transform under the parent that the value names. The local placement, rotation
// and scale are read before the move and written back after it, since reparenting may alter the
// engine's local values; UI objects use the anchored position in place of the local one.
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
            // A live wrapper that has no transform passes null here, which detaches the object as
            // in the empty case.
            transform.SetParent(wrapper->GetTransform());
        }
        else if (object->Type() == &Platform::Runtime::TypeOf<WrapperRef>())
        {
            transform.SetParent(nullptr); // the parent wrapper is gone
        }
        else if (object->Type() == &Platform::Runtime::TypeOf<TransformRef>())
        {
            // UnboxTransform gives null once the referenced scene object is destroyed, so a stale
            // reference also detaches.
            transform.SetParent(UnboxTransform(object));
        }
        // Any other object leaves the parent as it is.
    }
    // The stored local placement holds under the new parent.
    ui ? AnchoredPosition3D(placement) : LocalPosition(placement);
    LocalRotation(rotation);
    LocalScale(scale);
}

// Registers the three types this file boxes or compares, once per process and from whichever
// thread comes first. Every path that boxes a value or calls WrapperOf runs it beforehand.
void CGameObject::RegisterTypes()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            auto& registry = Platform::Runtime::TypeRegistry::Instance();
            // Each type is looked up first, so one already registered elsewhere is kept. If a
            // registration throws, call_once lets the next caller run the block again, and the
            // lookups skip what already went in.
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

// The flag tells apart two cases that both carry a null wrapper: {false, null} means the object is
// not a weak parent reference at all, {true, null} means it is one whose wrapper is gone.
std::pair<bool, std::shared_ptr<CGameObject>> CGameObject::LockParentRef(const SObject& object)
{
    if (!object || object->Type() != &Platform::Runtime::TypeOf<WrapperRef>())
    {
        return {false, nullptr};
    }
    return {true, static_cast<const WrapperRef*>(object->Address())->wrapper.lock()};
}

// Boxes the shared pointer itself, not a WrapperRef as SetParent does, so WrapperOf reads it back
// through its IsWrapper branch.
SObject CGameObject::BoxObject(const std::shared_ptr<CGameObject>& wrapper)
{
    if (!wrapper)
    {
        return nullptr;
    }
    RegisterTypes();
    return std::make_shared<const Platform::Runtime::Boxed>(Platform::Runtime::Boxed::From(wrapper));
}

// Records the transform's scene object as the owner; UnboxTransform is the reverse step. Null in
// gives null out, with no box made.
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

// Accepts only a TransformRef box; an empty object, a wrapper or any other type gives null, as
// does a reference whose owner has been destroyed.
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

// Moves the engine object first, then copies the index it ended up with into the sibling member,
// so that the bag agrees with the engine. Reversing the two would store the old index.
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
        // Read back after the move, because the last index depends on how many siblings there are.
        SetMemberInternal(static_cast<int32_t>(eMember::sibling),
                          SValue::Ctor(static_cast<int32_t>(transform->GetSiblingIndex())));
    }
}

// Searches from this object's scene object and returns the child's transform. An empty path gives
// null without a search, as does a wrapper that has no transform or scene object.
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

// Acts only when UITransform gives a rect; for other objects this and the next two methods do
// nothing.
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

void CGameObject::ForceRebuildLayoutImmediate()
{
    if (RectTransform* rect = UITransform())
    {
        Platform::Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

// Turns the engine transform directly; unlike the sibling methods, neither this nor LookAt writes
// the result to a member here.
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

// The local values are written after the world ones, so under a parent the object ends at the
// parent's origin and rotation, not the world's.
void CGameObject::Identity()
{
    Position(Vector3::zero());
    LocalPosition(Vector3::zero());
    Rotation(Quaternion::identity());
    LocalRotation(Quaternion::identity());
    LocalScale(Vector3::one());
}

// Applies to root objects only. The test looks at the engine transform's actual parent, not the
// parent member, and a wrapper marked destroyed is ignored.
void CGameObject::DontDestroyOnLoad()
{
    Transform* transform = GetTransform();
    if (m_IsDestroy || Go() == nullptr || transform == nullptr || transform->Parent() != nullptr)
    {
        return;
    }
    Object::DontDestroyOnLoad(Go());
}

} // namespace CorvaFramework
