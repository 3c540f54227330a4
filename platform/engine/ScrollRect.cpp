/*
 * Moves a content rect within a view rect in answer to drags, the wheel and normalized positions.
 * OnBeginDrag records where pointer and content started, OnDrag places the content relative to
 * that, and LateUpdate springs it back, lets it glide and measures its speed for the glide after
 * release. ViewBounds and ContentBounds supply the edges, from which CalculateOffset works out how
 * far the content must move to cover the view again. Drag, wheel and glide all end in
 * SetContentAnchoredPosition, which holds a disabled axis still.
 */
#include "platform/engine/ScrollRect.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <cmath>
#include <string>

namespace Platform::Engine
{

namespace
{

// Axis 0 is x and any other value y, so that loops can treat both axes alike.
float& At(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

float At(const Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// How far a content pulled `overStretching` past its end is shown to move: less and less the further.
float RubberDelta(float overStretching, float viewSize)
{
    // Guards the division by viewSize below.
    if (viewSize <= 0)
    {
        return 0;
    }
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    // Approaches viewSize but never reaches it: in a view of 100, a pull of 100 shows as about 35
    // and a pull of 1000 as about 85. The sign follows the pull.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

} // namespace

// A critically damped spring step towards target. The velocity is read and written back, so the
// caller must keep it between frames for the motion to stay smooth.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // The floor keeps the division for omega finite when smoothTime is zero or negative.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
    }
    return output;
}

// The reference is to the scene object and the rect is looked up on each call, so callers must
// expect nullptr.
RectTransform* ScrollRect::Content() const
{
    SceneObject* object = m_content.Get();
    return object != nullptr ? object->GetRectTransform() : nullptr;
}

void ScrollRect::SetContent(RectTransform* content)
{
    m_content =
        content != nullptr ? ObjectRef<SceneObject>(&content->GetSceneObject()) : ObjectRef<SceneObject>();
    // Makes LateUpdate take the new content's position as its baseline; otherwise the distance
    // between old and new content could be measured as drag speed.
    m_hasPrevPosition = false;
}

RectTransform* ScrollRect::Viewport() const
{
    SceneObject* object = m_viewport.Get();
    return object != nullptr ? object->GetRectTransform() : nullptr;
}

void ScrollRect::SetViewport(RectTransform* viewport)
{
    m_viewport =
        viewport != nullptr ? ObjectRef<SceneObject>(&viewport->GetSceneObject()) : ObjectRef<SceneObject>();
}

// Without a viewport the view is this object's own rect, which is added if it has none yet, so
// even a const query may create it.
RectTransform& ScrollRect::ViewRect() const
{
    if (RectTransform* viewport = Viewport())
    {
        return *viewport;
    }
    return GetSceneObject().AddRectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const
{
    const Rect rect = ViewRect().GetRect();
    return {{rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const
{
    RectTransform* content = Content();
    if (content == nullptr)
    {
        return {};
    }
    const Rect rect = content->GetRect();
    const Vector3 local = content->GetTransform().LocalPosition();
    Vector2 size{rect.width, rect.height};
    // The rect is relative to the content's pivot; adding the local position brings it into the
    // parent's space, where it is compared with the view.
    Vector2 center{local.x + rect.x + rect.width * 0.5f, local.y + rect.y + rect.height * 0.5f};
    // A content smaller than the view counts as the view's size, grown away from its pivot.
    const Bounds view = ViewBounds();
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis)
    {
        const float excess = At(view.Size(), axis) - At(size, axis);
        if (excess > 0)
        {
            // Example: view height 100, content height 40, pivot y 1. The excess of 60 moves the
            // centre down by 30 and the size becomes 100, so the top edge stays put and the bottom
            // drops by 60.
            At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(view.Size(), axis);
        }
    }
    return {center - size * 0.5f, center + size * 0.5f};
}

// The correction to add after a move by delta so that the content covers the view again, zero if
// it still does. With view 0..100 and content 0..300, a delta of 20 leaves a gap at the left and
// gives -20; a delta of -250 puts the right edge at 50 and gives 50. ContentBounds is at least as
// large as the view, so only one end of an axis can show a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    if (m_movementType == MovementType::Unrestricted || Content() == nullptr)
    {
        return offset;
    }
    const Bounds view = ViewBounds();
    Bounds content = ContentBounds();
    if (m_horizontal)
    {
        content.min.x += delta.x;
        content.max.x += delta.x;
        const float maxOffset = view.max.x - content.max.x;
        const float minOffset = view.min.x - content.min.x;
        // The tolerance keeps rounding errors from counting as a gap, which would have LateUpdate
        // correcting the content without end.
        if (minOffset < -0.001f)
        {
            offset.x = minOffset;
        }
        else if (maxOffset > 0.001f)
        {
            offset.x = maxOffset;
        }
    }
    if (m_vertical)
    {
        content.min.y += delta.y;
        content.max.y += delta.y;
        const float maxOffset = view.max.y - content.max.y;
        const float minOffset = view.min.y - content.min.y;
        if (maxOffset > 0.001f)
        {
            offset.y = maxOffset;
        }
        else if (minOffset < -0.001f)
        {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* content = Content();
    if (content == nullptr)
    {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    if (!m_horizontal)
    {
        position.x = current.x;
    }
    if (!m_vertical)
    {
        position.y = current.y;
    }
    // OnContentMoved runs only for a real change, not for a move that the disabled axes cancelled.
    if (position.x != current.x || position.y != current.y)
    {
        content->SetAnchoredPosition(position);
        OnContentMoved();
    }
}

// Moves the content without disturbing a drag or the speed measurement: the drag's start and the
// previous position shift along, so the next OnDrag does not undo the move and LateUpdate does not
// take it for speed.
void ScrollRect::ShiftContent(Vector2 delta)
{
    RectTransform* content = Content();
    if (content == nullptr)
    {
        return;
    }
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
    m_contentStartPosition = m_contentStartPosition + delta;
    m_prevPosition = m_prevPosition + delta;
}

bool ScrollRect::ScreenToView(Vector2 screen, const Camera* camera, Vector2& local) const
{
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), screen, camera, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
    {
        // A press stops a gliding content even if no drag follows.
        m_velocity = {0, 0};
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || Content() == nullptr)
    {
        return;
    }
    // From the press, so that the content follows the finger exactly once the drag threshold is passed.
    if (!ScreenToView(eventData.pressPosition, eventData.pressEventCamera(), m_pointerStartLocalCursor))
    {
        return;
    }
    m_contentStartPosition = Content()->AnchoredPosition();
    // Set last, because OnDrag relies on both recorded start positions.
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!m_dragging || eventData.button != PointerButton::Left || !IsActiveAndEnabled() ||
        Content() == nullptr)
    {
        return;
    }
    Vector2 local;
    if (!ScreenToView(eventData.position, eventData.pressEventCamera(), local))
    {
        return;
    }
    // Worked out from the start of the drag, not added up from event to event, so errors do not
    // accumulate and the content returns with the pointer.
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - Content()->AnchoredPosition());
    // Puts the content back on the edge, which is the final place for Clamped; Elastic then lets
    // part of the pull through.
    position = position + offset;
    if (m_movementType == MovementType::Elastic)
    {
        const Vector2 viewSize = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis)
        {
            if (At(offset, axis) != 0)
            {
                // Example: a pull 50 past the edge of a view of 100 has offset -50 and a rubber
                // delta of about -21.6, so the content rests 21.6 past the edge.
                At(position, axis) -= RubberDelta(At(offset, axis), At(viewSize, axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
    {
        // The velocity is left as it is, for LateUpdate to carry on with.
        m_dragging = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& eventData)
{
    if (!IsActiveAndEnabled() || Content() == nullptr)
    {
        return;
    }
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1;
    // A wheel on a one-axis view scrolls that axis.
    if (m_vertical && !m_horizontal)
    {
        // The stronger direction wins: (3, -1) scrolls a vertical view by 3.
        if (std::fabs(delta.x) > std::fabs(delta.y))
        {
            delta.y = delta.x;
        }
        delta.x = 0;
    }
    if (m_horizontal && !m_vertical)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
        {
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    Vector2 position = Content()->AnchoredPosition() + delta * m_scrollSensitivity;
    // Elastic content may be wheeled past its end; LateUpdate then springs it back.
    if (m_movementType == MovementType::Clamped)
    {
        position = position + CalculateOffset(position - Content()->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = Content();
    if (content == nullptr)
    {
        return;
    }
    if (!m_hasPrevPosition)
    {
        m_prevPosition = content->AnchoredPosition();
        m_hasPrevPosition = true;
    }
    // Unscaled, so the motion does not depend on the game's time scale.
    const float deltaTime = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({0, 0});
    const bool moving = offset.x != 0 || offset.y != 0 || m_velocity.x != 0 || m_velocity.y != 0;
    if (deltaTime > 0 && !m_dragging && moving)
    {
        const Vector2 current = content->AnchoredPosition();
        Vector2 position = current;
        for (int axis = 0; axis < 2; ++axis)
        {
            float& speed = At(m_velocity, axis);
            if (m_movementType == MovementType::Elastic && At(offset, axis) != 0)
            {
                // The target is the current position plus the correction, so the spring ends with
                // the edge on the view's edge.
                At(position, axis) = SmoothDamp(At(current, axis), At(current, axis) + At(offset, axis),
                                                speed, m_elasticity, deltaTime);
                if (std::fabs(speed) < 1)
                {
                    speed = 0;
                }
            }
            else if (m_inertia)
            {
                // The rate is the share of speed kept per second, whatever the frame rate: 0.25
                // over half a second halves the speed.
                speed *= std::pow(m_decelerationRate, deltaTime);
                if (std::fabs(speed) < 1)
                {
                    speed = 0;
                }
                At(position, axis) += speed * deltaTime;
            }
            else
            {
                speed = 0;
            }
        }
        if (m_movementType == MovementType::Clamped)
        {
            position = position + CalculateOffset(position - current);
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia && deltaTime > 0)
    {
        const Vector2 measured = (content->AnchoredPosition() - m_prevPosition) / deltaTime;
        // Blends the measurement in to even out jerky input: a frame of 0.02 s takes a fifth of
        // the difference, one of 0.1 s or longer all of it.
        const float t = std::fmin(1.0f, deltaTime * 10);
        m_velocity = m_velocity + (measured - m_velocity) * t;
    }
    // Taken after this frame's own movement, so that the next measurement covers only what happens
    // from here on.
    m_prevPosition = content->AnchoredPosition();
}

// 0 with the left edges aligned, 1 with the right ones. View 0..100 and content -50..250 hide 200,
// of which 50 lie to the left: 0.25.
float ScrollRect::HorizontalNormalizedPosition()
{
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float hidden = content.Size().x - view.Size().x;
    // Nothing is hidden, so there is no range to divide by and the answer is one of the two ends.
    if (hidden <= 0.0001f)
    {
        return view.min.x > content.min.x ? 1.0f : 0.0f;
    }
    return (view.min.x - content.min.x) / hidden;
}

// Counts from the bottom: 0 shows the content's lower end, 1 its upper end.
float ScrollRect::VerticalNormalizedPosition()
{
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float hidden = content.Size().y - view.Size().y;
    if (hidden <= 0.0001f)
    {
        return view.min.y > content.min.y ? 1.0f : 0.0f;
    }
    return (view.min.y - content.min.y) / hidden;
}

Vector2 ScrollRect::NormalizedPosition()
{
    return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
}

// The inverse of the normalized getters: with view min 0 and 200 hidden, 0.25 puts the content's
// min at -50. The value is not limited to 0..1, and the axis is moved even when scrolling along it
// is disabled.
void ScrollRect::SetNormalizedAxis(int axis, float value)
{
    RectTransform* content = Content();
    if (content == nullptr)
    {
        return;
    }
    // Brings the content's size up to date first, since the hidden length is measured from it.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    const float contentMin = At(view.min, axis) - value * hidden;
    const float move = contentMin - At(bounds.min, axis);
    if (std::fabs(move) > 0.01f)
    {
        Vector2 position = content->AnchoredPosition();
        At(position, axis) += move;
        content->SetAnchoredPosition(position);
        // Stops a glide on this axis, which would carry the content away from the requested place.
        At(m_velocity, axis) = 0;
        OnContentMoved();
    }
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetNormalizedAxis(0, value);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedAxis(1, value);
}

void ScrollRect::SetNormalizedPosition(Vector2 position)
{
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}

void ScrollRect::DumpState(ComponentDump& out) const
{
    out.Value("axes", std::string(m_horizontal ? "h" : "") + (m_vertical ? "v" : ""));
}

} // namespace Platform::Engine
