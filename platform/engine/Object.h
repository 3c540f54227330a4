#pragma once

#include "platform/engine/HideFlags.h"
#include "platform/runtime/ReceiverWatch.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform::Engine
{

class Component;
class SceneObject;

namespace detail
{
class ObjectRegistry;
// Shared between an object and the handles to it; outlives the object.
struct ObjectLife
{
    bool alive = true;
};
} // namespace detail

// Thrown when client code reaches through a handle whose object has been destroyed.
class MissingReferenceError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// Base of everything that lives in the engine's scene: scene objects and their components.
// Objects belong to the current engine (making one without an engine throws std::logic_error) and are
// used on the main thread only.
[[noreturn]] void ThrowMissingReference(const std::type_info& type);

class Object
{
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const noexcept { return m_instanceId; }
    // False once destroyed. A deferred Destroy takes effect at the end of the frame.
    bool IsAlive() const noexcept { return m_life->alive; }
    // From the start of its destruction (its disable and destroy hooks) on.
    bool IsDestroying() const noexcept { return m_destroying || !IsAlive(); }

    HideFlags GetHideFlags() const noexcept { return m_hideFlags; }
    void SetHideFlags(HideFlags flags) noexcept { m_hideFlags = flags; }

    // Destroys at the end of the current frame (of the next one when called between frames).
    static void Destroy(Object* object);
    // Runs the disable and destroy hooks now; handles read as none at once. The memory stays valid
    // until no engine hook is running, so an object may destroy itself from its own hook.
    static void DestroyImmediate(Object* object);
    // Keeps the object's whole hierarchy across scene loads (the mark goes on its root).
    static void DontDestroyOnLoad(Object* object);

    // Event subscriptions of an engine object's methods are dropped once it is destroyed.
    friend Runtime::ReceiverWatch EventReceiverWatch(const Object& object)
    {
        return {object.m_life,
                [](const void* life) { return static_cast<const detail::ObjectLife*>(life)->alive; }};
    }

    // Components of class T (or derived from it) among the loaded objects, in creation order.
    // Objects that are not active in the hierarchy are left out unless includeInactive.
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);

protected:
    Object();

private:
    friend class detail::ObjectRegistry;
    template <class> friend class ObjectRef;

    static std::vector<Component*> LoadedComponents(bool includeInactive);

    std::shared_ptr<detail::ObjectLife> m_life;
    int m_instanceId;
    HideFlags m_hideFlags = HideFlags::None;
    bool m_destroying = false;
    bool m_destroyQueued = false;
};

template <class T> std::vector<T*> Object::FindObjectsOfType(bool includeInactive)
{
    static_assert(std::is_base_of_v<Component, T>, "only components can be found by class");
    std::vector<T*> found;
    for (Component* component : LoadedComponents(includeInactive))
    {
        if (auto* typed = dynamic_cast<T*>(component))
        {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T> T* Object::FindObjectOfType(bool includeInactive)
{
    static_assert(std::is_base_of_v<Component, T>, "only components can be found by class");
    for (Component* component : LoadedComponents(includeInactive))
    {
        if (auto* typed = dynamic_cast<T*>(component))
        {
            return typed;
        }
    }
    return nullptr;
}

} // namespace Platform::Engine
