// The show actions that move and pose fighters: play a movement, walk, die, leave, join and fade. Hosts
// and other fighters are looked up again on every use; callbacks hold the action weakly.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "game/fight/ActionParser.h"
#include "game/fight/BattleManager.h"
#include "game/fight/ClientPetInfo.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/ShowActionSupport.h"
#include "game/fight/ShowActions.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleActionPlay.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleMoveTo.h"
#include "game/role/base/RoleOutbox.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace CorvaGame
{
namespace
{

using CorvaFramework::CDebug;
using Platform::Engine::Vector3;
using Platform::Engine::WrapMode;
using ShowActionSupport::EndNow;
using ShowActionSupport::LogMissingHost;

// True when no life time of a frame timer's millisecond or more holds the action, so its own callback
// ends it. Without any life time nothing else would end it: a table row that lacks one would hold its
// group, and so the bout, until the fight is left.
bool EndsByCallback(const CAction& action)
{
    // Absent and unreadable lives both come back empty and count as none, and so does a present
    // life that falls below 1 once scaled. The fight speed is read at the moment of the call, so
    // the answer fits the speed in force when the callback arrives.
    const std::optional<int> life = ActionParser::ReadInt(action, eParameter::LifeTime);
    return !life || CAction::ScaleByFightSpeed(*life, FightDataManager::FightSpeed()) < 1;
}

// A movement parameter; false (logged) when it holds another kind.
bool ReadMovement(const CAction& action, eParameter key, std::optional<eRoleMovement>& value)
{
    // An absent parameter is a success that leaves the optional as it was. Callers can so tell
    // "not given" (true and empty), where they use a default, from "given as another kind"
    // (false), where they give up.
    const ActionParameter* parameter = action.GetParameter(key);
    if (parameter == nullptr)
    {
        return true;
    }
    if (parameter->Type != eActionParameterType::ENUM_ROLE_MOVEMENT)
    {
        CDebug::LogError("{0}: parameter {1} is no movement", ActionParameter::ERROR, static_cast<int32_t>(key));
        return false;
    }
    value = parameter->GetMovement();
    return true;
}

// The fallback covers an absent parameter as well as one that cannot be read as a number, so
// callers see no difference between the two.
float NumberOr(const CAction& action, eParameter key, float fallback)
{
    return ActionParser::ReadNumber(action, key).value_or(fallback);
}

// The host's play element, added on first need with the controller taken off so it does not drive the
// animation meanwhile.
RoleActionPlay& PlayElement(Role& host)
{
    // The controller is taken off only on the call that creates the element. The reference points
    // at the host's element, so callers use it at once and do not store it.
    if (RoleActionPlay* play = host.Ele<RoleActionPlay>())
    {
        return *play;
    }
    RoleActionPlay* play = host.AddElement<RoleActionPlay>();
    host.RemoveElement<RoleController>();
    return *play;
}

// Typed as the base class so that one form of capture serves every action here; the callbacks cast
// back to the type that made them. The action must already be owned by a shared_ptr, otherwise the
// result is empty and the callback does nothing.
template <class A> std::weak_ptr<CAction> Weak(A& action)
{
    return action.weak_from_this();
}

void RemoveFromFight(Role& role)
{
    // The id is cut to 32 bits for the call, and the role goes along with it. Callers take what
    // they need from the role before this and do not touch it afterwards.
    FightDataManager::Instance().DelFighter(static_cast<uint32_t>(role.ID()), &role);
}

// An id of 0 is ruled out first, so it does not match even while SelfPetID is 0 too.
bool IsSelfPet(uint64_t fighterId)
{
    return fighterId != 0 && fighterId == FightDataManager::Instance().SelfPetID;
}

// The pet status is stored by guid while callers know the fighter id, so the fighter's record
// translates between them. Without a record nothing is written. Callers pass 0 for a pet that
// leaves the fight.
void SetPetStatus(uint16_t fighterId, int32_t status)
{
    FightDataManager& session = FightDataManager::Instance();
    if (const std::shared_ptr<FighterInfo> record = session.TryGetFightInfo(fighterId))
    {
        session.SetInFightPetInfo(RoleAttribute::role_attr::role_fight_status, status, record->guid);
    }
}

} // namespace

// ---- play ---------------------------------------------------------------------------------------------

void ShowActionPlay::OnStart()
{
    CAction::OnStart();
    const std::shared_ptr<Role> host = Host();
    if (host == nullptr)
    {
        LogMissingHost("ShowActionPlay");
        EndNow(*this);
        return;
    }
    std::optional<eRoleMovement> movement;
    // Checked before the host is touched: a parameter of the wrong kind ends the action while the
    // host's current play still runs undisturbed.
    if (!ReadMovement(*this, eParameter::ActionId, movement))
    {
        EndNow(*this);
        return;
    }
    RoleActionPlay& play = PlayElement(*host);
    // The element is shared by successive actions on the same host, so an earlier play is stopped
    // before its fields are overwritten.
    play.Stop();
    // Without an ActionId the element keeps the movement it already held, and that one is played
    // with the new range and speed.
    if (movement)
    {
        play.ActionId = *movement;
    }
    play.ChangeStartTime = NumberOr(*this, eParameter::ActionStartTime, 0.0f);
    play.ChangeEndTime = NumberOr(*this, eParameter::ActionEndTime, 1.0f);
    play.ActionSetSpeed = NumberOr(*this, eParameter::ActionSetSpeed, 1.0f);
    // This asks for mere presence, so even a LifeTime of 0 sets the flag. Such a life is still too
    // short to hold the action, and OnPlayEnd then ends it.
    if (HasParameter(eParameter::LifeTime))
    {
        SetIsCompletedStillUpdate(true);
    }
    // Added before the play, so the end pose also follows a movement that ends inside Execute.
    if (HasParameter(eParameter::EndToActionID))
    {
        const std::weak_ptr<CAction> self = Weak(*this);
        AddEndAction([self] {
            if (const std::shared_ptr<CAction> action = self.lock())
            {
                static_cast<ShowActionPlay&>(*action).ActionEnd();
            }
        });
    }
    // The element may outlive this action. If the lock fails the action is gone and the end of the
    // play is ignored; the cast back is valid because the pointer was made from this very object.
    const std::weak_ptr<CAction> self = Weak(*this);
    play.Execute(OnActionPlayEnd([self](RoleElement* sender) {
                     if (const std::shared_ptr<CAction> action = self.lock())
                     {
                         static_cast<ShowActionPlay&>(*action).OnPlayEnd(sender);
                     }
                 }),
                 1.0f);
}

void ShowActionPlay::OnPlayEnd(RoleElement*)
{
    // The play can end after the action has already exited, so the state is checked to keep Exit
    // from running twice. When the life scales to 1 or more, the end of the movement is ignored
    // and the life decides.
    if (State() == eActionState::Running && EndsByCallback(*this))
    {
        Exit();
    }
}

void ShowActionPlay::ActionEnd()
{
    // This runs as an end action, possibly long after the start, so the host may have gone by now.
    // That is no error here and is not logged.
    const std::shared_ptr<Role> host = Host();
    if (host == nullptr)
    {
        return;
    }
    // The facing is handled before the end movement is looked at, so a direction takes effect even
    // when EndToActionID turns out to be NONE or of the wrong kind.
    if (const std::optional<int> direction = ActionParser::ReadInt(*this, eParameter::EndToDirection))
    {
        RoleActionPlay::FaceAtEnd(*host, *direction);
    }
    std::optional<eRoleMovement> end;
    // Three cases end without a follow-up: a parameter of another kind, an absent one, and an
    // explicit NONE.
    if (!ReadMovement(*this, eParameter::EndToActionID, end) || !end || *end == eRoleMovement::NONE)
    {
        return;
    }
    RoleActionPlay::PlayFollowUp(*host, *end);
}

// ---- walk ---------------------------------------------------------------------------------------------

void ShowActionMove::OnStart()
{
    CAction::OnStart();
    const std::shared_ptr<Role> host = Host();
    // The model is required here because the offset case below reads the host's position from it
    // without a further check.
    if (host == nullptr || host->Model() == nullptr)
    {
        LogMissingHost("ShowActionMove");
        EndNow(*this);
        return;
    }
    SetIsCompletedStillUpdate(true);
    std::optional<eRoleMovement> walk;
    std::optional<eRoleMovement> end;
    // Both movements are read before the host is changed, so a bad row leaves its elements and its
    // current play alone.
    if (!ReadMovement(*this, eParameter::ActionId, walk) || !ReadMovement(*this, eParameter::EndToActionID, end))
    {
        EndNow(*this);
        return;
    }
    float speed = NumberOr(*this, eParameter::Speed, 1.0f);
    // Written as a negated comparison so that a NaN is caught as well, which a test for "not above
    // 0" by <= would let through. Both 0 and -2 end up as 1.
    if (!(speed > 0.0f))
    {
        CDebug::LogError("ShowActionMove: walk speed {0} is not above 0, walking at 1", speed);
        speed = 1.0f;
    }
    RoleMoveTo* mover = host->Ele<RoleMoveTo>();
    // As with the play element, the controller goes when the mover is first added, so that the two
    // do not drive the host together.
    if (mover == nullptr)
    {
        mover = host->AddElement<RoleMoveTo>();
        host->RemoveElement<RoleController>();
    }
    // Looked up without creating one: a host that has not played anything has nothing to stop. A
    // play left running would compete with the walk for the animation.
    if (RoleActionPlay* play = host->Ele<RoleActionPlay>())
    {
        play->Stop();
    }
    const float posX = NumberOr(*this, eParameter::PosX, 0.0f);
    const float posY = NumberOr(*this, eParameter::PosY, 0.0f);
    // The table's Y is depth on the ground, so it goes into z, and the height stays 0. A
    // coordinate kind without a branch below keeps this point as it is.
    Vector3 to{posX, 0.0f, posY};
    switch (static_cast<MoveCoord>(ActionParser::IntOr(*this, eParameter::CoordType, 0)))
    {
    case MoveCoord::eSAM_MOVE_TO_TARGET:
        // Without IsUseCurrentPos the target kind walks to PosX and PosY as given. With it, those
        // two are dropped in favour of where the target's model stands at this moment; a target
        // that moves later is not followed.
        if (ActionParser::ReadsTrue(*this, eParameter::IsUseCurrentPos))
        {
            to = {};
            const int target = ActionParser::IntOr(*this, eParameter::Target, 0);
            const Role* other = BattleManager::Instance().GetRoleByBattleID(static_cast<uint32_t>(target));
            if (other != nullptr && other->Model() != nullptr)
            {
                to = {other->Model()->LocalPositionX(), 0.0f, other->Model()->LocalPositionZ()};
            }
        }
        break;
    case MoveCoord::eSAM_MOVE_TO_OFFSET:
        // Starting from the host's own place makes the offsets added below a relative step: a host
        // at x 3 with OffsetX 2 walks to x 5. PosX and PosY play no part.
        to = {host->Model()->LocalPositionX(), 0.0f, host->Model()->LocalPositionZ()};
        break;
    case MoveCoord::eSAM_MOVE_TO_POS:
        // The position is counted from the fight origin. Only the origin's z is multiplied by
        // SCALE_Z; PosY is added as it stands, so a PosY of 2 ends 2 beyond the scaled origin.
        to.x += static_cast<float>(SceneDefine::FIGHT_ORIGIN_X);
        to.z += static_cast<float>(SceneDefine::FIGHT_ORIGIN_Z) * SceneDefine::SCALE_Z;
        break;
    default:
        break;
    }
    // A fighter going back to its seat has to land exactly on the point, so offsets given in the
    // same row are left out.
    if (!ActionParser::ReadsTrue(*this, eParameter::ReturnSeat))
    {
        to.x += NumberOr(*this, eParameter::OffsetX, 0.0f);
        to.z += NumberOr(*this, eParameter::OffsetY, 0.0f);
    }
    // All of the mover's fields are set before MoveToBySpeed, which starts the walk. Every one is
    // written, with a default where the row has none, because the mover is reused and would
    // otherwise carry values from an earlier walk.
    mover->ChangeStartTime = NumberOr(*this, eParameter::ActionStartTime, 0.0f);
    mover->ChangeEndTime = NumberOr(*this, eParameter::ActionEndTime, 1.0f);
    mover->ActionSetSpeed = NumberOr(*this, eParameter::ActionSetSpeed, 1.0f);
    // An absent direction is handed over as -1, for the end of the walk as well as for the walk
    // itself.
    mover->EndToDirection = ActionParser::IntOr(*this, eParameter::EndToDirection, -1);
    mover->Direction = ActionParser::IntOr(*this, eParameter::Direction, -1);
    mover->LockDirection = ActionParser::ReadsTrue(*this, eParameter::LockDirection);
    mover->ActionId = walk.value_or(eRoleMovement::WALK_W1);
    mover->EndToActionId = end.value_or(eRoleMovement::ATTSTAND_W1);
    mover->Speed(speed);
    mover->AnimationSpeed = NumberOr(*this, eParameter::AnimationSpeed, 1.0f);
    const std::weak_ptr<CAction> self = Weak(*this);
    mover->MoveToBySpeed(to, true, CorvaGame::OnMoveToArrial([self](RoleElement* sender) {
                             if (const std::shared_ptr<CAction> action = self.lock())
                             {
                                 static_cast<ShowActionMove&>(*action).OnMoveToArrial(sender);
                             }
                         }));
}

void ShowActionMove::OnMoveToArrial(RoleElement*)
{
    // Arrival ends the action only when no life holds it. With a life, the action may go on after
    // the fighter has arrived, and an arrival reported after the action has exited changes
    // nothing.
    if (State() == eActionState::Running && EndsByCallback(*this))
    {
        Exit();
    }
}

// ---- fade ---------------------------------------------------------------------------------------------

void ShowActionTranslucent::OnStart()
{
    CAction::OnStart();
    const int alpha = ActionParser::IntOr(*this, eParameter::Alpha, 255);
    const std::shared_ptr<Role> host = Host();
    if (host == nullptr)
    {
        LogMissingHost("ShowActionTranslucent");
        EndNow(*this);
        return;
    }
    // The action is not ended here on success, since Exit sets the alpha back to 255 and would
    // undo the fade at once.
    if (host->Model() != nullptr)
    {
        // The table value is forced into the range of one byte: 300 becomes 255 and -5 becomes 0.
        host->Model()->SetRoleModelAlpha(std::clamp(alpha, 0, 255));
    }
}

void ShowActionTranslucent::Exit()
{
    // The host is looked up again because it can leave the fight during the fade; the base exit
    // runs either way. The model returns to 255, not to the alpha it had before the action.
    if (const std::shared_ptr<Role> host = Host(); host != nullptr && host->Model() != nullptr)
    {
        host->Model()->SetRoleModelAlpha(255);
    }
    CAction::Exit();
}

// ---- leave and join -----------------------------------------------------------------------------------

void ShowActionHide::OnStart()
{
    CAction::OnStart();
    if (const std::shared_ptr<Role> host = Host())
    {
        // IsHide decides between two different outcomes: true takes the fighter out of the fight
        // altogether, while false merely moves its model to DisappearPos and keeps it as a
        // fighter.
        if (ActionParser::ReadsTrue(*this, eParameter::IsHide))
        {
            // The own pet's status and message are dealt with before the removal, while its record
            // can still be looked up by fighter id.
            if (IsSelfPet(host->ID()))
            {
                SetPetStatus(static_cast<uint16_t>(host->ID()), 0);
                RoleOutbox::ToBus(GM::PetEscape, true);
            }
            RemoveFromFight(*host);
        }
        else if (host->Model() != nullptr)
        {
            host->Model()->SetLocalPosition(FightDataManager::DisappearPos);
        }
    }
    EndNow(*this);
}

void ShowActionAddFighterToScene::OnStart()
{
    CAction::OnStart();
    const int target = ActionParser::IntOr(*this, eParameter::Target, 0);
    // A target of 0 names no fighter. The action ends before anyone is replaced, even if ResID is
    // set.
    if (target == 0)
    {
        EndNow(*this);
        return;
    }
    FightDataManager& session = FightDataManager::Instance();
    const BattleManager& battle = BattleManager::Instance();
    // ResID holds the battle id of the fighter to be replaced. It is handled before the newcomer
    // because IsSelfPet must compare with the old SelfPetID, which is overwritten further down
    // when the newcomer is the own pet.
    if (const int replaced = ActionParser::IntOr(*this, eParameter::ResID, 0); replaced != 0)
    {
        if (Role* old = battle.GetRoleByBattleID(static_cast<uint32_t>(replaced)))
        {
            if (IsSelfPet(old->ID()))
            {
                SetPetStatus(static_cast<uint16_t>(old->ID()), 0);
            }
            RemoveFromFight(*old);
        }
    }
    // Placing and pet handling both hang on the newcomer's record, which supplies its seat, guid
    // and fighter id. Without one the action just ends, though a replacement has already been
    // carried out.
    if (const std::shared_ptr<FighterInfo> record = session.TryGetFightInfo(static_cast<uint32_t>(target)))
    {
        Role* role = battle.GetRoleByBattleID(record->fighter_id);
        if (role != nullptr && role->Model() != nullptr)
        {
            role->Model()->SetLocalPosition(session.GetPositionBySitePos(record->pos));
        }
        const FightPetSource& pets = FightPetSource::Current();
        // The pet source works through hooks that may be unset, so each is tested before it is
        // called. A guid found among the pet data marks the newcomer as the own pet.
        if (pets.GetPetData && pets.GetPetData().contains(record->guid))
        {
            if (pets.SetCurFightPet)
            {
                pets.SetCurFightPet(record->guid);
            }
            // From here on IsSelfPet matches this fighter, so a later hide, death or replacement
            // is treated as the loss of the own pet.
            session.SelfPetID = record->fighter_id;
            session.SetInFightPetInfo(RoleAttribute::role_attr::role_fight_status, 1, record->guid);
            RoleOutbox::ToBus(GM::PetEscape, false);
        }
    }
    EndNow(*this);
}

// ---- death --------------------------------------------------------------------------------------------

void ShowActionDie::Enter()
{
    // Set ahead of the base Enter so that the flag already holds for anything Enter sets going.
    SetIsCompletedStillUpdate(true);
    CAction::Enter();
}

std::shared_ptr<Role> ShowActionDie::LiveHost() const
{
    std::shared_ptr<Role> host = Host();
    // Having a host is not enough: the battle must still list that same object under the id noted
    // at the start. This fails once the fighter is removed or another role has taken its id, and
    // also before OnStart and after Reset, when the id is 0.
    if (host == nullptr || m_FighterId == 0 ||
        BattleManager::Instance().GetRoleByBattleID(static_cast<uint32_t>(m_FighterId)) != host.get())
    {
        return nullptr;
    }
    return host;
}

void ShowActionDie::CheckSendPetMsg() const
{
    // Uses the id noted at the start, not the host, so it sends nothing until OnStart has run.
    if (IsSelfPet(m_FighterId))
    {
        RoleOutbox::ToBus(GM::PetEscape, true);
    }
}

void ShowActionDie::RemoveFighter()
{
    // The roll stops even when the host is no longer live. Once the id no longer leads to this
    // host, a further call does nothing more, so Reset can call this after a finished roll without
    // a second pet message.
    m_IsRolling = false;
    if (const std::shared_ptr<Role> host = LiveHost())
    {
        CheckSendPetMsg();
        RemoveFromFight(*host);
    }
}

void ShowActionDie::OnStart()
{
    CAction::OnStart();
    const std::shared_ptr<Role> host = Host();
    if (host == nullptr)
    {
        LogMissingHost("ShowActionDie");
        EndNow(*this);
        return;
    }
    // Must come before anything that can reach OnPlayEnd, because LiveHost refuses while the id is
    // 0.
    m_FighterId = host->ID();
    // A walk still under way would go on carrying the dying fighter, so the mover is removed
    // first.
    host->RemoveElement<RoleMoveTo>();
    // Only the presence of ActionId matters, not its value: with it DIE_W1 is played, without it
    // the action goes straight to what follows the death movement.
    if (!HasParameter(eParameter::ActionId))
    {
        OnPlayEnd(nullptr);
        return;
    }
    RoleActionPlay& play = PlayElement(*host);
    play.ActionId = eRoleMovement::DIE_W1;
    // The play element may have been used before, so a follow-up movement left in it is cleared;
    // otherwise the dead fighter could take up that pose.
    play.EndToActionId = eRoleMovement::NONE;
    const std::weak_ptr<CAction> self = Weak(*this);
    play.Execute(OnActionPlayEnd([self](RoleElement* sender) {
                     if (const std::shared_ptr<CAction> action = self.lock())
                     {
                         static_cast<ShowActionDie&>(*action).OnPlayEnd(sender);
                     }
                 }),
                 1.0f);
}

void ShowActionDie::OnPlayEnd(RoleElement*)
{
    // The callback can arrive after the fighter was removed or replaced, hence the stricter
    // lookup; a newcomer under the same id must not be rolled away.
    const std::shared_ptr<Role> host = LiveHost();
    if (host == nullptr)
    {
        return;
    }
    const std::optional<int> dieType = ActionParser::ReadInt(*this, eParameter::DieType);
    // Type 1 leaves the body lying: the pet message goes out, but the fighter is not taken from
    // the fight. An absent type or 0 starts the roll below, and other types do neither.
    if (dieType && *dieType == 1)
    {
        RoleAnimation* animation = host->Animation();
        // When OnStart skipped the play, the death movement has not been shown yet, so it is
        // started here. If it is already playing it is left alone.
        if (animation != nullptr && !animation->IsMovementPlaying(eRoleMovement::DIE_W1))
        {
            animation->Play(eRoleMovement::DIE_W1, FightDataManager::FightSpeed(), 0.9f, WrapMode::Once,
                            eAnimationPriority::Default, nullptr, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f);
        }
        CheckSendPetMsg();
        if (State() == eActionState::Running)
        {
            Exit();
        }
        return;
    }
    if (dieType && *dieType != 0)
    {
        return;
    }
    if (host->Model() == nullptr)
    {
        return;
    }
    // A random heading in degrees, turned into radians. 0 points along positive x, 90 along
    // negative z, and -20 mostly along x with a little positive z.
    const float a = static_cast<float>(Platform::Engine::Random::Range(-20, 100)) * 3.1415927f / 180.0f;
    const float speed = FightDataManager::FightSpeed();
    // The x component of ROLL_MOVE_SPEED serves both axes, so the roll is equally fast in every
    // heading. The fight speed is worked in once here and stays fixed for the whole roll.
    m_ScreenSpeed = Vector3{ROLL_MOVE_SPEED.x * std::cos(a), 0.0f, -ROLL_MOVE_SPEED.x * std::sin(a)} * speed;
    // The roll keeps its own position from here on; OnUpdate advances this copy and writes it to
    // the model. The flag is set last, once speed and position are ready.
    m_CurHostPos = host->Model()->LocalPosition();
    m_IsRolling = true;
}

void ShowActionDie::OnUpdate()
{
    if (!m_IsRolling)
    {
        return;
    }
    // Checked on every update because the fighter can be removed by something else in the middle
    // of the roll.
    const std::shared_ptr<Role> host = LiveHost();
    RoleModel* model = host != nullptr ? host->Model() : nullptr;
    if (model == nullptr)
    {
        m_IsRolling = false;
        return;
    }
    // The unscaled frame time keeps the roll independent of the engine's time scale; the fight
    // speed is already part of m_ScreenSpeed.
    m_CurHostPos = m_CurHostPos + m_ScreenSpeed * Platform::Engine::Time::UnscaledDeltaTime();
    model->SetLocalPosition(m_CurHostPos);
    model->Rotate(Vector3{0.0f, static_cast<float>(ROTATE_SPEED), 0.0f});
    // Half the screen size turned into scene units, measured either way from the fight origin. On
    // a screen 1280 wide the side edges lie 640 times PIX_MP_X from the centre.
    const float w = static_cast<float>(Platform::Engine::Screen::Width()) * 0.5f * SceneDefine::PIX_MP_X;
    const float h = static_cast<float>(Platform::Engine::Screen::Height()) * 0.5f * SceneDefine::PIX_MP_X;
    const float cx = static_cast<float>(SceneDefine::FIGHT_ORIGIN_X);
    const float cz = static_cast<float>(SceneDefine::FIGHT_ORIGIN_Z) * SceneDefine::SCALE_Z;
    // Reaching an edge turns back only the speed across that edge and counts one bounce. The axes
    // are tested separately, so a corner turns both and counts two.
    if (m_CurHostPos.x <= cx - w || m_CurHostPos.x >= cx + w)
    {
        m_ScreenSpeed.x = -m_ScreenSpeed.x;
        ++m_RollCount;
    }
    if (m_CurHostPos.z <= cz - h || m_CurHostPos.z >= cz + h)
    {
        m_ScreenSpeed.z = -m_ScreenSpeed.z;
        ++m_RollCount;
    }
    // The limit itself is still allowed: the fighter goes with the first count above
    // MAX_ROLL_COUNT. It is removed before Exit, while m_FighterId still names it.
    if (m_RollCount > MAX_ROLL_COUNT)
    {
        RemoveFighter();
        if (State() == eActionState::Running)
        {
            Exit();
        }
    }
}

void ShowActionDie::Reset()
{
    // The kind is tested by hand, so a DieType that is no INT counts as absent here.
    const std::optional<int> dieType = GetParameter(eParameter::DieType) != nullptr &&
                                               GetParameter(eParameter::DieType)->Type == eActionParameterType::INT
                                           ? std::optional<int>(GetParameter(eParameter::DieType)->GetInt())
                                           : std::nullopt;
    // For the types that roll away, a reset in the middle of the roll still has to take the
    // fighter out. This needs the parameters and m_FighterId, so it comes before the base reset
    // and the clearing below.
    if (!dieType || *dieType == 0)
    {
        RemoveFighter();
    }
    CAction::Reset();
    // A reused action starts again with no bounces counted. The id of 0 also makes LiveHost return
    // null, so a play callback that arrives late finds nothing to act on.
    m_IsRolling = false;
    m_ScreenSpeed = {};
    m_CurHostPos = {};
    m_RollCount = 0;
    m_FighterId = 0;
}

} // namespace CorvaGame
