#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"

#include <utility>

namespace Platform::Engine
{

class Canvas;
class RectTransform;

// A component that can refuse ray casts for everything below it (masks, canvas groups). Only active and
// enabled behaviours are asked.
class ICanvasRaycastFilter
{
public:
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;

protected:
    ~ICanvasRaycastFilter() = default;
};

// The base of everything a canvas draws (images, texts): a rect transform, a colour and whether ray casts
// hit it. The client derives its graphics from it; nothing is drawn here, the draw order is the event
// system's. A change that alters what would be drawn marks the graphic dirty; the layout stage rebuilds
// dirty graphics (and those whose rectangle changed) of active canvases.
class Graphic : public Behaviour
{
public:
    bool RaycastTarget() const noexcept { return m_raycastTarget; }
    void SetRaycastTarget(bool target) noexcept { m_raycastTarget = target; }
    Color GetColor() const noexcept { return m_color; }
    void SetColor(Color color);

    RectTransform& GetRectTransform() const;
    // The nearest canvas up the hierarchy, or nullptr.
    Canvas* GetCanvas() const;

    // Whether a ray cast at the screen point hits this graphic (the event system asks only targets):
    // inside its rectangle by default. An override answers true only within the screen bounds of the
    // rectangle: the event system does not ask graphics whose bounds miss the point.
    virtual bool Raycast(Vector2 screenPoint) const;
    // Whether the masks and canvas groups from this object up let a ray cast at the point through: a
    // group with ignoreParentGroups hides the groups above it, masks always count.
    bool RaycastFiltersAllow(Vector2 screenPoint) const;

    bool IsDirty() const noexcept { return m_dirty; }
    void SetVerticesDirty() noexcept;
    // Brings what would be drawn up to date and clears the mark (the layout stage calls it).
    void Rebuild();

    void DumpState(ComponentDump& out) const override;

protected:
    Graphic() = default;
    bool UsesRectTransform() const noexcept override { return true; }
    void OnEnable() override;
    // What a rebuild does beyond clearing the mark.
    virtual void OnRebuild() {}
    // Sets a field of what would be drawn; a different value marks the graphic dirty.
    template <class T> void Change(T& field, T value)
    {
        if (!(field == value))
        {
            field = std::move(value);
            SetVerticesDirty();
        }
    }

private:
    Color m_color = Color::white();
    bool m_raycastTarget = true;
    bool m_dirty = true;
};

} // namespace Platform::Engine
