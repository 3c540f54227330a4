#pragma once
// An element that shows an object template: the template's instance hangs below the element's own UI
// object and is destroyed with the element.

#include "framework/gui/UIElement.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class PrefabCGameObject;

class GUIPrefab : public UIElement
{
public:
    GUIPrefab() = default;

    static std::shared_ptr<GUIPrefab> CreatePrefab(const std::string& key, const std::string& assetKey, int32_t x,
                                                   int32_t y, const ElementPtr& parent, int32_t width,
                                                   int32_t height, bool autoDepth);

    // The template's instance holder (member go_1); null before creation.
    std::shared_ptr<PrefabCGameObject> Prefab() const;

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
};

} // namespace CorvaFramework
