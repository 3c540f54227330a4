#include "game/app/Manager.h"

#include <typeinfo>

#include "framework/base/TypeName.h"
#include "platform/engine/SceneObject.h"

namespace CorvaGame
{

Manager::~Manager() = default;

void Manager::Initialization()
{
    m_IsCreated = false;
    if (OnInitialization())
    {
        m_IsCreated = true;
    }
}

void Manager::Release()
{
    m_IsReleasing = true;
    OnRelease();
    DisableMono();
    m_IsCreated = false;
    m_IsReleasing = false;
}

Platform::Routine Manager::Start()
{
    co_await OnStart();
    m_IsRuning = true;
}

Platform::Routine Manager::OnStart()
{
    co_await Platform::NextFrame{};
}

void Manager::Stop()
{
    OnStop();
    m_IsRuning = false;
}

void Manager::EnableMono()
{
    if (!m_Behaviour)
    {
        m_Behaviour = CorvaFramework::NoneBehaviour::Create(CorvaFramework::FullTypeName(typeid(*this)));
    }
}

void Manager::DisableMono()
{
    if (CorvaFramework::NoneBehaviour* behaviour = m_Behaviour.Get())
    {
        Platform::Engine::Object::Destroy(&behaviour->GetSceneObject());
    }
    m_Behaviour.Reset();
}

} // namespace CorvaGame
