#pragma once
// What the pet manager's files share. The growth layer's helpers (the bubble, checked GUID texts,
// splitting) serve the pets unchanged.

#include "game/growth/GuardSupport.h"

namespace CorvaGame::PetSupport
{

using GuardSupport::Bubble;
using GuardSupport::ParseGuid;
using GuardSupport::Split;

} // namespace CorvaGame::PetSupport
