/*
 * Turns a fighter's server record into what is seen on its role: facing, height, stance, scale,
 * selection marker and blood bar. FighterInfo::Create takes a record from a class-wide pool and
 * fills it, and RoleFight holds it until OnClear gives it back. Most of the work hangs on the
 * ModelLoadCompleted message, which runs the pose, the waiting effects, the marker, the scale and
 * the bar in that order. The record has to be set before that message for the steps that read it
 * to run. DestroyModel and OnClear take down what was hung on the model.
 */
#include "game/role/core/RoleFight.h"

#include "framework/base/ClassStatic.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/utility/ObjectPool.h"
#include "game/role/core/FightState.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleActionMagic.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/world/CameraPathGo.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"

namespace CorvaGame
{
namespace
{

// The values a record's type is compared with in ScaleModel. Any other value finds no scale
// source, so the model keeps the scale it has.
constexpr uint8_t FIGHTER_TYPE_PLAYER = 0;
constexpr uint8_t FIGHTER_TYPE_PET = 1;
constexpr uint8_t FIGHTER_TYPE_MONSTER = 2;
constexpr uint8_t FIGHTER_TYPE_GUARD = 3;

// The first level row above level 1 gives the kind's scale in percent; 0 without one.
template <class Pool> float LevelRowScale(const Pool& pool, uint16_t templateId)
{
    for (const auto& row : pool.GetByKey1(templateId))
    {
        if (row != nullptr && row->Level > 1)
        {
            // MScale is a percentage: 150 gives 1.5. The float cast comes before the division, so
            // the fraction is kept.
            return static_cast<float>(row->MScale) / 100.0f;
        }
    }
    return 0.0f;
}

// A missing link on the way (own role, its data, its auto-fight record) counts as auto-fight off.
bool OwnAutoFightOn()
{
    const Role* self = IRoleRegistry::Find(IRoleRegistry::CurrentSelfID());
    const RoleData* data = self != nullptr ? self->Data() : nullptr;
    const auto record = data != nullptr ? data->GetAutoFightDate() : nullptr;
    return record != nullptr && record->auto_switch;
}

struct FighterInfoPool
{
    CorvaFramework::ObjectPool<FighterInfo> pool{[](FighterInfo& info) { info.Initialization(); },
                                                 [](FighterInfo& info) { info.Reset(); }, FighterInfo::PoolMax};
};

CorvaFramework::ObjectPool<FighterInfo>& Pool()
{
    return CorvaFramework::ClassStatic<FighterInfoPool>().pool;
}

} // namespace

std::shared_ptr<FighterInfo> FighterInfo::Create(const NetworkProtocol::FIGHTER_INFO& info)
{
    std::shared_ptr<FighterInfo> record = Pool().New();
    record->SetInfo(&info);
    return record;
}

void FighterInfo::SetInfo(const NetworkProtocol::FIGHTER_INFO* info)
{
    if (info == nullptr)
    {
        return;
    }
    guid = info->guid;
    pos = info->pos;
    fighter_id = info->fighter_id;
    group_index = info->group_index;
    needcommand = info->needcommand;
    type = info->type;
    template_id = info->template_id;
    shape = info->shape;
    // The scale travels in the name_color field. For a player ScaleModel reads it as a percentage,
    // so 120 becomes 1.2.
    scale = info->name_color;
    name = info->name;
    hp = info->hp;
    hp_max = info->hp_max;
    mp = info->mp;
    mp_max = info->mp_max;
    weapon = info->weapon;
    weapon_effect = info->weapon_effect;
    pk_value = info->pk_value;
    // Reset leaves the last die_type in a pooled record, so a reused one must be put back to -1
    // here.
    die_type = -1;
    is_using = true;
}

void FighterInfo::Destroy(const std::shared_ptr<FighterInfo>& info)
{
    // Reset clears is_using when the record goes back, so a second holder that calls this for the
    // same idle record does nothing and the pool does not receive it twice.
    if (info != nullptr && info->is_using)
    {
        Pool().Delete(info);
    }
}

void FighterInfo::Reset()
{
    // Assigning a fresh FighterInfo wipes every field, so die_type is carried across by hand.
    // Whoever still holds the record can read it until SetInfo fills the record again.
    const int32_t dieType = die_type;
    *this = FighterInfo{};
    die_type = dieType;
}

int FighterInfo::IdleCount()
{
    return Pool().GetCurCount();
}

void RoleFight::ResetFightState()
{
    IsShowHP = true;
    DieType = -1;
    BattleSite = 0;
    m_CurrentAction = eRoleMovement::ATTSTAND_W1;
    m_IsModelCompleted = false;
}

void RoleFight::OnInitialization()
{
    ResetFightState();
    Subscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel});
    Role* host = Host();
    if (RoleModel* model = host != nullptr ? host->Model() : nullptr)
    {
        // The role outlives its model, so the call finds this element (or none) when it runs.
        model->SetTempShdaerCall(
            [host]
            {
                if (RoleFight* fight = host->Fight())
                {
                    fight->SaveSharedRenderer();
                }
            });
    }
}

