#pragma once
// The element that carries its role's model in a straight line to a point at a set speed, playing a
// movement on the way and, on arrival, a final facing and movement; the fight's move action drives it.
// Time is the engine's game time divided by the fight speed. Every way out of a move calls the held
// callback exactly once.

#include "game/role/core/RoleActionKinds.h"
#include "game/role/core/RoleElement.h"
#include "game/world/scene/Direction8.h"
#include "platform/engine/math/Vector3.h"
#include "tables/scenes.h"

#include <cstdint>
#include <memory>

namespace CorvaGame
{

using OnMoveToArrial = RoleActionCallback<RoleElement*>;

class RoleMoveTo : public RoleElement
{
public:
    using Vector3 = Platform::Engine::Vector3;

    // Played while moving; -1 plays none.
    eRoleMovement ActionId = eRoleMovement::WALK_W1;
    // Played on arrival; -1 plays none.
    eRoleMovement EndToActionId = eRoleMovement::NONE;
    // The facing while moving; -1 faces the way of the move.
    int32_t Direction = -1;
    // The facing on arrival: 7 and 3 the fight rotations of the sides, -1 keeps the facing.
    int32_t EndToDirection = -1;
    bool LockDirection = false;
    float ChangeStartTime = 0.0f;
    float ChangeEndTime = 1.0f;
    float ActionSetSpeed = 1.0f;
    float AnimationSpeed = 1.0f;
    bool NeedCameraFollow = false;
    // On arrival, one move back to the start.
    bool NeedReturn = false;
    // Degrees about the up axis every frame, when above 0.
    float RotateSpeed = 0.0f;

    RoleMoveTo();
    ~RoleMoveTo() override;

    void OnInitialization() override;
    void OnClear() override;
    void OnUpdate() override;
    void OnInternalMessage(eRoleEleInternalMessage, const std::string&) override {}

    // Units per second; a value set is stored times the fight speed.
    float Speed() const { return m_MoveSpeed; }
    void Speed(float value);

    void MoveToBySpeed(Vector3 toPos, bool isLocal, OnMoveToArrial call);
    // Calls the held callback (if any) and holds `call` instead.
    void AddCallback(OnMoveToArrial call);
    void Start();
    void Stop();

    bool IsRunning() const { return m_IsRunning; }
    bool HasCallback() const { return static_cast<bool>(m_CurrentCalls); }
    Vector3 StartPos() const { return m_StartPos; }
    Vector3 EndPos() const { return m_EndPos; }
    float TotalTime() const { return m_TotalTime; }
    eDirection8 RoleDir() const { return m_RoleDir; }

private:
    void OnArrial();
    void CallBack();
    void Place(Vector3 position) const;
    void PlayAnimation(eRoleMovement movement, bool moving) const;
    void ResetSettings();

    float m_MoveSpeed = 1.0f;
    bool m_IsRunning = false;
    OnMoveToArrial m_CurrentCalls;
    Vector3 m_StartPos{};
    Vector3 m_EndPos{};
    bool m_IsLocal = true;
    float m_StartTime = 0.0f;
    float m_TotalTime = 0.0f;
    eDirection8 m_RoleDir = eDirection8::None;
    // A callback may remove this element; what runs after one checks it is still there.
    std::shared_ptr<RoleMoveTo*> m_Self;
};

} // namespace CorvaGame
