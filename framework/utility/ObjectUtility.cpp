#include "framework/utility/ObjectUtility.h"

#include <algorithm>

namespace CorvaFramework
{

namespace
{

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

ObjectUtility::SceneObject* ObjectUtility::FindChildByName(SceneObject* obj, const std::string& name,
                                                           bool recursive)
{
    // Made once and reused.
    static const VisitObjFunc<std::string> compare = &ObjectUtility::CompareName;
    return TravelObj<std::string>(obj, compare, name, recursive, false);
}

bool ObjectUtility::CompareName(SceneObject* obj, const std::string& name)
{
    return std::ranges::equal(obj->Name(), name, {}, FoldAscii, FoldAscii);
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
