#pragma once
// The element that plays movements on the model's animation component: the weapon's movement mapping,
// clips loaded on first use through the clip pool, cross-fades, a speed window over part of a clip and
// an end callback checked every 0.1 s. Main thread.

#include "game/role/core/RoleElement.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"
#include "tables/scenes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine
{
class Animation;
class AnimationState;
} // namespace Platform::Engine

namespace CorvaGame
{

enum class eAnimationPriority : int32_t
{
    Default = 0,
    Lowest = 1,
    Low = 2,
    Normal = 3,
    High = 4,
    Higher = 5,
    Highest = 6,
};

class RoleAniPlayer;

class RoleAnimation : public RoleElement
{
public:
    using WrapMode = Platform::Engine::WrapMode;
    // Called with (movement asked for, movement played, state name) when a play ends.
    using OnRoleMovementEnd =
        std::function<void(eRoleMovement action, eRoleMovement real, const std::string& state)>;

    static constexpr const char* AniTimerKey = "RoleAnimationPlayEnd";
    static constexpr float IntervalSeconds = 0.1f;
    static constexpr float DefaultFade = 0.3f;
    static constexpr float WalkSpeed = 1.1f;

    // What a play asks for, carried through a clip load.
    struct TSetAnimationParameter
    {
        bool IsEx = false;
        float startTime = 0.0f;
        float speed = 0.0f;
        float startNormalizedTime = 0.0f;
        WrapMode wrapMode = WrapMode::Default;
        eAnimationPriority priority = eAnimationPriority::Default;
        float fadeLength = DefaultFade;
        OnRoleMovementEnd call;
        std::string clipName;
        float changeStartTime = 0.0f;
        float changeEndTime = 1.0f;
        float changeSpeed = 1.0f;
        float fadeoutLength = 0.0f;
    };

    RoleAnimation();
    ~RoleAnimation() override;

    void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override;
    void OnInitialization() override;
    void OnClear() override;
    void OnIntervalUpdate() override;

    bool Play(eRoleMovement movement, OnRoleMovementEnd callback = {});
    bool Play(eRoleMovement movement, float speed, float startNormalizedTime, WrapMode wrapMode,
              eAnimationPriority priority, OnRoleMovementEnd callback, float fadeLength,
              float changeStartTime, float changeEndTime, float changeSpeed, float fadeoutLength);
    bool OnPlay(eRoleMovement movement, OnRoleMovementEnd callback, bool extended, float speed,
                float startNormalizedTime, WrapMode wrapMode, eAnimationPriority priority, float fadeLength,
                float changeStartTime, float changeEndTime, float changeSpeed, float fadeoutLength);
    void Stop();
    void Stop(eRoleMovement movement);
    bool IsMovementPlaying(eRoleMovement movement) const;
    // Asks for what IsMovementPlaying reads beyond this element (the component's life, the component and
    // the state), ahead of a walk step.
    void PrefetchPlaying() const
    {
        m_Animation.Prefetch();
        __builtin_prefetch(m_CurrentNameState.state);
    }
    bool IsPlayingForName(const std::string& name) const;
    // Removes a clip that is not playing from the component and gives it back to the clip pool.
    bool RemoveAnimClip(const std::shared_ptr<Platform::Engine::AnimationClip>& clip);
    // The same for the clip of the state of that name.
    bool RemoveAnimClip(const std::string& name);
    void AddCallback(OnRoleMovementEnd callback) { m_CurrentCalls = std::move(callback); }
    void ResetMovementOnIdleState() { m_MovementWhenIdle = eRoleMovement::STAND_W1; }

    // Sets the idle action and the range in milliseconds of the pause between two, and starts the loop.
    void PlayRoleAutoAction(eRoleMovement action, std::array<float, 2> range);
    eRoleMovement AutoPlayRoleAction() const { return m_AutoPlayRoleAction; }
    const std::array<float, 2>& AutoPlayRoleActionTimeRange() const { return m_AutoPlayRoleActionTimeRange; }
    bool IsAutoPlayRoleActionRunning() const { return m_AutoPlayRoleActionLoop.IsRunning(); }

    Platform::Engine::Animation* animation() const { return m_Animation.Get(); }
    eRoleMovement Current() const { return m_CurrentMovement; }
    eRoleMovement Real() const { return m_RealMovement; }
    const std::string& StateName() const { return m_CurrentName; }
    bool IsPlaying() const;
    bool IsAnimationPlaying() const;
    eRoleMovement DefaultMovementOnInit() const { return m_DefaultMovementOnInit; }
    void DefaultMovementOnInit(eRoleMovement value) { m_DefaultMovementOnInit = value; }
    eRoleMovement MovementWhenIdle() const { return m_MovementWhenIdle; }
    void MovementWhenIdle(eRoleMovement value) { m_MovementWhenIdle = value; }
    // The engine time at which the pending end is due; 0 without one.
    float EndTime() const { return m_EndTime; }

