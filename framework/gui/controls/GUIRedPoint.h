#pragma once
// The red point of an element: a small picture child that marks news on a button or tab. The element
// keeps only its guid; the picture is made here, where pictures are known.

#include "framework/gui/UIUtility.h"
#include "framework/gui/controls/GUISprite.h"

#include <memory>

namespace CorvaFramework
{

class GUIRedPoint
{
public:
    // The element's live red point when it is a picture; null otherwise.
    static std::shared_ptr<GUISprite> RedPoint(const UIElement& element);
    // Remembers the picture as the element's red point; null forgets it.
    static void RedPoint(UIElement& element, const std::shared_ptr<GUISprite>& sprite);
    // Makes the red point when there is none (the configured "RedPointName" sprite, at its own size),
    // then anchors it and centres it at (x, y).
    static std::shared_ptr<GUISprite> AddRedPoint(UIElement& element, UIAnchor anchor, int32_t x, int32_t y);
    // Shows or hides the red point, made at the top-left corner first when there is none.
    static void SetRedPointVisible(UIElement& element, bool visible);

    GUIRedPoint() = delete;
};

} // namespace CorvaFramework