RoleFight::SharedRendererMap& RoleFight::SharedRenderers()
{
    return CorvaFramework::ClassStatic<SharedRendererMap, RoleFight>();
}

// Looks at direct children only, and the first renderer stored for a model id stays: later roles
// with the same model return early. Without a loaded model object nothing is stored, so a later
// call can still fill the entry.
void RoleFight::SaveSharedRenderer()
{
    const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    const Platform::Engine::SceneObject* go =
        model != nullptr && model->Go() != nullptr ? model->Go()->Go() : nullptr;
    if (go == nullptr)
    {
        return;
    }
    const auto id = static_cast<uint16_t>(model->ModelID());
    SharedRendererMap& renderers = SharedRenderers();
    if (renderers.count(id) != 0)
    {
        return;
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        const Platform::Engine::SceneObject* child = go->Child(i);
        if (auto* skin =
                child != nullptr ? child->GetComponent<Platform::Engine::SkinnedMeshRenderer>() : nullptr)
        {
            renderers[id] = skin;
            return;
        }
    }
}

void RoleFight::OnClear()
{
    ResetFightState();
    isReady = false;
    Unsubscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel});
    DestroyKeZhiEffect();
    // Moving into a local empties the member before Destroy runs, so the element no longer points
    // to the path while it is torn down and a second clear finds nothing. The record below and the
    // marker are let go in the same way.
    if (std::shared_ptr<CameraPathGo> path = std::move(CameraPath))
    {
        path->Destroy();
    }
    // The session's table may still name the record; it is given back once, by whoever lets go first.
    if (std::shared_ptr<FighterInfo> info = std::move(m_FighterInfo))
    {
        FighterInfo::Destroy(info);
    }
}

void RoleFight::OnInternalMessage(eRoleEleInternalMessage id, const std::string& data)
{
    (void)data;
    if (id == eRoleEleInternalMessage::ModelLoadCompleted)
    {
        OnModelArrived();
    }
    else if (id == eRoleEleInternalMessage::DestroyModel)
    {
        // The marker is created under the model's object, so it is given up together with the
        // model.
        DestroyKeZhiEffect();
    }
}

void RoleFight::AddEffect(const std::string& key, std::shared_ptr<CorvaFramework::ParticleCGameObject> effect,
                          Platform::Engine::Vector3 offset, int lifeTime, bool addHeight)
{
    RoleActionMagic* magic = Host() != nullptr ? Host()->Ele<RoleActionMagic>() : nullptr;
    if (magic == nullptr)
    {
        return;
    }
    RoleModel* model = Host()->Model();
    const std::string full = magic->FollowTarget(key, std::move(effect), model != nullptr ? model->Go() : nullptr,
                                                 offset, lifeTime, addHeight, true);
    // The full key returned by FollowTarget is what SetFollowTarget needs later. It is kept just
    // while the model is still loading; after that the effect already has its target.
    if (!m_IsModelCompleted)
    {
        m_EffectKeys.push_back(full);
    }
}

