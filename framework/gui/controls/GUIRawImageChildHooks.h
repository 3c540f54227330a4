#pragma once
// What the role preview asks of the role layer without reaching into it: the weapon parts, the movement
// a weapon maps to and the dye plans. The game library installs them at start-up; without them a preview
// shows no weapon, plays movements unmapped and dyes nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine
{
class SkinnedMeshRenderer;
class Transform;
} // namespace Platform::Engine

namespace CorvaFramework
{

class CGameObject;

struct GUIRawImageChildHooks
{
    using WeaponList = std::vector<std::shared_ptr<CGameObject>>;

    std::function<int32_t(uint16_t roleModelId, uint16_t weaponId, int32_t movement)> TransformMovement;
    // False when the weapon has no weapon rows (the callback is then not called).
    std::function<bool(const std::shared_ptr<CGameObject>& model, uint16_t roleModelId, uint16_t weaponId,
                       std::function<void(const WeaponList&)> callback, uint64_t& id1, uint64_t& id2)>
        TakeWeapon;
    std::function<void(uint64_t id1, uint64_t id2)> CancelCreateWeapon;
    std::function<void(const WeaponList* list)> DestoryWeapon;
    std::function<void(const WeaponList& list, uint16_t roleModelId, uint16_t weaponId, int32_t movement)>
        SetWeaponAnimation;
    std::function<void(const std::string& clipName, Platform::Engine::Transform* weapon)> SwitchWeaponChild;
    std::function<bool(Platform::Engine::SkinnedMeshRenderer* skin, uint32_t plan1, uint32_t plan2)>
        RefreshDyeSkin;

    // Class-wide, reset between tests.
    static GUIRawImageChildHooks& Current();
};

} // namespace CorvaFramework
