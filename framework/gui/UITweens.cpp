/*
 * Animates the scale, position, rotation and group alpha of a GUI element by writing interpolated
 * values through the element's own setters. Begin binds the tween to the element's guid, stores
 * the start and end values, and finishes at once when the duration leaves nothing to animate.
 * After that, OnUpdate turns a factor into a value between the two ends and hands it to value().
 * Reads and writes look the element up anew through cached(), so a tween keeps no ownership
 * between calls. Binding has to come before the first value() read, which supplies the default
 * start.
 */
#include "framework/gui/UITweens.h"

#include "framework/gui/GUIModule.h"
#include "framework/gui/UIElement.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/StringParseUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CorvaFramework
{

using Platform::Engine::Quaternion;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

namespace
{

Vector3 Mix(Vector3 from, Vector3 to, float f)
{
    // The factor is not clamped: going from 0 to 10, a factor of 1.2 gives 12, so an overshooting
    // curve really passes the target.
    return from * (1.0f - f) + to * f;
}

// Truncation toward zero that stays defined for values no int32 holds (NaN gives 0).
int32_t Truncate(float value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    // Kept one off the lowest int32, so that mirroring it stays in range.
    constexpr float Low = -2147483520.0f;
    constexpr float High = 2147483520.0f; // the largest float below 2^31
    return static_cast<int32_t>(std::clamp(value, Low, High));
}

float Clamp01(float f)
{
    // NaN needs its own test because std::clamp would return it unchanged.
    return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t)
{
    float dot = Quaternion::Dot(a, b);
    // A quaternion and its negation are the same rotation; flipping one when the dot product is
    // negative makes the turn take the shorter way.
    if (dot < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1.0f - t;
    float wb = t;
    // For nearly equal rotations the sine of the angle approaches 0 and the division would blow
    // up, so the plain linear weights stay; normalising below corrects the length.
    if (dot < 0.9995f)
    {
        const float angle = std::acos(std::min(dot, 1.0f));
        const float sinAngle = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sinAngle;
        wb = std::sin(t * angle) / sinAngle;
    }
    Quaternion result{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    const float length = std::sqrt(Quaternion::Dot(result, result));
    if (length > 0.0f)
    {
        result = {result.x / length, result.y / length, result.z / length, result.w / length};
    }
    return result;
}

} // namespace

// --- GUITween ---

std::shared_ptr<UIElement> GUITween::cached() const
{
    if (const GUIModule* gui = Modules::GUI())
    {
        return gui->GetUI(cachedGuid);
    }
    // Without the GUI module the element table is searched directly, and an element already marked
    // destroyed counts as absent.
    const auto& elements = UIElement::Elements();
    const auto found = elements.find(cachedGuid);
    return found != elements.end() && found->second && !found->second->IsDestroy() ? found->second : nullptr;
}

void GUITween::Bind(const UIElement* element)
{
    cachedGuid = element != nullptr ? element->Guid() : 0;
    SetOnFinished([this] { TweenEndCallBack(); });
}

void GUITween::EndAtOnceWhenInstant()
{
    // The finiteness test is needed for NaN, which would slip past the comparison with 0.
    if (!std::isfinite(duration) || duration <= 0.0f)
    {
        Sample(1.0f, true);
        SetEnabled(false);
    }
}

void GUITween::LogAnimationCurve() const
{
    CDebug::Log(StringParseUtility::ToString(Curve(animationCurve)));
}

// --- scale ---

GUIScaleTween* GUIScaleTween::Begin(const UIElement* element, SceneObject& object, float duration,
                                    std::optional<Vector3> from, Vector3 to, float delay)
{
    GUIScaleTween* tween = BeginTween<GUIScaleTween>(element, object, duration, delay);
    // Must run before the new end value is stored: with no live element value() falls back to the
    // tween's end, which here is still the previous one.
    tween->from = from ? *from : tween->value();
    tween->to = to;
    tween->EndAtOnceWhenInstant();
    return tween;
}

Vector3 GUIScaleTween::value() const
{
    const auto element = cached();
    return element ? element->Scale() : to;
}

void GUIScaleTween::value(Vector3 scale)
{
    if (const auto element = cached())
    {
        element->Scale(scale);
    }
}

void GUIScaleTween::OnUpdate(float factor, bool)
{
    value(Mix(from, to, factor));
}

// --- position ---

GUIPostionTween* GUIPostionTween::Begin(const UIElement* element, SceneObject& object, float duration,
                                        std::optional<Vector3> from, Vector3 to, float delay)
{
    GUIPostionTween* tween = BeginTween<GUIPostionTween>(element, object, duration, delay);
    tween->from = from ? *from : tween->value();
    // At (100, 50), a target of (20, 0) without a start means moving to (120, 50); with a start
    // given, it means the point (20, 0) itself.
    tween->to = from ? to : tween->value() + to;
    tween->EndAtOnceWhenInstant();
    return tween;
}

Vector3 GUIPostionTween::value() const
{
    const auto element = cached();
    if (!element)
    {
        return to;
    }
    // The element supplies only X and Y; z is carried from cur and is not written back.
    return {static_cast<float>(element->X()), static_cast<float>(element->Y()), cur.z};
}

void GUIPostionTween::value(Vector3 position)
{
    if (const auto element = cached())
    {
        // X and Y read back in scene orientation but are written as script coordinates, which some pivots
        // mirror; the tween works in scene orientation both ways, so a move goes where it points.
        const UIAroundPivot pivot = element->Pivot();
        const bool mirrorsX = pivot == UIAroundPivot::TopRight || pivot == UIAroundPivot::Right ||
                              pivot == UIAroundPivot::BottomRight;
        // Relies on the enum order: values 0 to 5, the top and middle rows, lie below BottomLeft =
        // 6. With TopRight, a position of (-30.7, -12.2) truncates to (-30, -12) and is written as
        // (30, 12).
        const bool mirrorsY = static_cast<int32_t>(pivot) < static_cast<int32_t>(UIAroundPivot::BottomLeft);
        const int32_t x = Truncate(position.x);
        const int32_t y = Truncate(position.y);
        element->X(mirrorsX ? -x : x);
        element->Y(mirrorsY ? -y : y);
    }
}

void GUIPostionTween::OnUpdate(float factor, bool)
{
    value(Mix(from, to, factor));
}

// --- rotation ---

GUIRotationTween* GUIRotationTween::Begin(const UIElement* element, SceneObject& object, float duration,
                                          std::optional<Vector3> from, Vector3 to, float delay)
{
    GUIRotationTween* tween = BeginTween<GUIRotationTween>(element, object, duration, delay);
    tween->from = from ? *from : tween->value().eulerAngles();
    tween->to = to;
    tween->EndAtOnceWhenInstant();
    return tween;
}

Quaternion GUIRotationTween::value() const
{
    const auto element = cached();
    return element ? element->Rotation() : Quaternion::Euler(to);
}

void GUIRotationTween::value(Quaternion rotation)
{
    if (const auto element = cached())
    {
        element->Rotation(rotation);
    }
}

void GUIRotationTween::OnUpdate(float factor, bool)
{
    const float f = Clamp01(factor);
    // The two modes differ for large turns. From 0 to 360 degrees about one axis, mixing angles
    // passes through 180 and makes a full turn, while Slerp sees two equal rotations and stays
    // still.
    if (quaternionLerp)
    {
        value(Slerp(Quaternion::Euler(from), Quaternion::Euler(to), f));
    }
    else
    {
        value(Quaternion::Euler(Mix(from, to, f)));
    }
}

// --- group alpha ---

GUIGroupAlphaTween* GUIGroupAlphaTween::Begin(const UIElement* element, SceneObject& object, float duration,
                                              std::optional<float> from, float to, float delay)
{
    GUIGroupAlphaTween* tween = BeginTween<GUIGroupAlphaTween>(element, object, duration, delay);
    tween->from = from ? *from : tween->value();
    tween->to = to;
    tween->EndAtOnceWhenInstant();
    return tween;
}

float GUIGroupAlphaTween::value() const
{
    const auto element = cached();
    return element ? element->GroupAlpha() : to;
}

void GUIGroupAlphaTween::value(float alpha)
{
    if (const auto element = cached())
    {
        element->GroupAlpha(alpha);
    }
}

void GUIGroupAlphaTween::OnUpdate(float factor, bool)
{
    const float alpha = from * (1.0f - factor) + to * factor;
    value(alpha);
    // Visibility follows the alpha only here; SetCurrentValueToStart and SetCurrentValueToEnd go
    // through value() and make no Visible call. Fading from 1 to 0, the element stays shown at 0.5
    // and is hidden on reaching 0.
    if (const auto element = cached())
    {
        element->Visible(alpha > 0.0f);
    }
}

} // namespace CorvaFramework
