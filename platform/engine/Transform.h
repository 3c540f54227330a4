#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <cstddef>

namespace Platform::Engine
{

class SceneObject;

// The position, rotation and scale of a scene object, local to its parent's transform; the hierarchy is
// the scene object's own (SceneObject::SetParent keeps the local values, Transform::SetParent can keep the
// world ones). World values are composed on request, so they always follow the ancestors. On an object
// with a rect transform, the local x and y follow its anchored position (and move it when set).
// Main thread only.
//
// Hierarchy notices go to the active and enabled behaviours (Behaviour's hooks): parent changed to the
// moved object and every object below it, children changed to the old and the new parent (also when the
// sibling order changes).
class Transform final
{
public:
    explicit Transform(SceneObject& owner) noexcept : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const noexcept { return m_owner; }

    // nullptr for a root.
    Transform* Parent() const noexcept;
    // nullptr makes a root. With worldPositionStays the world position and rotation are kept, and the
    // scale as far as an axis-aligned scale can; otherwise the local values. Refusals are the scene
    // object's (logged; nothing changes).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const noexcept;
    // nullptr past the last child.
    Transform* GetChild(std::size_t index) const noexcept;

    // The place among the parent's children (among the scene's roots for a root, see
    // SceneManager::RootObjects): later siblings draw over earlier ones and are hit first by ray casts.
    int GetSiblingIndex() const;
    // Clamped to the siblings there are (a negative index is the first place).
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    // Brings the object in front of its siblings.
    void SetAsLastSibling();

    Vector3 LocalPosition() const noexcept { return m_localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const noexcept { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation) noexcept { m_localRotation = rotation; }
    Vector3 LocalScale() const noexcept { return m_localScale; }
    void SetLocalScale(Vector3 scale) noexcept { m_localScale = scale; }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    // The world scale, per axis (exact while no ancestor is rotated relative to a non-uniform scale).
    Vector3 LossyScale() const;

    // Local point to world point, and back. An axis scaled to 0 maps back to 0 on that axis.
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    // Directions: rotation only, no scale or position.
    Vector3 TransformDirection(Vector3 direction) const;
    Vector3 InverseTransformDirection(Vector3 direction) const;

private:
    friend class RectTransform;

    SceneObject& m_owner;
    Vector3 m_localPosition = Vector3::zero();
    Quaternion m_localRotation = Quaternion::identity();
    Vector3 m_localScale = Vector3::one();
};

} // namespace Platform::Engine
