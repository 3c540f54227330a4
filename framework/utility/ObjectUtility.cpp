#include "framework/utility/ObjectUtility.h"

#include "framework/text/TextCase.h"

namespace CorvaFramework
{

ObjectUtility::SceneObject* ObjectUtility::FindChildByName(SceneObject* obj, const std::string& name,
                                                           bool recursive)
{
    // Made once and reused.
    static const VisitObjFunc<std::string> compare = &ObjectUtility::CompareName;
    return TravelObj<std::string>(obj, compare, name, recursive, false);
}

bool ObjectUtility::CompareName(SceneObject* obj, const std::string& name)
{
    // Every letter with a case form folds, not only A to Z: names may be Latin with accents or Cyrillic.
    return TextCase::ToLower(obj->Name()) == TextCase::ToLower(name);
}

void ObjectUtility::IdentityTransform(SceneObject* obj)
{
    if (!IsNone(obj))
    {
        IdentityTransform(&obj->GetTransform());
    }
}

void ObjectUtility::SetChildLayer(Transform* tra, int layer)
{
    if (tra == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < tra->ChildCount(); ++i)
    {
        Transform* child = tra->GetChild(i);
        child->GetSceneObject().SetLayer(layer);
        SetChildLayer(child, layer);
    }
}

} // namespace CorvaFramework
