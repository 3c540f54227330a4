#pragma once
// The element that turns scene items translucent while its role stands inside them.

#include "game/role/RoleElement.h"

namespace CorvaGame
{

class RoleSceneCollider : public RoleElement
{
public:
};

} // namespace CorvaGame
