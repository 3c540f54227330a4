/*
 * Loads the parts of a role's weapon, hangs them on the model's bones and keeps their effects,
 * scale, visibility, transparency and animation in step with the role. Protocol notices set the
 * weapon and effect ids, and TakeWeapon asks for one part per data row. Each part arrives later in
 * OnCreateModel, which attaches it, adds the effect and applies the settings stored meanwhile.
 * Internal messages from the role re-hang, animate, fade or destroy the weapon. m_WeaponModelID is
 * the weapon wanted and m_LastWeaponModelID the one whose parts were asked for; the difference
 * decides whether anything is loaded.
 */
#include "game/role/core/RoleWeapon.h"

#include "framework/log/CDebug.h"
#include "framework/serialization/StringParseUtility.h"
#include "game/app/Managers.h"
#include "game/role/base/RoleUtility.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleModelParts.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "protocol/messages/gs_role.h"
#include "protocol/messages/gs_scene.h"
#include "protocol/messages/login.h"

#include <algorithm>

namespace CorvaGame
{
namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::ModelObject;
using Platform::Engine::SceneObject;

// The backing array of a namespace-scope list lives as long as the program.
const std::initializer_list<eRoleEleInternalMessage> kMessages = {
    eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::PlayAnimation,
    eRoleEleInternalMessage::MaterialAlphaChange, eRoleEleInternalMessage::DestroyModel,
    eRoleEleInternalMessage::SystemSettingRoleVisible};

using RoleModelParts::CollectBelow;

// Looks at direct children only and appends to the list, so a caller that wants a fresh list must
// clear it first.
void AddMovementChildren(SceneObject* go, std::vector<Platform::Engine::ObjectRef<SceneObject>>& out)
{
    if (go == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        SceneObject* child = go->Child(i);
        if (child != nullptr && RoleUtility::IsMovementChildName(child->Name()))
        {
            out.emplace_back(child);
        }
    }
}

// Shows the child named `name` (else the one named "-1") and hides the rest of the list; nothing when
// neither is there.
void ShowMovementChild(const std::vector<Platform::Engine::ObjectRef<SceneObject>>& children,
                       const std::string& name)
{
    const auto named = [&](const std::string& wanted)
    {
        return std::any_of(children.begin(), children.end(),
                           [&](const auto& child)
                           { return child.Get() != nullptr && child->Name() == wanted; });
    };
    // With children "a", "b" and "-1", the name "b" shows "b" alone, while an unknown "c" falls
    // back to "-1". Without a "-1" child, "c" leaves the present display untouched.
    const std::string shown = named(name) ? name : (named("-1") ? "-1" : "");
    if (shown.empty())
    {
        return;
    }
    for (const auto& child : children)
    {
        if (child.Get() != nullptr)
        {
            child->SetActive(child->Name() == shown);
        }
    }
}

// The bone a part model was asked for with.
bool ReadBone(const Platform::Runtime::Boxed& parameter, int32_t& bone)
{
    // The box must hold exactly an int32_t, which is why TakeWeapon casts the bone type before
    // boxing it. On a mismatch `bone` keeps its old value.
    const auto* value = parameter.PlainIf<int32_t>();
    if (value == nullptr)
    {
        return false;
    }
    bone = static_cast<int32_t>(*value);
    return true;
}

} // namespace

// m_Self is a shared cell holding this pointer. Load callbacks capture the cell instead of `this`,
// so one that fires after the element is gone finds null and does nothing.
RoleWeapon::RoleWeapon() : m_Self(std::make_shared<RoleWeapon*>(this)) {}

RoleWeapon::~RoleWeapon()
{
    *m_Self = nullptr;
}

void RoleWeapon::OnInitialization()
{
    Subscribe(kMessages);
}

// The scale and effect id are reset here because DestroyWeapon leaves both alone, so that they
// carry over from one weapon to the next.
void RoleWeapon::OnClear()
{
    m_Scale = DefaultScale;
    m_WeaponEffectID = 0;
    DestroyWeapon();
    Unsubscribe(kMessages);
}

void RoleWeapon::OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol)
{
    // Stored before the weapon is set, because each arriving part reads the effect id in
    // OnCreateModel.
    m_WeaponEffectID = protocol.weapon_effect_id;
    WeaponModelID(protocol.weapon);
}

