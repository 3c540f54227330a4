/*
 * Tests rays against a box by handing its centre, size and the object's transform to the shared
 * local-box test, and dumps the box ahead of the base collider's state.
 */
#include "platform/engine/BoxCollider.h"

#include "platform/engine/ComponentDump.h"

namespace Platform::Engine
{

void BoxCollider::DumpState(ComponentDump& out) const
{
    out.Value("center", m_center.ToString());
    out.Value("size", m_size.ToString());
    Collider::DumpState(out);
}

bool BoxCollider::RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    return RaycastLocalBox(GetSceneObject().GetTransform(), m_center, m_size, ray, maxDistance, hit);
}

} // namespace Platform::Engine
