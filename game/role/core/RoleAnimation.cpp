/*
 * Plays a role's movements as clips on its model's Animation component and reports their ends.
 * When a model has loaded, a table row maps movements to clip resources; OnPlay then plays a clip
 * already held or asks the pool for it, and OnCreateClip plays it on arrival. PlayAnimation and
 * PlayAnimationEx set the state of the present play: its name, end time, callback and an optional
 * window at another speed. OnIntervalUpdate watches that state and calls OnPlayEnd. A coroutine
 * plays an idle action at random intervals through RoleAniPlayer, which brings the role back to
 * another movement afterwards.
 */
#include "game/role/core/RoleAnimation.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetworkUtility.h"
#include "framework/resource/AnimationClipPool.h"
#include "game/app/Managers.h"
#include "game/role/core/FightState.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/base/RoleUtility.h"
#include "game/role/core/RoleWeapon.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace CorvaGame
{
namespace
{

using CorvaFramework::AnimationClipPool;
using CorvaFramework::CDebug;
using Platform::Engine::AnimationState;

// The clock for begin and end times and for the time a clip takes to load. The idle loop uses the
// tick count instead, so the two must not be mixed.
float Now()
{
    return static_cast<float>(Platform::Engine::Time::GameTime());
}

// The movement's number as text names both its clip and its animation state: the movement with
// value 13 plays as "13", a name PlayAnimation checks for directly.
std::string NameOf(eRoleMovement movement)
{
    return std::to_string(static_cast<int32_t>(movement));
}

template <class T> bool Contains(const std::vector<T>& list, T value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <class T> void Erase(std::vector<T>& list, T value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

RoleAnimation::RoleAnimation() : m_Self(std::make_shared<RoleAnimation*>(this))
{
    // Holds only until OnInitialization sets IntervalSeconds.
    SetIntervalUpdateTime(10.0f);
    SetIntervalUpdateFrame(1);
}

// The cell is emptied so that a clip arriving later goes back to the pool instead of reaching this
// object. The idle loop holds a plain this and so must be stopped before the object is gone.
RoleAnimation::~RoleAnimation()
{
    *m_Self = nullptr;
    StopAutoPlayRoleAction();
}

bool RoleAnimation::IsIdleMovement(eRoleMovement m)
{
    return m == eRoleMovement::STAND_W1 || m == eRoleMovement::STAND_W2 || m == eRoleMovement::ATTSTAND_W1 ||
           m == eRoleMovement::ATTSTAND_W2;
}

bool RoleAnimation::IsWalkMovement(eRoleMovement m)
{
    return m == eRoleMovement::WALK_W1 || m == eRoleMovement::WALK_W2;
}

void RoleAnimation::OnInitialization()
{
    Subscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel,
               eRoleEleInternalMessage::RoleLimitVisible});
    SetUpdateMode(UpdateType::Interval);
    SetIntervalUpdateTime(IntervalSeconds);
}

void RoleAnimation::OnClear()
{
    // Loads still under way are cancelled first, so that they do not deliver clips to an element
    // that has just been cleared.
    for (const uint64_t id : m_AniClipCreateID)
    {
        AnimationClipPool::CancelCreate(id);
    }
    m_AniClipCreateID.clear();
    // Dropped without a call: whoever waits for the end of a play hears nothing when the element
    // is cleared.
    m_CurrentCalls = nullptr;
    ReleaseClips();
    m_CurrentMovement = eRoleMovement::NUM;
    m_RealMovement = eRoleMovement::NUM;
    m_DefaultMovementOnInit = eRoleMovement::NONE;
    m_MovementWhenIdle = eRoleMovement::STAND_W1;
    SetCurrentName({});
    m_AniTimerKey.clear();
    m_BeginTime = 0.0f;
    m_EndTime = 0.0f;
    m_NormalizedTime.clear();
    ResetWindow();
    Unsubscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel,
                 eRoleEleInternalMessage::RoleLimitVisible});
    SetUpdateMode(UpdateType::Not);
    m_AutoPlayRoleAction = eRoleMovement::NUM;
    m_AutoPlayRoleActionTimeRange = {0.0f, 0.0f};
    m_AutoPlayRoleActionEndTime = 0;
    // The NUM set above would end the loop only at its next step; this ends it now and resets the
    // handle.
    StopAutoPlayRoleAction();
    m_AniPlayer.reset();
}

void RoleAnimation::OnInternalMessage(eRoleEleInternalMessage id, const std::string&)
{
    switch (id)
    {
    case eRoleEleInternalMessage::ModelLoadCompleted:
        OnModelLoadCompleted();
        break;
    case eRoleEleInternalMessage::DestroyModel:
        ReleaseClips();
        break;
    case eRoleEleInternalMessage::RoleLimitVisible:
    {
        const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
        // The current movement is played again, without a callback, once the role is visible. NUM
        // is what OnClear leaves, so there is nothing to repeat then.
        if (data != nullptr && data->IsLimitVisible() && data->IsVisible() && animation() != nullptr &&
            m_CurrentMovement != eRoleMovement::NUM)
        {
            Play(m_CurrentMovement);
        }
        break;
    }
    default:
        break;
    }
}

