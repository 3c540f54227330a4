#include "platform/engine/Component.h"

#include "platform/engine/SceneObject.h"

namespace Platform::Engine
{

const std::string& Component::Name() const noexcept
{
    return m_owner->Name();
}

} // namespace Platform::Engine
