/*
 * Builds a new host object on each call, without looking for an earlier one of the same name, and
 * returns the component, not the object.
 */
#include "framework/base/NoneBehaviour.h"

#include "framework/base/SingletonBehaviour.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

NoneBehaviour* NoneBehaviour::Create(const std::string& name)
{
    auto* object = Platform::Engine::SceneObject::Create(name);
    object->SetHideFlags(kSingletonHideFlags);
    auto* behaviour = object->AddComponent<NoneBehaviour>();
    Platform::Engine::Object::DontDestroyOnLoad(object);
    return behaviour;
}

} // namespace CorvaFramework