// ---- playing ----------------------------------------------------------------------------------------

eRoleMovement RoleAnimation::MapByWeapon(eRoleMovement movement) const
{
    // The weapon's index decides which movement really plays; without a weapon it is the one asked
    // for. OnPlay keeps both, so Stop and IsMovementPlaying compare with what the caller asked
    // for, while clips and state names follow the mapped one.
    const Role* host = Host();
    return host != nullptr && host->Weapon() != nullptr
               ? RoleUtility::TransformMovement(host->Weapon()->WeaponIndex(), movement)
               : movement;
}

bool RoleAnimation::Play(eRoleMovement movement, OnRoleMovementEnd callback)
{
    // With extended false, PlayAnimation receives just the callback and the default fade. The
    // other values only fill the record that goes with a clip still to be loaded.
    return OnPlay(movement, std::move(callback), false, 1.0f, 0.0f, WrapMode::Default,
                  eAnimationPriority::Default, DefaultFade, 0.0f, 1.0f, 1.0f, 0.0f);
}

bool RoleAnimation::Play(eRoleMovement movement, float speed, float startNormalizedTime, WrapMode wrapMode,
                         eAnimationPriority priority, OnRoleMovementEnd callback, float fadeLength,
                         float changeStartTime, float changeEndTime, float changeSpeed, float fadeoutLength)
{
    return OnPlay(movement, std::move(callback), true, speed, startNormalizedTime, wrapMode, priority,
                  fadeLength, changeStartTime, changeEndTime, changeSpeed, fadeoutLength);
}

bool RoleAnimation::OnPlay(eRoleMovement movement, OnRoleMovementEnd callback, bool extended, float speed,
                           float startNormalizedTime, WrapMode wrapMode, eAnimationPriority priority,
                           float fadeLength, float changeStartTime, float changeEndTime, float changeSpeed,
                           float fadeoutLength)
{
    // True means that the movement plays or that its clip has begun to load. After false the
    // callback is never called, so a caller that waits for the end must deal with that itself, as
    // RoleActionPlay::Execute does with Stop.
    Platform::Engine::Animation* component = animation();
    if (component == nullptr)
    {
        return false;
    }
    const eRoleMovement real = MapByWeapon(movement);
    const auto setting = m_MovementSettings.find(real);
    // 0 stands for a movement without a clip in the table. It is also the result for each movement
    // between ReleaseClips and the next model load, as the map is empty then.
    const int32_t key = setting != m_MovementSettings.end() ? setting->second : 0;
    if (key == 0 || !BundleInfoDataPool::Instance().Has(key))
    {
        return false;
    }
    // Recorded before the clip is known to be there, because OnCreateClip reads the real movement
    // when a load completes.
    m_CurrentMovement = movement;
    m_RealMovement = real;
    const std::string name = NameOf(real);
    const auto clip = m_Clips.find(key);
    // The component must know the state and this element must hold the clip; if either is missing,
    // the clip is requested.
    if (component->GetState(name) != nullptr && clip != m_Clips.end() && clip->second != nullptr)
    {
        clip->second->name = name;
        // Stances loop and become the component's own clip, the rest run once. PlayAnimationEx
        // afterwards puts the caller's wrap mode on the state.
        if (IsIdleMovement(real))
        {
            component->SetClip(clip->second);
            clip->second->wrapMode = WrapMode::Loop;
        }
        else
        {
            clip->second->wrapMode = WrapMode::Once;
        }
        const bool played = extended ? PlayAnimationEx(name, speed, startNormalizedTime, wrapMode, priority,
                                                       std::move(callback), fadeLength, changeStartTime,
                                                       changeEndTime, changeSpeed, fadeoutLength)
                                     : PlayAnimation(name, std::move(callback), DefaultFade);
        if (played)
        {
            SendInternalMessage(eRoleEleInternalMessage::PlayAnimation, name);
        }
        return played;
    }
    // The first request for this clip is still loading and keeps its own settings and callback; a
    // second one is refused.
    if (Contains(m_AlreadyLoadRes, key))
    {
        return false;
    }
    // Must come before Create, which can deliver the clip at once: OnCreateClip hands back a clip
    // whose key is not listed here.
    m_AlreadyLoadRes.push_back(key);
    TSetAnimationParameter parameter;
    parameter.IsEx = extended;
    // Lets OnCreateClip work out how long the load took and start the clip that much further on.
    parameter.startTime = Now();
    parameter.speed = speed;
    parameter.startNormalizedTime = startNormalizedTime;
    parameter.wrapMode = wrapMode;
    parameter.priority = priority;
    parameter.fadeLength = fadeLength;
    parameter.call = std::move(callback);
    parameter.clipName = name;
    parameter.changeStartTime = changeStartTime;
    parameter.changeEndTime = changeEndTime;
    parameter.changeSpeed = changeSpeed;
    parameter.fadeoutLength = fadeoutLength;
    const std::weak_ptr<RoleAnimation*> self = m_Self;
    const uint64_t id = AnimationClipPool::Create(
        key,
        [self](int32_t resKey, const CorvaFramework::AnimationClipRef& loaded, const std::any& record,
               uint64_t dataID)
        {
            const auto owner = self.lock();
            const auto* parameters = std::any_cast<TSetAnimationParameter>(&record);
            if (owner == nullptr || *owner == nullptr)
            {
                // No element is left to hold the clip, so it goes straight back to the pool.
                if (loaded != nullptr)
                {
                    AnimationClipPool::Destroy(resKey, loaded);
                }
                return;
            }
            (*owner)->OnCreateClip(resKey, loaded,
                                   parameters != nullptr ? *parameters : TSetAnimationParameter{}, dataID);
        },
        nullptr, std::any(parameter), 3, CacheType::Normal, false);
    // A clip the pool held is played already.
    if (Contains(m_AlreadyLoadRes, key))
    {
        // A key still listed means that the load is under way, and the id is kept for OnClear to
        // cancel. After an immediate delivery OnCreateClip has already tried to erase the id, so
        // storing it now would leave a stale one.
        m_AniClipCreateID.push_back(id);
    }
    return true;
}

