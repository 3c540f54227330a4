#pragma once
// The element that moves its role straight to a point, for scripted scenes.

#include "game/role/RoleElement.h"

namespace CorvaGame
{

class RoleMoveTo : public RoleElement
{
public:
};

} // namespace CorvaGame
