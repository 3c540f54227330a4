#pragma once
// The element that turns its role translucent while it stands inside a scene item (a tree, a roof):
// about twice a second it tests the model's position against the items of the map zone it stands in,
// skipping roles that stand still and roles outside the own view. Main thread.

#include "game/role/core/RoleElement.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Vector2.h"

#include <array>
#include <cstdint>

namespace CorvaGame
{

class RoleSceneCollider : public RoleElement
{
public:
    using Vector2 = Platform::Engine::Vector2;

    // Forces the next test even when the role has not moved.
    bool Switcher() const { return m_Switcher; }
    void Switcher(bool value) { m_Switcher = value; }

    // Ticked every max(1, fps / 2) frames, fps counting as 1 below 3.
    void OnInitialization() override;
    void OnClear() override;
    void OnFrameUpdate() override;

    int32_t RoleValidMapZone() const { return m_RoleValidMapZone[0]; }
    bool TmpCollider() const { return m_TmpCollider; }

private:
    // Whether the point stands inside the item, its reference point and far corner cached in it.
    bool IsInItem(DynamicSceneObj& item, float x, float z);

    // The flag is destroyed with its map; the handle reads none then and the next test fetches again.
    Platform::Engine::ObjectRef<SceneDynamicObjsFlag> m_DynamicObjFlag;
    std::array<int32_t, 1> m_RoleValidMapZone{0};
    bool m_Switcher = false;
    bool m_TmpCollider = false;
    Vector2 m_PixPos;
    Vector2 m_PrePos;
};

} // namespace CorvaGame
