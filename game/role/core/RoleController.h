#pragma once
// The element with the role's standing and walking states and, for the own role, touch walking: a tap
// walks once to the tapped cell, a finger held longer than pressSeconds walks again at most every
// mixMillisecond, following the finger. Automatic moves start and stop through it and the
// path-finding element carries them out. Main thread.

#include "framework/utility/Tile.h"
#include "game/role/core/RoleElement.h"
#include "game/role/core/RoleStates.h"

#include <cstdint>

namespace CorvaGame
{

class RoleController : public RoleElement
{
public:
    using Tile = CorvaFramework::Tile;

    // Hold before a held finger walks, and least time between two of its walks; milliseconds.
    static constexpr int pressSeconds = 1500;
    static constexpr int64_t mixMillisecond = 1000;

    RoleController();
    ~RoleController() override;

    // Standing is current but not entered, so nothing plays at creation.
    void OnInitialization() override;
    void OnClear() override;
    void OnUpdate() override;

    // Nothing when eState is the state asked for last; the state asked for is kept even when the
    // machine refuses it.
    virtual void ChangeState(eRoleState eState);
    virtual void Idle() { ChangeState(eRoleState::Idle); }
    // Enters walking towards the cell, or refreshes the walk in place while walking.
    virtual void Walk(int TargetPosX, int TargetPosZ);
    // The zero cell is no target: the walking state is entered or refreshed without a path.
    virtual void ClearWalkState() { Walk(0, 0); }

    virtual void StartAutoMove(Tile TargetPos, bool bForceMove);
    virtual void StartAutoMove(uint16_t NPCID);
    virtual void StartAutoMove(uint16_t MapID, Tile TargetPos, bool DirectJump, bool IsLTOriginPoint);
    // Nothing while a fight runs.
    virtual void StartAutoPatrol(uint16_t mapId, int x, int z, int width, int height, int TrackQuest,
                                 int TrackNumID);
    // Only when the path-finding element holds a paused move.
    virtual void ReStartMove();
    virtual void StopMove(bool isServer);

    eRoleState CurrentState() const { return m_CurrentState; }
    RoleFSM& FSM() { return m_FSM; }
    const RoleFSM& FSM() const { return m_FSM; }
    Tile ClickPos() const { return m_ClickPos; }
    bool IsPress() const { return isPress; }
    bool CanPlayPressEffect() const { return canPlayPressEffect; }

private:
    friend class RoleFSM;

    // The machine got frame work: the update runs again from the next tick due.
    void WakeUpdate() { SetUpdateIdle(false); }
    template <class T> void AddState();
    // Every start: into the walking state first, so its refresh and animation upkeep apply.
    void EnterWalkForAutoMove();
    void UpdateTouches();
    void SetPressedMoveState();
    void WalkToClickPos();

    bool canMove_Press = false;
    int64_t currentSeconds = 0;
    bool isPress = false;
    int64_t preMillisecond = 0;
    bool canPlayPressEffect = false;
    float m_currentMousePositionX = 0.0f;
    float m_currentMousePositionY = 0.0f;
    RoleFSM m_FSM;
    Tile m_ClickPos = Tile::zero();
    eRoleState m_CurrentState = eRoleState::None;
};

} // namespace CorvaGame