void RoleAnimation::ResetWindow()
{
    m_AnimationSpeed = 1.0f;
    m_EnterStart = false;
    m_EnterEnd = false;
    m_ChangeStartTime = 0.0f;
    m_ChangeEndTime = 1.0f;
    m_ChangeSpeed = 1.0f;
    m_AnimationState.clear();
}

bool RoleAnimation::PlayAnimation(const std::string& name, OnRoleMovementEnd call, float fadeLength)
{
    Platform::Engine::Animation* component = animation();
    AnimationState* state = component != nullptr ? component->GetState(name) : nullptr;
    if (state == nullptr)
    {
        return false;
    }
    ResetWindow();
    if ((name == "0" || name == "13") && state->EffectiveWrapMode() != WrapMode::Loop)
    {
        state->wrapMode = WrapMode::Loop;
        CDebug::Log("Idle is not loop");
    }
    state->speed = IsWalkMovement(m_RealMovement) ? WalkSpeed : 1.0f;
    // The fade grows with the speed above normal: none at speed 1. An extended play on a higher layer
    // plays on.
    component->CrossFade(name, (state->speed - 1.0f) * fadeLength, Platform::Engine::PlayMode::StopSameLayer);
    // In spite of its name the map holds the game time at which the state stood at 0: at 100.0
    // with a state time of 0.5 it stores 99.5.
    m_NormalizedTime[name] = Now() - state->time;
    SetCurrentName(name);
    if (call)
    {
        // The timer is set before the callback is stored, because SetEndTimer may run an overdue
        // end, and that end must take the earlier callback and not this one.
        SetEndTimer(state->Length(), fadeLength);
        m_CurrentCalls = std::move(call);
    }
    return true;
}

