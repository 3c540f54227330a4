/*
 * Gives each engine object an id and a shared life record, and hands destruction, scene-load
 * survival and component lookup to the current engine's object registry. Null or already destroyed
 * objects are ignored by the three static calls that take one.
 */
#include "platform/engine/Object.h"

#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

namespace Platform::Engine
{

void ThrowMissingReference(const std::type_info& type)
{
    throw MissingReferenceError("The object of type '" + detail::TypeName(type) +
                                "' has been destroyed but is still being accessed");
}

Object::Object()
    : m_life(std::make_shared<detail::ObjectLife>()), m_instanceId(detail::State().nextInstanceId++)
{
}

// Handles share m_life and may outlive the object, so clearing the flag is what makes them read as
// none.
Object::~Object()
{
    m_life->alive = false;
}

void Object::Destroy(Object* object)
{
    if (object != nullptr && object->IsAlive())
    {
        detail::State().objects.Destroy(*object);
    }
}

void Object::DestroyImmediate(Object* object)
{
    if (object != nullptr && object->IsAlive())
    {
        detail::State().objects.DestroyImmediate(*object);
    }
}

void Object::DontDestroyOnLoad(Object* object)
{
    if (object != nullptr && object->IsAlive())
    {
        detail::State().objects.KeepAcrossLoads(*object);
    }
}

std::vector<Component*> Object::LoadedComponents(bool includeInactive)
{
    return detail::State().objects.LoadedComponents(includeInactive);
}

} // namespace Platform::Engine
