#include "framework/gui/controls/GUIMaskSprite.h"

namespace CorvaFramework
{

std::shared_ptr<GUIMaskSprite> GUIMaskSprite::CreateMaskSprite(const std::string& key, const std::string& sprite,
                                                               int32_t x, int32_t y, const ElementPtr& parent,
                                                               bool autoSize, int32_t w, int32_t h, bool autoDepth)
{
    auto element = UIElement::Create<GUIMaskSprite>(key, parent, x, y, w, h, autoDepth);
    element->AutoSize(autoSize);
    element->SpriteName(sprite);
    return element;
}

} // namespace CorvaFramework
