// The effect show action: shows an effect on, over, at or from its host, moves it to a target, hangs it
// on a camera or as an icon, or removes one shown before under the same key. The host and every target
// are looked up by fighter id at the start step; nothing is held across frames but the effect's own
// holders.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/LayerModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/ModelPool.h"
#include "framework/model/ParticleCGameObject.h"
#include "game/app/Managers.h"
#include "game/fight/ActionParser.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/RoleLineupManager.h"
#include "game/fight/ShowActionSupport.h"
#include "game/fight/ShowActions.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleActionMagic.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/base/RoleOutbox.h"
#include "game/world/CameraPathGo.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"

namespace CorvaGame
{
namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::ParticleCGameObject;
using Platform::Engine::Vector3;
using namespace ShowActionSupport;
using MagicCoord = ShowActionMagic::MagicCoord;

// The parameters of one start step, with their defaults.
struct MagicParams
{
    // These defaults stand for absent parameters, so a row without IsAdd shows its effect and does
    // not remove one.
    bool isAdd = true;
    int magicId = 0;
    int skillId = 0;
    int buffId = 0;
    int target = 0;
    // Held as a plain number because the table may contain any value; it is cast at use, and a
    // kind without a case falls to the default branch.
    int coord = static_cast<int>(MagicCoord::eMC_SELF);
    // Kept optional so that an absent life stays distinct from 0; it is passed on to the effect's
    // holders as -1.
    std::optional<int> life;
    float offsetX = 0;
    float offsetY = 0;
    float offsetH = 0;
    float yaw = 0;
    bool useCurrentPos = false;
};

// Reads into `value` when present; false when the parameter holds another kind (the reader logs it).
bool Read(const CAction& action, eParameter key, int& value)
{
    const std::optional<int> read = ActionParser::ReadInt(action, key);
    // A failed read keeps the default already in `value`. An absent parameter therefore returns
    // true with the default, while one of another kind returns false with the default.
    value = read.value_or(value);
    return read || !action.HasParameter(key);
}

bool Read(const CAction& action, eParameter key, std::optional<int>& value)
{
    // Unlike the plain int form this overwrites what was there, so an absent parameter leaves the
    // optional empty and still counts as a success.
    value = ActionParser::ReadInt(action, key);
    return value || !action.HasParameter(key);
}

bool Read(const CAction& action, eParameter key, float& value)
{
    const std::optional<float> read = ActionParser::ReadNumber(action, key);
    value = read.value_or(value);
    return read || !action.HasParameter(key);
}

bool Read(const CAction& action, eParameter key, bool& value)
{
    const ActionParameter* parameter = action.GetParameter(key);
    if (parameter == nullptr)
    {
        return true;
    }
    value = ActionParser::ReadsTrue(action, key);
    // The value is taken before the kind is checked, so it may have changed even when this returns
    // false; callers must not use it then.
    return parameter->Type == eActionParameterType::BOOL;
}

// False when any parameter holds a kind it cannot be read as.
bool ReadParams(const CAction& action, MagicParams& p)
{
    // Joined with & and not &&, which would stop at the first failure. This way all the parameters
    // are read, so one bad entry does not hide the reports about the others.
    return Read(action, eParameter::IsAdd, p.isAdd) & Read(action, eParameter::MagicId, p.magicId) &
           Read(action, eParameter::SkillID, p.skillId) & Read(action, eParameter::BuffID, p.buffId) &
           Read(action, eParameter::Target, p.target) & Read(action, eParameter::CoordType, p.coord) &
           Read(action, eParameter::LifeTime, p.life) & Read(action, eParameter::OffsetX, p.offsetX) &
           Read(action, eParameter::OffsetY, p.offsetY) & Read(action, eParameter::OffsetH, p.offsetH) &
           Read(action, eParameter::AngleOffsetY, p.yaw) &
           Read(action, eParameter::IsUseCurrentPos, p.useCurrentPos);
}

// A fighter without a record counts as ours.
bool IsOurSide(const Role& host)
{
    const std::shared_ptr<FighterInfo> record =
        FightDataManager::Instance().TryGetFightInfo(static_cast<uint32_t>(host.ID()));
    // Both ends of the seat range belong to our side.
    return record == nullptr || (record->pos >= RoleLineupManager::OUR_SITE_INDEX_MIN &&
                                 record->pos <= RoleLineupManager::OUR_SITE_INDEX_MAX);
}

RoleActionMagic& MagicElement(Role& host)
{
    // The host keeps one such element for all its effects, so a later action can find an effect by
    // its key and remove it.
    if (RoleActionMagic* magic = host.Ele<RoleActionMagic>())
    {
        return *magic;
    }
    return *host.AddElement<RoleActionMagic>();
}

void KeepBuff(Role& host, int buffId, bool isAdd)
{
    if (RoleData* data = host.Data())
    {
        auto& buffs = data->BuffInfoInFight();
        // A known buff is marked for display or dropped. An unknown one is created on add, with
        // one bout remaining, so that there is something to display; removing an unknown buff
        // changes nothing.
        if (const std::shared_ptr<report_buff_info>* record = buffs.Find(buffId))
        {
            if (isAdd)
            {
                (*record)->need_show = 1;
            }
            else
            {
                buffs.Remove(buffId);
            }
        }
        else if (isAdd)
        {
            auto added = std::make_shared<report_buff_info>();
            added->buff_id = static_cast<uint16_t>(buffId);
            added->remain_bout = 1;
            added->need_show = 1;
            buffs.Add(buffId, std::move(added));
        }
    }
    // Sent in every case, after the list has been changed, so that whoever reads the buffs on this
    // message finds the new state. Removals are announced by the same message.
    RoleOutbox::ToBus(GM::BuffAdd, static_cast<uint64_t>(host.ID()));
}

void NoteEffectRes(bool ourSide, int magicId)
{
    FightDataManager& session = FightDataManager::Instance();
    // A reference, so the id goes into the session's own list. The search before it keeps an
    // effect that is shown repeatedly from being listed twice.
    std::vector<int>& listed = ourSide ? session.SelfEffectRes() : session.EnemyEffectRes();
    if (std::find(listed.begin(), listed.end(), magicId) == listed.end())
    {
        listed.push_back(magicId);
    }
}

// The fight role of a fighter with its model element, or null.
Role* TargetWithModel(int target)
{
    Role* role = BattleManager::Instance().GetRoleByBattleID(static_cast<uint32_t>(target));
    return role != nullptr && role->Model() != nullptr ? role : nullptr;
}

Vector3 LogicPosition(const Role& role)
{
    // The role must have a model, as there is no check here; the callers get theirs from
    // TargetWithModel.
    const RoleModel& model = *role.Model();
    return {model.LocalPositionX(), model.LocalPositionY(), model.LocalPositionZ()};
}

// The first camera on the object or below it, depth first.
Platform::Engine::Camera* FindCamera(Platform::Engine::SceneObject* object)
{
    if (object == nullptr)
    {
        return nullptr;
    }
    // The object itself is tried before its children, so a camera on the root wins over those
    // below it. The null test above also covers empty child slots.
    if (auto* camera = object->GetComponent<Platform::Engine::Camera>())
    {
        return camera;
    }
    for (std::size_t i = 0; i < object->ChildCount(); ++i)
    {
        if (auto* camera = FindCamera(object->Child(i)))
        {
            return camera;
        }
    }
    return nullptr;
}

Platform::Engine::Camera* SelfCamera()
{
    // Every link can be missing: no own role, a role without a camera element, or an element
    // without a camera. Each of them gives null.
    Role* self = FeatureSupport::Self();
    RoleCamera* camera = self != nullptr ? self->Camera() : nullptr;
    return camera != nullptr ? camera->RoleCam() : nullptr;
}

// Hangs the effect on the host's camera path once it has loaded, else on the own role's camera.
void FollowCamera(Role& host, RoleFight& fight, const std::string& key,
                  const std::shared_ptr<ParticleCGameObject>& effect, Vector3 offset, int life)
{
    if (fight.CameraPath == nullptr)
    {
        // With neither a camera path nor an own camera the effect is not attached to anything
        // here.
        if (Platform::Engine::Camera* camera = SelfCamera())
        {
            MagicElement(host).FollowTargetGameObject(key, effect, &camera->GetSceneObject(), offset, life,
                                                      false, false);
        }
        return;
    }
    // The path may load after the action has ended: the host and the path are looked up again then.
    const std::weak_ptr<Role> weakHost = host.shared_from_this();
    // Weak too because the path holds this callback: a strong pointer to the path in it would keep
    // the path alive through itself. Key, offset and life are copied, since the start step is over
    // by then.
    const std::weak_ptr<CameraPathGo> weakPath = fight.CameraPath;
    const std::weak_ptr<ParticleCGameObject> weakEffect = effect;
    fight.CameraPath->AddLoadedEvent(
        [weakHost, weakPath, weakEffect, key, offset, life](int)
        {
            const std::shared_ptr<Role> role = weakHost.lock();
            const std::shared_ptr<CameraPathGo> path = weakPath.lock();
            const std::shared_ptr<ParticleCGameObject> shown = weakEffect.lock();
            // Looks for the element without adding one. If it has gone in the meantime, the effect
            // is not hung up again under a fresh one.
            RoleActionMagic* magic = role != nullptr ? role->Ele<RoleActionMagic>() : nullptr;
            if (magic == nullptr || path == nullptr || shown == nullptr)
            {
                return;
            }
            if (Platform::Engine::Camera* camera = FindCamera(path->PathGo()))
            {
                magic->FollowTargetGameObject(key, shown, &camera->GetSceneObject(), offset, life, false,
                                              false);
            }
        });
}

} // namespace

