/*
 * Turns an in-place correction into a returned value: fightValue is a copy, the item rules change
 * it, and the caller's own variable stays untouched.
 */
#include "game/script/EquipScriptAPI.h"

#include "game/item/ItemRules.h"

namespace CorvaGame::EquipScriptAPI
{

int32_t CorrectEquipAttFightValue(uint16_t basicId, uint16_t attId, int32_t phyAtk, int32_t magAtk,
                                  int32_t phyBurst, int32_t magBurst, int32_t fightValue)
{
    ItemRules::CorrectEquipAttFightValue(basicId, attId, phyAtk, magAtk, phyBurst, magBurst, fightValue);
    return fightValue;
}

} // namespace CorvaGame::EquipScriptAPI
