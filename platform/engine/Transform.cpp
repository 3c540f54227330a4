#include "platform/engine/Transform.h"

#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/detail/EngineState.h"

#include <limits>

namespace Platform::Engine
{

namespace
{

Quaternion Inverse(Quaternion q)
{
    const float norm = Quaternion::Dot(q, q);
    if (norm == 0.0f)
    {
        return Quaternion::identity();
    }
    return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

float Divide(float value, float scale)
{
    return scale == 0.0f ? 0.0f : value / scale;
}

Vector3 Unscale(Vector3 v, Vector3 scale)
{
    return {Divide(v.x, scale.x), Divide(v.y, scale.y), Divide(v.z, scale.z)};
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
    if (RectTransform* rect = m_owner.GetRectTransform())
    {
        rect->FollowLocalPosition();
    }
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
