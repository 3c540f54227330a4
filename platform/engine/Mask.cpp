/*
 * Decides whether a screen point lies inside a mask's rectangle, so that ray casts outside it are
 * turned away.
 */
#include "platform/engine/Mask.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/RectTransform.h"

namespace Platform::Engine
{

bool Mask::MaskEnabled() const
{
    return IsActiveAndEnabled() && GetSceneObject().GetComponent<Graphic>() != nullptr;
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint) const
{
    // A mask that is inactive, disabled or without a graphic accepts every point.
    return !MaskEnabled() || GetSceneObject().AddRectTransform().ContainsScreenPoint(screenPoint);
}

void Mask::DumpState(ComponentDump& out) const
{
    // Only the non-default value is written.
    if (!m_showMaskGraphic)
    {
        out.Value("showMaskGraphic", false);
    }
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint) const
{
    return GetSceneObject().AddRectTransform().ContainsScreenPoint(screenPoint);
}

} // namespace Platform::Engine
