#pragma once

#include "platform/engine/Transform.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <array>
#include <cstddef>
#include <vector>

namespace CorvaGame
{

// World-to-local placement under the plates' parents, with each parent chain's inverse turns kept while
// the chain stays as it was: every plate part is placed every time its role moves, and the parents (the
// plates' canvases) almost never move. A chain is checked against the parents' own local placement on
// every use, so a parent that moved, turned, rescaled or was re-parented is taken up at once. The answer
// is the engine's own (Transform::SetPosition), to the bit. Main thread only.
class PlateParentInverse
{
public:
    using Transform = Platform::Engine::Transform;
    using Vector3 = Platform::Engine::Vector3;
    using Quaternion = Platform::Engine::Quaternion;

    // Keeps the chains of at most `chains` parents (the last one is replaced past that); at least one.
    explicit PlateParentInverse(std::size_t chains);

    // What transform.SetPosition(world) does.
    void SetPosition(Transform& transform, Vector3 world);
    // The point in `parent`'s space: parent.InverseTransformPoint(world).
    Vector3 InverseTransformPoint(const Transform& parent, Vector3 world);

    // Chains built since the start (for tests of the checks).
    std::size_t Builds() const { return m_Builds; }

private:
    // One ancestor as it stood when the chain was built, and its inverse turn as a matrix.
    struct Link
    {
        const Transform* transform = nullptr;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        std::array<float, 9> inverse{};
    };
    using Chain = std::vector<Link>; // the parent first, the root last

    static bool Holds(const Chain& chain, const Transform& parent);
    static void Build(Chain& chain, const Transform& parent);
    Chain& ChainOf(const Transform& parent);

    std::vector<Chain> m_Chains;
    std::size_t m_Capacity;
    std::size_t m_Builds = 0;
};

} // namespace CorvaGame
