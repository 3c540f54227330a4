#pragma once

#include "platform/engine/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform::Engine
{

namespace detail
{
// Notes on a new component which of the per-frame hooks its class overrides; something only for
// behaviours (see Behaviour.h).
template <class T, class = void> struct FrameHooks
{
    static void Mark(T&) noexcept {}
};
} // namespace detail

class ComponentDump;
class SceneObject;

// A part of a scene object, added by class with SceneObject::AddComponent<T>(). Owned by its object.
class Component : public Object
{
public:
    // The object this component is attached to (valid while the component is alive).
    SceneObject& GetSceneObject() const noexcept { return *m_owner; }
    const std::string& Name() const noexcept;

    // What the scene and UI dumps show of this component beside its class name (texts, sprite names,
    // flags; passwords through ComponentDump::Secret). Nothing by default.
    virtual void DumpState(ComponentDump& out) const;

    // Defined in SceneObject.h.
    template <class T> T* GetComponent() const;

protected:
    Component() = default;

    // UI components answer true: the object gets a rect transform before their Awake.
    virtual bool UsesRectTransform() const noexcept { return false; }

private:
    friend class SceneObject;
    friend class detail::ObjectRegistry;

    SceneObject* m_owner = nullptr;
    std::size_t m_registryIndex = 0;
    // The engine classes it is one of that the registry keeps lists of (detail::ComponentKind bits).
    std::uint8_t m_kinds = 0;
};

} // namespace Platform::Engine
