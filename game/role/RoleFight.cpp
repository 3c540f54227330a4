/*
 * Fills pooled fighter records from the server's data and, when a fighter's model arrives, sets
 * that model up from its record. Site decides rotation and height, hit points decide between
 * stance and death, and a player's record also gives the scale. Records come from one class-wide
 * pool through Create and go back through Destroy, which OnClear calls for the record it holds.
 * The record has to be in place before the model arrives, or the setup waits for the next model.
 */
#include "game/role/RoleFight.h"

#include "framework/base/ClassStatic.h"
#include "framework/model/CGameObject.h"
#include "framework/utility/ObjectPool.h"
#include "game/role/FightState.h"
#include "game/role/Role.h"
#include "game/role/RoleAnimation.h"
#include "game/role/RoleModel.h"
#include "game/world/SceneDefine.h"
#include "tables/settings_game.h"

namespace CorvaGame
{
namespace
{

struct FighterInfoPool
{
    CorvaFramework::ObjectPool<FighterInfo> pool{nullptr, [](FighterInfo& info) { info.Reset(); },
                                                 FighterInfo::PoolMax};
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

// A null info leaves the record as it was, the in-use mark included.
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
    // The scale travels in the name_color field; ScaleModel later reads it as a percentage for
    // players.
    scale = info->name_color;
    name = info->name;
    hp = info->hp;
    hp_max = info->hp_max;
    mp = info->mp;
    mp_max = info->mp_max;
    weapon = info->weapon;
    weapon_effect = info->weapon_effect;
    pk_value = info->pk_value;
    // Reset carries the old death type over, so a reused record has to drop it here.
    die_type = -1;
    is_using = true;
}

void FighterInfo::Destroy(const std::shared_ptr<FighterInfo>& info)
{
    // A record whose in-use mark is off is not handed to the pool.
    if (info != nullptr && info->is_using)
    {
        Pool().Delete(info);
    }
}

void FighterInfo::Reset()
{
    // The death type outlives the wipe, so whoever still holds the record can read it until
    // SetInfo fills it again.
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
}

void RoleFight::OnClear()
{
    ResetFightState();
    isReady = false;
    Unsubscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel});
    // The session's table may still name the record; it is given back once, by whoever lets go first.
    if (std::shared_ptr<FighterInfo> info = std::move(m_FighterInfo))
    {
        // The move has left m_FighterInfo null, so a second OnClear finds nothing to give back.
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
}

void RoleFight::OnModelArrived()
{
    // Set ahead of the check below, so the mark holds even while the record is missing.
    m_IsModelCompleted = true;
    // A model that arrives before the record: the record's steps wait for the next model.
    if (m_FighterInfo == nullptr || Host() == nullptr)
    {
        return;
    }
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
                // One test of ours is enough here, because a site that is not ours must be an
                // enemy one inside this branch.
                model->Go()->EulerAngles(ours ? SceneDefine::OUR_ROTATION : SceneDefine::ENEMY_ROTATION);
            }
            // Without a range row for this model the height stays as it was.
            if (range != nullptr)
            {
                model->ModelHeight(ours ? range->RightPosHeight : range->LeftPosHeight);
            }
        }
        else
        {
            // A site on neither side gets only a facing, with no fight rotation or height.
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
            // A fighter that is already dead gets death as its default movement as well, then
            // plays it once at normal speed instead of the fight speed.
            animation->DefaultMovementOnInit(eRoleMovement::DIE_W1);
            animation->Play(eRoleMovement::DIE_W1, 1.0f, 0.9f, RoleAnimation::WrapMode::Once,
                            eAnimationPriority::Default, {}, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f);
        }
    }
    // Must stay behind the check at the top: ScaleModel reads the record and the host without
    // testing them.
    ScaleModel();
}

void RoleFight::ScaleModel()
{
    // Players carry their scale in percent; the other kinds' scales come from their level rows.
    constexpr uint8_t FighterTypePlayer = 0;
    if (m_FighterInfo->type != FighterTypePlayer || m_FighterInfo->scale == 0)
    {
        return;
    }
    if (RoleModel* model = Host()->Model())
    {
        // A scale of 150 gives 1.5; 0 was turned away above, so it cannot shrink the model to
        // nothing.
        model->SetScale(static_cast<float>(m_FighterInfo->scale) / 100.0f);
    }
}

eRoleMovement RoleFight::CurrentAction() const
{
    // Zero hit points override the stored stance; without a record the stored stance stands.
    return m_FighterInfo != nullptr && m_FighterInfo->hp == 0 ? eRoleMovement::DIE_W1 : m_CurrentAction;
}

bool RoleFight::IsOurLineUp() const
{
    return m_FighterInfo != nullptr && m_FighterInfo->pos >= OUR_SITE_INDEX_MIN &&
           m_FighterInfo->pos <= OUR_SITE_INDEX_MAX;
}

} // namespace CorvaGame
