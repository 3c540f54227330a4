#pragma once
// Role operations that need no role object.

#include "platform/runtime/OrderedDictionary.h"
#include "tables/scenes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CorvaFramework
{
class CGameObject;
class ModelObject;
} // namespace CorvaFramework

namespace Platform::Engine
{
class Material;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
} // namespace Platform::Engine

namespace CorvaGame
{

class RoleUtility
{
public:
    // The logic grid's tile edge in world units.
    static constexpr float GRID_SIZE_DISTANCE = 0.16f;

    // The model id an equipment item shows on a role template; 0 for an unknown item or none for the
    // template.
    static uint16_t GetEquipModelId(uint16_t roleTemplateId, uint16_t itemId);
    // Logic tiles per second for the speed attribute.
    static float CalculateMoveSpeed(int32_t speed);
    // The clip keys of a model's movements (model 0's when it has none of its own); none for a model
    // without an avatar row.
    static std::optional<std::vector<int32_t>> GetRoleMovementResKeyForModel(int32_t modelId);
    static std::optional<std::vector<std::pair<eRoleMovement, int32_t>>>
    GetRoleMovementResKeyForModelEx(int32_t modelId);
    // A role's custom-information blob: the first `length` bytes (no more than there are) as integer
    // and text entries. False for no bytes (both maps empty) and for bytes that do not read (logged; the
    // entries read before the damage stay).
    static bool ParseCustomInfo(std::span<const uint8_t> bytes, uint16_t length,
                                Platform::Runtime::OrderedDictionary<std::string, int32_t>& ints,
                                Platform::Runtime::OrderedDictionary<std::string, std::string>& texts);
    // The movement played with the weapon of column `index` (0 or 1) of the movement choice table in hand:
    // the first row whose entry in the other column is `movement` gives its entry in column `index`;
    // without such a row, or for another index, the movement itself.
    static eRoleMovement TransformMovement(int index, eRoleMovement movement);
    // The integer a table-reading script function answers for a cloth id, wing id or wing grade; none
    // without the script module or for an answer that does not parse.
    static std::optional<int32_t> ReadTableInt(const std::string& function, int32_t clothId);

    // ---- dye ----------------------------------------------------------------------------------------
    // The renderer's own material takes plan 1 over a cleared print, then plan 2 on top; false without a
    // renderer or a material.
    static bool RefreshDyeSkin(Platform::Engine::SkinnedMeshRenderer* skin, uint32_t plan1, uint32_t plan2);
    // Prints the filled parts of a dye plan whose part texture the material has; `overwrite` clears
    // every part's print first.
    static void SetModelDyeSkinImpByPlanId(Platform::Engine::Material& material, uint32_t planId,
                                           bool overwrite);

    // ---- weapons ------------------------------------------------------------------------------------
    static constexpr std::size_t BoneCount = 17;
    using WeaponList = std::vector<std::shared_ptr<CorvaFramework::CGameObject>>;

    // The movement for the weapon an equipment item shows on a role template.
    static eRoleMovement TransformMovement(uint16_t roleModelId, uint16_t weaponItemId,
                                           eRoleMovement movement);
    // The bones of a model by bone type, from its bone row (else row 0); slots whose path is missing stay
    // empty.
    static std::array<Platform::Engine::Transform*, BoneCount>
    GetBonesTranforms(const CorvaFramework::CGameObject& model, int32_t roleModelId);
    // Builds the parts of an equipment item's weapon on the bones of a role-less model; the callback gets
    // the part wrappers once all are there. False for an item without weapon rows.
    static bool TakeWeapon(const std::shared_ptr<CorvaFramework::CGameObject>& model, uint16_t roleModelId,
                           uint16_t weaponItemId, std::function<void(const WeaponList&)> callback,
                           uint64_t& id1, uint64_t& id2);
    static void CancelCreateWeapon(uint64_t id1, uint64_t id2);
    static void DestoryWeapon(const WeaponList* list);
    static void SetWeaponAnimation(const WeaponList& list, uint16_t roleModelId, uint16_t weaponItemId,
                                   eRoleMovement movement);
    // Plays the clip name's movement, as the weapon of `index` maps it, on a part's animation.
    static void PlayWeaponAnimation(int index, const std::string& clipName,
                                    Platform::Engine::Transform* weapon);
    static void PlayWeaponAnimation(int index, const std::string& clipName,
                                    const std::vector<std::shared_ptr<CorvaFramework::ModelObject>>& models);
    // Shows the direct child named by the clip name (else "-1") and hides the other numbered children.
    static void SwitchWeaponChild(const std::string& clipName, Platform::Engine::Transform* weapon);
    // A child name that numbers a movement: an integer from -1 to 90.
    static bool IsMovementChildName(const std::string& name);

    // The layer of an object and everything below it.
    static void SetLayerBelow(Platform::Engine::SceneObject* go, int32_t layer);
    // An object name without the engine's "(Clone)" marks.
    static std::string WithoutClone(std::string name);

    RoleUtility() = delete;
};

} // namespace CorvaGame