bool RoleAnimation::PlayAnimationEx(const std::string& name, float speed, float startNormalizedTime,
                                    WrapMode wrapMode, eAnimationPriority priority, OnRoleMovementEnd call,
                                    float fadeLength, float changeStartTime, float changeEndTime,
                                    float changeSpeed, float fadeoutLength)
{
    Platform::Engine::Animation* component = animation();
    AnimationState* state = component != nullptr ? component->GetState(name) : nullptr;
    if (state == nullptr)
    {
        return false;
    }
    // A loop asked for again from the start goes on from where it is, so repeated calls for
    // standing or walking do not make it jump back.
    if (startNormalizedTime == 0.0f && wrapMode == WrapMode::Loop)
    {
        const auto started = m_NormalizedTime.find(name);
        // Stored start plus state time tells when the clip last ran. With a start of 99.5 and a
        // state time of 2.0 that is 101.5, which counts as lately until the clock reaches 101.6.
        const bool lately = started != m_NormalizedTime.end() && started->second + state->time > Now() - 0.1f;
        if (state->enabled || lately)
        {
            startNormalizedTime = state->NormalizedTime();
        }
    }
    state->layer = static_cast<int>(priority);
    state->wrapMode = wrapMode;
    // The speed divides the fade and the length below, so 0 or a negative value is replaced by 1.
    if (speed <= 0.0f)
    {
        speed = 1.0f;
    }
    state->speed = IsWalkMovement(m_RealMovement) ? speed * WalkSpeed : speed;
    state->SetNormalizedTime(startNormalizedTime);
    // Fades shrink with the speed: a length of 0.2 at speed 2 blends over 0.1 seconds. StopAll
    // also ends states on other layers, unlike the plain play.
    component->CrossFade(name, fadeLength / speed, Platform::Engine::PlayMode::StopAll);
    m_NormalizedTime[name] = Now() - state->time;
    SetCurrentName(name);
    m_EnterStart = false;
    m_EnterEnd = false;
    // An empty or reversed window means no change of speed, and so does the full range from 0 to
    // 1. RoleAniPlayer can pass 0 and 0: 0 < 0 is false, and the window is cleared.
    if (changeStartTime < changeEndTime && !(changeStartTime == 0.0f && changeEndTime == 1.0f))
    {
        // The speed to return to once the window has passed.
        m_AnimationSpeed = state->speed;
        m_AnimationState = name;
        m_ChangeStartTime = changeStartTime;
        m_ChangeEndTime = changeEndTime;
        m_ChangeSpeed = changeSpeed;
    }
    else
    {
        m_AnimationState.clear();
        m_ChangeStartTime = 0.0f;
        m_ChangeEndTime = 1.0f;
        m_ChangeSpeed = 1.0f;
    }
    if (call)
    {
        // A clip of 3 seconds at speed 2 with a fadeout of 0.4 ends after 1.5 - 0.2 = 1.3 seconds.
        // As in PlayAnimation, the callback is stored after this call.
        SetEndTimer(state->Length() / speed, fadeoutLength / speed);
        m_CurrentCalls = std::move(call);
    }
    return true;
}

// ---- the end of a play ------------------------------------------------------------------------------

void RoleAnimation::SetEndTimer(float length, float fade)
{
    // An end that is already due but not yet noticed by the interval update is settled first, so
    // its callback is not lost to the new play. One that is not due yet is simply moved, and the
    // caller then replaces its callback without calling it.
    if (!m_AniTimerKey.empty() && m_EndTime <= Now())
    {
        OnPlayEnd();
    }
    // A key that is not empty marks an end as pending; OnIntervalUpdate and Stop rely on this.
    if (m_AniTimerKey.empty())
    {
        m_AniTimerKey = std::string(AniTimerKey) + std::to_string(Host() != nullptr ? Host()->ID() : 0);
    }
    m_BeginTime = Now();
    m_EndTime = m_BeginTime + length - fade;
}

void RoleAnimation::OnPlayEnd()
{
    // The callback is taken and the end cleared before it runs: a callback that plays on with a
    // callback of its own would otherwise find this end still due and fire itself again without end,
    // and its new callback and end would be dropped when it returned.
    OnRoleMovementEnd call = std::move(m_CurrentCalls);
    m_CurrentCalls = nullptr;
    if (!m_AnimationState.empty())
    {
        // The play may end inside the speed window, and the state would then keep the changed
        // speed.
        if (AnimationState* state =
                animation() != nullptr ? animation()->GetState(m_AnimationState) : nullptr)
        {
            state->speed = 1.0f;
        }
        ResetWindow();
    }
    m_AniTimerKey.clear();
    m_BeginTime = 0.0f;
    m_EndTime = 0.0f;
    if (call)
    {
        // The last step, so a callback that starts another play finds the fields free and its new
        // end is left alone.
        call(m_CurrentMovement, m_RealMovement, m_CurrentName);
    }
}

void RoleAnimation::OnIntervalUpdate()
{
    AnimationState* state = !m_AnimationState.empty() && animation() != nullptr
                                ? animation()->GetState(m_AnimationState)
                                : nullptr;
    if (state != nullptr)
    {
        const float normalized = state->NormalizedTime();
        // With a window from 0.2 to 0.6 the changed speed is set once 0.2 is reached and the
        // earlier speed once 0.6 is. Each flag lets its change happen once. If one update finds
        // both points passed, the second change waits for the next update.
        if (!m_EnterStart && normalized >= m_ChangeStartTime)
        {
            m_EnterStart = true;
            state->speed = m_ChangeSpeed;
        }
        else if (!m_EnterEnd && normalized >= m_ChangeEndTime)
        {
            m_EnterEnd = true;
            state->speed = m_AnimationSpeed;
        }
        if (state->EffectiveWrapMode() != WrapMode::Loop)
        {
            const bool due = m_EndTime != 0.0f && Now() > m_EndTime;
            // A clip that runs once has ended at 1 or beyond. It may also read 0 again after
            // stopping, which counts as an end only if the window was entered or the end time has
            // passed; otherwise a play that has just begun would end at once.
            if (normalized >= 1.0f || (normalized <= 0.0f && (m_EnterStart || due)))
            {
                OnPlayEnd();
            }
            // A clip with a speed window ends by its position, since the changed speed makes the
            // computed end time unreliable. Loops and plays without a window go on to the timer
            // check.
            return;
        }
    }
    if (!m_AniTimerKey.empty() && Now() > m_EndTime)
    {
        OnPlayEnd();
    }
}

