/*
 * Builds an element around an object template: creating the element makes its main object in
 * OnCreate, then the template's instance is placed below that object and recorded in member go_1,
 * where Prefab finds it again.
 */
#include "framework/gui/GUIPrefab.h"

#include "framework/model/PrefabCGameObject.h"

namespace CorvaFramework
{

std::shared_ptr<GUIPrefab> GUIPrefab::CreatePrefab(const std::string& key, const std::string& assetKey, int32_t x,
                                                   int32_t y, const ElementPtr& parent, int32_t width,
                                                   int32_t height, bool autoDepth)
{
    auto element = UIElement::Create<GUIPrefab>(key, parent, x, y, width, height, autoDepth);
    if (auto prefab = PrefabCGameObject::CreatePrefab(key, assetKey, element->MainGo()))
    {
        // Without an instance go_1 stays unset, yet the element is still returned.
        element->SetMemberObject(eUIMember::go_1, AsObject(prefab));
    }
    return element;
}

std::shared_ptr<PrefabCGameObject> GUIPrefab::Prefab() const
{
    return std::dynamic_pointer_cast<PrefabCGameObject>(GetMemberObject<CGameObject>(eUIMember::go_1));
}

void GUIPrefab::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
}

} // namespace CorvaFramework