void ShowActionMagic::OnStart()
{
    CAction::OnStart();
    const std::shared_ptr<Role> host = Host();
    RoleFight* fight = host != nullptr ? host->Fight() : nullptr;
    // The fight element is needed as well as the host, because it takes the effects shown on the
    // host and holds the camera path.
    if (fight == nullptr)
    {
        LogMissingHost("ShowActionMagic");
        EndNow(*this);
        return;
    }
    RoleActionMagic& magic = MagicElement(*host);
    const bool ourSide = IsOurSide(*host);
    // Offsets are written for our side and mirrored for the other: an OffsetX of 2 becomes -2 for
    // an enemy host.
    const float s = ourSide ? 1.0f : -1.0f;
    MagicParams p;
    if (!ReadParams(*this, p))
    {
        EndNow(*this);
        return;
    }
    // No effect to show is not treated as an error. The row can still serve as a pause, so its
    // life, if it has one, is respected.
    if (p.magicId == 0)
    {
        CDebug::Test("当前播放特效ID： {0}", p.magicId);
        EndUnlessTimed(*this);
        return;
    }
    // Showing and removing build the key from the same four numbers, so a removal must repeat
    // those of the show. Skill 12, buff 0, effect 305 and target 7 give "Effect1203057".
    const std::string key = "Effect" + std::to_string(p.skillId) + std::to_string(p.buffId) +
                            std::to_string(p.magicId) + std::to_string(p.target);
    // Done before the paths part, so the buff list follows both the showing and the removal of an
    // effect.
    if (p.buffId != 0)
    {
        KeepBuff(*host, p.buffId, p.isAdd);
    }
    const auto coord = static_cast<MagicCoord>(p.coord);
    if (!p.isAdd)
    {
        // Icon effects are held apart from the others, so a removal must give the same coordinate
        // kind as the show, or it looks in the wrong place. Nothing is created on this path, and
        // it ends at once even when a life is given.
        if (coord == MagicCoord::eMC_ICON_MAGIC)
        {
            magic.RemoveFontEffect(key, p.magicId);
        }
        else
        {
            magic.Stop(key);
        }
        EndNow(*this);
        return;
    }

    // The element takes the life unscaled; only this action's own exit timer runs at the fight speed.
    const int life = p.life.value_or(-1);
    // OffsetH is the height and goes to y, OffsetY is the depth and goes to z. The height is not
    // mirrored: 3, 2 and height 1 become (-3, 1, -2) on the enemy side.
    Vector3 offset{s * p.offsetX, p.offsetH, s * p.offsetY};
    NoteEffectRes(ourSide, p.magicId);
    const std::string id = std::to_string(p.magicId);
    // Asked before the creation, which gives the key a pool of its own.
    const bool roleLayer = p.buffId != 0 || CorvaFramework::ModelPool::HasCache(p.magicId);
    const std::shared_ptr<ParticleCGameObject> effect = ParticleCGameObject::CreateParticle(id, id, nullptr);
    m_EffectGo = effect;
    // The effect is not destroyed with a scene change, so its end depends on whatever holds it.
    effect->DontDestroyOnLoad();
    effect->Layer(
        static_cast<int32_t>(roleLayer ? CorvaFramework::eLayer::Role : CorvaFramework::eLayer::Scene));

    switch (coord)
    {
    case MagicCoord::eMC_TARGET:
        // With a target of 0, or one that cannot be found, no position is set and the effect stays
        // where it was made.
        if (p.target != 0)
        {
            std::optional<Vector3> at;
            // The current position follows a fighter that has left its seat; otherwise the seat
            // itself is used, which needs the target's record but no role or model.
            if (p.useCurrentPos)
            {
                if (const Role* other = TargetWithModel(p.target))
                {
                    at = LogicPosition(*other);
                }
            }
            else if (const std::shared_ptr<FighterInfo> record =
                         FightDataManager::Instance().TryGetFightInfo(static_cast<uint32_t>(p.target)))
            {
                at = FightDataManager::Instance().GetPositionBySitePos(record->pos);
            }
            if (at)
            {
                // Only x and z are taken, so the height remains the effect's own. Fighter
                // positions carry SCALE_Z in their z and effect positions do not, hence the
                // division: at a scale of 2, a z of 6 becomes 3.
                effect->LocalPositionX(at->x);
                effect->LocalPositionZ(at->z / SceneDefine::SCALE_Z);
            }
        }
        break;
    case MagicCoord::eMC_SELF:
        fight->AddEffect(key, effect, offset, life, false);
        break;
    case MagicCoord::eMC_SELF_HEAD:
        fight->AddEffect(key, effect, offset, life, true);
        break;
    case MagicCoord::eMC_OUR_CENTER:
        // "Our" and "enemy" are seen from the host: for a host on the enemy side, its own centre
        // is ENEMY_CENTER_POS. The next case is the exact mirror.
        effect->LocalPosition(ourSide ? SceneDefine::OUR_CENTER_POS : SceneDefine::ENEMY_CENTER_POS);
        break;
    case MagicCoord::eMC_ENEMY_CENTER:
        effect->LocalPosition(ourSide ? SceneDefine::ENEMY_CENTER_POS : SceneDefine::OUR_CENTER_POS);
        break;
    case MagicCoord::eMC_CENTER:
        effect->LocalPosition(SceneDefine::FIGHT_SCENE_CENTER_POS);
        break;
    case MagicCoord::eMC_BULLET:
        if (host->Model() != nullptr)
        {
            // The flight begins at the host, so the effect is put there before MoveToTarget is
            // called.
            effect->LocalPositionX(host->Model()->LocalPositionX());
            effect->LocalPositionZ(host->Model()->LocalPositionZ() / SceneDefine::SCALE_Z);
        }
        if (const Role* other = TargetWithModel(p.target))
        {
            // Aims one unit above the target's position, so a target at height 0 is hit at height
            // 1. The point is fixed now, and the depth is unscaled as for the start.
            const Vector3 to = LogicPosition(*other) + Vector3{0.0f, 1.0f, 0.0f};
            magic.MoveToTarget(key, effect, {to.x, to.y, to.z / SceneDefine::SCALE_Z}, offset, life);
        }
        else
        {
            // Held like a placed effect, so one that does not fly still goes after its life or on removal.
            magic.Execute(key, effect, life);
        }
        break;
    case MagicCoord::eMC_FOLLOW_CAMERA:
        // Against a camera the axes change roles: OffsetY is the vertical one and is mirrored
        // along with x, while OffsetH becomes the depth and is not.
        offset = {s * p.offsetX, s * p.offsetY, p.offsetH};
        FollowCamera(*host, *fight, key, effect, offset, life);
        break;
    case MagicCoord::eMC_ICON_MAGIC:
        magic.SetFontEffect(key, p.magicId, effect);
        break;
    default:
        // The corners and kinds without a place leave the effect where it was made.
        break;
    }

    if (coord != MagicCoord::eMC_ICON_MAGIC)
    {
        // Effects are made facing as for our side, so those of an enemy host are turned half
        // round. Icon effects are not turned, shifted or registered here.
        effect->LocalEulerAngles({0.0f, ourSide ? 0.0f : 180.0f, 0.0f});
        // These two kinds have already handed the effect and its offset to a holder. The others
        // are registered here, and the offset is added to the place chosen above: a centre at x 10
        // with offset 2 gives 12.
        if (coord != MagicCoord::eMC_SELF && coord != MagicCoord::eMC_BULLET)
        {
            magic.Execute(key, effect, life);
            effect->LocalPosition(effect->LocalPosition() + offset);
        }
        if (coord != MagicCoord::eMC_BULLET)
        {
            // The yaw adds to the turn for the side and does not replace it: 30 gives 30 for our
            // side and 210 for the enemy. A bullet keeps the side turn alone.
            effect->LocalEulerAngles(effect->LocalEulerAngles() + Vector3{0.0f, p.yaw, 0.0f});
        }
    }
    // Ending the action does not take the effect away; its holder keeps it for the life it was
    // given.
    EndUnlessTimed(*this);
}

} // namespace CorvaGame
