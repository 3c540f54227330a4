/*
 * Converts world positions into the local space of a transform's parent, caching every ancestor's
 * inverse rotation per parent. A request finds the parent's chain, compares it with the live
 * transforms, rebuilds it if anything differs, then walks it from the root down.
 */
#include "game/role/base/RoleNamePlacement.h"

#include <algorithm>
#include <cstring>

namespace CorvaGame
{

namespace
{

using Platform::Engine::Inverse;
using Platform::Engine::Quaternion;
using Platform::Engine::Rotate;
using Platform::Engine::RotationMatrix;
using Platform::Engine::Vector3;

bool SameBits(Vector3 a, Vector3 b)
{
    // Bitwise on purpose: 0.0 and -0.0 count as different, and a NaN with the same bits counts as
    // equal, so it does not force endless rebuilds.
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

bool SameBits(Quaternion a, Quaternion b)
{
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}

float Divide(float value, float scale)
{
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN.
    return scale == 0.0f ? 0.0f : value / scale;
}

} // namespace

// At least one slot is kept, since ChainOf relies on back() existing.
PlateParentInverse::PlateParentInverse(std::size_t chains) : m_Capacity(std::max<std::size_t>(chains, 1))
{
    m_Chains.reserve(m_Capacity);
}

void PlateParentInverse::SetPosition(Transform& transform, Vector3 world)
{
    const Transform* parent = transform.Parent();
    transform.SetLocalPosition(parent != nullptr ? InverseTransformPoint(*parent, world) : world);
}

PlateParentInverse::Vector3 PlateParentInverse::InverseTransformPoint(const Transform& parent, Vector3 world)
{
    const Chain& chain = ChainOf(parent);
    Vector3 point = world;
    // Root first, undoing position, turn and scale in that order. With no turns, a root at x 10
    // with scale 2 and a parent at x 1 with scale 1 take world x 14 to (14 - 10) / 2 = 2, then 2 -
    // 1 = 1.
    for (auto link = chain.rbegin(); link != chain.rend(); ++link)
    {
        const Vector3 turned = Rotate(link->inverse, point - link->position);
        point = {Divide(turned.x, link->scale.x), Divide(turned.y, link->scale.y),
                 Divide(turned.z, link->scale.z)};
    }
    return point;
}

bool PlateParentInverse::Holds(const Chain& chain, const Transform& parent)
{
    const Transform* at = &parent;
    for (const Link& link : chain)
    {
        // The address is compared first, so the stored pointer is never followed, and a live
        // parent shorter than the chain stops here at null.
        if (at != link.transform || !SameBits(at->LocalPosition(), link.position) ||
            !SameBits(at->LocalRotation(), link.rotation) || !SameBits(at->LocalScale(), link.scale))
        {
            return false;
        }
        at = at->Parent();
    }
    // Ancestors left over mean the hierarchy grew above the old root, so the chain no longer fits.
    return at == nullptr;
}

void PlateParentInverse::Build(Chain& chain, const Transform& parent)
{
    chain.clear();
    for (const Transform* at = &parent; at != nullptr; at = at->Parent())
    {
        chain.push_back({at, at->LocalPosition(), at->LocalRotation(), at->LocalScale(),
                         RotationMatrix(Inverse(at->LocalRotation()))});
    }
}

PlateParentInverse::Chain& PlateParentInverse::ChainOf(const Transform& parent)
{
    for (Chain& chain : m_Chains)
    {
        if (!chain.empty() && chain.front().transform == &parent)
        {
            if (!Holds(chain, parent))
            {
                Build(chain, parent);
                ++m_Builds;
            }
            return chain;
        }
    }
    if (m_Chains.size() < m_Capacity)
    {
        m_Chains.emplace_back();
    }
    // Either the slot just added or, at full capacity, the last one, whose old parent is then
    // forgotten.
    Chain& chain = m_Chains.back();
    Build(chain, parent);
    ++m_Builds;
    return chain;
}

} // namespace CorvaGame
