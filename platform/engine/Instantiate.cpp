#include "platform/engine/Instantiate.h"

#include "platform/engine/SceneObject.h"

namespace Platform::Engine
{

namespace
{

// The copy of `original`'s own state and its children, still active.
SceneObject* CopyTree(const SceneObject& original, std::string name)
{
    SceneObject* copy = SceneObject::Create(std::move(name));
    copy->SetLayer(original.Layer());
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    for (std::size_t i = 0; i < original.ChildCount(); ++i)
    {
        const SceneObject& child = *original.Child(i);
        SceneObject* childCopy = CopyTree(child, child.Name());
        childCopy->SetParent(copy);
        childCopy->SetActive(child.ActiveSelf());
    }
    return copy;
}

} // namespace

SceneObject* Instantiate(const SceneObject* original)
{
    if (original == nullptr || !original->IsAlive())
    {
        return nullptr;
    }
    SceneObject* copy = CopyTree(*original, original->Name() + "(Clone)");
    copy->GetTransform().SetPosition(original->GetTransform().Position());
    copy->GetTransform().SetRotation(original->GetTransform().Rotation());
    copy->SetActive(original->ActiveSelf());
    return copy;
}

} // namespace Platform::Engine
