#pragma once
// The element with the role's standing and walking states and, for the own role, touch walking;
// automatic moves start and stop through it and the path-finding element carries them out.

#include "game/role/RoleElement.h"

namespace CorvaGame
{

class RoleController : public RoleElement
{
public:
    virtual void Idle() {}
    virtual void Walk(int TargetPosX, int TargetPosZ)
    {
        (void)TargetPosX;
        (void)TargetPosZ;
    }
    virtual void ClearWalkState() { Walk(0, 0); }
    virtual void StopMove(bool isServer) { (void)isServer; }
};

} // namespace CorvaGame
