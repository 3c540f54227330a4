#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Vector2.h"

namespace Platform::Engine
{

class Canvas;
class RectTransform;

// The base of everything a canvas draws (images, texts): a rect transform and whether ray casts hit it.
// The client derives its graphics from it; nothing is drawn here, the draw order is the event system's.
class Graphic : public Behaviour
{
public:
    bool RaycastTarget() const noexcept { return m_raycastTarget; }
    void SetRaycastTarget(bool target) noexcept { m_raycastTarget = target; }

    RectTransform& GetRectTransform() const;
    // The nearest canvas up the hierarchy, or nullptr.
    Canvas* GetCanvas() const;

    // Whether a ray cast at the screen point hits this graphic (the event system asks only targets):
    // inside its rectangle by default.
    virtual bool Raycast(Vector2 screenPoint) const;

    void DumpState(ComponentDump& out) const override;

protected:
    Graphic() = default;
    bool UsesRectTransform() const noexcept override { return true; }

private:
    bool m_raycastTarget = true;
};

} // namespace Platform::Engine
