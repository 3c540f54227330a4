#pragma once

#include "platform/engine/Object.h"

#include <cstddef>
#include <string>

namespace Platform::Engine
{

class SceneObject;

// A part of a scene object, added by class with SceneObject::AddComponent<T>(). Owned by its object.
class Component : public Object
{
public:
    // The object this component is attached to (valid while the component is alive).
    SceneObject& GetSceneObject() const noexcept { return *m_owner; }
    const std::string& Name() const noexcept;

    // Defined in SceneObject.h.
    template <class T> T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class detail::ObjectRegistry;

    SceneObject* m_owner = nullptr;
    std::size_t m_registryIndex = 0;
};

} // namespace Platform::Engine