// With the weapon unchanged, only the effects on the present parts are replaced: weapon 12 going
// from effect 3 to 5 keeps its models. For another weapon the old effects go at once and the new
// parts bring the new effect. The comparisons need the old ids, so both are stored last.
void RoleWeapon::OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& protocol)
{
    if (protocol.weapon == m_WeaponModelID && protocol.weapon_effect_id != m_WeaponEffectID)
    {
        RefreshWeaponEffect(protocol.weapon_effect_id);
    }
    else if (protocol.weapon != m_WeaponModelID)
    {
        DestroyWeaponEffect();
    }
    m_WeaponEffectID = protocol.weapon_effect_id;
    WeaponModelID(protocol.weapon);
}

void RoleWeapon::OnInternalMessage(eRoleEleInternalMessage id, const std::string& data)
{
    if (IsDestroy())
    {
        return;
    }
    switch (id)
    {
    case eRoleEleInternalMessage::ModelLoadCompleted:
        // Forced, because a newly loaded role model has new bones and the same weapon must be hung
        // again.
        TakeWeapon(true);
        break;
    case eRoleEleInternalMessage::PlayAnimation:
        // The movement is corrected for the weapon first; then the parts follow the state name
        // that came with the message.
        RecheckMovement();
        PlayWeaponAnimation(data);
        break;
    case eRoleEleInternalMessage::MaterialAlphaChange:
    {
        float alpha = 0.0f;
        if (CorvaFramework::StringParseUtility::TryParse<float>(data, alpha))
        {
            SetMaterialAlpha(alpha);
        }
        else
        {
            CDebug::LogWarning("RoleWeapon: transparency \"{0}\" is no number", data);
        }
        break;
    }
    case eRoleEleInternalMessage::DestroyModel:
        DestroyWeapon();
        break;
    case eRoleEleInternalMessage::SystemSettingRoleVisible:
        SetSystemSettingVisible(false);
        break;
    default:
        break;
    }
}

// Makes this the wanted weapon and takes it at once if the role allows; 0 means no weapon. Setting
// the same value again reads the rows anew but keeps the parts.
void RoleWeapon::WeaponModelID(uint16_t value)
{
    if (value != m_WeaponModelID)
    {
        // Must precede the assignment below, since DestroyWeapon sets m_WeaponModelID to 0.
        DestroyWeapon();
    }
    m_WeaponModelID = value;
    const auto rows = WeaponDataPool::Instance().GetByKey1(value);
    // Without rows the optional stays empty, which makes TakeWeapon stop before asking for any
    // part.
    m_WeaponDatas = rows.empty() ? std::nullopt : std::optional<WeaponRows>(rows);
    m_Weapon = WeaponDataPool::Instance().GetOnce(value);
    TakeWeapon(false);
}

std::string RoleWeapon::CurrentStateName() const
{
    const RoleAnimation* animation = Host() != nullptr ? Host()->Animation() : nullptr;
    return animation != nullptr ? animation->StateName() : std::string();
}

