/*
 * Finds, makes, places and shows the red point of an element. The link is a guid on the element,
 * looked up in the shared element table on each use, so no pointer to the picture is kept here.
 */
#include "framework/gui/controls/GUIRedPoint.h"

#include "tables/settings_game.h"

namespace CorvaFramework
{

std::shared_ptr<GUISprite> GUIRedPoint::RedPoint(const UIElement& element)
{
    const UIElement::ElementTable& elements = UIElement::Elements();
    const auto found = elements.find(element.RedPointGuid());
    // Guid 0 means none. A destroyed entry counts as none too, so AddRedPoint then makes a fresh
    // picture and overwrites the old guid.
    if (element.RedPointGuid() == 0 || found == elements.end() || !found->second || found->second->IsDestroy())
    {
        return nullptr;
    }
    return std::dynamic_pointer_cast<GUISprite>(found->second);
}

void GUIRedPoint::RedPoint(UIElement& element, const std::shared_ptr<GUISprite>& sprite)
{
    element.RedPointGuid(sprite ? sprite->Guid() : 0);
}

std::shared_ptr<GUISprite> GUIRedPoint::AddRedPoint(UIElement& element, UIAnchor anchor, int32_t x, int32_t y)
{
    std::shared_ptr<GUISprite> redPoint = RedPoint(element);
    if (!redPoint)
    {
        const auto row = GameGlobalConfigDataPool::Instance().Get("RedPointName");
        const std::string sprite = row != nullptr ? row->Value : std::string();
        redPoint = GUISprite::CreateSprite("redpoint", sprite, x, y, element.shared_from_this(), true, 0, 0, false);
        RedPoint(element, redPoint);
    }
    // Applied to an existing red point as well, so a repeated call moves it. SetRedPointVisible
    // therefore calls AddRedPoint only when there is none, which keeps a chosen place.
    redPoint->Anchor(anchor);
    redPoint->Pivot(UIAroundPivot::Center);
    redPoint->X(x);
    redPoint->Y(y);
    return redPoint;
}

void GUIRedPoint::SetRedPointVisible(UIElement& element, bool visible)
{
    std::shared_ptr<GUISprite> redPoint = RedPoint(element);
    if (!redPoint)
    {
        redPoint = AddRedPoint(element, UIAnchor::TopLeft, 0, 0);
    }
    redPoint->Visible(visible);
}

} // namespace CorvaFramework