void RoleFight::OnModelArrived()
{
    // Set before the early returns, so AddEffect stops queuing keys even when there is no record
    // yet.
    m_IsModelCompleted = true;
    if (Host() == nullptr)
    {
        return;
    }
    if (m_FighterInfo != nullptr)
    {
        PoseBySide();
    }
    // Effects added while the model was on its way follow the model now, at the side's height set above.
    if (RoleActionMagic* magic = Host()->Ele<RoleActionMagic>())
    {
        for (const std::string& key : m_EffectKeys)
        {
            magic->SetFollowTarget(key);
        }
        // Emptied so that the next model to arrive does not attach these effects again.
        m_EffectKeys.clear();
    }
    // A model that arrives before the record: the record's steps wait for the next model.
    if (m_FighterInfo == nullptr)
    {
        return;
    }
    CreateKeZhiEffect();
    // Must come after PoseBySide, because the plate's height is worked out from the ModelHeight
    // set there.
    ScaleModel(*Host(), m_FighterInfo->template_id, m_FighterInfo->type);
    SetBloodVisible(*Host());
}

// Needs a host and a record; OnModelArrived checks both before the call. Site 30 takes the own
// side's rotation and RightPosHeight, site 120 the enemy's rotation and LeftPosHeight, and a site
// in neither range, such as 60 or 201, just faces LeftDown. Without a range row the model keeps
// its height.
void RoleFight::PoseBySide()
{
    const uint16_t pos = m_FighterInfo->pos;
    if (RoleModel* model = Host()->Model())
    {
        const auto range = ModelRangeDataPool::Instance().Get(model->ModelID());
        const bool ours = pos >= OUR_SITE_INDEX_MIN && pos <= OUR_SITE_INDEX_MAX;
        const bool enemy = pos >= ENEMY_SITE_INDEX_MIN && pos <= ENEMY_SITE_INDEX_MAX;
        if (ours || enemy)
        {
            if (model->Go() != nullptr)
            {
                model->Go()->EulerAngles(ours ? SceneDefine::OUR_ROTATION : SceneDefine::ENEMY_ROTATION);
            }
            if (range != nullptr)
            {
                model->ModelHeight(ours ? range->RightPosHeight : range->LeftPosHeight);
            }
        }
        else
        {
            model->SetDir(eDirection8::LeftDown);
        }
    }
    if (RoleAnimation* animation = Host()->Animation())
    {
        if (m_FighterInfo->hp != 0)
        {
            animation->Play(CurrentAction(), FightState::FightSpeed(), 0.0f, RoleAnimation::WrapMode::Default,
                            eAnimationPriority::Default, {}, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f);
        }
        else
        {
            animation->DefaultMovementOnInit(eRoleMovement::DIE_W1);
            animation->Play(eRoleMovement::DIE_W1, 1.0f, 0.9f, RoleAnimation::WrapMode::Once,
                            eAnimationPriority::Default, {}, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f);
        }
    }
}

void RoleFight::CreateKeZhiEffect()
{
    RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    if (m_FighterInfo == nullptr || m_FighterInfo->group_index == NoMarkerGroup || model == nullptr ||
        model->Go() == nullptr)
    {
        return;
    }
    // A model that arrives again replaces its marker.
    DestroyKeZhiEffect();
    const RoleData* data = Host()->Data();
    // The same name is used below to find the effect's child again, so both uses must stay in
    // step.
    const std::string name = (data != nullptr ? data->NickName() : std::string()) + "CanSelect";
    keZhiEffect = CorvaFramework::ParticleCGameObject::CreateParticle(name, KeZhiEffectId, model->Go());
    if (keZhiEffect == nullptr)
    {
        return;
    }
    // The offset is zeroed on the effect, on its main object and on the named child, so none of
    // the three shifts the marker away from the model's origin.
    keZhiEffect->LocalPosition({});
    if (const auto shown = keZhiEffect->MainGO())
    {
        shown->LocalPosition({});
    }
    if (Platform::Engine::Transform* child = keZhiEffect->FindChild(name))
    {
        child->SetLocalPosition({});
    }
    const bool ownFighter = m_FighterInfo->fighter_id == FightState::PlayerSelfId();
    if (FightState::IsPerforming() || ownFighter || OwnAutoFightOn())
    {
        // Hidden rather than left out, so that SetKeZhiEffectVisible can show it later without
        // creating it again.
        keZhiEffect->Active(false);
    }
}

// The choice is not remembered: without a marker the call does nothing, and a marker made later
// starts by the conditions in CreateKeZhiEffect.
void RoleFight::SetKeZhiEffectVisible(bool visible)
{
    if (keZhiEffect != nullptr)
    {
        keZhiEffect->Active(visible);
    }
}