void RoleAnimation::Stop()
{
    if (Platform::Engine::Animation* component = animation())
    {
        // With a name known only that state is stopped, and others on the component play on.
        if (m_CurrentName.empty())
        {
            component->Stop();
        }
        else
        {
            component->Stop(m_CurrentName);
        }
    }
    // The callback is dropped, not called: a stopped play does not report an end.
    m_CurrentCalls = nullptr;
    // The stopped play's end goes with its callback: left pending, the next play with a callback would
    // fire it first and so reset that play's speed window and speed to 1.
    m_AniTimerKey.clear();
    m_EndTime = 0.0f;
}

void RoleAnimation::Stop(eRoleMovement movement)
{
    // Compares with the movement asked for, before the weapon mapping, and leaves a different play
    // alone.
    if (movement == m_CurrentMovement)
    {
        Stop();
    }
}

bool RoleAnimation::IsMovementPlaying(eRoleMovement movement) const
{
    return movement == m_CurrentMovement && IsPlaying();
}

bool RoleAnimation::IsPlayingForName(const std::string& name) const
{
    return animation() != nullptr && animation()->IsPlaying(name);
}

bool RoleAnimation::IsPlaying() const
{
    const Platform::Engine::Animation* component = animation();
    const AnimationState* state = component != nullptr ? CurrentNameState(*component) : nullptr;
    return state != nullptr && state->enabled;
}

const AnimationState* RoleAnimation::CurrentNameState(const Platform::Engine::Animation& component) const
{
    // The lookup by name is repeated only when the component or its set of states has changed. The
    // stamp guards against keeping a pointer to a state that has been removed.
    if (m_CurrentNameState.component != &component || m_CurrentNameState.stateSet != component.StateSetStamp())
    {
        m_CurrentNameState = {&component, component.StateSetStamp(), component.GetState(m_CurrentName)};
    }
    return m_CurrentNameState.state;
}

void RoleAnimation::SetCurrentName(const std::string& name)
{
    m_CurrentName = name;
    // The cached state belongs to the old name, and the cache check does not look at names, so it
    // must be emptied here.
    m_CurrentNameState = {};
}

bool RoleAnimation::IsAnimationPlaying() const
{
    return animation() != nullptr && animation()->IsPlaying();
}

bool RoleAnimation::RemoveAnimClip(const std::shared_ptr<Platform::Engine::AnimationClip>& clip)
{
    Platform::Engine::Animation* component = animation();
    if (component == nullptr || clip == nullptr)
    {
        return false;
    }
    // A playing clip is refused and stays held; the caller has to stop it or try again later.
    if (component->IsPlaying(clip->name))
    {
        CDebug::Log("The clip Named {0} is playing, can not remove at this time.", clip->name);
        return false;
    }
    component->RemoveClip(clip->name);
    for (auto entry = m_Clips.begin(); entry != m_Clips.end(); ++entry)
    {
        if (entry->second != nullptr && entry->second->name == clip->name)
        {
            const int32_t key = entry->first;
            // Keeps the clip alive after its entry is erased, until the pool has taken it back
            // under its key.
            const std::shared_ptr<Platform::Engine::AnimationClip> held = std::move(entry->second);
            m_Clips.erase(entry);
            AnimationClipPool::Destroy(key, held);
            // The erase has made the iterator invalid, so the loop must not go on.
            break;
        }
    }
    return true;
}

bool RoleAnimation::RemoveAnimClip(const std::string& name)
{
    Platform::Engine::Animation* component = animation();
    const AnimationState* state = component != nullptr && !name.empty() ? component->GetState(name) : nullptr;
    if (state == nullptr || state->Clip() == nullptr)
    {
        return false;
    }
    // Held here: removing the state lets go of the component's own reference.
    const std::shared_ptr<Platform::Engine::AnimationClip> clip = state->Clip();
    return RemoveAnimClip(clip);
}

// ---- clips ------------------------------------------------------------------------------------------