// Ends in one of three ways: nothing to do, the present parts re-hung, or all parts asked for
// anew. An unforced call for a weapon already asked for does nothing, even while its parts still
// load.
void RoleWeapon::TakeWeapon(bool forced)
{
    Role* host = Host();
    if (host == nullptr || host->Data() == nullptr || !host->Data()->IsLimitVisible())
    {
        return;
    }
    if (m_WeaponModelID == 0)
    {
        m_LastWeaponModelID = 0;
        return;
    }
    if ((!forced && m_WeaponModelID == m_LastWeaponModelID) || !m_WeaponDatas.has_value())
    {
        return;
    }
    RoleModel* model = host->Model();
    // A forced re-take of the same weapon whose parts were all asked for re-hangs the parts, also while
    // one still loads: that one hangs itself on the current model when it is ready, so nothing is asked
    // for again. (The weapon's steps say so; a summary of them says a loading part rebuilds all, which
    // would throw away the pending loads for nothing.)
    if (m_WeaponModelID == m_LastWeaponModelID && m_ModelsRes.size() == m_WeaponDatas->size())
    {
        for (const auto& part : m_Models)
        {
            int32_t bone = -1;
            if (model != nullptr && part != nullptr && ReadBone(part->Parameter(), bone))
            {
                model->AttachToBone(bone, part->transform());
            }
        }
        if (host->Animation() != nullptr)
        {
            RecheckMovement();
            PlayWeaponAnimation(CurrentStateName());
        }
        SetScale(m_Scale);
        SetWeaponVisibleImp();
        SetSystemSettingVisible(false);
        return;
    }
    // Also cancels requests still pending for the earlier parts, so old and new parts do not mix.
    DestroyWeaponModel();
    for (const auto& row : *m_WeaponDatas)
    {
        if (row == nullptr)
        {
            continue;
        }
        // Listed before the request, because OnCreateModel accepts only keys found in m_ModelsRes.
        // The bone travels with the request as its parameter and is read back when the part is
        // hung.
        m_ModelsRes.push_back(row->ResKey);
        m_ModelsBoneType.push_back(row->BoneType);
        const uint64_t id = ModelObject::Create(
            row->ResKey, true,
            [self = m_Self](int32_t key, const std::shared_ptr<ModelObject>& part)
            {
                if (*self != nullptr)
                {
                    (*self)->OnCreateModel(key, part);
                }
            },
            nullptr, Platform::Runtime::Boxed(static_cast<int32_t>(row->BoneType)), 5, CacheType::Normal);
        // Kept so that DestroyWeaponModel can cancel the request.
        m_ModelObjectID.push_back(id);
    }
    m_LastWeaponModelID = m_WeaponModelID;
}

// Completes one part; parts may arrive in any order. A failed load, or a key no longer listed
// because the weapon changed meanwhile, is ignored.
void RoleWeapon::OnCreateModel(int32_t resKey, const std::shared_ptr<ModelObject>& model)
{
    if (IsDestroy() || model == nullptr || model->IsInvalid() || model->AbnormalFailure() ||
        std::find(m_ModelsRes.begin(), m_ModelsRes.end(), resKey) == m_ModelsRes.end())
    {
        return;
    }
    // Hidden until SetWeaponVisibleImp decides. While the role's model is incomplete that call
    // returns early, and the part stays hidden until ModelLoadCompleted leads to a forced take.
    model->Active(false);
    m_Models.push_back(model);
    CollectBelow(model->gameObject(), m_renderers);
    m_ChildsTransOfWeaponEffect.clear();
    int32_t bone = -1;
    RoleModel* roleModel = Host() != nullptr ? Host()->Model() : nullptr;
    if (roleModel != nullptr && ReadBone(model->Parameter(), bone))
    {
        roleModel->AttachToBone(bone, model->transform());
    }
    CreateWeaponEffectAndAttach(m_WeaponEffectID, model->transform());
    ++TempIndex;
    // Cleared for each part, so the list holds the movement children of the part that arrived
    // last.
    m_AnimationChild.clear();
    AddMovementChildren(model->gameObject(), m_AnimationChild);
    if (Host() != nullptr && Host()->Animation() != nullptr)
    {
        RecheckMovement();
        PlayWeaponAnimation(CurrentStateName());
    }
    SetScale(m_Scale);
    SetSystemSettingVisible(false);
    SetWeaponVisibleImp();
    RecordRes(resKey);
}

// Notes a loaded resource with the role manager: the own role's in one list, those of other
// players, NPCs and puppets in a second, and other role types in none. Each call appends, so a key
// can occur several times.
void RoleWeapon::RecordRes(int32_t key) const
{
    RoleManager* roles = Managers::Role();
    const Role* host = Host();
    if (roles == nullptr || host == nullptr)
    {
        return;
    }
    if (host->IsSelf())
    {
        roles->SelfModelRes.push_back(key);
        return;
    }
    switch (host->RoleType())
    {
    case eRoleType::Player:
    case eRoleType::Npc:
    case eRoleType::Puppet:
        roles->NonMajorModelRes.push_back(key);
        break;
    default:
        break;
    }
}