    static bool IsIdleMovement(eRoleMovement m);
    static bool IsWalkMovement(eRoleMovement m);

private:
    eRoleMovement MapByWeapon(eRoleMovement movement) const;
    bool PlayAnimation(const std::string& name, OnRoleMovementEnd call, float fadeLength);
    bool PlayAnimationEx(const std::string& name, float speed, float startNormalizedTime, WrapMode wrapMode,
                         eAnimationPriority priority, OnRoleMovementEnd call, float fadeLength,
                         float changeStartTime, float changeEndTime, float changeSpeed, float fadeoutLength);
    void OnCreateClip(int32_t key, const std::shared_ptr<Platform::Engine::AnimationClip>& clip,
                      const TSetAnimationParameter& parameter, uint64_t id);
    void OnModelLoadCompleted();
    void ResetWindow();
    void SetEndTimer(float length, float fade);
    void OnPlayEnd();
    void ReleaseClips();
    void RecordAnimationRes(int32_t key) const;
    Platform::Routine AutoPlayRoleActionLoop();
    void StopAutoPlayRoleAction();

    // What the walk reads every frame, beside the component, in the lines fetched ahead of the update.
    Platform::Engine::ObjectRef<Platform::Engine::Animation> m_Animation;
    eRoleMovement m_CurrentMovement = eRoleMovement::NUM;
    // The state of m_CurrentName as last found, kept while its component and that component's set of
    // states stand; the walk asks whether it plays every frame.
    struct HeldState
    {
        const Platform::Engine::Animation* component = nullptr;
        uint64_t stateSet = 0;
        const Platform::Engine::AnimationState* state = nullptr;
    };
    mutable HeldState m_CurrentNameState;
    float m_BeginTime = 0.0f;
    float m_EndTime = 0.0f;
    float m_AnimationSpeed = 1.0f;
    bool m_EnterStart = false;
    bool m_EnterEnd = false;
    float m_ChangeStartTime = 0.0f;
    float m_ChangeEndTime = 1.0f;
    float m_ChangeSpeed = 1.0f;
    // The watched state, by name: a state lives inside its component.
    std::string m_AnimationState;
    eRoleMovement m_RealMovement = eRoleMovement::NUM;
    eRoleMovement m_DefaultMovementOnInit = eRoleMovement::NONE;
    eRoleMovement m_MovementWhenIdle = eRoleMovement::STAND_W1;
    std::string m_CurrentName;
    const Platform::Engine::AnimationState* CurrentNameState(const Platform::Engine::Animation& component) const;
    void SetCurrentName(const std::string& name);
    std::string m_AniTimerKey;
    OnRoleMovementEnd m_CurrentCalls;
    std::map<eRoleMovement, int32_t> m_MovementSettings;
    std::map<std::string, float> m_NormalizedTime;
    std::map<int32_t, std::shared_ptr<Platform::Engine::AnimationClip>> m_Clips;
    std::vector<int32_t> m_AlreadyLoadRes;
    std::vector<uint64_t> m_AniClipCreateID;
    // Answers of the clip pool that outlive this element see it gone.
    std::shared_ptr<RoleAnimation*> m_Self;

    eRoleMovement m_AutoPlayRoleAction = eRoleMovement::NUM;
    std::array<float, 2> m_AutoPlayRoleActionTimeRange{0.0f, 0.0f};
    int64_t m_AutoPlayRoleActionEndTime = 0;
    Platform::RoutineHandle m_AutoPlayRoleActionLoop;
    std::unique_ptr<RoleAniPlayer> m_AniPlayer;
};

// Plays one movement on a role and, for a movement played once, returns to another afterwards.
class RoleAniPlayer
{
public:
    using WrapMode = Platform::Engine::WrapMode;

    RoleAniPlayer() = default;
    ~RoleAniPlayer() { *m_Self = nullptr; }
    RoleAniPlayer(const RoleAniPlayer&) = delete;
    RoleAniPlayer& operator=(const RoleAniPlayer&) = delete;
    RoleAniPlayer(uint64_t roleGuid, eRoleMovement movement, float speed, float startNormalizedTime,
                  WrapMode wrapMode, eRoleMovement returnMovement, WrapMode returnWrapMode, bool showWeapon);

    void PlayAni(uint64_t roleGuid, eRoleMovement movement, float speed, float startNormalizedTime,
                 WrapMode wrapMode, eRoleMovement returnMovement, WrapMode returnWrapMode, bool showWeapon);

private:
    void OnPlayEnd();

    uint64_t m_RoleGUID = 0;
    eRoleMovement m_PrtAct = eRoleMovement::NONE;
    WrapMode m_PreWrapMode = WrapMode::Default;
    bool m_ShowWeaponWhileAnimation = false;
    // The end callback may outlive the player (a role keeps it after its element dropped the player).
    std::shared_ptr<RoleAniPlayer*> m_Self = std::make_shared<RoleAniPlayer*>(this);
};

} // namespace CorvaGame
