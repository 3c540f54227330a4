#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <cstddef>
#include <string_view>

namespace Platform::Engine
{

class SceneObject;

// The frame a rotation is given in: the transform's own axes or the world's.
enum class Space
{
    World = 0,
    Self = 1,
};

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

    // Descendant by child names separated by '/', such as "a/b": first child of each name, inactive ones
    // included; nullptr when a step is missing or the path is empty.
    Transform* Find(std::string_view path) const;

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
    void SetLocalRotation(Quaternion rotation) noexcept;
    Vector3 LocalScale() const noexcept { return m_localScale; }
    void SetLocalScale(Vector3 scale) noexcept;

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    // Rotations as Euler angles in degrees (see Quaternion::eulerAngles for the ranges read back).
    Vector3 eulerAngles() const { return Rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 angles) noexcept { SetLocalRotation(Quaternion::Euler(angles)); }

    // The object's own axes in world space. Setting one turns the object: forward keeps the world's up
    // as near as it can; right and up take the shortest turn from the world axis of that name. A zero
    // vector leaves the rotation as it is.
    Vector3 forward() const { return Rotation() * Vector3::forward(); }
    void SetForward(Vector3 direction);
    Vector3 right() const { return Rotation() * Vector3::right(); }
    void SetRight(Vector3 direction);
    Vector3 up() const { return Rotation() * Vector3::up(); }
    void SetUp(Vector3 direction);

    // Turns by Euler angles (z, then x, then y) about the own axes or the world's.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    // Points forward at the world position, with up toward worldUp as near as it can. Looking at the own
    // position changes nothing.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up())
    {
        LookAt(target.Position(), worldUp);
    }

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
