#include "platform/engine/Instantiate.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentCloning.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"
#include "platform/runtime/Boxed.h"

#include <memory>
#include <utility>
#include <vector>

namespace Platform::Engine
{

namespace
{

struct PendingComponent
{
    ObjectRef<SceneObject> owner;
    std::unique_ptr<Component> component;
    bool enabled = true;
};

// A box around a component that does not own it, for the registry's field accessors.
Runtime::Boxed Unowned(const Runtime::TypeInfo& type, const Component& component)
{
    void* address = const_cast<void*>(dynamic_cast<const void*>(&component));
    return Runtime::Boxed::Object(type, std::shared_ptr<void>(std::shared_ptr<void>(), address));
}

std::unique_ptr<Component> CopyComponent(const Component& original)
{
    const std::type_info& type = typeid(original);
    const ComponentCloning::Factory factory = ComponentCloning::FactoryOf(type);
    const Runtime::TypeInfo* info = ComponentCloning::RegisteredType(type);
    if (factory == nullptr || info == nullptr)
    {
        EngineLog::LogWarning("Instantiate leaves out " + detail::TypeName(type) + " of scene object '" +
                              original.Name() + "': its class is not whitelisted for cloning");
        return nullptr;
    }
    std::unique_ptr<Component> copy = factory();
    const Runtime::Boxed from = Unowned(*info, original);
    Runtime::Boxed to = Unowned(*info, *copy);
    for (const Runtime::FieldInfo* field : info->Fields())
    {
        if (field->CanRead() && field->CanWrite() && !field->IsNotSerialized())
        {
            field->SetValue(to, field->GetValue(from));
        }
    }
    return copy;
}

void CopyRect(const SceneObject& original, SceneObject& copy)
{
    const RectTransform* from = original.GetRectTransform();
    if (from == nullptr)
    {
        return;
    }
    RectTransform& to = copy.AddRectTransform();
    to.SetAnchorMin(from->AnchorMin());
    to.SetAnchorMax(from->AnchorMax());
    to.SetPivot(from->Pivot());
    to.SetSizeDelta(from->SizeDelta());
    to.SetAnchoredPosition(from->AnchoredPosition());
}

// Gives `copy` the state of `original` and copies of its children; components are made but not yet
// attached.
void CopyTree(const SceneObject& original, SceneObject* copy, std::vector<PendingComponent>& pending)
{
    copy->SetLayer(original.Layer());
    copy->SetHideFlags(original.GetHideFlags());
    copy->SetTag(original.Tag());
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    CopyRect(original, *copy);
    for (std::size_t i = 0; i < original.ComponentCount(); ++i)
    {
        const Component& component = *original.ComponentAt(i);
        if (auto made = CopyComponent(component))
        {
            const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
            pending.push_back({ObjectRef<SceneObject>(copy), std::move(made),
                               behaviour == nullptr || behaviour->Enabled()});
        }
    }
    for (std::size_t i = 0; i < original.ChildCount(); ++i)
    {
        const SceneObject& child = *original.Child(i);
        SceneObject* childCopy = SceneObject::Create(child.Name());
        childCopy->SetParent(copy);
        CopyTree(child, childCopy, pending);
        childCopy->SetActive(child.ActiveSelf());
    }
}

} // namespace

SceneObject* Instantiate(const SceneObject* original)
{
    if (original == nullptr || !original->IsAlive())
    {
        return nullptr;
    }
    std::vector<PendingComponent> pending;
    SceneObject* copy = SceneObject::Create(original->Name() + "(Clone)");
    try
    {
        CopyTree(*original, copy, pending);
    }
    catch (...)
    {
        // A factory or a field that failed: no half copy stays behind.
        Object::DestroyImmediate(copy);
        throw;
    }
    copy->GetTransform().SetPosition(original->GetTransform().Position());
    copy->GetTransform().SetRotation(original->GetTransform().Rotation());
    copy->SetActive(original->ActiveSelf());
    auto& objects = detail::State().objects;
    for (PendingComponent& entry : pending)
    {
        if (SceneObject* owner = entry.owner.Get())
        {
            objects.AttachCopy(*owner, std::move(entry.component), entry.enabled);
        }
    }
    return copy;
}

} // namespace Platform::Engine