// Maps the role's real movement to the variant for the held weapon and plays that one on the role.
// Nothing is played when both agree, so the running animation is not restarted.
void RoleWeapon::RecheckMovement()
{
    RoleAnimation* animation = Host() != nullptr ? Host()->Animation() : nullptr;
    if (animation == nullptr)
    {
        return;
    }
    const eRoleMovement real = animation->Real();
    const eRoleMovement weapon = RoleUtility::TransformMovement(WeaponIndex(), real);
    if (weapon != real)
    {
        animation->OnPlay(weapon, nullptr, false, 1.0f, 0.0f, Platform::Engine::WrapMode::Default,
                          eAnimationPriority::Default, RoleAnimation::DefaultFade, 0.0f, 1.0f, 1.0f, 0.0f);
    }
}

// Puts the effect on the parts already present; an id of 0 just takes the old one off. The id is
// not stored here: the caller does that, and parts still loading use the stored one.
void RoleWeapon::RefreshWeaponEffect(int64_t effectId)
{
    DestroyWeaponEffect();
    if (effectId == 0)
    {
        return;
    }
    for (const auto& part : m_Models)
    {
        if (part != nullptr)
        {
            CreateWeaponEffectAndAttach(effectId, part->transform());
        }
    }
}

// Asks for one effect per weapon part. The object may come later through OnCreateWeaponEffect,
// which reaches this element through the shared cell as the part callbacks do.
void RoleWeapon::CreateWeaponEffectAndAttach(int64_t effectId, Platform::Engine::Transform* parent)
{
    if (effectId == 0)
    {
        return;
    }
    auto effect = CorvaFramework::ParticleCGameObject::CreateParticle(
        std::to_string(effectId), static_cast<uint64_t>(effectId), nullptr,
        [self = m_Self](const std::string&, SceneObject* go)
        {
            if (*self != nullptr)
            {
                (*self)->OnCreateWeaponEffect(go);
            }
        });
    if (effect == nullptr)
    {
        CDebug::Log("武器强化特效 资源或配置错误:" + std::to_string(effectId));
        return;
    }
    effect->SetTransformParent(parent);
    // Must be listed before the next call, which walks m_AllEffectRes to set the layers.
    m_AllEffectRes.push_back(effect);
    SetSystemSettingVisible(false);
    // The resource lists hold 32-bit keys, so only the low half of the id is kept: 4294967301 is
    // noted as 5.
    RecordRes(static_cast<int32_t>(static_cast<uint32_t>(effectId)));
}

// Playing the current state again makes the new effect show the child for the movement already
// running, instead of waiting for the next one.
void RoleWeapon::OnCreateWeaponEffect(SceneObject* effect)
{
    if (IsDestroy() || effect == nullptr)
    {
        return;
    }
    AddMovementChildren(effect, m_ChildsTransOfWeaponEffect);
    PlayWeaponAnimation(CurrentStateName());
}

// The wish is kept in the role's data, so parts that arrive later follow it as well.
void RoleWeapon::SetWeaponVisible(bool visible)
{
    if (Host() == nullptr || Host()->Data() == nullptr)
    {
        return;
    }
    Host()->Data()->SetIsShowingWeapon(visible);
    SetWeaponVisibleImp();
}

void RoleWeapon::SetWeaponVisibleImp()
{
    const Role* host = Host();
    if (host == nullptr || host->Data() == nullptr || host->Model() == nullptr ||
        !host->Model()->ModelCompleted())
    {
        return;
    }
    for (const auto& part : m_Models)
    {
        if (part != nullptr)
        {
            part->Active(host->Data()->IsShowingWeapon());
        }
    }
}

// The scale is remembered for parts still loading; OnCreateModel applies it to them.
void RoleWeapon::SetScale(float scale)
{
    m_Scale = scale;
    for (const auto& part : m_Models)
    {
        if (part != nullptr)
        {
            part->LocalScale({scale, scale, scale});
        }
    }
}

