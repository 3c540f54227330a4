/*
 * Settles the size first, then creates the element, and adds the mask last, because the mask
 * component needs the main object that creation provides.
 */
#include "framework/gui/controls/GUIMaskSprite.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/Mask.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

std::shared_ptr<GUIMaskSprite> GUIMaskSprite::CreateMaskSprite(const std::string& key, const std::string& sprite,
                                                               int32_t x, int32_t y, const ElementPtr& parent,
                                                               bool autoSize, int32_t w, int32_t h, bool autoDepth)
{
    // Only 0 by 0 asks for the sprite's own size: 0 by 40 stays as given, and so does 0 by 0 with
    // an empty sprite name.
    if (w == 0 && h == 0 && !sprite.empty())
    {
        GUISpriteManager::Instance().SetSizeBySpriteData(sprite, w, h);
    }
    auto element = UIElement::Create<GUIMaskSprite>(key, parent, x, y, w, h, autoDepth);
    element->AutoSize(autoSize);
    element->SpriteName(sprite);
    if (const auto go = element->MainGo(); go && go->Go() != nullptr)
    {
        go->Go()->AddComponent<Platform::Engine::Mask>()->SetShowMaskGraphic(false);
    }
    return element;
}

} // namespace CorvaFramework
