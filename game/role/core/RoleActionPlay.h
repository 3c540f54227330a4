#pragma once
// The element that plays one movement on its role at fight speed, looping or once by movement, with a
// chance of the movement's sound; when the movement ends it turns the role, plays a follow-up movement
// and calls back. At most one callback is pending: a new play or a stop calls it once first.

#include "game/role/core/RoleActionKinds.h"
#include "game/role/core/RoleElement.h"
#include "tables/scenes.h"

#include <memory>
#include <string>

namespace CorvaGame
{

class RoleActionPlay : public RoleElement
{
public:
    float ChangeStartTime = 0.0f;
    float ChangeEndTime = 1.0f;
    float ActionSetSpeed = 1.0f;
    // The facing to take before playing; -1 keeps it.
    int32_t Direction = -1;
    eRoleMovement ActionId = eRoleMovement::NONE;
    // Played when the first movement ends; -1 for none.
    eRoleMovement EndToActionId = eRoleMovement::NONE;
    // 7 the own side's fight rotation, 3 the enemy side's, -1 none, any other value a direction.
    int32_t EndToDirection = -1;
    bool IsRunning = false;

    RoleActionPlay();
    ~RoleActionPlay() override;

    void OnInitialization() override;
    void OnClear() override;

    void Execute(OnActionPlayEnd call, float animationSpeed);
    void Stop();
    void Start() { IsRunning = true; }
    // The pending callback becomes `call`; one pending before is dropped without a call.
    void AddCallback(OnActionPlayEnd call) { m_CurrentCalls = std::move(call); }
    void RemoveCallback(const OnActionPlayEnd& call);
    void RemoveAllCallback(const OnActionPlayEnd& call) { RemoveCallback(call); }
    bool HasCallback() const { return static_cast<bool>(m_CurrentCalls); }

    // The movement's sound, drawn against the script's probability for the movement and model, played as
    // a fight effect.
    static void PlayMovementSound(eRoleMovement movement, int modelId);
    // Turns the model as an end facing says: 7 and 3 the fight rotations of the sides, -1 nothing.
    static void FaceAtEnd(Role& role, int32_t endToDirection);
    // Plays the movement that follows a played one (attack stances at speed 1 and looping, standing and
    // walking looping, the rest once at fight speed) and makes it the fight role's stance.
    static void PlayFollowUp(Role& role, eRoleMovement movement);

private:
    void OnPlayEnd(eRoleMovement action, eRoleMovement real, const std::string& state);
    void ResetFields();
    // Calls the pending callback once and drops it.
    void CallBack();

    OnActionPlayEnd m_CurrentCalls;
    // The animation's end call may come after the element is gone.
    std::shared_ptr<RoleActionPlay*> m_Self;
};

} // namespace CorvaGame
