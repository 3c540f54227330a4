#pragma once
// A picture whose sprite clips its children; the mask's own graphic is not drawn.

#include "framework/gui/controls/GUISprite.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUIMaskSprite : public GUISprite
{
public:
    GUIMaskSprite() = default;

    // As CreateSprite, without the grey material, and with a hidden-graphic mask on the main object.
    static std::shared_ptr<GUIMaskSprite> CreateMaskSprite(const std::string& key, const std::string& sprite,
                                                           int32_t x, int32_t y, const ElementPtr& parent,
                                                           bool autoSize, int32_t w, int32_t h, bool autoDepth);
};

} // namespace CorvaFramework
