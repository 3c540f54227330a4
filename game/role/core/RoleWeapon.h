#pragma once
// The element that hangs the weapon in hand on the model's bones: one pooled part model per weapon
// part, the enhancement effect over every part, the weapon's clips and numbered children in step with
// the role's movement, and the role's transparency, visibility and scale. Main thread.

#include "framework/model/ModelObject.h"
#include "framework/model/ParticleCGameObject.h"
#include "game/role/core/RoleElement.h"
#include "platform/engine/ObjectRef.h"
#include "tables/scenes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Engine
{
class MeshRenderer;
class ParticleSystem;
class Renderer;
class SceneObject;
class Transform;
} // namespace Platform::Engine

namespace CorvaGame
{

class RoleWeapon : public RoleElement
{
public:
    // The parts of one weapon in table order.
    using WeaponRows = std::vector<std::shared_ptr<Weapon>>;

    static constexpr float k_alphaBaseOnEffectMesh = 0.5f;
    static constexpr float DefaultScale = 1.2f;

    RoleWeapon();
    ~RoleWeapon() override;

    void OnInitialization() override;
    void OnClear() override;
    void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override;
    void OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol) override;
    void OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& protocol) override;

    uint16_t WeaponModelID() const { return m_WeaponModelID; }
    void WeaponModelID(uint16_t value);
    int64_t WeaponEffectID() const { return m_WeaponEffectID; }
    void WeaponEffectID(int64_t value) { m_WeaponEffectID = value; }
    int WeaponIndex() const { return m_Weapon != nullptr ? m_Weapon->Index : 0; }

    void TakeWeapon(bool forced);
    void RefreshWeaponEffect(int64_t effectId);
    void CreateWeaponEffectAndAttach(int64_t effectId, Platform::Engine::Transform* parent);
    // Shows or hides the weapon in hand and keeps the choice in the role's data.
    void SetWeaponVisible(bool visible);
    void SetWeaponVisibleImp();
    void SetScale(float scale);
    void SetMaterialAlpha(float alpha);
    void SetSystemSettingVisible(bool visible);
    void PlayWeaponAnimation(const std::string& stateName);
    void DestroyWeapon();
    void DestroyWeaponEffect();
    void DestroyWeaponModel();

    // For inspection.
    const std::vector<std::shared_ptr<CorvaFramework::ModelObject>>& Models() const { return m_Models; }
    const std::vector<uint64_t>& PendingParts() const { return m_ModelObjectID; }
    uint16_t LastWeaponModelID() const { return m_LastWeaponModelID; }
    size_t EffectCount() const { return m_AllEffectRes.size(); }

private:
    void OnCreateModel(int32_t resKey, const std::shared_ptr<CorvaFramework::ModelObject>& model);
    void OnCreateWeaponEffect(Platform::Engine::SceneObject* effect);
    void RecheckMovement();
    void RecordRes(int32_t key) const;
    std::string CurrentStateName() const;

    uint16_t m_WeaponModelID = 0;
    int64_t m_WeaponEffectID = 0;
    std::vector<std::shared_ptr<CorvaFramework::ParticleCGameObject>> m_AllEffectRes;
    std::vector<Platform::Engine::ObjectRef<Platform::Engine::MeshRenderer>> m_meshRendererInEffects;
    std::vector<Platform::Engine::ObjectRef<Platform::Engine::ParticleSystem>> m_particlesInEffects;
    std::vector<Platform::Engine::ObjectRef<Platform::Engine::Renderer>> m_renderers;
    std::vector<std::shared_ptr<CorvaFramework::ModelObject>> m_Models;
    std::shared_ptr<Weapon> m_Weapon;
    std::optional<WeaponRows> m_WeaponDatas;
    uint16_t m_LastWeaponModelID = 0;
    float m_Scale = DefaultScale;
    std::vector<int32_t> m_ModelsRes;
    std::vector<uint64_t> m_ModelObjectID;
    std::vector<eModelBoneType> m_ModelsBoneType;
    std::vector<Platform::Engine::ObjectRef<Platform::Engine::SceneObject>> m_AnimationChild;
    std::vector<Platform::Engine::ObjectRef<Platform::Engine::SceneObject>> m_ChildsTransOfWeaponEffect;
    int TempIndex = 0;
    // Answers of the model pool and the effects that outlive this element see it gone.
    std::shared_ptr<RoleWeapon*> m_Self;
};

} // namespace CorvaGame
