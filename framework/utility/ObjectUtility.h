#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace CorvaFramework
{

// What IdentityTransform sets a wrapper's local placement through.
template <class W>
concept LocalSetters = requires(W& wrapper)
{
    wrapper.SetLocalPosition(Platform::Engine::Vector3{});
    wrapper.SetLocalRotation(Platform::Engine::Quaternion{});
    wrapper.SetLocalScale(Platform::Engine::Vector3{});
};
template <class W>
concept LocalProperties = requires(W& wrapper)
{
    wrapper.LocalPosition(Platform::Engine::Vector3{});
    wrapper.LocalRotation(Platform::Engine::Quaternion{});
    wrapper.LocalScale(Platform::Engine::Vector3{});
};

// Searches below scene objects, the standard local transform, subtree layers and shallow copies. An
// object that is none or destroyed counts as none. Main thread.
class ObjectUtility
{
public:
    using SceneObject = Platform::Engine::SceneObject;
    using Transform = Platform::Engine::Transform;

    // True when `obj` is the object sought.
    template <class T> using VisitObjFunc = std::function<bool(SceneObject* obj, const T& arg)>;

    ObjectUtility() = default;

    // The first descendant named `name`, ignoring the case of letters; never `obj` itself.
    static SceneObject* FindChildByName(SceneObject* obj, const std::string& name, bool recursive);
    // The first object `func` accepts: `obj` itself when includeSelf, then each level of children whole
    // before the search descends child by child (children A, B with A1 and B1: A, B, A1, A1's subtree,
    // then B1).
    template <class T>
    static SceneObject* TravelObj(SceneObject* obj, const std::type_identity_t<VisitObjFunc<T>>& func,
                                  const T& arg, bool recursive, bool includeSelf);

    // Local position 0, no rotation and scale 0.7 (not 1).
    static void IdentityTransform(SceneObject* obj);
    // The same through a scene-object wrapper's local setters, in the order position, rotation, scale:
    // the wrapper's properties (LocalPosition(value), as CGameObject has them) or a transform's setters.
    template <class Wrapper>
    requires(LocalSetters<Wrapper> || LocalProperties<Wrapper>) static void IdentityTransform(Wrapper* obj);
    // Every object below `tra` (depth first, not `tra`'s own) goes on `layer`; the engine refuses (and
    // logs) a layer outside 0 to 31.
    static void SetChildLayer(Transform* tra, int layer);
    // A new T made with its parameterless constructor and given the public fields of `obj` (of a class
    // in the type registry; every field of any other record): values as they are, so referenced objects
    // are shared. None for none.
    template <class T> static std::shared_ptr<T> MemberClone(const T* obj);

private:
    static bool CompareName(SceneObject* obj, const std::string& name);
    static bool IsNone(const SceneObject* obj) { return obj == nullptr || !obj->IsAlive(); }

    static constexpr float kStandardScale = 0.7f;
};

template <class T>
ObjectUtility::SceneObject* ObjectUtility::TravelObj(SceneObject* obj,
                                                     const std::type_identity_t<VisitObjFunc<T>>& func,
                                                     const T& arg, bool recursive, bool includeSelf)
{
    if (IsNone(obj))
    {
        return nullptr;
    }
    if (includeSelf && func(obj, arg))
    {
        return obj;
    }
    // By index: the test function may change the children.
    for (std::size_t i = 0; i < obj->ChildCount(); ++i)
    {
        if (SceneObject* child = obj->Child(i); func(child, arg))
        {
            return child;
        }
    }
    if (!recursive)
    {
        return nullptr;
    }
    for (std::size_t i = 0; i < obj->ChildCount(); ++i)
    {
        if (SceneObject* found = TravelObj<T>(obj->Child(i), func, arg, true, false))
        {
            return found;
        }
    }
    return nullptr;
}

template <class Wrapper>
requires(LocalSetters<Wrapper> ||
         LocalProperties<Wrapper>) void ObjectUtility::IdentityTransform(Wrapper* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    const Platform::Engine::Vector3 scale = Platform::Engine::Vector3::one() * kStandardScale;
    if constexpr (LocalSetters<Wrapper>)
    {
        obj->SetLocalPosition(Platform::Engine::Vector3::zero());
        obj->SetLocalRotation(Platform::Engine::Quaternion::identity());
        obj->SetLocalScale(scale);
    }
    else
    {
        obj->LocalPosition(Platform::Engine::Vector3::zero());
        obj->LocalRotation(Platform::Engine::Quaternion::identity());
        obj->LocalScale(scale);
    }
}

template <class T> std::shared_ptr<T> ObjectUtility::MemberClone(const T* obj)
{
    if (obj == nullptr)
    {
        return nullptr;
    }
    auto clone = std::make_shared<T>();
    using Platform::Runtime::TypeKind;
    const Platform::Runtime::TypeInfo* type = Platform::Runtime::TypeRegistry::Instance().Find(typeid(T));
    if (type == nullptr || type->Kind() != TypeKind::ClassRecord)
    {
        // A plain record: all its fields are public.
        *clone = *obj;
        return clone;
    }
    // A registered class says which of its fields are public; private fields and properties keep the
    // values the new object was made with.
    const Platform::Runtime::Boxed from = Platform::Runtime::Boxed::Object(
        *type, std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<T*>(obj)));
    Platform::Runtime::Boxed to = Platform::Runtime::Boxed::Object(*type, clone);
    for (const Platform::Runtime::FieldInfo* field : type->Fields())
    {
        if (field->IsPublic() && !field->IsProperty() && field->CanRead() && field->CanWrite())
        {
            field->SetValue(to, field->GetValue(from));
        }
    }
    return clone;
}

} // namespace CorvaFramework
