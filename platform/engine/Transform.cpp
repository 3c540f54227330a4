#include "platform/engine/Transform.h"

#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/detail/EngineState.h"

#include <cmath>
#include <limits>

namespace Platform::Engine
{

namespace
{

float Divide(float value, float scale)
{
    return scale == 0.0f ? 0.0f : value / scale;
}

Vector3 Unscale(Vector3 v, Vector3 scale)
{
    return {Divide(v.x, scale.x), Divide(v.y, scale.y), Divide(v.z, scale.z)};
}

Quaternion Normalized(Quaternion q)
{
    const float length = std::sqrt(Quaternion::Dot(q, q));
    if (length < 1e-12f)
    {
        return Quaternion::identity();
    }
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Any unit vector at right angles to the unit vector `v`.
Vector3 Orthogonal(Vector3 v)
{
    const Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, other).normalized();
}

// The shortest turn taking one direction onto another.
Quaternion FromToRotation(Vector3 from, Vector3 to)
{
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f)
    {
        return Quaternion::identity();
    }
    const float dot = Vector3::Dot(a, b);
    if (dot < -0.999999f)
    {
        const Vector3 axis = Orthogonal(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 axis = Vector3::Cross(a, b);
    return Normalized({axis.x, axis.y, axis.z, 1.0f + dot});
}

// The rotation whose columns are the given orthonormal axes.
Quaternion FromAxes(Vector3 x, Vector3 y, Vector3 z)
{
    const float trace = x.x + y.y + z.z;
    Quaternion q;
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    }
    else if (x.x > y.y && x.x > z.z)
    {
        const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    }
    else if (y.y > z.z)
    {
        const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    }
    else
    {
        const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return Normalized(q);
}

// Forward along `forward`, up as near `up` as it can be; an up along the forward axis turns the
// shortest way instead.
Quaternion LookRotation(Vector3 forward, Vector3 up)
{
    const Vector3 z = forward.normalized();
    const Vector3 x = Vector3::Cross(up, z).normalized();
    if (x.sqrMagnitude() == 0.0f)
    {
        return FromToRotation(Vector3::forward(), z);
    }
    return FromAxes(x, Vector3::Cross(z, x), z);
}

} // namespace

Transform* Transform::Parent() const noexcept
{
    SceneObject* parent = m_owner.Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    SceneObject* target = parent != nullptr ? &parent->GetSceneObject() : nullptr;
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    m_owner.SetParent(target);
    if (m_owner.Parent() != target || !worldPositionStays)
    {
        return;
    }
    SetPosition(position);
    SetRotation(rotation);
    m_localScale = parent != nullptr ? Unscale(scale, parent->LossyScale()) : scale;
    detail::GeometryChanged();
}

Transform* Transform::Find(std::string_view path) const
{
    SceneObject* found = m_owner.FindChild(path);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

std::size_t Transform::ChildCount() const noexcept
{
    return m_owner.ChildCount();
}

Transform* Transform::GetChild(std::size_t index) const noexcept
{
    SceneObject* child = m_owner.Child(index);
    return child != nullptr ? &child->GetTransform() : nullptr;
}

int Transform::GetSiblingIndex() const
{
    return detail::State().objects.SiblingIndex(m_owner);
}

void Transform::SetSiblingIndex(int index)
{
    detail::State().objects.SetSiblingIndex(m_owner, index);
}

void Transform::SetAsFirstSibling()
{
    SetSiblingIndex(0);
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(std::numeric_limits<int>::max());
}

void Transform::SetLocalPosition(Vector3 position)
{
    m_localPosition = position;
    detail::GeometryChanged();
    if (RectTransform* rect = m_owner.GetRectTransform())
    {
        rect->FollowLocalPosition();
    }
}

void Transform::SetLocalRotation(Quaternion rotation) noexcept
{
    m_localRotation = rotation;
    detail::GeometryChanged();
}

void Transform::SetLocalScale(Vector3 scale) noexcept
{
    m_localScale = scale;
    detail::GeometryChanged();
}

Vector3 Transform::Position() const
{
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 position)
{
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const
{
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(Quaternion rotation)
{
    const Transform* parent = Parent();
    m_localRotation = parent != nullptr ? Inverse(parent->Rotation()) * rotation : rotation;
    detail::GeometryChanged();
}

void Transform::SetForward(Vector3 direction)
{
    if (direction.sqrMagnitude() == 0.0f)
    {
        return;
    }
    SetRotation(LookRotation(direction, Vector3::up()));
}

void Transform::SetRight(Vector3 direction)
{
    if (direction.sqrMagnitude() == 0.0f)
    {
        return;
    }
    SetRotation(FromToRotation(Vector3::right(), direction));
}

void Transform::SetUp(Vector3 direction)
{
    if (direction.sqrMagnitude() == 0.0f)
    {
        return;
    }
    SetRotation(FromToRotation(Vector3::up(), direction));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo)
{
    const Quaternion turn = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
    {
        m_localRotation = Normalized(m_localRotation * turn);
        detail::GeometryChanged();
        return;
    }
    SetRotation(Normalized(turn * Rotation()));
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo)
{
    if (axis.sqrMagnitude() == 0.0f)
    {
        return;
    }
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
    {
        m_localRotation = Normalized(m_localRotation * turn);
        detail::GeometryChanged();
        return;
    }
    SetRotation(Normalized(turn * Rotation()));
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
{
    const Vector3 direction = worldPosition - Position();
    if (direction.sqrMagnitude() == 0.0f)
    {
        return;
    }
    SetRotation(LookRotation(direction, worldUp));
}

Vector3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    return parent != nullptr ? Vector3::Scale(parent->LossyScale(), m_localScale) : m_localScale;
}

Vector3 Transform::TransformPoint(Vector3 point) const
{
    const Vector3 inParent = m_localRotation * Vector3::Scale(m_localScale, point) + m_localPosition;
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const
{
    const Transform* parent = Parent();
    const Vector3 inParent = parent != nullptr ? parent->InverseTransformPoint(point) : point;
    return Unscale(Inverse(m_localRotation) * (inParent - m_localPosition), m_localScale);
}

Vector3 Transform::TransformDirection(Vector3 direction) const
{
    return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const
{
    return Inverse(Rotation()) * direction;
}

} // namespace Platform::Engine
