#pragma once
// The element that finds paths and moves its role along them (direct, patrol, follow and automatic
// moves). Until the movers land it keeps only the walking speed.

#include "game/role/RoleElement.h"

namespace CorvaGame
{

class RolePathfinding : public RoleElement
{
public:
    // Logic tiles per second.
    virtual void SetMoveSpeed(float speed) { m_MoveSpeed = speed; }
    float MoveSpeed() const { return m_MoveSpeed; }
    virtual bool IsMoving() const { return false; }

private:
    float m_MoveSpeed = 0.0f;
};

} // namespace CorvaGame
