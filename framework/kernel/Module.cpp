/*
 * Gives modules their names as text and manages the hidden host behaviour that runs their
 * routines. EnableMono creates the host on demand, and both Release and the destructor take it
 * down through DisableMono.
 */
#include "framework/kernel/Module.h"

#include "framework/base/TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

const char* ToString(ModuleType type)
{
    switch (type)
    {
    case ModuleType::TimerModule:
        return "TimerModule";
    case ModuleType::FrameTimerModule:
        return "FrameTimerModule";
    case ModuleType::MessageModule:
        return "MessageModule";
    case ModuleType::BundleModule:
        return "BundleModule";
    case ModuleType::ResourceModule:
        return "ResourceModule";
    case ModuleType::LuaModule:
        return "LuaModule";
    case ModuleType::AudioModule:
        return "AudioModule";
    case ModuleType::GUIModule:
        return "GUIModule";
    case ModuleType::NetModule:
        return "NetModule";
    case ModuleType::AnimationModule:
        return "AnimationModule";
    case ModuleType::ParticleModule:
        return "ParticleModule";
    case ModuleType::InputModule:
        return "InputModule";
    case ModuleType::RecordModule:
        return "RecordModule";
    case ModuleType::Count:
        return "Count";
    }
    // Reached only by a number that matches no case, such as one cast to the enumeration.
    return "";
}

Module::~Module()
{
    // A module dropped without Release still takes its host with it.
    if (m_Behaviour && Platform::Engine::EngineInstance::Current() != nullptr)
    {
        // OnRelease is not run on this path: the derived part of the module is already destroyed
        // here.
        DisableMono();
    }
}

void Module::Release()
{
    // Set first, so that IsReleasing is true while OnRelease runs; the host still exists then and
    // goes afterwards.
    m_IsReleasing = true;
    OnRelease();
    DisableMono();
    MarkReleased();
    m_IsReleasing = false;
}

void Module::EnableMono()
{
    // A second call keeps the existing host.
    if (!m_Behaviour)
    {
        m_Behaviour = NoneBehaviour::Create(FullTypeName(typeid(*this)));
    }
}

void Module::DisableMono()
{
    if (NoneBehaviour* behaviour = m_Behaviour.Get())
    {
        // Fetched before the behaviour is destroyed, since it is reached through it.
        Platform::Engine::SceneObject* object = &behaviour->GetSceneObject();
        Platform::Engine::Object::Destroy(behaviour);
        Platform::Engine::Object::Destroy(object);
    }
    m_Behaviour.Reset();
}

} // namespace CorvaFramework
