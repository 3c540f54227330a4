#pragma once
// Item rules the item manager and the script face share: who may wear an item, its gems and its
// fight value for the own role.

#include <cstdint>

namespace CorvaGame::ItemRules
{

// Whether the own role may wear the equipment item: its level reaches the item's, the sex fits hats and
// armour, a weapon names the role's template.
bool CheckEquipCanUse(uint16_t id);

// The gems an item of the player's containers carries: its gem slots other than "0"; 0 for an item
// not found or without slots.
int32_t GetInlayGemCount(uint64_t guid);

// What `value` points of the base attribute `basicId` are worth: Coef x value / 10, truncated toward
// zero and narrowed to 32 bits; 0 without a power row. `isWeapon` changes nothing.
int32_t GetEquipAttFightValue(uint16_t basicId, int32_t value, bool isWeapon = false);

// An attack attribute counts only as far as it raises the stronger attack of its family: replaces
// `fightValue` for the attributes physical and magical attack and burst rate (59, 61, 75, 78), given
// the four attack values with the item on; any other attribute, or no own role, leaves it.
void CorrectEquipAttFightValue(uint16_t basicId, uint16_t attId, int32_t phyAtk, int32_t magAtk,
                               int32_t phyBurst, int32_t magBurst, int32_t& fightValue);

// The fight value of an equipment item of the player's containers for the own role; 0 for an item
// not found, without information or equipment row, or without an own role. Raises
// std::invalid_argument when a base attribute's text is not a decimal integer.
int32_t GetEquipFightValue(uint64_t guid);

} // namespace CorvaGame::ItemRules
