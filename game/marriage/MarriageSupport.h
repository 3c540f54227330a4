#pragma once
// What the marriage and disciple managers' files share: the own role, the bus and the game server while
// the kernel has them, as every feature manager reaches them.

#include "framework/message/GameMessageIds.h"
#include "game/role/core/FeatureSupport.h"

namespace CorvaGame::MarriageSupport
{

using namespace FeatureSupport;

} // namespace CorvaGame::MarriageSupport