// Fades effect particles, effect meshes and the weapon's own renderers, each through a different
// colour or shader value.
void RoleWeapon::SetMaterialAlpha(float alpha)
{
    // The effects' particles and meshes are gathered at a fade rather than at creation, as an
    // effect's object may not be there yet. DestroyWeaponEffect empties both lists, so a replaced
    // effect is gathered again.
    if (!m_AllEffectRes.empty() && m_particlesInEffects.empty())
    {
        for (const auto& effect : m_AllEffectRes)
        {
            SceneObject* go = effect != nullptr ? effect->Go() : nullptr;
            if (go == nullptr || go->ChildCount() == 0)
            {
                break;
            }
            CollectBelow(go, m_meshRendererInEffects);
            CollectBelow(go, m_particlesInEffects);
        }
    }
    for (const auto& particles : m_particlesInEffects)
    {
        if (particles.Get() != nullptr)
        {
            // Only the alpha changes and the colour is kept, but startColor is written back as one
            // plain colour.
            Platform::Engine::Color color = particles->main().startColor.color;
            color.a = alpha;
            particles->main().startColor = Platform::Engine::MinMaxGradient(color);
        }
    }
    for (const auto& mesh : m_meshRendererInEffects)
    {
        const auto material = mesh.Get() != nullptr ? mesh->GetMaterial() : nullptr;
        if (material != nullptr && material->HasProperty("_TintColor"))
        {
            Platform::Engine::Color tint = material->GetColor("_TintColor");
            // Effect meshes scale the alpha by k_alphaBaseOnEffectMesh: full alpha 1 gives that
            // constant and 0.5 half of it. Materials without _TintColor are left alone.
            tint.a = alpha * k_alphaBaseOnEffectMesh;
            material->SetColor("_TintColor", tint);
        }
    }
    for (const auto& renderer : m_renderers)
    {
        if (const auto material = renderer.Get() != nullptr ? renderer->GetMaterial() : nullptr)
        {
            material->SetFloat("_AlphaScale", alpha);
        }
    }
}

// The argument is not read: either value puts all effects and weapon renderers on the role layer.
// It is called after each new part or effect, as those arrive with a layer of their own.
void RoleWeapon::SetSystemSettingVisible(bool)
{
    for (const auto& effect : m_AllEffectRes)
    {
        if (effect != nullptr)
        {
            RoleUtility::SetLayerBelow(effect->Go(), RoleModel::RoleLayer);
        }
    }
    for (const auto& renderer : m_renderers)
    {
        if (renderer.Get() != nullptr)
        {
            renderer->GetSceneObject().SetLayer(RoleModel::RoleLayer);
        }
    }
}

void RoleWeapon::PlayWeaponAnimation(const std::string& stateName)
{
    RoleUtility::PlayWeaponAnimation(WeaponIndex(), stateName, m_Models);
    // The effect's children are switched only when the weapon itself has movement children.
    if (m_AnimationChild.empty())
    {
        return;
    }
    ShowMovementChild(m_AnimationChild, stateName);
    ShowMovementChild(m_ChildsTransOfWeaponEffect, stateName);
}

// Does nothing until parts have been asked for; a wanted weapon that was not taken yet keeps its
// id and rows. Afterwards the wanted id is 0, so even a forced take brings nothing back until
// WeaponModelID is called again.
void RoleWeapon::DestroyWeapon()
{
    if (m_LastWeaponModelID == 0)
    {
        return;
    }
    m_WeaponModelID = 0;
    m_LastWeaponModelID = 0;
    m_Weapon = nullptr;
    m_WeaponDatas.reset();
    DestroyWeaponEffect();
    DestroyWeaponModel();
}

// Drops the gathered renderers and children together with the effects they belong to.
// m_WeaponEffectID stays, so parts that arrive later still get their effect.
void RoleWeapon::DestroyWeaponEffect()
{
    m_meshRendererInEffects.clear();
    m_particlesInEffects.clear();
    m_ChildsTransOfWeaponEffect.clear();
    for (const auto& effect : m_AllEffectRes)
    {
        if (effect != nullptr)
        {
            effect->Destroy();
        }
    }
    m_AllEffectRes.clear();
}

// Clears what belongs to the models only; effects are left to DestroyWeaponEffect. Pending
// requests are cancelled and finished parts destroyed, and with m_ModelsRes empty OnCreateModel
// turns away an answer that still comes in.
void RoleWeapon::DestroyWeaponModel()
{
    TempIndex = 0;
    m_ModelsRes.clear();
    m_ModelsBoneType.clear();
    m_renderers.clear();
    m_AnimationChild.clear();
    for (const uint64_t id : m_ModelObjectID)
    {
        ModelObject::CancelCreate(id);
    }
    for (const auto& part : m_Models)
    {
        if (part != nullptr)
        {
            part->Destroy();
        }
    }
    m_Models.clear();
    m_ModelObjectID.clear();
}

} // namespace CorvaGame