void RoleAnimation::OnCreateClip(int32_t key, const std::shared_ptr<Platform::Engine::AnimationClip>& clip,
                                 const TSetAnimationParameter& parameter, uint64_t id)
{
    // Done first on each path, so that OnClear does not cancel a request that has already
    // delivered.
    Erase(m_AniClipCreateID, id);
    Platform::Engine::Animation* component = animation();
    if (component == nullptr || IsDestroy())
    {
        if (clip != nullptr)
        {
            AnimationClipPool::Destroy(key, clip);
        }
        if (parameter.call)
        {
            // NONE for both movements and an empty name tell the caller that nothing was played.
            parameter.call(eRoleMovement::NONE, eRoleMovement::NONE, "");
        }
        return;
    }
    // ReleaseClips empties the list, so a key missing here means that the clips were released
    // while this one was loading. It goes back to the pool unplayed.
    if (!Contains(m_AlreadyLoadRes, key))
    {
        CDebug::Test("创建错误");
        if (clip != nullptr)
        {
            AnimationClipPool::Destroy(key, clip);
        }
        return;
    }
    if (clip == nullptr)
    {
        if (parameter.call)
        {
            parameter.call(eRoleMovement::NONE, eRoleMovement::NONE, "");
        }
        Erase(m_AlreadyLoadRes, key);
        return;
    }
    // ReleaseClips and RemoveAnimClip find the state again through this name, so it must match the
    // name given to AddClip.
    clip->name = parameter.clipName;
    if (IsIdleMovement(m_RealMovement))
    {
        component->SetClip(clip);
        clip->wrapMode = WrapMode::Loop;
    }
    if (const auto old = m_Clips.find(key); old != m_Clips.end())
    {
        const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
        CDebug::Log("Why PlayAnimation  Clip  ======> Replace  {0}  {1}", key,
                    data != nullptr ? data->NickName() : std::string());
    }
    m_Clips[key] = clip;
    component->AddClip(clip, parameter.clipName);
    bool played = false;
    if (!parameter.IsEx)
    {
        played = PlayAnimation(NameOf(m_RealMovement), parameter.call, DefaultFade);
    }
    else
    {
        // The time spent loading is skipped.
        const float skipped = clip->length > 0.0f ? (Now() - parameter.startTime) / clip->length : 0.0f;
        // A clip of 2 seconds that took 0.5 seconds to load starts at 0.25 beyond the requested
        // point. The cap at 1 covers loads longer than the clip, and a clip without length skips
        // nothing.
        played = PlayAnimationEx(parameter.clipName, parameter.speed,
                                 std::min(parameter.startNormalizedTime + skipped, 1.0f), parameter.wrapMode,
                                 parameter.priority, parameter.call, parameter.fadeLength,
                                 parameter.changeStartTime, parameter.changeEndTime, parameter.changeSpeed,
                                 parameter.fadeoutLength);
    }
    if (played)
    {
        SendInternalMessage(eRoleEleInternalMessage::PlayAnimation, parameter.clipName);
    }
    RecordAnimationRes(key);
    // From here on OnPlay uses the held clip. When the pool delivered at once, the missing key
    // also tells OnPlay not to keep the request's id.
    Erase(m_AlreadyLoadRes, key);
}

void RoleAnimation::RecordAnimationRes(int32_t key) const
{
    RoleManager* roles = Managers::Role();
    const Role* host = Host();
    if (roles == nullptr || host == nullptr)
    {
        return;
    }
    // The own role's list holds each key once, as does the list chosen for an actor; for players,
    // NPCs and puppets the key is added on each load.
    if (host->IsSelf())
    {
        if (!Contains(roles->SelfAnimationRes, key))
        {
            roles->SelfAnimationRes.push_back(key);
        }
        return;
    }
    switch (host->RoleType())
    {
    case eRoleType::Player:
    case eRoleType::Npc:
    case eRoleType::Puppet:
        roles->NonMajorAnimationRes.push_back(key);
        break;
    case eRoleType::Actor:
    {
        // The own lineup's clips are kept with the own role's.
        const RoleFight* fight = host->Fight();
        std::vector<int>& keys =
            fight != nullptr && fight->IsOurLineUp() ? roles->SelfAnimationRes : roles->NonMajorAnimationRes;
        if (!Contains(keys, key))
        {
            keys.push_back(key);
        }
        break;
    }
    case eRoleType::Pet:
    case eRoleType::Count:
        break;
    }
}

void RoleAnimation::ReleaseClips()
{
    Platform::Engine::Animation* component = animation();
    for (auto& [key, clip] : m_Clips)
    {
        if (clip == nullptr)
        {
            continue;
        }
        // The state leaves the component before the pool gets the clip back, so the component does
        // not go on using a clip it no longer shares in.
        if (component != nullptr && component->GetState(clip->name) != nullptr)
        {
            component->RemoveClip(clip->name);
        }
        AnimationClipPool::Destroy(key, clip);
    }
    m_Clips.clear();
    m_Animation.Reset();
    // Without settings OnPlay refuses each movement until OnModelLoadCompleted fills them for the
    // next model.
    m_MovementSettings.clear();
    m_AlreadyLoadRes.clear();
}

