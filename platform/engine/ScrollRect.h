#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Vector2.h"

namespace Platform::Engine
{

class Camera;
class RectTransform;

// A scroll view: the player drags the content inside the viewport; let go, it glides on and slows down
// (inertia), and past the content's edge it is pulled back (elastic) or stopped there (clamped). The
// content must be a direct child of the viewport; neither is scaled or rotated. Movement runs in
// LateUpdate on the unscaled frame time.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    enum class MovementType : int
    {
        Unrestricted = 0,
        Elastic = 1,
        Clamped = 2,
    };

    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    // Without a viewport the scroll view's own rectangle is the view.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    bool Horizontal() const noexcept { return m_horizontal; }
    void SetHorizontal(bool value) noexcept { m_horizontal = value; }
    bool Vertical() const noexcept { return m_vertical; }
    void SetVertical(bool value) noexcept { m_vertical = value; }
    MovementType GetMovementType() const noexcept { return m_movementType; }
    void SetMovementType(MovementType type) noexcept { m_movementType = type; }
    // Time the elastic pull takes to come back (seconds, roughly).
    float Elasticity() const noexcept { return m_elasticity; }
    void SetElasticity(float value) noexcept { m_elasticity = value; }
    bool Inertia() const noexcept { return m_inertia; }
    void SetInertia(bool value) noexcept { m_inertia = value; }
    // Share of the speed kept after one second.
    float DecelerationRate() const noexcept { return m_decelerationRate; }
    void SetDecelerationRate(float value) noexcept { m_decelerationRate = value; }
    float ScrollSensitivity() const noexcept { return m_scrollSensitivity; }
    void SetScrollSensitivity(float value) noexcept { m_scrollSensitivity = value; }
    // Content units per second.
    Vector2 Velocity() const noexcept { return m_velocity; }
    void SetVelocity(Vector2 velocity) noexcept { m_velocity = velocity; }
    bool Dragging() const noexcept { return m_dragging; }

    // 0 at the left or bottom end, 1 at the right or top; values outside 0..1 mean the content has been
    // pulled past an end. Setting lays the content out first and stops the movement on that axis.
    virtual Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);

    void StopMovement() noexcept { m_velocity = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;
    void DumpState(ComponentDump& out) const override;

    struct Bounds
    {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const noexcept { return max - min; }
    };
    // In the viewport's local space.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;

protected:
    bool UsesRectTransform() const noexcept override { return true; }
    // The content moved (by the player, the glide or a position set); a recycling list adds and drops
    // cells here and may shift the content to keep what is on screen in place (ShiftContent).
    virtual void OnContentMoved() {}
    // Moves the content by `delta` as if it had been there all along: the drag's start and the speed
    // measure move with it.
    void ShiftContent(Vector2 delta);
    void SetContentAnchoredPosition(Vector2 position);
    RectTransform& ViewRect() const;

private:
    // How far the content must move so that it covers the view on each scrolling axis (0 inside).
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalizedAxis(int axis, float value);
    bool ScreenToView(Vector2 screen, const Camera* camera, Vector2& local) const;

    ObjectRef<SceneObject> m_content;
    ObjectRef<SceneObject> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 1.0f;
    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStartLocalCursor;
    Vector2 m_contentStartPosition;
    Vector2 m_prevPosition;
    bool m_hasPrevPosition = false;
};

// The damped spring that eases a value toward a target (critically damped, about smoothTime long);
// `velocity` carries its state from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

} // namespace Platform::Engine
