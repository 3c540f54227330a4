#pragma once
// The equipment rules as scripts call them: a value the rules change in place comes back as the result.

#include <cstdint>

namespace CorvaGame::EquipScriptAPI
{

// ItemRules::CorrectEquipAttFightValue; answers `fightValue` as the correction leaves it.
int32_t CorrectEquipAttFightValue(uint16_t basicId, uint16_t attId, int32_t phyAtk, int32_t magAtk,
                                  int32_t phyBurst, int32_t magBurst, int32_t fightValue);

} // namespace CorvaGame::EquipScriptAPI
