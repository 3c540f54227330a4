/*
 * Supplies the component defaults: an empty state dump and the owning object's name.
 */
#include "platform/engine/Component.h"

#include "platform/engine/SceneObject.h"

namespace Platform::Engine
{

void Component::DumpState(ComponentDump& /*out*/) const {}

const std::string& Component::Name() const noexcept
{
    return m_owner->Name();
}

} // namespace Platform::Engine
