#include "game/app/Manager.h"

#include <typeinfo>

#include "framework/base/TypeName.h"
#include "platform/engine/SceneObject.h"

namespace CorvaGame
{

Manager::~Manager() = default;

void Manager::Release()
{
    m_IsReleasing = true;
    OnRelease();
    DisableMono();
    MarkReleased();
    m_IsReleasing = false;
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