void RoleAnimation::OnModelLoadCompleted()
{
    const Role* host = Host();
    const RoleModel* model = host != nullptr ? host->Model() : nullptr;
    if (model == nullptr)
    {
        return;
    }
    // Chooses the animation row: a special NPC id comes first, then the model's own id if it has a
    // row, then the model named by the role's template if that model is configured. Otherwise the
    // model id stays, and row 0 steps in below.
    int32_t key = model->ModelID();
    const RoleData* data = host->Data();
    if (data != nullptr && data->SpecialNpcTid() != 0)
    {
        key = static_cast<int32_t>(data->SpecialNpcTid());
    }
    else if (!RoleAnimConfigDataPool::Instance().Has(key))
    {
        const auto roleRow = roleDataPool::Instance().GetOnce(host->TemplateID());
        if (roleRow != nullptr &&
            AvatarModelConfigDataPool::Instance().Has(static_cast<int32_t>(roleRow->Model)))
        {
            key = static_cast<int32_t>(roleRow->Model);
        }
    }
    const auto fill = [this](int32_t rowKey)
    {
        const auto row = RoleAnimConfigDataPool::Instance().Get(rowKey);
        if (row == nullptr)
        {
            return;
        }
        m_MovementSettings.clear();
        for (const auto& entry : row->AnimData)
        {
            // The first entry for a movement stays and a repeated one is only logged.
            if (entry != nullptr && !m_MovementSettings.emplace(entry->MovementType, entry->ResKey).second)
            {
                CDebug::LogError("Animation row {0} lists movement {1} twice", rowKey,
                                 static_cast<int32_t>(entry->MovementType));
            }
        }
    };
    fill(key);
    if (m_MovementSettings.empty())
    {
        fill(0);
    }
    // Taken over before the opening Play, which returns false without a component.
    m_Animation = model->animation();
    const bool fighter = host->RoleType() == eRoleType::Actor;
    eRoleMovement opening = fighter ? eRoleMovement::ATTSTAND_W1 : eRoleMovement::STAND_W1;
    // A movement set in advance replaces the usual opening once and is then used up, so the next
    // model load opens with a stance again.
    if (m_DefaultMovementOnInit != eRoleMovement::NONE)
    {
        opening = m_DefaultMovementOnInit;
        m_DefaultMovementOnInit = eRoleMovement::NONE;
    }
    float speed = fighter ? FightState::FightSpeed() : 1.0f;
    // Stances run at normal speed in a fight too; other openings of a fighter follow the fight
    // speed.
    if (opening == eRoleMovement::STAND_W1 || opening == eRoleMovement::ATTSTAND_W1)
    {
        speed = 1.0f;
    }
    WrapMode wrap = WrapMode::Loop;
    float start = 0.0f;
    if (opening == eRoleMovement::DIE_W1 || opening == eRoleMovement::DIE_W2)
    {
        // A role that enters dead lies down at once.
        opening = eRoleMovement::DIE_W1;
        wrap = WrapMode::Once;
        // Starts at nine tenths of the clip, so just the last part of the fall is seen.
        start = 0.9f;
    }
    Play(opening, speed, start, wrap, eAnimationPriority::Default, nullptr, DefaultFade, 0.0f, 1.0f, 1.0f,
         0.0f);
}

// ---- idle actions ------------------------------------------------------------------------------------

namespace
{

// A millisecond bound from the tables as a whole number, clamped first so no value overflows.
int32_t MillisecondsOf(float value)
{
    // Written as a negated test so that a value that is not a number gives 0 as well.
    if (!(value > 0.0f))
    {
        return 0;
    }
    constexpr float kMax = 2147483520.0f; // the largest float below 2^31
    return static_cast<int32_t>(std::min(value, kMax));
}

} // namespace

void RoleAnimation::PlayRoleAutoAction(eRoleMovement action, std::array<float, 2> range)
{
    // Stored even while the loop runs: it reads both values on each step, so a new action or range
    // takes effect without a restart. NUM, or a range of 0 and 0, makes a running loop end at its
    // next check.
    m_AutoPlayRoleAction = action;
    m_AutoPlayRoleActionTimeRange = range;
    if (action == eRoleMovement::NUM || (range[0] == 0.0f && range[1] == 0.0f) ||
        m_AutoPlayRoleActionLoop.IsRunning())
    {
        return;
    }
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        m_AutoPlayRoleActionLoop = host->StartRoutine([this] { return AutoPlayRoleActionLoop(); });
    }
}

void RoleAnimation::StopAutoPlayRoleAction()
{
    if (!m_AutoPlayRoleActionLoop.IsRunning())
    {
        m_AutoPlayRoleActionLoop.Reset();
        return;
    }
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        host->StopRoutine(m_AutoPlayRoleActionLoop);
    }
    m_AutoPlayRoleActionLoop.Reset();
}