void RoleFight::DestroyKeZhiEffect()
{
    if (std::shared_ptr<CorvaFramework::ParticleCGameObject> marker = std::move(keZhiEffect))
    {
        marker->Destroy();
    }
}

void RoleFight::ScaleModel(Role& role, uint16_t templateId, uint8_t fighterType)
{
    // Zero means no scale was found. The model is then left as it is, and the plate takes the
    // plain model height.
    float s = 0.0f;
    switch (fighterType)
    {
    case FIGHTER_TYPE_PLAYER:
        s = m_FighterInfo != nullptr ? static_cast<float>(m_FighterInfo->scale) / 100.0f : 0.0f;
        break;
    case FIGHTER_TYPE_PET:
        s = LevelRowScale(petDataPool::Instance(), templateId);
        break;
    case FIGHTER_TYPE_MONSTER:
        s = LevelRowScale(monsterDataPool::Instance(), templateId);
        break;
    case FIGHTER_TYPE_GUARD:
        s = LevelRowScale(guardDataPool::Instance(), templateId);
        break;
    default:
        break;
    }
    RoleModel* model = role.Model();
    if (s > 0.0f && model != nullptr)
    {
        model->SetScale(s);
    }
    RoleName* name = role.Name();
    if (name == nullptr)
    {
        return;
    }
    // With a model height of 2, a scale of 0.8 puts the plate at 2, 1.5 at 3 (1.5 * 2), and 2.5 at
    // 3.2 (2 + 1.2). From scale 2 on the height gets a fixed addition instead of growing with the
    // scale, and the plate is also moved by -2.2 on the last axis.
    const float h = model != nullptr ? model->ModelHeight() : 0.0f;
    if (s >= 2.0f)
    {
        name->SetTopUIHeightInFight(h + 1.2f, 0.0f, -2.2f);
    }
    else
    {
        name->SetTopUIHeightInFight(s > 1.0f ? s * h : h, 0.0f, 0.0f);
    }
    name->SetTop(TopName::InFight, "Infight", "");
    if (m_FighterInfo != nullptr)
    {
        name->SetNameColorByPkValue(m_FighterInfo->pk_value);
        name->SetNameColorByFightType(m_FighterInfo->type);
    }
}

void RoleFight::SetBloodVisible(Role& role)
{
    if (m_FighterInfo == nullptr)
    {
        return;
    }
    const uint8_t fightType = FightState::FightType();
    const uint16_t pos = m_FighterInfo->pos;
    bool canSee = true;
    // 0xE6E has bits 1, 2, 3, 5, 6, 9, 10 and 11 set. Fight type 5 therefore follows the config
    // row, while types 0, 4, 7, 8 and those from 12 up go on to the world boss test. The check
    // against 12 comes first and also keeps the shift within the mask's width.
    if (fightType < 12 && ((EnemyBloodFightTypes >> fightType) & 1u) != 0)
    {
        const bool enemy = pos >= ENEMY_SITE_INDEX_MIN && pos <= ENEMY_SITE_INDEX_MAX;
        if (enemy || pos > VIEWER_SITE_INDEX_MIN)
        {
            // Without the row the bars show.
            const auto row = GameGlobalConfigDataPool::Instance().Get("EnemyBloodVisible");
            // Just the exact text "0" hides the bars; any other value shows them.
            canSee = row == nullptr || row->Value != "0";
        }
    }
    else if (FightState::IsWorldBossFight() && m_FighterInfo->fighter_id == FightState::BossFighterID())
    {
        canSee = false;
    }
    if (RoleName* name = role.Name())
    {
        name->SetBloodVisible(canSee);
    }
}

eRoleMovement RoleFight::CurrentAction() const
{
    // Death overrides the stance without overwriting it, so once hp is above zero again the stance
    // last set is returned.
    return m_FighterInfo != nullptr && m_FighterInfo->hp == 0 ? eRoleMovement::DIE_W1 : m_CurrentAction;
}

bool RoleFight::IsOurLineUp() const
{
    // Both ends count, so sites 1 and 55 are on the own side; site 0, the default of an unfilled
    // record, is not.
    return m_FighterInfo != nullptr && m_FighterInfo->pos >= OUR_SITE_INDEX_MIN &&
           m_FighterInfo->pos <= OUR_SITE_INDEX_MAX;
}

} // namespace CorvaGame