Platform::Routine RoleAnimation::AutoPlayRoleActionLoop()
{
    while (!IsDestroy() && m_AutoPlayRoleAction != eRoleMovement::NUM &&
           (m_AutoPlayRoleActionTimeRange[0] != 0.0f || m_AutoPlayRoleActionTimeRange[1] != 0.0f))
    {
        const int64_t now = CorvaFramework::NetworkUtility::GetTickCountM();
        // The end time is 0 after a clear, so the first pass is due at once. A range of 3000 and
        // 5000 then sets the next one 3 to 5 seconds ahead.
        if (now > m_AutoPlayRoleActionEndTime)
        {
            // The remainder keeps the 64-bit tick count within the 32 bits of the seed.
            Platform::Engine::Random::InitState(static_cast<uint32_t>(now % 2147483647));
            m_AutoPlayRoleActionEndTime =
                now + Platform::Engine::Random::Range(MillisecondsOf(m_AutoPlayRoleActionTimeRange[0]),
                                                      MillisecondsOf(m_AutoPlayRoleActionTimeRange[1]));
            if (m_AniPlayer == nullptr)
            {
                m_AniPlayer = std::make_unique<RoleAniPlayer>();
            }
            // The action only breaks into plain standing. If the role is doing something else,
            // this turn is skipped, and the next one has already been drawn.
            if (Host() != nullptr && IsMovementPlaying(eRoleMovement::STAND_W1))
            {
                // IsMovementPlaying has just matched the current movement with STAND_W1, so that
                // is what the role goes back to.
                const eRoleMovement back =
                    m_CurrentMovement == eRoleMovement::NUM ? eRoleMovement::STAND_W1 : m_CurrentMovement;
                m_AniPlayer->PlayAni(Host()->ID(), m_AutoPlayRoleAction, 1.0f, 0.0f, WrapMode::Once, back,
                                     WrapMode::Loop, false);
            }
        }
        co_await Platform::NextFrame{};
    }
    // The loop forgets itself; the handle reads as ended.
}

// ---- RoleAniPlayer -----------------------------------------------------------------------------------

RoleAniPlayer::RoleAniPlayer(uint64_t roleGuid, eRoleMovement movement, float speed,
                             float startNormalizedTime, WrapMode wrapMode, eRoleMovement returnMovement,
                             WrapMode returnWrapMode, bool showWeapon)
{
    PlayAni(roleGuid, movement, speed, startNormalizedTime, wrapMode, returnMovement, returnWrapMode,
            showWeapon);
}

void RoleAniPlayer::PlayAni(uint64_t roleGuid, eRoleMovement movement, float speed, float startNormalizedTime,
                            WrapMode wrapMode, eRoleMovement returnMovement, WrapMode returnWrapMode,
                            bool showWeapon)
{
    // Kept for OnPlayEnd. The role is stored by id and looked up again there, since it may be gone
    // by the time the movement ends.
    m_RoleGUID = roleGuid;
    m_PrtAct = returnMovement;
    m_PreWrapMode = returnWrapMode;
    m_ShowWeaponWhileAnimation = showWeapon;
    Role* role = IRoleRegistry::Find(roleGuid);
    if (role == nullptr || role->Animation() == nullptr)
    {
        return;
    }
    RoleAnimation::OnRoleMovementEnd call;
    float changeEnd = 1.0f;
    float fadeout = 0.0f;
    // A return makes sense only for a movement that runs once and names one to go back to;
    // otherwise no callback is passed.
    if (wrapMode == WrapMode::Once && returnMovement != eRoleMovement::NONE)
    {
        call = [self = m_Self](eRoleMovement, eRoleMovement, const std::string&)
        {
            if (*self != nullptr)
            {
                (*self)->OnPlayEnd();
            }
        };
        changeEnd = 0.0f;
        // The end comes 0.4 seconds before the clip's own at speed 1, or 0.2 at speed 2, so the
        // return movement blends in while the action still moves.
        fadeout = 0.4f;
    }
    role->Animation()->Play(movement, speed, startNormalizedTime, wrapMode, eAnimationPriority::Default,
                            std::move(call), RoleAnimation::DefaultFade, 0.0f, changeEnd, 1.0f, fadeout);
    if (RoleWeapon* weapon = role->Weapon())
    {
        weapon->SetWeaponVisible(showWeapon);
    }
}

void RoleAniPlayer::OnPlayEnd()
{
    Role* role = IRoleRegistry::Find(m_RoleGUID);
    if (role == nullptr || role->Animation() == nullptr)
    {
        return;
    }
    // Passes no callback, so the return movement does not lead back here.
    role->Animation()->Play(m_PrtAct, 1.0f, 0.0f, m_PreWrapMode, eAnimationPriority::Default, nullptr,
                            RoleAnimation::DefaultFade, 0.0f, 1.0f, 1.0f, 0.0f);
    if (RoleWeapon* weapon = role->Weapon())
    {
        // Shown again whatever PlayAni was told, as hiding it lasts just for the action.
        weapon->SetWeaponVisible(true);
    }
}

} // namespace CorvaGame
